/*
 * Turns a settings text into typed line settings and a port number into a device path. Parsing is
 * all or nothing: each of the four parts is checked in turn, and the first bad one gives an empty
 * result instead of a partly filled one. Parity and stop bits are looked up in small tables, which
 * also define what is accepted.
 */
#include "Configuracion.h"

#include <QStringList>

#include "platform/settings/UserSettings.h"

namespace zbt::serial {

namespace {

struct LetraParidad {
  char letra;
  QSerialPort::Parity paridad;
};
// The letters must be lower case, because the text is lowered before the lookup.
constexpr LetraParidad kParidades[] = {{'e', QSerialPort::EvenParity},
                                       {'o', QSerialPort::OddParity},
                                       {'n', QSerialPort::NoParity},
                                       {'m', QSerialPort::MarkParity},
                                       {'s', QSerialPort::SpaceParity}};

struct Parada {
  const char* texto;
  QSerialPort::StopBits bits;
};
constexpr Parada kParadas[] = {{"1", QSerialPort::OneStop}, {"1.5", QSerialPort::OneAndHalfStop},
                               {"2", QSerialPort::TwoStop}};

}  // namespace

std::optional<LineaSerie> leerConfiguracion(const QString& texto) {
  const QStringList partes = texto.split(QLatin1Char(','));
  if (partes.size() != 4) return std::nullopt;
  LineaSerie l;
  bool ok = false;
  l.baudios = partes[0].trimmed().toInt(&ok);
  if (!ok || l.baudios <= 0) return std::nullopt;

  const QString letra = partes[1].trimmed().toLower();
  // The whole part must equal one letter, so "n" or "N" is accepted and "none" is not.
  const auto* p = std::find_if(std::begin(kParidades), std::end(kParidades),
                               [&](const LetraParidad& x) { return letra == QLatin1Char(x.letra); });
  if (p == std::end(kParidades)) return std::nullopt;
  l.paridad = p->paridad;

  const int bits = partes[2].trimmed().toInt(&ok);
  if (!ok || bits < 5 || bits > 8) return std::nullopt;
  // The cast holds because the Qt constants Data5 to Data8 have the values 5 to 8, the range just
  // checked.
  l.bits = static_cast<QSerialPort::DataBits>(bits);

  const QString parada = partes[3].trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
  // Stop bits are compared as text, not as a number: "1.5" matches, "1.50" does not.
  const auto* s = std::find_if(std::begin(kParadas), std::end(kParadas),
                               [&](const Parada& x) { return parada == QLatin1String(x.texto); });
  if (s == std::end(kParadas)) return std::nullopt;
  l.parada = s->bits;
  return l;
}

QString dispositivoPuerto(const QString& aplicacion, int numero) {
  if (numero < 1) return {};
  // Port numbers start at 1 and the built-in devices at 0, so number 3 is looked up as COM3 and
  // defaults to /dev/ttyS2.
  const QString porDefecto = QStringLiteral("/dev/ttyS%1").arg(numero - 1);
  return settings::GetSetting(aplicacion, QStringLiteral("Puertos"), QStringLiteral("COM%1").arg(numero), porDefecto);
}

}  // namespace zbt::serial
