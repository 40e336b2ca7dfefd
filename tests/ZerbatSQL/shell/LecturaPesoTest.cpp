/*
 * Checks how text from a scale becomes a weight, and how the serial port is opened, polled and
 * closed around it. Two readers are covered: LeerPeso for a scale that answers a request, and
 * LeerPesoGS for one that sends frames without pause. The first tests pass plain text; the later
 * ones send bytes through a pair of pseudo-terminals, so pieces can arrive apart. Request text,
 * unit and the flags for scale, scanner and Enter are program globals, and must be set before a
 * port is opened or a text read.
 */
#include <gtest/gtest.h>

#include <QTimer>

#include "EntornoShell.h"
#include "ParPty.h"
#include "ZerbatSQL/shell/LecturaPeso.h"
#include "ZerbatSQL/shell/PuertoSerial.h"
#include "platform/serial/PuertoSerie.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/StatusBar.h"

using LecturaPeso_ = EntornoShell;

namespace {

void bascula(const QString& pedir, const QString& unidad) {
  Programa().CfgPedirPeso = pedir;
  Programa().CfgUndMedBascula = unidad;
}

}  // namespace

// The weight is taken to grams and divided by the divisor: 2 kg gives 2000, 2 lb at 500 grams each
// over 500 gives 2, and 750 g over 250 gives 3. A divisor of 0 acts as 1. A missing request
// letter, a negative number or no number gives 0.
TEST_F(LecturaPeso_, RequestedScaleReadings) {
  struct Caso {
    const char* pedir;
    const char* unidad;
    QString lectura;
    int divisor;
    float peso;
    QString limpia;
  } casos[] = {
      {"W", "KG", "W 2\r\n", 1, 2000, "W 2"},
      {"W", "LB", "W 2", 500, 2, "W 2"},
      {"W", "Gr", "W 750", 250, 3, "W 750"},
      {"W", "kg", "\tW 1.25 \x0b\x0c", 1, 1250, "W 1.25"},
      // The rightmost mark is the decimal point, whatever the workstation uses.
      {"W", "KG", "W 1,25", 1, 1250, "W 1,25"},
      {"W", "KG", "W 1.250,5", 1, 1250500, "W 1.250,5"},
      {"W", "KG", "X 2", 1, 0, "X 2"},
      {"W", "KG", "W -3", 1, 0, "W -3"},
      {"W", "KG", "W", 1, 0, "W"},
      {"W", "KG", "W abc", 1, 0, "W abc"},
      {"W", "Gr", "W 750", 0, 750, "W 750"},
      {"", "Gr", " 40 \r\n", 1, 40, "40"},
  };
  for (const auto& c : casos) {
    bascula(c.pedir, c.unidad);
    QString texto = c.lectura;
    EXPECT_FLOAT_EQ(LeerPeso(texto, static_cast<std::int16_t>(c.divisor)), c.peso) << c.lectura.toStdString();
    // The text is cleaned in place, blanks and control characters at its ends removed, even when
    // no weight was found.
    EXPECT_EQ(texto, c.limpia);
  }
}

// The first frame with a weight above zero wins: 0.00 is passed over for 1.25, and 2.5 is taken
// before 9. Frames marked NT or with a minus sign give 0. In a frame the comma ends the number, so
// 1,5 reads as 1 kg, 1000.
TEST_F(LecturaPeso_, StreamingScaleReadings) {
  struct Caso {
    const char* unidad;
    QString lectura;
    int divisor;
    float peso;
  } casos[] = {
      {"KG", "ST,GS,Wt:+ 0.00,kg\r\nST,GS,Wt:+ 1.25,kg\r\n", 1, 1250},
      {"KG", "US,GS,Wt:+ 0.98,kg\r\n", 1, 980},
      {"LB", "GS,Wt:+ 2,lb", 500, 2},
      {"KG", "ST,GS,Wt:- 1.25,kg\r\n", 1, 0},
      {"KG", "ST,NT,Wt:+ 1.25,kg\r\n", 1, 0},
      {"KG", "ruido\r\nST,GS,Wt:+ 2.5,kg\r\nST,GS,Wt:+ 9,kg\r\n", 1, 2500},
      {"KG", "ST,GS,Wt:+ 1,5,kg\r\n", 1, 1000},
  };
  for (const auto& c : casos) {
    bascula("", c.unidad);
    // No event loop runs here, so an inactive timer afterwards was stopped by the reader.
    QTimer timer;
    timer.start(200);
    QString texto = c.lectura;
    EXPECT_FLOAT_EQ(LeerPesoGS(texto, nullptr, &timer, static_cast<std::int16_t>(c.divisor)), c.peso)
        << c.lectura.toStdString();
    EXPECT_EQ(timer.isActive(), c.peso == 0) << "the timer stops only on a weight";
  }
}

