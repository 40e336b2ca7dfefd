/*
 * Answers the program's requests for messages, texts, files, colours, fonts and list choices with
 * modal Qt dialogs. Each request picks its owner window, builds a dialog with Spanish captions
 * where it supplies the buttons itself, runs it and turns the outcome into the caller's own result
 * type. A message goes to a plain message box or, when its text is tall, to a scrolling dialog;
 * both share the helpers that map buttons, icons and answers. Cancelling has a result of its own
 * kind in each method, such as an empty path, no value or -1.
 */
#include "QtDialogService.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "FrmMostrarTexto.h"
#include "FrmMsgBox.h"

namespace zbt::ui {
namespace {


// The order matters: a request's defaultButton is an index into this list. No list is empty, which
// SinBoton relies on when it takes the last entry.
QList<QMessageBox::StandardButton> standardButtons(Buttons b) {
  switch (b) {
    case Buttons::Ok: return {QMessageBox::Ok};
    case Buttons::OkCancel: return {QMessageBox::Ok, QMessageBox::Cancel};
    case Buttons::AbortRetryIgnore: return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    case Buttons::YesNoCancel: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case Buttons::YesNo: return {QMessageBox::Yes, QMessageBox::No};
    case Buttons::RetryCancel: return {QMessageBox::Retry, QMessageBox::Cancel};
  }
  return {QMessageBox::Ok};
}

Answer toAnswer(QMessageBox::StandardButton b) {
  switch (b) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Ignore: return Answer::Ignore;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Cancel itself comes through here, as does a button outside the cases above.
    default: return Answer::Cancel;
  }
}

QString spanishCaption(QMessageBox::StandardButton b) {
  switch (b) {
    case QMessageBox::Ok: return QStringLiteral("Aceptar");
    case QMessageBox::Cancel: return QStringLiteral("Cancelar");
    case QMessageBox::Abort: return QStringLiteral("Anular");
    case QMessageBox::Retry: return QStringLiteral("Reintentar");
    case QMessageBox::Ignore: return QStringLiteral("Omitir");
    case QMessageBox::Yes: return QStringLiteral("Sí");
    case QMessageBox::No: return QStringLiteral("No");
    default: return QString();
  }
}

QMessageBox::Icon qtIcon(Icon icon) {
  switch (icon) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

// A short message under a long title would be laid out narrower than its
// title bar and the window manager would cut the title: the box is kept at
// least as wide as its title (within reason).
void AnchoParaTitulo(QMessageBox& box) {
  auto* rejilla = qobject_cast<QGridLayout*>(box.layout());
  // The spacer needs the grid that a message box lays itself out with; without one the box keeps
  // its natural width.
  if (!rejilla) return;
  // A title 300 pixels wide asks for 420; one of 700 would ask for 820 and is held to 800.
  const int ancho = std::min(box.fontMetrics().horizontalAdvance(box.windowTitle()) + 120, 800);
  // An empty row under the others, spanning all columns, widens the box without moving its
  // contents.
  rejilla->addItem(new QSpacerItem(ancho, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), rejilla->rowCount(), 0, 1,
                   rejilla->columnCount());
}

}  // namespace

QString qtFileFilter(const QString& filter) {
  if (!filter.contains('|')) return filter;
  const QStringList parts = filter.split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString desc = parts[i].trimmed();
    const QString patterns = QString(parts[i + 1]).replace(';', ' ');
    // Qt reads the patterns from the last parenthesised group of each entry.
    out << QStringLiteral("%1 (%2)").arg(desc, patterns);
  }
  return out.join(QStringLiteral(";;"));
}

// The fixed owner wins over the active window. The result can be null, and the dialogs then open
// without a parent.
QWidget* QtDialogService::owner() const {
  if (owner_) return owner_;
  return QApplication::activeWindow();
}

