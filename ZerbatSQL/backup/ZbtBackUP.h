#pragma once
// The backup folder: what the restore (ZbtRestore.h) reads back. In the
// folder RutaBackUPs + NombreBK:
//   Script.sql               sectioned text: [CONFIG] with NombreBD, and
//                            [SCRIPT] with the tables block (each table's
//                            CREATE TABLE as the server gives it, then a
//                            line "#FILE = <table>.DAT"), the temporary
//                            tables' header, then views, procedures,
//                            functions and triggers as the server gives them.
//                            A mark of the format inside a definition's
//                            literal is escaped, one in a name stops the
//                            backup with the table's name (MarcasRespaldo.h)
//   001IndexTableBackUP.DAT  the index: one row per table (name, rows)
//   <table>.DAT              the table's rows
// The .DAT files are recordsets in the program's own file format
// (platform/recordset/Persistence.h), written row by row as the server
// sends them. Every value is kept as the server's own text (bytes for
// binary columns), so a DECIMAL keeps every digit, a DATETIME its
// microseconds and a TIME its hours past a day; the restore writes them back
// as they are.
//
// Progress goes out as MsgStatus in the stage protocol of the backup window
// ("#000¬" stage, "#001¬" count, "#002¬" item¬text). The first failure stops
// the backup; CodigoError then holds the server's error number (or "ERROR"
// for a file that cannot be written) and DescripcionError the reason.
#include <QObject>
#include <QString>

namespace zbt::ado {
class ZbtADO;
}

class ZbtBackUP : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  static QString NombreScript() { return QStringLiteral("Script.sql"); }
  static QString NombreIndice() { return QStringLiteral("001IndexTableBackUP.DAT"); }

  QString RutaBackUPs;
  QString NombreBK;
  zbt::ado::ZbtADO* ED = nullptr;

  void dbBackup(bool IncluyeCreateDB, bool IncluyeDatos, bool IncluyeTablas, bool IncluyeVistas,
                bool IncluyeProcedimientos, bool IncluyeFunciones, bool IncluyeTriggers);
  const QString& CodigoError() const { return codigoError_; }
  const QString& DescripcionError() const { return descripcionError_; }
  // The folder the last backup wrote.
  QString Carpeta() const;

 signals:
  void MsgStatus(const QString& Msg);

 private:
  bool Respaldar(bool datos, bool tablas, bool vistas, bool procedimientos, bool funciones, bool triggers);
  bool Fallo(const QString& codigo, const QString& descripcion);
  bool FalloServidor(const QString& que);
  bool Tablas(const QStringList& tablas, bool datos, QString& script);
  bool DatosTabla(const QString& tabla, qint64& filas);
  bool Objetos(const QString& encabezado, const QString& lista, const QString& mostrar, int columna, QString& script);

  QString codigoError_;
  QString descripcionError_;
};
