// The two looks of the order screen that write nothing: the sales history
// of the current product and the consolidated customer orders as a web page.
#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/panels/PedidosImportacion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/tools/mHTML.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"

namespace {

// The product the user looks at: the grid's row when the grid shows, else
// the record shown.
QString ProductoActual(frmMaestro& v) {
  if (v.RejillaEsp1 && v.RejillaEsp1->isVisible()) {
    bool ok = false;
    const QVariant cod = v.RejillaEsp1->Field(QStringLiteral("CodProducto"), ok);
    return ok ? cod.toString().trimmed() : QString();
  }
  return v.Botones->IdRS.toString().trimmed();
}

// The statistics of a product may lie in several rows: the earliest first
// sale, the latest last sale, the units summed.
QString SqlHistoria(const QString& cod) {
  return QStringLiteral(
             "SELECT e.CodProducto, p.NomProd, p.Marca, p.Referencia, e.PrimeraVenta, e.UltimaVenta, e.TotalUnds, "
             "e.TotalDias, IF(e.TotalDias = 0, 0, e.TotalUnds / e.TotalDias) PromedioDiario "
             "FROM (SELECT CodProducto, MIN(PrimeraVenta) PrimeraVenta, MAX(UltimaVenta) UltimaVenta, "
             "SUM(TotalUnds) TotalUnds, TO_DAYS(MAX(UltimaVenta)) - TO_DAYS(MIN(PrimeraVenta)) TotalDias "
             "FROM estadisticas_inv WHERE CodProducto = %1 GROUP BY CodProducto) e "
             "JOIN productos p ON e.CodProducto = p.IdProd")
      .arg(zbt::ado::Literal(cod));
}

struct Entrada {
  const char* nombre;
  const char* tipo;
  const char* formato;  // "@" the short date format
};

constexpr Entrada kEntradas[] = {
    {"CodProducto", "TEXTO", ""},       {"NomProd", "TEXTO", ""},          {"Marca", "TEXTO", ""},
    {"Referencia", "TEXTO", ""},        {"PrimeraVenta", "FECHA", "@"},    {"UltimaVenta", "FECHA", "@"},
    {"TotalUnds", "NUMERO", "##,###"},  {"TotalDias", "NUMERO", "##,###"}, {"PromedioDiario", "NUMERO", "Standard"},
};

}  // namespace

void VerDiasInventario_Click(frmMaestro& v) {
  zbt::ado::ZbtADO* ed = v.Botones->EntornoDatos();
  const QString cod = ProductoActual(v);
  if (!ed || cod.isEmpty()) return;
  const auto rs = ed->OpenRS(SqlHistoria(cod));
  if (!rs) {
    zbt::ui::message(QStringLiteral("Ocurrio un error inesperado"));
    return;
  }
  if (rs->recordCount() == 0) {
    zbt::ui::message(QStringLiteral("No hay historial de ventas de este Articulo, o falta Actualizar "));
    return;
  }
  // Every entry locked: the dialog only shows them.
  zbt::basic::ZbtParametros p;
  for (const Entrada& e : kEntradas) {
    const QString formato = *e.formato == '@' ? Programa().FormatoFechaCorta : QString::fromLatin1(e.formato);
    p.Add(QString::fromLatin1(e.nombre), QString::fromLatin1(e.tipo), formato, {}, {}, rs->value(QString::fromLatin1(e.nombre)),
          true);
  }
  PeticionParametros peticion;
  peticion.Parametros = &p;
  peticion.Dueno = &v;
  peticion.SesionValores = v.Contexto().sesion.get();
  MostrarDialogoParametros(peticion);
}

void ExportarPedidosHTML_Click(frmMaestro& v) {
  zbt::ado::ZbtADO* ed = v.Botones->EntornoDatos();
  if (!ed || !v.Contexto().sesion) return;
  const auto rs = ed->OpenRS(QStringLiteral("SELECT Referencia,    Descripcion, SUM(Cant) Cant, UndEmp "
                                            "FROM v_pedidos_consolidados GROUP BY CodProducto, UndEmp"));
  if (!rs) return;
  ExportarRsHTML(*v.Contexto().sesion, rs, QStringLiteral("Referencia"), &v, QString(), nullptr);
}
