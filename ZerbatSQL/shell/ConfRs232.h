#pragma once
// The serial-port settings of the workstation (per-user settings, section
// "COM"): the port, its line settings, and what the scanner and the scale on
// it send and expect.
#include <QString>
#include <QStringList>
#include <cstdint>

struct ConfRs232 {
  bool ConfigOk = false;
  QString Puerto = QStringLiteral("COM1");
  std::int32_t Baudios = 9600;
  std::uint8_t Bits = 8;
  QString Paridad = QStringLiteral("Ninguno");
  double Parada = 1;
  QString PrefijoScanner;
  bool UsarScannerSerrial = false;
  QString PedirPeso;
  bool EnviarEnter = false;
  bool UsarBasculaSerrial = false;
  QString UndMedBascula = QStringLiteral("Gr");

  // The number after "COM" (COM12 gives 12); 0 when there is none.
  int NumeroPuerto() const;
  // The parity letter (e, o, n, m, s); a null character for an unknown name.
  QChar LetraParidad() const;
  // Speed, parity letter, data bits and stop bits: "9600,n,8,1".
  QString Configuracion() const;
};

// Reads the stored settings. A value that cannot be used (not a number, a
// port without number, an unknown parity, data or stop bits the port cannot
// take) keeps its default, and its key is added to Invalidas.
ConfRs232 LeerConfRs232(QStringList* Invalidas = nullptr);

// One of the five port values ("Puerto", "Baudios", "Bits", "Paridad",
// "Parada") as typed or stored, checked: a port name with its number, a
// positive whole baud rate, 5 to 8 data bits, a parity of the table, 1, 1.5
// or 2 stop bits. False, and nothing changes, for a value the port cannot take.
bool FijarValorPuerto(ConfRs232& c, const QString& clave, const QString& valor);

// Writes the twelve keys, in the order the settings dialog writes them, so
// that LeerConfRs232 reads back the same values.
void GuardarConfRs232(const ConfRs232& c);

// The main window's first load step: reads the settings into the session
// values. Bad settings do not stop the program: the defaults apply and the
// user is told which keys to correct.
ConfRs232 CargarConfRs232();
