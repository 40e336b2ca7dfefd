#pragma once
// An SMTP server on the loopback for the mail tests (python3-aiosmtpd,
// STARTTLS with a certificate of its own, optional AUTH): every message it
// takes is written as a file, read back with Python's email parser. The
// test program defines ZBT_GUIONES_CORREO, the folder of the two scripts.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "Esperar.h"

namespace zbt::test {

class ServidorSMTP {
 public:
  explicit ServidorSMTP(const QStringList& opciones = {}) {
    proceso_.start(kPython, QStringList{Guion("servidor_smtp.py"), "--dir", carpeta_.path()} + opciones);
    if (proceso_.waitForReadyRead(zbt::test::kEsperaMs)) puerto_ = proceso_.readLine().trimmed().toInt();
  }
  ~ServidorSMTP() {
    proceso_.closeWriteChannel();
    if (!proceso_.waitForFinished(5000)) proceso_.kill();
    proceso_.waitForFinished(2000);
  }
  int puerto() const { return puerto_; }
  QString certificado() const { return carpeta_.filePath("cert.pem"); }
  QString archivo(const QString& nombre) const { return carpeta_.filePath(nombre); }
  // The n-th message read back by Python's parser: "Key:value" lines.
  QStringList leido(int n) const {
    QProcess p;
    p.start(kPython, {Guion("leer_correo.py"), carpeta_.filePath(QStringLiteral("m%1.eml").arg(n))});
    p.waitForFinished(zbt::test::kEsperaMs);
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  }
  bool recibido(int n) const { return QFile::exists(carpeta_.filePath(QStringLiteral("m%1.eml").arg(n))); }
  QString tls(int n) const {
    QFile f(carpeta_.filePath(QStringLiteral("m%1.tls").arg(n)));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
  }

 private:
  static inline const QString kPython = QStringLiteral("/usr/bin/python3");
  static QString Guion(const char* nombre) { return QDir(QStringLiteral(ZBT_GUIONES_CORREO)).filePath(QLatin1String(nombre)); }

  QTemporaryDir carpeta_;
  QProcess proceso_;
  int puerto_ = 0;
};

}  // namespace zbt::test
