/*
 * Lists three official books and sends the selected one to the report generator. Libros ties the
 * parts together: a list row is also a row of that array, which supplies the name shown and the
 * ending of the report family. RecibirContexto fills the list and the session lines, and selecting
 * its first row sets the print label through ListLibros_Click. The icon button and the label both
 * lead to Cmd1_Click, which needs a session and a host window in the context. While it prints,
 * salirCancela_ is false, and keyPressEvent passes that on to the exit-key handling.
 */
#include "ZerbatSQL/accounting/frmLibros.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/BotonSalir.h"
#include "ZerbatSQL/reports/DlgImpresora.h"
#include "ZerbatSQL/reports/ImpresionPorRegistro.h"
#include "ZerbatSQL/reports/ZbtImpresora.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/LetraAjustada.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Format.h"

using zbt::ui::twipsRect;
using zbt::ui::twipsToPixels;

frmLibros::frmLibros(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmLibros"));
  setWindowTitle(QStringLiteral("Libros Oficiales"));
  resize(twipsRect(0, 0, 13245, 9345).size());
  // A book placed in row 3 would not appear by itself: RecibirContexto lists rows 0 to 2 and
  // Cmd1_Click refuses any row above 2.
  Libros = {{{QString(), QStringLiteral("Libro Diario"), QStringLiteral("LibroDiario")},
             {QString(), QStringLiteral("Libro Mayor y Balance"), QStringLiteral("LibroMayorBalance")},
             {QString(), QStringLiteral("Libro Inventario y Balance"), QStringLiteral("LibroInventarioBalance")},
             {},
             {}}};
  Construir();
}

namespace {

// The full-size letter of the session lines. AjustarInfo starts from it each time rather than from
// the label's current font, so an earlier reduction does not become the new starting size.
QFont LetraInfo() {
  QFont letra(QStringLiteral("Times New Roman"), 24);
  letra.setItalic(true);
  return letra;
}

}  // namespace

void frmLibros::Construir() {
  Frame1_ = new QGroupBox(QStringLiteral("Libros: "), this);
  Frame1_->setGeometry(twipsRect(120, 120, 4335, 3015));
  ListLibros_ = new QListWidget(Frame1_);
  ListLibros_->setObjectName(QStringLiteral("ListLibros"));
  ListLibros_->setGeometry(twipsRect(120, 360, 4095, 2535));
  // Fires for the mouse, the keyboard and setCurrentRow alike. The slot takes no argument and
  // reads the row from the list itself.
  connect(ListLibros_, &QListWidget::currentRowChanged, this, &frmLibros::ListLibros_Click);

  fraInfo_ = new QGroupBox(QStringLiteral("Informacion: "), this);
  fraInfo_->setGeometry(twipsRect(4575, 120, 8000, 3015));
  for (int i = 0; i < 3; ++i) {
    lblInfo_[i] = new QLabel(fraInfo_);
    lblInfo_[i]->setObjectName(QStringLiteral("lblInfo_%1").arg(i));
    lblInfo_[i]->setFont(LetraInfo());
    // The tops fall at 360, 1200 and 2040 twips; the last label ends at 2760, inside the frame's
    // 3015.
    lblInfo_[i]->setGeometry(twipsRect(240, 360 + i * 840, 7600, 720));
  }

  Frame2_ = new QGroupBox(this);
  Frame2_->setGeometry(twipsRect(120, 3255, 12445, 1215));
  Cmd1_ = new QPushButton(Frame2_);
  Cmd1_->setObjectName(QStringLiteral("Cmd1_1"));
  Cmd1_->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  Cmd1_->setIconSize(QSize(twipsToPixels(480), twipsToPixels(480)));
  Cmd1_->setGeometry(twipsRect(240, 240, 735, 735));
  connect(Cmd1_, &QPushButton::clicked, this, [this] { Cmd1_Click(1); });
  Lbl1_ = new QLabel(Frame2_);
  Lbl1_->setObjectName(QStringLiteral("Lbl1_1"));
  QFont letraLbl(QStringLiteral("Arial"), 14);
  // The QFont constructor takes whole points only, so the quarter point is set separately.
  letraLbl.setPointSizeF(14.25);
  letraLbl.setBold(true);
  letraLbl.setItalic(true);
  Lbl1_->setFont(letraLbl);
  Lbl1_->setText(QStringLiteral("Imprimir Libro..."));
  Lbl1_->setForegroundRole(QPalette::Highlight);
  Lbl1_->setCursor(Qt::PointingHandCursor);
  Lbl1_->setGeometry(twipsRect(1095, 360, 8000, 495));
  // A QLabel has no clicked signal; eventFilter turns the mouse release into a print command.
  Lbl1_->installEventFilter(this);

  barra_ = new QFrame(this);
  barra_->setFrameShape(QFrame::StyledPanel);
  cmdSalir_ = CrearBotonSalir(barra_);
  connect(cmdSalir_, &QPushButton::clicked, this, &frmLibros::cmdSalir_Click);
  RecibirTeclas(this);
}

