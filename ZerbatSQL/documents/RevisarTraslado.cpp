// The check of one pair (RevisarTR): reads the exit on screen's pair row and
// entry, compares the entry's items with the window's items position by
// position (product, quantity and unit price) and shows the result in
// panel 3. It writes nothing; none of the window's commands calls it.
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/PanelTraslado.h"
#include "ZerbatSQL/documents/Traslados.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Decimal.h"

namespace {

bool EsNulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Two values of one column as the window and the server hold them: numbers
// by their exact value (the scale's trailing zeros make no difference), the
// rest by their text.
bool Iguales(const QVariant& a, const QVariant& b) {
  if (EsNulo(a) || EsNulo(b)) return EsNulo(a) == EsNulo(b);
  const auto da = zbt::vb::Decimal::parse(a.toString()), db = zbt::vb::Decimal::parse(b.toString());
  if (da && db) return *da == *db;
  return a.toString() == b.toString();
}

}  // namespace

void frmDocumentosES::RevisarTR() {
  const auto rs = Botones->ConjuntoDatos();
  if (!rs || (rs->bof() && rs->eof()) || !ed_) return;
  zbt::ado::ZbtADO& ed = *ed_;
  ParTraslado par;
  if (!LeerParTraslado(ed, rs->value(u"IdDocSal").toString(), par)) {
    zbt::ui::message(QStringLiteral("Ocurrió un error accediendo a la tabla << traslados >>"));
    return;
  }
  if (!par.Existe) return MostrarEstadoTraslado(Marcos(), EstadoTraslado::SinPar);
  MostrarPuntosTraslado(Marcos(), NombrePuesto(ed, par.IdPuestoSal), NombrePuesto(ed, par.IdPuestoEnt), NumeroTE(par));
  if (EsNulo(par.IdDocEnt)) return MostrarEstadoTraslado(Marcos(), EstadoTraslado::ParSinEntrada);
  if (!EsNulo(par.IdPuestoSal) && par.IdPuestoSal.toInt() != contexto_.sesion->PuestoActivo)
    return MostrarEstadoTraslado(Marcos(), EstadoTraslado::OtroPuesto);
  zbt::ado::FilasLeidas te;
  if (!ed.LeerFilas(QStringLiteral("SELECT CodProducto, Cant, ValorUnit, IdEntrada, DocRelacionado FROM itemsentradas "
                                   "WHERE itemsentradas.DocRelacionado = %1 ORDER BY IdEntrada;")
                        .arg(zbt::ado::ValorSQL(par.IdDocEnt.toString())),
                    te)) {
    zbt::ui::message(QStringLiteral("Ocurrio un error accediendo a la tabla << itemsentradas >>"));
    return;
  }
  const auto items = Botones->cr2();
  const qint64 nTS = items && items->isOpen() ? items->recordCount() : 0;
  if (te.Vacia()) {
    if (nTS > 0) MostrarEstadoTraslado(Marcos(), EstadoTraslado::EntradaVacia);
    return;
  }
  if (qint64(te.filas.size()) != nTS) return MostrarEstadoTraslado(Marcos(), EstadoTraslado::CuentaDistinta);
  const char* columnas[] = {"CodProducto", "Cant", "ValorUnit"};
  for (qint64 i = 0; i < nTS; ++i)
    for (const char* c : columnas) {
      const QString nombre = QString::fromLatin1(c);
      const int idx = items->fieldIndex(nombre);
      const QVariant ts = idx < 0 ? QVariant() : items->valueAt(i, idx);
      if (!Iguales(ts, te.Valor(size_t(i), nombre))) return MostrarEstadoTraslado(Marcos(), EstadoTraslado::ItemsErrados);
    }
  MostrarEstadoTraslado(Marcos(), EstadoTraslado::Iguales);
}
