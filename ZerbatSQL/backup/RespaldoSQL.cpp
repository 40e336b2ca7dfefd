/*
 * Streams the active database into one SQL text file. EscribirVolcadoSQL opens the file, has
 * Volcar write the header and then one table after another, and commits at the end;
 * GenerarRespaldoSQL and dbBackup wrap it and send progress and errors to different places. Rows
 * go from the server's result callback into a shared buffer that reaches the file about a megabyte
 * at a time. A failed read comes back as false with its text in error, while a failed flush
 * travels as FalloVolcado and takes that same form before it leaves EscribirVolcadoSQL.
 */
#include "ZerbatSQL/backup/RespaldoSQL.h"

#include <mysql.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSaveFile>

#include <stdexcept>
#include <vector>

#include "ZerbatSQL/backup/LecturaConsistente.h"
#include "ZerbatSQL/backup/ValoresServidor.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/LiteralesVolcado.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

using zbt::ado::FilasLeidas;
using zbt::ado::IdentificadorSQL;
using zbt::ado::ValorSQL;
using zbt::ado::ZbtADO;

namespace {

constexpr qsizetype kTamanoSentencia = 1 << 20;  // a new INSERT past about a megabyte
constexpr qint64 kFilasPorAviso = 1000;
const QByteArray kFin("\r\n");

// A flush can fail deep inside the row callback, which returns nothing, so the failure is thrown
// through the running query and caught by the dump functions.
class FalloVolcado : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file being written: lines gathered and handed to the file a megabyte
// at a time.
class ArchivoVolcado {
 public:
  explicit ArchivoVolcado(const QString& ruta) : archivo_(ruta) {}
  bool Abrir(QString& error) {
    if (archivo_.open(QIODevice::WriteOnly)) return true;
    error = QStringLiteral("No se pudo crear el archivo %1: %2").arg(archivo_.fileName(), archivo_.errorString());
    return false;
  }
  void Linea(const QString& texto = {}) { Linea(texto.toUtf8()); }
  void Linea(const QByteArray& texto) {
    bufer_.append(texto).append(kFin);
    Vaciar(false);
  }
  // Rows are appended here directly to spare a copy per line; whoever does so must call Vaciar
  // afterwards, or the buffer grows with the table.
  QByteArray& Bufer() { return bufer_; }
  void Vaciar(bool todo) {
    if (!todo && bufer_.size() < kTamanoSentencia) return;
    if (archivo_.write(bufer_) != bufer_.size())
      throw FalloVolcado(QStringLiteral("No se pudo escribir el archivo: %1").arg(archivo_.errorString()).toStdString());
    bufer_.clear();
  }
  // The last flush can still throw, so the caller needs its own catch around this call.
  bool Terminar(QString& error) {
    Vaciar(true);
    if (archivo_.commit()) return true;
    error = QStringLiteral("No se pudo escribir el archivo %1: %2").arg(archivo_.fileName(), archivo_.errorString());
    return false;
  }

 private:
  // QSaveFile writes to a temporary file and replaces the target only on commit. Destroyed without
  // a commit, it drops what was written and leaves an earlier file untouched.
  QSaveFile archivo_;
  QByteArray bufer_;
};

QString ErrorDe(const ZbtADO& ed) {
  return QStringLiteral("Error %1: %2").arg(ed.LastErrorNumber()).arg(ed.LastErrorDesc());
}

QString TituloPrograma() {
  const QString nombre = QCoreApplication::applicationName();
  return nombre.isEmpty() ? QStringLiteral("ZerbatSQL") : nombre;
}

// The rows of one table as INSERT statements of about a megabyte each.
class FilasTabla {
 public:
  FilasTabla(ArchivoVolcado& archivo, const QString& tabla, const std::function<void(const QString&)>& estado)
      : archivo_(archivo), tabla_(tabla), estado_(estado),
        encabezado_("INSERT INTO " + IdentificadorSQL(tabla).toUtf8() + " VALUES ") {}

  // The callbacks hold this, so the FilasTabla must outlive the query that uses the reader. campos
  // has to run before the first row, because Fila takes its number of columns from clases_.
  zbt::ado::LectorResultado Lector() {
    zbt::ado::LectorResultado lector;
    lector.campos = [this](MYSQL_RES* res) {
      clases_.clear();
      const MYSQL_FIELD* campos = mysql_fetch_fields(res);
      for (unsigned i = 0, n = mysql_num_fields(res); i < n; ++i) clases_.push_back(ClaseDe(campos[i]));
    };
    lector.fila = [this](MYSQL_ROW fila, const unsigned long* largos) { Fila(fila, largos); };
    return lector;
  }
  // Ends the last statement.
  void Terminar() {
    // An empty table never opened an INSERT, so it gets no semicolon either.
    if (filas_ > 0) archivo_.Bufer().append(';').append(kFin);
  }

