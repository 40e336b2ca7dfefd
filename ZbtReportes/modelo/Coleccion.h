#pragma once
// The ordered, keyed collection every list of the report library is made of:
// items in insertion order, positions counted from 1, text keys compared
// without regard to letter case, items shared by reference.
#include <QString>

#include <memory>
#include <vector>

#include "ZbtReportes/modelo/ErrorReporte.h"

namespace zbt::report {

template <class T>
class Coleccion {
 public:
  using Ptr = std::shared_ptr<T>;

 private:
  struct Entrada {
    QString clave;  // case-folded; empty for an item added without a key
    Ptr item;
  };

 public:
  // Appends `item`; an empty key appends it without one. A key already held
  // raises ClaveRepetida and leaves the collection as it was.
  void Add(Ptr item, const QString& key = {}) {
    if (!key.isEmpty() && posicion(key) >= 0) throw ErrorReporte(CodigoError::ClaveRepetida);
    entradas_.push_back({key.toCaseFolded(), std::move(item)});
  }

  // The item at `position` (from 1): SubindiceFueraDeIntervalo when there is none.
  const Ptr& Item(int position) const {
    if (position < 1 || position > Count()) throw ErrorReporte(CodigoError::SubindiceFueraDeIntervalo);
    return entradas_[position - 1].item;
  }
  // The item filed under `key`: ArgumentoNoValido when there is none.
  const Ptr& Item(const QString& key) const {
    const int i = posicion(key);
    if (i < 0) throw ErrorReporte(CodigoError::ArgumentoNoValido);
    return entradas_[i].item;
  }

  // Look-ups that answer nothing instead of raising.
  Ptr Buscar(int position) const { return position >= 1 && position <= Count() ? entradas_[position - 1].item : nullptr; }
  Ptr Buscar(const QString& key) const {
    const int i = posicion(key);
    return i >= 0 ? entradas_[i].item : nullptr;
  }
  bool Contiene(const QString& key) const { return posicion(key) >= 0; }

  int Count() const { return static_cast<int>(entradas_.size()); }

  // Removes an item; later items move up one position. A missing one raises
  // like Item.
  void Remove(int position) {
    Item(position);
    entradas_.erase(entradas_.begin() + (position - 1));
  }
  void Remove(const QString& key) {
    Item(key);
    entradas_.erase(entradas_.begin() + posicion(key));
  }

  // Walks the items in insertion order (the collection's enumerator).
  class const_iterator {
   public:
    explicit const_iterator(typename std::vector<Entrada>::const_iterator it) : it_(it) {}
    const Ptr& operator*() const { return it_->item; }
    const_iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator==(const const_iterator& o) const { return it_ == o.it_; }

   private:
    typename std::vector<Entrada>::const_iterator it_;
  };
  const_iterator begin() const { return const_iterator(entradas_.cbegin()); }
  const_iterator end() const { return const_iterator(entradas_.cend()); }

 private:
  int posicion(const QString& key) const {
    if (key.isEmpty()) return -1;
    const QString buscada = key.toCaseFolded();
    for (size_t i = 0; i < entradas_.size(); ++i)
      if (entradas_[i].clave == buscada) return static_cast<int>(i);
    return -1;
  }

  std::vector<Entrada> entradas_;
};

}  // namespace zbt::report

namespace zbt::report {

// The members every list of the model shares over its collection; each list
// adds its own Add and its own Item (some answer nothing for a missing item).
template <class T>
class ListaDe {
 public:
  int Count() const { return items_.Count(); }
  void Remove(int posicion) { items_.Remove(posicion); }
  void Remove(const QString& clave) { items_.Remove(clave); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 protected:
  Coleccion<T> items_;
};

}  // namespace zbt::report
