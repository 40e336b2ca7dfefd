#pragma once
// ZIP archives of backup folders.
#include <QString>
#include <QStringList>

namespace zbt::basic {

class ZbtZip {
 public:
  // Compresses the files of Carpeta (all of them when Archivos is empty, else
  // those names) into Destino, by default Carpeta + ".zip". True when the
  // archive was written whole; a failure leaves no archive behind.
  bool Comprimir(const QString& Carpeta, const QStringList& Archivos = {}, const QString& Destino = {});
  const QString& UltimoError() const { return error_; }

 private:
  QString error_;
};

}  // namespace zbt::basic