namespace {

// The screen a message shows on: its owner's, else the primary one.
const QScreen* Pantalla(const QWidget* dueno) {
  return dueno && dueno->screen() ? dueno->screen() : QGuiApplication::primaryScreen();
}

// The answer of a message closed without a button: Cancel when it offers
// one, else its last button.
QMessageBox::StandardButton SinBoton(const QList<QMessageBox::StandardButton>& set) {
  // For Yes and No this gives No; for Abort, Retry and Ignore it gives Ignore.
  return set.contains(QMessageBox::Cancel) ? QMessageBox::Cancel : set.last();
}

// A text taller than most of the screen (a script of sixty lines) goes in a
// box of its own: the text scrolls and the buttons stay in sight, the
// window as tall as the screen lets it be.
bool TextoLargo(const QString& texto, const QWidget* dueno) {
  const QScreen* pantalla = Pantalla(dueno);
  const int alto = pantalla ? pantalla->availableGeometry().height() : 600;
  const int lineas = int(texto.count(QLatin1Char('\n'))) + 1;
  // With 1080 pixels available and 18 to a line, 30 lines make 540 and stay in the message box; 31
  // make 558 and go to the scrolling one.
  return lineas * QFontMetrics(QApplication::font()).lineSpacing() > alto / 2;
}

// Runs the scrolling form of a message and returns the button chosen. The choice lives in a local
// that the click handlers write by reference, which holds because exec returns before the local
// goes out of scope.
Answer MensajeLargo(const MessageRequest& request, QWidget* dueno) {
  QDialog d(dueno);
  d.setWindowTitle(request.title.isEmpty() ? QStringLiteral("ZerbatSQL") : request.title);
  auto* texto = new QPlainTextEdit(&d);
  texto->setObjectName(QStringLiteral("TextoLargo"));
  texto->setReadOnly(true);
  // The CR LF pairs go first; replacing lone CRs before them would turn each pair into two line
  // breaks.
  texto->setPlainText(QString(request.text).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')));
  auto* botones = new QDialogButtonBox(&d);
  const auto set = standardButtons(request.buttons);
  // Starts as the answer for a close without a button, so Esc or the title bar needs no handler.
  QMessageBox::StandardButton elegido = SinBoton(set);
  for (int i = 0; i < set.size(); ++i) {
    // The action role does not close the dialog by itself; the handler below stores the choice and
    // then accepts.
    QPushButton* b = botones->addButton(spanishCaption(set[i]), QDialogButtonBox::ActionRole);
    const QMessageBox::StandardButton cual = set[i];
    QObject::connect(b, &QPushButton::clicked, &d, [&d, &elegido, cual] {
      elegido = cual;
      d.accept();
    });
    b->setAutoDefault(i == request.defaultButton);
    b->setDefault(i == request.defaultButton);
    // Focus goes to the default button rather than the text, so the keyboard can answer at once.
    if (i == request.defaultButton) b->setFocus();
  }
  // The icon the caller asked for, beside the text as a message box shows it.
  auto* arriba = new QHBoxLayout;
  // Icon::None maps to NoIcon, whose pixmap is null, and the text then takes the full width.
  if (const QPixmap icono = QMessageBox::standardIcon(qtIcon(request.icon)); !icono.isNull()) {
    auto* dibujo = new QLabel(&d);
    dibujo->setObjectName(QStringLiteral("IconoMensaje"));
    dibujo->setPixmap(icono);
    arriba->addWidget(dibujo, 0, Qt::AlignTop);
  }
  arriba->addWidget(texto, 1);
  auto* capa = new QVBoxLayout(&d);
  capa->addLayout(arriba, 1);
  capa->addWidget(botones);
  const QScreen* pantalla = Pantalla(dueno);
  const QRect zona = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 800, 600);
  // On an available area of 1920 by 1040 this gives 900 by 780: three quarters each way, with the
  // width capped.
  d.resize(std::min(zona.width() * 3 / 4, 900), zona.height() * 3 / 4);
  d.exec();
  return toAnswer(elegido);
}

}  // namespace

