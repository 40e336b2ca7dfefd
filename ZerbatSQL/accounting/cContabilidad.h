#pragma once
// cContabilidad, the posting class: it turns one saved document into one
// ledger voucher (a row of transacciones) and its journal lines (rows of
// diario) by the posting rules of the document's type (rows of interface),
// and keeps the process log of a posting run ("LogContabilidad").
//
// Calling protocol: create it on the caller's data environment and session,
// PREPARAR once, IniciarLog for a run with a log; per document move the
// recordset to its row, set the caller's Ok to True and call ContabDoc; then
// read Ok (False: approved or blocked), ErrorNum/ErrorDes (1: the voucher
// would not balance) and EstadoCls ("DETENIDA" stops a batch); FinalizarLog.
//
// Transactions: a posting runs in passes. Each pass is one transaction on ED
// under the environment's guard: a balanced voucher is committed, every other
// way out rolls back, so no transaction is left open after ContabDoc whatever
// the outcome. A pass that repaired the document's link or the voucher's
// identifier commits that repair and starts again, seeing what it wrote; the
// passes are capped, so a posting always ends. Unexpected failures go to the
// one error prompt: inside the transaction only Retry, or Abort with rollback.
// While a posting runs the windows repaint but take no user input.
#include <QObject>
#include <QString>
#include <memory>

#include "libs/ZbtBasic/ProcessLog.h"
#include "platform/recordset/Recordset.h"

class Sesion;
namespace zbt::ado {
class ZbtADO;
}

class cContabilidad : public QObject {
  Q_OBJECT

 public:
  // ed: every statement, query and transaction of the posting runs on it;
  // sesion: the user, branch, cash box, month and document prefix it writes.
  cContabilidad(zbt::ado::ZbtADO& ed, std::shared_ptr<const Sesion> sesion, QObject* parent = nullptr);
  ~cContabilidad() override;

  zbt::ado::ZbtADO& ED() const { return ed_; }
  // "LISTA", or "DETENIDA" once the split-payment table could not be made.
  QString EstadoCls = QStringLiteral("LISTA");
  bool LogOk() const { return log_.Ok(); }
  // The file of the open (or last) process log.
  QString RutaLog() const { return log_.Ruta(); }

  // Makes sure diario has the columns the lines write (ConceptoGrp,
  // ConceptoGrl, VariableIC).
  void PREPARAR();
  void IniciarLog();
  // One text per call (several lines when it holds line breaks); nothing
  // while no log is open.
  void RegistrarLog(const QString& strBuffer);
  void FinalizarLog(bool MostrarLog);

  // Posts the current row of RsDoc (never moved) as group GrupoDatos
  // ("ENTRADAS", "ENTRADAS_IMP", "CUENTASCOBROC", "SALIDAS", "CUENTASCOBROV",
  // "CONTENEDORES"). Ok is set to False only for the four blocking outcomes.
  void ContabDoc(const zbt::recordset::RecordsetPtr& RsDoc, const QString& GrupoDatos, bool& Ok, bool Mudo);
  void setGrpDatos(const QString& NuevoValor);
  // True when that row has Aprobado -1. The table and column are names the
  // caller gives: anything but a plain name goes in backticks.
  bool EstaAprobado(const QString& Tabla, const QString& CampoLlave, const QString& ValorLlave);
  int ErrorNum() const { return errorNum_; }
  QString ErrorDes() const { return errorDes_; }

  // The most passes one posting runs before it gives up.
  static constexpr int kMaxPases = 6;

 signals:
  void CambioEstado(const QString& StrStatus, long RegActual, long TotalRegistros);

 private:
  friend class PosteoDocumento;
  zbt::ado::ZbtADO& ed_;
  std::shared_ptr<const Sesion> sesion_;
  zbt::basic::ProcessLog log_;
  QString tablaDocumento_;
  QString llaveDocumento_;
  bool existeConceptoGrp_ = false;
  bool existeConceptoGrl_ = false;
  bool revisadaVariableIC_ = false;
  int errorNum_ = 0;
  QString errorDes_;
};