 private:
  // Separators are written before a row, not after it, because only the next row tells whether the
  // statement goes on. The first row opens an INSERT, a row arriving after the limit closes the
  // old one with a semicolon and opens another, and the rest follow a comma.
  void Fila(MYSQL_ROW fila, const unsigned long* largos) {
    QByteArray& b = archivo_.Bufer();
    if (filas_ == 0 || enSentencia_ >= kTamanoSentencia) {
      if (filas_ > 0) b.append(';').append(kFin);
      b.append(encabezado_).append(kFin);
      enSentencia_ = 0;
    } else {
      b.append(',').append(kFin);
    }
    // Measured before the row and added up before the flush, since Vaciar may empty the buffer.
    // The size of the statement therefore cannot be read from the buffer itself.
    const qsizetype antes = b.size();
    b.append('(');
    for (size_t i = 0; i < clases_.size(); ++i) {
      if (i) b.append(", ");
      // A null pointer is SQL NULL and must be tested before the length is used. The other
      // branches pass the server's length, as a value may contain zero bytes.
      if (!fila[i]) b.append("NULL");
      else if (clases_[i] == ClaseValor::Numero) b.append(fila[i], qsizetype(largos[i]));
      else if (clases_[i] == ClaseValor::Binario) zbt::ado::AnadirBinarioVolcado(b, fila[i], largos[i]);
      else zbt::ado::AnadirTextoVolcado(b, fila[i], largos[i]);
    }
    b.append(')');
    // The limit is checked before the next row, so a statement can pass it by its last row: at
    // 1,048,000 bytes a row of 5,000 still joins, and the one after it starts a new INSERT.
    enSentencia_ += b.size() - antes;
    ++filas_;
    archivo_.Vaciar(false);
    // Lets the status text repaint during a long table. User input stays excluded so that no click
    // starts other work while the result is still being read.
    if (filas_ % kFilasPorAviso == 0) {
      estado_(QStringLiteral("Salvando Tabla %1 Reg. %2").arg(tabla_).arg(filas_));
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
  }

  ArchivoVolcado& archivo_;
  QString tabla_;
  // A reference, so the std::function must outlive this object; a lambda passed straight to the
  // constructor would leave it dangling.
  const std::function<void(const QString&)>& estado_;
  QByteArray encabezado_;
  std::vector<ClaseValor> clases_;
  qint64 filas_ = 0;
  qsizetype enSentencia_ = 0;
};

bool VolcarTabla(ZbtADO& ed, ArchivoVolcado& archivo, const QString& tabla, const OpcionesVolcado& o,
                 const std::function<void(const QString&)>& estado, QString& error) {
  const QString nombre = IdentificadorSQL(tabla);
  if (o.Estructura) {
    FilasLeidas def;
    if (!ed.RecorrerFilas(QStringLiteral("SHOW CREATE TABLE ") + nombre, def.Lector()) || def.Vacia()) {
      error = QStringLiteral("No se pudo leer la estructura de la tabla %1. %2").arg(tabla, ErrorDe(ed));
      return false;
    }
    for (const QString& l : {QString(), QStringLiteral("#"), QStringLiteral("# Estructura de la tabla ") + tabla,
                             QStringLiteral("#")})
      archivo.Linea(l);
    // With CrearBD the database has just been dropped and created, so there is no old table to
    // remove.
    if (!o.CrearBD) archivo.Linea(QStringLiteral("DROP TABLE IF EXISTS ") + nombre + u';');
    // Column 0 of SHOW CREATE TABLE is the table's name and column 1 the statement, which comes
    // without a semicolon.
    for (const auto& fila : def.filas) archivo.Linea(fila.at(1).toString() + u';');
  }
  if (!o.Datos) return true;
  for (const QString& l : {QString(), QStringLiteral("#"), QStringLiteral("# Datos de la tabla ") + tabla,
                           QStringLiteral("#")})
    archivo.Linea(l);
  FilasTabla filas(archivo, tabla, estado);
  // Catches a failed flush during the rows; the Linea calls outside this block leave theirs to the
  // catch in Volcar.
  try {
    if (!ed.RecorrerFilas(QStringLiteral("SELECT * FROM ") + nombre, filas.Lector())) {
      error = QStringLiteral("No se pudieron leer los datos de la tabla %1. %2").arg(tabla, ErrorDe(ed));
      return false;
    }
  } catch (const FalloVolcado& e) {
    error = QString::fromStdString(e.what());
    return false;
  }
  filas.Terminar();
  archivo.Linea(QStringLiteral("#") + QString(44, u'-'));
  return true;
}

bool Volcar(ZbtADO& ed, ArchivoVolcado& archivo, const OpcionesVolcado& o,
            const std::function<void(const QString&)>& estado, QString& error) {
  const QString base = ed.BaseDatosActiva();
  if (base.isEmpty()) {
    error = QStringLiteral("No hay una Base de Datos en uso");
    return false;
  }
  // Begun before the table list is read and kept until Volcar returns, so that all tables are read
  // under it.
  LecturaConsistente lectura(ed);
  QString version;
  if (!lectura.Iniciar(version)) {
    error = QStringLiteral("No se pudo iniciar la lectura de la Base de Datos. ") + ErrorDe(ed);
    return false;
  }
  FilasLeidas tablas;
  // Views are left out by the BASE TABLE filter. DATABASE() is the same active database whose name
  // goes into the USE line.
  if (!ed.RecorrerFilas(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                   "AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME"),
                    tablas.Lector())) {
    error = QStringLiteral("No se pudo leer la lista de tablas. ") + ErrorDe(ed);
    return false;
  }
  const QString id = IdentificadorSQL(base);
  const QString programa = Programa().VersionEjecutable.isEmpty()
                               ? TituloPrograma()
                               : TituloPrograma() + QStringLiteral(" v") + Programa().VersionEjecutable;
  // Foreign-key checks go off because tables follow in name order, so a child table may be created
  // and filled before its parent.
  QStringList cabecera = {QString(), QStringLiteral("#"), QStringLiteral("# Respaldo creado por: ") + programa,
                          QStringLiteral("# Base datos: ") + base, QStringLiteral("# DBMS: MySQL v") + version,
                          QStringLiteral("#"), QString(), QStringLiteral("SET NAMES utf8mb4;"),
                          QStringLiteral("SET SESSION sql_mode = '%1';").arg(QLatin1String(kModoVolcado)),
                          QStringLiteral("SET time_zone = '+00:00';"), QStringLiteral("SET FOREIGN_KEY_CHECKS=0;"),
                          QString()};
  if (o.CrearBD)
    cabecera << QStringLiteral("DROP DATABASE IF EXISTS %1;").arg(id) << QStringLiteral("CREATE DATABASE %1;").arg(id);
  cabecera << QStringLiteral("USE %1;").arg(id);
  try {
    for (const QString& l : cabecera) archivo.Linea(l);
    for (const auto& fila : tablas.filas)
      if (!VolcarTabla(ed, archivo, fila.at(0).toString(), o, estado, error)) return false;
    for (const QString& l : {QString(), QStringLiteral("SET FOREIGN_KEY_CHECKS=1;"), QString()}) archivo.Linea(l);
  } catch (const FalloVolcado& e) {
    error = QString::fromStdString(e.what());
    return false;
  }
  return true;
}

}  // namespace