void frmLibros::RecibirContexto(const ContextoVentana& contexto) {
  contexto_ = contexto;
  // Without a session the context is still stored, but the labels and the list stay as they were.
  if (!contexto_.sesion) return;
  const Sesion& s = *contexto_.sesion;
  lblInfo_[0]->setText(QStringLiteral("Mes Abierto: ") + s.MesActivo);
  lblInfo_[1]->setText(QStringLiteral("Fecha de Sesion: ") + zbt::vb::Format(s.FechaPrograma, QStringLiteral("Short Date")));
  lblInfo_[2]->setText(QStringLiteral("Base de Datos: ") + Programa().NombreBaseDatos.toLower() + Programa().AnioSesion);
  AjustarInfo();
  // Cleared first so that receiving a context again does not list the books twice.
  ListLibros_->clear();
  for (int i = 0; i < 3; ++i) ListLibros_->addItem(Libros[i][1]);
  // Changing the current row emits currentRowChanged, so the label already reads "Imprimir Libro
  // Diario" when the window is first used.
  ListLibros_->setCurrentRow(0);
}

void frmLibros::ListLibros_Click() {
  const int fila = ListLibros_->currentRow();
  // The row is -1 while the list has no selection, so the lower bound is needed before indexing
  // Libros.
  if (fila >= 0 && fila < int(Libros.size())) Lbl1_->setText(QStringLiteral("Imprimir ") + Libros[fila][1]);
}

void frmLibros::Cmd1_Click(int) {
  if (!contexto_.sesion || !contexto_.anfitrion) return;
  const int fila = ListLibros_->currentRow();
  // Stops when no book is selected, before an empty report name could reach the dialog.
  if (fila < 0 || fila > 2) return;
  QCoreApplication::processEvents();
  OpcionesImpresion o;
  // The report family is put together from the row: the first one asks for "06GenerarLibroDiario".
  // Cancelling the dialog ends the command with Esc still assigned to the exit button.
  if (!DialogoImpresion(contexto_, o.Destino, QStringLiteral("06Generar") + Libros[fila][2], o.NombreRpt, o.TipoInforme,
                        o.FolderRpt, QStringLiteral("FRMLIBROS"), o.ExportarXLS, o.EnumerarItems))
    return;
  // Esc belongs to the print until it ends, however it ends.
  const QScopedValueRollback escPrint(salirCancela_, false);
  PasoImpresion(QStringLiteral("Error Inesperado DR"), [&] {
    ZbtImpresora generador(*contexto_.sesion, *contexto_.anfitrion);
    // The books always go to the preview: the reader checks them before printing.
    generador.GenRpt(o.NombreRpt, nullptr, false, 0, nullptr, nullptr, 0, QString(), o.FolderRpt, false, false);
  });
}

void frmLibros::cmdSalir_Click() {
  if (zbt::ui::message(QStringLiteral("¿Esta seguro que desea volver al Munu Principal?"), zbt::ui::Buttons::YesNo,
                       zbt::ui::Icon::Question, QStringLiteral("Cambio de Puesto")) == zbt::ui::Answer::Yes)
    CerrarConMarco(this);
}

void frmLibros::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int alto = twipsToPixels(1095);
  // The bar stays at the bottom edge. With 1095 twips of height and a 615 button placed at 240,
  // 240 twips remain below it, so the button is centred vertically.
  barra_->setGeometry(0, height() - alto, width(), alto);
  cmdSalir_->setGeometry(width() - twipsToPixels(800), twipsToPixels(240), twipsToPixels(615), twipsToPixels(615));
  // The lower limit of 0 keeps a very narrow window from asking for a negative width. AjustarInfo
  // comes after this because it reads the frame's new width.
  fraInfo_->resize(std::max(width() - fraInfo_->x() - twipsToPixels(500), 0), fraInfo_->height());
  AjustarInfo();
  Frame2_->resize(std::max(width() - twipsToPixels(800), 0), Frame2_->height());
}

// The session's lines take the frame's width; a company name too long for
// it shows whole in a smaller type.
void frmLibros::AjustarInfo() {
  for (QLabel* l : lblInfo_) {
    // The label gets its new width first, since the letter is then fitted to it.
    l->resize(std::max(fraInfo_->width() - twipsToPixels(400), 0), l->height());
    zbt::ui::AjustarLetraAlAncho(l, LetraInfo());
  }
}

void frmLibros::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  MaximizarMarco(this, maximizada_);
}

void frmLibros::keyPressEvent(QKeyEvent* e) {
  if (!TeclaSalir(e, cmdSalir_, salirCancela_)) QWidget::keyPressEvent(e);
}

bool frmLibros::eventFilter(QObject* objeto, QEvent* e) {
  if (objeto == Lbl1_ && e->type() == QEvent::MouseButtonRelease) {
    Cmd1_Click(1);
    return true;
  }
  return QWidget::eventFilter(objeto, e);
}
