/*
 * Checks the program-wide helpers that other windows lean on: filter operators, shortcut letters,
 * password decoding, regional settings and the debug switch. The first two are loaded into the
 * global program object and then looked up there, so the loading call has to come first. Each test
 * begins with settings in a temporary folder and globals reset, which is what lets the default
 * password key be checked before another is saved.
 */
#include <gtest/gtest.h>

#include "EntornoShell.h"
#include "ZerbatSQL/shell/ConfigRegional.h"
#include "ZerbatSQL/shell/DescifrarClave.h"
#include "ZerbatSQL/contexto/OperadoresFiltro.h"
#include "ZerbatSQL/shell/Preferencias.h"
#include "ZerbatSQL/shell/TeclasAtajo.h"
#include "platform/settings/UserSettings.h"
#include "platform/text/Windows1252.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/StatusBar.h"

using Globales_ = EntornoShell;

// An unknown title gives slot 0, the same as Mayor Que, so the status bar text is what tells the
// two apart. An empty title is a valid entry with its own slot, 8.
TEST_F(Globales_, FilterOperatorsAreFoundByTitleInAnyCase) {
  CargarOperadoresFiltro();
  QStringList estados;
  // The sink refers to a local list, so it is removed at the end of the test, before that list is
  // gone.
  zbt::ui::setStatusSink([&](const QString& t, int) { estados << t; });
  struct Caso {
    const char* titulo;
    int slot;
  } casos[] = {{"Mayor Que", 0}, {"contiene", 7}, {"COMIENZA POR", 6}, {"Diferente", 5}, {"", 8}};
  for (const auto& c : casos) EXPECT_EQ(IndiceOperador(c.titulo), c.slot) << c.titulo;
  EXPECT_TRUE(estados.isEmpty());
  EXPECT_EQ(IndiceOperador("Entre"), 0);
  EXPECT_EQ(estados, QStringList{"Hay un error en la aplicación de un filtro"});
  const auto& contiene = Programa().OperadoresFiltro[7];
  EXPECT_EQ(contiene.OperadorSQL, "LIKE");
  // The prefix and suffix surround the value: searching for ana compares with %ana%.
  EXPECT_EQ(contiene.PrefijoValor, "%");
  EXPECT_EQ(contiene.SufijoValor, "%");
  EXPECT_EQ(Programa().OperadoresFiltro[4].TiposCampo, "TEXTO, NUMERO, FECHA, LOGICO");
  zbt::ui::setStatusSink(nullptr);
}

TEST_F(Globales_, ShortcutLettersFollowTheToolbarCommands) {
  CargarTeclasAtajo();
  auto texto = [](const std::array<int, 16>& t) {
    QString s;
    for (int k : t) s += k ? QChar(k) : QChar('-');
    return s;
  };
  EXPECT_EQ(texto(Programa().TeclasAtajo), "PASUNEDGYB-I----");
  EXPECT_EQ(texto(Programa().TeclasAtajoCtrl), "PASUNEDG-Y-B----");
}

namespace {
// The stored form of a password, as the mail window writes it.
QString cifrar(const QString& plano, const QString& clave) {
  // Works on Windows-1252 bytes, where an accented letter takes one byte, so text and key advance
  // together. Each byte is combined by exclusive or with the key, repeated as needed, and written
  // as two hexadecimal digits: a (61) with k (6B) gives 0A.
  const QByteArray p = zbt::text::toWindows1252(plano);
  const QByteArray k = zbt::text::toWindows1252(clave);
  QString out;
  for (int i = 0; i < p.size(); ++i)
    out += QString("%1").arg(static_cast<unsigned char>(p[i]) ^ static_cast<unsigned char>(k[i % k.size()]), 2, 16,
                             QChar('0')).toUpper();
  return out;
}
}  // namespace

TEST_F(Globales_, StoredPasswordsDecodeWithTheKeyOfTheSettings) {
  const QString clave = QString::fromUtf8("#ú%&?!=Q");
  EXPECT_EQ(ClaveDescifrado(), clave);
  EXPECT_EQ(DescifrarClave(""), "");
  // Nine characters: the ninth is combined with the first key character again.
  const QString plano = QString::fromUtf8("contraseñ9");
  EXPECT_EQ(DescifrarClave(cifrar(plano, clave)), plano);
  // Three digits: the last one alone makes the second character.
  EXPECT_EQ(DescifrarClave("23F"), QString(QChar(0)) + zbt::text::fromWindows1252(QByteArray(1, char(0x0F ^ 0xFA))));
  // A pair that starts with a non-digit reads as 0; one that ends with one reads its first digit.
  EXPECT_EQ(DescifrarClave("ZZ4G", "AB"), QString("A") + QChar(0x04 ^ 'B'));
  // An installation may change the key.
  zbt::settings::SaveSetting("ZerbatSQL", "Opciones", "ClaveCorreo", "k");
  // Called without a key, so the one just saved in the settings is used.
  EXPECT_EQ(DescifrarClave(cifrar("abc", "k")), "abc");
}

TEST_F(Globales_, RegionalSettingsAndMachineIdentity) {
  EXPECT_EQ(LeerConfigRegional(kLocaleSeparadorFecha), "/");
  EXPECT_EQ(LeerConfigRegional(kLocaleFormatoFechaCorta).toUpper(), "DD/MM/YYYY");
  EXPECT_EQ(LeerConfigRegional(kLocaleSeparadorDecimal).size(), 1);
  // An identifier the program doesn't know gives an empty text.
  EXPECT_EQ(LeerConfigRegional(9999), "");
  const QString serie = SerieDisco();
  bool ok = false;
  serie.toInt(&ok);
  // The serial is handled as text but must fit an int, and asking twice must give the same one.
  EXPECT_TRUE(ok) << serie.toStdString();
  EXPECT_EQ(SerieDisco(), serie);
}

// Each side is set once and read through the other, which shows that both names reach the same
// switch.
TEST_F(Globales_, DebugModeIsTheProgramWideSwitch) {
  Programa().EnDepuracion = true;
  EXPECT_TRUE(zbt::ui::debugMode());
  zbt::ui::setDebugMode(false);
  EXPECT_FALSE(Programa().EnDepuracion);
}
