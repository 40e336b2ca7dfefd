// The minimum-specification window: the elements read from a subheading's
// text, the description composed from the fields, the minimum lengths
// checked on acceptance, on a scratch company.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <memory>

#include "Esperar.h"
#include "SesionEmpresa.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/inventory/FrmMascara.h"
#include "ZerbatSQL/inventory/RegistroInventario.h"
#include "platform/ui/WindowFactory.h"
#include "platform/ui/Twips.h"

namespace {

// The master window opens it by class name and talks to it through its
// properties.
TEST(FrmMascara_, IsCreatedByClassNameAndTakesItsValuesAsProperties) {
  RegistrarVentanasInventario();
  std::unique_ptr<QWidget> w(zbt::ui::createWindow("FrmMascara"));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->objectName(), "FrmMascara");
  w->setProperty("GrupoEM", QStringLiteral("8471.30"));
  w->setProperty("NombreEM", QStringLiteral("uno|'dos'; --"));
  auto* m = static_cast<FrmMascara*>(w.get());
  EXPECT_EQ(m->GrupoEM, "8471.30");
  EXPECT_EQ(m->NombreEM, "uno|'dos'; --");
  m->NombreFiscal = QStringLiteral("PORTATIL {X} [X]");
  EXPECT_EQ(w->property("NombreFiscal").toString(), "PORTATIL {X} [X]");
}

TEST(FrmMascara_, TheElementsOfASpecificationText) {
  struct Caso {
    QString texto;
    QStringList titulos;  // after the four fixed ones
    QList<int> minimos;
  } casos[] = {
      {"", {}, {}},
      {"Largo 2; Color:Peso 0", {"Largo", "Color", "Peso"}, {2, 1, 0}},
      {"Ancho9", {"Anch"}, {9}},
      {"Tipo;", {"Tipo", ""}, {1, 1}},
      {"Color ,  Uso", {"Color ", "Uso"}, {1, 1}},
      {"'x' 3;{X} [X];--", {"'x'", "{X} [X]", "--"}, {3, 1, 1}},
  };
  for (const auto& c : casos) {
    const auto e = ElementosEspMin(c.texto);
    ASSERT_EQ(e.size(), 4 + c.titulos.size()) << c.texto.toStdString();
    EXPECT_EQ(e[0].titulo, "Nombre");
    EXPECT_EQ(e[0].minimo, 3);
    EXPECT_EQ(e[3].titulo, "Mat. Constitutivo.");
    EXPECT_EQ(e[3].minimo, 2);
    for (int i = 0; i < c.titulos.size(); ++i) {
      EXPECT_EQ(e[4 + i].titulo, c.titulos[i]) << c.texto.toStdString();
      EXPECT_EQ(e[4 + i].minimo, c.minimos[i]) << c.texto.toStdString();
    }
  }
  QStringList muchos;
  for (int i = 0; i < 30; ++i) muchos << QString("E%1").arg(i);
  EXPECT_EQ(ElementosEspMin(muchos.join(';')).size(), 21) << "the elements past the 21st are left out";
}

class Mascara : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("msc"); }
  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({"INSERT INTO subpartidas (Codigo, Grupo, EspMin, Ejemplo) VALUES "
              "('8501.10', 'Motores', 'Largo 2; Color: Potencia 0', 'Motor ACME X1\r\nde acero')"});
  }
  // Opens the window on the subheading and runs the steps inside it.
  // The steps wait until the window shows: it reads its subheading before,
  // and the data environment keeps the events flowing while a query runs.
  void Abrir(FrmMascara& w, const std::function<void(FrmMascara&)>& pasos) {
    w.RecibirContexto({SesionCompartida(), &ed_, nullptr});
    QTimer reloj;
    reloj.setInterval(5);
    QObject::connect(&reloj, &QTimer::timeout, &w, [&] {
      if (!w.isVisible()) return;
      reloj.stop();
      pasos(w);
      if (w.isVisible()) w.CancelButton_Click();
    });
    reloj.start();
    w.exec();
  }
};

