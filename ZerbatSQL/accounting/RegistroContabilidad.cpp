#include "ZerbatSQL/accounting/RegistroContabilidad.h"

#include "ZerbatSQL/accounting/CierreResultados.h"
#include "ZerbatSQL/accounting/EstadoResultados.h"
#include "ZerbatSQL/accounting/MaestrosContables.h"
#include "ZerbatSQL/accounting/dlgAP.h"
#include "ZerbatSQL/accounting/frmCierreMes.h"
#include "ZerbatSQL/accounting/frmInterface.h"
#include "ZerbatSQL/accounting/frmLibros.h"
#include "ZerbatSQL/accounting/TransaccionesVentana.h"
#include "ZerbatSQL/accounting/ValidacionDiario.h"
#include "ZerbatSQL/controls/GanchosRejilla.h"
#include "ZerbatSQL/forms/Comportamientos.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/WindowFactory.h"

namespace {

// The voucher types and accounts a linked form's filter keys offer.
QString ListaFiltro(const QString& clave, const QString& filtroUF) {
  const QString k = clave.trimmed().toUpper();
  for (const char* tipo : {"ESCOGERCOMPROBANTE", "ESCOGERTD", "ESCOGERDE", "ESCOGERDS"})
    if (k == QLatin1String(tipo))
      return QStringLiteral("SELECT * FROM comprobantes WHERE IdComprobante IN(") + filtroUF + QLatin1Char(')');
  const QString cuentas = QStringLiteral("SELECT Codigo as Cuenta, Descripcion FROM 06cuentas");
  if (k == QLatin1String("ESCOGERCARTERA")) return cuentas + QStringLiteral(" WHERE Codigo IN(") + filtroUF + QLatin1Char(')');
  if (k == QLatin1String("ESCOGERCUENTA")) return cuentas;
  return {};
}

// The counterpart side a voucher type names (comprobantes.Contrapartida).
QString ContrapartidaTipo(zbt::ado::ZbtADO& ed, const QString& tipo) {
  zbt::ado::FilasLeidas filas;
  if (!ed.LeerFilas(QStringLiteral("SELECT Contrapartida FROM comprobantes WHERE IdComprobante = ") +
                        zbt::ado::ValorSQL(tipo),
                    filas) ||
      filas.Vacia())
    return {};
  return filas.Valor(0, QStringLiteral("Contrapartida")).toString();
}

}  // namespace

void RegistrarComportamientosContabilidad() {
  static const bool registrado = [] {
    RegistrarMaestrosContables();
    RegistrarTransaccionesVentana();
    // The statement of results and its closing, on the periods' panel.
    RegistrarComandoPanel(7, QStringLiteral("Calcular P y G."), CalcularPyG);
    RegistrarComandoPanel(7, QStringLiteral("Cierre de Resultados"), CierreResultados);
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
    InstalarGanchosRejilla(g);
    return true;
  }();
  (void)registrado;
}

void RegistrarVentanasContabilidad() {
  zbt::ui::registerWindow(QStringLiteral("frmInterface"), [](QWidget* padre) { return new frmInterface(padre); });
  zbt::ui::registerWindow(QStringLiteral("dlgAP"), [](QWidget* padre) { return new dlgAP(padre); });
  zbt::ui::registerWindow(QStringLiteral("frmCierreMes"), [](QWidget* padre) { return new frmCierreMes(padre); });
  zbt::ui::registerWindow(QStringLiteral("frmLibros"), [](QWidget* padre) { return new frmLibros(padre); });
}
