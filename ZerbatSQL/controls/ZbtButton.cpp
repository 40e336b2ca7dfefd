/*
 * Keeps the settings and runs the input side of a push button that draws itself into an image held
 * in memory. A setter typically stores its value, refreshes the palette or layout and calls
 * DrawButton, while paintEvent copies the finished image to the window. Mouse and keyboard
 * handlers raise their signal first, act on the values the slots leave behind, and reach Click
 * through lastButton_ or lastKeyCode_, recorded at the press. Drawing is held back while
 * redrawEnabled_ is off; showing the button or calling Refresh turns it on again.
 */
#include "ZerbatSQL/controls/ZbtButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <cmath>

#include "platform/ui/VbKeys.h"

using namespace zbt::ui;

// Bits above the low 24 are ignored. 0x733C00 gives red 0x00, green 0x3C, blue 0x73.
QColor ColorDesdeBGR(ColorBGR c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
ColorBGR ColorABGR(const QColor& c) {
  return static_cast<ColorBGR>(c.red()) | (static_cast<ColorBGR>(c.green()) << 8) |
         (static_cast<ColorBGR>(c.blue()) << 16);
}

namespace {
ColorBGR caraSistema() { return ColorABGR(QApplication::palette().color(QPalette::Button)); }
ColorBGR textoSistema() { return ColorABGR(QApplication::palette().color(QPalette::ButtonText)); }
}  // namespace

// Mouse tracking is needed because mouseMoveEvent also detects hover from moves with no button
// held. The hover colours start equal to the normal ones, so hovering changes no colour of scheme
// 2 until a host sets them.
ZbtButton::ZbtButton(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  backColor_ = backOver_ = caraSistema();
  foreColor_ = foreOver_ = textoSistema();
  SetColors();
  CalcLayout();
}

// Property setters: store, bring the palette or the layout up to date where
// the value feeds them, then draw again.
void ZbtButton::setBackColor(ColorBGR c) { backColor_ = c; SetColors(); DrawButton(lastState_, true); }
void ZbtButton::setBackOver(ColorBGR c) { backOver_ = c; SetColors(); DrawButton(lastState_, true); }
void ZbtButton::setForeColor(ColorBGR c) { foreColor_ = c; SetColors(); DrawButton(lastState_, true); }
void ZbtButton::setForeOver(ColorBGR c) { foreOver_ = c; SetColors(); DrawButton(lastState_, true); }
void ZbtButton::setMaskColor(ColorBGR c) { maskColor_ = c; SetColors(); DrawButton(lastState_, true); }
void ZbtButton::setButtonType(int t) {
  buttonType_ = t;
  SetColors();  // the gradient look shifts its accent colour proportionally
  // The background must be captured before Redimensionar, whose drawing copies it. Redimensionar
  // is needed for every type change because the inner rectangle and the window mask depend on the
  // type.
  if (t == 11 && redrawEnabled_) CaptureBackground();
  Redimensionar();
}
void ZbtButton::setCaption(const QString& texto) {
  caption_ = texto;
  SetAccessKeys();
  CalcLayout();
  // Asks for the up look, but DrawButton turns 0 into 2 for a toggle that is on.
  DrawButton(0, true);
}
void ZbtButton::setEnabledButton(bool v) {
  // The drawing reads enabled_, not the widget's own flag, so this must be set before DrawButton.
  enabled_ = v;
  DrawButton(0, true);
  QWidget::setEnabled(v);
}
void ZbtButton::setColorScheme(int v) { colorScheme_ = v; SetColors(); DrawButton(0, true); }
void ZbtButton::setShowFocusRect(bool v) { showFocusRect_ = v; DrawButton(lastState_, true); }
void ZbtButton::setMousePointer(int v) {
  // Cut to 16 bits before it is compared with 99.
  mousePointer_ = static_cast<std::int16_t>(v);
  setCursor(mousePointer_ == 99 || handPointer_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
void ZbtButton::setHandPointer(bool v) {
  handPointer_ = v;
  // Replaces the stored pointer number as well, so a different number has to be set after this
  // call.
  mousePointer_ = v ? 99 : 1;
  setCursor(v ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
void ZbtButton::setSoftBevel(bool v) { softBevel_ = v; SetColors(); DrawButton(lastState_, true); }
void ZbtButton::setPictureNormal(const QPixmap& p) {
  pictureNormal_ = p;
  // Must come before CalcLayout, which reserves room for the picture from the size measured here.
  MeasurePicture();
  CalcLayout();
  DrawButton(lastState_, true);
}
void ZbtButton::setPictureOver(const QPixmap& p) {
  pictureOver_ = p;
  if (isOver_) DrawButton(lastState_, true);
}
void ZbtButton::setPicturePosition(int v) { picturePosition_ = v; CalcLayout(); DrawButton(lastState_, true); }
void ZbtButton::setUseMaskColor(bool v) {
  useMaskColor_ = v;
  if (!pictureNormal_.isNull()) DrawButton(lastState_, true);
}
void ZbtButton::setUseGreyscale(bool v) {
  useGreyscale_ = v;
  if (!pictureNormal_.isNull()) DrawButton(lastState_, true);
}
void ZbtButton::setSpecialEffect(int v) { specialEffect_ = v; DrawButton(lastState_, true); }
void ZbtButton::setCheckBoxBehaviour(bool v) { checkBox_ = v; DrawButton(lastState_, true); }
void ZbtButton::setValue(bool v) {
  value_ = v;
  // The value is stored in any case, but it affects the drawing only while the button behaves as a
  // toggle.
  if (checkBox_) DrawButton(0, true);
}

// The font: every change reaches changeEvent, which lays out and draws.
void ZbtButton::setFontButton(const QFont& f) { setFont(f); }
void ZbtButton::setFontBold(bool v) { QFont f = font(); f.setBold(v); setFont(f); }
void ZbtButton::setFontItalic(bool v) { QFont f = font(); f.setItalic(v); setFont(f); }
void ZbtButton::setFontUnderline(bool v) { QFont f = font(); f.setUnderline(v); setFont(f); }
// 8.5 points reads back as 8 and 9.5 as 10. A font sized in pixels has no point size and gives -1.
int ZbtButton::FontSize() const { return static_cast<int>(std::nearbyint(font().pointSizeF())); }
void ZbtButton::setFontSize(double puntos) { QFont f = font(); f.setPointSizeF(puntos); setFont(f); }
void ZbtButton::setFontName(const QString& nombre) { QFont f = font(); f.setFamily(nombre); setFont(f); }

void ZbtButton::Refresh() {
  if (buttonType_ == 11) CaptureBackground();
  SetColors();
  CalcLayout();
  // DrawButton returns at once while this is false, so it has to be set before the call below.
  // Colours and layout are recomputed first so that the drawing sees every property changed in the
  // meantime.
  redrawEnabled_ = true;
  DrawButton(lastState_, true);
}

void ZbtButton::setDisplayAsDefault(bool v) {
  displayAsDefault_ = v;
  SetColors();
  DrawButton(lastState_, true);
}

// Looks for a single ampersand followed by a character, and steps over one doubled ampersand,
// which stands for a literal one. "&File" gives "f"; in "Save && &Quit" the pair at 5 and 6 is
// skipped, the search resumes at 7, finds the mark at 8 and gives "q". A second doubled pair, or a
// mark at the very end, gives an empty string.
QString ZbtButton::TeclaAcceso(const QString& caption) {
  if (caption.size() < 2) return {};
  qsizetype i = caption.indexOf(u'&');
  if (i < 0 || i == caption.size() - 1) return {};
  if (caption.at(i + 1) == u'&') {
    i = caption.indexOf(u'&', i + 2);
    if (i < 0 || i == caption.size() - 1) return {};
    if (caption.at(i + 1) == u'&') return {};
  }
  return caption.mid(i + 1, 1).toLower();
}

void ZbtButton::SetAccessKeys() {
  // The old shortcut goes first, or the key of the previous caption would still press the button.
  // An id of 0 means that no shortcut is held.
  if (accessKeyId_) releaseShortcut(accessKeyId_);
  accessKeyId_ = 0;
  accessKey_ = TeclaAcceso(caption_);
  if (!accessKey_.isEmpty())
    accessKeyId_ = grabShortcut(QKeySequence(QStringLiteral("Alt+") + accessKey_.toUpper()), Qt::WindowShortcut);
}

namespace {
// Stored values as the design keeps them; a missing or unreadable key gives the default.
int entero(const BolsaPropiedades& b, const char* k, int def) { return b.contains(k) ? b.value(k).toInt() : def; }
ColorBGR color(const BolsaPropiedades& b, const char* k, ColorBGR def) {
  // Read as 64 bits and then cut to 32, so a value keeps its high bit whether it was stored signed
  // or unsigned: -2147483633 becomes 0x8000000F.
  return b.contains(k) ? static_cast<ColorBGR>(b.value(k).toLongLong()) : def;
}
bool logico(const BolsaPropiedades& b, const char* k, bool def) { return b.contains(k) ? b.value(k).toBool() : def; }
// A missing key or an empty value yields a null pixmap, which the rest of the class treats as no
// picture.
QPixmap imagen(const BolsaPropiedades& b, const char* k) { return b.value(k).value<QPixmap>(); }
}  // namespace

void ZbtButton::WriteProperties(BolsaPropiedades& b) const {
  b.insert("BTYPE", buttonType_);
  b.insert("TX", caption_);
  b.insert("ENAB", enabled_);
  b.insert("FONT", font());
  b.insert("COLTYPE", colorScheme_);
  b.insert("FOCUSR", showFocusRect_);
  // Widened to 64 bits so that a colour with its high bit set is stored as a positive number.
  b.insert("BCOL", static_cast<qlonglong>(backColor_));
  b.insert("BCOLO", static_cast<qlonglong>(backOver_));
  b.insert("FCOL", static_cast<qlonglong>(foreColor_));
  b.insert("FCOLO", static_cast<qlonglong>(foreOver_));
  b.insert("MCOL", static_cast<qlonglong>(maskColor_));
  b.insert("MPTR", mousePointer_);
  // Written empty to keep the key in the design; ReadProperties does not look at it.
  b.insert("MICON", QVariant());
  b.insert("PICN", pictureNormal_.isNull() ? QVariant() : QVariant(pictureNormal_));
  b.insert("PICH", pictureOver_.isNull() ? QVariant() : QVariant(pictureOver_));
  b.insert("UMCOL", useMaskColor_);
  b.insert("SOFT", softBevel_);
  b.insert("PICPOS", picturePosition_);
  b.insert("NGREY", useGreyscale_);
  b.insert("FX", specialEffect_);
  b.insert("HAND", handPointer_);
  b.insert("CHECK", checkBox_);
  b.insert("VALUE", value_);
}

void ZbtButton::ReadProperties(const BolsaPropiedades& b) {
  // Fields are assigned directly instead of through the setters, which would draw after each one.
  // The palette is not recomputed here; showEvent and Refresh do that.
  leyendo_ = true;  // reading draws nothing; the first drawing comes with resizing and showing
  buttonType_ = entero(b, "BTYPE", 2);
  caption_ = b.value("TX").toString();
  enabled_ = logico(b, "ENAB", true);
  if (b.contains("FONT")) setFont(b.value("FONT").value<QFont>());
  colorScheme_ = entero(b, "COLTYPE", 1);
  showFocusRect_ = logico(b, "FOCUSR", true);
  backColor_ = color(b, "BCOL", caraSistema());
  // Defaults to the colour read on the line above, so the order of these reads matters.
  backOver_ = color(b, "BCOLO", backColor_);
  foreColor_ = color(b, "FCOL", textoSistema());
  foreOver_ = color(b, "FCOLO", foreColor_);
  maskColor_ = color(b, "MCOL", 0xC0C0C0);
  mousePointer_ = static_cast<std::int16_t>(entero(b, "MPTR", 0));
  pictureNormal_ = imagen(b, "PICN");
  pictureOver_ = imagen(b, "PICH");
  useMaskColor_ = logico(b, "UMCOL", true);
  softBevel_ = logico(b, "SOFT", false);
  picturePosition_ = entero(b, "PICPOS", 0);
  useGreyscale_ = logico(b, "NGREY", false);
  specialEffect_ = entero(b, "FX", 0);
  setHandPointer(logico(b, "HAND", false));
  checkBox_ = logico(b, "CHECK", false);
  value_ = logico(b, "VALUE", false);
  QWidget::setEnabled(enabled_);
  // The picture size, caption and font must all be in place before CalcLayout uses them.
  MeasurePicture();
  CalcLayout();
  SetAccessKeys();
  leyendo_ = false;
}

// The window shows the persistent surface; nothing is drawn in answer to a repaint.
void ZbtButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, superficie_);
}

void ZbtButton::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Redimensionar();
}

void ZbtButton::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (buttonType_ == 11) CaptureBackground();
  // Drawing was stopped by hideEvent, so the whole look is rebuilt here and takes in whatever
  // changed while the button was hidden.
  redrawEnabled_ = true;
  SetColors();
  DrawButton(0, true);
}

void ZbtButton::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  redrawEnabled_ = false;
}