TEST_F(Mascara, TheDescriptionIsComposedFromTheFieldsAndHandedBack) {
  FrmMascara w;
  w.GrupoEM = " 8501.10 ";
  w.Nombre = "Tornillo de acero";
  w.Marca = "ACME";
  w.Referencia = "X1";
  w.NombreEM = "";
  Abrir(w, [](FrmMascara& v) {
    ASSERT_EQ(v.Campos().size(), 7);
    EXPECT_EQ(v.Campos()[0]->Texto().toString(), "Tornillo") << "a name with blanks is cut to its first word";
    EXPECT_EQ(v.Campos()[4]->LongitudMin, 2);
    EXPECT_EQ(v.Campos()[6]->LongitudMin, 0);
    EXPECT_TRUE(v.rtbExplicacion()->toPlainText().startsWith("EXPLICACION: "));
    // Typed as the user does: every change recomposes the description.
    for (const auto& [i, t] : {std::pair{3, "ACERO"}, {4, "10CM"}, {5, "R"}}) {
      v.Campos()[i]->setFocus();
      QTest::keyClicks(v.Campos()[i]->findChild<QLineEdit*>(), t);
    }
    EXPECT_EQ(v.lblNombre()->text().toStdString(), "Tornillo Marca ACME Ref. X1 Mat. Constitutivo. ACERO Largo 10CM Color R Potencia");
    v.OKButton_Click();
  });
  EXPECT_EQ(w.NombreFiscal, "Tornillo Marca ACME Ref. X1 Mat. Constitutivo. ACERO Largo 10CM Color R Potencia");
  EXPECT_EQ(w.NombreEM, "Tornillo|ACME|X1|ACERO|10CM|R|");
}

TEST_F(Mascara, StoredValuesMinimumLengthsAndCancelling) {
  FrmMascara w;
  w.GrupoEM = "8501.10";
  w.Nombre = "Tuerca";
  w.NombreEM = "ab|M|R|ACERO|50|AZUL|1 HP";
  dialogos().answer(zbt::ui::Answer::Ok, "Este campo requiere minimo 3 caracteres");
  Abrir(w, [](FrmMascara& v) {
    EXPECT_EQ(v.Campos()[0]->Texto().toString(), "ab") << "stored values replace the prefill";
    // Enter in the last field accepts, and the short name keeps the window open.
    v.Campos().last()->setFocus();
    QTest::keyClick(v.Campos().last()->findChild<QLineEdit*>(), Qt::Key_Return);
    EXPECT_TRUE(v.isVisible());
    v.Campos()[0]->setFocus();
    // The field selects its text as it takes the cursor; End appends.
    QTest::keyClick(v.Campos()[0]->findChild<QLineEdit*>(), Qt::Key_End);
    QTest::keyClicks(v.Campos()[0]->findChild<QLineEdit*>(), "c");
    v.OKButton_Click();
  });
  EXPECT_EQ(w.NombreEM, "abc|M|R|ACERO|50|AZUL|1 HP");
  EXPECT_EQ(w.NombreFiscal, "abc Marca M Ref. R Mat. Constitutivo. ACERO Largo 50 Color AZUL Potencia 1 HP");

  // A code holding a quote finds no subheading: the four fixed fields; Cancel hands back nothing.
  FrmMascara c;
  c.GrupoEM = "x' OR '1'='1";
  c.Nombre = "Uno";
  c.NombreEM = "12345";
  Abrir(c, [](FrmMascara& v) {
    EXPECT_EQ(v.Campos().size(), 4);
    EXPECT_EQ(v.Campos()[0]->Texto().toString(), "Uno") << "five characters or fewer are no stored values";
    v.CancelButton_Click();
  });
  EXPECT_EQ(c.NombreFiscal, "");
  EXPECT_EQ(c.NombreEM, "12345");
}

