/*
 * Builds the MySQL statements for a container's load, documents, costing, goods entries and charge
 * account, and returns them as text; nothing is run here. Arguments are spliced in as they come,
 * so identifiers must arrive as finished SQL literals and numbers with a decimal point. Longer
 * statements are lists of pieces joined by Lineas, and some pieces end without a space, so they
 * rely on it to part them. The statements are linked through the columns they write and read: the
 * exchange rate EncabezadosEM copies, for one, is what ItemsEM multiplies by.
 */
#include "ZerbatSQL/containers/SentenciasContenedor.h"

namespace {
QString S(const char* texto) { return QString::fromUtf8(texto); }
}  // namespace

// Reads the container with its volume and its expenses. Ten boxes of 0.5 x 0.4 x 0.3 give a
// TotalCMs of 0.6; by entries, with 12 units a box at 2 US and a rate of 4000, TotalUS is 240 and
// TotalML 960000. The inner sums have no GROUP BY: with nothing to add they give one row whose
// Contenedor is null, which joins nothing. The left joins then keep the container, with volume and
// expenses read as 0 but TotalUS and TotalML null.
QString SentenciasContenedor::Carga(const QString& conte, bool porEntradas) {
  // The value totals exist only where the container is measured by its
  // goods entries; elsewhere the volume comes from the shipment items.
  const QStringList volumen =
      porEntradas
          ? QStringList{S("      SELECT Contenedor, SUM(CantCajas * M1 * M2 * M3) TotalCMs, SUM(CantCajas*UndEmp*CostoUS)TotalUS, "
                          "SUM(CantCajas*UndEmp*CostoUS*TasaCambio)TotalML"),
                        S("      FROM documentosentrada d JOIN itemsentradas i ON d.IdDocEnt = i.DocRelacionado "),
                        S("      WHERE TipoDocumento = 'EM' AND Contenedor = ") + conte + S(" ")}
          : QStringList{S("      SELECT Contenedor, SUM(Cant * M1 * M2 * M3) TotalCMs, NULL TotalUS, NULL TotalML "),
                        S("      FROM documentossalida d JOIN itemssalidas i ON d.IdDocSal = i.DocRelacionado "),
                        S("      WHERE TipoDocumento = 'SB' AND Contenedor = ") + conte + S(" ")};
  QStringList p{
      S("SELECT con.Salida, con.Tipo, con.Facturado, Aprobado, con.TasaCambio, con.PtoDestino, con.VrCmCub, "),
      S("       IF(cub.TotalCMs IS NULL, 0, cub.TotalCMs) TotalCMs, "),
      S("       IF(gas.GastoTotal IS NULL, 0, gas.GastoTotal) GastoTotal, cub.TotalUS, cub.TotalML, con.AfectoCosto "),
      S("FROM "),
      S("(( "),
      S("    SELECT Salida, Tipo, Facturado, Aprobado, TasaCambio, Fecha, AfectoCosto, PtoDestino, VrCmCub "),
      S("    FROM contenedores WHERE Salida = ") + conte + S(" "),
      S(") con LEFT JOIN  "),
      S("( ")};
  // The volume query must go in exactly here: the piece before it opens its bracket and the next
  // one closes it as "cub".
  p << volumen;
  // Expenses are the debits times their exchange rate, on this one account of GC vouchers; credits
  // are not subtracted.
  p << S(") cub ON con.Salida = cub.Contenedor) ") << S("LEFT JOIN ") << S("( ")
    << S("      SELECT d.Conte Contenedor, SUM(Debito * Cambio) AS GastoTotal ")
    << S("      FROM transacciones t JOIN diario d ON t.IdTransaccion = d.CodTransaccion ")
    << S("      WHERE t.TipoComprobante = 'GC' AND Cuenta = '620550' AND d.conte = ") + conte + S(" ")
    << S(") gas ON con.Salida = gas.Contenedor");
  return Lineas(p);
}

// One row per document, with its quantities summed as Bultos. The items are an inner join, so a
// document without items is not listed; the two joins to terceros are left joins, so a missing
// party only leaves its names null. Only the "SB" form reads the exit documents and also answers
// CodTercero.
QString SentenciasContenedor::Documentos(const QString& tipo, const QString& conte) {
  if (tipo == QLatin1String("SB"))
    return Lineas({S("SELECT TipoDocumento, NumeroDoc, Fecha, c.Codigo Marca, c.Nombre, p.Nombre Proveedor, SUM(Cant) Bultos, "
                     "IdDocSal, d.CodTercero "),
                   S("FROM ((documentossalida d JOIN itemssalidas i ON d.IdDocSal = i.DocRelacionado) "),
                   S("LEFT JOIN terceros c ON c.IdTercero = d.CodTercero) "),
                   S("LEFT JOIN terceros p ON d.Tercero2 = p.IdTercero "),
                   S("WHERE TipoDocumento = 'SB' AND Contenedor = ") + conte + S(" GROUP BY DocRelacionado"),
                   S("ORDER BY c.Codigo, p.Nombre, d.Orden")});
  // Unlike conte, tipo is quoted here and must come bare, as EM.
  return Lineas({S("SELECT TipoDocumento, NumeroDoc, Fecha, c.Codigo Marca, c.Nombre, p.Nombre Proveedor, SUM(Cant) Bultos, "
                   "IdDocEnt "),
                 S("FROM ((documentosentrada d JOIN itemsentradas i ON d.IdDocEnt = i.DocRelacionado) "),
                 S("LEFT JOIN terceros c ON c.IdTercero = d.CodTercero) "),
                 S("LEFT JOIN terceros p ON d.Tercero2 = p.IdTercero "),
                 S("WHERE TipoDocumento = '") + tipo + S("' AND Contenedor = ") + conte + S(" GROUP BY DocRelacionado "),
                 S("ORDER BY c.Codigo, p.Nombre, d.Orden")});
}

