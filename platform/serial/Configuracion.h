#pragma once
// The line settings of a serial port written as the classic settings text
// "speed,parity,data,stop" (9600,n,8,1), and where a port number lives on
// this machine.
#include <QSerialPort>
#include <QString>
#include <optional>

namespace zbt::serial {

struct LineaSerie {
  qint32 baudios = 9600;
  QSerialPort::Parity paridad = QSerialPort::NoParity;
  QSerialPort::DataBits bits = QSerialPort::Data8;
  QSerialPort::StopBits parada = QSerialPort::OneStop;
};

// Reads "9600,n,8,1": parity letters e, o, n, m, s (any case); data bits 5
// to 8; stop bits 1, 1.5 or 2. Nothing for a text the port cannot take.
std::optional<LineaSerie> leerConfiguracion(const QString& texto);

// The device that stands for port number n: the per-user setting of the
// application, section "Puertos", key "COMn" (for example /dev/ttyUSB0);
// without one, the machine's n-th built-in port /dev/ttyS(n-1). Empty for a
// number below 1.
QString dispositivoPuerto(const QString& aplicacion, int numero);

}  // namespace zbt::serial
