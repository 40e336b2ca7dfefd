/*
 * Keeps the model's tables by name and reads a missing one from given text or from the server. Add
 * looks in the set first, then obtains the definition, and stores the table only after it has been
 * parsed.
 */
#include "Tablas.h"

#include <algorithm>
#include <stdexcept>

#include "LiteralesSQL.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::ado::NombreSQL;
using zbt::ado::PuntoEnNombre;

QString Tablas::leerDefinicion(const QString& nombre) const {
  if (!CnADO) return {};
  const zbt::recordset::RecordsetPtr rs =
      CnADO->OpenRS(QStringLiteral("SHOW CREATE TABLE ") + NombreSQL(nombre, PuntoEnNombre::ParteDelNombre) + QLatin1Char(';'),
                    1, 3, false, true);
  // A view, for instance, answers with a "Create View" column instead, and so gives no definition.
  if (!rs || rs->recordCount() < 1 || rs->fieldIndex(u"Create Table") < 0) return {};
  rs->moveFirst();
  const QString definicion = rs->value(u"Create Table").toString();
  rs->close();
  return definicion;
}

TablaPtr Tablas::Add(const QString& nombre, const QString& definicion) {
  // A table already held wins over a definition passed in, which is then ignored.
  if (TablaPtr held = lista_.porClave(Clave(nombre))) return held;
  const QString texto = definicion.isEmpty() ? leerDefinicion(nombre) : definicion;
  if (texto.isEmpty()) return nullptr;
  try {
    auto tabla = std::make_shared<Tabla>();
    tabla->setTableDef(texto);
    // The key uses the name asked for, whereas AddTbl uses the name read from the definition.
    lista_.agregar(tabla, Clave(nombre));
    return tabla;
  } catch (const std::exception&) {
    return nullptr;
  }
}

bool Tablas::AddTbl(const TablaPtr& tabla) {
  if (!tabla || lista_.posicion(Clave(tabla->Nombre())) > 0) return false;
  lista_.agregar(tabla, Clave(tabla->Nombre()));
  return true;
}

bool Tablas::Existe(const QString& nombre, TablaPtr& tabla) const {
  tabla = lista_.porClave(Clave(nombre));
  return tabla != nullptr;
}

void Tablas::Remove(const QString& nombre) {
  if (lista_.posicion(Clave(nombre)) > 0) lista_.quitar(Clave(nombre));
}

// An empty set gives 0.
uint8_t Tablas::MaximoNivel() const {
  uint8_t maximo = 0;
  for (const TablaPtr& t : lista_) maximo = std::max(maximo, t->NIVEL);
  return maximo;
}
