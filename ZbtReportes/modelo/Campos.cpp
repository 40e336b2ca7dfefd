/*
 * Turns one separated definition line into a cCampo by pairing its pieces, position by position,
 * with the names of a column order. Both Add methods share the same line reader and column table,
 * and differ in when the default font and size are applied. An item joins the list only after its
 * whole line has been read, so a line that raises leaves the list unchanged.
 */
#include "ZbtReportes/modelo/Campos.h"

#include <QHash>

#include "ZbtReportes/modelo/Ajustes.h"
#include "ZbtReportes/modelo/Conversion.h"
#include "ZbtReportes/modelo/Lineas.h"

namespace zbt::report {
namespace {

const QString kNombreCampo = QStringLiteral("NOMBRECAMPO");

// Takes the leading number, 0 when there is none, so a blank length raises nothing; "10" gives 567
// twips.
float milimetros(const QString& valor) { return conv::numeroInicial(valor) * kTwipsPorMilimetro; }

using Asignar = void (*)(cCampo&, const QString&);

// What each column of a field or subtotal line sets.
const QHash<QString, Asignar>& columnas() {
  // INDEXC and ALIN convert the whole text and raise on a blank piece, while lengths and TAMAÑO
  // take the leading number. TAMAÑO rounds halves to even, so "10.5" becomes 10.
  static const QHash<QString, Asignar> tabla = {
      {kNombreCampo, [](cCampo& c, const QString& v) { c.Nombre = v; }},
      {QStringLiteral("INDEXC"), [](cCampo& c, const QString& v) { c.IndexC = conv::aEntero(v); }},
      {QStringLiteral("TITULO"), [](cCampo& c, const QString& v) { c.Titulo = v; }},
      {QStringLiteral("ALIN"), [](cCampo& c, const QString& v) { c.Alin = static_cast<AlinType>(conv::aLargo(v)); }},
      {QStringLiteral("ANCHO"), [](cCampo& c, const QString& v) { c.Ancho = milimetros(v); }},
      {QStringLiteral("ALTO"), [](cCampo& c, const QString& v) { c.Alto = milimetros(v); }},
      {QStringLiteral("FORMATO"), [](cCampo& c, const QString& v) { c.Formato = v; }},
      {QStringLiteral("SUBTOTAL"), [](cCampo& c, const QString& v) { c.SubTot = v; }},
      {QStringLiteral("POSX"), [](cCampo& c, const QString& v) { c.PosX = milimetros(v); }},
      {QStringLiteral("POSY"), [](cCampo& c, const QString& v) { c.Posy = milimetros(v); }},
      {QStringLiteral("FUENTE"), [](cCampo& c, const QString& v) { c.Font = v; }},
      {QStringLiteral("TAMAÑO"), [](cCampo& c, const QString& v) { c.Size = conv::aEntero(conv::numeroInicial(v)); }},
      {QStringLiteral("FORMULA"), [](cCampo& c, const QString& v) { c.Formula = v; }},
  };
  return tabla;
}

// Stores each piece of the line in the member its column names.
void leerLinea(cCampo& campo, const QString& StrDef, int maxPiezas, const QString& OrdenVar, bool conNombreCampo) {
  const QStringList nombres = lineas::dividir(OrdenVar);
  const QStringList piezas = lineas::dividir(StrDef, maxPiezas);
  for (qsizetype i = 0; i < piezas.size(); ++i) {
    // Fewer pieces than names is allowed: the members left over keep the values they had.
    if (i >= nombres.size()) throw ErrorReporte(CodigoError::SubindiceFueraDeIntervalo);
    const QString nombre = lineas::nombreColumna(nombres[i]);
    if (!conNombreCampo && nombre == kNombreCampo) continue;
    // A name the table does not know is passed over, but its piece still uses up a position.
    const auto columna = columnas().find(nombre);
    if (columna != columnas().end()) (*columna)(campo, lineas::recortar(piezas[i]));
  }
}

}  // namespace

std::shared_ptr<cCampo> Campos::Add(const QString& StrDef, const QString& sKey, const QString& OrdenVar,
                                    const QString& /*VersionRpt*/) {
  if (sKey.isEmpty()) return nullptr;
  auto campo = std::make_shared<cCampo>();
  leerLinea(*campo, StrDef, 12, OrdenVar, true);
  // Filled in after reading, so a blank FUENTE and a zero or blank TAMAÑO also end with the
  // defaults.
  if (campo->Font.isEmpty()) campo->Font = FontPred;
  if (campo->Size == 0) campo->Size = conv::aEntero(FontSizePred);
  campo->VrSubTot = 0;
  items_.Add(campo, sKey);
  return campo;
}

std::shared_ptr<cCampo> Campos::Item(int posicion) const {
  return ajustes().ModoDepuracion ? items_.Item(posicion) : items_.Buscar(posicion);
}

std::shared_ptr<cCampo> Campos::Item(const QString& clave) const {
  return ajustes().ModoDepuracion ? items_.Item(clave) : items_.Buscar(clave);
}

std::shared_ptr<cCampo> SubTotales::Add(const QString& StrDef, const QString& sKey, const QString& OrdenVar) {
  if (sKey.isEmpty()) return nullptr;
  auto subtotal = std::make_shared<cCampo>();
  // Set before reading, so a blank TAMAÑO piece leaves 0 instead of the default.
  subtotal->Font = FontPred;
  subtotal->Size = conv::aEntero(FontSizePred);
  leerLinea(*subtotal, StrDef, 11, OrdenVar, false);
  items_.Add(subtotal, sKey);
  return subtotal;
}

}  // namespace zbt::report
