/*
 * Builds the SQL text that mirrors a container's exit documents into TR entry documents at the
 * destination, together with the checks and repairs around that. Nothing is executed and no state
 * is kept here; the caller runs the texts and decides their order. A row of traslados ties an exit
 * document to its entry, and IdSal in itemsentradas ties an entry line to the IdSalida it came
 * from, which is how lines are compared, updated and pruned. The flag co chooses between entries
 * kept in units with local values and entries that take the shipment's quantity as it is.
 */
#include "ZerbatSQL/containers/SentenciasTraslado.h"

#include "ZerbatSQL/containers/SentenciasContenedor.h"

namespace {
QString S(const char* texto) { return QString::fromUtf8(texto); }
QString N(long n) { return QString::number(n); }
// Measures are stored as floating point: read as the two decimals they hold,
// so volumes and expense shares come out exact.
const char* const kVolumen = "(CAST(s.M1 AS DECIMAL(9,2)) * CAST(s.M2 AS DECIMAL(9,2)) * CAST(s.M3 AS DECIMAL(9,2)))";
}  // namespace

QString SentenciasTraslado::Contenedor(const QString& conte) {
  return S("SELECT PtoDestino, TasaCambio, VrCmCub FROM contenedores WHERE Salida = ") + conte;
}

// An SQL expression, not a statement, to be placed inside the locking call. Named locks are shared
// by the whole server, so the database name goes into the hash to keep equal container codes of
// two databases apart. The length is fixed: 10 characters of prefix plus 32 of MD5 make 42.
QString SentenciasTraslado::NombreBloqueo(const QString& conte) {
  return S("CONCAT('zbt.conte.', MD5(CONCAT(DATABASE(), '/', ") + conte + S(")))");
}

QString SentenciasTraslado::TercerosSalidas(const QString& conte) {
  return S("UPDATE documentossalida AS ds, documentosentrada AS de Set ds.CodTercero = de.CodTercero,  ds.Tercero2 = "
           "de.Tercero2 WHERE ds.DocumentoOrigen = de.IdDocEnt AND ds.Contenedor = ") +
         conte + S(";");
}

// Tercero2 travels from the originating entry to the exit document in TercerosSalidas and from
// there to the transfer entry here, so running this one first would pass on the old value.
// CodTercero of the entry is not touched.
QString SentenciasTraslado::TercerosEntradas(const QString& conte) {
  return S("UPDATE documentosentrada AS de, documentossalida AS ds SET  de.Tercero2 = ds.Tercero2, de.Contenedor = "
           "ds.Contenedor WHERE ds.IdDocSal = de.DocumentoSal AND ds.Contenedor = ") +
         conte + S(";");
}

// The destination comes back as the constant column PtoDes in each row, so a row carries all that
// its transfer needs. IdDocSal breaks ties in Orden and keeps the sequence the same from run to
// run.
QString SentenciasTraslado::DocumentosSB(const QString& conte, int destino) {
  return S("SELECT TipoDocumento,  NumeroDoc, IdDocSal, CodTercero AS Tercero, Fecha, Puesto, DocumentoOrigen, "
           "Contenedor, Estado, ") +
         N(destino) + S(" AS PtoDes FROM documentossalida WHERE TipoDocumento = 'SB' AND Contenedor = ") + conte +
         S(" ORDER BY Orden, IdDocSal;");
}

// Lists the container's TR entries that no link from one of its SB documents points to. IS NOT
// NULL in the subquery is essential: a single null in the list would make NOT IN true for no row,
// and the result would come back empty. The LEFT JOIN keeps entries without items, whose Bultos is
// then null.
QString SentenciasTraslado::Huerfanos(const QString& conte) {
  return SentenciasContenedor::Lineas(
      {S("SELECT TipoDocumento, NumeroDoc, Fecha, CodTercero, Codigo AS Marca, t.Nombre, SUM(Cant) Bultos  "),
       S("FROM (documentosentrada d LEFT JOIN itemsentradas i ON d.IdDocEnt = i.DocRelacionado) "),
       S("JOIN terceros t ON d.CodTercero = t.IdTercero "),
       S("WHERE TipoDocumento = 'TR' AND Contenedor = ") + conte + S(" AND IdDocEnt NOT IN "),
       S("(SELECT t.IdDocEnt FROM traslados t JOIN documentossalida d ON t.IdDocSal = d.IdDocSal  "),
       S(" WHERE d.TipoDocumento = 'SB' AND d.Contenedor = ") + conte + S(" AND t.IdDocEnt IS NOT NULL) "),
       S("GROUP BY d.IdDocEnt ORDER BY d.NumeroDoc")});
}