// The host's font and palette reach the button here as well as its own setters.
void ZbtButton::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // ReadProperties sets the font before the other values are in, and lays out by itself at the
  // end.
  if (leyendo_) return;
  if (e->type() == QEvent::FontChange) {
    CalcLayout();
    DrawButton(0, true);
  } else if (e->type() == QEvent::PaletteChange) {
    SetColors();
    DrawButton(lastState_, true);
  }
}

// Joins the button that caused the event with those still held. A release no longer lists its
// button among the held ones, and a move names no causing button, so both sources are needed.
// Pressing right while left is held gives 3.
EventoRaton ZbtButton::eventoDe(QMouseEvent* e) {
  int boton = 0;
  if (e->button() == Qt::LeftButton || e->buttons() & Qt::LeftButton) boton |= 1;
  if (e->button() == Qt::RightButton || e->buttons() & Qt::RightButton) boton |= 2;
  if (e->button() == Qt::MiddleButton || e->buttons() & Qt::MiddleButton) boton |= 4;
  const auto pos = e->position();
  return {boton, vbShift(e->modifiers()), static_cast<float>(pos.x()), static_cast<float>(pos.y())};
}

void ZbtButton::mousePressEvent(QMouseEvent* e) {
  EventoRaton ev = eventoDe(e);
  emit MouseDown(ev);
  // Taken after the signal, so a slot that changes Button also decides whether the release counts
  // as a click.
  lastButton_ = ev.Button;
  if (ev.Button != 2) DrawButton(2, false);
}

