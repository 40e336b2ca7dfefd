#pragma once
// The SQL dump of a company database: one plain text file of statements
// that the mariadb client, the program's own reader (cBackUp::dbRestore)
// and other tools load back to the same values.
//
// The file is UTF-8 with CR LF line ends: a header of "#" comment lines,
// then the session settings a load needs (utf8mb4, a mode with backslash
// escapes and without automatic values for 0, the UTC time zone for
// TIMESTAMP columns, foreign-key checks off), optionally the database's
// DROP and CREATE, its USE, and for every base table its structure (the
// server's own CREATE TABLE) and its rows. Rows are read from the server as
// they come and written at once; every value is the server's own text
// (LiteralesVolcado.h), numbers bare, texts quoted with escapes, bytes in
// hexadecimal. A new INSERT starts every megabyte or so, so no statement
// outgrows what the server accepts.
//
// The rows come from one consistent snapshot of the database (unless the
// environment is inside a transaction already, which then is the snapshot).
// A failing step stops the dump: the file is written only when the whole
// dump was, and an earlier file of that name stays as it was.
#include <QObject>
#include <QString>
#include <functional>

namespace zbt::ado {
class ZbtADO;
}

// The mode dumps are written for and read under: backslash escapes, as
// other tools write them, and a 0 in an auto-increment column kept as 0.
inline const char* const kModoVolcado = "NO_AUTO_VALUE_ON_ZERO,NO_ENGINE_SUBSTITUTION";

struct OpcionesVolcado {
  bool CrearBD = false;     // DROP and CREATE DATABASE (then no DROP TABLE lines)
  bool Estructura = true;   // the tables' CREATE TABLE
  bool Datos = true;        // the tables' rows
};

// Writes the dump of ed's current database into archivo; progress texts go
// to estado. False on the first failure, with its reason in error.
bool EscribirVolcadoSQL(zbt::ado::ZbtADO& ed, const QString& archivo, const OpcionesVolcado& opciones,
                        const std::function<void(const QString&)>& estado, QString& error);

// The dump of the session's company database, progress in the main status
// bar; a failure is told to the user. True when the file was written.
bool GenerarRespaldoSQL(zbt::ado::ZbtADO& ed, const QString& strFileName, bool IncludeCreateDB,
                        bool IncludeStructure, bool IncludeData);

// "E&ventos" of the menu "Test": a whole dump into the program folder's
// BackUPs, named BackUP_<day>_<month>_<year>_<hour>_<minute>_<second>.sql.
QString NombreVolcadoEventos(const QDateTime& momento);

// The same dump on a data environment given to it, with its progress as
// MsgStatus, and the reader that loads such a file back.
class cBackUp : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  zbt::ado::ZbtADO* CN() const { return cn_; }
  void setCN(zbt::ado::ZbtADO* cn) { cn_ = cn; }

  // True when the file was written whole; on failure MsgStatus tells why.
  bool dbBackup(const QString& strFileName, bool IncludeCreateDB, bool IncludeStructure, bool IncludeData);
  // Runs a dump (ours, or a tables-only dump of other tools) against CN
  // under the dump mode, UTC and foreign-key checks off, then puts CN's
  // mode, time zone, checks and database back. The definitions run first
  // (the server commits them as they run), then every row in one
  // transaction: on a failure the rows are rolled back and the message
  // lists the definitions that stayed done. LOCK and UNLOCK TABLES are
  // passed over: inside the transaction they would commit it. True when
  // everything ran and was committed.
  bool dbRestore(const QString& strFileName);

 signals:
  void MsgStatus(const QString& Msg);

 private:
  zbt::ado::ZbtADO* cn_ = nullptr;
};