TEST_F(Mascara, AFieldLeftShortIsHeldByItsOwnCheck) {
  FrmMascara w;
  w.GrupoEM = "8501.10";
  w.Nombre = "Tuerca";
  w.Marca = "M";
  w.Referencia = "R";
  const QString corto = "Este campo requiere un mínimo de 2 Caracteres";
  // Leaving "Largo" (at least 2) with one character: by Tab, by Enter, by a click on Aceptar or Cancelar.
  dialogos().answer(zbt::ui::Answer::Ok, corto).answer(zbt::ui::Answer::Ok, corto);
  dialogos().answer(zbt::ui::Answer::Ok, corto).answer(zbt::ui::Answer::Ok, corto);
  Abrir(w, [&](FrmMascara& v) {
    v.activateWindow();
    QApplication::setActiveWindow(&v);
    QTest::qWaitForWindowActive(&v, zbt::test::kEsperaMs);
    QLineEdit* largo = v.Campos()[4]->txtCampo();
    v.Campos()[3]->txtCampo()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(v.Campos()[3]->txtCampo(), "ACERO");
    QTest::keyClick(v.Campos()[3]->txtCampo(), Qt::Key_Tab);
    QTest::qWait(10);
    EXPECT_TRUE(largo->hasFocus()) << "a field that passes lets the focus go";
    QTest::keyClicks(largo, "9");
    QTest::keyClick(largo, Qt::Key_Tab);
    QTest::qWait(10);
    EXPECT_TRUE(largo->hasFocus()) << "held by Tab";
    QTest::keyClick(largo, Qt::Key_Return);
    QTest::qWait(10);
    EXPECT_TRUE(largo->hasFocus()) << "held by Enter";
    QTest::mouseClick(v.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    QTest::qWait(10);
    EXPECT_TRUE(v.isVisible()) << "the click on Aceptar does not take effect";
    QTest::mouseClick(v.findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
    QTest::qWait(10);
    EXPECT_TRUE(v.isVisible()) << "nor the click on Cancelar";
    QTest::keyClick(largo, Qt::Key_End);
    QTest::keyClicks(largo, "0");
    QTest::keyClick(largo, Qt::Key_Tab);
    QTest::qWait(10);
    EXPECT_TRUE(v.Campos()[5]->txtCampo()->hasFocus());
    QTest::keyClicks(v.Campos()[5]->txtCampo(), "AZUL");
    QTest::mouseClick(v.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
  });
  EXPECT_EQ(w.NombreEM, "Tuerca|M|R|ACERO|90|AZUL|");
}

}  // namespace

TEST_F(Mascara, TheWindowOpensMaximisedAndItsPartsFollowItsSize) {
  using zbt::ui::pixelsToTwips;
  FrmMascara w;
  w.GrupoEM = "8501.10";
  Abrir(w, [](FrmMascara& v) {
    EXPECT_TRUE(v.windowState() & Qt::WindowMaximized);
    QList<int> anchos;
    for (const QSize tam : {QSize(900, 600), QSize(1400, 900)}) {
      v.setWindowState(Qt::WindowNoState);
      v.resize(tam);
      QCoreApplication::processEvents();
      const int W = pixelsToTwips(v.width()), H = pixelsToTwips(v.height());
      const QRect exp = v.rtbExplicacion()->geometry();
      auto* botones = v.findChild<QWidget*>("fraOkCancel");
      // Within a pixel of the twips rules: the explanation on the right,
      // the buttons and the description along the bottom, fields widened.
      EXPECT_NEAR(pixelsToTwips(exp.right() + 1), W - 150, 30);
      EXPECT_NEAR(pixelsToTwips(exp.height()), H - pixelsToTwips(v.lblNombre()->height()) - 680, 30);
      EXPECT_NEAR(pixelsToTwips(botones->geometry().right() + 1), W - 200, 30);
      EXPECT_NEAR(pixelsToTwips(v.lblNombre()->width()), W - pixelsToTwips(botones->width()) - 300, 30);
      for (ZbtCampo* c : v.Campos()) {
        EXPECT_NEAR(pixelsToTwips(c->width()), W - pixelsToTwips(exp.width()) - 550, 30);
        EXPECT_LT(c->geometry().right(), exp.left()) << "no field runs under the explanation";
        EXPECT_LE(c->txtCampo()->geometry().right(), c->width()) << "the text box takes the rest of the field";
        anchos << c->txtCampo()->width();
      }
    }
    EXPECT_GT(anchos.last(), anchos.first() + 400) << "the text boxes widen with the window";
    // The description takes the desktop's colour, which stands out from the window.
    EXPECT_NE(v.lblNombre()->palette().color(QPalette::WindowText), v.palette().color(QPalette::Window));
  });
}
