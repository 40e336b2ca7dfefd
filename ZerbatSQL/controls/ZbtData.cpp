/*
 * Builds the bar's row of buttons and boxes, lays it out in twips and turns presses and typed
 * positions into moves of the bound recordset. Control goes one way: a press or Enter moves rs_,
 * rs_ signals moveComplete, and MovimientoCompleto then rewrites the boxes and emits SeMovio.
 * Deleting runs a statement through ED and then binds a freshly opened recordset, so ED has to be
 * set before a delete. Layout methods share tamaño_ and lugar_, and call each other until the size
 * stops changing.
 */
#include "ZerbatSQL/controls/ZbtData.h"

#include <QKeyEvent>
#include <QPainter>
#include <cmath>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/controls/GanchosRejilla.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/LetraAjustada.h"
#include "platform/ui/Twips.h"

using zbt::recordset::RecordsetPtr;

namespace {
// Indexes into lugar_ that carry on after the seven buttons, 0 to 6; Colocar relies on this
// numbering to pick the widget.
enum Control { kTxtAP = 7, kLbl = 8, kTextRC = 9 };
constexpr int kMargen = 30;  // tops and gaps, never scaled

// The buttons' design settings: the navigator's own face colour, black text, grey mask.
void PrepararBoton(ZbtButton* b, const QString& caption) {
  b->setButtonType(3);
  b->setColorScheme(1);
  b->setShowFocusRect(true);
  // ColorBGR keeps red in the low byte, so 236, 233, 216 are red, green and blue in that order.
  const ColorBGR cara = 236 | (233 << 8) | (216 << 16);
  b->setBackColor(cara);
  b->setBackOver(cara);
  b->setForeColor(0);
  b->setForeOver(0);
  // Has to stay equal to the grey ImagenBoton fills with (192 is 0xC0), or the picture's
  // background would show as a square on the button.
  b->setMaskColor(0xC0C0C0);
  b->setUseMaskColor(true);
  b->setMousePointer(1);
  b->setCaption(caption);
}
// The pictures of the delete, add and export buttons, drawn on the grey the
// buttons take as transparent: a red cross, a green plus, a page with an
// arrow leaving it.
QPixmap ImagenBoton(int i) {
  QImage img(12, 12, QImage::Format_RGB32);
  img.fill(qRgb(192, 192, 192));
  QPainter p(&img);
  // Smoothed edges would mix the drawing with the grey, and those mixed pixels would no longer
  // match the mask colour.
  p.setRenderHint(QPainter::Antialiasing, false);
  if (i == 4) {
    p.setPen(QPen(QColor(200, 30, 30), 2));
    p.drawLine(2, 2, 9, 9);
    p.drawLine(9, 2, 2, 9);
  } else if (i == 5) {
    p.fillRect(5, 1, 2, 10, QColor(20, 140, 40));
    p.fillRect(1, 5, 10, 2, QColor(20, 140, 40));
  } else {
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(0, 0, 7, 10);
    p.fillRect(4, 5, 5, 2, QColor(30, 90, 200));
    p.setPen(QColor(30, 90, 200));
    // The arrow head is three upright lines, each shorter by one pixel at both ends: x 9 from y 3
    // to 8, x 10 from 4 to 7, x 11 from 5 to 6.
    for (int k = 0; k < 3; ++k) p.drawLine(9 + k, 3 + k, 9 + k, 8 - k);
  }
  return QPixmap::fromImage(img);
}
}  // namespace

