/*
 * Reads font lines into cFont objects filed by ID and looks them up, answering with F1 when a
 * lookup misses.
 */
#include "ZbtReportes/modelo/Fuentes.h"

#include "ZbtReportes/modelo/Lineas.h"

namespace zbt::report {
namespace {

const QString kFuenteBase = QStringLiteral("F1");

eStyle estiloDe(const QString& pieza) {
  const QString nombre = lineas::nombreColumna(pieza);
  if (nombre == QLatin1String("BOLD")) return eStyle::Bold;
  if (nombre == QLatin1String("ITALIC")) return eStyle::Italic;
  if (nombre == QLatin1String("BOLDITALIC")) return eStyle::BoldItalic;
  return eStyle::Normal;
}

}  // namespace

std::shared_ptr<cFont> Fuentes::Add(const QString& StrDef) {
  QString clave;
  return Add(StrDef, clave);
}

std::shared_ptr<cFont> Fuentes::Add(const QString& StrDef, QString& sKey) {
  const QStringList piezas = lineas::dividir(StrDef, 8);
  if (piezas.isEmpty()) throw ErrorReporte(CodigoError::SubindiceFueraDeIntervalo);
  auto fuente = std::make_shared<cFont>();
  fuente->ID = lineas::recortar(piezas[0]);
  // Set before filing, so the caller has the ID even when a repeated one raises.
  sKey = fuente->ID;
  if (piezas.size() > 1) fuente->Nombre = lineas::recortar(piezas[1]);
  fuente->setEstilo(piezas.size() > 2 ? estiloDe(piezas[2]) : eStyle::Normal);
  const bool type1 = piezas.size() > 3 && lineas::nombreColumna(piezas[3]) == QLatin1String("TYPE1");
  fuente->Tipo = type1 ? eType::Type1 : eType::TrueType;
  // A blank ID is filed without a key: only its position finds it, and several can coexist.
  items_.Add(fuente, fuente->ID);
  return fuente;
}

const std::shared_ptr<cFont>& Fuentes::Item(int posicion) const {
  // The range is checked first because Coleccion would raise. The result refers into the list's
  // storage, so copy the pointer before adding or removing fonts.
  if (posicion >= 1 && posicion <= items_.Count()) return items_.Item(posicion);
  return items_.Item(kFuenteBase);
}

const std::shared_ptr<cFont>& Fuentes::Item(const QString& clave) const {
  if (items_.Contiene(clave)) return items_.Item(clave);
  return items_.Item(kFuenteBase);
}

}  // namespace zbt::report