// Clears the container's mark only; VrCmCub and the items' CostoFL keep their values.
QString SentenciasContenedor::RevertirCosteo(const QString& conte) {
  return S("UPDATE contenedores SET AfectoCosto = 0 WHERE SALIDA = ") + conte;
}

// Sets the CostoFL of each entry item by value or by volume. By value, 2 US at a rate of 4000 and
// a factor of 0.15 give 1200. By volume, a box of 0.06 at a factor of 500000 costs 30000, or 2500
// for each of its 12 units, so UndEmp must not be zero. AfectoCosto here belongs to the joined
// entry tables, not to contenedores: RevertirCosteo does not reopen items it excludes.
QString SentenciasContenedor::ItemsCosteo(bool porValor, const QString& factor, const QString& conte) {
  return Lineas({S("UPDATE itemsentradas i JOIN documentosentrada em ON em.IdDocEnt = i.DocRelacionado "),
                 porValor ? S("SET CostoFL = (CostoUS * em.TasaCambio * ") + factor + S(")")
                          : S("SET CostoFL = (M1*M2*M3*") + factor + S("/i.UndEmp)"),
                 S("WHERE TipoDocumento = 'EM' AND em.Contenedor = ") + conte + S(" AND NOT AfectoCosto")});
}

// Carries packing and measures from the entries to the products. Of several entries of one product
// the largest UndEmp counts: 12 and 24 give 24. Unless all three measures are above zero, the
// product keeps its old packing too; a null measure also fails the test.
QString SentenciasContenedor::ProductosCosteo(const QString& conte) {
  return Lineas({S("UPDATE productos p JOIN "), S("( "),
                 S("    SELECT i.CodProducto, MAX(i.UndEmp) UndEmp, M1, M2, M3 "),
                 S("    FROM documentosentrada em JOIN itemsentradas i ON em.IdDocEnt = i.DocRelacionado "),
                 S("    WHERE TipoDocumento = 'EM' AND em.Contenedor = ") + conte + S(" GROUP BY CodProducto "),
                 S(")m ON p.IdProd = m.CodProducto "),
                 S("SET p.UndEmpaque = m.UndEmp, p.Med1 = m.M1, p.Med2 = m.M2, p.Med3 = m.M3 "),
                 S("WHERE m.M1 > 0 AND m.M2 > 0 AND m.M3 > 0; ")});
}

// Counterpart of RevertirCosteo: -1 is true, as any value but zero is, and the rate per volume is
// stored in the same statement.
QString SentenciasContenedor::ContenedorCosteado(const QString& vrCmCub, const QString& conte) {
  return S("UPDATE contenedores SET  AfectoCosto = -1, VrCmCub = ") + vrCmCub + S(" WHERE Salida = ") + conte;
}

// Gives every item of the exit document the same rate, where VrCmLista takes a rate per product.
QString SentenciasContenedor::VrCmTarifa(const QString& tarifa, const QString& idDocSal) {
  return S("UPDATE itemssalidas SET VrCM = ") + tarifa + S(" WHERE itemssalidas.DocRelacionado = ") + idDocSal;
}

// List 3 reads the column `Precio3`. An item keeps its VrCM when its product is not found or has
// no matching category.
QString SentenciasContenedor::VrCmLista(int lista, const QString& idDocSal) {
  // The list is a whole number 0 to 255: it names the price column itself.
  const QString precio = S("`Precio") + QString::number(lista) + S("`");
  // No column of categorias is used; the join only limits which products offer a price.
  return Lineas({S("UPDATE itemssalidas i, "), S("( "), S("    SELECT `IdProd`, ") + precio + S(" `ValorCm` FROM "),
                 S("    `productos` p JOIN `categorias` c ON `p`.`Categoria` = `c`.`IdCategoria` "), S(")t "),
                 S("SET VrCM = t.ValorCm  "), S("WHERE (i.CodProducto = t.IdProd) AND i.DocRelacionado = ") + idDocSal + S(";  ")});
}

