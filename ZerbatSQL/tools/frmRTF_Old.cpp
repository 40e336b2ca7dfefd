/*
 * Edits a script as plain text, reading and writing it through file dialogs, and converts names
 * both in the editor and in stored tables. Opening and saving need no database. Converting works
 * on the connection in contexto_, so RecibirContexto has to come first, and its three steps run in
 * order, each with its own error handling.
 */
#include "frmRTF_Old.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "ZerbatSQL/data/cAdoUtil.h"
#include "platform/text/TextFile.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"

namespace {
const QString kFiltro = QStringLiteral("Archivos de texto enriquecido|*.sql");
}

frmRTF_Old::frmRTF_Old(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmRTF_Old"));
  setWindowTitle(QStringLiteral("Archivo RTF"));
  cmdAbrir = new QPushButton(QStringLiteral("Abrir"), this);
  cmdAbrir->setGeometry(zbt::ui::twipsRect(120, 0, 975, 375));
  cmdGuardar = new QPushButton(QStringLiteral("Guardar"), this);
  cmdGuardar->setGeometry(zbt::ui::twipsRect(1200, 0, 975, 375));
  cmdConvertir = new QPushButton(QStringLiteral("Convertir"), this);
  cmdConvertir->setGeometry(zbt::ui::twipsRect(9720, 0, 2175, 375));
  rtf = new QPlainTextEdit(this);
  rtf->setObjectName(QStringLiteral("rtf"));
  // The one display switch the editor turns on at each layout: long lines wrap.
  rtf->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  connect(cmdAbrir, &QPushButton::clicked, this, &frmRTF_Old::Abrir);
  connect(cmdGuardar, &QPushButton::clicked, this, &frmRTF_Old::Guardar);
  connect(cmdConvertir, &QPushButton::clicked, this, &frmRTF_Old::Convertir);
  setWindowState(windowState() | Qt::WindowMaximized);
}

void frmRTF_Old::RecibirContexto(const ContextoVentana& contexto) { contexto_ = contexto; }

// A cancelled dialog changes nothing. The text is read completely before the editor is touched.
void frmRTF_Old::Abrir() {
  zbt::ui::FileRequest pedido;
  pedido.filter = kFiltro;
  const zbt::ui::FileResult elegido = zbt::ui::dialogs().openFile(pedido);
  if (elegido.cancelled()) return;
  bool ok = false;
  const QString texto = zbt::text::readTextFile(elegido.path, &ok);
  // A file that cannot be read leaves the editor as it was.
  if (!ok) {
    zbt::ui::message(QStringLiteral("No se pudo leer el archivo ") + elegido.path);
    return;
  }
  rtf->setPlainText(texto);
}

// Writes UTF-8 whatever encoding the opened file had.
void frmRTF_Old::Guardar() {
  zbt::ui::FileRequest pedido;
  pedido.filter = kFiltro;
  const zbt::ui::FileResult elegido = zbt::ui::dialogs().saveFile(pedido);
  if (elegido.cancelled()) return;
  if (!zbt::text::writeTextFile(elegido.path, rtf->toPlainText(), zbt::text::Encoding::Utf8))
    zbt::ui::message(QStringLiteral("No se pudo escribir el archivo ") + elegido.path);
}

void frmRTF_Old::Convertir() {
  // Without a connection the button does nothing.
  if (!contexto_.ED) return;
  cAdoUtil util(*contexto_.ED);
  // Each step stands alone: a failure is told and the next step still runs.
  const auto paso = [](const auto& trabajo) {
    // Catches VbError alone; any other exception would leave Convertir and skip the remaining
    // steps.
    try {
      trabajo();
    } catch (const zbt::vb::VbError& e) {
      zbt::ui::message(e.description());
    }
  };
  paso([&] {
    QString texto = rtf->toPlainText();
    // setPlainText also discards the undo history, a further reason to call it just for a real
    // change.
    const QString convertido = util.AjustarNombresBD(texto, QString());
    // Only a changed text goes back, so the editor keeps its place otherwise.
    if (convertido != rtf->toPlainText()) rtf->setPlainText(convertido);
  });
  // These two work on the database, not on the text in the editor, so they take effect even if the
  // script is not saved.
  paso([&] { util.AjustarNBD(QStringLiteral("vistas"), QStringLiteral("2;3")); });
  paso([&] { util.AjustarNBD(QStringLiteral("campos"), QStringLiteral("15;20")); });
}

void frmRTF_Old::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int ancho = zbt::ui::pixelsToTwips(width());
  const int alto = zbt::ui::pixelsToTwips(height());
  // The top 400 twips stay free for the buttons, which are 375 high; a window lower than that
  // gives the editor height 0.
  rtf->setGeometry(zbt::ui::twipsRect(0, 400, ancho, std::max(0, alto - 400)));
}
