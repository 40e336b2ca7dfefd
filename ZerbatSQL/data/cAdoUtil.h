#pragma once
// Recordset utilities: pictures between files or images and the binary
// fields of a recordset (always through a file, large ones in pieces of 1024
// bytes), the position of a recordset as a text, and the maintenance that
// writes the database's table and procedure names in lower case inside
// stored texts. Created per use.
#include <QImage>
#include <QString>

#include "platform/recordset/Recordset.h"

namespace zbt::ado {
class ZbtADO;
}

class cAdoUtil {
 public:
  // The data environment of the name maintenance; the session's when null.
  cAdoUtil() = default;
  explicit cAdoUtil(zbt::ado::ZbtADO& ED) : ed_(&ED) {}

  // The file's bytes become the field's value. Failures are said to the user
  // ("ERROR: " + description); a get then gives a null image.
  void PutImageInField(zbt::recordset::Field Campo, const QString& Archivo);
  QImage GetImageFromField(zbt::recordset::Field Campo);
  void PutLargeImageInField(zbt::recordset::Field Campo, const QString& Archivo);
  // Says nothing: any failure gives Ok false and a null image.
  QImage GetLargeImageFromField(zbt::recordset::Field Campo, bool& Ok);
  // Titulo + "3 de 10"; "" at BOF/EOF, "VOID" when it cannot be told.
  QString RecordLocation(const zbt::recordset::RecordsetPtr& Rs, const QString& Titulo);
  void PutPictureInField(zbt::recordset::Field Campo, const QImage& Imagen);

  // Only for the user ROOT: every Separador + name + Separador of a table or
  // stored procedure of the database, found in any case, is written with
  // the name in lower case. Texto holds the result too.
  QString AjustarNombresBD(QString& Texto, const QString& Separador);
  // AjustarNombresBD on the columns (0-based positions "2;3") of every row of
  // Tabla, written back row by row.
  void AjustarNBD(const QString& Tabla, const QString& Columnas);

  // A new path in the program folder: eight digits + ".tmp".
  static QString NombreArchivoTemporal();

 private:
  zbt::ado::ZbtADO* entorno() const;
  zbt::ado::ZbtADO* ed_ = nullptr;
};
