#pragma once
// The loader's access to a report definition file: every key is read with
// the private-profile rules (LeerINI). Every read of the file is counted, so
// the cache's promise (a cached report reads no file) can be checked.
#include <QString>

#include <memory>

#include "ZbtReportes/modelo/LectorClaves.h"

namespace zbt::report {

class ArchivoIni {
 public:
  // The file at `ruta` (UTF-8, or Windows-1252 when not valid UTF-8); a
  // missing file answers every key with its default.
  static std::shared_ptr<const ArchivoIni> Abrir(const QString& ruta);

  const QString& ruta() const { return ruta_; }
  QString Valor(const QString& seccion, const QString& clave, const QString& porDefecto) const;

  // How many times definition files have been read so far.
  static int lecturas();

 private:
  explicit ArchivoIni(QString ruta) : ruta_(std::move(ruta)) {}

  QString ruta_;
};

// The keys of one section of a definition file.
class SeccionArchivo : public LectorClaves {
 public:
  SeccionArchivo(std::shared_ptr<const ArchivoIni> archivo, QString seccion)
      : archivo_(std::move(archivo)), seccion_(std::move(seccion)) {}
  QString Valor(const QString& clave, const QString& porDefecto) const override {
    return archivo_->Valor(seccion_, clave, porDefecto);
  }

 private:
  std::shared_ptr<const ArchivoIni> archivo_;
  QString seccion_;
};

}  // namespace zbt::report
