/*
 * A window that searches and replaces text in an editor and loads rich text files into it as plain
 * text. The buttons call BuscarTexto or ReemplazarTexto, which turn away an empty search text and
 * leave the search itself to buscar. The editor's selection is the shared state: buscar selects
 * what it finds, and the next search or replacement starts from there. Results are told in the
 * window title, and the layout is worked out in twips at each resize.
 */
#include "frmCartas.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <algorithm>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/tools/TextoRTF.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"

namespace {

constexpr int kErrorArchivo = 75;   // the file could not be read
constexpr int kErrorFormato = 321;  // the file is not rich text

QRect enTwips(int izquierda, int arriba, int ancho, int alto) {
  // A window narrower or lower than the fixed margins would give negative sizes; they are held at
  // 0.
  return zbt::ui::twipsRect(izquierda, arriba, std::max(0, ancho), std::max(0, alto));
}

}  // namespace

frmCartas::frmCartas(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmCartas"));
  setWindowTitle(QStringLiteral("Form1"));
  txt_buscar = new QLineEdit(this);
  txt_reemplazar = new QLineEdit(this);
  Check1 = new QCheckBox(QStringLiteral(" Mayúscula / Minúscula "), this);
  cmd_buscar = new QPushButton(QStringLiteral(" Buscar "), this);
  cmd_buscar_siguiente = new QPushButton(QStringLiteral(" Buscar siguiente "), this);
  cmd_remplazar = new QPushButton(QStringLiteral(" Reemplazar "), this);
  cmd_Abrir = new QPushButton(QStringLiteral(" Abrir archivo "), this);
  RichTextBox1 = new QTextEdit(this);
  RichTextBox1->setAcceptRichText(true);

  connect(cmd_buscar, &QPushButton::clicked, this, [this] { BuscarTexto(RichTextBox1, 0); });
  // Starts one character past the start of the current match, not past its end, so overlapping
  // matches count: "aa" in "aaa" is found at 0 and then at 1.
  connect(cmd_buscar_siguiente, &QPushButton::clicked, this,
          [this] { BuscarTexto(RichTextBox1, RichTextBox1->textCursor().selectionStart() + 1); });
  connect(cmd_remplazar, &QPushButton::clicked, this,
          [this] { ReemplazarTexto(RichTextBox1, RichTextBox1->textCursor().selectionStart()); });
  connect(cmd_Abrir, &QPushButton::clicked, this, &frmCartas::AbrirArchivo);
  resize(zbt::ui::twipsSize(9000, 6000));
}

// Returns the match's position, or -1 after saying so in the title. The callers exclude an empty
// search text, which indexOf would find at any starting point.
int frmCartas::buscar(QTextEdit* editor, int inicio) {
  const QString buscado = txt_buscar->text();
  const Qt::CaseSensitivity caso = Check1->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // No wrap-around: a search past the end finds nothing.
  const int p = inicio < 0 ? -1 : int(editor->toPlainText().indexOf(buscado, inicio, caso));
  editor->setFocus();
  if (p < 0) {
    setWindowTitle(QStringLiteral("No se encontro."));
    return -1;
  }
  QTextCursor cursor = editor->textCursor();
  cursor.setPosition(p);
  // KeepAnchor leaves the anchor at p, so the match becomes the selection that ReemplazarTexto
  // then overwrites.
  cursor.setPosition(p + int(buscado.size()), QTextCursor::KeepAnchor);
  editor->setTextCursor(cursor);
  return p;
}

void frmCartas::BuscarTexto(QTextEdit* editor, int inicio) {
  if (txt_buscar->text().isEmpty()) return;
  if (buscar(editor, inicio) >= 0) setWindowTitle(QStringLiteral("Se encontro la palabra."));
}

void frmCartas::ReemplazarTexto(QTextEdit* editor, int inicio) {
  if (txt_buscar->text().isEmpty()) return;
  if (buscar(editor, inicio) < 0) return;
  // The replacement goes over the selection by way of the clipboard, which keeps it afterwards.
  QClipboard* portapapeles = QApplication::clipboard();
  portapapeles->clear();
  portapapeles->setText(txt_reemplazar->text());
  if (txt_reemplazar->text().isEmpty())
    editor->textCursor().removeSelectedText();  // an empty clipboard pastes nothing
  else
    editor->paste();
  setWindowTitle(QStringLiteral("Se encontro y reemplazo la cadena de texto."));
}

void frmCartas::AbrirArchivo() {
  zbt::ui::FileRequest pedido;
  pedido.filter = QStringLiteral(" Archivos de Texto (*.txt)|*.txt");
  const zbt::ui::FileResult elegido = zbt::ui::dialogs().openFile(pedido);
  if (elegido.cancelled()) return;
  // The old text goes before the new file is read, so a failed opening leaves the editor empty; a
  // cancelled dialog has already returned and leaves it untouched.
  RichTextBox1->clear();
  try {
    QFile archivo(elegido.path);
    if (!archivo.open(QIODevice::ReadOnly))
      throw zbt::vb::VbError(kErrorArchivo, QStringLiteral("Error de acceso a la ruta o el archivo: ") + archivo.errorString());
    const QByteArray bytes = archivo.readAll();
    // The content decides, not the extension: a ".txt" file that EsRTF does not accept is refused
    // with a message.
    if (!EsRTF(bytes)) throw zbt::vb::VbError(kErrorFormato, QStringLiteral("Formato de archivo no válido"));
    RichTextBox1->setPlainText(TextoDeRTF(bytes));
  } catch (const zbt::vb::VbError& e) {
    // With EnDepuracion set the error goes on up instead of being shown here.
    if (Programa().EnDepuracion) throw;
    RichTextBox1->clear();
    zbt::ui::message(e.description());
  }
}

void frmCartas::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int ancho = zbt::ui::pixelsToTwips(width());
  const int alto = zbt::ui::pixelsToTwips(height());
  // The boxes start at 1200 and end 1800 from the right edge, 120 short of the buttons at ancho -
  // 1680. At a width of 9000 they run from 1200 to 7200 and the buttons from 7320 to 8840.
  const int anchoTextos = ancho - 3000;
  txt_buscar->setGeometry(enTwips(1200, 80, anchoTextos, 315));
  txt_reemplazar->setGeometry(enTwips(1200, 80 + 315 + 80, anchoTextos, 315));
  Check1->setGeometry(enTwips(80, 80 + 2 * 315 + 80 + 320, anchoTextos, 315));
  int arriba = 80;
  for (QPushButton* b : {cmd_buscar, cmd_buscar_siguiente, cmd_remplazar, cmd_Abrir}) {
    b->setGeometry(enTwips(ancho - 1680, arriba, 1520, 380));
    arriba += 380 + 80;
  }
  // Four buttons move arriba from 80 to 1920; taking off the last gap and adding 320 puts the
  // editor at 2160, below the buttons and the check box.
  const int editor = arriba - 80 + 320;
  RichTextBox1->setGeometry(enTwips(80, editor, ancho - 160, alto - editor - 160));
}

void frmCartas::paintEvent(QPaintEvent* e) {
  QWidget::paintEvent(e);
  QPainter p(this);
  const QFontMetrics m(font());
  // drawText places the baseline, so the ascent is added to make 80 twips the top of the label.
  p.drawText(zbt::ui::twipsToPixels(80), zbt::ui::twipsToPixels(80) + m.ascent(), QStringLiteral(" Buscar"));
  p.drawText(zbt::ui::twipsToPixels(80), zbt::ui::twipsToPixels(550) + m.ascent(), QStringLiteral(" Reemplazar: "));
}
