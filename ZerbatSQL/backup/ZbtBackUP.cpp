/*
 * Writes a database out as a folder of files: one script of definitions, an index of tables and a
 * data file per table. dbBackup checks the environment and hands over to Respaldar, which starts a
 * consistent read on ED before any query and then gathers the script in memory. Tablas adds each
 * table's definition and calls DatosTabla, where FilasDAT turns the rows into a recordset file as
 * they arrive; Objetos then adds views, routines and triggers. The script is saved last, once
 * everything before it has succeeded. Errors pass through Fallo, whose false travels back up and
 * ends the run.
 */
#include "ZerbatSQL/backup/ZbtBackUP.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <stdexcept>
#include <vector>

#include "ZerbatSQL/backup/LecturaConsistente.h"
#include "ZerbatSQL/backup/ProtocoloProgreso.h"
#include "ZerbatSQL/backup/ValoresServidor.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/AdoTypes.h"
#include "platform/recordset/MariaDbTypes.h"
#include "platform/recordset/Persistence.h"
#include "platform/recordset/RecordsetError.h"
#include "platform/vb/Strings.h"

using zbt::ado::FilasLeidas;
using zbt::ado::IdentificadorSQL;
using zbt::recordset::FieldInfo;
using zbt::recordset::FieldList;
using zbt::recordset::RecordsetFileWriter;

namespace {

const QString& kFin = zbt::vb::kCrLf;

// Despite its name it takes any ADO type: the index also uses it for its adBigInt row count.
FieldInfo CampoTexto(const QString& nombre, int tipo) {
  FieldInfo f;
  f.name = nombre;
  f.type = tipo;
  return f;
}

// Writes a recordset file in place of the file of that name once it is whole.
class ArchivoDAT {
 public:
  explicit ArchivoDAT(const QString& ruta) : archivo_(ruta) {}
  bool Abrir() { return archivo_.open(QIODevice::WriteOnly); }
  QSaveFile& Dispositivo() { return archivo_; }
  // QSaveFile writes to a temporary file, and this commit puts it under the final name. If it is
  // not reached, the destructor drops the temporary file and an earlier file of that name stays as
  // it was. It also answers false when a previous write failed.
  bool Cerrar() { return archivo_.commit(); }
  QString Error() const { return archivo_.fileName() + QStringLiteral(": ") + archivo_.errorString(); }

 private:
  QSaveFile archivo_;
};

// Joins the server's result to the file writer. The writer is optional because it needs the column
// list, which is known once the result arrives. The callbacks made by Lector hold this object's
// address, so it must stay in place and alive until the read ends.
struct FilasDAT {
  ArchivoDAT& archivo;
  std::optional<RecordsetFileWriter> escritor;
  std::vector<ClaseValor> clases;
  QVariantList valores;

