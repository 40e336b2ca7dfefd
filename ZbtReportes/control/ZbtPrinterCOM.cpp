/*
 * Connects the host to the report library: most properties read and write the per-thread object
 * from ajustes(), while the program folder also goes to a file helper kept per thread. NuevoRpt
 * takes a report from the cRpts cache, gives it an output document and transfers the definition's
 * page settings to it. The host should set the folders before asking for reports. Failures there
 * become null unless debug mode is on, whereas folder failures in setRutaProg are put to the user.
 */
#include "ZbtReportes/control/ZbtPrinterCOM.h"

#include <optional>

#include "ZbtReportes/modelo/Ajustes.h"
#include "ZbtReportes/modelo/ErrorReporte.h"
#include "ZbtReportes/modelo/Secciones.h"
#include "ZbtReportes/salida/cDocumento.h"
#include "ZbtReportes/vista/VistaDocumento.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/printing/PrinterCatalog.h"
#include "platform/ui/DialogService.h"

namespace zbt::report {

namespace {

// The report library's own error box: Abort leaves, Retry repeats the step,
// Ignore goes on. It is armed whatever the debug mode.
bool pasoConAviso(const std::function<std::optional<ErrorReporte>()>& paso) {
  // Each Retry runs the step again from its start, without a limit. The result is false for Abort
  // alone, so true can also mean that the step failed and was ignored.
  for (;;) {
    const auto error = paso();
    if (!error) return true;
    const ui::Answer respuesta = ui::dialogs().message(
        {.title = QStringLiteral("Error inesperado"),
         .text = QStringLiteral("Ocurrió el error %1: %2").arg(error->Number()).arg(error->Description()),
         .buttons = ui::Buttons::AbortRetryIgnore,
         .icon = ui::Icon::Critical});
    if (respuesta == ui::Answer::Retry) continue;
    return respuesta != ui::Answer::Abort;
  }
}

// The library's own file helper: its RutaApp is the program folder the host
// hands over, shared by the whole library on this thread.
basic::ZbtSistemaArchivos& sistemaArchivos() {
  // One helper per thread, matching the per-thread settings: a folder set on one thread is not
  // seen on another.
  thread_local basic::ZbtSistemaArchivos sistema;
  return sistema;
}

std::optional<ErrorReporte> asegurarCarpeta(const QString& ruta) {
  const basic::ZbtSistemaArchivos& fs = sistemaArchivos();
  // Creation is tried just when the folder is not there yet, so repeated calls do no harm.
  if (fs.ExisteArchivo(ruta, nullptr, nullptr, QStringLiteral("FOLDER")) || fs.CrearFolder(ruta)) return std::nullopt;
  return ErrorReporte(75, QStringLiteral("Error de acceso a la ruta o el archivo: %1").arg(ruta));
}

}  // namespace

ZbtPrinterCOM::ZbtPrinterCOM(QObject* parent) : QObject(parent), cRpts(std::make_shared<cReportes>()) {
  // These flags belong to the thread's shared settings, so a second control on the same thread
  // also resets them for the first.
  ajustes().LogoOk = false;
  ajustes().ModoDepuracion = false;
}

ZbtPrinterCOM::~ZbtPrinterCOM() = default;

// A new object replaces the old one, so whoever still holds the previous fields keeps them
// unchanged.
void ZbtPrinterCOM::NuevoRegistro() { camposRegistro_ = std::make_shared<Campos>(); }

void ZbtPrinterCOM::AddCmp(const QString&, float, float, float, const QString&, float, quint8, qint16) {}

void ZbtPrinterCOM::Reset() {
  try {
    // The new cache is complete before it replaces the old one, so a failure keeps the old.
    // reporteActual_ is not touched and its report stays alive.
    cRpts = std::make_shared<cReportes>();
  } catch (...) {
  }
}

std::shared_ptr<cReporte> ZbtPrinterCOM::NuevoRpt(const QString& keyRpt, const QString& folderTmp, bool concatenar) {
  try {
    // The member is set before the checks below, so after a failed call ReporteActual() may differ
    // from the null returned here.
    reporteActual_ = cRpts->Add(keyRpt, folderTmp);
    if (!reporteActual_) return nullptr;
    // A definition without a first section is unusable: this fails for it.
    const auto primera = reporteActual_->Secciones()->Item(1);
    if (!primera) throw ErrorReporte(CodigoError::SubindiceFueraDeIntervalo);
    primera->Campos()->Count();
    cReporte& rpt = *reporteActual_;
    // With concatenar the report keeps the document it already has and output continues in it; if
    // it has none, error 91 follows.
    if (!concatenar) rpt.setcDocumento(std::make_shared<cDocumento>());
    const auto doc = rpt.cDocumento();
    if (!doc) throw ErrorReporte(91, QStringLiteral("Variable de objeto o de bloque With no establecida"));
    VistaDocumento::acompanar(*doc);
    // From here the document receives the definition's fonts, header, footer, margins and print
    // options. A setting added to the report has to be added here too to reach the output.
    doc->Fonts = rpt.Fuentes();
    doc->EncP = rpt.EncabezadoPag();
    doc->PieP = rpt.PiePag();
    doc->Titulo = rpt.Titulo;
    doc->SubTitulo = rpt.SubTitulo;
    doc->MIzq = rpt.MargenIzq;
    doc->MDer = rpt.MargenDer;
    doc->MSup = rpt.MargenSup;
    doc->MInf = rpt.MargenInf;
    doc->VerEncab = rpt.VerEncab;
    doc->VerPie = rpt.VerPie;
    doc->Numeracion = rpt.Numeracion;
    doc->FechaImpresion = rpt.FechaImpresion;
    doc->HoraImpresion = rpt.HoraImpresion;
    doc->EstiloEncabezado = rpt.EstiloEncabezado;
    doc->Font = rpt.Font;
    doc->FuenteName = rpt.FuenteName;
    doc->FuenteSize = rpt.FuenteSize;
    // A page is added in both cases, so a concatenated report starts on a page of its own.
    doc->getPaginas().Add();
    return reporteActual_;
  } catch (...) {
    // The rethrow keeps the original exception and its type for the host.
    if (ajustes().ModoDepuracion) throw;
    return nullptr;
  }
}

QString ZbtPrinterCOM::FolderRpt() const { return ajustes().FolderRpt; }

void ZbtPrinterCOM::setFolderRpt(const QString& carpeta) {
  QString valor = carpeta;
  // Either kind of slash counts as an ending, so "rpt" becomes "rpt/" while "rpt/" and "rpt\" stay
  // as they are.
  if (!valor.endsWith(QLatin1Char('/')) && !valor.endsWith(QLatin1Char('\\'))) valor += QLatin1Char('/');
  ajustes().FolderRpt = valor;
}

std::shared_ptr<Registros> ZbtPrinterCOM::RsVariablesPrg() const { return ajustes().RsVariablesPrg; }
void ZbtPrinterCOM::setRsVariablesPrg(std::shared_ptr<Registros> rs) { ajustes().RsVariablesPrg = std::move(rs); }

int ZbtPrinterCOM::IndexEmpresa() const { return ajustes().IndexEmpresa; }

void ZbtPrinterCOM::setIndexEmpresa(int indice) {
  // The index is stored in eight bits, so 300 becomes 44. n is read back from the setting so that
  // the record chosen below matches what was stored.
  ajustes().IndexEmpresa = static_cast<quint8>(indice);
  const auto& rs = ajustes().RsVariablesPrg;
  const int n = ajustes().IndexEmpresa;
  // Records are counted from 1 and companies from 0: company 2 is record 3 and needs at least
  // three records. With fewer, the current record stays where it is.
  if (rs && rs->RecordCount() > 0 && rs->RecordCount() >= n + 1) rs->moverA(n + 1);
}

bool ZbtPrinterCOM::LogoOk() const { return ajustes().LogoOk; }
void ZbtPrinterCOM::setLogoOk(bool on) { ajustes().LogoOk = on; }
bool ZbtPrinterCOM::ModoDepuracion() const { return ajustes().ModoDepuracion; }
void ZbtPrinterCOM::setModoDepuracion(bool on) { ajustes().ModoDepuracion = on; }
QDate ZbtPrinterCOM::FechaSesion() const { return ajustes().FechaSesion; }
void ZbtPrinterCOM::setFechaSesion(const QDate& fecha) { ajustes().FechaSesion = fecha; }
// Answers the file helper's folder, not the text stored in ajustes().RutaProg.
QString ZbtPrinterCOM::RutaProg() const { return sistemaArchivos().RutaApp(); }

void ZbtPrinterCOM::setRutaProg(const QString& ruta) {
  ajustes().RutaProg = ruta;
  sistemaArchivos().setRutaApp(ruta);
  // The folder is read back from the helper, so the subfolders are built on the form it keeps.
  const QString base = sistemaArchivos().RutaApp();
  const QString separador = base.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
  const QString pdf = base + separador + QStringLiteral("PDF");
  // Abort ends the setup here, with the printer's folder unchanged and "Excel" not attempted.
  // Ignore goes on and sets the PDF folder even if it could not be created.
  if (!pasoConAviso([&] { return asegurarCarpeta(pdf); })) return;
  printing::setPdfFolder(pdf);
  // Nothing follows this step, so its answer is not needed.
  pasoConAviso([&] { return asegurarCarpeta(base + separador + QStringLiteral("Excel")); });
}

}  // namespace zbt::report