ZbtData::ZbtData(QWidget* parent) : QWidget(parent) {
  const char* captions[] = {"|<", "<", ">", ">|", "", "", ""};
  for (int i = 0; i < 7; ++i) {
    cmd_[i] = new ZbtButton(this);
    PrepararBoton(cmd_[i], QString::fromLatin1(captions[i]));
    // Buttons 4 to 6 have empty captions because they show a picture instead.
    if (i >= 4) cmd_[i]->setPictureNormal(ImagenBoton(i));
    connect(cmd_[i], &ZbtButton::Click, this, [this, i] { CmdMove_Click(i); });
  }
  txtAP_ = new QLineEdit(this);
  txtAP_->setAlignment(Qt::AlignCenter);
  // Sends the box's key presses through eventFilter before the box itself handles them.
  txtAP_->installEventFilter(this);
  lbl_ = new QLabel(QStringLiteral("de"), this);
  lbl_->setAlignment(Qt::AlignCenter);
  textRC_ = new QLineEdit(this);
  textRC_->setAlignment(Qt::AlignCenter);
  textRC_->setEnabled(false);
  // The design-time places.
  const int diseño[10][4] = {{60, 60, 360, 375},   {600, 60, 360, 375},  {3000, 60, 480, 375}, {3600, 60, 480, 375},
                             {4200, 60, 360, 375}, {4680, 60, 360, 375}, {5160, 60, 345, 375}, {1200, 60, 600, 380},
                             {1920, 120, 255, 255}, {2260, 60, 600, 380}};
  for (int c = 0; c < 10; ++c) Colocar(c, diseño[c][0], diseño[c][1], diseño[c][2], diseño[c][3]);
  // The optional buttons start hidden, matching the permission flags, which start false.
  for (int i = 4; i < 7; ++i) cmd_[i]->setVisible(false);
  resize(zbt::ui::twipsSize(tamaño_.width(), tamaño_.height()));
}

// Keeps the place in twips and gives the widget its converted geometry. Distribuir advances from
// the twips kept here, so rounding to pixels does not add up along the row.
void ZbtData::Colocar(int control, int left, int top, int width, int height) {
  lugar_[control] = QRect(left, top, width, height);
  QWidget* w = control < 7 ? static_cast<QWidget*>(cmd_[control])
               : control == kTxtAP ? txtAP_
               : control == kLbl   ? static_cast<QWidget*>(lbl_)
                                   : textRC_;
  w->setGeometry(zbt::ui::twipsRect(left, top, width, height));
}

// Every change of the bar's size lays it out again at once; an equal size is no change.
void ZbtData::FijarTamaño(int anchoTwips, int altoTwips) {
  if (QSize(anchoTwips, altoTwips) == tamaño_) return;
  // Stored before AjustarTamaño runs, because that method calls back into this one with the same
  // size; the comparison above then ends the recursion.
  tamaño_ = QSize(anchoTwips, altoTwips);
  resize(zbt::ui::twipsSize(anchoTwips, altoTwips));
  AjustarTamaño();
}

// Places the controls from left to right, each starting one gap after the previous one ends, and
// finally makes the bar as wide as the row. At factor 1 with AjustarTamaño's sizes, the first
// button is at 30, the second at 30 + 300 + 30 = 360 and the position box at 690; without optional
// buttons the bar ends up 2390 wide.
void ZbtData::Distribuir(const Medidas& m) {
  int x = kMargen;
  auto avanzar = [&](int control, int top, int ancho, int alto) {
    Colocar(control, x, top, ancho, alto);
    x = lugar_[control].left() + lugar_[control].width() + kMargen;
  };
  avanzar(0, kMargen, m.anchoBoton, m.altoBoton);
  avanzar(1, kMargen, m.anchoBoton, m.altoBoton);
  avanzar(kTxtAP, kMargen, m.anchoCaja, m.altoCaja);
  // The label keeps the height it already has, 255 from the constructor, and is centred instead of
  // scaled: in a bar 380 high its top is 190 - 127 = 63.
  const int altoEtiqueta = lugar_[kLbl].height();
  avanzar(kLbl, tamaño_.height() / 2 - altoEtiqueta / 2, m.anchoEtiqueta, altoEtiqueta);
  zbt::ui::AjustarLetraAlAncho(lbl_, font());
  avanzar(kTextRC, kMargen, m.anchoCaja, m.altoCaja);
  avanzar(2, kMargen, m.anchoBoton, m.altoBoton);
  avanzar(3, kMargen, m.anchoBoton, m.altoBoton);
  const bool permisos[3] = {permitirEliminar_, permitirAdicionar_, permitirImprimir_};
  // A button without permission takes no room, so the next one closes the gap. Permitted buttons
  // are only placed here; the setters are what make them visible.
  for (int i = 4; i < 7; ++i) {
    if (permisos[i - 4])
      avanzar(i, kMargen, m.anchoOpcional, m.altoOpcional);
    else
      cmd_[i]->setVisible(false);
  }
  FijarTamaño(x + kMargen, tamaño_.height());
}