bool EscribirVolcadoSQL(ZbtADO& ed, const QString& archivo, const OpcionesVolcado& opciones,
                        const std::function<void(const QString&)>& estado, QString& error) {
  ArchivoVolcado salida(archivo);
  // Leaving here destroys salida without a commit, so a dump that stopped halfway never replaces
  // an earlier file.
  if (!salida.Abrir(error) || !Volcar(ed, salida, opciones, estado, error)) return false;
  try {
    if (!salida.Terminar(error)) return false;
  } catch (const FalloVolcado& e) {
    error = QString::fromStdString(e.what());
    return false;
  }
  estado(QStringLiteral("Proceso terminado"));
  return true;
}

bool GenerarRespaldoSQL(ZbtADO& ed, const QString& strFileName, bool IncludeCreateDB, bool IncludeStructure,
                        bool IncludeData) {
  QString error;
  const auto estado = [](const QString& texto) { MensajeEstado(texto); };
  // The braces fill OpcionesVolcado by position, so the three flags must keep the order CrearBD,
  // Estructura, Datos.
  if (EscribirVolcadoSQL(ed, strFileName, {IncludeCreateDB, IncludeStructure, IncludeData}, estado, error)) return true;
  // Clears the last progress text, which would otherwise stay in the status bar after the failure.
  MensajeEstado(QString());
  zbt::ui::message(QStringLiteral("No se pudo hacer el respaldo ") + strFileName + QStringLiteral("\r\n") + error,
                   zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical);
  return false;
}

// The numbers are not padded: 5 March 2024 at 09:07:02 gives BackUP_5_3_2024_9_7_2.sql, so sorting
// by name does not sort by date.
QString NombreVolcadoEventos(const QDateTime& m) {
  const QDate d = m.date();
  const QTime t = m.time();
  return QDir(RutaApp()).filePath(QStringLiteral("BackUPs/BackUP_%1_%2_%3_%4_%5_%6.sql")
                                      .arg(d.day()).arg(d.month()).arg(d.year())
                                      .arg(t.hour()).arg(t.minute()).arg(t.second()));
}

bool cBackUp::dbBackup(const QString& strFileName, bool IncludeCreateDB, bool IncludeStructure, bool IncludeData) {
  QString error;
  const auto estado = [this](const QString& texto) { emit MsgStatus(texto); };
  // A missing environment is reported through the same MsgStatus as a failed dump.
  if (!cn_) error = QStringLiteral("No hay un entorno de datos para respaldar");
  else if (EscribirVolcadoSQL(*cn_, strFileName, {IncludeCreateDB, IncludeStructure, IncludeData}, estado, error))
    return true;
  emit MsgStatus(QStringLiteral("El respaldo no se completó: ") + error);
  return false;
}
