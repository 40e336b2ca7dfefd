// The import-invoicing window's invoice workbooks ("Importar FV") and the
// printing of the brand's sales documents ("Imprimir...").
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopedValueRollback>

#include "ZerbatSQL/containers/EstadoFacturacion.h"
#include "ZerbatSQL/containers/LibroFacturas.h"
#include "ZerbatSQL/containers/frmFacturacionEsp.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/general/Ventanas.h"
#include "ZerbatSQL/reports/DlgImpresora.h"
#include "ZerbatSQL/reports/ImpresionPorRegistro.h"
#include "ZerbatSQL/reports/ZbtImpresora.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

// Imports invoice workbooks as sales documents and prints the documents of the clicked brand. The
// import needs an active container, so the dialog appears only when the session holds none;
// ImportarLibroFacturas then gets the file and a callback that leads back to ImportarFV, which
// supplies the session state. Printing uses RsFacturas, loaded by the last brand click, or goes
// record by record through impresion_. While that object is printing, eventFilter turns Esc into a
// cancel request.
void frmFacturacionEsp::ChameleonBtn1_Click() {
  if (!contexto_.ED || !contexto_.sesion) return;
  if (Estado().SalidaActiva.trimmed().isEmpty() && !ElegirSalida()) return;
  // An .xls is read here only: what the run writes goes to an .xlsx beside it.
  const zbt::ui::FileResult f = zbt::ui::dialogs().openFile(
      {QStringLiteral("Importar Compra"), QStringLiteral("Excel (*.xlsx)|*.xlsx|Excel 97-2003 (*.xls)|*.xls"), {}, {}});
  if (f.cancelled() || f.path.isEmpty()) return;
  OpcionesLibroFV o;
  o.salida = Estado().SalidaActiva;
  o.fechaPrograma = contexto_.sesion->FechaPrograma;
  o.bdPorAnio = Programa().BDPorAnio;
  o.importar = [this](const zbt::workbook::Sheet& hoja, const DatosHojaFV& d, QString& msg,
                      const zbt::basic::ZbtDividirSeccion& mapa) {
    return ImportarFV(hoja, d.marca, d.numero, d.fecha, QString(), msg, &mapa);
  };
  o.abrir = AbrirArchivo;
  // Handling events between rows keeps the window painted, but it also delivers clicks, so the
  // step relies on the run guard.
  o.entreFilas = [] { QCoreApplication::processEvents(); };
  setCursor(Qt::BusyCursor);
  ImportarLibroFacturas(*contexto_.ED, f.path, o);
  unsetCursor();
}

bool frmFacturacionEsp::ImportarFV(const zbt::workbook::Sheet& Hoja, const QString& Marca, const QString& NumeroDoc,
                                   const QDate& Fecha, const QString&, QString& Msg, const zbt::basic::ZbtDividirSeccion* Cfg) {
  if (!contexto_.ED || !contexto_.sesion) return false;
  const EntornoHojaFV entorno{*contexto_.ED, *contexto_.sesion, Estado(), [](const QString& t) { MensajeEstado(t); }};
  return ImportarHojaFactura(entorno, Hoja, {Marca, NumeroDoc, Fecha}, Msg, Cfg);
}

void frmFacturacionEsp::cmdInformes_Click() {
  if (!contexto_.sesion || !contexto_.anfitrion) return;
  QCoreApplication::processEvents();
  OpcionesImpresion opciones;
  opciones.Destino = 1;
  // The report family ends in the company type: a CodTipoEmpresa of 2 gives 03FacturaVenta2.
  const QString familia = QStringLiteral("03FacturaVenta") + QString::number(contexto_.sesion->CodTipoEmpresa);
  if (!DialogoImpresion(contexto_, opciones.Destino, familia, opciones.NombreRpt, opciones.TipoInforme, opciones.FolderRpt,
                        QStringLiteral("FacturacionESP"), opciones.ExportarXLS, opciones.EnumerarItems))
    return;
  QCoreApplication::processEvents();
  // Esc no longer closes the window until the print ends.
  const QScopedValueRollback<bool> esc(salirCancela_, false);
  if (opciones.TipoInforme == 9) {
    ImprimirPorRegistro(opciones);
    return;
  }
  // The brand's documents; the export choice is not offered to this print.
  PasoImpresion(QStringLiteral("Error Inesperado DR"), [&] {
    ZbtImpresora generador(*contexto_.sesion, *contexto_.anfitrion);
    generador.GenRpt(opciones.NombreRpt, RsFacturas, false, 0, nullptr, nullptr, opciones.Destino, QString(), opciones.FolderRpt,
                     false, false);
  });
}

// The print object is a member so that Imprimiendo and eventFilter can reach it during the run.
// The filter goes on the application because Esc is sent to whichever control has the focus, and
// it is removed before the object is released.
void frmFacturacionEsp::ImprimirPorRegistro(const OpcionesImpresion& opciones) {
  impresion_ = std::make_unique<ImpresionPorRegistro>(*contexto_.sesion, *contexto_.anfitrion);
  qApp->installEventFilter(this);
  impresion_->Imprimir(opciones, QStringLiteral("02_TirillaAuditoria"));
  qApp->removeEventFilter(this);
  impresion_.reset();
}

bool frmFacturacionEsp::Imprimiendo() const { return impresion_ && impresion_->Imprimiendo(); }

// The window sees Esc before its controls while a report prints record by record.
bool frmFacturacionEsp::eventFilter(QObject* objeto, QEvent* e) {
  if (e->type() == QEvent::KeyPress && Imprimiendo() && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    auto* w = qobject_cast<QWidget*>(objeto);
    // The filter sees the events of the whole application, so Esc is taken only from this window
    // and its own controls; a separate dialog keeps its Esc.
    if (w && (w == this || isAncestorOf(w))) {
      impresion_->Cancelar();
      // Returning true consumes the key, so neither the focused control nor keyPressEvent handles
      // it as well.
      return true;
    }
  }
  return QWidget::eventFilter(objeto, e);
}