// One row per document type, its documents joined as "EM # 15 Fecha: Mar/5/2024". The inner
// grouping first brings each document down to one row; without it a document with five items would
// be listed five times. The month's name follows the server's locale, and the server cuts the list
// at group_concat_max_len.
QString SentenciasContenedor::DocumentosAfectados(const QString& conte) {
  // The carriage return between documents is a hexadecimal literal: the
  // session reads no backslash escapes, and SEPARATOR takes only a literal.
  return Lineas({S("SELECT GROUP_CONCAT(TipoDocumento, ' # ', NumeroDoc, ' Fecha: ', LEFT(CAST(MONTHNAME(Fecha) AS CHAR), 3), "
                   "'/', DAY(Fecha), '/', YEAR(Fecha) SEPARATOR X'0D') Documentos "),
                 S("FROM"), S("( "),
                 S("    SELECT IdDocEnt, TipoDocumento, NumeroDoc, Fecha, COUNT(IdEntrada)ItemsQNAC FROM documentosentrada d "
                   "JOIN itemsentradas i On IdDOcEnt = DocRelacionado "),
                 S("    WHERE Contenedor = ") + conte + S(" AND AfectoCosto GROUP BY IdDocEnt "),
                 S(")z GROUP BY TipoDocumento; ")});
}

// Copies party and exchange rate from the document each entry came from; an entry with no such
// document is left alone. ItemsEM prices with this rate, so it has to run afterwards to see the
// copied one.
QString SentenciasContenedor::EncabezadosEM(const QString& conte) {
  return Lineas({S("UPDATE documentosentrada em JOIN documentosentrada im ON im.IdDocEnt = em.DocumentoOrigen "),
                 S("SET em.CodTercero = im.CodTercero, em.TasaCambio = im.TasaCambio "),
                 S("WHERE em.TipoDocumento = 'EM' AND em.Contenedor = ") + conte + S("; ")});
}

// Null or zero boxes count as one: 10 boxes of 12 give a Cant of 120, none give 12. The text of
// asignacion follows a comma and precedes WHERE, so it must hold at least one assignment and end
// without a comma.
QString SentenciasContenedor::ItemsEM(const QString& asignacion, const QString& conte) {
  return Lineas({S("UPDATE documentosentrada d JOIN itemsentradas i ON IdDocEnt = DocRelacionado "),
                 S("SET i.Cant = (IF(ISNULL(CantCajas)OR i.CantCajas = 0, 1, CantCajas)*UndEmp), "),
                 S("    i.ValorUnit = (d.TasaCambio * i.CostoUS), "), asignacion,
                 S("WHERE TipoDocumento = 'EM' AND d.Contenedor = ") + conte + S("; ")});
}

// The left join keeps an entry without items, with a null Total. A null Transaccion reads as an
// empty text and a null Aprobado as 0.
QString SentenciasContenedor::ResumenEntrada(const QString& idDocEnt) {
  return Lineas({S("SELECT de.IdDocEnt, de.TipoDocumento, de.NumeroDoc, de.Fecha, IF(ISNULL(de.Transaccion), '', "
                   "de.Transaccion)Transaccion, "),
                 S("       IF(ISNULL(de.Aprobado), 0, de.Aprobado)Aprobado, SUM(Cant*M1*M2*M3*VrCm)Total "),
                 S("FROM (documentosentrada de LEFT JOIN itemsentradas i ON de.IdDocEnt = i.DocRelacionado)   "),
                 S("WHERE de.IdDocEnt = ") + idDocEnt + S(" GROUP BY IdDocEnt ")});
}

// The condition on Cuenta undoes the left join to diario: a transaction without a line on that
// account gives no row at all, rather than a zero debit.
QString SentenciasContenedor::CuentaCobro(const QString& transaccion) {
  return Lineas({S("SELECT IdTransaccion, TipoComprobante, NumeroComp, IF(ISNULL(Aprobado), 0, Aprobado) Aprobado, "
                   "SUM(Debito)Debito, Tercero, c.Nombre Nombre, d.Asiento "),
                 S("FROM (transacciones t LEFT JOIN diario d ON t.IdTransaccion = d.CodTransaccion) "),
                 S("LEFT JOIN terceros c ON c.IdTercero = d.Tercero "),
                 S("WHERE Cuenta = '13050501' AND IdTransaccion = ") + transaccion + S(" GROUP BY IdTransaccion")});
}

// Answers one text such as "RC: 12,RC: 15", with GROUP_CONCAT's default comma. Because of the
// GROUP BY, an entry nothing was crossed with gives no row, not a null.
QString SentenciasContenedor::MovimientosCuentaCobro(const QString& asiento) {
  return Lineas({S("SELECT GROUP_CONCAT(TipoComprobante, ': ', NumeroComp)Mov FROM transacciones t JOIN diario d ON "
                   "IdTransaccion = CodTransaccion "),
                 S("WHERE Cuenta = '13050501' AND CruzarCon = ") + asiento + S(" GROUP BY CruzarCon")});
}
