#pragma once
// The year-close driver: makes the database of the next fiscal year from the
// one of the current year, on the same server or on another one. One object
// per run holds what the phases share: the servers, the account, both
// database names, the connection to each side, the stop flag and the warnings
// of the last phase. Every phase reads the current year through ED_Origen (the
// session's environment) and writes the new one through ED_Destino, an
// environment of its own on IPdestino with the session's account and port.
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>

#include "libs/ZbtAdoDB/ZbtADO.h"

namespace zbt::recordset {
class Recordset;
}
class Sesion;

class cCrearBD : public QObject {
  Q_OBJECT
 public:
  cCrearBD();
  ~cCrearBD() override;

  bool ModoDepuracion = false;
  QString IPmaster;
  QString IPdestino;
  QString Usuario;
  QString PassWord;
  QString Puerto = QStringLiteral("3306");
  bool Cancelar = false;
  bool Procesando = false;
  QString NombreBdMaster;
  QString Warnings;
  // The views, routines and triggers of the current year that were not
  // copied because their definer is not the company's owner (one line
  // each, naming the object and its definer): shown with the close's
  // warnings, apart from the errors.
  QString Omitidos;
  zbt::ado::ZbtADO* ED_Origen = nullptr;
  std::unique_ptr<zbt::ado::ZbtADO> ED_Destino;
  // The session closing the year: its working and opening month codes,
  // branch, cash box and document prefix number and date what is carried.
  const Sesion* SesionCierre = nullptr;

  // The name is kept as NombreBaseCierre gives it; its last four characters
  // are the new year. Other endings ask whether to go on, and No sets
  // Cancelar: the close ends before any phase.
  QString NombreNuevaBD() const { return nombreNuevaBD_; }
  void setNombreNuevaBD(const QString& NuevoValor);
  // The database a name typed for the new year stands for: blanks around it
  // left out, in lower case (the server keeps database names so), the one
  // form every phase and the guard on the company in use take.
  static QString NombreBaseCierre(const QString& tecleado) { return tecleado.trimmed().toLower(); }
  QString AnioNuevo() const { return anioNuevo_; }
  QString IdPeriodoNuevo() const { return idPeriodoNuevo_; }

  // Phase one: the new database with every object of the current one and the
  // rights of the company's accounts on it.
  void CrearEstructura(const QString& tipo = QStringLiteral("TABLE"));
  // Copies one kind of object ("TABLE", "TABLETMP", "VIEW", "FUNCTION",
  // "PROCEDURE", "TRIGGERS"; trimmed and upper-cased in place).
  void CrearObjs(QString& TipoObj, int& Errores);
  bool ExisteVistaErr(const QString& StrTabla) const { return vistasObsoletas_.contains(StrTabla); }

  // Phase two: the rows the company keeps from one year to the next. False
  // ends the close.
  bool ExportarDatos(bool BorrarDatos, bool REEMPLAZAR);

  // Carries the closing balances of one module ("INVENTARIO",
  // "CONTABILIDAD", "CARTERA", any case) into the new database. What went
  // wrong is left in Warnings, one line each, for the command to ask about.
  void ArrastrarSaldos(const QString& Modulo);

  // The failure of the last destination statement, for messages and tests.
  QString UltimoError() const;

 signals:
  void MsgStatus(const QString& Msg);

 private:
  bool AbrirDestino(const QString& base);
  bool IgualServidor() const { return IPmaster == IPdestino; }
  void AgregarWarning(const QString& tipo, const QString& nombre);
  void AgregarOmitido(const QString& tipo, const QString& nombre, const QString& definidor);
  bool CopiarTablasLista(zbt::recordset::Recordset& lista);
  bool CerrarExportacion();
  bool CopiarTablaEntreServidores(const QString& tabla, const QString& verbo, bool& error);
  void Estado(const QString& texto);
  void OtorgarPrivilegios();
  bool DestinoSaldos();
  void AvisoSaldos(const QString& linea);
  void FinSaldos(const QString& mensaje);
  void AvanceSaldos(const QString& texto);
  // Inventory and ledger run in one transaction on the new database each and
  // answer the message of the failure that ended them ("" when done, or when
  // the user chose to stop), after rolling back.
  QString SaldosInventario();
  QString SaldosContabilidad();
  void SaldosCartera();
  bool CruzarCartera();

  QString nombreNuevaBD_ = QStringLiteral("zerbat012008");
  QString anioNuevo_;
  QString idPeriodoNuevo_;
  QSet<QString> vistasObsoletas_;
  // The new database's objects may name the company's owner as definer
  // (PropietarioObjetos.h): its rights there are given and the session took it.
  bool propietario_ = false;
  zbt::ado::ConexionPtr bdNueva_;
};
