#pragma once
// A report definition file, read once per load and answered key by key with
// the private-profile rules (LeerINI). Every read from disk is counted, so
// the cache's promise (a cached report reads no file) can be checked.
#include <QString>

#include <memory>

#include "ZbtReportes/modelo/LectorClaves.h"

namespace zbt::report {

class ArchivoIni {
 public:
  // Reads the file (UTF-8, or Windows-1252 when not valid UTF-8). A missing
  // file answers every key with its default.
  static std::shared_ptr<const ArchivoIni> Abrir(const QString& ruta);

  const QString& ruta() const { return ruta_; }
  QString Valor(const QString& seccion, const QString& clave, const QString& porDefecto) const;

  // How many definition files have been read from disk so far.
  static int lecturas();

 private:
  ArchivoIni(QString ruta, QString texto) : ruta_(std::move(ruta)), texto_(std::move(texto)) {}

  QString ruta_;
  QString texto_;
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
