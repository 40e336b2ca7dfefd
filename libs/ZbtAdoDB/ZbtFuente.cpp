/*
 * Loads a document type's flags from its comprobantes row, checks that numbering is set up for a
 * cash box or branch, and writes a drawn number in the branch's style. The environment must be set
 * before the ID, because setting the ID queries at once. ConfigConsec only reads: the number
 * itself is drawn by ZbtADO::NuevoComprobante, which then calls Escribir for branch counters.
 */
#include "libs/ZbtAdoDB/ZbtFuente.h"

#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/vb/Numbers.h"

namespace zbt::ado {
namespace {

// Flags are stored as -1 / 0; a missing column reads False.
bool Bandera(const FilasLeidas& f, const QString& columna) {
  return vb::isFlagSet(f.Valor(0, columna));
}

}  // namespace

void ZbtFuente::setID(const QString& id) {
  id_ = id;
  // Everything is cleared before the query, so a failed or empty read cannot leave the previous
  // type's flags behind. The code itself is kept for the error messages.
  existe_ = false;
  manejaResoluciones_ = consecutivoManual_ = manejaIVA_ = afectaCostos_ = afectaCostoDtoFn_ = interface_ =
      formEspecifico_ = false;
  if (!ed_ || id.trimmed().isEmpty()) return;
  FilasLeidas f;
  if (!ed_->LeerFilas(QStringLiteral("SELECT * FROM comprobantes WHERE IdComprobante = %1").arg(ValorSQL(id)), f) ||
      f.Vacia())
    return;
  existe_ = true;
  manejaResoluciones_ = Bandera(f, QStringLiteral("ManejaResoluciones"));
  consecutivoManual_ = Bandera(f, QStringLiteral("ConsecutivoManual"));
  afectaCostos_ = Bandera(f, QStringLiteral("AfectaCostos"));
  afectaCostoDtoFn_ = Bandera(f, QStringLiteral("AfectaCostoDtoFn"));
  interface_ = Bandera(f, QStringLiteral("Interface"));
  formEspecifico_ = Bandera(f, QStringLiteral("FormEspecifico"));
  if (f.Columna(QStringLiteral("ManejaIVA")) >= 0) {
    manejaIVA_ = Bandera(f, QStringLiteral("ManejaIVA"));
  } else {
    // Without a ManejaIVA column the flag comes from TipoIVA: Null or "N/A" reads False, any other
    // value True.
    const QVariant tipo = f.Valor(0, QStringLiteral("TipoIVA"));
    manejaIVA_ = tipo.isValid() && !tipo.isNull() && tipo.toString() != QLatin1String("N/A");
  }
}

bool ZbtFuente::ConfigConsec(int CAJA, int SUCURSAL, QString& MsgError) {
  MsgError.clear();
  // Recorded before the checks, so Caja() and Sucursal() give the last request even when it fails.
  caja_ = CAJA;
  sucursal_ = SUCURSAL;
  if (!ed_ || !existe_) {
    MsgError = QStringLiteral("No existe el tipo de comprobante [%1]").arg(id_);
    return false;
  }
  // Types with resolutions need an active one for this cash box and leave here, without reading
  // the branch's prefix or format.
  if (manejaResoluciones_) {
    if (CAJA < 0) {
      MsgError = QStringLiteral("Su cuenta de Usuario no tiene una Caja Asignada o la Caja no pertenece a este Puesto");
      return false;
    }
    FilasLeidas f;
    const QString sql = QStringLiteral(
                            "SELECT r.ID FROM cajas_res c JOIN resoluciones r ON r.ID = c.CodRes "
                            "WHERE c.CodCaja = %1 AND c.TipDoc = %2 AND IFNULL(r.Activa, 0) <> 0")
                            .arg(CAJA)
                            .arg(ValorSQL(id_));
    if (!ed_->LeerFilas(sql, f) || f.Vacia()) {
      MsgError = QStringLiteral("La Caja %1 no tiene una resolucion activa para el comprobante [%2]").arg(CAJA).arg(id_);
      return false;
    }
    return true;
  }
  // A missing branch row is no error here; only the counter row below decides the result.
  FilasLeidas suc;
  if (ed_->LeerFilas(QStringLiteral("SELECT Prefijo, Formato FROM sucursales WHERE IdSucursal = %1").arg(SUCURSAL),
                     suc) &&
      !suc.Vacia()) {
    prefijo_ = suc.filas[0][0].toString().trimmed();
    formato_ = suc.filas[0][1].toString().trimmed();
  }
  FilasLeidas f;
  if (!ed_->LeerFilas(QStringLiteral("SELECT ValorActual FROM comprobantes_consec WHERE Comprobante = %1 AND "
                                     "Sucursal = %2")
                          .arg(ValorSQL(id_))
                          .arg(SUCURSAL),
                      f) ||
      f.Vacia()) {
    MsgError = QStringLiteral("No se ha configurado el consecutivo del comprobante [%1] para la sucursal %2")
                   .arg(id_)
                   .arg(SUCURSAL);
    return false;
  }
  return true;
}

QString ZbtFuente::Escribir(qint64 numero) const {
  // A format of zeros fixes the width ("000000" gives 000042).
  const int ancho = static_cast<int>(formato_.count(u'0'));
  // The width is a minimum: format "0000" leaves 12345 whole, and an empty format adds no zeros.
  // With prefix "A" and format "000000", 42 becomes "A-000042".
  const QString cifras = QStringLiteral("%1").arg(numero, ancho, 10, QChar(u'0'));
  return prefijo_.isEmpty() ? cifras : prefijo_ + u'-' + cifras;
}

}  // namespace zbt::ado
