// The image button's stored keys and defaults, its access keys, and the order
// of its events for clicks by mouse, Space and access key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "ZerbatSQL/controls/ZbtButton.h"

namespace {

// Two ampersands in a row stand for a literal one and are passed over as a pair; a single one
// marks the character after it, which is returned in lower case, or as an empty string when there
// is none.
TEST(ZbtButtonTest, AccessKeyOfCaptions) {
  struct Caso {
    const char* caption;
    const char* tecla;
  };
  // "&&&X" is a pair and then a mark on X, so the key is "x"; "&&&&X" is two pairs, so there is no
  // key. "Fin&" and "&" end on the mark with nothing after it. The last caption checks that a
  // letter outside ASCII works as a key.
  for (const Caso& c : {Caso{"&Aplicar", "a"}, Caso{"Uno && dos", ""}, Caso{"Uno && &Dos", "d"}, Caso{"Fin&", ""},
                        Caso{"&", ""}, Caso{"A", ""}, Caso{"Sin tecla", ""}, Caso{"&&&X", "x"}, Caso{"&&&&X", ""}, Caso{"Ñ&ñandú", "ñ"}})
    EXPECT_EQ(ZbtButton::TeclaAcceso(QString::fromUtf8(c.caption)), QString::fromUtf8(c.tecla)) << c.caption;
}

// One button with its properties set away from their defaults is written to a bag and read back
// into a fresh one; then a bag with two keys and an empty one show what is filled in for missing
// keys.
TEST(ZbtButtonTest, StoredKeysRoundTripAndMissingKeysTakeTheirDefaults) {
  ZbtButton a;
  a.setButtonType(3);
  a.setCaption(QStringLiteral("&Guardar; --'{X}'\nsegunda"));
  a.setColorScheme(2);
  a.setShowFocusRect(false);
  a.setBackColor(0xD8E9EC);
  a.setBackOver(0x00FF00);
  a.setForeColor(0x0000FF);
  a.setForeOver(0xFF0000);
  a.setMaskColor(0x123456);
  a.setSoftBevel(true);
  a.setPicturePosition(4);
  a.setUseMaskColor(false);
  a.setUseGreyscale(true);
  a.setSpecialEffect(3);
  a.setCheckBoxBehaviour(true);
  a.setValue(true);
  QPixmap pic(8, 8);
  pic.fill(Qt::red);
  a.setPictureNormal(pic);
  QFont fuente(QStringLiteral("DejaVu Sans"), 11);
  fuente.setBold(true);
  a.setFont(fuente);


  BolsaPropiedades bolsa;
  a.WriteProperties(bolsa);
  // The names under which the properties are stored. Each must be present and the sizes must
  // match, so a property stored under a new or renamed key fails here until this list is changed
  // too.
  const QStringList claves = {"BTYPE", "TX",    "ENAB",  "FONT", "COLTYPE", "FOCUSR", "BCOL",   "BCOLO",
                              "FCOL",  "FCOLO", "MCOL",  "MPTR", "MICON",   "PICN",   "PICH",   "UMCOL",
                              "SOFT",  "PICPOS", "NGREY", "FX",   "HAND",    "CHECK",  "VALUE"};
  for (const QString& k : claves) EXPECT_TRUE(bolsa.contains(k)) << k.toStdString();
  EXPECT_EQ(bolsa.size(), claves.size());

  ZbtButton b;
  b.ReadProperties(bolsa);
  EXPECT_EQ(b.ButtonType(), 3);
  EXPECT_EQ(b.Caption(), a.Caption());
  // No stored key holds the access key: reading the caption "&Guardar..." has to work it out
  // again.
  EXPECT_EQ(b.AccessKey(), "g");
  EXPECT_EQ(b.ColorScheme(), 2);
  EXPECT_FALSE(b.ShowFocusRect());
  EXPECT_EQ(b.BackColor(), 0xD8E9ECu);
  EXPECT_EQ(b.BackOver(), 0x00FF00u);
  EXPECT_EQ(b.ForeColor(), 0x0000FFu);
  EXPECT_EQ(b.ForeOver(), 0xFF0000u);
  EXPECT_EQ(b.MaskColor(), 0x123456u);
  EXPECT_TRUE(b.SoftBevel());
  EXPECT_EQ(b.PicturePosition(), 4);
  EXPECT_FALSE(b.UseMaskColor());
  EXPECT_TRUE(b.UseGreyscale());
  EXPECT_EQ(b.SpecialEffect(), 3);
  EXPECT_TRUE(b.CheckBoxBehaviour());
  EXPECT_TRUE(b.value());
  // The pictures are compared as images, pixel by pixel, because a QPixmap has no equality of its
  // own.
  EXPECT_EQ(b.PictureNormal().toImage(), pic.toImage());
  EXPECT_TRUE(b.font().bold());
  EXPECT_EQ(b.font().pointSize(), 11);

  // A stored "HAND" False always ends with the arrow pointer.
  bolsa["MPTR"] = 99;
  b.ReadProperties(bolsa);
  EXPECT_EQ(b.MousePointer(), 1);

  // Missing keys: the over colours follow the colours just read, not the system's.
  BolsaPropiedades parcial{{"BCOL", 0x0A0B0C}, {"FCOL", 0x010203}};
  ZbtButton c;
  c.ReadProperties(parcial);
  EXPECT_EQ(c.BackOver(), 0x0A0B0Cu);
  EXPECT_EQ(c.ForeOver(), 0x010203u);
  EXPECT_EQ(c.ButtonType(), 2);
  EXPECT_EQ(c.ColorScheme(), 1);
  EXPECT_TRUE(c.Enabled());
  EXPECT_TRUE(c.ShowFocusRect());
  EXPECT_TRUE(c.UseMaskColor());
  EXPECT_EQ(c.MaskColor(), 0xC0C0C0u);
  EXPECT_EQ(c.Caption(), "");
  EXPECT_FALSE(c.CheckBoxBehaviour() || c.value() || c.SoftBevel() || c.UseGreyscale() || c.HandPointer());
  EXPECT_EQ(c.PicturePosition() + c.SpecialEffect(), 0);

  // With nothing stored at all, the colours come from the application's palette, and the over
  // colours again follow the plain ones.
  ZbtButton d;
  d.ReadProperties({});
  EXPECT_EQ(d.BackColor(), ColorABGR(QApplication::palette().color(QPalette::Button)));
  EXPECT_EQ(d.BackOver(), d.BackColor());
  EXPECT_EQ(d.ForeColor(), ColorABGR(QApplication::palette().color(QPalette::ButtonText)));
}

// Records every event in the order raised.
struct Registro {
  QStringList eventos;
  // The handlers hold a pointer to this object, so it must stay in place for as long as the button
  // raises events. Each entry joins the event's name and its button or key number: "MouseDown1" is
  // the left button, "KeyDown32" is Space.
  void seguir(ZbtButton& b) {
    QObject::connect(&b, &ZbtButton::Click, [this] { eventos << "Click"; });
    QObject::connect(&b, &ZbtButton::MouseDown, [this](EventoRaton& e) { eventos << QStringLiteral("MouseDown%1").arg(e.Button); });
    QObject::connect(&b, &ZbtButton::MouseUp, [this](EventoRaton& e) { eventos << QStringLiteral("MouseUp%1").arg(e.Button); });
    QObject::connect(&b, &ZbtButton::KeyDown, [this](int& k, int&) { eventos << QStringLiteral("KeyDown%1").arg(k); });
    QObject::connect(&b, &ZbtButton::KeyUp, [this](int& k, int&) { eventos << QStringLiteral("KeyUp%1").arg(k); });
    QObject::connect(&b, &ZbtButton::KeyPress, [this](int& k) { eventos << QStringLiteral("KeyPress%1").arg(k); });
  }
};

// A shown window with two buttons side by side: the events of the first are recorded, and the
// second gives the focus somewhere to go.
class ZbtButtonClicks : public ::testing::Test {
 protected:
  void SetUp() override {
    ventana_.resize(200, 100);
    boton_ = new ZbtButton(&ventana_);
    boton_->setGeometry(10, 10, 80, 30);
    otro_ = new ZbtButton(&ventana_);
    otro_->setGeometry(100, 10, 80, 30);
    ventana_.show();
    ventana_.activateWindow();
    boton_->setFocus();
    // Connected last, so nothing raised during the set-up gets into the list.
    registro_.seguir(*boton_);
  }
  // Parent of both buttons, which it deletes; the pointers below must not be deleted by hand.
  QWidget ventana_;
  ZbtButton* boton_ = nullptr;
  ZbtButton* otro_ = nullptr;
  Registro registro_;
};

// A left click raises Click after MouseUp; a right click raises only its MouseDown and MouseUp.
TEST_F(ZbtButtonClicks, MouseClicksAndToggle) {
  QTest::mouseClick(boton_, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseClick(boton_, Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_EQ(registro_.eventos, QStringList({"MouseDown1", "MouseUp1", "Click", "MouseDown2", "MouseUp2"}));
  boton_->setCheckBoxBehaviour(true);
  bool alClick = false;
  // The value is read inside the handler, since after the click it could no longer be told whether
  // it changed before or after the event.
  QObject::connect(boton_, &ZbtButton::Click, [&] { alClick = boton_->value(); });
  QTest::mouseClick(boton_, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(alClick);  // negated before the event
}

// The window system's sequence for a double click: press, release, double click, release.
TEST_F(ZbtButtonClicks, DoubleClickRaisesASecondMouseDownButNoSecondClick) {
  // Sends one mouse event straight to the button. On a release no button is reported as held, as
  // Qt does. The position (7, 9) and the Shift key are deliberately not zero, so that a press
  // reported without them can be told apart.
  auto enviar = [this](QEvent::Type tipo, Qt::MouseButton boton) {
    const Qt::MouseButtons sostenidos = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(boton);
    QMouseEvent e(tipo, QPointF(7, 9), boton_->mapToGlobal(QPointF(7, 9)), boton, sostenidos, Qt::ShiftModifier);
    QApplication::sendEvent(boton_, &e);
  };
  // Starting at -1, the three add up to -3 if no MouseDown ever comes, which the check for 0 would
  // catch.
  float x = -1, y = -1;
  int shift = -1;
  QObject::connect(boton_, &ZbtButton::MouseDown, [&](EventoRaton& e) { x = e.X, y = e.Y, shift = e.Shift; });
  // Stops before the last release, so that the look while the button is held can be checked. The
  // handler above overwrites its values at each MouseDown, leaving those of the second press.
  for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick})
    enviar(t, Qt::LeftButton);
  // The second press comes as button 1 at (0, 0) with no shift keys, and shows the down look.
  EXPECT_EQ(boton_->LastState(), 2);
  EXPECT_EQ(x + y + shift, 0);
  enviar(QEvent::MouseButtonRelease, Qt::LeftButton);
  EXPECT_EQ(boton_->LastState(), 0);
  EXPECT_EQ(registro_.eventos, QStringList({"MouseDown1", "MouseUp1", "Click", "MouseDown1", "MouseUp1"}));
  // A right double click raises no second press at all.
  registro_.eventos.clear();
  for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                         QEvent::MouseButtonRelease})
    enviar(t, Qt::RightButton);
  // The release that follows is still reported, hence a second MouseUp2 without a MouseDown2
  // before it.
  EXPECT_EQ(registro_.eventos, QStringList({"MouseDown2", "MouseUp2", "MouseUp2"}));
}