void ZbtButton::mouseReleaseEvent(QMouseEvent* e) {
  EventoRaton ev = eventoDe(e);
  // A release reports just the button let go, not the combination that eventoDe builds; any button
  // other than left or right counts as 4.
  ev.Button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 4;
  emit MouseUp(ev);
  if (ev.Button != 2) DrawButton(0, false);
  // The platform reports a click only for a release over the control.
  if (rect().contains(e->position().toPoint())) ClickPorBoton();
}

// Qt sends this in place of the second press. Two quick left clicks therefore run press
// (lastButton_ 1), release with Click, this handler (lastButton_ 0), then a release that raises
// MouseUp but no Click.
void ZbtButton::mouseDoubleClickEvent(QMouseEvent* e) {
  if (lastButton_ != 1 || e->button() != Qt::LeftButton) return;
  EventoRaton ev{1, 0, 0, 0};
  emit MouseDown(ev);
  lastButton_ = ev.Button;
  DrawButton(2, false);
  lastButton_ = 0;  // the second press of a double click raises no click
}

// Common end of a mouse release and of the access key. The toggle flips before the drawing so the
// new state shows, and repaint puts it on screen at once, before a Click slot that may take long.
void ZbtButton::ClickPorBoton() {
  if (lastButton_ != 1 || !enabled_) return;
  if (checkBox_) value_ = !value_;
  DrawButton(0, true);
  repaint();
  emit Click();
}