QString SentenciasTraslado::ItemsSalida(const QString& idDocSal) {
  return S("SELECT COUNT(*) Items FROM itemssalidas WHERE DocRelacionado = ") + idDocSal;
}

// The LEFT JOIN returns the link even when its entry is gone; EntradaExiste is null in that case,
// which tells a broken link from a missing one (no row at all).
QString SentenciasTraslado::Enlace(const QString& idDocSal) {
  return SentenciasContenedor::Lineas(
      {S("SELECT t.IdTraslado, t.IdDocEnt, t.IdDocSal, t.IdPuestoSal, t.IdPuestoEnt, d.IdDocEnt AS EntradaExiste, "
         "d.Puesto AS PuestoTE, d.TipoDocumento, d.NumeroDoc "),
       S("FROM traslados t LEFT JOIN documentosentrada d ON t.IdDocEnt = d.IdDocEnt WHERE IdDocSal = ") + idDocSal +
           S(";")});
}

QString SentenciasTraslado::EntradasDelTipo(const QString& tipo, const QString& idDocSal) {
  return S("SELECT IdDocEnt FROM documentosentrada WHERE TipoDocumento = ") + tipo + S(" AND DocumentoSal = ") +
         idDocSal;
}

QString SentenciasTraslado::ItemsEntrada(const QString& idDocEnt) {
  return S("SELECT IdEntrada FROM itemsentradas WHERE DocRelacionado = ") + idDocEnt;
}

QString SentenciasTraslado::BorrarEnlace(const QString& idDocSal) {
  return S("DELETE FROM traslados WHERE IdDocSal = ") + idDocSal + S(";");
}

QString SentenciasTraslado::RepararEnlace(int puestoEnt, int puestoSal, const QString& idTraslado) {
  return S("UPDATE traslados SET IdPuestoEnt = ") + N(puestoEnt) + S(", IdPuestoSal = ") + N(puestoSal) +
         S(" WHERE IdTraslado = ") + idTraslado + S(";");
}

QString SentenciasTraslado::MoverEntrada(int destino, const QString& idDocEnt) {
  return S("UPDATE documentosentrada SET Puesto = ") + N(destino) + S(" WHERE IdDocEnt = ") + idDocEnt + S(";");
}

// Shipment lines come in negated and entry lines as they are, so the sums per ID and product are
// zero where both sides agree. For co the shipment holds packages and the entry units: 10 packages
// of 12 give -120 against an entry of 120, a difference of 0, while an entry of 108 leaves DifUnds
// at -12.
QString SentenciasTraslado::Comparacion(bool co, const QString& idDocSal, const QString& idDocEnt, const QString& tasa) {
  const QString salida =
      co ? S("        (SELECT IdSalida ID, CodProducto, (Cant * UndEmp * -1)  Unds, (CostoUS * ") + tasa +
               S(" * -1) VrUnit,  (CostoUS * -1) VrUS, (M1 * -1)M1, (M2 * -1)M2, (M3 * -1)M3, (UndEmp * -1)UndEmp  FROM "
                 "itemssalidas WHERE DocRelacionado = ")
         : S("        (SELECT IdSalida ID, CodProducto, (Cant * -1) Unds,  (CostoUS * -1) VrUS, (M1 * -1)M1, (M2 * "
             "-1)M2, (M3 * -1)M3, (UndEmp * -1)UndEmp  FROM itemssalidas WHERE DocRelacionado = ");
  // UNION ALL pairs columns by position, so this list must follow the one in salida column by
  // column; VrUnit is in both for co and in neither otherwise.
  const QString entrada =
      co ? S("        (SELECT IdSal ID, CodProducto, Cant Unds, ValorUnit VrUnit, CostoUS VrUS, M1, M2, M3, UndEmp "
             "FROM itemsentradas WHERE DocRelacionado = ")
         : S("        (SELECT IdSal ID, CodProducto, Cant Unds, CostoUS VrUS, M1, M2, M3, UndEmp FROM itemsentradas "
             "WHERE DocRelacionado = ");
  // A plain UNION would merge two equal entry lines of the same shipment line and hide the
  // duplicate. A line whose product changed falls into two groups, one per product, each keeping
  // its own amounts.
  return SentenciasContenedor::Lineas(
             {S("SELECT * FROM ( "),
              S("SELECT ID, CodProducto, SUM(Unds) DifUnds, SUM(VrUS)DifVr, SUM(M1) DifM1, SUM(M2) DifM2, SUM(M3) DifM3 "
                "FROM "),
              S("    ( "), salida + idDocSal + S(") "), S("        UNION ALL "), entrada + idDocEnt + S(") "),
              S("    ) tr GROUP BY ID, CodProducto "),
              S(")trd WHERE (ABS(DifUnds) > 0) OR  (ABS(DifVr) > 0) OR  (ABS(DifM1) > 0) OR  (ABS(DifM2) > 0) OR  "
                "(ABS(DifM3) > 0)")}) +
         S("\r\n");
}

