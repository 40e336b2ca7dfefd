/*
 * Holds typed parameters and turns them into SQL conditions. Add sets the type first, then the
 * default and the value, both of which pass through convert, the one place where a value is fitted
 * to the type. Only setValor marks a parameter Ok, and CLAUSULA filters on Ok parameters that name
 * a column. Editar and Modificado compare the values by position with a snapshot.
 */
#include "libs/ZbtBasic/ZbtParametros.h"

#include <QDate>

#include "libs/ZbtAdoDB/Literales.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

namespace zbt::basic {

namespace {

QString mismatchText(ado::TipoValor tipo) {
  if (tipo == ado::TipoValor::Numero) return QStringLiteral(" >> No es un numero");
  if (tipo == ado::TipoValor::Fecha) return QStringLiteral(" >> No es una Fecha");
  return QStringLiteral(" >> No es un valor Logico");
}

}  // namespace

// Recomputes the separator, so one given earlier through setSeparador is lost. Values already
// stored are not converted again.
void ZbtParametro::setTipo(const QString& tipo) {
  tipo_ = tipo.toUpper();
  clase_ = ado::LeerTipoValor(tipo_);
  separador_ = ado::EsTipoTexto(clase_) || clase_ == ado::TipoValor::Fecha ? QStringLiteral("'") : QString();
}

QVariant ZbtParametro::convert(const QVariant& value, bool* fits) const {
  *fits = true;
  if (clase_ == ado::TipoValor::Numero) {
    // An empty value does not fit a number: it becomes 0 and is reported through fits.
    if (vb::IsNumeric(value) && !vb::isEmptyValue(value)) {
      const double d = vb::CDbl(value);
      // A number typed with more digits than a double holds keeps its
      // digits: shown again, or refused by whoever asked, it reads as typed.
      if (value.typeId() == QMetaType::QString)
        if (const auto exacto = vb::Decimal::parse(value.toString().trimmed()); exacto && !(vb::Decimal::fromDouble(d) == *exacto))
          return exacto->toString();
      return d;
    }
    *fits = false;
    return 0.0;
  }
  if (clase_ == ado::TipoValor::Fecha) {
    if (vb::IsDate(value)) return vb::CDate(value).date();
    *fits = false;
    return QDate::currentDate();
  }
  if (clase_ == ado::TipoValor::Logico) {
    // Blank text or no value at all is a plain False that fits, so setValor shows no message for
    // it.
    if (value.toString().isEmpty() && value.typeId() != QMetaType::Bool) return false;
    try {
      return vb::CBool(value);
    } catch (const vb::VbError&) {
      *fits = false;
      return false;
    }
  }
  return value;
}

void ZbtParametro::setValor(const QVariant& value) {
  bool fits = true;
  valor_ = convert(value, &fits);
  if (!fits) {
    ui::message(QStringLiteral("El tipo de datos ingresado para el parametro << ") + Nombre + mismatchText(clase_),
                ui::Buttons::Ok, ui::Icon::Exclamation);
  }
  // Also set when a replacement was stored, so CLAUSULA then filters on the replacement.
  Ok = true;
}

void ZbtParametro::setValorPred(const QVariant& value) {
  bool fits = true;
  valorPred_ = convert(value, &fits);
  // Ok is left as it was, so a parameter holding only its default stays out of CLAUSULA.
  valor_ = valorPred_;
}

ZbtParametro* ZbtParametros::find(const QString& name) const {
  for (const auto& p : items_)
    if (p->Nombre.compare(name, Qt::CaseInsensitive) == 0) return p.get();
  return nullptr;
}

// For a name already present the default is kept and an empty TAG or Valor changes nothing, but
// the type, Formato, Origen, CampoLlave and Locked are overwritten, even by their default
// arguments.
ZbtParametro& ZbtParametros::Add(const QString& Nombre, const QString& Tipo, const QString& Formato,
                                 const QVariant& ValorPred, const QString& Origen, const QVariant& Valor,
                                 bool Locked, const QString& TAG, const QString& StrCampoLlave) {
  ZbtParametro* p = find(Nombre);
  const bool isNew = p == nullptr;
  if (isNew) {
    // Each parameter has its own allocation, so references handed out earlier stay valid when the
    // vector grows.
    items_.push_back(std::make_unique<ZbtParametro>());
    p = items_.back().get();
  }
  p->Nombre = Nombre;
  // Must come before the values below, because convert works by the type set here.
  p->setTipo(Tipo);
  p->Formato = Formato;
  if (isNew) p->setValorPred(ValorPred);
  p->Origen = Origen;
  p->CampoLlave = StrCampoLlave;
  if (!Valor.toString().isEmpty() || Valor.typeId() == QMetaType::Bool) p->setValor(Valor);
  if (!TAG.isEmpty()) p->TAG = TAG;
  p->Locked = Locked;
  return *p;
}

ZbtParametro& ZbtParametros::Item(int index) {
  if (index < 1 || index > Count()) throw vb::VbError(vb::kInvalidCall, QStringLiteral("Parametro inexistente"));
  return *items_[index - 1];
}

ZbtParametro& ZbtParametros::Item(const QString& name) {
  ZbtParametro* p = find(name);
  if (!p) throw vb::VbError(vb::kInvalidCall, QStringLiteral("Parametro inexistente: ") + name);
  return *p;
}

bool ZbtParametros::Existe(const QString& name) const { return find(name) != nullptr; }

QString valorSQL(const ZbtParametro& p) {
  const ado::TipoValor t = p.Clase();
  if (t == ado::TipoValor::Numero) {
    // Tried before CDbl so that a number convert kept as text does not lose digits by passing
    // through a double.
    if (const auto exacto = vb::exactDecimal(p.Valor())) return exacto->toString();
    return ado::LiteralNumero(vb::CDbl(p.Valor()));
  }
  if (t == ado::TipoValor::Logico) return ado::LiteralLogico(p.Valor().toBool());
  if (t == ado::TipoValor::Fecha) return ado::LiteralFecha(vb::CDate(p.Valor()).date(), {u'/', true});
  const QString texto = p.Valor().toString();
  return ado::ValorSQL(texto.isNull() ? QStringLiteral("") : texto);
}

QString ZbtParametros::CLAUSULA() const {
  QStringList parts;
  for (const auto& p : items_) {
    if (p->CampoLlave.trimmed().isEmpty() || !p->Ok) continue;
    parts << p->CampoLlave.trimmed() + QStringLiteral(" = ") + valorSQL(*p);
  }
  return parts.join(QStringLiteral(" AND "));
}

void ZbtParametros::Editar() {
  snapshot_.clear();
  for (const auto& p : items_) snapshot_.push_back(p->Valor());
}

void ZbtParametros::Guardar() { snapshot_.clear(); }

bool ZbtParametros::Modificado() const {
  // Different sizes mean either that no edit is under way (empty snapshot, not modified) or that
  // parameters were added since Editar (modified).
  if (snapshot_.size() != items_.size()) return !snapshot_.empty();
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->Valor() != snapshot_[i]) return true;
  return false;
}

}  // namespace zbt::basic
