/*
 * Checks the serial port settings and moves them between the settings store and the program
 * globals. CargarConfRs232 calls LeerConfRs232, which starts from the defaults and takes over only
 * stored values that pass their check; it then copies the scanner and scale options to Programa()
 * and names the refused keys in one message. The port values go through FijarValorPuerto, which
 * changes its target only after the check. Saving and reading share the same key names, so a
 * change in one needs the same change in the other.
 */
#include "ConfRs232.h"

#include <functional>

#include "ZerbatSQL/contexto/Programa.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

namespace {

// Program and section under which the values are stored; with either changed, values saved before
// are no longer found.
const QString kPrograma = QStringLiteral("ZerbatSQL");
const QString kSeccion = QStringLiteral("COM");
// Stands for "not stored": no stored value can hold this character.
const QString kNoGuardado = QStringLiteral("\x01");

struct Paridad {
  const char* nombre;
  char letra;
};
// Ninguna and Ninguno both give 'n'. Names are compared exactly, so "par" in lower case is
// refused.
const Paridad kParidades[] = {{"Par", 'e'},     {"Impar", 'o'}, {"Ninguna", 'n'},
                              {"Ninguno", 'n'}, {"Marca", 'm'}, {"Espacio", 's'}};

// An empty text counts as false. Anything unrecognised gives no value, so the caller can tell a
// bad text from a stored false.
std::optional<bool> leerLogico(const QString& texto) {
  const QString t = texto.trimmed().toUpper();
  if (t == "TRUE" || t == "VERDADERO" || t == "-1" || t == "1") return true;
  if (t == "FALSE" || t == "FALSO" || t == "0" || t.isEmpty()) return false;
  return std::nullopt;
}

// The 'g' format drops trailing zeros: 1.0 becomes "1" and 1.5 stays "1.5".
QString numeroTexto(double n) { return QString::number(n, 'g', 6); }
QString logicoTexto(bool b) { return b ? QStringLiteral("Verdadero") : QStringLiteral("Falso"); }

// A number typed as text: error 13 or 6 counts as refused.
template <class F>
bool numero(const QString& v, F&& usar) {
  try {
    return usar(v.trimmed());
  } catch (const zbt::vb::VbError&) {
    return false;
  }
}

}  // namespace

int ConfRs232::NumeroPuerto() const {
  // Skips the first three characters: "COM3" gives 3. With no digits after them Val gives 0, which
  // FijarValorPuerto refuses.
  return static_cast<int>(zbt::vb::roundHalfEven(zbt::vb::Val(Puerto.mid(3))));
}

QChar ConfRs232::LetraParidad() const {
  for (const auto& p : kParidades)
    if (Paridad == QLatin1String(p.nombre)) return QLatin1Char(p.letra);
  // The null character marks an unknown name; FijarValorPuerto tests for it.
  return QChar();
}

QString ConfRs232::Configuracion() const {
  // For example, 9600 baud, Par, 8 bits and 1 stop bit give "9600,e,8,1".
  return QStringLiteral("%1,%2,%3,%4").arg(Baudios).arg(LetraParidad()).arg(Bits).arg(numeroTexto(Parada));
}

bool FijarValorPuerto(ConfRs232& c, const QString& clave, const QString& valor) {
  // A scratch object lets the port and parity checks reuse NumeroPuerto and LetraParidad while c
  // keeps its old value on refusal.
  ConfRs232 prueba;
  if (clave == QLatin1String("Puerto")) {
    prueba.Puerto = valor.trimmed();
    if (prueba.NumeroPuerto() < 1) return false;
    c.Puerto = prueba.Puerto;
    return true;
  }
  if (clave == QLatin1String("Paridad")) {
    prueba.Paridad = valor.trimmed();
    if (prueba.LetraParidad().isNull()) return false;
    c.Paridad = prueba.Paridad;
    return true;
  }
  if (clave == QLatin1String("Baudios")) return numero(valor, [&](const QString& v) {
      const double d = zbt::vb::CDbl(v);
      // CLng rounds, so comparing it with the unrounded number refuses fractions: 9600.5 rounds to
      // 9600 and differs. A number too large for CLng raises an error, which numero turns into a
      // refusal.
      if (d <= 0 || d != static_cast<double>(zbt::vb::CLng(v))) return false;
      c.Baudios = zbt::vb::CLng(v);
      return true;
    });
  if (clave == QLatin1String("Bits")) return numero(valor, [&](const QString& v) {
      const double d = zbt::vb::CDbl(v);
      if (d != 5 && d != 6 && d != 7 && d != 8) return false;
      c.Bits = static_cast<std::uint8_t>(d);
      return true;
    });
  if (clave == QLatin1String("Parada")) return numero(valor, [&](const QString& v) {
      const double p = zbt::vb::CDbl(v);
      // 1, 1.5 and 2 are exact in binary, so comparing doubles for equality works here.
      if (p != 1 && p != 1.5 && p != 2) return false;
      c.Parada = p;
      return true;
    });
  return false;
}