  zbt::ado::LectorResultado Lector(const QString& tabla) {
    zbt::ado::LectorResultado lector;
    lector.campos = [this, tabla](MYSQL_RES* res) {
      const MYSQL_FIELD* campos = mysql_fetch_fields(res);
      FieldList lista;
      clases.clear();
      for (unsigned i = 0, n = mysql_num_fields(res); i < n; ++i) {
        FieldInfo f = zbt::recordset::fieldInfoFromMariaDb(campos[i]);
        clases.push_back(ClaseDe(campos[i]));
        // The type derived from the server's is replaced by long binary or long text, so a DECIMAL
        // column is stored as the digits received and not as a converted number.
        f.type = clases.back() == ClaseValor::Binario ? zbt::recordset::adLongVarBinary : zbt::recordset::adLongVarWChar;
        lista.append(f);
      }
      // Parentheses make a list of that many null values; the row callback assigns by index into
      // it and reuses it for each row.
      valores = QVariantList(lista.size());
      escritor.emplace(archivo.Dispositivo(), lista, tabla);
    };
    lector.fila = [this](MYSQL_ROW fila, const unsigned long* largos) {
      for (size_t i = 0; i < clases.size(); ++i) {
        // A null pointer is an SQL NULL, while an empty text is a valid pointer of length 0, so
        // the two stay distinct in the file. The lengths come from the server because binary data
        // may hold zero bytes.
        if (!fila[i]) valores[qsizetype(i)] = QVariant();
        else if (clases[i] == ClaseValor::Binario) valores[qsizetype(i)] = QByteArray(fila[i], qsizetype(largos[i]));
        else valores[qsizetype(i)] = QString::fromUtf8(fila[i], qsizetype(largos[i]));
      }
      escritor->addRow(valores);
      // Repaints the window at rows 5000, 10000 and so on; user input is held back so that a click
      // cannot start other work in the middle of the read.
      if (escritor->rowCount() % 5000 == 0) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    return lector;
  }
};

}  // namespace

// Worked out from the public fields at each call, so RutaBackUPs and NombreBK must not change
// while a backup runs, or its files would end up in different folders.
QString ZbtBackUP::Carpeta() const { return QDir(RutaBackUPs).filePath(NombreBK); }

// Returns false in every case, so a caller can record the error and leave in one statement.
bool ZbtBackUP::Fallo(const QString& codigo, const QString& descripcion) {
  codigoError_ = codigo;
  descripcionError_ = descripcion;
  emit MsgStatus(QStringLiteral("Error: ") + descripcion);
  return false;
}

// Reads the last error of ED, so it has to be called before another statement runs on that
// connection.
bool ZbtBackUP::FalloServidor(const QString& que) {
  return Fallo(QString::number(ED->LastErrorNumber()), que + QStringLiteral(": ") + ED->LastErrorDesc());
}

// Nothing is returned: the caller learns the result from CodigoError, which is cleared here and
// stays empty when no failure is recorded.
void ZbtBackUP::dbBackup(bool /*IncluyeCreateDB*/, bool IncluyeDatos, bool IncluyeTablas, bool IncluyeVistas,
                         bool IncluyeProcedimientos, bool IncluyeFunciones, bool IncluyeTriggers) {
  codigoError_.clear();
  descripcionError_.clear();
  if (!ED) {
    Fallo(QStringLiteral("ERROR"), QStringLiteral("No hay un entorno de datos para respaldar"));
    return;
  }
  Respaldar(IncluyeDatos, IncluyeTablas, IncluyeVistas, IncluyeProcedimientos, IncluyeFunciones, IncluyeTriggers);
}

bool ZbtBackUP::Respaldar(bool datos, bool tablas, bool vistas, bool procedimientos, bool funciones, bool triggers) {
  const QString base = ED->BaseDatosActiva();
  if (base.isEmpty()) return Fallo(QStringLiteral("ERROR"), QStringLiteral("No hay una Base de Datos en uso"));
  if (!QDir().mkpath(Carpeta()))
    return Fallo(QStringLiteral("ERROR"), QStringLiteral("No se pudo crear la carpeta ") + Carpeta());
  // Lives until the method returns, so the table list, the rows and the definitions are all read
  // within its span.
  LecturaConsistente lectura(*ED);
  QString version;
  if (!lectura.Iniciar(version)) return FalloServidor(QStringLiteral("No se pudo iniciar la lectura"));
  FilasLeidas lista;
  if (!ED->RecorrerFilas(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                    "AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME"),
                     lista.Lector()))
    return FalloServidor(QStringLiteral("No se pudo leer la lista de tablas"));
  // Without tables this list stays empty: the index is still written, with no rows, and asking for
  // data alone produces no data files.
  QStringList nombres;
  if (tablas)
    for (const auto& f : lista.filas) nombres << f.at(0).toString();

