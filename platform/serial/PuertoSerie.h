#pragma once
// The workstation's serial port as the program drives it: a port number and a
// settings text are applied while closed, then the port is opened, text is
// sent with Output and whatever arrived is taken with Input. Nothing here is
// event-driven: the windows that scan or weigh poll Input from their own
// timers, so the port never calls back into them.
#include <QObject>
#include <QSerialPort>
#include <QString>

namespace zbt::serial {

class PuertoSerie : public QObject {
  Q_OBJECT
 public:
  // aplicacion: whose per-user settings map port numbers to devices.
  explicit PuertoSerie(const QString& aplicacion, QObject* parent = nullptr);
  ~PuertoSerie() override;

  int CommPort() const { return numero_; }
  // False (and nothing changes) for a number below 1 or while the port is open.
  bool setCommPort(int numero);
  QString Settings() const { return settings_; }
  // False (and nothing changes) for a text the port cannot take; an open
  // port takes the new line settings at once.
  bool setSettings(const QString& texto);

  // The device the port number stands for (see dispositivoPuerto), unless
  // one was given.
  QString Dispositivo() const;
  void setDispositivo(const QString& ruta) { dispositivo_ = ruta; }

  bool PortOpen() const { return puerto_.isOpen(); }
  // Opens or closes; false when the device does not exist, is in use or
  // refuses the settings. Closing never fails.
  bool setPortOpen(bool abrir);

  // Sends the text (Windows-1252); false when the port is closed or the
  // bytes could not be written.
  bool Output(const QString& texto);
  // Everything received since the last call, and the buffer empties; "" when
  // the port is closed.
  QString Input();

  QString LastError() const { return puerto_.errorString(); }

 private:
  QString aplicacion_;
  QString dispositivo_;
  int numero_ = 1;
  QString settings_ = QStringLiteral("9600,n,8,1");
  QSerialPort puerto_;
};

}  // namespace zbt::serial
