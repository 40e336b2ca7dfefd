// The keypad driven by key presses as the user types them: a table of
// sequences from a starting value to the result handed back, and the
// program's own way in (UsarCalculadora) reaching it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "Esperar.h"
#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/forms/frmCalculadora.h"
#include "ZerbatSQL/shell/Calculadora.h"
#include "platform/ui/WindowFactory.h"
#include "platform/vb/Currency.h"

namespace {

// Types the sequence: "E" Enter, "X" Esc, "B" Backspace, any other
// character as itself.
void Teclear(QWidget* w, const QString& teclas) {
  for (const QChar c : teclas) {
    if (c == QLatin1Char('E')) QTest::keyClick(w, Qt::Key_Return);
    else if (c == QLatin1Char('X')) QTest::keyClick(w, Qt::Key_Escape);
    else if (c == QLatin1Char('B')) QTest::keyClick(w, Qt::Key_Backspace);
    else QTest::keyClicks(w, QString(c));
  }
}

}  // namespace

TEST(Calculadora, KeySequencesGiveTheirResult) {
  ReiniciarPrograma();
  struct Caso {
    double inicial;
    QString inicio;  // the display as the keypad opens
    QString teclas;
    bool acepto;
    double acum;
  };
  const Caso casos[] = {
      {0, "0", "12*3EE", true, 36},
      {100, "100.00", "+5EE", true, 105},
      {0, "0", "12EE", true, 0},          // a number enters only through an operation
      {5, "5.00", "7EE", true, 5},
      {0, "0", "8/0EE", true, 0},         // no division by zero
      {0, "0", "1.5*2EE", true, 3},
      {0, "0", "1..5+1EE", true, 2.5},    // one separator per number
      {0, "0", "1,5+1EE", true, 2.5},
      {1234.5, "1,234.50", ".+1EE", true, 1235.5},
      {0, "0", "12*+3EE", true, 15},      // a second operation only changes the pending one
      {0, "0", "2*3*4EE", true, 24},
      {0, "0", "2+3E7+1EE", true, 13},    // a digit after a result starts a new number
      {0, "0", "05+1EE", true, 6},        // a digit replaces a lone zero
      {0, "0", "123B+1EE", true, 13},
      {0, "0", "12abc*3EE", true, 36},    // other keys do nothing
      {0, "0", "12*3X", false, 0},
      {-4, "0", "X", false, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE((c.teclas + " from " + QString::number(c.inicial)).toStdString());
    frmCalculadora d;
    d.setProperty("ValorInicial", c.inicial);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d, zbt::test::kEsperaMs));
    EXPECT_EQ(d.Display()->text(), c.inicio);
    Teclear(d.Display(), c.teclas);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.property("Acepto").toBool(), c.acepto);
    if (c.acepto) {
      EXPECT_DOUBLE_EQ(d.property("Acum").toDouble(), c.acum);
    }
  }
}

// The first ENTER shows the result and turns into "VOLVER"; typing again
// turns it back; the pending operation is in the status line.
TEST(Calculadora, FirstEnterShowsTheResult) {
  ReiniciarPrograma();
  frmCalculadora d;
  d.setProperty("ValorInicial", 0.0);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d, zbt::test::kEsperaMs));
  Teclear(d.Display(), "12*");
  EXPECT_EQ(d.Estado(), "Operacion Pendiente = Multiplicacion");
  Teclear(d.Display(), "3E");
  EXPECT_EQ(d.Display()->text(), "36");
  EXPECT_EQ(d.CmdAceptar()->text(), "VOLVER");
  EXPECT_TRUE(d.isVisible());
  Teclear(d.Display(), "-");
  EXPECT_EQ(d.Estado(), "Operacion Pendiente = Resta");
  Teclear(d.Display(), "6");
  EXPECT_EQ(d.CmdAceptar()->text(), "ENTER");
}

// UsarCalculadora opens the keypad in place of its stand-in and hands back
// what was accepted.
TEST(Calculadora, UsarCalculadoraOpensTheKeypad) {
  ReiniciarPrograma();
  RegistrarAreas();
  struct Caso {
    QString numero, teclas;
    bool acepto;
    QString resultado;
  };
  const Caso casos[] = {{"100", "+5EE", true, "105"}, {"", "7*3EE", true, "21"}, {"8", "X", false, "0"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.teclas.toStdString());
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<frmCalculadora*>(QApplication::activeModalWidget());
      ASSERT_TRUE(d) << "the keypad is shown modally";
      Teclear(d->Display(), c.teclas);
    });
    QString numero = c.numero;
    zbt::vb::Currency resultado;
    EXPECT_EQ(UsarCalculadora(numero, resultado, -1), c.acepto);
    EXPECT_EQ(resultado.toString(), c.resultado);
  }
}
