/*
 * Computes the amounts of a statement of results over rows held in memory. CompletarPeriodo has to
 * come first, because the pass visits only rows already there and a range depends on their order;
 * CalcularFilasPyG then finds each row's model line and lets AplicarRegla choose the rule. Results
 * go straight back into the same rows, so a rule sees new amounts for the rows above its own and
 * stored ones for those below. Malformed ranges and overlong formulas throw, while references to
 * absent lines go to the aviso callback.
 */
#include "ZerbatSQL/accounting/CalculoPyG.h"

#include <algorithm>

#include "platform/vb/VbError.h"

// The code's length picks the column: "4" gives 0 and "4105" gives 3. An empty or longer code
// gives -1, which Valor reads as 0 and Poner ignores.
int FilaPyG::Columna() const { return item.size() >= 1 && item.size() <= 4 ? int(item.size()) - 1 : -1; }

Currency FilaPyG::Valor() const { return Columna() < 0 ? Currency() : valores[size_t(Columna())]; }

void FilaPyG::Poner(Currency v) {
  if (Columna() < 0) return;
  valores[size_t(Columna())] = v;
  cambiada = true;
}

namespace {

const QString kAvisoFormula = QStringLiteral("Hay un error en la Formula");

[[noreturn]] void Falla(const QString& descripcion) { throw zbt::vb::VbError(zbt::vb::kInvalidCall, descripcion); }

// The first row of the period with that code, searched from the first row.
const FilaPyG* Buscar(const std::vector<FilaPyG>& filas, const QString& item) {
  auto it = std::find_if(filas.begin(), filas.end(), [&](const FilaPyG& f) { return f.item == item; });
  return it == filas.end() ? nullptr : &*it;
}

// The sum over the rows from the start line to the end line, in the rows'
// order. A start that is not there, or an end never met, is told and gives 0.
Currency SumaRango(const std::vector<FilaPyG>& filas, const QString& regla, const EntornoPyG& e) {
  const qsizetype abre = regla.indexOf(u'(');
  const qsizetype dosPuntos = regla.indexOf(u':', abre + 1);
  const qsizetype cierra = regla.indexOf(u')', abre + 1);
  // A missing ')' is -1, so the second test catches it too.
  if (dosPuntos < 0 || cierra < dosPuntos) Falla(QStringLiteral("Rango de suma sin ':' o ')': ") + regla);
  const QString desde = regla.mid(abre + 1, dosPuntos - abre - 1);
  const QString hasta = regla.mid(dosPuntos + 1, cierra - dosPuntos - 1);
  auto inicio = std::find_if(filas.begin(), filas.end(), [&](const FilaPyG& f) { return f.item == desde; });
  Currency suma;
  // The end row is added before it is tested, so both ends count. If the start is not found the
  // loop never runs; if the end sorts before the start it is never met, and the partial sum is
  // dropped for 0.
  for (auto it = inicio; it != filas.end(); ++it) {
    suma = suma + it->Valor();
    if (it->item == hasta) return suma;
  }
  if (e.aviso)
    e.aviso(QStringLiteral("El rango de la suma esta mal definido desde ") + desde + QStringLiteral(" hasta ") + hasta);
  return {};
}

Currency Formula(const std::vector<FilaPyG>& filas, const QString& regla, const EntornoPyG& e) {
  Currency resultado;
  for (const TerminoPyG& t : LeerFormulaPyG(regla)) {
    const FilaPyG* f = Buscar(filas, t.item);
    if (!f || t.item.isEmpty()) {
      if (e.aviso) e.aviso(kAvisoFormula);
      continue;
    }
    const Currency v = f->Valor();
    // Applied strictly left to right from 0: with lines worth 10, 4 and 2, "=41-42*43" gives
    // (10-4)*2 = 12, not 2.
    switch (t.operador.unicode()) {
      case u'+': resultado = resultado + v; break;
      case u'-': resultado = resultado - v; break;
      case u'*': resultado = resultado * v; break;
      default: resultado = resultado / v; break;
    }
  }
  return resultado;
}

bool Empieza(const QString& regla, const char* prefijo) { return regla.startsWith(QLatin1String(prefijo), Qt::CaseInsensitive); }

// The amount a rule gives; none when the rule leaves the stored amount.
std::optional<Currency> AplicarRegla(const std::vector<FilaPyG>& filas, const LineaModeloPyG& linea, const EntornoPyG& e) {
  const QString regla = linea.funcion.trimmed();
  if (regla.compare(QLatin1String("CTA"), Qt::CaseInsensitive) == 0 ||
      regla.compare(QLatin1String("GRP"), Qt::CaseInsensitive) == 0)
    return e.saldos.value(linea.codigo);
  if (Empieza(regla, "=SUMA(")) return SumaRango(filas, regla, e);
  if (Empieza(regla, "=VALORIZAR")) return e.inventarioFinal.value_or(Currency());
  if (regla.startsWith(u'=')) return Formula(filas, regla, e);
  if (regla.startsWith(u'0')) return Currency();
  return std::nullopt;
}

}  // namespace

std::vector<TerminoPyG> LeerFormulaPyG(const QString& regla) {
  const QString cuerpo = regla.trimmed().mid(1).toUpper();
  std::vector<TerminoPyG> terminos;
  auto abrir = [&](QChar operador) {
    if (terminos.size() == size_t(kMaxTerminosPyG))
      Falla(QStringLiteral("La formula tiene mas de %1 terminos: ").arg(kMaxTerminosPyG) + regla);
    terminos.push_back({operador, {}});
  };
  for (const QChar c : cuerpo) {
    if (c == u'+' || c == u'-' || c == u'*' || c == u'/') {
      abrir(c);
    } else if (c.isDigit()) {
      // Digits before any operator open a term of their own, so no number
      // of the formula belongs to no term.
      if (terminos.empty()) abrir(u'+');
      if (terminos.back().item.size() < 4) terminos.back().item += c;
    }
  }
  return terminos;
}

bool ValorizaInventario(const std::vector<LineaModeloPyG>& modelo) {
  return std::any_of(modelo.begin(), modelo.end(),
                     [](const LineaModeloPyG& l) { return Empieza(l.funcion.trimmed(), "=VALORIZAR"); });
}

void CompletarPeriodo(std::vector<FilaPyG>& filas, const std::vector<LineaModeloPyG>& modelo) {
  // Buscar also sees the rows just added, so a code repeated in the model adds one row.
  for (const LineaModeloPyG& l : modelo)
    if (!Buscar(filas, l.item)) filas.push_back({l.item, {}, true, false});
  // Codes compare as text, giving "4", "41", "4105", "42"; rows sharing a code keep their relative
  // order.
  std::stable_sort(filas.begin(), filas.end(), [](const FilaPyG& a, const FilaPyG& b) { return a.item < b.item; });
}

void CalcularFilasPyG(std::vector<FilaPyG>& filas, const std::vector<LineaModeloPyG>& modelo, const EntornoPyG& e) {
  for (FilaPyG& fila : filas) {
    auto linea = std::find_if(modelo.begin(), modelo.end(), [&](const LineaModeloPyG& l) { return l.item == fila.item; });
    if (linea == modelo.end()) continue;
    if (e.estado) e.estado(QStringLiteral("Calculando ") + linea->descripcion);
    // Poner runs after the rule has read the rows, so a formula naming its own line uses the
    // amount held before.
    if (const std::optional<Currency> v = AplicarRegla(filas, *linea, e)) fila.Poner(*v);
  }
}
