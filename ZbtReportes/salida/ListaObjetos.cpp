/*
 * Stores display rows and shows them through an optional filter. The rows and their index by page
 * live in a block that clones share, while each list object has its own filter. agregar appends to
 * that block, setFilter chooses the view, and count and fila read through vista, so positions
 * refer to the visible rows.
 */
#include "ZbtReportes/salida/ListaObjetos.h"

#include <QRegularExpression>

#include "ZbtReportes/modelo/ErrorReporte.h"

namespace zbt::report {

namespace {
// The record store's "value does not fit" error.
constexpr long kNoCabe = -2147217887;

void revisarAncho(const QString& valor, const char* columna, int ancho) {
  // A text of exactly the column's width still fits.
  if (valor.size() > ancho) {
    throw ErrorReporte(kNoCabe, QStringLiteral("El valor no cabe en la columna %1 (%2 caracteres)")
                                   .arg(QLatin1String(columna))
                                   .arg(ancho));
  }
}
}  // namespace

// The third value is the width, 0 for columns without one. agregar repeats these widths in its
// checks, so the two must change together.
const std::vector<ColumnaLista>& columnasLista() {
  static const std::vector<ColumnaLista> columnas = {
      {"ID", 200, 10},      {"Pagina", 3, 0},     {"Tipo", 200, 20},     {"Dato", 200, 1000},
      {"DatoSF", 200, 1000}, {"Alin", 2, 0},      {"Font", 200, 4},      {"Ancho", 5, 0},
      {"Alto", 5, 0},       {"Formato", 200, 40}, {"Size", 14, 0},       {"X1", 5, 0},
      {"Y1", 5, 0},         {"X2", 5, 0},         {"Y2", 5, 0},          {"DrawStyle", 3, 0},
      {"DrawWidth", 3, 0},  {"Color", 3, 0},      {"Radio", 5, 0},       {"Variable", 200, 40},
      {"Angulo", 3, 0}};
  return columnas;
}

ListaObjetos::ListaObjetos() : datos_(std::make_shared<Datos>()) {}
ListaObjetos::ListaObjetos(std::shared_ptr<Datos> datos) : datos_(std::move(datos)) {}

void ListaObjetos::agregar(FilaObjeto fila) {
  // All checks run before anything is stored, so a rejected row leaves the list as it was.
  revisarAncho(fila.ID, "ID", 10);
  revisarAncho(fila.Tipo, "Tipo", 20);
  revisarAncho(fila.Dato, "Dato", 1000);
  revisarAncho(fila.DatoSF, "DatoSF", 1000);
  revisarAncho(fila.Font, "Font", 4);
  revisarAncho(fila.Formato, "Formato", 40);
  revisarAncho(fila.Variable, "Variable", 40);
  // The row's place before it is appended; both the page index and the text matches refer to rows
  // by this number.
  const int indice = static_cast<int>(datos_->filas.size());
  datos_->porPagina[fila.Pagina].push_back(indice);
  datos_->filas.push_back(std::move(fila));
  // A row added while a text filter is on shows only if it matches, as in
  // the record store the lists stand for.
  if (modo_ == Modo::Patron && coincidePatron(datos_->filas.back().Dato, filtro_)) {
    coincidencias_.push_back(indice);
  }
}

// Null means "no filter, use positions directly". A page view points at the shared index itself,
// so rows added later to that page show up without filtering again.
const std::vector<int>* ListaObjetos::vista() const {
  switch (modo_) {
    case Modo::Todo:
      return nullptr;
    case Modo::Pagina: {
      // A page without rows needs an empty list, as null would show every row.
      static const std::vector<int> vacia;
      auto it = datos_->porPagina.find(pagina_);
      return it == datos_->porPagina.end() ? &vacia : &it->second;
    }
    case Modo::Patron:
      return &coincidencias_;
  }
  return nullptr;
}

int ListaObjetos::count() const {
  const auto* v = vista();
  return v ? static_cast<int>(v->size()) : totalFilas();
}

int ListaObjetos::totalFilas() const { return static_cast<int>(datos_->filas.size()); }

// With matches at rows 4 and 9, position 1 gives row 9. Positions start at 0, but the error text
// counts from 1.
const FilaObjeto& ListaObjetos::fila(int posicion) const {
  const auto* v = vista();
  if (posicion < 0 || posicion >= count()) {
    throw ErrorReporte(3021, QStringLiteral("No hay una fila en la posicion %1").arg(posicion + 1));
  }
  return datos_->filas[v ? (*v)[posicion] : posicion];
}

// Understands three forms: blank for all rows, "Pagina = n", and "Dato LIKE 'pattern'". Anything
// else raises 3001.
void ListaObjetos::setFilter(const QString& criterio) {
  static const QRegularExpression porPagina(QStringLiteral(R"(^\s*Pagina\s*=\s*(-?\d+)\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression porDato(QStringLiteral(R"(^\s*Dato\s+LIKE\s+'((?:[^']|'')*)'\s*$)"),
                                          QRegularExpression::CaseInsensitiveOption);
  coincidencias_.clear();
  if (criterio.trimmed().isEmpty()) {
    modo_ = Modo::Todo;
    filtro_.clear();
    return;
  }
  if (auto m = porPagina.match(criterio); m.hasMatch()) {
    modo_ = Modo::Pagina;
    pagina_ = m.captured(1).toInt();
    filtro_ = criterio;
    return;
  }
  auto m = porDato.match(criterio);
  if (!m.hasMatch()) {
    throw ErrorReporte(3001, QStringLiteral("Criterio de filtro no valido: %1").arg(criterio));
  }
  modo_ = Modo::Patron;
  // Undoes the doubled quotes: 'd''or' becomes the pattern d'or.
  filtro_ = m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
  const auto& filas = datos_->filas;
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    if (coincidePatron(filas[i].Dato, filtro_)) coincidencias_.push_back(i);
  }
}

