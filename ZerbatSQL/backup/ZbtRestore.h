#pragma once
// The restore of a backup folder (ZbtBackUP.h): the tables of its script
// ordered so each one is created after the tables its foreign keys point
// to, created one by one in a database of the name the user gives; then the
// program's views and routines, made as a new company gets them (the
// company's program cannot work without them); then the rows from the data
// files; then the program's triggers (after the rows, so none changes a row
// on its way in); last, the accounts the company's users connect with get
// their rights on the new database.
//
// It works on a data environment of its own, opened with the server and
// account of ED, so the session's environment stays on its database; its
// foreign-key and unique checks are off for the run. Rows go in as they
// were kept (every value verbatim, a NULL as NULL), many to a statement of
// about 4 MB (half of what the server accepts in one where that is less),
// each statement committed on its own; a statement the server refuses is
// sent again row by row, so the log names each row that did not go in. A connection lost midway stops the restore and the
// log says which tables were left incomplete.
//
// Progress as MsgStatus in the backup window's stage protocol; the outcome
// in the log shown at the end (Log() keeps it).
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "ZerbatSQL/scripts/Tablas.h"

namespace zbt::ado {
class ZbtADO;
}

// The classification of the tables in levels: 1 for a table without
// foreign keys, n for one placed in pass n (a level given earlier in the
// same pass counts; foreign keys to tables outside the set and to the table
// itself are not waited for). When a pass places nothing, the tables left
// form cycles: they get the level after the highest and are listed in
// EnCiclo. Each stage goes out through aviso in the progress protocol.
struct Clasificacion {
  QStringList EnCiclo;
};
Clasificacion ClasificarNiveles(const std::vector<TablaPtr>& tablas, const std::function<void(const QString&)>& aviso);

class ZbtRestore : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  zbt::ado::ZbtADO* ED = nullptr;

  void Restore(QString& RutaBackUP, bool& FormatoXML, QString& NombreBD, bool& IncluyeCreateDB, bool& IncluyeDatos,
               bool& IncluyeTablas, bool& IncluyeVistas, bool& IncluyeProcedimientos, bool& IncluyeFunciones,
               bool& IncluyeTriggers);
  // The definition of NombreTabla within datos: from its "CREATE TABLE `name`"
  // up to the line "#FILE = name." (without the line end before it).
  static QString StrDT(const QString& datos, const QString& NombreTabla);
  // A name a database may be created under: letters, digits, "_" and "$".
  static bool NombreBDValido(const QString& nombre);
  const QString& Log() const { return log_; }

 signals:
  void MsgStatus(const QString& Msg);

 private:
  bool CrearTablas(zbt::ado::ZbtADO& ed, const std::vector<TablaPtr>& tablas, uint8_t maximo,
                   const std::function<void(const QString&)>& aviso, std::vector<TablaPtr>& creadas);
  bool CrearObjetos(zbt::ado::ZbtADO& ed, const QStringList& clases, bool conPropietario);
  void CuentasRestauradas(zbt::ado::ZbtADO& ed, const QString& nombre);

  QString log_;
};
