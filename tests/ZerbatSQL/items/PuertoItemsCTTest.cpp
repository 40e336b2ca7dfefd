// The scale and the scanner on the workstation's port, played on the other
// end of a pty pair while the counter-sales item dialog polls it: a scale
// that answers a request in time or late, one that streams frames among
// noise, kilograms and pounds, a product sold by the kilo; the scanner's
// prefix and end, a scan while browsing, one cut between two polls, and a
// reader that saves the scanned line at once.
#include <gtest/gtest.h>

#include <QLabel>

#include "AnfitrionPuerto.h"
#include "Esperar.h"
#include "ParPty.h"
#include "TiqueteItems.h"
#include "ZerbatSQL/shell/ConfRs232.h"
#include "ZerbatSQL/shell/PuertoSerial.h"
#include "platform/settings/UserSettings.h"

using zbt::test::CancelarDocumento;
using zbt::test::Esperar;
using zbt::test::Pulsar;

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
  // The dialog's first poll after the request, run by the test once the
  // answer (its bytes) waits at the port, or with none: the answer is in
  // time or not by the test's word, not by how fast the machine relays it.
  // The poll's timer was armed at the request; it stays armed, beyond reach.
  void PrimerSondeo(FrmItemsCT& d, const QByteArray& respuesta) {
    ASSERT_TRUE(d.TMP->isActive());
    d.TMP->setInterval(zbt::test::ParPty::kSinSondeos);
    EXPECT_EQ(par_.recibido(), QByteArray("P\r"));
    if (!respuesta.isEmpty()) {
      ASSERT_TRUE(par_.enviar(respuesta));
      ASSERT_TRUE(par_.enEspera(int(respuesta.size())));
    }
    d.TMP_Timer();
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
    EXPECT_EQ(d.TMP->interval(), 200) << "polled every 200 ms";
    PrimerSondeo(d, "P  1.5\r\n");
    EXPECT_FALSE(d.TMP->isActive());
    EXPECT_EQ(d.Campos[2]->Texto().toDouble(), 1.5);
    EXPECT_FALSE(host_.puerto.PortOpen());
    EXPECT_EQ(d.focusWidget(), d.Campos[3]->findChild<QLineEdit*>()) << "a weight moves on";
    // Not answering within the first poll: the reading ends with 0; F4 again asks again.
    QTest::keyClick(d.Campos[2]->findChild<QLineEdit*>(), Qt::Key_F4);
    PrimerSondeo(d, {});
    EXPECT_FALSE(d.TMP->isActive());
    EXPECT_EQ(d.Campos[2]->Texto().toDouble(), 0.0);
    EXPECT_FALSE(host_.puerto.PortOpen());
    QTest::keyClick(d.Campos[2]->findChild<QLineEdit*>(), Qt::Key_F4);
    PrimerSondeo(d, "P  0.25\r\n");
    EXPECT_FALSE(d.TMP->isActive());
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
      EXPECT_EQ(par_.recibido(), QByteArray("\r")) << "an empty request with Enter is a lone carriage return";
      ASSERT_TRUE(par_.enviar(c.primera));
      if (!c.segunda.isEmpty()) {
        QTest::qWait(450);
        EXPECT_TRUE(d.TMP->isActive()) << "half a frame is no weight yet";
        ASSERT_TRUE(par_.enviar(c.segunda));
      }
      ASSERT_TRUE(Esperar([&] { return !d.TMP->isActive(); })) << "the frames give a weight";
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
    ASSERT_TRUE(Esperar([&] { return host_.puerto.PortOpen(); }));
    ASSERT_TRUE(d.TMP->isActive());
    // Without the prefix, or the prefix and its end alone: nothing. The
    // polls are the test's from here, each once its bytes wait at the port.
    d.TMP->setInterval(zbt::test::ParPty::kSinSondeos);
    const auto sondeo = [&] { d.TMP_Timer(); };
    ASSERT_TRUE(par_.enviarYSondear("TAL-5\r#\r", sondeo));
    EXPECT_FALSE(d.ItemNuevo);
    // A scan while browsing starts a line; cut between two polls, it arrives whole.
    ASSERT_TRUE(par_.enviarYSondear("#TAL", sondeo));
    EXPECT_FALSE(d.ItemNuevo);
    ASSERT_TRUE(par_.enviarYSondear("-5\r", sondeo));
    EXPECT_TRUE(d.ItemNuevo);
    EXPECT_EQ(d.txtCodigo->text(), "TAL-5");
    EXPECT_EQ(d.lblProducto->text(), "TALADRO BOSCH");
    // The quantity took the focus: the code box let the port go.
    ASSERT_TRUE(Esperar([&] { return !host_.puerto.PortOpen(); }));
    Pulsar(d.cmdBD[6]);

    // A reader that saves: the scan is a line of 1 at the list price.
    d.UsarLector = 2;
    d.txtCodigo->setFocus();
    ASSERT_TRUE(Esperar([&] { return host_.puerto.PortOpen(); }));
    ASSERT_TRUE(par_.enviar("#7706\r"));
    ASSERT_TRUE(Esperar([&] { return Lineas("CodProducto, Cant, ValorUnit") == QStringList{"GRANEL|1.0000|20.0000"}; }))
        << Lineas("CodProducto, Cant, ValorUnit").join(",").toStdString();
    EXPECT_FALSE(d.ItemNuevo);
  });
  CancelarDocumento(*v);
}

}  // namespace
