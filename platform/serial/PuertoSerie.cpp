/*
 * Drives a serial port through number, settings, open state, output and input, reporting failure
 * by return value instead of raising. The number has to be chosen while the port is closed;
 * settings can change at any time and reach an open port at once. Text travels as Windows-1252
 * bytes in both directions.
 */
#include "PuertoSerie.h"

#include "platform/serial/Configuracion.h"
#include "platform/text/Windows1252.h"

namespace zbt::serial {

namespace {

constexpr int kEsperaEscrituraMs = 1000;

// Stops at the first setting the port refuses; those before it stay applied.
bool aplicar(QSerialPort& puerto, const LineaSerie& l) {
  return puerto.setBaudRate(l.baudios) && puerto.setParity(l.paridad) && puerto.setDataBits(l.bits) &&
         puerto.setStopBits(l.parada) && puerto.setFlowControl(QSerialPort::NoFlowControl);
}

}  // namespace

PuertoSerie::PuertoSerie(const QString& aplicacion, QObject* parent) : QObject(parent), aplicacion_(aplicacion) {}

PuertoSerie::~PuertoSerie() { setPortOpen(false); }

bool PuertoSerie::setCommPort(int numero) {
  if (numero < 1 || PortOpen()) return false;
  numero_ = numero;
  return true;
}

bool PuertoSerie::setSettings(const QString& texto) {
  const auto linea = leerConfiguracion(texto);
  if (!linea) return false;
  // settings_ changes only after an open port has accepted the new line, so a refused text leaves
  // the earlier one stored.
  if (PortOpen() && !aplicar(puerto_, *linea)) return false;
  settings_ = texto.trimmed();
  return true;
}

QString PuertoSerie::Dispositivo() const {
  return dispositivo_.isEmpty() ? dispositivoPuerto(aplicacion_, numero_) : dispositivo_;
}

bool PuertoSerie::setPortOpen(bool abrir) {
  if (!abrir) {
    if (puerto_.isOpen()) puerto_.close();
    return true;
  }
  if (puerto_.isOpen()) return true;
  const QString ruta = Dispositivo();
  if (ruta.isEmpty()) return false;
  puerto_.setPortName(ruta);
  if (!puerto_.open(QIODevice::ReadWrite)) return false;
  const auto linea = leerConfiguracion(settings_);
  // A port that cannot take the stored settings is closed again, so success means open and
  // configured.
  if (!linea || !aplicar(puerto_, *linea)) {
    puerto_.close();
    return false;
  }
  return true;
}

bool PuertoSerie::Output(const QString& texto) {
  if (!puerto_.isOpen()) return false;
  const QByteArray bytes = text::toWindows1252(texto);
  if (puerto_.write(bytes) != bytes.size()) return false;
  // The wait can also return false because nothing is left to send, so an empty write queue counts
  // as success.
  return puerto_.waitForBytesWritten(kEsperaEscrituraMs) || puerto_.bytesToWrite() == 0;
}

QString PuertoSerie::Input() {
  if (!puerto_.isOpen()) return {};
  // What the device delivered since the last event-loop turn is fetched now:
  // a poll must see every byte that has arrived, not only those already read.
  puerto_.waitForReadyRead(0);
  return text::fromWindows1252(puerto_.readAll());
}

}  // namespace zbt::serial
