/*
 * Connects button names on the master window's numbered panels to the functions that carry out
 * their commands, and gives screens over the table baseconteo a load hook. Start-up walks one
 * constant table and registers a wrapper per row; a click then runs the row's function inside
 * PasoConAviso under the button's name. The hook is independent of the buttons: it narrows the
 * toolbar's filter with values taken from the session.
 */
#include "ZerbatSQL/panels/RegistroPaneles.h"

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/forms/Comportamientos.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/panels/Catalogo.h"
#include "ZerbatSQL/panels/ConteoFisico.h"
#include "ZerbatSQL/panels/ListasPrecios.h"
#include "ZerbatSQL/panels/PedidosImportacion.h"
#include "ZerbatSQL/panels/ResolucionesCaja.h"
#include "ZerbatSQL/panels/Terceros.h"
#include "ZerbatSQL/panels/frmUnificar.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "platform/ui/WindowFactory.h"

namespace {

// The shared signature of accion is what lets one wrapper serve the whole table; a command that
// needs more must take it from the frmMaestro it receives.
struct BotonPanel {
  int panel;
  const char* boton;
  void (*accion)(frmMaestro&);
};

constexpr BotonPanel kComandos[] = {
    {4, "cmdOpciones", cmdOpciones_Click},
    {4, "cmdAjustar", cmdAjustar_Click},
    {7, "cmdActualizarPI", cmdActualizarPI_Click},
    {7, "cmdGenerarPP", cmdGenerarPP_Click},
    {7, "ChameleonBtn4", VerDiasInventario_Click},
    {7, "ChameleonBtn3", ExportarPedidosHTML_Click},
    {6, "cmdConvertirUnd", cmdConvertirUnd_Click},
    {6, "cmdEliminarArt", cmdEliminarArt_Click},
    {9, "Bt9_1_0", VincularCliente_Click},
    {9, "Bt9_1_1", VincularProveedor_Click},
    {9, "Bt9_1_4", VincularVendedor_Click},
    {11, "ChameleonBtn2", ConsultarPuntos_Click},
    {12, "OpcClientes", OpcClientes_Click},
    {14, "mcbVincularRes", mcbVincularRes_Click},
    {14, "mcbDesVincularRes", mcbDesVincularRes_Click},
    {13, "CmdCalcPV", CmdCalcPV_Click},
    {13, "ChameleonBtn5", ChameleonBtn5_Click},
    {2, "cmdRPV", cmdRPV_Click},
};

// A screen over the counts shows those of the active workstation and month,
// the ones its commands work on, beside the opener's own filter.
void SoloPuestoYMes(frmMaestro& v) {
  const Sesion* s = v.Contexto().sesion.get();
  if (!s) return;
  const QString condicion = QStringLiteral("Puesto = %1 AND Mes = %2").arg(s->PuestoActivo).arg(zbt::ado::Literal(s->MesActivo));
  // A reference, so the assignment below changes the toolbar's own filter. An empty filter gets
  // its own WHERE, while existing text must already begin with that word because only an AND part
  // is appended.
  QString& where = v.Botones->WhereForm;
  where = where.trimmed().isEmpty() ? QStringLiteral("WHERE ") + condicion
                                    : where.trimmed() + QStringLiteral(" AND (") + condicion + u')';
}

}  // namespace

void RegistrarComandosPaneles() {
  // The static's initializer runs on the first call only, which keeps the hook and the commands
  // from being registered twice.
  static const bool registrado = [] {
    Comportamiento conteo;
    conteo.maestro.AlCargar = SoloPuestoYMes;
    RegistrarComportamiento(Por::Tabla, "baseconteo", std::move(conteo));
    zbt::ui::registerWindow(QStringLiteral("frmUnificar"), [](QWidget* padre) { return new frmUnificar(padre); });
    for (const BotonPanel& c : kComandos) {
      const QString boton = QString::fromLatin1(c.boton);
      // What the command did not expect (a column the definition lacks, a
      // value of another type) is told through the one error prompt.
      RegistrarComandoPanelMaestro(c.panel, boton, [accion = c.accion, boton](frmMaestro& v) {
        // Runs at click time, after the loop has ended, hence the captures by value of the
        // function pointer and the name.
        PasoConAviso(boton, [&] { accion(v); });
      });
    }
    return true;
  }();
  (void)registrado;
}