// The height is fixed first because Distribuir centres the label on it. The width given here is
// provisional, as Distribuir replaces it with that of the row.
void ZbtData::AjustarTamaño() {
  const float f = factor_;
  auto e = [f](int twips) { return static_cast<int>(std::lround(twips * f)); };
  FijarTamaño(tamaño_.width(), e(380));
  Distribuir({e(380), e(300), e(320), e(360), e(320), e(200), e(300), e(320)});
}

void ZbtData::Encajar(int AnchoPadreTwips) {
  const float f = factor_;
  auto e = [f](int twips) { return static_cast<int>(std::lround(twips * f)); };
  FijarTamaño(AnchoPadreTwips - 120, tamaño_.height());
  FijarTamaño(tamaño_.width(), e(435));
  Distribuir({e(435), e(440), e(375), e(520), e(375), e(255), e(400), e(360)});
}

// Shows or hides the button at once but does not move anything; the row takes the change into
// account at the next layout. The other two permission setters work the same way.
void ZbtData::setPermitirEliminar(bool v) {
  permitirEliminar_ = v;
  cmd_[4]->setVisible(v);
}
void ZbtData::setPermitirAdicionar(bool v) {
  permitirAdicionar_ = v;
  cmd_[5]->setVisible(v);
}
void ZbtData::setPermitirImprimir(bool v) {
  permitirImprimir_ = v;
  cmd_[6]->setVisible(v);
}

// The old connection is cut first, so moves of a recordset the bar has let go no longer rewrite
// its boxes. A null pointer leaves the bar unbound.
void ZbtData::setRecordSet(RecordsetPtr NuevoRS) {
  if (conexionRs_) disconnect(conexionRs_);
  rs_ = std::move(NuevoRS);
  if (rs_) conexionRs_ = connect(rs_.get(), &zbt::recordset::Recordset::moveComplete, this, [this] { MovimientoCompleto(); });
}

// The signal takes references, so it needs local variables; whatever a receiver writes into them
// is dropped.
void ZbtData::PedirAccion(const QString& accion) {
  QString Accion = accion;
  bool Ok = false;
  emit SolicitarAccion(Accion, Ok);
}

void ZbtData::CmdMove_Click(int i) {
  // Adding is handled before the checks below because it must also work with no recordset or no
  // rows.
  if (i == 5) {
    PedirAccion(QStringLiteral("ADD"));
    return;
  }
  if (!rs_ || rs_->recordCount() < 1) return;
  // Off the rows the position is no row number and the comparisons below would mislead, so every
  // remaining button starts from the first row. Next pressed at the end of three rows therefore
  // lands on row 2.
  if (rs_->bof() || rs_->eof()) rs_->moveFirst();
  switch (i) {
    case 0: rs_->moveFirst(); break;
    case 1:
      if (rs_->absolutePosition() > 1) rs_->movePrevious();
      break;
    case 2:
      if (rs_->absolutePosition() < rs_->recordCount()) rs_->moveNext();
      break;
    case 3: rs_->moveLast(); break;
    case 4: Eliminar(); break;
    case 6: PedirAccion(QStringLiteral("EXPORTAR")); break;
    default: break;
  }
}

// The position shown is the recordset's own, its negative codes included.
void ZbtData::MovimientoCompleto() {
  if (!rs_) return;
  const qint64 total = rs_->recordCount();
  // With no rows the boxes keep their text and only the status message changes; SeMovio is still
  // emitted.
  if (total <= 0) {
    MensajeEstado(QStringLiteral("No hay registros para mostrar"), 1);
  } else {
    const QString posicion = QString::number(rs_->absolutePosition());
    MensajeEstado(QStringLiteral("Registro: ") + posicion + QStringLiteral(" de ") + QString::number(total), 1);
    txtAP_->setText(posicion);
    textRC_->setText(QString::number(total));
  }
  emit SeMovio();
}

