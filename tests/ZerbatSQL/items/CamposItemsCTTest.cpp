// The entry fields of the counter-sales item dialog as a user works in them:
// the value a field starts with and the list-price hint, the computed fields
// passed over, a remembered value, the function keys and the Enter that
// moves on or saves.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "TiqueteItems.h"
#include "ZerbatSQL/shell/VentanaProvisional.h"
#include "platform/ui/WindowFactory.h"
#include "libs/ZbtApp/cCampo.h"
#include "libs/ZbtApp/cSeccion.h"

using zbt::ui::Answer;
using zbt::test::Pulsar;
using zbt::test::CancelarDocumento;

namespace {

// The value box inside a field control, where the user types.
QLineEdit* Caja(Campo* c) { return c->findChild<QLineEdit*>(); }

// Whether field control i (its value box) has the dialog's focus.
bool EnCampo(FrmItemsCT& d, int i) { return d.focusWidget() == Caja(d.Campos[i]) || d.focusWidget() == d.Campos[i]; }

// The field control takes the focus as from a click or a Tab.
void Entrar(FrmItemsCT& d, int i) {
  Caja(d.Campos[i])->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
}

class CamposItemsCT : public zbt::test::TiqueteItems {};

TEST_F(CamposItemsCT, ElPrecioDeListaYLosCamposCalculados) {
  Preparar({"INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir, IVA) VALUES "
            "('01-9-1', '01-9', 1, 'TAL-5', 3, 0, 0, 0.19)"});
  auto v = Abrir();
  ASSERT_TRUE(v);
  Items(*v, [&](FrmItemsCT& d) {
    // Editing a line whose price is 0: the hint only.
    Pulsar(d.cmdBD[5]);
    Entrar(d, 3);
    EXPECT_EQ(d.Campos[3]->toolTip(), "Precio de Lista: $ 100.00");
    EXPECT_EQ(d.Campos[3]->Texto().toDouble(), 0.0);
    Pulsar(d.cmdBD[6]);

    // A new line: the empty price takes the list price; a typed one is kept.
    NuevaLinea(d, QStringLiteral("TAL-5"));
    EXPECT_TRUE(EnCampo(d, 2)) << "the quantity after the code";
    d.Campos[3]->setTexto(QString());
    Entrar(d, 3);
    EXPECT_EQ(d.Campos[3]->Texto().toDouble(), 100.0);
    EXPECT_TRUE(d.Campos[3]->HuboCambios);
    d.Campos[3]->setTexto(QStringLiteral("95.5"));
    Entrar(d, 2);
    Entrar(d, 3);
    EXPECT_EQ(d.Campos[3]->Texto().toDouble(), 95.5);
    EXPECT_EQ(d.CmpActual ? d.CmpActual->Nombre : QString(), "ValorUnit");

    // The last field is a FORMULA: reached, computed by the server, passed over to Save.
    d.Campos[2]->setTexto(QStringLiteral("2"));
    d.Campos[4]->setTexto(QStringLiteral("0.1"));
    Entrar(d, 5);
    EXPECT_EQ(d.Campos[5]->Texto().toDouble(), 171.9);
    EXPECT_EQ(d.focusWidget(), d.cmdBD[7]);
  });
  CancelarDocumento(*v);
}

TEST_F(CamposItemsCT, AutoRecordarYTasaDeCambio) {
  Preparar({"ALTER TABLE documentossalida ADD OrigenCompra VARCHAR(3) DEFAULT 'IMP'", "UPDATE documentossalida SET TasaCambio = 4000"});
  const QList<std::pair<QString, QString>> cambios = {
      {"TasaCambio FROM documentossalida", "TasaCambio, OrigenCompra FROM documentossalida"},
      {"¬ itemssalidas ¬ DtoDir ¬ Numero ¬ Index ¬ Digitar ¬", "¬ itemssalidas ¬ DtoDir ¬ Numero ¬ Index ¬ RECORDAR ¬"},
      {"¬ Numero ¬ Index ¬ FORMULA ¬  ¬  ¬ 0 ¬ 0 ¬  ¬ 0 ¬ 0 ¬ TABSIG ¬ |@Cant| * |@ValorUnit| * (1 - |@DtoDir|)",
       "¬ Numero ¬ Index ¬ FORMULA ¬  ¬  ¬ 0 ¬ 0 ¬  ¬ 0 ¬ 0 ¬ TABSIG ¬ |@Cant| * |@ValorUnit| / {TasaCambio}"},
  };
  auto v = Abrir(cambios);
  ASSERT_TRUE(v);
  Items(*v, [&](FrmItemsCT& d) {
    NuevaLinea(d, QStringLiteral("TAL-5"));
    // A remembered value comes back, and the focus stays for the user.
    d.Campos[4]->Cmp->ValorRecordar = QStringLiteral("0.05");
    Entrar(d, 4);
    EXPECT_EQ(d.Campos[4]->Texto().toDouble(), 0.05);
    EXPECT_TRUE(EnCampo(d, 4));
    // In an imported-goods document the formula takes the document's rate.
    d.Campos[2]->setTexto(QStringLiteral("2"));
    d.Campos[3]->setTexto(QStringLiteral("100"));
    Entrar(d, 5);
    EXPECT_EQ(d.Campos[5]->Texto().toDouble(), 0.05);
  });
  CancelarDocumento(*v);

  // The same field as AUTO: a formula the server cannot evaluate gives no
  // value (a number box shows it as 0) and passes on.
  auto w = Abrir({cambios[0], {"¬ Numero ¬ Index ¬ FORMULA ¬", "¬ Numero ¬ Index ¬ AUTO ¬"},
                  {"|@Cant| * |@ValorUnit| * (1 - |@DtoDir|)", "|@Cant| / (|@ValorUnit| - 100)"}});
  ASSERT_TRUE(w);
  Items(*w, [&](FrmItemsCT& d) {
    NuevaLinea(d, QStringLiteral("TAL-5"));
    d.Campos[3]->setTexto(QStringLiteral("104"));
    Entrar(d, 5);
    EXPECT_EQ(d.Campos[5]->Texto().toDouble(), 0.25);
    d.Campos[3]->setTexto(QStringLiteral("100"));
    Entrar(d, 5);
    EXPECT_EQ(d.Campos[5]->Texto().toDouble(), 0.0);
    EXPECT_EQ(d.focusWidget(), d.cmdBD[7]);
  });
  CancelarDocumento(*w);
}

TEST_F(CamposItemsCT, LasTeclasDeLosCampos) {
  auto v = Abrir({{"¬ itemssalidas ¬ DtoDir ¬ Numero ¬ Index ¬ Digitar ¬  ¬  ¬ 0 ¬ 0 ¬  ¬ 0 ¬ 0 ¬ TABSIG",
                   "¬ itemssalidas ¬ DtoDir ¬ Numero ¬ Index ¬ Digitar ¬  ¬  ¬ 0 ¬ 0 ¬  ¬ 0 ¬ 0 ¬ guardar"}});
  ASSERT_TRUE(v);
  Items(*v, [&](FrmItemsCT& d) {
    // Browsing: F9 does nothing, Enter in a field goes to the code box, F3 starts a line.
    QTest::keyClick(Caja(d.Campos[2]), Qt::Key_F9);
    QTest::keyClick(Caja(d.Campos[2]), Qt::Key_Return);
    EXPECT_EQ(d.focusWidget(), d.txtCodigo);
    QTest::keyClick(Caja(d.Campos[2]), Qt::Key_F3);
    ASSERT_TRUE(d.ItemNuevo);
    zbt::test::Teclear(d.txtCodigo, "TAL-5");
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    // Adding: F3 and F2 change nothing; F9 opens the calculator on the value.
    QTest::keyClick(Caja(d.Campos[2]), Qt::Key_F3);
    QTest::keyClick(Caja(d.Campos[2]), Qt::Key_F2);
    EXPECT_TRUE(d.ItemNuevo);
    EXPECT_FALSE(d.ItemEditado);
    zbt::ui::registerWindow(QStringLiteral("frmCalculadora"), [](QWidget* p) { return new CalculadoraProvisional(p); });
    dialogos().type(QStringLiteral("3"));
    QTest::keyClick(Caja(d.Campos[2]), Qt::Key_F9);
    EXPECT_EQ(d.Campos[2]->Texto().toDouble(), 3.0);
    // Enter with no reader moves on; on a field whose Enter saves, it saves.
    QTest::keyClick(Caja(d.Campos[2]), Qt::Key_Return);
    EXPECT_TRUE(EnCampo(d, 3));
    d.Campos[3]->setTexto(QStringLiteral("100"));
    QTest::keyClick(Caja(d.Campos[4]), Qt::Key_Return);
    EXPECT_FALSE(d.ItemNuevo);
    // With a reader in use, Enter in the quantity saves; F2 edits.
    d.UsarLector = 1;
    QTest::keyClick(Caja(d.Campos[2]), Qt::Key_F2);
    ASSERT_TRUE(d.ItemEditado);
    d.Campos[2]->setTexto(QStringLiteral("4"));
    QTest::keyClick(Caja(d.Campos[2]), Qt::Key_Return);
    EXPECT_FALSE(d.ItemEditado);
  });
  EXPECT_EQ(Lineas("Cant, ValorUnit"), QStringList{"4.0000|100.0000"});
  CancelarDocumento(*v);
}

}  // namespace
