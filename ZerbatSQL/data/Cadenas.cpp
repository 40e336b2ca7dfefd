/*
 * Keeps texts in order of arrival and finds them by key or by position from 1. Item looks among
 * the held texts first; on a miss the mode decides whether an empty text is added, the database is
 * asked through Cargar, or nothing is found. Tabla, Campo, CampoBlob and ED must be set before
 * database mode can load anything.
 */
#include "ZerbatSQL/data/Cadenas.h"

#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/VbError.h"

namespace {

constexpr int kClaveRepetida = 457;

}  // namespace

// Keys are compared without regard to case, so "Iva" and "IVA" are one key. The search is linear.
int Cadenas::Posicion(const QString& Key) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->Key.compare(Key, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

CadenaPtr Cadenas::Add(const QString& Key, const QString& Str) {
  if (Posicion(Key) >= 0)
    throw zbt::vb::VbError(kClaveRepetida, QStringLiteral("Esta clave ya está asociada con un elemento de esta colección"));
  items_.push_back(std::make_shared<Cadena>(Cadena{Key, Str}));
  // The caller shares the stored item: a change to its Str shows in the collection, and the item
  // outlives a Remove while someone holds it.
  return items_.back();
}

CadenaPtr Cadenas::Item(const QString& Key) {
  if (Key.isEmpty()) {
    zbt::ui::message(QStringLiteral("Llamada incorrecta a la clase [Cadena]"));
    return nullptr;
  }
  const int i = Posicion(Key);
  if (i >= 0) return items_[size_t(i)];
  // Asking for an unknown key here enlarges the collection, so test with ExisteItem when that is
  // not wanted.
  if (tipo_ == kMemoria) return Add(Key, QString());
  if (tipo_ == kBaseDatos) return Cargar(Key);
  return nullptr;
}

CadenaPtr Cadenas::Cargar(const QString& Key) {
  if (campo_.isEmpty() || tabla_.isEmpty()) return nullptr;
  if (!ED) {
    zbt::ui::message(QStringLiteral("No se ha establecido conexion con la Base de Datos"));
    return nullptr;
  }
  const zbt::recordset::RecordsetPtr rs = ED->OpenRS(QStringLiteral("SELECT * FROM %1 WHERE %2 = %3")
                                                    .arg(zbt::ado::NombreSQL(tabla_), zbt::ado::NombreSQL(campo_), zbt::ado::ValorSQL(Key)));
  // A key without a row is not remembered, so asking for it again repeats the query.
  if (!rs || rs->recordCount() < 1) return nullptr;
  // Add cannot find the key repeated, because Item calls Cargar only after failing to find it.
  return Add(Key, zbt::ado::zbtAdoBL().CargarTexto(rs, campoBlob_));
}

CadenaPtr Cadenas::Item(int Posicion) const {
  return ExisteItem(Posicion) ? items_[size_t(Posicion - 1)] : nullptr;
}

bool Cadenas::ExisteItem(const QString& Key) const { return Posicion(Key) >= 0; }

bool Cadenas::ExisteItem(int Posicion) const { return Posicion >= 1 && Posicion <= Count(); }

void Cadenas::Remove(const QString& Key) {
  const int i = Posicion(Key);
  if (i < 0) throw zbt::vb::VbError(zbt::vb::kInvalidCall, QStringLiteral("Llamada a procedimiento o argumento no válido"));
  // Later items move down one position, so positions noted earlier no longer fit.
  items_.erase(items_.begin() + i);
}

void Cadenas::Remove(int Posicion) {
  if (!ExisteItem(Posicion)) throw zbt::vb::VbError(zbt::vb::kInvalidCall, QStringLiteral("Llamada a procedimiento o argumento no válido"));
  items_.erase(items_.begin() + (Posicion - 1));
}
