/*
 * Checks the message window, the window that shows a text, and the twips conversion under both.
 * MsgBoxLayout is tested first as plain arithmetic, without a window. The windows follow one
 * order: set the public fields, call load, which builds the controls from them, then run exec and
 * read the answer from the fields. As exec blocks, whatever presses a button is queued on a timer
 * beforehand. The debug mode is global, so the test that changes it also puts it back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "ScriptedDialogs.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/FrmMostrarTexto.h"
#include "platform/ui/FrmMsgBox.h"
#include "platform/ui/Twips.h"

using zbt::ui::FrmMostrarTexto;
using zbt::ui::FrmMsgBox;
using zbt::ui::MsgBoxLayout;

// An empty caption ends the list, so "Uno;;Dos" yields one button. There are at most seven
// captions, and the seventh takes the rest of the text, separators included. Blanks around a
// caption stay.
TEST(MsgBoxLayout, SplitsCaptionsAsTheWindowDoes) {
  struct Case {
    const char* buttons;
    QStringList captions;
  } cases[] = {
      {"Guardar;Descartar;Volver", {"Guardar", "Descartar", "Volver"}},
      {"Si; No", {"Si", " No"}},
      {"Uno;;Dos", {"Uno"}},
      {"Uno;Dos;", {"Uno", "Dos"}},
      {"1;2;3;4;5;6;7;8", {"1", "2", "3", "4", "5", "6", "7;8"}},
      {"Aceptar", {"Aceptar"}},
      {"", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MsgBoxLayout::splitCaptions(QString::fromUtf8(c.buttons)), c.captions) << c.buttons;
}

TEST(MsgBoxLayout, SizesInTwips) {
  struct Case {
    const char* buttons;
    // Zero asks for the default width of 1500 twips.
    int width;
    QList<int> lefts;
    int frame, window, label;
  } cases[] = {
      {"A;B;C", 0, {120, 1920, 3720}, 5420, 5720, 3605},
      {"A", 0, {120}, 1820, 2120, 5},
      {"Aceptar", 6000, {120}, 6320, 6620, 4505},
      {"A;B", 2000, {120, 2420}, 4620, 4920, 2805},
  };
  for (const Case& c : cases) {
    // Buttons start at 120 and stand 300 apart: with a width of 2000 the second is at 120 + 2000 +
    // 300 = 2420. The frame ends 200 past the last button (2420 + 2000 + 200 = 4620), the window
    // is 300 wider (4920), and the label is 1815 narrower than the frame (2805).
    const MsgBoxLayout l = MsgBoxLayout::compute(QString::fromUtf8(c.buttons), c.width);
    EXPECT_EQ(l.buttonLefts, c.lefts) << c.buttons;
    EXPECT_EQ(l.frameWidth, c.frame) << c.buttons;
    EXPECT_EQ(l.windowWidth, c.window) << c.buttons;
    EXPECT_EQ(l.labelWidth, c.label) << c.buttons;
  }
}

namespace {
// Runs the window modally and lets `act` press something once it shows.
int runWindow(FrmMsgBox& w, std::function<void(FrmMsgBox&)> act) {
  w.load();
  // Fires once exec runs its event loop. With the window as context, the call is dropped if the
  // window is gone by then.
  QTimer::singleShot(0, &w, [&w, act] { act(w); });
  w.exec();
  // After a close without a button IdxBoton holds no choice, so the cancel index stands in for it.
  return w.Descargado ? w.idxCancel : w.IdxBoton;
}
}  // namespace

TEST(FrmMsgBox, ButtonsDefaultCancelAndClose) {
  const struct {
    const char* caso;
    QString botones;
    std::optional<int> idxDefault;  // left as the window has it when not given
    int idxCancel;
    std::function<void(FrmMsgBox&)> accion;
    int respuesta;
    bool porElSistema;  // closed without a button: the window is unloaded
  } casos[] = {
      {"a click", "Guardar;Descartar;Volver", 1, 2, [](FrmMsgBox& f) { f.buttons()[0]->click(); }, 0, false},
      {"Enter", "Guardar;Descartar;Volver", 1, 2, [](FrmMsgBox& f) { QTest::keyClick(&f, Qt::Key_Return); }, 1, false},
      {"Escape", "Guardar;Descartar;Volver", std::nullopt, 2,
       [](FrmMsgBox& f) { QTest::keyClick(&f, Qt::Key_Escape); }, 2, false},
      // Closed by the system: the cancel index.
      {"closed", "Si;No", std::nullopt, 1, [](FrmMsgBox& f) { f.close(); }, 1, true},
  };
  for (const auto& c : casos) {
    FrmMsgBox w;
    w.MsgBotones = c.botones;
    if (c.idxDefault) w.IdxDefault = *c.idxDefault;
    w.idxCancel = c.idxCancel;
    EXPECT_EQ(runWindow(w, c.accion), c.respuesta) << c.caso;
    // Splitting on the semicolon gives the right count here because no row has an empty caption or
    // more than seven.
    EXPECT_EQ(w.buttons().size(), c.botones.split(QLatin1Char(';')).size()) << c.caso;
    if (c.idxDefault) {
      EXPECT_TRUE(w.buttons()[*c.idxDefault]->isDefault()) << c.caso;
    }
    // Escape gives the cancel index as a pressed button would and leaves Descargado false; closing
    // gives the same kind of answer but sets it.
    EXPECT_EQ(w.Descargado, c.porElSistema) << c.caso;
  }
}

TEST(FrmMsgBox, DefaultBeyondTheLastButtonLeavesEnterDoingNothing) {
  FrmMsgBox w;
  w.MsgBotones = QStringLiteral("A;B");
  w.IdxDefault = 5;
  w.idxCancel = 0;
  const int r = runWindow(w, [](FrmMsgBox& f) {
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());
    for (auto* b : f.buttons()) EXPECT_FALSE(b->isDefault());
    // Enter did not close the window, so this click is what ends exec.
    f.buttons()[1]->click();
  });
  EXPECT_EQ(r, 1);
}

TEST(FrmMsgBox, ACaptionWiderThanItsButtonWidensEveryButton) {
  const struct {
    QString botones;
    int ancho;
    bool ensancha;
  } casos[] = {
      {QStringLiteral("Si;No"), 0, false},
      {QStringLiteral("Salir del Sistema; Cerrar Formulario; Volver"), 1500, true},
  };
  for (const auto& c : casos) {
    FrmMsgBox w;
    w.MsgBotones = c.botones;
    w.AncBoton = c.ancho;
    w.idxCancel = 0;
    runWindow(w, [&c](FrmMsgBox& f) {
      const QFontMetrics medidas(f.buttons()[0]->font());
      for (auto* b : f.buttons()) {
        EXPECT_GE(b->width(), medidas.horizontalAdvance(b->text())) << b->text().toStdString();
        // All buttons share one width, set by the longest caption.
        EXPECT_EQ(b->width(), f.buttons()[0]->width());
        // The frame has to grow with the buttons, or the last one would be cut off.
        EXPECT_LE(b->geometry().right(), b->parentWidget()->width());
      }
      // AncBoton goes in as the width asked for and is read back as the width in use.
      EXPECT_EQ(f.AncBoton > MsgBoxLayout::kDefaultWidth, c.ensancha) << c.botones.toStdString();
      f.buttons()[0]->click();
    });
  }
}

TEST(FrmMsgBox, LogoShowsTheStatementOnlyWhenThereIsOne) {
  FrmMsgBox w;
  w.MsgBotones = QStringLiteral("Aceptar");
  w.load();
  EXPECT_FALSE(w.logo()->isEnabled());

  FrmMsgBox w2;
  w2.MsgBotones = QStringLiteral("Aceptar");
  w2.Sen_SQL = QStringLiteral("SELECT * FROM productos");
  w2.TituloDlg = QStringLiteral("Titulo");
  w2.MensajeDlg = QStringLiteral("Mensaje");
  w2.load();
  EXPECT_TRUE(w2.logo()->isEnabled());
  EXPECT_EQ(w2.windowTitle(), "Titulo");
  EXPECT_EQ(w2.messageLabel()->text(), "Mensaje");
  // Queued before the click, because the click itself opens the text window.
  zbt::test::scriptedDialogs().closeText();
  w2.logo()->click();
  ASSERT_EQ(zbt::test::scriptedDialogs().prompts().size(), 1);
  EXPECT_EQ(zbt::test::scriptedDialogs().prompts()[0].text, "SELECT * FROM productos");
  EXPECT_EQ(w2.width(), 141);  // one button of 1500: 2120 twips at 96 dpi
}

// The import's question breaks its lines with a lone CR: each shows on a
// line of its own, every one of them inside the label, never run together.
TEST(FrmMsgBox, TheLinesOfTheMessageShowAsItsCallerBrokeThem) {
  const QStringList lineas{"Este documento ya tiene Items. ", "Puede: ", "1. Borrar los items actuales e Importar",
                           "2. Dejarlos e Importar", "3. Comparar", "4. Cancelar", "¿Que Desea hacer?"};
  for (const char* fin : {"\r", "\r\n"}) {
    FrmMsgBox w;
    w.MsgBotones = QStringLiteral("Borrar/Importar; Importar; Comparar; Cancelar");
    w.MensajeDlg = lineas.join(QString::fromLatin1(fin));
    w.load();
    const QLabel* l = w.messageLabel();
    // Both endings become a single LF, so CR LF must not leave empty lines between the seven. The
    // blanks at the end of the first two lines are kept.
    EXPECT_EQ(l->text().split(QLatin1Char('\n')), lineas) << "lines ended by " << (fin[1] ? "CR LF" : "CR");
    // Compares the height the text needs, wrapped at the label's real width, with the height it
    // was given.
    EXPECT_LE(l->heightForWidth(l->width()), l->height()) << "every line in sight";
    EXPECT_LE(l->geometry().bottom(), w.height());
  }
}

TEST(FrmMostrarTexto, DebugSwitchVisibleOnlyInDebugModeAndToggles) {
  zbt::ui::setDebugMode(false);
  {
    FrmMostrarTexto v;
    v.Sentencia = QStringLiteral("SELECT 1");
    v.load();
    // The window was never shown, so isVisible would be false for any control; isHidden tells that
    // the button itself was hidden.
    EXPECT_TRUE(v.debugButton()->isHidden());
    EXPECT_EQ(v.textBox()->toPlainText(), "SELECT 1");
  }
  zbt::ui::setDebugMode(true);
  FrmMostrarTexto v;
  v.Sentencia = QStringLiteral("texto");
  v.load();
  QTimer::singleShot(0, &v, [&v] {
    EXPECT_TRUE(v.debugButton()->isVisible());
    EXPECT_EQ(v.debugButton()->text(), "Desactivar ModoDepuracion");
    v.textBox()->setPlainText(QStringLiteral("cambiado"));
    v.debugButton()->click();
    EXPECT_FALSE(zbt::ui::debugMode());
    EXPECT_EQ(v.debugButton()->text(), "Activar ModoDepuracion");
    // Switching the mode leaves the window open; the OK button below ends exec.
    EXPECT_TRUE(v.isVisible());
    v.okButton()->click();
  });
  v.exec();
  // Here the OK button sets Descargado, unlike the buttons of FrmMsgBox.
  EXPECT_TRUE(v.Descargado);
  // The click has already switched the mode off; this makes sure of it even if an expectation
  // above failed.
  zbt::ui::setDebugMode(false);
}

TEST(Twips, PixelsAndTwipsAt96Dpi) {
  // The offscreen screen of the tests has 96 dpi: 15 twips to the pixel.
  ASSERT_DOUBLE_EQ(zbt::ui::screenDpi(), 96.0);
  const struct {
    int twips, pixels;
  } casos[] = {{0, 0}, {15, 1}, {1440, 96}, {1500, 100}, {2120, 141}, {-1440, -96}, {10500, 700}, {7, 0}, {8, 1}, {22, 1}, {23, 2}};
  // Rounds to the nearest pixel: 22 / 15 = 1.47 gives 1 and 23 / 15 = 1.53 gives 2.
  for (const auto& c : casos) EXPECT_EQ(zbt::ui::twipsToPixels(c.twips), c.pixels) << c.twips << " twips";
  const struct {
    int pixels, twips;
  } inversos[] = {{0, 0}, {1, 15}, {96, 1440}, {100, 1500}, {700, 10500}, {-3, -45}};
  // The way back is a plain product by 15, so a round trip can lose twips: 2120 becomes 141
  // pixels, and those are 2115 twips.
  for (const auto& c : inversos) EXPECT_EQ(zbt::ui::pixelsToTwips(c.pixels), c.twips) << c.pixels << " pixels";
}
