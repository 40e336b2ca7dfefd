#pragma once
// Helpers of the report-library tests: definition files in a scratch folder,
// an in-memory recordset, and a guard that restores the library settings.
#include "tests/support/QtPrinters.h"
#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <ostream>
#include <vector>

#include "ZbtReportes/modelo/Ajustes.h"
#include "ZbtReportes/modelo/ErrorReporte.h"
#include "ZbtReportes/modelo/Registros.h"
#include "ZbtReportes/modelo/cReporte.h"
#include "platform/text/TextFile.h"


namespace zbt::report::prueba {

// Restores the library-wide settings when a test ends.
class AjustesLimpios {
 public:
  AjustesLimpios() { ajustes() = AjustesLibreria{}; }
  ~AjustesLimpios() { ajustes() = AjustesLibreria{}; }
};

// A folder of definition files, set as the library's report folder.
class CarpetaReportes {
 public:
  CarpetaReportes();
  QString ruta() const { return dir_.path(); }
  // Writes NAME.ini with CR LF line ends in the given encoding.
  void escribir(const QString& nombre, const QString& texto,
                text::Encoding codificacion = text::Encoding::Windows1252) const;

 private:
  QTemporaryDir dir_;
};

// An in-memory recordset: rows of values under named columns; position 0 is
// before the first record, Count+1 after the last.
class RegistrosMemoria : public Registros {
 public:
  RegistrosMemoria(QStringList campos, std::vector<std::vector<QVariant>> filas, int posicion = 1)
      : campos_(std::move(campos)), filas_(std::move(filas)), posicion_(posicion) {}

  int RecordCount() const override;
  bool bof() const override { return filas_.empty() || posicion_ < 1; }
  bool eof() const override { return filas_.empty() || posicion_ > static_cast<int>(filas_.size()); }
  void moverA(int posicion) override { posicion_ = posicion; }
  int cantidadCampos() const override { return campos_.size(); }
  QString nombreCampo(int indice) const override { return campos_.at(indice); }
  QVariant valor(int indice) const override;
  QVariant valor(const QString& nombre) const override;

  int posicion() const { return posicion_; }
  bool sinCuenta = false;  // RecordCount raises, as a recordset that cannot tell

 private:
  QStringList campos_;
  std::vector<std::vector<QVariant>> filas_;
  int posicion_;
};

// Every member of a loaded report as text, one per line, for comparing two
// loads of the same definition.
QString volcar(cReporte& r);

// The error number a call raises; 0 when it raises nothing.
int errorDe(const std::function<void()>& llamada);

}  // namespace zbt::report::prueba
