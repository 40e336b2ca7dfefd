/*
 * Builds a hash index over folded item keys and answers look-ups in it. The constructor and Buscar
 * both make keys by folding and Agregar and both reach a slot through Lugar, so a change to either
 * step must hold for both. A slot leads to an entry, which gives its stretch of the key buffer and
 * the item's position. Buscar works in member buffers, so calls on one object must not overlap.
 */
#include "ZerbatSQL/containers/IndiceItems.h"

#include <bit>
#include <cstring>
#include <functional>

#include "platform/recordset/Recordset.h"
#include "platform/recordset/TextFold.h"

using zbt::recordset::foldText;
using zbt::recordset::foldUtf8;
using zbt::recordset::trimTrailingBlanks;

IndiceItems::IndiceItems(const zbt::recordset::Recordset& items, const std::array<int, 4>& columnas) {
  const qint64 n = items.recordCount();
  entradas_.reserve(size_t(n));
  claves_.reserve(size_t(n) * 64);
  // Half full at most, so a look-up rarely tries a second slot.
  tabla_.assign(std::bit_ceil(size_t(2 * n + 2)), 0);
  // The table size is a power of two, so the mask acts as a modulo: 3 items give 8 slots and mask
  // 7.
  mascara_ = tabla_.size() - 1;
  for (qint64 p = 0; p < n; ++p) {
    const size_t inicio = claves_.size();
    for (const int c : columnas) {
      // Texts are folded from the bytes the recordset holds; any other value
      // (a number, Null) from its text.
      if (const auto utf8 = items.textAt(p, c)) foldUtf8(utf8->data(), utf8->size(), plegado_);
      else foldText(items.valueAt(p, c).toString(), plegado_);
      Agregar(claves_, plegado_);
    }
    Entrada e{inicio, claves_.size() - inicio, 0, p};
    e.hash = std::hash<std::u16string_view>{}(Clave(e));
    const size_t lugar = Lugar(Clave(e), e.hash);
    if (tabla_[lugar] != 0) {
      claves_.resize(inicio);  // a later item of a key already held
      continue;
    }
    entradas_.push_back(e);
    tabla_[lugar] = qint32(entradas_.size());
  }
}

size_t IndiceItems::Lugar(std::u16string_view clave, size_t hash) const {
  // At least half the slots stay empty, so the probe ends even for an absent key.
  for (size_t lugar = hash & mascara_;; lugar = (lugar + 1) & mascara_) {
    const qint32 k = tabla_[lugar];
    if (k == 0) return lugar;
    const Entrada& e = entradas_[size_t(k - 1)];
    if (e.hash == hash && e.largo == clave.size() && std::memcmp(claves_.data() + e.inicio, clave.data(), clave.size() * sizeof(char16_t)) == 0)
      return lugar;
  }
}

void IndiceItems::Agregar(std::u16string& clave, std::u16string_view parte) {
  clave += trimTrailingBlanks(parte);
  // Closes each part: without it "AB", "C" and "A", "BC" would give the same key.
  clave += u'\1';
}

qint64 IndiceItems::Buscar(const std::array<QStringView, 4>& textos) {
  buscada_.clear();
  for (const QStringView t : textos) {
    foldText(t, plegado_);
    Agregar(buscada_, plegado_);
  }
  const qint32 k = tabla_[Lugar(buscada_, std::hash<std::u16string_view>{}(buscada_))];
  return k == 0 ? -1 : entradas_[size_t(k - 1)].posicion;
}
