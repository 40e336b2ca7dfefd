#pragma once
// A display list: the in-memory table of positioned drawing objects a
// document records (texts, lines, circles and pictures), one row per object.
// Rows are kept in the order recorded and indexed by page, so drawing one
// page touches only that page's rows however long the document is. A list
// can be filtered ("Pagina = 3", "Dato LIKE '%total%'") and cloned; a clone
// shares the rows and has its own filter.
#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zbt::report {

struct FilaObjeto {
  QString ID;
  int Pagina = 0;
  QString Tipo;
  QString Dato;    // null when the kind has none
  QString DatoSF;
  std::optional<int> Alin;
  QString Font;
  std::optional<double> Ancho;
  std::optional<double> Alto;
  QString Formato;
  std::optional<double> Size;
  std::optional<double> X1;
  std::optional<double> Y1;
  std::optional<double> X2;
  std::optional<double> Y2;
  std::optional<int> DrawStyle;
  std::optional<int> DrawWidth;
  std::optional<int> Color;
  std::optional<double> Radio;
  QString Variable;
  std::optional<int> Angulo;
};

// The columns in the order the list declares them, with their ADO type codes
// and the widths of the text columns (0: not a text column).
struct ColumnaLista {
  const char* nombre;
  int tipo;
  int ancho;
};
const std::vector<ColumnaLista>& columnasLista();

class ListaObjetos;
using ListaPtr = std::shared_ptr<ListaObjetos>;

class ListaObjetos {
 public:
  ListaObjetos();

  // Appends a row; a text longer than its column is refused (error 13-like
  // failure reported as FalloSalida) and nothing is appended.
  void agregar(FilaObjeto fila);

  // Rows that pass the filter, in recorded order.
  int count() const;
  const FilaObjeto& fila(int posicion) const;  // 0-based among the visible rows
  // All rows, whatever the filter.
  int totalFilas() const;

  // "" clears the filter. Understood criteria: "Pagina = n" and
  // "Dato LIKE 'patron'" (patron with % or * for any run of characters,
  // [x] for a literal x, '' for an apostrophe; letter case ignored).
  void setFilter(const QString& criterio);
  QString filter() const { return filtro_; }

  // A list over the same rows, without filter.
  ListaPtr clone() const;

 private:
  struct Datos {
    std::vector<FilaObjeto> filas;
    std::map<int, std::vector<int>> porPagina;
  };
  explicit ListaObjetos(std::shared_ptr<Datos> datos);
  const std::vector<int>* vista() const;

  std::shared_ptr<Datos> datos_;
  QString filtro_;
  enum class Modo { Todo, Pagina, Patron } modo_ = Modo::Todo;
  int pagina_ = 0;
  std::vector<int> coincidencias_;
};

// The criterion that matches texts containing `texto` literally: wildcards,
// brackets and apostrophes of the search text are escaped, so what the user
// typed never changes the criterion itself.
QString criterioContiene(const QString& columna, const QString& texto);

// The LIKE match of the filters (exposed for the tests of the escaping).
bool coincidePatron(const QString& valor, const QString& patron);

}  // namespace zbt::report
