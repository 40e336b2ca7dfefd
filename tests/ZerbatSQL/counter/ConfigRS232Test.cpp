// The serial settings dialog against a pty pair: what it shows with nothing
// stored, what "Aplicar" gives the port and the store, the values it refuses,
// "Cancelar" after a test, the scale's and the scanner's tests, and the
// settings read again by the next login.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "AjustesAislados.h"
#include "ParPty.h"
#include "ScriptedDialogs.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/counter/FrmConfigRS232.h"
#include "ZerbatSQL/shell/ConfRs232.h"
#include "ZerbatSQL/shell/PuertoSerial.h"
#include "platform/serial/PuertoSerie.h"
#include "platform/settings/UserSettings.h"

namespace {

const QString kApp = QStringLiteral("ZerbatSQL");
// Passed to GetSetting as the default, so a key that was never written can be told from one stored
// as empty text.
const QString kNada = QStringLiteral("<sin guardar>");

// The tests drive the real dialog with clicks and keys, then look for the result in three places:
// the port object it was given, the stored settings, and the values held in Programa(). Refusals
// and notices go through the scripted dialogs, whose answers must be queued before the click that
// raises them.
class ConfigRS232 : public ::testing::Test {
 protected:
  // COM5 leads to the pty pair and COM6 to a device path meant not to exist, so a test picks a
  // port that opens or one that fails just by its name. Programa() keeps its values between calls,
  // so the two fields set here would otherwise carry over from another test.
  void SetUp() override {
    ASSERT_TRUE(par_.listo()) << "socat did not make the pty pair";
    zbt::settings::SaveSetting(kApp, "Puertos", "COM5", par_.programa());
    zbt::settings::SaveSetting(kApp, "Puertos", "COM6", QStringLiteral("/dev/no-existe-zbt"));
    Programa().CfgEnviarEnter = false;
    Programa().CfgUndMedBascula = QStringLiteral("Gr");
  }
  std::unique_ptr<FrmConfigRS232> Abrir() {
    auto d = std::make_unique<FrmConfigRS232>();
    // The dialog works on the test's own port, handed over as a dynamic property. The cast matters
    // because the variant must hold a plain QObject pointer, and setting it before show() means
    // the port is already there when the dialog opens.
    d->setProperty("MSCOM", QVariant::fromValue(static_cast<QObject*>(&puerto_)));
    d->show();
    return d;
  }
  static QString Guardado(const char* clave) { return zbt::settings::GetSetting(kApp, "COM", clave, kNada); }
  // Clears the box first, then sends real key presses to its line edit, so the text passes through
  // the same key handling and validation as a user's typing. The combo must be editable, or
  // lineEdit() is null.
  static void Escribir(QComboBox* c, const QString& texto) {
    c->setEditText(QString());
    c->lineEdit()->setFocus();
    QTest::keyClicks(c->lineEdit(), texto);
  }
  static void Clic(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  // Declared ahead of the pty pair and the port, so it is built before them and destroyed after
  // them.
  zbt::test::AjustesAislados ajustes_;
  zbt::test::ParPty par_;
  zbt::serial::PuertoSerie puerto_{kApp};
  zbt::test::ScriptedDialogs& dialogos() { return zbt::test::scriptedDialogs(); }
};

TEST_F(ConfigRS232, SinNadaGuardadoMuestraLoPredeterminadoYAplicarGuardaLasDoceClaves) {
  auto d = Abrir();
  const std::pair<QComboBox*, const char*> combos[] = {{d->Puertos, "COM1"}, {d->Baudios, "9600"}, {d->Bits, "8"},
                                                      {d->Paridad, "Ninguno"}, {d->Parada, "1"}, {d->cmbUndMed, "Gr"}};
  for (const auto& [c, texto] : combos) EXPECT_EQ(c->currentText(), texto) << c->objectName().toStdString();
  EXPECT_TRUE(d->txtPrefijoScanner->text().isEmpty());
  EXPECT_TRUE(d->txtPedirPeso->text().isEmpty());
  for (QCheckBox* c : {d->chkUsarScannerSerial, d->ChkEnviarEnter, d->chkUsarBasculaSerial}) EXPECT_FALSE(c->isChecked());
  EXPECT_EQ(Guardado("Puerto"), kNada) << "opening stores nothing";

  // Quotes, braces, semicolons and a space in the prefix show that it is stored and read back
  // character for character.
  d->txtPrefijoScanner->setText(QStringLiteral("'{X}; --"));
  d->txtPedirPeso->setText(QStringLiteral("[X]"));
  Clic(d->AplicarBoton);
  EXPECT_TRUE(d->isVisible()) << "Aplicar keeps the dialog open";
  EXPECT_EQ(puerto_.CommPort(), 1);
  // The line is baud rate, parity letter, data bits, stop bits: 9600, "Ninguno", 8 and 1 give
  // "9600,n,8,1".
  EXPECT_EQ(puerto_.Settings(), "9600,n,8,1");
  EXPECT_EQ(d->cSetting, "9600,n,8,1");
  // The keys are looked up exactly as spelled here, double r in "Serrial" included, since a
  // different spelling would read a different setting. The check boxes are stored as words, not as
  // 0 or -1.
  const std::pair<const char*, const char*> claves[] = {
      {"ConfigOk", "Falso"},          {"Puerto", "COM1"},      {"Baudios", "9600"},          {"Bits", "8"},
      {"Paridad", "Ninguno"},         {"Parada", "1"},         {"PrefijoScanner", "'{X}; --"}, {"PedirPeso", "[X]"},
      {"EnviarEnter", "Falso"},       {"UsarScannerSerrial", "Falso"}, {"UsarBasculaSerrial", "Falso"},
      {"UndMedBascula", "Gr"}};
  for (const auto& [clave, valor] : claves) EXPECT_EQ(Guardado(clave), QString::fromUtf8(valor)) << clave;
  // Reading the store back must give an empty list here: what the dialog writes has to be
  // acceptable to the reader the login uses.
  QStringList malas;
  const ConfRs232 leida = LeerConfRs232(&malas);
  EXPECT_TRUE(malas.isEmpty()) << malas.join(",").toStdString();
  EXPECT_EQ(leida.PrefijoScanner, "'{X}; --");
  // "Aplicar" also changes the running program's values at once, without waiting for another
  // login.
  EXPECT_EQ(Programa().CfgPrefijoScanner, "'{X}; --");
  EXPECT_EQ(Programa().CfgPedirPeso, "[X]");
}

TEST_F(ConfigRS232, AplicarLlevaAlPuertoElNumeroYLaLinea) {
  struct Caso {
    const char *puerto, *baudios, *bits, *paridad, *parada;
    bool restablecer;  // "Restablecer Predeterminados" first
    int numero;
    // For example 19200, "Par", 7 and 2 become "19200,e,7,2", and "Espacio" with 1.5 stop bits
    // gives "115200,s,5,1.5".
    const char* linea;
  } casos[] = {
      {"COM6", "9600", "8", "Ninguno", "1", false, 6, "9600,n,8,1"},
      {"COM3", "19200", "7", "Par", "2", false, 3, "19200,e,7,2"},
      {"COM2", "115200", "5", "Espacio", "1.5", false, 2, "115200,s,5,1.5"},
      {"COM4", "300", "6", "Impar", "1", true, 1, "9600,n,8,1"},
  };
  // The port and the store outlive each dialog, so a row starts from what the row before it
  // applied. Writing all five combos keeps the rows independent.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.puerto);
    auto d = Abrir();
    Escribir(d->Puertos, QString::fromLatin1(c.puerto));
    Escribir(d->Baudios, QString::fromLatin1(c.baudios));
    Escribir(d->Bits, QString::fromLatin1(c.bits));
    Escribir(d->Paridad, QString::fromLatin1(c.paridad));
    Escribir(d->Parada, QString::fromLatin1(c.parada));
    // In this row COM4, 300, 6 and "Impar" are typed and then replaced, which is why port 1 and
    // "9600,n,8,1" are expected.
    if (c.restablecer) {
      Clic(d->Default);
      // The button writes "Ninguna", while a dialog opened with nothing stored shows "Ninguno";
      // both must give the letter n.
      EXPECT_EQ(d->Paridad->currentText(), "Ninguna");
    }
    Clic(d->AplicarBoton);
    EXPECT_EQ(puerto_.CommPort(), c.numero);
    EXPECT_EQ(puerto_.Settings(), c.linea);
    EXPECT_EQ(Guardado("Paridad"), d->Paridad->currentText()) << "the parity stored is the one on screen";
    Clic(d->CancelarBoton);
  }
}

// A value the port cannot take is refused by name, and nothing is applied,
// stored or made the program's.
TEST_F(ConfigRS232, AplicarRechazaLoQueElPuertoNoAdmite) {
  // Text that is no number, a negative rate, a rate beyond a 32-bit integer, nine data bits,
  // unknown parity and stop bits, a port name without a number, and port zero.
  const struct {
    const char* combo;
    const char* texto;
  } casos[] = {{"Baudios", "abc"}, {"Baudios", "-9600"}, {"Baudios", "99999999999"}, {"Bits", "9"},
               {"Paridad", "Mixta"}, {"Parada", "3"}, {"Puertos", "PUERTO"}, {"Puertos", "COM0"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    auto d = Abrir();
    // Ticked so that a half-done "Aplicar" would show: CfgUsarScanner must still be false after
    // the refusal.
    d->chkUsarScannerSerial->setChecked(true);
    Escribir(d->findChild<QComboBox*>(c.combo), QString::fromLatin1(c.texto));
    dialogos().answer(zbt::ui::Answer::Ok, QString::fromLatin1(c.texto));
    Clic(d->AplicarBoton);
    EXPECT_EQ(dialogos().prompts().last().title, "Configuracion RS232");
    EXPECT_EQ(Guardado("Puerto"), kNada);
    EXPECT_FALSE(Programa().CfgUsarScanner);
    EXPECT_EQ(puerto_.Settings(), "9600,n,8,1");
    Clic(d->CancelarBoton);
  }
}

// After "Aplicar", a test points the port at other settings and opens it;
// "Cancelar" puts back the applied values and closes what the test opened.
TEST_F(ConfigRS232, CancelarDevuelveLoAplicadoYCierraElPuertoDeLaPrueba) {
  auto d = Abrir();
  Escribir(d->Puertos, "COM5");
  Clic(d->AplicarBoton);
  Escribir(d->Baudios, "19200");
  // The test takes what is on screen, so 19200 reaches the port although only 9600 was applied.
  Clic(d->cmdTestScanner);
  ASSERT_TRUE(puerto_.PortOpen());
  EXPECT_EQ(puerto_.Settings(), "19200,n,8,1");
  Clic(d->CancelarBoton);
  EXPECT_FALSE(d->isVisible());
  EXPECT_FALSE(puerto_.PortOpen()) << "the test's port is closed";
  EXPECT_EQ(puerto_.Settings(), "9600,n,8,1") << "the applied settings are back";
  EXPECT_EQ(d->Baudios->currentText(), "9600") << "the combos show the applied values";
  EXPECT_EQ(Guardado("Baudios"), "9600");
}

TEST_F(ConfigRS232, LasPruebasDeBasculaYScannerMuestranLoLeido) {
  struct Caso {
    const char* nombre;
    const char* pedido;  // the scale's request; nullptr: the scanner test
    const char* unidad;
    QList<QByteArray> envios;  // what the device sends, one write per tick
    QByteArray recibido;       // what the device must receive
    const char* muestra;
  };
  // The texts show what each reading becomes: "PS00375" is shown as 375 and "084567" as 4567, both
  // with a leading space, while 1.250 Kg is shown as 1250. "XX999" must not end the scanner test,
  // or the second write would find the port closed.
  const Caso casos[] = {
      {"bascula con pedido", "PS", "Gr", {"PS00375\r"}, "PS\r", " 375"},
      {"scanner", nullptr, "Gr", {"XX999\r", "084567\r"}, {}, " 4567"},
      {"scanner partido en dos", nullptr, "Gr", {"08", "4567\r"}, {}, " 4567"},
      {"bascula continua en Kg", "", "Kg", {"ST,GS,Wt:+ 1.250,Kg\r\n"}, {}, "1250"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    auto d = Abrir();
    Escribir(d->Puertos, "COM5");
    // Makes the request end in a carriage return: "PS" reaches the device as "PS\r".
    d->ChkEnviarEnter->setChecked(true);
    d->cmbUndMed->setEditText(QString::fromLatin1(c.unidad));
    d->txtPedirPeso->setText(QString::fromLatin1(c.pedido ? c.pedido : ""));
    Clic(d->AplicarBoton);
    Clic(c.pedido ? d->cmdTestBascula : d->cmdTestScanner);
    ASSERT_TRUE(puerto_.PortOpen());
    EXPECT_TRUE(d->Timer1->isActive());
    if (!c.recibido.isEmpty()) EXPECT_EQ(par_.recibido(), c.recibido);
    for (const QByteArray& e : c.envios) {
      ASSERT_TRUE(par_.enviar(e));
      // Leaves time for a tick between writes, so "08" and "4567\r" are read apart and have to be
      // joined.
      QTest::qWait(450);
    }
    ASSERT_TRUE(zbt::test::Esperar([&] { return d->TxtTEST->text() == QString::fromLatin1(c.muestra); }))
        << d->TxtTEST->text().toStdString();
    EXPECT_FALSE(d->Timer1->isActive());
    EXPECT_FALSE(puerto_.PortOpen()) << "a reading closes the port";
    Clic(d->CancelarBoton);
  }
}

TEST_F(ConfigRS232, UnPuertoQueNoExisteLoDiceCadaPrueba) {
  const struct {
    bool bascula;
    // The two buttons word the notice differently, with and without the accent on "numero", so
    // each row carries its own text.
    const char* mensaje;
  } casos[] = {{true, "El número de puerto no es válido"}, {false, "El numero de puerto no es válido"}};
  for (const auto& c : casos) {
    auto d = Abrir();
    Escribir(d->Puertos, "COM6");
    dialogos().answer(zbt::ui::Answer::Ok, QString::fromUtf8(c.mensaje));
    Clic(c.bascula ? d->cmdTestBascula : d->cmdTestScanner);
    EXPECT_EQ(dialogos().prompts().last().text, QString::fromUtf8(c.mensaje));
    EXPECT_EQ(dialogos().prompts().last().title, "Error de comunicaciones");
    EXPECT_FALSE(d->Timer1->isActive());
    Clic(d->CancelarBoton);
    EXPECT_EQ(puerto_.CommPort(), 1) << "Cancelar puts back the applied port";
  }
}

// What "Aceptar" stored is what the next login applies: the scanner's port
// opens for the code boxes.
TEST_F(ConfigRS232, TrasUnNuevoIngresoElPuertoAbreParaCodigo) {
  auto d = Abrir();
  Escribir(d->Puertos, "COM5");
  d->chkUsarScannerSerial->setChecked(true);
  d->txtPrefijoScanner->setText("AB");
  Clic(d->AceptarBoton);
  EXPECT_EQ(d->result(), QDialog::Accepted);
  // Emptied so that the values checked below can come only from the store.
  Programa().CfgUsarScanner = false;
  Programa().CfgPrefijoScanner.clear();
  // A second port object, so nothing set on the dialog's port can make the check pass.
  zbt::serial::PuertoSerie nuevo{kApp};
  const ConfRs232 conf = CargarConfRs232();
  ASSERT_TRUE(AplicarConfRs232(nuevo, conf));
  EXPECT_EQ(Programa().CfgPrefijoScanner, "AB");
  EXPECT_TRUE(AbrirPuerto(nuevo, "codigo"));
  EXPECT_TRUE(nuevo.PortOpen());
  CerrarPuerto(nuevo);
}

}  // namespace