// Space shows the down look while held, and Click comes on its release, after KeyUp. Another key
// pressed in the meantime cancels the click.
TEST_F(ZbtButtonClicks, SpaceClicksUnlessAnotherKeyCameBetween) {
  QTest::keyPress(boton_, Qt::Key_Space);
  EXPECT_EQ(boton_->LastState(), 2);
  QTest::keyRelease(boton_, Qt::Key_Space);
  EXPECT_EQ(registro_.eventos, QStringList({"KeyDown32", "KeyPress32", "KeyUp32", "Click"}));
  registro_.eventos.clear();
  QTest::keyPress(boton_, Qt::Key_Space);
  QTest::keyPress(boton_, Qt::Key_B);
  QTest::keyRelease(boton_, Qt::Key_Space);
  EXPECT_FALSE(registro_.eventos.contains("Click"));
}

TEST_F(ZbtButtonClicks, ArrowsMoveTheFocusUnlessTheHostDropsTheKey) {
  // A widget reports having the focus only while its window is the active one, so the checks below
  // depend on this.
  QApplication::setActiveWindow(&ventana_);
  QTest::keyClick(boton_, Qt::Key_Left);
  EXPECT_TRUE(otro_->hasFocus());
  boton_->setFocus();
  // The key code is passed by reference: a handler that sets it to 0 stops the button from acting
  // on the key, so the focus stays.
  QObject::connect(boton_, &ZbtButton::KeyDown, [](int& k, int&) { k = 0; });
  QTest::keyClick(boton_, Qt::Key_Down);
  EXPECT_TRUE(boton_->hasFocus());
}

TEST_F(ZbtButtonClicks, AccessKeyClicksAnEnabledButton) {
  QApplication::setActiveWindow(&ventana_);
  boton_->setCaption(QStringLiteral("&Aplicar"));
  // The key goes to the window and not to the button: the access key has to work wherever the
  // focus is.
  QTest::keyClick(&ventana_, Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(registro_.eventos.count("Click"), 1);
  boton_->setEnabledButton(false);
  QTest::keyClick(&ventana_, Qt::Key_A, Qt::AltModifier);
  // Still 1, the click from before: the disabled button added none.
  EXPECT_EQ(registro_.eventos.count("Click"), 1);
}

}  // namespace