// Plays the scale on one end of a pty pair; the program's port is the other
// end, polled as the weighing windows do.
class BasculaSerial_ : public EntornoShell {
 protected:
  void SetUp() override {
    EntornoShell::SetUp();
    ASSERT_TRUE(par_.listo()) << "socat did not make the pty pair";
    // Points the name COM2 to the program's end of the pair, under the same application name the
    // port object is built with.
    zbt::settings::SaveSetting("ZerbatSQL", "Puertos", "COM2", par_.programa());
    ConfRs232 conf;
    conf.Puerto = "COM2";
    ASSERT_TRUE(AplicarConfRs232(puerto_, conf));
    Programa().CfgUsarBascula = true;
  }
  // One poll of the window's timer: what arrived is added to its text.
  QString sondear(QString& texto, const QString& espera) {
    // The text grows from one poll to the next, as a frame may need several; espera marks the end
    // of the piece awaited.
    texto += zbt::test::leerHasta(puerto_, espera);
    return texto;
  }
  zbt::test::ParPty par_;
  zbt::serial::PuertoSerie puerto_{QStringLiteral("ZerbatSQL")};
};

TEST_F(BasculaSerial_, ARequestIsSentAndTheAnswerReadWhole) {
  bascula("P", "KG");
  Programa().CfgEnviarEnter = true;
  ASSERT_TRUE(AbrirPuerto(puerto_, "peso"));
  // Opening for weighing sends the configured request by itself, followed by a carriage return
  // when Enter is set.
  EXPECT_EQ(par_.recibido(), QByteArray("P\r"));
  ASSERT_TRUE(par_.enviar("P  1.5\r\n"));
  QString texto;
  sondear(texto, "\n");
  EXPECT_FLOAT_EQ(LeerPeso(texto, 1), 1500);
  CerrarPuerto(puerto_);
  EXPECT_FALSE(puerto_.PortOpen());
}

// Cuts frames at awkward places, such as 1.2 and 5: read too early, that would weigh 1200 instead
// of 1250.
TEST_F(BasculaSerial_, StreamedFramesSplitAcrossReadsWithNoiseInKgAndLb) {
  struct Caso {
    const char* unidad;
    QByteArray primera;
    QByteArray segunda;
    int divisor;
    float peso;
  } casos[] = {
      {"KG", "ST,GS,Wt:+ 0.00,kg\r\nST,GS,Wt:+ 1.2", "5,kg\r\n", 1, 1250},
      {"KG", "\x02#ruido\r\nUS,GS,W", "t:+ 0.98,kg\r\n", 1, 980},
      {"LB", "ST,GS,Wt:+ 2", ",lb\r\n", 500, 2},
      {"KG", "ST,GS,Wt:+ 3.5,kg\r\n", "", 1000, 3.5},
  };
  for (const auto& c : casos) {
    bascula("", c.unidad);
    // Opened again for each case, because a weight found closes the port.
    ASSERT_TRUE(puerto_.setPortOpen(true));
    QTimer timer;
    timer.start(200);
    QString texto;
    ASSERT_TRUE(par_.enviar(c.primera));
    sondear(texto, QString::fromLatin1(c.primera.right(1)));
    const std::int16_t divisor = static_cast<std::int16_t>(c.divisor);
    // An empty second piece means that the whole frame came at once.
    if (!c.segunda.isEmpty()) {
      EXPECT_EQ(LeerPesoGS(texto, &puerto_, &timer, divisor), 0) << "half a frame is no weight";
      EXPECT_TRUE(timer.isActive());
      // Port and timer must stay on after half a frame, or the rest would never be read.
      EXPECT_TRUE(puerto_.PortOpen());
      ASSERT_TRUE(par_.enviar(c.segunda));
      sondear(texto, "\n");
    }
    EXPECT_FLOAT_EQ(LeerPesoGS(texto, &puerto_, &timer, divisor), c.peso) << c.primera.toStdString();
    EXPECT_FALSE(timer.isActive());
    EXPECT_FALSE(puerto_.PortOpen());
  }
}

// The purpose, in any mix of capitals, chooses which setting must be on: the scale's for PESO and
// the scanner's for CODIGO. An unknown purpose is refused.
TEST_F(BasculaSerial_, OpeningForAPurpose) {
  bascula("", "KG");
  Programa().CfgEnviarEnter = true;
  ASSERT_TRUE(AbrirPuerto(puerto_, "PESO"));
  EXPECT_EQ(par_.recibido(), QByteArray("\r")) << "an empty request with Enter sends a lone carriage return";
  CerrarPuerto(puerto_);

  Programa().CfgUsarScanner = false;
  EXPECT_FALSE(AbrirPuerto(puerto_, "CODIGO"));
  EXPECT_FALSE(puerto_.PortOpen());
  Programa().CfgUsarScanner = true;
  EXPECT_TRUE(AbrirPuerto(puerto_, "codigo"));
  EXPECT_TRUE(AbrirPuerto(puerto_, "PESO")) << "weighing shares the port the scanner opened";
  EXPECT_TRUE(puerto_.PortOpen());
  CerrarPuerto(puerto_);

  QStringList estado;
  // Installed after the scanner's refusal above, so the list compared below holds just the two
  // refusals that follow, each shown in panel 1.
  zbt::ui::setStatusSink([&](const QString& t, int panel) { estado << QString::number(panel) + ":" + t; });
  EXPECT_FALSE(AbrirPuerto(puerto_, "X"));
  Programa().CfgUsarBascula = false;
  EXPECT_FALSE(AbrirPuerto(puerto_, "PESO"));
  EXPECT_FALSE(puerto_.PortOpen());
  zbt::ui::setStatusSink(nullptr);
  EXPECT_EQ(estado, (QStringList{"1:No está preparado para recibir [X] por puerto Serial",
                                 "1:No está configurado para recibir peso por puerto Serial"}));
}