// Shows the request as a message box unless TextoLargo sends it to MensajeLargo. An empty title
// becomes the program's name in both.
Answer QtDialogService::message(const MessageRequest& request) {
  QWidget* dueno = owner();
  if (TextoLargo(request.text, dueno)) return MensajeLargo(request, dueno);
  QMessageBox box(qtIcon(request.icon), request.title.isEmpty() ? QStringLiteral("ZerbatSQL") : request.title,
                  request.text, QMessageBox::NoButton, dueno);
  const auto set = standardButtons(request.buttons);
  for (int i = 0; i < set.size(); ++i) {
    QAbstractButton* b = box.addButton(set[i]);
    // Only the caption changes. The button keeps its standard identity, which standardButton reads
    // back below, so the answer does not depend on the text.
    b->setText(spanishCaption(set[i]));
    if (i == request.defaultButton) box.setDefaultButton(set[i]);
  }
  AnchoParaTitulo(box);
  box.exec();
  auto* clicked = box.clickedButton();
  // The same rule MensajeLargo starts from, so both forms answer alike when no button was pressed.
  if (!clicked) return toAnswer(SinBoton(set));
  return toAnswer(box.standardButton(clicked));
}

int QtDialogService::personal(const PersonalRequest& request) {
  FrmMsgBox w(owner());
  w.TituloDlg = request.title;
  w.MensajeDlg = request.message;
  w.MsgBotones = request.buttons;
  w.IdxDefault = request.defaultIndex;
  w.idxCancel = request.cancelIndex;
  w.AncBoton = request.buttonWidth;
  w.Sen_SQL = request.sql;
  // Has to follow the assignments above, since it builds the buttons and sizes from them.
  w.load();
  w.exec();
  // IdxBoton means something only after a press; a window closed by the system answers with the
  // cancel index.
  return w.Descargado ? request.cancelIndex : w.IdxBoton;
}

void QtDialogService::showText(const QString& text, const QString& title) {
  FrmMostrarTexto w(owner());
  // Replaces the title the viewer's constructor set.
  w.setWindowTitle(title.isEmpty() ? QStringLiteral("ZerbatSQL") : title);
  w.Sentencia = text;
  w.load();
  w.exec();
}

// Returns the text typed. Cancel gives an empty text, and so does accepting an empty box.
QString QtDialogService::inputBox(const QString& prompt, const QString& title, const QString& defaultValue) {
  QInputDialog d(owner());
  d.setWindowTitle(title.isEmpty() ? QStringLiteral("ZerbatSQL") : title);
  d.setLabelText(prompt);
  d.setTextValue(defaultValue);
  d.setOkButtonText(QStringLiteral("Aceptar"));
  d.setCancelButtonText(QStringLiteral("Cancelar"));
  return d.exec() == QDialog::Accepted ? d.textValue() : QString();
}

FileResult QtDialogService::openFile(const FileRequest& request) {
  QString start = request.folder;
  // Folder "/datos" and name "a.sql" start the dialog at "/datos/a.sql" with the name filled in;
  // without a folder the name stands alone.
  if (!request.fileName.isEmpty()) start = QFileInfo(request.folder.isEmpty() ? request.fileName : request.folder + '/' + request.fileName).filePath();
  const QString path = QFileDialog::getOpenFileName(owner(), request.title, start, qtFileFilter(request.filter));
  // An empty path is how Qt reports a cancel; the caller gets it as kCancelError, with 0 for
  // success.
  return path.isEmpty() ? FileResult{QString(), kCancelError} : FileResult{path, 0};
}

