#pragma once
// The container's items by the four texts a costing row is matched on
// (customer brand, name, brand, reference), folded as the database compares
// them, so the one keyed look-up finds what the server's filter would. The
// keys lie end to end in one buffer and the table holds only positions: a
// few blocks for thousands of items, built without a text per item and
// freed at once.
#include <QStringView>
#include <array>
#include <string>
#include <vector>

namespace zbt::recordset {
class Recordset;
}

class IndiceItems {
 public:
  // `columnas`: the items' fields of the four texts, in the order above.
  IndiceItems(const zbt::recordset::Recordset& items, const std::array<int, 4>& columnas);

  // The position (from 0) of the first item in the statement's order whose
  // four texts match, or -1.
  qint64 Buscar(const std::array<QStringView, 4>& textos);

 private:
  struct Entrada {
    size_t inicio, largo, hash;
    qint64 posicion;
  };

  std::u16string_view Clave(const Entrada& e) const { return std::u16string_view(claves_).substr(e.inicio, e.largo); }
  // The slot of the key: the one holding it, or the empty one where it goes.
  size_t Lugar(std::u16string_view clave, size_t hash) const;
  // A folded text put at the end of a key, blanks at its end left out.
  static void Agregar(std::u16string& clave, std::u16string_view parte);

  std::u16string claves_;
  std::vector<Entrada> entradas_;
  std::vector<qint32> tabla_;  // entry + 1 by slot, 0 for an empty slot
  size_t mascara_ = 0;
  std::u16string buscada_, plegado_;  // the key being put together
};