QString SentenciasTraslado::BorrarItemsEntrada(const QString& idDocEnt) {
  return S("DELETE FROM itemsentradas WHERE DocRelacionado = ") + idDocEnt;
}

// Besides the columns the comparison reads, the product and the dollar cost
// follow the shipment item: left behind, they would make every later run
// find the same difference and rewrite the same item again.
QString SentenciasTraslado::ActualizarItems(bool co, const QString& idDocSal, const QString& idDocEnt, const QString& tasa,
                                            const QString& vrCmCub) {
  // For co, 10 packages of 12 become Cant 120 and CantCajas 10. CostoFL is the package volume
  // spread over its units and priced per cubic centimetre: 50 x 40 x 30 is 60000, divided by 12 is
  // 5000, and at 0.01 that makes 50.
  const QString asignaciones =
      co ? S("e.Cant = s.Cant * s.UndEmp, e.ValorUnit = s.CostoUS * ") + tasa +
               S(" , e.UndEmp = s.UndEmp, e.M1 = s.M1, e.M2 = s.M2, e.M3 = s.M3, e.CodProducto = s.CodProducto, "
                 "e.CostoUS = s.CostoUS, \r\ne.CantCajas = s.Cant, e.CostoFL = (") +
               S(kVolumen) + S(" / s.UndEmp * ") + vrCmCub + S(") ")
         : S("e.Cant = s.Cant, e.ValorUnit = s.Valorunit, e.UndEmp = s.UndEmp, e.M1 = s.M1, e.M2 = s.M2, e.M3 = s.M3, "
             "e.CodProducto = s.CodProducto, e.CostoUS = s.CostoUS ");
  // Only lines already paired by IdSal change; this neither adds nor removes any. Both documents
  // are named in the WHERE so that no line of another entry is reached.
  return S("UPDATE itemsentradas e, itemssalidas s SET \r\n") + asignaciones +
         S("\r\nWHERE e.IdSal = s.IdSalida AND e.DocRelacionado = ") + idDocEnt + S(" AND s.DocRelacionado = ") +
         idDocSal + S(" ");
}

// With no items left in the shipment the list is empty, NOT IN holds for every row and the entry
// loses all its lines.
QString SentenciasTraslado::BorrarItemsHuerfanos(const QString& idDocSal, const QString& idDocEnt) {
  return S("DELETE FROM itemsentradas WHERE DocRelacionado = ") + idDocEnt + S(" AND IdSal NOT IN \r\n") +
         S("(SELECT IdSalida FROM itemssalidas WHERE DocRelacionado = ") + idDocSal + S(")");
}

QString SentenciasTraslado::InsertarItems(bool co, const QString& vista, const QString& idDocEnt, long primero) {
  // These four values fill Cant, ValorUnit, CantCajas and CostoFL, in the order of the column list
  // below; a change to one list needs the same change in the other.
  const QString valores =
      co ? S("v.Cant * v.UndEmp, v.CostoUS * v.TasaCambio, v.Cant, IFNULL(v.Gasto, 0) * 1.15, ")
         : S("v.Cant, 0, 0, 0, ");
  // ROW_NUMBER starts at 1, so primero - 1 is added to it: with primero at 5 the lines get 5, 6,
  // 7. The same n serves as Orden and as the tail of IdEntrada (document id, "-", n), so primero
  // must lie beyond the numbers already used in the entry.
  return S("INSERT INTO itemsentradas (CodProducto, UndEmp, Cant, ValorUnit, CantCajas, CostoFL, CostoUS, M1, M2, M3, "
           "PesoKg, IdSal, Orden, IdEntrada, DocRelacionado) \r\n") +
         S("SELECT v.codproducto, v.UndEmp, ") + valores +
         S("v.CostoUS, v.M1, v.M2, v.M3, v.PesoKg, v.IdSalida, v.n, CONCAT(") + idDocEnt + S(", '-', v.n), ") + idDocEnt +
         S(" \r\nFROM (SELECT w.*, ") + N(primero - 1) +
         S(" + ROW_NUMBER() OVER (ORDER BY w.Orden, w.IdSalida) n FROM (\r\n") + vista + S("\r\n) w) v");
}