void GuardarConfRs232(const ConfRs232& c) {
  const std::pair<const char*, QString> claves[] = {
      {"ConfigOk", logicoTexto(c.ConfigOk)},
      {"Puerto", c.Puerto},
      {"Baudios", QString::number(c.Baudios)},
      {"Bits", QString::number(c.Bits)},
      {"Paridad", c.Paridad},
      {"Parada", numeroTexto(c.Parada)},
      {"PrefijoScanner", c.PrefijoScanner},
      {"PedirPeso", c.PedirPeso},
      {"EnviarEnter", logicoTexto(c.EnviarEnter)},
      {"UsarScannerSerrial", logicoTexto(c.UsarScannerSerrial)},
      {"UsarBasculaSerrial", logicoTexto(c.UsarBasculaSerrial)},
      {"UndMedBascula", c.UndMedBascula},
  };
  for (const auto& [clave, valor] : claves)
    zbt::settings::SaveSetting(kPrograma, kSeccion, QString::fromLatin1(clave), valor);
}

ConfRs232 LeerConfRs232(QStringList* Invalidas) {
  ConfRs232 c;
  QStringList malas;
  auto leer = [](const char* clave) { return zbt::settings::GetSetting(kPrograma, kSeccion, QString::fromLatin1(clave), kNoGuardado);
  };
  // Reads a key when stored; a value the check refuses leaves the default.
  auto tomar = [&](const char* clave, const std::function<bool(const QString&)>& aplicar) {
    const QString v = leer(clave);
    // A key that was never stored keeps its default and isn't reported as invalid. A stored empty
    // text does go on to the check.
    if (v == kNoGuardado) return;
    bool ok = false;
    try {
      ok = aplicar(v);
    } catch (const zbt::vb::VbError&) {
      ok = false;
    }
    if (!ok) malas << QString::fromLatin1(clave);
  };
  auto logico = [](bool& destino) {
    // Captures the field that destino refers to, so the returned function stays valid after logico
    // ends, as long as c lives.
    return [&destino](const QString& v) {
      const auto b = leerLogico(v);
      if (b) destino = *b;
      return b.has_value();
    };
  };
  tomar("ConfigOk", logico(c.ConfigOk));
  // Each key is checked on its own, so a refused Baudios doesn't discard a good Puerto.
  for (const char* clave : {"Puerto", "Baudios", "Bits", "Paridad", "Parada"})
    tomar(clave, [&](const QString& v) { return FijarValorPuerto(c, QString::fromLatin1(clave), v); });
  tomar("PrefijoScanner", [&](const QString& v) { c.PrefijoScanner = v; return true; });
  tomar("UsarScannerSerrial", logico(c.UsarScannerSerrial));
  tomar("PedirPeso", [&](const QString& v) { c.PedirPeso = v; return true; });
  tomar("EnviarEnter", logico(c.EnviarEnter));
  tomar("UsarBasculaSerrial", logico(c.UsarBasculaSerrial));
  tomar("UndMedBascula", [&](const QString& v) { c.UndMedBascula = v; return true; });
  if (Invalidas) *Invalidas = malas;
  return c;
}

ConfRs232 CargarConfRs232() {
  QStringList malas;
  const ConfRs232 c = LeerConfRs232(&malas);
  auto& g = Programa();
  // The globals are set before the message is shown. The port values themselves aren't copied
  // there; the caller gets them in the result.
  g.CfgUsarScanner = c.UsarScannerSerrial;
  g.CfgUsarBascula = c.UsarBasculaSerrial;
  g.CfgPrefijoScanner = c.PrefijoScanner;
  g.CfgPedirPeso = c.PedirPeso;
  g.CfgUndMedBascula = c.UndMedBascula;
  g.CfgEnviarEnter = c.EnviarEnter;
  if (!malas.isEmpty())
    zbt::ui::message(QStringLiteral("La configuración del puerto serial tiene valores no válidos (%1). Se usarán los "
                                    "valores predeterminados; corríjalos en Herramientas - Configuracion - Protocolo RS232.")
                         .arg(malas.join(QStringLiteral(", "))),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation, QStringLiteral("ZerbatSQL"));
  return c;
}
