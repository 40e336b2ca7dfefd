// The scale and the scanner on the workstation's port, played on the other
// end of a pty pair while the counter-sales item dialog polls it: a scale
// that answers a request in time or late, one that streams frames among
// noise, kilograms and pounds, a product sold by the kilo; the scanner's
// prefix and end, a scan while browsing, one cut between two polls, and a
// reader that saves the scanned line at once.
#include <gtest/gtest.h>

#include <QLabel>

#include "AnfitrionPuerto.h"
#include "ParPty.h"
#include "TiqueteItems.h"
#include "ZerbatSQL/shell/ConfRs232.h"
#include "ZerbatSQL/shell/PuertoSerial.h"
#include "platform/settings/UserSettings.h"

using zbt::test::Pulsar;
using zbt::test::CancelarDocumento;

namespace {

class PuertoItemsCT : public zbt::test::TiqueteItems {
 protected:
  void SetUp() override {
    TiqueteItems::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(par_.listo()) << "socat did not make the pty pair";
    zbt::settings::SaveSetting("ZerbatSQL", "Puertos", "COM4", par_.programa());
    ConfRs232 conf;
    conf.Puerto = "COM4";
    ASSERT_TRUE(AplicarConfRs232(host_.puerto, conf));
    Programa().CfgUsarBascula = true;
    Programa().CfgUsarScanner = false;
    Programa().CfgEnviarEnter = true;
  }
  void Bascula(const char* pedido, const char* unidad) {
    Programa().CfgPedirPeso = QString::fromLatin1(pedido);
    Programa().CfgUndMedBascula = QString::fromLatin1(unidad);
  }
  // A new line of the code, F4 in its quantity: the scale is asked.
  static void Pesar(FrmItemsCT& d, const QString& codigo) {
    NuevaLinea(d, codigo);
    QTest::keyClick(d.Campos[2]->findChild<QLineEdit*>(), Qt::Key_F4);
  }
  zbt::test::ParPty par_;
  zbt::test::AnfitrionPuerto host_;
};

TEST_F(PuertoItemsCT, UnaBasculaQueRespondeAlPedido) {
  Bascula("P", "KG");
  auto v = Abrir({}, &host_);
  ASSERT_TRUE(v);
  Items(*v, [&](FrmItemsCT& d) {
    // Answering within the first poll: 1.5 kg of a product sold by the kilo.
    Pesar(d, QStringLiteral("GRANEL"));
    ASSERT_TRUE(d.TMP->isActive());
    EXPECT_EQ(par_.recibido(), QByteArray("P\r"));
    ASSERT_TRUE(par_.enviar("P  1.5\r\n"));
    QTRY_VERIFY(!d.TMP->isActive());
    EXPECT_EQ(d.Campos[2]->Texto().toDouble(), 1.5);
    EXPECT_FALSE(host_.puerto.PortOpen());
    EXPECT_EQ(d.focusWidget(), d.Campos[3]->findChild<QLineEdit*>()) << "a weight moves on";
    // Not answering within the first poll: the reading ends with 0; F4 again asks again.
    QTest::keyClick(d.Campos[2]->findChild<QLineEdit*>(), Qt::Key_F4);
    EXPECT_EQ(par_.recibido(), QByteArray("P\r"));
    QTRY_VERIFY(!d.TMP->isActive());
    EXPECT_EQ(d.Campos[2]->Texto().toDouble(), 0.0);
    EXPECT_FALSE(host_.puerto.PortOpen());
    QTest::keyClick(d.Campos[2]->findChild<QLineEdit*>(), Qt::Key_F4);
    EXPECT_EQ(par_.recibido(), QByteArray("P\r"));
    ASSERT_TRUE(par_.enviar("P  0.25\r\n"));
    QTRY_VERIFY(!d.TMP->isActive());
    EXPECT_EQ(d.Campos[2]->Texto().toDouble(), 0.25);
    // The weighed line is saved as any other.
    Pulsar(d.cmdBD[7]);
    EXPECT_FALSE(d.ItemNuevo);
  });
  EXPECT_EQ(Lineas("CodProducto, Cant, ValorUnit"), QStringList{"GRANEL|0.2500|20.0000"});
  CancelarDocumento(*v);
}

TEST_F(PuertoItemsCT, UnaBasculaQueEnviaTramas) {
  const struct {
    const char* unidad;
    const char* codigo;
    QByteArray primera, segunda;
    double cantidad;
  } casos[] = {
      {"KG", "GRANEL", "\x02ruido\r\nST,GS,Wt:+ 0.00,kg\r\nST,GS,Wt:+ 1.2", "5,kg\r\n", 1.25},
      {"KG", "TAL-5", "US,GS,Wt:+ 0.98,kg\r\n", "", 980},
      {"LB", "TAL-5", "ST,GS,Wt:+ 2", ",lb\r\n", 1000},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.primera.toStdString());
    Bascula("", c.unidad);
    auto v = Abrir({}, &host_);
    ASSERT_TRUE(v);
    Items(*v, [&](FrmItemsCT& d) {
      Pesar(d, QString::fromLatin1(c.codigo));
      ASSERT_TRUE(d.TMP->isActive());
      EXPECT_EQ(par_.recibido(200), QByteArray("\r")) << "an empty request with Enter is a lone carriage return";
      ASSERT_TRUE(par_.enviar(c.primera));
      if (!c.segunda.isEmpty()) {
        QTest::qWait(450);
        EXPECT_TRUE(d.TMP->isActive()) << "half a frame is no weight yet";
        ASSERT_TRUE(par_.enviar(c.segunda));
      }
      QTRY_VERIFY(!d.TMP->isActive());
      EXPECT_EQ(d.Campos[2]->Texto().toDouble(), c.cantidad);
      EXPECT_FALSE(host_.puerto.PortOpen());
    });
    CancelarDocumento(*v);
  }
}

