/*
 * Holds one recordset between calls: Abrir fills it, CampoTD opens it on first need and reads from
 * it, and fFuente refreshes it.
 */
#include "ZerbatSQL/documents/ComprobanteDocumento.h"

#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ValoresCampo.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

bool ComprobanteDocumento::Abrir(zbt::ado::ZbtADO& ed, const QString& Tipo) {
  rsTD_ = ed.OpenRS(QStringLiteral("SELECT * FROM comprobantes WHERE IdComprobante = ") + zbt::ado::ValorSQL(Tipo), 1, 3,
                    false, true);
  if (!rsTD_) {
    zbt::ui::message(QStringLiteral("Ocurrió un error consultando la tabla Comprobantes"));
    return false;
  }
  if (rsTD_->recordCount() > 0) return true;
  // An empty recordset is dropped because CampoTD takes a non-null rsTD_ as a row already loaded.
  rsTD_.reset();
  zbt::ui::message(QStringLiteral("El Comprobante << ") + Tipo + QStringLiteral(" >> No está definido en la tabla Comprobantes"));
  return false;
}

QVariant ComprobanteDocumento::CampoTD(zbt::ado::ZbtADO& ed, const QString& TipoDocActual, const QString& Campo,
                                       const QString& Tipo) {
  if (TipoDocActual.trimmed().isEmpty()) return {};
  // The type matters just for the first read; while a recordset is held, it answers whatever type
  // is passed.
  if (!rsTD_ && !Abrir(ed, TipoDocActual.trimmed())) return QString();
  if (!zbt::ado::zbtAdoBL().ExisteCampoRS(rsTD_, Campo)) return {};
  rsTD_->moveFirst();
  const QVariant v = rsTD_->value(Campo);
  if (!v.isNull() && v.isValid()) return v;
  // Reached for a Null column alone: the default has the type the caller expects, so it can be
  // used without a Null test.
  const zbt::ado::TipoValor t = zbt::ado::LeerTipoValor(Tipo);
  if (t == zbt::ado::TipoValor::Numero) return 0;
  if (t == zbt::ado::TipoValor::Logico) return false;
  return QString();
}

bool ComprobanteDocumento::fFuente(zbt::ado::ZbtADO& ed, const QString& Tipo) {
  if (Tipo.trimmed().isEmpty()) return false;
  if (rsTD_) {
    // Runs the held query again, with the type it was opened with.
    rsTD_->requery();
    return true;
  }
  return Abrir(ed, Tipo.trimmed());
}