// Builds its start path as openFile does, but the chosen file need not exist. Qt asks before an
// existing one is taken.
FileResult QtDialogService::saveFile(const FileRequest& request) {
  QString start = request.folder;
  if (!request.fileName.isEmpty()) start = request.folder.isEmpty() ? request.fileName : request.folder + '/' + request.fileName;
  const QString path = QFileDialog::getSaveFileName(owner(), request.title, start, qtFileFilter(request.filter));
  return path.isEmpty() ? FileResult{QString(), kCancelError} : FileResult{path, 0};
}

QString QtDialogService::pickFolder(const QString& title, const QString& folder) {
  // Cancel comes back as an empty text.
  return QFileDialog::getExistingDirectory(owner(), title, folder);
}

std::optional<QColor> QtDialogService::pickColour(const QColor& initial) {
  const QColor c = QColorDialog::getColor(initial, owner());
  // Qt returns an invalid colour on cancel, which becomes no value here.
  if (!c.isValid()) return std::nullopt;
  return c;
}

std::optional<QFont> QtDialogService::pickFont(const QFont& initial) {
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, initial, owner());
  // On cancel Qt hands back the initial font, so only the flag tells a cancel from choosing the
  // same font again.
  if (!ok) return std::nullopt;
  return f;
}

// Shows the rows as a flat table and returns the index of the chosen one, or -1 on cancel or with
// no current row. A double click accepts like the button does.
int QtDialogService::pickFromList(const PickListRequest& request) {
  QDialog d(owner());
  d.setWindowTitle(request.title.isEmpty() ? QStringLiteral("ZerbatSQL") : request.title);
  auto* layout = new QVBoxLayout(&d);
  auto* list = new QTreeWidget(&d);
  list->setRootIsDecorated(false);
  list->setHeaderLabels(request.columns);
  // Without column names the header would be an empty strip, so it is hidden.
  list->header()->setVisible(!request.columns.isEmpty());
  for (const QStringList& row : request.rows) list->addTopLevelItem(new QTreeWidgetItem(row));
  // An index outside the rows, such as -1, preselects nothing.
  if (request.current >= 0 && request.current < list->topLevelItemCount())
    list->setCurrentItem(list->topLevelItem(request.current));
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  QObject::connect(list, &QTreeWidget::itemDoubleClicked, &d, &QDialog::accept);
  d.resize(600, 400);
  if (d.exec() != QDialog::Accepted || !list->currentItem()) return -1;
  // Rows were added in the request's order and the list is not sorted, so this position is also
  // the index into request.rows.
  return list->indexOfTopLevelItem(list->currentItem());
}

bool QtDialogService::openWithProgram(const QString& pathOrUrl) {
  // An existing file wins. Other text is read as typed into an address bar, where a missing scheme
  // is filled in.
  const QUrl url = QFileInfo::exists(pathOrUrl) ? QUrl::fromLocalFile(pathOrUrl) : QUrl::fromUserInput(pathOrUrl);
  return QDesktopServices::openUrl(url);
}

void QtDialogService::timedMessage(const QString& text, const QString& title, int seconds) {
  QMessageBox box(QMessageBox::Information, title.isEmpty() ? QStringLiteral("ZerbatSQL") : title, text,
                  QMessageBox::Ok, owner());
  box.button(QMessageBox::Ok)->setText(spanishCaption(QMessageBox::Ok));
  // The timer belongs to the box, so a box the user closed first takes it along.
  auto* cierre = new QTimer(&box);
  cierre->setObjectName(QStringLiteral("cierreAutomatico"));
  cierre->setSingleShot(true);
  // 5 seconds become 5000 ms. A negative count is taken as 0, which closes the box as soon as its
  // event loop runs.
  cierre->setInterval(std::max(seconds, 0) * 1000);
  QObject::connect(cierre, &QTimer::timeout, &box, &QDialog::accept);
  // Started before exec, whose event loop delivers the timeout; the count therefore begins just
  // before the box appears.
  cierre->start();
  AnchoParaTitulo(box);
  box.exec();
}

}  // namespace zbt::ui
