// The launcher's click: a form option loads the definition of its menu item
// through the application object and opens the window the definition names;
// a report option prepares the report's data on fmED and prints it through
// the print options. Each step that can fail goes through the one error
// prompt (Abort leaves the click, Retry runs the step again, Ignore goes on).
#include <QCoreApplication>

#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/login/FrmMenu.h"
#include "ZerbatSQL/login/ImpresionMenu.h"
#include "ZerbatSQL/shell/VentanaProvisional.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/vb/VbError.h"

namespace {

using zbt::ui::StepError;
using Fallo = std::optional<StepError>;

// The run-time errors of the original for a class nobody can create and for
// a window that is not there.
constexpr long kNoSePuedeCrear = 429;
constexpr long kObjetoNoEstablecido = 91;

// One step of the click; whatever it raises is its error. True when the
// click goes on (the step ran, or the user ignored its failure).
template <class Cuerpo>
bool Paso(Cuerpo&& cuerpo) {
  const auto r = zbt::ui::runStep([&]() -> Fallo {
    try {
      return cuerpo();
    } catch (const zbt::vb::VbError& e) {
      return StepError{e.number(), e.description(), {}};
    } catch (const std::exception& e) {
      return StepError{0, QString::fromUtf8(e.what()), {}};
    }
  });
  return r == zbt::ui::StepResult::Done || r == zbt::ui::StepResult::Ignored;
}

// The generic window of a definition meant for the new-record window: the
// master window without a detail section, the documents window over a
// "DOCUMENTOS..." table, the master-detail window otherwise.
QString ClaseGenerica(const zbt::app::cSeccion& m) {
  if (!m.TieneSub) return QStringLiteral("frmMaestro");
  return m.TablaPri.trimmed().left(10).toUpper() == QLatin1String("DOCUMENTOS") ? QStringLiteral("frmDocumentosES")
                                                                                 : QStringLiteral("frmMaestroDetalles");
}

}  // namespace

void FrmMenu::ModuloN_Click(int, const zbt::modulo::cOpcion& Opcion) {
  const std::shared_ptr<zbt::app::cAplicacion> app = Programa().Aplicacion;
  if (!app) return;
  QString IdItem = Opcion.ID, FormPrg, CodigoForm;
  app->setEntornoDatos(fmED_.get());
  if (!Paso([&]() -> Fallo {
        app->AddForm(IdItem, FormPrg, CodigoForm);
        return std::nullopt;
      }))
    return;
  const zbt::app::cFormularioPtr f = app->FormLoad();
  if (!f) {
    app->RemoveForm(CodigoForm);
    MensajeEstado(QStringLiteral("No se cargo el Formulario << ") + CodigoForm +
                  QStringLiteral(" >>, cierre el programa y abralo de nuevo, Si el problema persiste Consulte a Soporte "
                                 "Tecnico\""));
    return;
  }
  if (Opcion.Tipo == 0)
    AbrirFormulario(*app, *f, FormPrg, CodigoForm);
  else
    AbrirReporte(*f, Opcion.NombreRpt);
}

void FrmMenu::AbrirFormulario(zbt::app::cAplicacion& app, zbt::app::cFormulario& f, QString FormPrg,
                              const QString& CodigoForm) {
  if (FormPrg.isEmpty()) FormPrg = f.FormPrg;
  if (FormPrg.isEmpty()) {
    const QString codigo =
        f.CodForm + (f.DistinguirTE ? QLatin1Char('-') + QString::number(SesionActual().CodTipoEmpresa) : QString());
    zbt::ui::message(QStringLiteral("No se ha definido la variable FormPrg para este formulario [") + codigo +
                         QStringLiteral("] (Definido en: ") + (f.Origen == 1 ? QStringLiteral("BD") : QStringLiteral("RES")) +
                         QLatin1Char(')'),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, QStringLiteral("Consulte a Soporte Tecnico..."));
    app.RemoveForm(CodigoForm);
    return;
  }
  if (FormPrg.toUpper() == QLatin1String("FRMNR")) {
    FormPrg = ClaseGenerica(f.SeccionM());
    f.ModoApertura = zbt::app::AperturaNormal;
  }
  AnfitrionVentanas* host = anfitrion();
  QWidget* ventana = nullptr;
  if (!Paso([&]() -> Fallo {
        ventana = CrearVentana(FormPrg, ContextoDeSesion(), host ? host->VentanaPrincipal() : nullptr);
        if (ventana) return std::nullopt;
        return StepError{kNoSePuedeCrear, VentanaProvisional::Texto(FormPrg), {}};
      }))
    return;
  if (!Paso([&]() -> Fallo {
        if (ventana) return std::nullopt;
        return StepError{kObjetoNoEstablecido, QStringLiteral("Variable de objeto o bloque With no establecido"), {}};
      }) ||
      !ventana)
    return;
  // A window that could not open its data says so and is not shown.
  if (ventana->property("Cancelado").toBool()) {
    delete ventana;
    return;
  }
  if (host) {
    host->MostrarVentana(ventana);
    return;
  }
  ventana->setAttribute(Qt::WA_DeleteOnClose);
  ventana->show();
}

void FrmMenu::AbrirReporte(zbt::app::cFormulario& f, const QString& NombreRpt) {
  const zbt::app::cSeccion& m = f.SeccionM();
  QString TextoSQL;
  if (m.SepPar == QLatin1String("[")) {
    TextoSQL = QString(m.SQL).replace(QStringLiteral("[FILTROWHERE]"), f.FiltroWhere);
  } else if (m.SepPar == QLatin1String("@")) {
    // The report's SQL reads the definition's filter from two server
    // variables; a field name that is no plain name names no variable.
    const QString valor = zbt::ado::ValorSQL(f.ValorWhere);
    fmED_->ExecuteSQL(QStringLiteral("SET @CTA = ") + valor);
    if (zbt::ado::EsIdentificadorSimple(f.CampoWhere))
      fmED_->ExecuteSQL(QStringLiteral("SET @") + f.CampoWhere + QStringLiteral(" = ") + valor);
    TextoSQL = m.SQL;
  }
  zbt::recordset::RecordsetPtr datos;
  if (!TextoSQL.isEmpty()) datos = fmED_->OpenRS(TextoSQL, 1, 3, false, true);
  QCoreApplication::processEvents();
  ImprimirDesdeMenu({SesionCompartida(), fmED_.get(), anfitrion()}, NombreRpt, datos);
}
