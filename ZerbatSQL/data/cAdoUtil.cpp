/*
 * Moves pictures between files and binary recordset fields, and rewrites stored texts so that
 * database object names appear in lower case. The helpers throw on failure; ConMensaje turns that
 * into a message for most picture methods, while GetLargeImageFromField catches it and answers
 * through its flag. Reading a picture passes through a temporary file that is removed when the
 * call ends. AjustarNBD walks a table and hands the chosen texts to AjustarNombresBD, both using
 * the environment held by the object.
 */
#include "ZerbatSQL/data/cAdoUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <stdexcept>

#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/recordset/RecordsetError.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/StatusBar.h"

namespace {

constexpr qint64 kPieza = 1024;

// Gives local failures their own type, so the handlers catch them beside RecordsetError and let
// other exceptions pass.
struct ErrorImagen : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Fallar(const QString& desc) { throw ErrorImagen(desc.toStdString()); }

void Abrir(QFile& f, QIODevice::OpenMode modo) {
  if (!f.open(modo))
    Fallar(QStringLiteral("No se pudo abrir el archivo ") + f.fileName() + QStringLiteral(": ") + f.errorString());
}

// Null is refused before the type test, so an empty field gets a different message from one that
// is not binary.
QByteArray Bytes(const QVariant& v) {
  if (!v.isValid() || v.isNull()) Fallar(QStringLiteral("Uso no válido de Null"));
  if (v.typeId() != QMetaType::QByteArray) Fallar(QStringLiteral("El campo no es binario"));
  return v.toByteArray();
}

QImage CargarImagen(const QString& ruta) {
  QImage img;
  if (!img.load(ruta)) Fallar(QStringLiteral("Imagen no válida"));
  return img;
}

void Escribir(QFile& f, const QByteArray& datos) {
  if (f.write(datos) != datos.size()) Fallar(QStringLiteral("No se pudo escribir el archivo ") + f.fileName());
}

// Runs a step; a failure is shown as "ERROR: " + its description. False then.
template <class F>
bool ConMensaje(F&& paso) {
  try {
    paso();
    return true;
  } catch (const ErrorImagen& e) {
    zbt::ui::message(QStringLiteral("ERROR: ") + QString::fromStdString(e.what()));
  } catch (const zbt::recordset::RecordsetError& e) {
    zbt::ui::message(QStringLiteral("ERROR: ") + e.description());
  }
  return false;
}

// The temporary file of one call, removed when the call ends.
struct ArchivoTemporal {
  // Only a path is chosen here; the file comes into being when something opens or saves to it.
  QString ruta = cAdoUtil::NombreArchivoTemporal();
  ~ArchivoTemporal() { QFile::remove(ruta); }
};

}  // namespace

QString cAdoUtil::NombreArchivoTemporal() {
  const QString carpeta = zbt::basic::rutaLocal(zbt::basic::sistemaArchivos().RutaApp());
  QDir().mkpath(carpeta);
  QString ruta;
  do {
    // Draws a number below 1000000 and pads it with zeros to eight digits, so 4271 gives
    // 00004271.tmp; a name already taken is drawn again.
    ruta = QDir(carpeta).filePath(QStringLiteral("%1.tmp").arg(QRandomGenerator::global()->bounded(1000000), 8, 10, QChar(u'0')));
  } while (QFile::exists(ruta));
  return ruta;
}

zbt::ado::ZbtADO* cAdoUtil::entorno() const { return ed_; }

void cAdoUtil::PutImageInField(zbt::recordset::Field Campo, const QString& Archivo) {
  ConMensaje([&] {
    QFile f(zbt::basic::rutaExistente(Archivo));
    Abrir(f, QIODevice::ReadOnly);
    Campo.setValue(f.readAll());
  });
}

QImage cAdoUtil::GetImageFromField(zbt::recordset::Field Campo) {
  QImage img;
  ConMensaje([&] {
    ArchivoTemporal tmp;
    {
      // The inner block closes the file, and so flushes it, before the image is loaded from the
      // same path.
      QFile f(tmp.ruta);
      Abrir(f, QIODevice::WriteOnly);
      Escribir(f, Bytes(Campo.value()));
    }
    img = CargarImagen(tmp.ruta);
  });
  return img;
}

void cAdoUtil::PutLargeImageInField(zbt::recordset::Field Campo, const QString& Archivo) {
  ConMensaje([&] {
    QFile f(zbt::basic::rutaExistente(Archivo));
    Abrir(f, QIODevice::ReadOnly);
    const qint64 largo = f.size();
    // An empty file would append no piece at all, so the field is given an empty array instead.
    if (largo == 0) return Campo.setValue(QByteArray());
    // The short piece goes first: 2500 bytes are stored as one piece of 452 and then two of 1024.
    if (largo % kPieza) Campo.appendChunk(f.read(largo % kPieza));
    for (qint64 i = 0; i < largo / kPieza; ++i) Campo.appendChunk(f.read(kPieza));
  });
}

