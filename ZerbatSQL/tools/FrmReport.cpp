#include "FrmReport.h"

#include <QLabel>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "ZerbatSQL/tools/frmCartas.h"
#include "ZerbatSQL/tools/frmPreview.h"
#include "ZerbatSQL/tools/frmRTF_Old.h"
#include "platform/printing/Printer.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/ui/WindowFactory.h"
#include "platform/vb/VbError.h"

namespace {
const QString kTextoPrueba = QStringLiteral("Esto se imprime en la página");
constexpr int kErrorImpresora = 482;

void avisar(const QString& texto) {
  zbt::ui::MessageRequest aviso;
  aviso.text = texto;
  zbt::ui::dialogs().message(aviso);
}
}  // namespace

FrmReport::FrmReport(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmReport"));
  setWindowTitle(QStringLiteral("Formato de impresion"));
  setAutoFillBackground(true);
  QPalette fondo = palette();
  fondo.setColor(QPalette::Window, Qt::white);
  setPalette(fondo);
  DocView_ = new QLabel(this);
  DocView_->setObjectName(QStringLiteral("DocView"));
  DocView_->hide();
}

void FrmReport::ImprimirPrueba() {
  try {
    auto impresora = AbrirImpresoraActual();
    if (!impresora) throw zbt::vb::VbError(kErrorImpresora, QStringLiteral("No hay impresora"));
    for (int pagina = 1; pagina <= 2; ++pagina) {
      const double medioAncho = impresora->textWidth(kTextoPrueba) / 2;
      const double medioAlto = impresora->textHeight(kTextoPrueba) / 2;
      impresora->currentX = impresora->scaleWidth() / 2 - medioAncho;
      impresora->currentY = impresora->scaleHeight() / 2 - medioAlto;
      // Centred on the text alone: the page number and its period run on to the right.
      impresora->print(kTextoPrueba + QString::number(impresora->pageNumber()) + QLatin1Char('.'));
      // A new page after the last one would come out blank: the job ends there instead.
      if (pagina < 2) impresora->newPage();
    }
    impresora->endDoc();
    // A printer that could not begin the job leaves no job ended.
    if (impresora->jobsEnded() == 0) throw zbt::vb::VbError(kErrorImpresora, QStringLiteral("La impresora no inició"));
  } catch (const zbt::vb::VbError& e) {
    // The routine is what a click of the window runs: its error never
    // reaches the event loop; while debugging it goes to the diagnostic
    // output instead of the message.
    if (Programa().EnDepuracion) zbt::ui::writeDiagnostic({e.number(), e.description(), {}, false});
    else avisar(QStringLiteral("Hubo un problema al imprimir en su impresora."));
    return;
  }
  avisar(QStringLiteral(
      "Se han enviado a la impresora dos páginas, cada una de ellas con una única línea centrada de texto."));
}

void RegistrarVentanasHerramientas() {
  zbt::ui::registerWindow(QStringLiteral("FrmReport"), [](QWidget* p) { return new FrmReport(p); });
  zbt::ui::registerWindow(QStringLiteral("frmPreview"), [](QWidget* p) { return new frmPreview(p); });
  zbt::ui::registerWindow(QStringLiteral("frmCartas"), [](QWidget* p) { return new frmCartas(p); });
  zbt::ui::registerWindow(QStringLiteral("frmRTF_Old"), [](QWidget* p) { return new frmRTF_Old(p); });
}
