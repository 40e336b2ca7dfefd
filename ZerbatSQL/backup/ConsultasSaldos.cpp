#include "ZerbatSQL/backup/ConsultasSaldos.h"

#include <QStringList>

#include "ZerbatSQL/backup/SaldosComunes.h"

namespace saldos {

namespace {

// Movements of one product at the workstation that make its stock: what the
// months before the working one left approved in existencias, plus the items
// of documents not yet approved (or of the working month) whose type counts
// for stock. UNION ALL: two sets may give the same row and both count.
const char* const kMovimientos[] = {
    "    SELECT Puesto, CodProducto, SUM(EntraPAP) AS Ent, SUM(SalidPAP) AS Sal",
    "      FROM existencias WHERE Puesto = @PtoACT AND Mes < @MesACT",
    "     GROUP BY Puesto, CodProducto",
    "    UNION ALL",
    "    SELECT d.Puesto, i.CodProducto, SUM(i.Cant) AS Ent, 0 AS Sal",
    "      FROM (itemsentradas i JOIN documentosentrada d ON d.IdDocEnt = i.DocRelacionado)",
    "      JOIN comprobantes c ON c.IdComprobante = d.TipoDocumento",
    "     WHERE d.Puesto = @PtoACT AND c.IncluirVI AND (NOT d.PreAprobado OR d.Mes = @MesACT)",
    "     GROUP BY d.Puesto, i.CodProducto",
    "    UNION ALL",
    "    SELECT d.Puesto, i.CodProducto, 0 AS Ent, SUM(i.Cant) AS Sal",
    "      FROM (itemssalidas i JOIN documentossalida d ON d.IdDocSal = i.DocRelacionado)",
    "      JOIN comprobantes c ON c.IdComprobante = d.TipoDocumento",
    "     WHERE d.Puesto = @PtoACT AND c.IncluirVI AND (NOT d.PreAprobado OR d.Mes = @MesACT)",
    "     GROUP BY d.Puesto, i.CodProducto",
};

QStringList Textos(std::initializer_list<const char*> lineas) {
  QStringList r;
  for (const char* l : lineas) r << QLatin1String(l);
  return r;
}

// The balance of accounts kept as a whole (not item by item), signed towards
// the account's nature. A sub-account whose flag was never set counts as kept
// as a whole, so its accounts are carried by the ledger.
QString Saldos(const char* condicion, const char* agrupar) {
  return Lineas(Textos({
      "SELECT Cuenta, NaturalezaCta,",
      "       SUM(IF(NaturalezaCta = 'DEBITO', Debito - Credito, Credito - Debito)) SaldoME,",
      "       SUM(IF(NaturalezaCta = 'DEBITO', Debitos - Creditos, Creditos - Debitos)) SaldoML, Moneda",
      "  FROM (SELECT d.Cuenta, SUM(d.Debito) AS Debito, SUM(d.Credito) AS Credito,",
      "               SUM(d.Debito * d.Cambio) AS Debitos, SUM(d.Credito * d.Cambio) AS Creditos,",
      "               p.NaturalezaCta, s.Moneda",
      "          FROM ((diario d JOIN transacciones t ON t.IdTransaccion = d.CodTransaccion)",
      "          JOIN puc p ON p.Codigo = d.Cuenta)",
      "          JOIN subcuentas s ON s.IdSubcuenta = p.SubCta",
      condicion,
      agrupar,
      "       ) c",
      " GROUP BY Cuenta",
  }));
}

}  // namespace

QString SqlExistencias() {
  QStringList l;
  l << QStringLiteral("SELECT * FROM (")
    << QStringLiteral("  SELECT p.IdProd, CONCAT(p.NomProd, p.Marca, p.Referencia) AS NombreProd, SUM(m.Exis) AS Existencia,")
    << QStringLiteral("         c.CostoBase AS Costo, c.Impuesto, IF(p.Origen = 'IMP', p.Gasto, c.Gasto) AS Gasto,")
    << QStringLiteral("         IF(p.Origen = 'IMP', p.CostoIMP, 0) AS CostoUS")
    << QStringLiteral("    FROM (SELECT Puesto, CodProducto, SUM(Ent - Sal) AS Exis FROM (");
  for (const char* m : kMovimientos) l << QLatin1String(m);
  l << QStringLiteral("         ) u GROUP BY CodProducto) m")
    << QStringLiteral("    JOIN productos p ON p.IdProd = m.CodProducto")
    << QStringLiteral("    LEFT JOIN costos c ON c.CodProducto = m.CodProducto")
    << QStringLiteral("   WHERE m.Puesto LIKE @PtoACT")
    << QStringLiteral("   GROUP BY p.IdProd) s")
    << QStringLiteral(" WHERE Existencia <> 0")
    << QStringLiteral(" ORDER BY NombreProd");
  return Lineas(l);
}

QString SqlSaldosSucursal() {
  return Saldos("         WHERE NOT IFNULL(s.ManejaSaldosIniciales, 0) AND (t.Sucursal = @SUCURSAL OR @CONSOL)"
                " AND (t.Ok OR t.TipoComprobante = 'IN') AND t.Mes >= @MesINI",
                "         GROUP BY d.Cuenta");
}

QString SqlSaldoCuenta() {
  return Saldos("         WHERE NOT IFNULL(s.ManejaSaldosIniciales, 0) AND d.Cuenta = @CTA"
                " AND (t.Ok OR t.TipoComprobante = 'IN') AND t.Mes >= @MesINI",
                "");
}

QString SqlAsientosCruzados() {
  return Lineas(Textos({
      "CREATE TABLE asientoscruzados AS ",
      "SELECT * FROM( ",
      "    SELECT Cuenta, Tercero, IdCartera, SUM(Valor) as Valor, SUM(Debito) as Debitos, SUM(Credito) as Creditos, ",
      "           SUM(IF(Naturaleza = 'DEBITO', Valor + Debito - Credito, Valor - Debito + Credito)) Saldo, "
      "Max(Plazo) as Plazo, Llave ",
      "    From cartera_doc ",
      "    GROUP BY Cuenta, Tercero, IdCartera ",
      "    Order by Cuenta, Tercero, Fecha, IdCartera) cv  ",
      "WHERE Abs(SALDO) < 1;",
  }));
}

// The open items carried are taken from the same transactions the crossing
// reads through cartera_doc (approved or opening ones, never cancelled): a
// payment not yet approved neither settles its item nor travels beside it.
QString SqlCarteraViva(int sucursal) {
  return Lineas(Textos({
             "SELECT d.Cuenta, d.Tercero, d.Asiento, ",
             "IF(t.TipoComprobante = 'IN', d.Concepto, CONCAT(t.TipoComprobante, ': ' , t.NumeroComp, "
             "IF(d.EsPrincipal, '', CONCAT(' => ', d.Concepto)))) Detalle, ",
             "date(IF(t.TipoComprobante = 'IN', d.Fecha, t.Fecha)) Fecha, d.Debito, d.Credito, d.Cambio, d.CruzarCon, "
             "d.Plazo, d.Cruzado, d.EsPrincipal ",
             "FROM  ",
             "((transacciones t JOIN diario d ON t.IdTransaccion = d.CodTransaccion) ",
             "JOIN (SELECT puc.*, LEFT(Codigo, 6) SubCuenta FROM puc) p ON d.Cuenta = p.Codigo) ",
             "JOIN subcuentas s ON p.SubCuenta = s.IdSubCuenta AND IFNULL(s.ManejaSaldosIniciales, 0)",
         })) +
         QStringLiteral("\r\nWHERE t.Sucursal = %1 AND IFNULL(d.Cruzado, 0) <> -1 ").arg(sucursal) +
         QStringLiteral("\r\n  AND (t.Ok OR t.TipoComprobante = 'IN') AND NOT t.Anulado ") +
         QStringLiteral("\r\nORDER BY d.Asiento");
}

}  // namespace saldos