QImage cAdoUtil::GetLargeImageFromField(zbt::recordset::Field Campo, bool& Ok) {
  Ok = true;
  try {
    ArchivoTemporal tmp;
    {
      QFile f(tmp.ruta);
      Abrir(f, QIODevice::WriteOnly);
      // The result is dropped; the call is here for its checks, so a Null or non-binary field
      // fails before its size is asked for.
      Bytes(Campo.value());
      const qint64 tam = Campo.actualSize();
      // A size that is a multiple of 1024 has no first short piece.
      if (tam % kPieza) Escribir(f, Bytes(Campo.getChunk(tam % kPieza)));
      for (qint64 i = 0; i < tam / kPieza; ++i) Escribir(f, Bytes(Campo.getChunk(kPieza)));
    }
    return CargarImagen(tmp.ruta);
  } catch (const ErrorImagen&) {
  } catch (const zbt::recordset::RecordsetError&) {
  }
  Ok = false;
  return {};
}

QString cAdoUtil::RecordLocation(const zbt::recordset::RecordsetPtr& Rs, const QString& Titulo) {
  try {
    if (!Rs) return QStringLiteral("VOID");
    if (Rs->eof() || Rs->bof()) return {};
    return Titulo + QString::number(Rs->absolutePosition()) + QStringLiteral(" de ") + QString::number(Rs->recordCount());
  } catch (const zbt::recordset::RecordsetError&) {
    return QStringLiteral("VOID");
  }
}

void cAdoUtil::PutPictureInField(zbt::recordset::Field Campo, const QImage& Imagen) {
  ArchivoTemporal tmp;
  // A failed save ends the call here, since its message has been shown and there is no picture to
  // store. PutImageInField then reports its own failures, and tmp outlives that call.
  if (!ConMensaje([&] {
        // The format is named because Qt would otherwise choose it from the suffix, and .tmp
        // stands for no image format.
        if (!Imagen.save(tmp.ruta, "PNG")) Fallar(QStringLiteral("No se pudo guardar la imagen"));
      }))
    return;
  PutImageInField(Campo, tmp.ruta);
}

QString cAdoUtil::AjustarNombresBD(QString& Texto, const QString& Separador) {
  zbt::ado::ZbtADO* ed = entorno();
  if (!ed || ed->ZbtUsuario().toUpper() != QLatin1String("ROOT")) return Texto;
  // Procedures first, then tables, as the database lists them.
  const QString sql = QStringLiteral(
      "SELECT ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() AND ROUTINE_TYPE = "
      "'PROCEDURE' UNION ALL SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()");
  const zbt::recordset::RecordsetPtr rs = ed->OpenRS(sql);
  if (!rs) throw zbt::recordset::RecordsetError(ed->LastErrorNumber(), ed->LastErrorDesc());
  for (; !rs->eof(); rs->moveNext()) {
    QCoreApplication::processEvents();
    const QString nombre = rs->value(0).toString();
    const QString buscado = Separador + nombre + Separador;
    // Edits the caller's text in place. With a backquote as Separador and a table Clientes,
    // `CLIENTES` becomes `clientes`.
    Texto.replace(buscado, Separador + nombre.toLower() + Separador, Qt::CaseInsensitive);
  }
  return Texto;
}

void cAdoUtil::AjustarNBD(const QString& Tabla, const QString& Columnas) {
  zbt::ado::ZbtADO* ed = entorno();
  // Without an environment no query runs, and the user sees the same message as for a query that
  // failed.
  const zbt::recordset::RecordsetPtr rs = ed ? ed->OpenRS(QStringLiteral("SELECT * FROM %1;").arg(zbt::ado::NombreSQL(Tabla)), 2, 2) : nullptr;
  if (!rs) {
    zbt::ui::message(QStringLiteral("Ocurrio un error mientras consultaba la tabla [") + Tabla + u']');
    return;
  }
  const QStringList posiciones = Columnas.split(u';', Qt::SkipEmptyParts);
  for (; !rs->eof(); rs->moveNext()) {
    for (const QString& p : posiciones) {
      // Spaces around a position are dropped, so "2; 3" names columns 2 and 3.
      const int i = p.trimmed().toInt();
      zbt::ui::statusText(QStringLiteral("Arreglando ") + rs->value(1).toString() + QStringLiteral("   -   ") +
                     rs->value(2).toString());
      const QVariant v = rs->value(i);
      if (v.isValid() && !v.isNull()) {
        // AjustarNombresBD changes its argument, so it gets a local copy; Null columns are not
        // written.
        QString texto = v.toString();
        rs->setValue(i, AjustarNombresBD(texto, QString()));
      }
    }
    rs->update();
  }
}