void ZbtButton::mouseMoveEvent(QMouseEvent* e) {
  EventoRaton ev = eventoDe(e);
  emit MouseMove(ev);
  if (ev.Button > 1) return;
  // The pointer can be outside while a button is held, since the widget keeps the mouse. The
  // button then rises, and goes down again when the pointer returns.
  if (!rect().contains(e->position().toPoint())) {
    DrawButton(0, false);
    return;
  }
  if (ev.Button == 0 && !isOver_) {
    isOver_ = true;
    DrawButton(0, true);
    emit MouseOver();
  } else if (ev.Button == 1) {
    isOver_ = true;
    DrawButton(2, false);
    // Hover is switched on just for the pressed drawing. Left off, it lets the first move after
    // the release count as entering and raise MouseOver again.
    isOver_ = false;
  }
}

// Hover comes from the enter and leave events of the window system.
void ZbtButton::enterEvent(QEnterEvent* e) {
  QWidget::enterEvent(e);
  // Entering with a button held is not hover; a later move with no button down sets it in
  // mouseMoveEvent.
  if (isOver_ || QApplication::mouseButtons() != Qt::NoButton) return;
  isOver_ = true;
  DrawButton(0, true);
  emit MouseOver();
}

void ZbtButton::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  // MouseOut is raised only when hover was on.
  if (!isOver_) return;
  isOver_ = false;
  DrawButton(0, true);
  emit MouseOut();
}