// The type is always TR, and the entry starts with Sincronizado at 0 and no Transaccion. destino
// is stored as Puesto, the workstation the entry belongs to.
QString SentenciasTraslado::Encabezado(const QString& numero, const QString& fecha, const QString& tercero,
                                       const QString& mes, int destino, const QString& idDocEnt, const QString& idDocSal,
                                       const QString& conte, const QString& periodo, long orden) {
  return S("INSERT INTO documentosentrada (TipoDocumento, NumeroDoc, Fecha, CodTercero, Mes, Puesto, IdDocEnt, "
           "Sincronizado, DocumentoSal, Contenedor, Transaccion, IdPeriodo, Orden) VALUES ('TR', ") +
         numero + S(", ") + fecha + S(", ") + tercero + S(", ") + mes + S(", ") + N(destino) + S(", ") + idDocEnt +
         S(",  0, ") + idDocSal + S(", ") + conte + S(", NULL, ") + periodo + S(", ") + N(orden) + S(");");
}

QString SentenciasTraslado::NuevoEnlace(const QString& idDocEnt, const QString& idDocSal, int destino, int puestoActivo) {
  return S("INSERT INTO traslados (IdDocEnt, IdDocSal, IdPuestoEnt, IdPuestoSal) VALUES (") + idDocEnt + S(", ") +
         idDocSal + S(", ") + N(destino) + S(", ") + N(puestoActivo) + S(");");
}

QString SentenciasTraslado::DocumentosContenedor(const QString& conte, int destino) {
  return S("SELECT TipoDocumento,  NumeroDoc, IdDocSal, CodTercero AS Tercero, Fecha, Puesto, DocumentoOrigen, "
           "Contenedor, Estado, ") +
         N(destino) + S(" AS PtoDes FROM documentossalida WHERE Contenedor = ") + conte + S(" ORDER BY Orden, IdDocSal;");
}

QString SentenciasTraslado::LineasEntrada(const QString& idDocEnt) {
  return S("SELECT CodProducto, CantCajas, Cant, ValorUnit, CostoFL, IdEntrada, DocRelacionado, CostoUS FROM itemsentradas "
           "WHERE DocRelacionado = ") +
         idDocEnt + S(" ORDER BY Orden, IdEntrada;");
}

// SUM over no rows is null, hence the IFNULL: an empty document gives 0 and 0. Lines with 4, null
// and 2 packages give Lineas 3 and SinCajas 1.
QString SentenciasTraslado::LineasSalida(const QString& idDocSal) {
  return S("SELECT COUNT(*) Lineas, IFNULL(SUM(CantCajas IS NULL), 0) SinCajas FROM itemssalidas WHERE DocRelacionado = ") +
         idDocSal + S(";");
}

// A line without a package count is copied with 0 packages and so 0 units; 3 packages of 24 give
// 72. Numbering and IdEntrada follow the same rule as in InsertarItems, with IdSalida settling
// ties in Orden.
QString SentenciasTraslado::CopiarLineasSalida(const QString& idDocSal, const QString& idDocEnt, long primero) {
  return S("INSERT INTO itemsentradas (CodProducto, UndEmp, CantCajas, Cant, CostoUS, M1, M2, M3, PesoKg, IdSal, Orden, "
           "IdEntrada, DocRelacionado) \r\n") +
         S("SELECT s.CodProducto, s.UndEmp, IFNULL(s.CantCajas, 0), ROUND(IFNULL(s.CantCajas, 0) * s.UndEmp, 4), s.CostoUS, "
           "IFNULL(s.M1, 0), IFNULL(s.M2, 0), IFNULL(s.M3, 0), IFNULL(s.PesoKg, 0), s.IdSalida, s.n, CONCAT(") +
         idDocEnt + S(", '-', s.n), ") + idDocEnt + S(" \r\nFROM (SELECT x.*, ") + N(primero - 1) +
         S(" + ROW_NUMBER() OVER (ORDER BY x.Orden, x.IdSalida) n FROM itemssalidas x WHERE x.DocRelacionado = ") +
         idDocSal + S(") s");
}