// The copy takes the rows but not the filter, so it can be filtered without disturbing this list.
ListaPtr ListaObjetos::clone() const { return ListaPtr(new ListaObjetos(datos_)); }

// Wraps wildcard characters in brackets so they match themselves: "50%" on Dato gives Dato LIKE
// '%50[%]%'.
QString criterioContiene(const QString& columna, const QString& texto) {
  QString literal;
  for (QChar c : texto) {
    if (c == QLatin1Char('%') || c == QLatin1Char('*') || c == QLatin1Char('[') || c == QLatin1Char(']')) {
      literal += QLatin1Char('[') + c + QLatin1Char(']');
    } else if (c == QLatin1Char('\'')) {
      literal += QStringLiteral("''");
    } else {
      literal += c;
    }
  }
  return columna + QStringLiteral(" LIKE '%") + literal + QStringLiteral("%'");
}

namespace {
// One piece of a pattern: a literal character or "any run".
struct Pieza {
  bool comodin;
  QChar letra;
};

std::vector<Pieza> piezas(const QString& patron) {
  std::vector<Pieza> out;
  for (int i = 0; i < patron.size(); ++i) {
    const QChar c = patron[i];
    if (c == QLatin1Char('%') || c == QLatin1Char('*')) {
      out.push_back({true, {}});
    } else if (c == QLatin1Char('[')) {
      // Starting two places on lets a "]" right after the "[" count as content, so "[]]" means one
      // "]". Without a closing bracket the "[" is an ordinary character.
      const int cierre = patron.indexOf(QLatin1Char(']'), i + 2);
      if (cierre < 0) {
        out.push_back({false, c});
        continue;
      }
      // Bracketed characters are literals in sequence: "[ab]" matches "ab", not one of the two.
      for (int k = i + 1; k < cierre; ++k) out.push_back({false, patron[k]});
      i = cierre;
    } else {
      out.push_back({false, c});
    }
  }
  return out;
}
}  // namespace

bool coincidePatron(const QString& valor, const QString& patron) {
  // A null text matches nothing, not even "%"; an empty one does match "%".
  if (valor.isNull()) return false;
  const auto p = piezas(patron);
  const QString v = valor.toCaseFolded();
  // Greedy match with backtracking to the last wildcard.
  int vi = 0, pi = 0, estrella = -1, marca = 0;
  const int n = static_cast<int>(p.size());
  while (vi < v.size()) {
    if (pi < n && !p[pi].comodin && p[pi].letra.toCaseFolded() == v[vi]) {
      ++vi;
      ++pi;
    } else if (pi < n && p[pi].comodin) {
      // Remembers the wildcard and where its run began, so a later mismatch can lengthen the run
      // by one. "%ab%" on "aab" fails at the second "a", restarts there and then matches.
      estrella = pi++;
      marca = vi;
    } else if (estrella >= 0) {
      pi = estrella + 1;
      vi = ++marca;
    } else {
      return false;
    }
  }
  while (pi < n && p[pi].comodin) ++pi;
  // Leftover pattern means no match: "abc" does not match "ab".
  return pi == n;
}

}  // namespace zbt::report
