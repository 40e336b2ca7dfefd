#pragma once
// A pair of linked pseudo-terminals made by socat: what is written to one end
// arrives at the other, as through a null-modem cable. The program's port
// opens one end; the test plays the scanner or scale on the other.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QThread>
#include <QElapsedTimer>

namespace zbt::test {

class ParPty {
 public:
  ParPty() {
    if (!dir_.isValid()) return;
    socat_.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + programa(),
                                          QStringLiteral("pty,raw,echo=0,link=") + equipo()});
    if (!socat_.waitForStarted(3000)) return;
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 5000 && !(QFileInfo::exists(programa()) && QFileInfo::exists(equipo())))
      QThread::msleep(10);
  }
  ~ParPty() {
    if (extremo_.isOpen()) extremo_.close();
    socat_.terminate();
    if (!socat_.waitForFinished(2000)) socat_.kill();
    socat_.waitForFinished(1000);
  }
  bool listo() const { return QFileInfo::exists(programa()) && QFileInfo::exists(equipo()); }
  // The end the program opens.
  QString programa() const { return dir_.filePath(QStringLiteral("programa")); }
  // The device's end: the test writes what the device sends and reads what it receives.
  QString equipo() const { return dir_.filePath(QStringLiteral("equipo")); }

  bool enviar(const QByteArray& bytes) {
    if (!abrirEquipo()) return false;
    extremo_.write(bytes);
    return extremo_.waitForBytesWritten(1000);
  }
  // What the device received within the time given.
  QByteArray recibido(int ms = 1000) {
    if (!abrirEquipo()) return {};
    QByteArray todo;
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < ms) {
      if (extremo_.waitForReadyRead(50)) todo += extremo_.readAll();
      else if (!todo.isEmpty()) break;
    }
    return todo;
  }

 private:
  bool abrirEquipo() {
    if (extremo_.isOpen()) return true;
    extremo_.setPortName(equipo());
    return extremo_.open(QIODevice::ReadWrite);
  }
  QTemporaryDir dir_;
  QProcess socat_;
  QSerialPort extremo_;
};

// Polls the port as the scanning and weighing windows do, until the text
// holds what is expected or the time is up.
template <class Puerto>
QString leerHasta(Puerto& puerto, const QString& espera, int ms = 2000) {
  QString texto;
  QElapsedTimer reloj;
  reloj.start();
  while (reloj.elapsed() < ms && !texto.contains(espera)) {
    texto += puerto.Input();
    if (!texto.contains(espera)) QThread::msleep(10);
  }
  return texto;
}

}  // namespace zbt::test
