// The counter window's discount limits: a double click on the bottom panel
// or on one of the current line's labels lets a user with the permission
// "15_979" change them for this window; they are never written to the
// company's parameters.
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/counter/ItemsVenta.h"
#include "ZerbatSQL/counter/frmVentaEL.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"

using zbt::vb::Decimal;

void frmVentaEL::LblItems_DblClick(int Index) {
  if (Index > 0) PicInf_DblClick();
}

void frmVentaEL::PicInf_DblClick() {
  const QString nal = DistinguirNalImp ? QStringLiteral("Max. Dto. Nal") : QStringLiteral("Max. Dto.");
  const QString imp = DistinguirNalImp ? QStringLiteral("Max. Dto. Imp") : nal;
  // The dialog shows a "PERCENT" value as a percentage and hands it back as a fraction.
  zbt::basic::ZbtParametros p;
  const auto valor = [](const Decimal& d) { return QVariant(d.toDouble()); };
  p.Add(nal, QStringLiteral("Numero"), QStringLiteral("PERCENT"), valor(MaxDesNal), {}, valor(MaxDesNal), false);
  if (DistinguirNalImp)
    p.Add(imp, QStringLiteral("Numero"), QStringLiteral("PERCENT"), valor(MaxDesImp), {}, valor(MaxDesImp), false);
  if (AutorizarProcedimiento(*contexto_.sesion, QStringLiteral("15_979"), 5, {}, {}, QStringLiteral("Cotizaciones"),
                             QStringLiteral("BD"), &p) == 0) {
    zbt::ui::message(QStringLiteral("No tiene privilegios suficientes"));
    return;
  }
  const auto leer = [&](const QString& nombre, const Decimal& actual) {
    return zbt::vb::exactDecimal(p.Item(nombre).Valor()).value_or(actual);
  };
  const QStringList avisos = AplicarLimitesVenta(MaxDesNal, MaxDesImp, leer(nal, MaxDesNal), leer(imp, MaxDesImp));
  for (const QString& aviso : avisos) zbt::ui::message(aviso);
}