TEST_F(PuertoItemsCT, ElEscaner) {
  Programa().CfgUsarScanner = true;
  Programa().CfgPrefijoScanner = QStringLiteral("#");
  auto v = Abrir({}, &host_);
  ASSERT_TRUE(v);
  Items(*v, [&](FrmItemsCT& d) {
    d.txtCodigo->setFocus();
    QTRY_VERIFY(host_.puerto.PortOpen());
    ASSERT_TRUE(d.TMP->isActive());
    // Without the prefix, or the prefix and its end alone: nothing.
    ASSERT_TRUE(par_.enviar("TAL-5\r#\r"));
    QTest::qWait(450);
    EXPECT_FALSE(d.ItemNuevo);
    // A scan while browsing starts a line; cut between two polls, it arrives whole.
    d.TMP->stop();
    ASSERT_TRUE(par_.enviar("#TAL"));
    QTest::qWait(150);
    d.TMP_Timer();
    EXPECT_FALSE(d.ItemNuevo);
    ASSERT_TRUE(par_.enviar("-5\r"));
    QTest::qWait(150);
    d.TMP_Timer();
    EXPECT_TRUE(d.ItemNuevo);
    EXPECT_EQ(d.txtCodigo->text(), "TAL-5");
    EXPECT_EQ(d.lblProducto->text(), "TALADRO BOSCH");
    // The quantity took the focus: the code box let the port go.
    QTRY_VERIFY(!host_.puerto.PortOpen());
    Pulsar(d.cmdBD[6]);

    // A reader that saves: the scan is a line of 1 at the list price.
    d.UsarLector = 2;
    d.txtCodigo->setFocus();
    QTRY_VERIFY(host_.puerto.PortOpen());
    ASSERT_TRUE(par_.enviar("#7706\r"));
    QTRY_COMPARE(Lineas("CodProducto, Cant, ValorUnit").join(","), QString("GRANEL|1.0000|20.0000"));
    EXPECT_FALSE(d.ItemNuevo);
  });
  CancelarDocumento(*v);
}

}  // namespace
