/*
 * Exercises the dialog that builds a note out of a list of lines. Text enters either whole,
 * through setNota, or line by line through the box and its two buttons, and leaves joined by
 * carriage return and line feed. The opener works through the properties Nota and Ok, and F11
 * fills the box from the bank accounts, for which the dialog must first receive a session and a
 * connection.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "EntornoBD.h"
#include "ListaModal.h"
#include "ZerbatSQL/shell/DlgNota.h"
#include "platform/ui/WindowFactory.h"

// Of the four lines given, the empty one and the one of blanks are dropped, which leaves two.
TEST(DlgNota_, TheNoteIsItsNonBlankLinesTrimmedInCapitalsWithoutApostrophes) {
  DlgNota d;
  EXPECT_EQ(d.windowTitle(), "Configurar Nota...");
  EXPECT_FALSE(d.Ok);
  d.setNota("  pagar en l'agencia \r\n\r\n   \r\ncuenta 12\r\n");
  ASSERT_EQ(d.ListaF()->count(), 2);
  EXPECT_EQ(d.ListaF()->item(0)->text(), "PAGAR EN LAGENCIA");
  EXPECT_EQ(d.Nota(), "PAGAR EN LAGENCIA\r\nCUENTA 12");
  d.setNota("");
  EXPECT_EQ(d.ListaF()->count(), 0);
}

// The box and the list exchange lines: adding empties the box, and taking back moves the selected
// line into it.
TEST(DlgNota_, LinesAreAddedOnceAndTakenBackForEditing) {
  DlgNota d;
  EXPECT_TRUE(d.CmdMas()->isEnabled()) << "enabled on load even with an empty box";
  d.CmdMas_Click();
  EXPECT_EQ(d.ListaF()->count(), 1) << "an empty line goes in";
  EXPECT_EQ(d.Nota(), "") << "and the note leaves it out";
  d.setNota("");

  // The blanks are trimmed before the line is stored, which is why the second uno counts as a
  // repetition and stays in the box.
  QTest::keyClicks(d.txtCampo(), " uno ");
  d.CmdMas_Click();
  EXPECT_EQ(d.txtCampo()->text(), "");
  QTest::keyClicks(d.txtCampo(), "uno");
  d.CmdMas_Click();
  EXPECT_EQ(d.ListaF()->count(), 1) << "the same line is not added twice";
  EXPECT_EQ(d.txtCampo()->text(), "uno");
  d.txtCampo()->clear();
  EXPECT_FALSE(d.CmdMas()->isEnabled());
  d.txtCampo()->setText("Uno");
  d.CmdMas_Click();
  EXPECT_EQ(d.ListaF()->count(), 2) << "the comparison minds the case";

  d.txtCampo()->setText("algo");
  d.CmdMenos_Click();
  EXPECT_EQ(d.txtCampo()->text(), "") << "nothing selected: the box empties";
  EXPECT_EQ(d.ListaF()->count(), 2);
  d.ListaF()->setCurrentRow(0);
  d.CmdMenos_Click();
  EXPECT_EQ(d.txtCampo()->text(), "uno");
  // The line taken back has left the list. A typed line keeps its capitals as written, unlike text
  // given to setNota.
  EXPECT_EQ(d.Nota(), "Uno");
}

TEST(DlgNota_, AcceptAndCancelSetOkForTheOpener) {
  RegistrarVentanasShell();
  QWidget* w = zbt::ui::createWindow("DlgNota");
  ASSERT_TRUE(w) << "the window is registered by name";
  delete w;
  DlgNota d;
  // Set and read by property name, as an opener that holds just a QWidget has to do.
  d.setProperty("Nota", "a\r\nb");
  d.findChild<QPushButton*>("cmdAceptar")->click();
  EXPECT_TRUE(d.property("Ok").toBool());
  EXPECT_EQ(d.property("Nota").toString(), "A\r\nB");
  d.findChild<QPushButton*>("CmdCancelar")->click();
  // Cancelling after accepting turns Ok back to false.
  EXPECT_FALSE(d.Ok);
}

using DlgNotaBD = EntornoBD;

TEST_F(DlgNotaBD, F11OffersTheBankAccountsWhoseShortCodeBeginsWithTheText) {
  // The short code is what follows the hyphen: 01, 02 and 15. The account 1110-15 has no
  // observation, to see how an empty value is joined.
  zbt::test::Preparar(ed_, {"INSERT INTO ctas_bancarias (Codigo, Tipo, Banco, Numero, Observacion) VALUES "
                            "('1110-01', 'AHORROS', 'BANCO UNO', '123', 'PRINCIPAL'),"
                            "('1110-02', 'CORRIENTE', 'BANCO DOS', '456', 'NOMINA'), ('1110-15', 'AHORROS', 'TRES', '789', '')"});
  DlgNota d;
  d.RecibirContexto({SesionCompartida(), &ed_, nullptr});
  // Empty text: every account; the chosen row's values joined make the line.
  {
    auto lista = zbt::test::ElegirEnLista(1);
    QTest::keyClick(d.txtCampo(), Qt::Key_F11);
    EXPECT_EQ(lista.vista().filas.size(), 3);
  }
  EXPECT_EQ(d.txtCampo()->text(), "02 - CORRIENTE BANCO DOS CTA. # 456 NOMINA");

  d.txtCampo()->setText("1");
  {
    auto lista = zbt::test::ElegirEnLista(0);
    QTest::keyClick(d.txtCampo(), Qt::Key_F11);
    // All three full codes begin with 1, but just one short code does, 15.
    EXPECT_EQ(lista.vista().filas.size(), 1);
  }
  // The empty observation adds nothing, not even a trailing blank.
  EXPECT_EQ(d.txtCampo()->text(), "15 - AHORROS TRES CTA. # 789");

  // A quote or a wildcard in the text matches only itself; a cancelled list changes nothing.
  d.txtCampo()->setText("'%");
  {
    auto lista = zbt::test::ElegirEnLista(0);
    QTest::keyClick(d.txtCampo(), Qt::Key_F11);
    EXPECT_FALSE(lista.vista().mostrada) << "no row: no list";
  }
  EXPECT_EQ(d.txtCampo()->text(), "'%");
  d.txtCampo()->setText("0");
  {
    // The text 0 matches 01 and 02, so the list does appear before it is cancelled.
    auto lista = zbt::test::ElegirEnLista(-1);
    QTest::keyClick(d.txtCampo(), Qt::Key_F11);
    EXPECT_TRUE(lista.vista().mostrada);
  }
  EXPECT_EQ(d.txtCampo()->text(), "0");
}
