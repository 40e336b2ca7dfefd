#pragma once
// A pair of linked pseudo-terminals made by socat: what is written to one end
// arrives at the other, as through a null-modem cable. The program's port
// opens one end; the test plays the scanner or scale on the other. Bytes
// pass through socat, another process, so they take what a loaded machine
// gives them: the waits below end as soon as the bytes are there, and only
// their limits (Esperar.h) are long.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QThread>
#include <QElapsedTimer>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "Esperar.h"

namespace zbt::test {

class ParPty {
 public:
  ParPty() {
    if (!dir_.isValid()) return;
    socat_.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + programa(),
                                          QStringLiteral("pty,raw,echo=0,link=") + equipo()});
    if (!socat_.waitForStarted(kEsperaMs)) return;
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < kEsperaMs && !(QFileInfo::exists(programa()) && QFileInfo::exists(equipo())))
      QThread::msleep(10);
    // Opened before the program opens its end (its port then lets no other
    // open in), only to count what waits there.
    if (listo()) vigia_ = ::open(QFile::encodeName(programa()).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  }
  ~ParPty() {
    if (vigia_ >= 0) ::close(vigia_);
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
    return extremo_.waitForBytesWritten(kEsperaMs);
  }
  // Waits, the events not turning (so the program's port cannot take them
  // meanwhile), until n bytes wait unread at the program's end: a test that
  // then polls the port itself knows its poll reads them, however late
  // socat passed them on. Never reads them.
  bool enEspera(int n, int ms = kEsperaMs) {
    int hay = 0;
    QElapsedTimer reloj;
    reloj.start();
    while (vigia_ >= 0 && ::ioctl(vigia_, FIONREAD, &hay) == 0 && hay < n && reloj.elapsed() < ms) QThread::msleep(5);
    return hay >= n;
  }
  // An interval for a window's polling timer that no test outlasts: the
  // timer stays armed, as the window reads it, while the test runs the polls.
  static constexpr int kSinSondeos = 24 * 3600 * 1000;
  // The bytes sent, then one poll of the window (its timer set to
  // kSinSondeos by the test) run once they wait at its port: what a poll
  // reads is the test's word, never the machine's speed.
  template <class Sondeo>
  bool enviarYSondear(const QByteArray& bytes, Sondeo sondeo) {
    if (!enviar(bytes) || !enEspera(int(bytes.size()))) return false;
    sondeo();
    return true;
  }
  // What the device received: from its first bytes, however late they come
  // within the time given, until none follow for a moment.
  QByteArray recibido(int ms = kEsperaMs) {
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
  int vigia_ = -1;  // an idle reader's hold on the program's end, to count what waits there
};

// Polls the port as the scanning and weighing windows do, until the text
// holds what is expected or the time is up.
template <class Puerto>
QString leerHasta(Puerto& puerto, const QString& espera, int ms = kEsperaMs) {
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