void ZbtData::Eliminar() {
  // The owner of the rows may refuse first (it says why).
  bool permitido = true;
  // Starts as true, so a host that connects nothing allows the delete.
  emit BeforeDelete(permitido);
  if (!permitido) return;
  const auto respuesta = zbt::ui::message(QStringLiteral("¿Está seguro que desea eliminar el registro seleccionado?"),
                                          zbt::ui::Buttons::YesNo, zbt::ui::Icon::None, QStringLiteral("Advertencia"));
  if (respuesta != zbt::ui::Answer::Yes) return;
  // Read before the delete, since the recordset is replaced afterwards.
  const qint64 p = rs_->absolutePosition();
  // The statement is the one the area that owns the rows gives; the key
  // enters it through the quoting helper there.
  const auto& eliminar = GanchosDeRejilla().EliminarFilaNavegador;
  if (!eliminar) return;
  const QString sql = eliminar(*rs_);
  long filas = 0;
  if (!ED->ExecuteSQL(sql, filas, QString())) {
    zbt::ui::message(QStringLiteral("No se pudo eliminar el registro\r\n") + ED->LastErrorDesc());
    return;
  }
  // The row was removed by a statement, not through the recordset, so the same source is opened
  // again. Binding it before the move below lets that move refresh the boxes.
  setRecordSet(ED->OpenRS(rs_->source(), 1, 3, false, true));
  if (!rs_) {
    txtAP_->setText(QStringLiteral("0"));
    textRC_->setText(QStringLiteral("0"));
  } else if (const qint64 total = rs_->recordCount(); total > 0) {
    // The row after the deleted one has taken its number. Deleting row 3 of 5 leaves 4 and stays
    // on 3; deleting row 5 goes to the new last row, 4.
    if (p < total)
      rs_->setAbsolutePosition(p);
    else
      rs_->moveLast();
  }
  bool Ok = false;
  emit AfterDelete(Ok);
}

// Reduces a key press to a character code for TeclaPosicion: both Enter keys give 13, and keys
// without text, such as the arrows, give -1 and pass untouched. Returning true keeps the key from
// the box.
bool ZbtData::eventFilter(QObject* obj, QEvent* e) {
  if (obj == txtAP_ && e->type() == QEvent::KeyPress) {
    auto* tecla = static_cast<QKeyEvent*>(e);
    bool tragar = false;
    const int ascii = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter ? 13
                      : tecla->key() == Qt::Key_Backspace                            ? 8
                      : tecla->text().isEmpty()                                      ? -1
                                                                                     : tecla->text().at(0).unicode();
    if (ascii >= 0) TeclaPosicion(ascii, tragar);
    return tragar;
  }
  return QWidget::eventFilter(obj, e);
}

// Only digits reach the position box; Enter jumps to the typed position.
void ZbtData::TeclaPosicion(int tecla, bool& tragar) {
  if (!rs_) {
    txtAP_->setText(QStringLiteral("0"));
    return;
  }
  if (tecla == 8) return;
  if (tecla != 13) {
    tragar = tecla < '0' || tecla > '9';
    return;
  }
  // Enter is always consumed here. With 12 rows and the bar on row 4, typing 12 jumps there, while
  // 0 or 13 puts 4 back in the box.
  tragar = true;
  bool esNumero = false;
  const double valor = txtAP_->text().trimmed().toDouble(&esNumero);
  const qint64 total = rs_->recordCount();
  // The upper limit is tested on the value as typed and the lower one on the rounded value, so
  // with 5 rows 5.4 is refused although it rounds to 5.
  const qint64 destino = esNumero ? static_cast<qint64>(std::nearbyint(valor)) : 0;
  // A position below the first row is refused like one past the last.
  if (esNumero && valor <= total && destino >= 1) {
    rs_->setAbsolutePosition(destino);
  } else if (!rs_->bof() && !rs_->eof()) {
    txtAP_->setText(QString::number(rs_->absolutePosition()));
  } else if (total > 0) {
    // Off the rows there is no current position to put back, so the last row is taken.
    rs_->moveLast();
  }
}
