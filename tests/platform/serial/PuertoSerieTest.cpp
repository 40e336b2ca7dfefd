/*
 * Checks how line settings are read from text, how a port number leads to a device, and how text
 * passes through an open port. The device path comes from the stored settings, section Puertos
 * with a key such as COM3, so a test saves it before it selects that number. The last test puts a
 * pseudo-terminal pair in place of real hardware: the port opens one end while the test writes and
 * reads at the other.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "ParPty.h"
#include "platform/serial/Configuracion.h"
#include "platform/serial/PuertoSerie.h"
#include "platform/settings/UserSettings.h"

using namespace zbt::serial;

namespace {

// Settings are saved and looked up under this name, so SaveSetting() and PuertoSerie must be given
// the same one.
const QString kApp = QStringLiteral("PruebaSerie");

class PuertoSerie_ : public ::testing::Test {
 protected:
  // The path holds for the whole process and for QSettings objects made afterwards, so it is set
  // before the test body runs. Each test has a fixture and directory of its own, and a device
  // saved by one does not reach the next.
  void SetUp() override { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.filePath("config")); }
  QTemporaryDir dir_;
};

}  // namespace

TEST(ConfiguracionSerie, SettingsTextsThePortTakesAndRefuses) {
  // Rows that must be refused give only the first two members; the others are zeroed and not
  // compared, because the loop moves on once there is no result.
  struct Caso {
    const char* texto;
    bool valida;
    qint32 baudios;
    QSerialPort::Parity paridad;
    QSerialPort::DataBits bits;
    QSerialPort::StopBits parada;
  } casos[] = {
      {"9600,n,8,1", true, 9600, QSerialPort::NoParity, QSerialPort::Data8, QSerialPort::OneStop},
      {"19200,E,7,2", true, 19200, QSerialPort::EvenParity, QSerialPort::Data7, QSerialPort::TwoStop},
      {"4800,o,5,1.5", true, 4800, QSerialPort::OddParity, QSerialPort::Data5, QSerialPort::OneAndHalfStop},
      {"1200,m,6,1", true, 1200, QSerialPort::MarkParity, QSerialPort::Data6, QSerialPort::OneStop},
      {"2400,s,8,1", true, 2400, QSerialPort::SpaceParity, QSerialPort::Data8, QSerialPort::OneStop},
      {"9600,x,8,1", false},
      {"9600,n,9,1", false},
      {"9600,n,4,1", false},
      {"9600,n,8,3", false},
      {"rapido,n,8,1", false},
      {"0,n,8,1", false},
      {"9600,n,8", false},
      {"", false},
  };
  for (const auto& c : casos) {
    const auto l = leerConfiguracion(QString::fromLatin1(c.texto));
    ASSERT_EQ(l.has_value(), c.valida) << c.texto;
    if (!l) continue;
    EXPECT_EQ(l->baudios, c.baudios) << c.texto;
    EXPECT_EQ(l->paridad, c.paridad) << c.texto;
    EXPECT_EQ(l->bits, c.bits) << c.texto;
    EXPECT_EQ(l->parada, c.parada) << c.texto;
  }
}

TEST_F(PuertoSerie_, PortNumbersMapToBuiltInPortsUnlessASettingNamesTheDevice) {
  // Numbers count from 1 and the built-in devices from 0, so 12 is ttyS11. Number 0 has no device
  // and gives an empty path.
  EXPECT_EQ(dispositivoPuerto(kApp, 1), "/dev/ttyS0");
  EXPECT_EQ(dispositivoPuerto(kApp, 12), "/dev/ttyS11");
  EXPECT_EQ(dispositivoPuerto(kApp, 0), "");
  zbt::settings::SaveSetting(kApp, "Puertos", "COM3", "/dev/ttyUSB0");
  EXPECT_EQ(dispositivoPuerto(kApp, 3), "/dev/ttyUSB0");
  PuertoSerie p(kApp);
  EXPECT_FALSE(p.setCommPort(0));
  // The refused 0 leaves the port at 1, where it started.
  EXPECT_EQ(p.CommPort(), 1);
  ASSERT_TRUE(p.setCommPort(3));
  EXPECT_EQ(p.Dispositivo(), "/dev/ttyUSB0");
  EXPECT_FALSE(p.setSettings("9600,q,8,1"));
  // q names no parity, so the whole text is refused and the initial settings stay.
  EXPECT_EQ(p.Settings(), "9600,n,8,1");
}

TEST_F(PuertoSerie_, AMissingDeviceDoesNotOpen) {
  zbt::settings::SaveSetting(kApp, "Puertos", "COM2", dir_.filePath("no-existe"));
  PuertoSerie p(kApp);
  ASSERT_TRUE(p.setCommPort(2));
  EXPECT_FALSE(p.setPortOpen(true));
  EXPECT_FALSE(p.PortOpen());
  // A port that failed to open answers with an empty text and false, not with an exception.
  EXPECT_EQ(p.Input(), "");
  EXPECT_FALSE(p.Output("W"));
}

TEST_F(PuertoSerie_, TextGoesBothWaysAndInputEmptiesTheBuffer) {
  zbt::test::ParPty par;
  ASSERT_TRUE(par.listo()) << "socat did not make the pty pair";
  zbt::settings::SaveSetting(kApp, "Puertos", "COM4", par.programa());
  PuertoSerie p(kApp);
  ASSERT_TRUE(p.setCommPort(4));
  // A pseudo-terminal takes the speed but no parity or data bits but 8.
  ASSERT_TRUE(p.setSettings("19200,n,8,1"));
  ASSERT_TRUE(p.setPortOpen(true)) << p.LastError().toStdString();
  EXPECT_FALSE(p.setCommPort(5)) << "the number cannot change while open";
  EXPECT_TRUE(p.setSettings("9600,n,8,1")) << "an open port takes new line settings";
  EXPECT_FALSE(p.setSettings("9600,e,7,1")) << "settings the device refuses are not kept";
  // The settings accepted while open are in force, not the 19200 from before opening.
  EXPECT_EQ(p.Settings(), "9600,n,8,1");

  ASSERT_TRUE(p.Output(QStringLiteral("P\r")));
  EXPECT_EQ(par.recibido(), QByteArray("P\r"));

  ASSERT_TRUE(par.enviar("7701234567890\r"));
  // Bytes may arrive in several pieces, so the helper is told the end mark to read up to.
  EXPECT_EQ(zbt::test::leerHasta(p, "\r"), "7701234567890\r");
  EXPECT_EQ(p.Input(), "") << "what was read is gone";

  // Windows-1252 text from the device reads as the same characters.
  ASSERT_TRUE(par.enviar("A\xD1O\n"));
  // The byte D1 is Ñ in Windows-1252; followed by O it would not be valid UTF-8.
  EXPECT_EQ(zbt::test::leerHasta(p, "\n"), QStringLiteral("AÑO\n"));

  ASSERT_TRUE(p.setPortOpen(false));
  EXPECT_FALSE(p.PortOpen());
  EXPECT_TRUE(p.setPortOpen(false)) << "closing a closed port is no failure";
}
