#pragma once
// The one table copy of the configuration download (SincMenu) and of the
// server import (ZbtSincro): a table, or the rows of a statement, read on a
// remote server and brought into the local table of the same name, keyed by
// one column. A row found by key is updated, a missing one added, every row
// written is marked in Sinc, and at the end the local rows left unmarked are
// deleted. The twins differ only in the options below.
//
// Structure comes first: a missing table, Sinc and menup's VerEnMenu are made
// by PrepararEstructura before the holder opens its transaction, because the
// server commits any open transaction on DDL. Inside a transaction a copy
// changes rows only; a structure that is still lacking there is refused.
//
// Local rows are found through a hash of the local keys read once per copy;
// names (table, key, columns) enter statements only as the local schema
// writes them, values through the one literal module.
#include <QObject>
#include <QString>
#include <QStringList>

#include "libs/ZbtAdoDB/ZbtADO.h"

namespace zbt::recordset {
class Recordset;
}

struct OpcionesCopia {
  // A missing local table other than rpts32 is made from the remote one's
  // own definition (otherwise the copy refuses it).
  bool crearDesdeRemoto = true;
  // The engine rpts32 is made with when it is missing.
  QString motorRpts32 = QStringLiteral("InnoDB");
  // menup gains VerEnMenu.
  bool verEnMenu = true;
  // Conectar opens the local transaction itself.
  bool conectarAbreTransaccion = false;
  // The special copy fills added rows with every column both sides have
  // (otherwise the permission columns only), answers an empty source True
  // with a status text (otherwise False), and makes a missing table.
  bool especialCompleta = true;
  // A duplicate key asks whether to copy the whole table again, skip the
  // row or stop (otherwise it goes to the error prompt).
  bool preguntarDuplicados = true;
};

class CopiaTablas : public QObject {
  Q_OBJECT
 public:
  explicit CopiaTablas(OpcionesCopia opciones, QObject* parent = nullptr);

  bool Cancelar = false;
  bool Procesando = false;
  QString Host_L, NombreBD_L, Usuario_L, PassWord_L;
  QString Host_R, NombreBD_R, Usuario_R, PassWord_R;
  QString Puerto = QStringLiteral("3306");

  bool Conectar();
  // Makes sure the local table exists, creating it from the remote one.
  bool VerificarEstructura(const QString& NombreTabla);
  // Everything a copy of the table needs in the local structure: the table,
  // Sinc when the source carries it (or always, conSinc), VerEnMenu on menup.
  // Run it outside a transaction.
  bool PrepararEstructura(const QString& NombreTabla, bool conSinc = false);
  // The general copy. An empty StrSqlOri reads the whole remote table and
  // is left holding that statement; Resumen gets the copy summary.
  bool Sincronizar(const QString& NombreTabla, const QString& CampoLlave, QString& StrSqlOri, QString& Resumen);
  // The copy of a special-permission table (local settings of existing rows
  // kept) or a scripts table (a script that has run is not overwritten).
  bool Sincro_PE(const QString& NombreTabla, const QString& CampoLlave, QString& StrSqlOri, QString& Resumen);

  zbt::ado::ZbtADO& EntornoDatosL() { return edL_; }
  zbt::ado::ZbtADO& EntornoDatosR() { return edR_; }
  bool BEGIN() { return edL_.BEGIN(); }
  bool COMMIT() { return edL_.COMMIT(); }
  bool ROLLBACK() { return edL_.ROLLBACK(); }

  static QString TextoResumen(const QString& tabla, long filas);
  static QString SentenciaRpts32(const QString& motor);

 signals:
  void InicioGrupo(const QString& NombreGrupo, long TotalReg);
  void ItemGrupo(long NumReg);
  void FinalGrupo(long TotalReg);
  void MsgStatus(const QString& Msg);

 protected:
  const OpcionesCopia& opciones() const { return opciones_; }

 private:
  enum class Tipo { General, Permisos, Scripts, Otro };
  bool Copiar(const QString& NombreTabla, const QString& CampoLlave, QString& StrSqlOri, QString& Resumen, Tipo tipo);
  QString FilaEscrita(const QString& tabla, const QString& llave, const QStringList& columnasL,
                      const zbt::recordset::Recordset& rs, bool existe, Tipo tipo, bool marcar) const;
  bool CrearTabla(const QString& NombreTabla);

  OpcionesCopia opciones_;
  zbt::ado::ZbtADO edL_;
  zbt::ado::ZbtADO edR_;
  zbt::ado::ConexionPtr cnL_;
  zbt::ado::ConexionPtr cnR_;
};
