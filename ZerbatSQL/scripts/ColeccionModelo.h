#pragma once
// The keyed collection every part of the table model is made of: members keep
// the order in which they were added, are read by position (from 1) or by key,
// and keys match without regard to case. A member may be held without a key
// (reached by position only). Tables hold tens of members, so a straight walk
// is all the look-up needs.
#include <QString>
#include <QVector>
#include <memory>

#include "platform/vb/VbError.h"

template <class T>
class ColeccionModelo {
 public:
  using Ptr = std::shared_ptr<T>;

  // Adds the member under the key (empty: without a key). A key already held
  // raises 457, as adding twice to the original collections did.
  void agregar(const Ptr& miembro, const QString& clave) {
    if (!clave.isEmpty() && posicion(clave) > 0)
      throw zbt::vb::VbError(457, QStringLiteral("Esta clave ya está asociada a un elemento de esta colección"));
    miembros_.append({clave, miembro});
  }
  // The member under that key, or nothing.
  Ptr porClave(const QString& clave) const {
    const int p = posicion(clave);
    return p > 0 ? miembros_[p - 1].miembro : nullptr;
  }
  // The member at that position (from 1), or nothing.
  Ptr porPosicion(int pos) const { return pos >= 1 && pos <= Count() ? miembros_[pos - 1].miembro : nullptr; }
  // 0 when the key is not held (an empty key is never held).
  int posicion(const QString& clave) const {
    if (clave.isEmpty()) return 0;
    for (int i = 0; i < miembros_.size(); ++i)
      if (miembros_[i].clave.compare(clave, Qt::CaseInsensitive) == 0) return i + 1;
    return 0;
  }
  // Removing what is not held raises 5 (a key) or 9 (a position).
  void quitar(const QString& clave) {
    const int p = posicion(clave);
    if (p == 0) throw zbt::vb::VbError(5, QStringLiteral("Llamada a procedimiento o argumento no válido"));
    miembros_.remove(p - 1);
  }
  void quitar(int pos) {
    if (pos < 1 || pos > Count()) throw zbt::vb::VbError(9, QStringLiteral("Subíndice fuera del intervalo"));
    miembros_.remove(pos - 1);
  }
  int Count() const { return static_cast<int>(miembros_.size()); }

  // Iteration in order, over the members themselves.
  struct Entrada {
    QString clave;
    Ptr miembro;
  };
  struct Iterador {
    typename QVector<Entrada>::const_iterator it;
    const Ptr& operator*() const { return it->miembro; }
    Iterador& operator++() {
      ++it;
      return *this;
    }
    bool operator!=(const Iterador& o) const { return it != o.it; }
  };
  Iterador begin() const { return {miembros_.cbegin()}; }
  Iterador end() const { return {miembros_.cend()}; }

 private:
  QVector<Entrada> miembros_;
};

// What every collection of the model shows its users: members by key (any
// case; nothing when absent) or position, removal, count and iteration.
template <class T>
class ColeccionConClaves {
 public:
  std::shared_ptr<T> Item(const QString& clave) const { return lista_.porClave(clave); }
  std::shared_ptr<T> Item(int posicion) const { return lista_.porPosicion(posicion); }
  void Remove(const QString& clave) { lista_.quitar(clave); }
  void Remove(int posicion) { lista_.quitar(posicion); }
  int Count() const { return lista_.Count(); }
  auto begin() const { return lista_.begin(); }
  auto end() const { return lista_.end(); }

 protected:
  // A new member held under clave (empty: without a key).
  std::shared_ptr<T> nuevo(const QString& clave) {
    auto miembro = std::make_shared<T>();
    lista_.agregar(miembro, clave);
    return miembro;
  }

  ColeccionModelo<T> lista_;
};
