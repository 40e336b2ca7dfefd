/*
 * Keeps the statements and their optional keys in one vector, so the order added is the order run.
 * A key is first turned into a position from 1, and by-position and by-key access both end in
 * ItemPtr, which holds the range check.
 */
#include "ZerbatSQL/scripts/cScriptSQL.h"

#include "platform/vb/VbError.h"

void cSentencia::setParametros(const QString& entrada) {
  // separador_ is empty until the first entry is in: "NUMDOC|1" then "NUMCOM|3" gives
  // "NUMDOC|1,NUMCOM|3".
  parametros_ += separador_ + entrada;
  separador_ = QStringLiteral(",");
}

cSentenciaPtr cScriptSQL::Add(const QString& Sentencia, const QString& sKey) {
  auto cs = std::make_shared<cSentencia>();
  cs->Sentencia = Sentencia;
  AddItem(cs, sKey);
  return cs;
}

void cScriptSQL::AddItem(const cSentenciaPtr& cs, const QString& sKey) {
  const QString clave = sKey.toLower();
  // Tested before anything is stored, so a repeated key leaves the batch as it was. Statements
  // without a key may repeat freely.
  if (!clave.isEmpty() && posicionDe(clave) > 0)
    throw zbt::vb::VbError(457, QStringLiteral("Esta clave ya está asociada con un elemento de esta colección"));
  items_.push_back({cs, clave});
}

// Answers 0 when the key is missing; an empty key is never found.
int cScriptSQL::posicionDe(const QString& clave) const {
  const QString buscada = clave.toLower();
  for (size_t i = 0; i < items_.size(); ++i)
    if (!items_[i].clave.isEmpty() && items_[i].clave == buscada) return int(i) + 1;
  return 0;
}

cSentenciaPtr cScriptSQL::ItemPtr(int posicion) const {
  if (posicion < 1 || posicion > Count())
    throw zbt::vb::VbError(9, QStringLiteral("El subíndice está fuera del intervalo"));
  return items_[size_t(posicion - 1)].sentencia;
}

cSentencia& cScriptSQL::Item(int posicion) const { return *ItemPtr(posicion); }

cSentencia& cScriptSQL::Item(const QString& clave) const {
  const int p = posicionDe(clave);
  if (p == 0) throw zbt::vb::VbError(5, QStringLiteral("Llamada a procedimiento o argumento no válido"));
  return Item(p);
}

void cScriptSQL::Remove(int posicion) {
  // Called only for its range check, since erasing outside the vector is undefined. Later
  // statements move down one position.
  ItemPtr(posicion);
  items_.erase(items_.begin() + (posicion - 1));
}

void cScriptSQL::Remove(const QString& clave) {
  const int p = posicionDe(clave);
  if (p == 0) throw zbt::vb::VbError(5, QStringLiteral("Llamada a procedimiento o argumento no válido"));
  Remove(p);
}

std::vector<EntradaNumeracion> LeerEntradasNumeracion(const QString& parametros) {
  std::vector<EntradaNumeracion> entradas;
  for (const QString& parte : parametros.split(QLatin1Char(','))) {
    const QString e = parte.trimmed();
    // Only the first "|" splits: "A|B|C" gives "A" and "B|C".
    const qsizetype barra = e.indexOf(QLatin1Char('|'));
    if (barra < 0) continue;
    entradas.push_back({e.left(barra).trimmed(), e.mid(barra + 1).trimmed()});
  }
  return entradas;
}