void ZbtButton::keyPressEvent(QKeyEvent* e) {
  int codigo = vbKeyCode(e->key(), e->modifiers());
  int shift = vbShift(e->modifiers());
  emit KeyDown(codigo, shift);
  // Stored as the slot left it; keyReleaseEvent compares this with Space, so a slot can cancel the
  // click by changing the code.
  lastKeyCode_ = codigo;
  if (codigo == vbKey::Space) {
    DrawButton(2, false);
  } else if (codigo >= vbKey::Left && codigo <= vbKey::Down) {
    // The range covers the arrow keys, and each of them moves the focus forward.
    focusNextChild();
  } else {
    // Any other key is the window's: Escape reaches its cancel, Enter its
    // default button, as with the focus on any other control.
    e->ignore();
  }
  int ascii = vbKeyAscii(e->text());
  if (ascii) emit KeyPress(ascii);
}

void ZbtButton::keyReleaseEvent(QKeyEvent* e) {
  // A held key repeats its releases too; skipping them gives one click per hold.
  if (e->isAutoRepeat()) return;
  int codigo = vbKeyCode(e->key(), e->modifiers());
  int shift = vbShift(e->modifiers());
  emit KeyUp(codigo, shift);
  // The last key pressed here must also have been Space, so a Space pressed in another control and
  // released here does not click. ClickPorBoton is not used because lastButton_ may hold another
  // mouse button.
  if (lastKeyCode_ != vbKey::Space || codigo != vbKey::Space) return;
  if (checkBox_) value_ = !value_;
  DrawButton(0, false);
  repaint();
  emit Click();
}

void ZbtButton::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  hasFocus_ = true;
  // Forced, since neither state nor caption has changed and DrawButton would otherwise skip the
  // new focus look.
  DrawButton(lastState_, true);
}

void ZbtButton::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  hasFocus_ = false;
  DrawButton(lastState_, true);
}

bool ZbtButton::event(QEvent* e) {
  if (e->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(e)->shortcutId() == accessKeyId_) {
    // ClickPorBoton accepts only the left button, so the access key poses as one. A disabled
    // button is still refused there.
    lastButton_ = 1;
    ClickPorBoton();
    return true;
  }
  return QWidget::event(e);
}