  QString script = QStringLiteral("[CONFIG]") + kFin + QStringLiteral("NombreBD = ") + base + kFin +
                   QStringLiteral("[FINSECCION]") + kFin + QStringLiteral("[SCRIPT]") + kFin +
                   QStringLiteral("#  Respaldo de la Base de Datos ") + base + QStringLiteral(" (MySQL v") + version +
                   u')' + kFin + QStringLiteral("#  DEFINICION DE TABLAS") + kFin;
  if (!Tablas(nombres, datos, script)) return false;
  // Written even though nothing follows it: the restore's BloqueTablas ends the tables block at
  // this header and returns an empty block when it is absent, which would leave the tables without
  // definitions.
  script += QStringLiteral("#  DEFINICION DE TABLAS TEMPORALES") + kFin;
  const auto rutinas = [](const char* tipo) {
    return QStringLiteral("SELECT ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() "
                          "AND ROUTINE_TYPE = '%1' ORDER BY ROUTINE_NAME").arg(QLatin1String(tipo));
  };
  // The number passed is the column of the SHOW CREATE result that holds the definition: 1 for a
  // view, 2 for procedures, functions and triggers, where column 1 is the sql_mode.
  if (vistas &&
      !Objetos(QStringLiteral("VISTAS"),
               QStringLiteral("SELECT TABLE_NAME FROM information_schema.VIEWS WHERE TABLE_SCHEMA = DATABASE() "
                              "ORDER BY TABLE_NAME"),
               QStringLiteral("SHOW CREATE VIEW "), 1, script))
    return false;
  if (procedimientos && !Objetos(QStringLiteral("PROCEDIMIENTOS"), rutinas("PROCEDURE"),
                                 QStringLiteral("SHOW CREATE PROCEDURE "), 2, script))
    return false;
  if (funciones &&
      !Objetos(QStringLiteral("FUNCIONES"), rutinas("FUNCTION"), QStringLiteral("SHOW CREATE FUNCTION "), 2, script))
    return false;
  if (triggers &&
      !Objetos(QStringLiteral("TRIGGERS"),
               QStringLiteral("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() "
                              "ORDER BY TRIGGER_NAME"),
               QStringLiteral("SHOW CREATE TRIGGER "), 2, script))
    return false;
  script += QStringLiteral("[FINSECCION]") + kFin;

  QSaveFile archivo(QDir(Carpeta()).filePath(NombreScript()));
  // The tests run in order, so the commit is tried only after a successful open and write;
  // otherwise an earlier script stays in place.
  if (!archivo.open(QIODevice::WriteOnly) || archivo.write(script.toUtf8()) < 0 || !archivo.commit())
    return Fallo(QStringLiteral("ERROR"), archivo.fileName() + QStringLiteral(": ") + archivo.errorString());
  emit MsgStatus(AvisoEtapa(QStringLiteral("Proceso terminado")));
  return true;
}

bool ZbtBackUP::Tablas(const QStringList& tablas, bool datos, QString& script) {
  emit MsgStatus(AvisoEtapa(QStringLiteral("Respaldando TABLAS")));
  emit MsgStatus(AvisoCuenta(tablas.size()));
  // The index is opened first but committed after the last table, so a failure on any table leaves
  // an earlier index untouched.
  ArchivoDAT indice(QDir(Carpeta()).filePath(NombreIndice()));
  if (!indice.Abrir()) return Fallo(QStringLiteral("ERROR"), indice.Error());
  const FieldList camposIndice = {CampoTexto(QStringLiteral("NombreTabla"), zbt::recordset::adVarWChar),
                                  CampoTexto(QStringLiteral("NAME"), zbt::recordset::adVarWChar),
                                  CampoTexto(QStringLiteral("Registros"), zbt::recordset::adBigInt)};
  try {
    RecordsetFileWriter filasIndice(indice.Dispositivo(), camposIndice, NombreIndice());
    for (qsizetype i = 0; i < tablas.size(); ++i) {
      const QString& t = tablas[i];
      emit MsgStatus(AvisoItem(i + 1, t));
      FilasLeidas def;
      if (!ED->RecorrerFilas(QStringLiteral("SHOW CREATE TABLE ") + IdentificadorSQL(t), def.Lector()) || def.Vacia())
        return FalloServidor(QStringLiteral("No se pudo leer la estructura de la tabla ") + t);
      // The "#FILE" line must come right after the definition: the restore's StrDT takes the text
      // from CREATE TABLE up to that line and removes the line break between them. A table
      // clientes gives "#FILE = clientes.DAT".
      script += def.filas[0].at(1).toString() + kFin + QStringLiteral("#FILE = ") + t + QStringLiteral(".DAT") + kFin;
      qint64 filas = 0;
      if (datos && !DatosTabla(t, filas)) return false;
      // The values follow the order of camposIndice. The restore takes the table's name from the
      // first column and the progress text from NAME; the count is 0 when data was not asked for.
      filasIndice.addRow({t, t, filas});
    }
    filasIndice.finish();
  } catch (const zbt::recordset::RecordsetError& e) {
    return Fallo(QStringLiteral("ERROR"), e.description());
  }
  if (!indice.Cerrar()) return Fallo(QStringLiteral("ERROR"), indice.Error());
  return true;
}

