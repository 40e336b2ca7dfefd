// The export of the accounting documents workbook: the journal lines of the
// vouchers of one type in a date range (annulled vouchers never), with the
// placeholders the import fills, and the taxpayers, third parties and
// accounts those lines use, so the receiving side can create what it lacks.
#include <QDate>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/scripts/ParametrosSQL.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/tools/DocumentosContables.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtRSs.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"

namespace {

// The columns of the sheet "Datos", in the workbook's order; the four
// placeholders are what the import replaces.
const char* const kColumnasDatos =
    "SELECT t.IdTransaccion IdTransaccion_Ori, '@IDTRAN' IdTransaccion, t.TipoComprobante, t.NumeroComp NumeroComp_Ori, "
    "       '@NUMCOMP' NumeroComp, t.Fecha, t.NumeroRef, t.Concepto, t.Conte, t.Sucursal, 0 PreAprobado, 0 Aprobado, "
    "       '@IDTRAN' CodTransaccion, d.Asiento Asiento_Ori, '@ASIENTO' Asiento, d.Cuenta, u.Descripcion NombreCuenta_Ori, "
    "'' NombreCuenta_Des, "
    "        d.Concepto, d.Base, d.Debito, d.Credito, d.Cambio, "
    "       d.Tercero, IF(ISNULL(p.Apellido), p.Nombre, CONCAT(p.Nombre, ' ', p.Apellido)) Nombre_Ori, '' Nombre_Des,  "
    "d.CruzarCon, d.EsPrincipal, d.plazo, d.Vendedor, d.ListaPrecios, d.Puesto, d.CentroCostos, "
    "       d.VariableIC, d.ConceptoGrp, d.ConceptoGrl ";

const char* const kErrorBaseDatos = "Ocurrió un error accediendo a la Base de Datos";

// The vouchers of the type whose date falls inside the range, both days
// whole: a voucher stamped with a time on the last day is inside too.
QString Seleccion(const QString& tipo, const QDate& inicio, const QDate& fin) {
  return QStringLiteral("WHERE t.TipoComprobante = ") + zbt::ado::ValorSQL(tipo) + QStringLiteral(" AND t.Fecha >= '") +
         FechaSQL(inicio) + QStringLiteral("' AND t.Fecha < '") + FechaSQL(fin.addDays(1)) +
         QStringLiteral("' AND NOT t.ANULADO ");
}

struct Hoja {
  const char* nombre;
  QString sql;
  bool siempre;  // "Datos" goes in also when empty; the others only with rows
};

QDate FechaParametro(zbt::basic::ZbtParametros& p, const char* nombre) {
  const QVariant v = p.Item(QLatin1String(nombre)).Valor();
  return v.typeId() == QMetaType::QDate ? v.toDate() : QDate();
}

}  // namespace

void mnuExpContabDocum_Click(zbt::ado::ZbtADO& ed, const Sesion& sesion) {
  if (AutorizarProcedimiento(sesion, QStringLiteral("12_800"), 5, {}, {}, QStringLiteral("Exportando datos..."),
                             QStringLiteral("BD")) != -1)
    return;
  zbt::basic::ZbtParametros p;
  p.Add(QStringLiteral("TIPO"), QStringLiteral("TEXTO"), QStringLiteral("UCASE"), QStringLiteral("*"),
        QStringLiteral("comprobantes"));
  for (const auto& [nombre, clave] : {std::pair{"FechaINI", "PDM"}, std::pair{"FechaFIN", "UDM"}}) {
    auto& fecha = p.Add(QLatin1String(nombre), QStringLiteral("FECHA"), QStringLiteral("DD/MMM/YYYY"),
                        FechaDeClave(sesion, QLatin1String(clave)).value_or(QDate()));
    fecha.VarDefault = QLatin1String(clave);
  }
  if (!MostrarDialogoParametros(p, QString())) return;

  const QString tipo = p.Item(QStringLiteral("TIPO")).Valor().toString();
  const QDate inicio = FechaParametro(p, "FechaINI");
  const QDate fin = FechaParametro(p, "FechaFIN");
  if (!inicio.isValid() || !fin.isValid()) {
    zbt::ui::message(QStringLiteral("Las fechas indicadas no son válidas. No se exportó ningún documento"));
    return;
  }
  const QString donde = Seleccion(tipo, inicio, fin);
  const QString desde = QStringLiteral("FROM ((transacciones t JOIN diario d ON t.IdTransaccion = d.CodTransaccion) ");
  const Hoja hojas[] = {
      {"Datos",
       QLatin1String(kColumnasDatos) + desde + QStringLiteral("LEFT JOIN terceros p ON d.Tercero = p.IdTercero) ") +
           QStringLiteral("LEFT JOIN puc u ON d.Cuenta = u.Codigo ") + donde +
           QStringLiteral("ORDER BY  t.Fecha, t.NumeroComp, d.Orden; "),
       true},
      {"contribuyentes",
       QStringLiteral("SELECT c.* ") + desde + QStringLiteral("JOIN terceros p ON d.Tercero = p.IdTercero) ") +
           QStringLiteral("JOIN contribuyentes c ON p.CodigoContrib = c.NumeroDocu ") + donde +
           QStringLiteral("GROUP BY c.NumeroDocu ORDER BY  p.Nombre, p.Apellido; "),
       false},
      {"terceros",
       QStringLiteral("SELECT p.* ") + desde + QStringLiteral("JOIN terceros p ON d.Tercero = p.IdTercero) ") + donde +
           QStringLiteral("GROUP BY p.IdTercero ORDER BY  p.Nombre, p.Apellido; "),
       false},
      {"PUC",
       QStringLiteral("SELECT u.* FROM (transacciones t JOIN diario d ON t.IdTransaccion = d.CodTransaccion) ") +
           QStringLiteral("LEFT JOIN puc u ON d.Cuenta = u.Codigo ") + donde +
           QStringLiteral("GROUP BY u.Codigo ORDER BY  u.Codigo; "),
       false},
  };
  zbt::ado::ZbtRSs grupo;
  zbt::recordset::RecordsetPtr ultimo;
  for (const Hoja& h : hojas) {
    ultimo = ed.OpenRS(h.sql, 1, 3);
    if (!ultimo) {
      zbt::ui::message(QString::fromUtf8(kErrorBaseDatos));
      return;
    }
    if (h.siempre || ultimo->recordCount() > 0) grupo.Add(ultimo, QLatin1String(h.nombre));
  }
  ed.ExportarExcel(ultimo, true, QString(), &grupo);
}
