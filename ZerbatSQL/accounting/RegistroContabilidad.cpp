/*
 * Hooks accounting into the generic windows by filling the tables and callbacks they consult:
 * panel commands, master panel buttons, a check on detail rows, and three lookups for the editable
 * grid. The helpers above the registration functions are those lookups and the button table. The
 * second function registers window factories, which build a window when one is asked for by name.
 */
#include "ZerbatSQL/accounting/RegistroContabilidad.h"

#include "ZerbatSQL/accounting/AjusteCuentasPorPagar.h"
#include "ZerbatSQL/accounting/BalanceInicial.h"
#include "ZerbatSQL/accounting/CierreResultados.h"
#include "ZerbatSQL/accounting/EstadoResultados.h"
#include "ZerbatSQL/accounting/MaestrosContables.h"
#include "ZerbatSQL/accounting/dlgAP.h"
#include "ZerbatSQL/accounting/frmCierreMes.h"
#include "ZerbatSQL/accounting/frmInterface.h"
#include "ZerbatSQL/accounting/frmLibros.h"
#include "ZerbatSQL/accounting/TransaccionesVentana.h"
#include "ZerbatSQL/accounting/PanelSaldosCuentas.h"
#include "ZerbatSQL/accounting/ValidacionDiario.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/controls/GanchosRejilla.h"
#include "ZerbatSQL/forms/Comportamientos.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/WindowFactory.h"

namespace {

// The accounting commands of the master window's panels, by the button's
// control name.
struct BotonMaestro {
  int panel;
  const char* boton;
  void (*accion)(frmMaestro&);
};

// A new button needs only a row here, as the registration loop walks the table. The three balance
// buttons share one handler and differ by the index 0 to 2. Their lambdas capture nothing, which
// is what lets them convert to the plain function pointer in accion.
constexpr BotonMaestro kBotonesMaestro[] = {
    {3, "cmdIngresar", cmdIngresar_Click},
    {3, "cmdCosolidarIN", cmdCosolidarIN_Click},
    {5, "cmdBalance0", [](frmMaestro& v) { cmdBalance_Click(v, 0); }},
    {5, "cmdBalance1", [](frmMaestro& v) { cmdBalance_Click(v, 1); }},
    {5, "cmdBalance2", [](frmMaestro& v) { cmdBalance_Click(v, 2); }},
    {5, "cmdACPE", cmdACPE_Click},
};

// The voucher types and accounts a linked form's filter keys offer.
QString ListaFiltro(const QString& clave, const QString& filtroUF) {
  // The key is matched without regard to letter case or outer blanks, so " escogertd " finds
  // ESCOGERTD.
  const QString k = clave.trimmed().toUpper();
  // The four voucher keys give the same query. filtroUF goes between the parentheses as it comes,
  // so it must already be a comma-separated SQL list, with quotes around text values.
  for (const char* tipo : {"ESCOGERCOMPROBANTE", "ESCOGERTD", "ESCOGERDE", "ESCOGERDS"})
    if (k == QLatin1String(tipo))
      return QStringLiteral("SELECT * FROM comprobantes WHERE IdComprobante IN(") + filtroUF + QLatin1Char(')');
  const QString cuentas = QStringLiteral("SELECT Codigo as Cuenta, Descripcion FROM 06cuentas");
  if (k == QLatin1String("ESCOGERCARTERA")) return cuentas + QStringLiteral(" WHERE Codigo IN(") + filtroUF + QLatin1Char(')');
  // Unlike ESCOGERCARTERA, this key offers the whole chart and ignores filtroUF.
  if (k == QLatin1String("ESCOGERCUENTA")) return cuentas;
  // An empty text tells the caller that the key is not one of accounting's.
  return {};
}

// The counterpart side a voucher type names (comprobantes.Contrapartida).
QString ContrapartidaTipo(zbt::ado::ZbtADO& ed, const QString& tipo) {
  zbt::ado::FilasLeidas filas;
  // A failed read and an unknown voucher type both return an empty text, so the caller cannot tell
  // them apart. The read is tested first, and the rows are looked at only when it succeeded.
  if (!ed.LeerFilas(QStringLiteral("SELECT Contrapartida FROM comprobantes WHERE IdComprobante = ") +
                        zbt::ado::ValorSQL(tipo),
                    filas) ||
      filas.Vacia())
    return {};
  return filas.Valor(0, QStringLiteral("Contrapartida")).toString();
}

}  // namespace

void RegistrarComportamientosContabilidad() {
  // The initializer of a local static runs a single time, which keeps the commands and hooks from
  // being registered twice. The bool exists only to carry that guarantee.
  static const bool registrado = [] {
    RegistrarMaestrosContables();
    RegistrarTransaccionesVentana();
    // The statement of results and its closing, on the periods' panel.
    RegistrarComandoPanel(7, QStringLiteral("Calcular P y G."), CalcularPyG);
    RegistrarComandoPanel(7, QStringLiteral("Cierre de Resultados"), CierreResultados);
    // What a command did not expect (a template without its sheet, a column
    // the definition lacks) is told through the one error prompt.
    for (const BotonMaestro& c : kBotonesMaestro) {
      const QString boton = QString::fromLatin1(c.boton);
      // The handler and the button name are captured by value because the stored lambda runs long
      // after this loop has ended. The name also goes to PasoConAviso along with the step.
      RegistrarComandoPanelMaestro(c.panel, boton, [accion = c.accion, boton](frmMaestro& v) {
        PasoConAviso(boton, [&] { accion(v); });
      });
    }
    // Every master-detail window checks its detail rows before they are saved.
    Comportamiento validacion;
    validacion.maestroDetalles.ValidarDetalle = ValidarFilaDetalle;
    RegistrarComportamientoGeneral(std::move(validacion));
    GanchosRejilla g;
    g.PorcentajeBase = [](zbt::ado::ZbtADO& ed, const QString& cuenta) {
      return zbt::vb::CCur(ed.ObtenerDato(QStringLiteral("puc"), QStringLiteral("Codigo"), cuenta, QStringLiteral("Porcentaje"),
                                          QStringLiteral("'"), 0));
    };
    g.ListaFiltro = ListaFiltro;
    g.ContrapartidaTipo = ContrapartidaTipo;
    // The hooks are installed as one set, so the three callbacks have to be assigned before this
    // call.
    InstalarGanchosRejilla(g);
    return true;
  }();
  (void)registrado;
}

void RegistrarVentanasContabilidad() {
  // The factory passes the parent on to the new window; with a parent given, Qt deletes the window
  // along with it.
  zbt::ui::registerWindow(QStringLiteral("frmInterface"), [](QWidget* padre) { return new frmInterface(padre); });
  zbt::ui::registerWindow(QStringLiteral("dlgAP"), [](QWidget* padre) { return new dlgAP(padre); });
  zbt::ui::registerWindow(QStringLiteral("frmCierreMes"), [](QWidget* padre) { return new frmCierreMes(padre); });
  zbt::ui::registerWindow(QStringLiteral("frmLibros"), [](QWidget* padre) { return new frmLibros(padre); });
}