bool ZbtBackUP::DatosTabla(const QString& tabla, qint64& filas) {
  ArchivoDAT archivo(QDir(Carpeta()).filePath(tabla + QStringLiteral(".DAT")));
  if (!archivo.Abrir()) return Fallo(QStringLiteral("ERROR"), archivo.Error());
  // Declared after archivo, so it is destroyed first and the writer does not outlive the device it
  // writes to.
  FilasDAT destino{archivo, {}, {}, {}};
  try {
    if (!ED->RecorrerFilas(QStringLiteral("SELECT * FROM ") + IdentificadorSQL(tabla), destino.Lector(tabla)))
      return FalloServidor(QStringLiteral("No se pudieron leer los datos de la tabla ") + tabla);
    // Relies on the field callback having created the writer, which a successful read must do even
    // for an empty table. The file is finished here, before Cerrar commits it; in the other order
    // the end of the recordset would be missing.
    destino.escritor->finish();
  } catch (const zbt::recordset::RecordsetError& e) {
    return Fallo(QStringLiteral("ERROR"), e.description());
  }
  filas = destino.escritor->rowCount();
  if (!archivo.Cerrar()) return Fallo(QStringLiteral("ERROR"), archivo.Error());
  return true;
}

// Shared by the four kinds of object: lista gives the names in its first column, mostrar is the
// SHOW CREATE text put before each quoted name, and columna says where the definition is.
bool ZbtBackUP::Objetos(const QString& encabezado, const QString& lista, const QString& mostrar, int columna,
                        QString& script) {
  FilasLeidas nombres;
  if (!ED->RecorrerFilas(lista, nombres.Lector())) return FalloServidor(QStringLiteral("No se pudo leer la lista de ") + encabezado);
  emit MsgStatus(AvisoEtapa(QStringLiteral("Respaldando ") + encabezado));
  emit MsgStatus(AvisoCuenta(qsizetype(nombres.filas.size())));
  // Routine and trigger bodies contain semicolons, so the definitions are closed with "$$" and the
  // normal delimiter is put back after the last one.
  script += QStringLiteral("#  DEFINICION DE ") + encabezado + kFin + QStringLiteral("DELIMITER $$") + kFin;
  for (size_t i = 0; i < nombres.filas.size(); ++i) {
    const QString nombre = nombres.filas[i].at(0).toString();
    emit MsgStatus(AvisoItem(qsizetype(i) + 1, nombre));
    FilasLeidas def;
    // Emptiness is tested before the first row is touched. The size must exceed the index: with
    // columna 2 a row needs at least three columns.
    if (!ED->RecorrerFilas(mostrar + IdentificadorSQL(nombre), def.Lector()) || def.Vacia() ||
        int(def.filas[0].size()) <= columna)
      return FalloServidor(QStringLiteral("No se pudo leer la definicion de ") + nombre);
    script += def.filas[0].at(size_t(columna)).toString() + kFin + QStringLiteral("$$") + kFin;
  }
  script += QStringLiteral("DELIMITER ;") + kFin;
  return true;
}
