/*
 * Follows a record from its marks to its SQL. NuevoRegistro and EditarRegistro mark tables as new
 * or edited and load the fields; GenerarScript then walks the tables in order and has insertar or
 * actualizar build each statement from the fields camposDe assigns to that table. CampoNoLegible
 * has to be asked first, because an empty script means either nothing to write or an unreadable
 * value. Making a script leaves the marks set; CancelarTodo clears them. Formulas are expanded
 * separately, from the same current field values.
 */
#include "libs/ZbtApp/cSeccion.h"

#include <algorithm>

#include "libs/ZbtAdoDB/LiteralEnSuLugar.h"

#include "libs/ZbtApp/LiteralesSQL.h"
#include "libs/ZbtApp/MensajesApp.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"

namespace zbt::app {

cSeccion::cSeccion() : campos_(std::make_shared<cCampos>()) {}

void cSeccion::ajustarLlave() {
  for (const cCampoPtr& c : *campos_) {
    if (c->Nombre.compare(LlaveUnica, Qt::CaseInsensitive) != 0 || LlaveUnica.isEmpty()) continue;
    // Both are copies: a later change of the field's Index or SepTD does not reach the section
    // until this runs again.
    IdxLlaveUnica = uint8_t(c->Index);
    SepLlave = c->SepTD;
    break;
  }
  if (!TablaPri.isEmpty()) {
    TablaPrmt& t = campos_->Tbls().Add(TablaPri, LlaveUnica, SepLlave);
    t.CampoLlave = LlaveUnica;
    t.SepLlave = SepLlave;
  }
}

TablaPrmt& cSeccion::tablaPrincipal() {
  if (campos_->Tbls().Count() == 0) return campos_->Tbls().Add(TablaPri, LlaveUnica, SepLlave);
  // Item counts from 1, so the first table listed serves as the main one, whatever its name.
  return *campos_->Tbls().Item(1);
}

void cSeccion::NuevoRegistro(const QString& StrTabla) {
  // An edit still pending on a table concerned stops the whole call before any mark or value
  // changes; with no name given, every table is concerned.
  for (const auto& t : campos_->Tbls())
    if (t->Editado && (StrTabla.isEmpty() || t->Key.compare(StrTabla, Qt::CaseInsensitive) == 0)) {
      ui::message(mensajes::kCancelarAntesDeInsertar, ui::Buttons::Ok, ui::Icon::Information);
      return;
    }
  valorLlave_.clear();
  if (!StrTabla.isEmpty()) {
    // A single named table is only marked: the fields keep their current values and get no
    // defaults.
    campos_->Tbls().Add(StrTabla).EsNuevo = true;
    return;
  }
  if (campos_->Tbls().Count() == 0) tablaPrincipal();
  for (const auto& t : campos_->Tbls()) t->EsNuevo = true;
  for (const cCampoPtr& c : *campos_) c->cargarValor(c->ValorPred);
}

void cSeccion::EditarRegistro(const QString& StrTabla, const FilaDatos& r) {
  if (StrTabla.isEmpty()) {
    if (campos_->Tbls().Count() == 0) tablaPrincipal();
    for (const auto& t : campos_->Tbls()) t->Editado = true;
  } else {
    campos_->Tbls().Add(StrTabla).Editado = true;
  }
  // Fields whose column the row lacks keep the value they had.
  for (const cCampoPtr& c : *campos_)
    if (r.existe(c->Nombre)) c->cargarValor(r.valor(c->Nombre));
  if (!LlaveUnica.isEmpty() && r.existe(LlaveUnica)) {
    const QVariant k = r.valor(LlaveUnica);
    // A Null key becomes empty text, while a row without the key column leaves the earlier key
    // value in place.
    valorLlave_ = k.isValid() && !vb::isNullValue(k) ? k.toString() : QString();
  }
}

void cSeccion::CancelarTodo(const FilaDatos* r) {
  for (const auto& t : campos_->Tbls()) t->EsNuevo = t->Editado = false;
  for (const cCampoPtr& c : *campos_) {
    if (r && r->existe(c->Nombre)) c->cargarValor(r->valor(c->Nombre));
    else c->cargarValor(c->ValorAnterior());
  }
}

std::vector<cCampoPtr> cSeccion::camposDe(const TablaPrmt& t) const {
  std::vector<cCampoPtr> r;
  // The main table is recognised by address, so t must be the list's own entry and not a copy. It
  // also takes the fields that name no table.
  const bool principal = campos_->Tbls().Count() > 0 && campos_->Tbls().Item(1) == &t;
  for (const cCampoPtr& c : *campos_) {
    if (c->CampoAct.isEmpty()) continue;
    const bool deTabla = c->TablaAct.isEmpty() ? principal : c->TablaAct.compare(t.Key, Qt::CaseInsensitive) == 0;
    if (deTabla) r.push_back(c);
  }
  return r;
}

// A bulk import builds one of these per row: the column list is made again
// only when the table or its columns changed, and the values go straight
// into their place.
std::optional<QString> cSeccion::insertar(const TablaPrmt& t) const {
  const std::vector<cCampoPtr> campos = camposDe(t);
  // Empty text means nothing to write, unlike nullopt, which reports an unreadable value.
  if (campos.empty()) return QString();
  // Names and their order must match exactly, as the values are appended in the order of campos
  // under the stored column list.
  const bool igual = cabecera_.tabla == t.Key && cabecera_.columnas.size() == campos.size() &&
                     std::equal(campos.begin(), campos.end(), cabecera_.columnas.begin(),
                                [](const cCampoPtr& c, const QString& n) { return c->CampoAct == n; });
  if (!igual) {
    cabecera_.tabla = t.Key;
    cabecera_.columnas.clear();
    cabecera_.texto = QLatin1String("INSERT INTO ") + nombreSQL(t.Key) + QLatin1String(" (");
    for (const cCampoPtr& c : campos) {
      if (!cabecera_.columnas.empty()) cabecera_.texto += QLatin1String(", ");
      cabecera_.texto += nombreSQL(c->CampoAct);
      cabecera_.columnas.push_back(c->CampoAct);
    }
    cabecera_.texto += QLatin1String(") VALUES (");
  }
  QString r;
  r.reserve(cabecera_.texto.size() + qsizetype(campos.size()) * 16);
  r += cabecera_.texto;
  for (std::size_t i = 0; i < campos.size(); ++i) {
    if (i > 0) r += QLatin1String(", ");
    const auto literal = campos[i]->Literal();
    if (!literal) return std::nullopt;
    r += *literal;
  }
  r += QLatin1Char(')');
  return r;
}

std::optional<QString> cSeccion::actualizar(const TablaPrmt& t) const {
  const QString llave = t.CampoLlave.isEmpty() ? LlaveUnica : t.CampoLlave;
  // Without a key column there is no WHERE to write, so no UPDATE is made.
  if (llave.isEmpty()) return QString();
  QStringList cambios;
  for (const cCampoPtr& c : camposDe(t)) {
    if (!c->FueModificado()) continue;
    const auto literal = c->Literal();
    if (!literal) return std::nullopt;
    cambios << nombreSQL(c->CampoAct) + QLatin1String(" = ") + *literal;
  }
  if (cambios.isEmpty()) return QString();
  // The main table borrows the section's quote when its own is empty; other tables use theirs even
  // if empty.
  const QString sep = t.SepLlave.isEmpty() && t.Key.compare(TablaPri, Qt::CaseInsensitive) == 0 ? SepLlave : t.SepLlave;
  // All four texts are put in by one arg call, so a %1 inside a value is not taken for a place
  // mark.
  return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = %4")
      .arg(nombreSQL(t.Key), cambios.join(QLatin1String(", ")), nombreSQL(llave), literalLlave(valorLlave_, sep));
}

// A value that does not read as its field's type writes nothing at all:
// the caller asks CampoNoLegible which one, and says so.
QStringList cSeccion::GenerarScript() const {
  QStringList r;
  for (const auto& t : campos_->Tbls()) {
    // A table marked both new and edited gets an INSERT.
    const std::optional<QString> s = t->EsNuevo ? insertar(*t) : t->Editado ? actualizar(*t) : QString();
    // One unreadable value drops the statements already built, so a script is never handed out
    // with part of the record.
    if (!s) return {};
    if (!s->isEmpty()) r << *s;
  }
  return r;
}

std::vector<std::pair<QString, cCampoPtr>> cSeccion::CamposPorEscribir() const {
  std::vector<std::pair<QString, cCampoPtr>> r;
  for (const auto& t : campos_->Tbls()) {
    if (!t->EsNuevo && !t->Editado) continue;
    for (const cCampoPtr& c : camposDe(*t))
      if (t->EsNuevo || c->FueModificado()) r.emplace_back(t->Key, c);
  }
  return r;
}

std::optional<CampoIlegible> cSeccion::CampoNoLegible() const {
  for (const auto& [tabla, c] : CamposPorEscribir())
    if (!c->Literal()) return CampoIlegible{c, c->ValorActual()};
  return std::nullopt;
}

QString cSeccion::GenerarSQL() const { return GenerarScript().join(QLatin1String(";\r\n")); }

// With Precio at 5, "2 | * | @Precio" gives 2*5. The resolver also gets the text built so far,
// which lets it tell whether the value falls inside a quoted text.
QString ExpandirFormula(const QString& formula, const ResolverEnSuLugar& valor) {
  QString r;
  for (const QString& parte : formula.split(QLatin1Char('|'))) {
    const QString p = parte.trimmed();
    if (!p.startsWith(QLatin1Char('@'))) {
      r += p;
      continue;
    }
    r += valor(p.mid(1), r).value_or(QStringLiteral("0"));
  }
  return r;
}

QString ExpandirFormula(const QString& formula, const std::function<std::optional<QString>(const QString& nombre)>& valor) {
  return ExpandirFormula(formula, [&valor](const QString& nombre, const QString&) { return valor(nombre); });
}

// The server evaluates the result, so every value goes in as a literal of
// its place: a number field's as a checked number, a text's quoted where it
// stands bare and with its quotes doubled inside a quoted text of the formula.
QString cSeccion::FormulaRemVal(const QString& formula) const {
  return ExpandirFormula(formula, [this](const QString& nombre, const QString& hecho) -> std::optional<QString> {
    const bool dentro = ado::DentroDeTexto(hecho);
    for (const cCampoPtr& x : *campos_) {
      if (x->Nombre.compare(nombre, Qt::CaseInsensitive) != 0) continue;
      // An empty SepTD marks a number field, which goes in without quotes of its own.
      if (x->SepTD.isEmpty()) return ado::NumeroEnSuLugar(x->ValorActual(), dentro);
      return ado::LiteralEnSuLugar(x->ValorActual().toString(), dentro);
    }
    return std::nullopt;
  });
}

}  // namespace zbt::app
