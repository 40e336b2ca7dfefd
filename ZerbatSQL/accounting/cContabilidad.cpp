/*
 * Gets the journal table ready for posting, keeps the log of a run and hands each document to a
 * PosteoDocumento that lives only for that call. That object receives this one by reference and,
 * as its friend, can reach the environment, session, log and error fields. PREPARAR belongs before
 * the first posting, because the lines write columns it may have to add.
 */
#include "ZerbatSQL/accounting/cContabilidad.h"

#include <QCoreApplication>
#include <QDateTime>

#include "ZerbatSQL/accounting/PosteoDocumento.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

namespace ado = zbt::ado;

cContabilidad::cContabilidad(ado::ZbtADO& ed, std::shared_ptr<const Sesion> sesion, QObject* parent)
    : QObject(parent), ed_(ed), sesion_(std::move(sesion)) {}

cContabilidad::~cContabilidad() = default;

void cContabilidad::PREPARAR() {
  EstadoCls = QStringLiteral("LISTA");
  // The ALTER runs only when the column is missing; the result is true if the column was there or
  // the statement succeeded.
  auto asegurar = [this](const QString& columna, const QString& alter) {
    return ed_.ExisteCampo(QStringLiteral("diario"), columna) || ed_.ExecuteSQL(alter);
  };
  existeConceptoGrp_ = asegurar(QStringLiteral("ConceptoGrp"),
                                QStringLiteral("ALTER TABLE diario ADD COLUMN ConceptoGrp VARCHAR(30) DEFAULT '';"));
  existeConceptoGrl_ = asegurar(QStringLiteral("ConceptoGrl"),
                                QStringLiteral("ALTER TABLE diario ADD COLUMN ConceptoGrl VARCHAR(60) DEFAULT '';"));
  // Once VariableIC is confirmed later calls skip it, while a failed ALTER leaves the flag false
  // and is tried again.
  if (revisadaVariableIC_) return;
  revisadaVariableIC_ = asegurar(
      QStringLiteral("VariableIC"),
      QStringLiteral("ALTER TABLE diario ADD COLUMN `VariableIC` varchar(50) default '' AFTER conte;"));
}

void cContabilidad::IniciarLog() {
  const auto r = log_.Iniciar(QStringLiteral("LogContabilidad"), sesion_->NombreUsuarioActivo, Programa().NombrePC);
  if (r != zbt::basic::ProcessLog::Result::Ok)
    zbt::ui::dialogs().message({QString(), zbt::basic::ProcessLog::mensaje(r)});
}

void cContabilidad::RegistrarLog(const QString& strBuffer) { log_.Registrar(strBuffer); }

void cContabilidad::FinalizarLog(bool MostrarLog) { log_.Finalizar(MostrarLog); }

void cContabilidad::setGrpDatos(const QString& NuevoValor) {
  // An unknown group keeps the table and key of the previous one.
  if (const auto t = TablaDeGrupo(NuevoValor)) {
    tablaDocumento_ = t->tabla;
    llaveDocumento_ = t->llave;
  }
}

bool cContabilidad::EstaAprobado(const QString& Tabla, const QString& CampoLlave, const QString& ValorLlave) {
  return LeerAprobado(ed_, Tabla, CampoLlave, ValorLlave).value_or(false);
}

void cContabilidad::ContabDoc(const zbt::recordset::RecordsetPtr& RsDoc, const QString& GrupoDatos, bool& Ok,
                              bool Mudo) {
  // Cleared before the row check, so a call without a current row reports no old error and leaves
  // Ok as the caller set it.
  errorNum_ = 0;
  errorDes_.clear();
  if (!RsDoc || RsDoc->bof() || RsDoc->eof()) return;
  PosteoDocumento(*this, *RsDoc, GrupoDatos, Ok, Mudo).Ejecutar();
}
