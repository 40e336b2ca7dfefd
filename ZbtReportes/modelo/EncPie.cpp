/*
 * Builds header and footer items from definition lines: Add pairs each piece with a column name,
 * and the column table converts it and stores it in the item. The constructors give each list its
 * piece limit, starting type and default font and size. Company markers in a text are replaced
 * while the line is read, so the item keeps the values of that moment.
 */
#include "ZbtReportes/modelo/EncPie.h"

#include <QHash>

#include "ZbtReportes/modelo/Ajustes.h"
#include "ZbtReportes/modelo/Conversion.h"
#include "ZbtReportes/modelo/Lineas.h"
#include "ZbtReportes/modelo/mDeclaraciones.h"

namespace zbt::report {
namespace {

// A number of an item line: taken only when the whole piece reads as a
// number, then read from its start with "." as the decimal point.
double numero(const QString& valor, double porDefecto) {
  // A piece such as "12 mm" therefore gives the default, not 12.
  return conv::esNumerico(valor) ? conv::numeroInicial(valor) : porDefecto;
}

// Holds references only, so it must not outlive the call it is built for.
struct Contexto {
  const QString& valor;
  const ListaCmp& lista;
};
using Asignar = void (*)(cCmp&, const Contexto&);

const QHash<QString, Asignar>& columnas() {
  // Keys are in upper case to match the order as Add prepares it. Blank lengths and alignment give
  // 0, "10" for ANCHO gives 567 twips, and a blank FUENTE or TAMAÑO falls back on the list's
  // defaults.
  static const QHash<QString, Asignar> tabla = {
      {QStringLiteral("TIPO"),
       [](cCmp& c, const Contexto& x) { c.Tipo = x.valor.isEmpty() ? QStringLiteral("Texto") : x.valor; }},
      {QStringLiteral("TEXTO"), [](cCmp& c, const Contexto& x) { c.Texto = SustituirDatosEmpresa(x.valor); }},
      {QStringLiteral("ALIN"), [](cCmp& c, const Contexto& x) { c.Alin = conv::aByte(numero(x.valor, 0)); }},
      {QStringLiteral("ANCHO"), [](cCmp& c, const Contexto& x) { c.Ancho = numero(x.valor, 0) * kTwipsPorMilimetro; }},
      {QStringLiteral("ALTO"), [](cCmp& c, const Contexto& x) { c.Alto = numero(x.valor, 0) * kTwipsPorMilimetro; }},
      {QStringLiteral("FORMATO"), [](cCmp& c, const Contexto& x) { c.Formato = x.valor; }},
      {QStringLiteral("POSX"), [](cCmp& c, const Contexto& x) { c.PosX = numero(x.valor, 0) * kTwipsPorMilimetro; }},
      {QStringLiteral("POSY"), [](cCmp& c, const Contexto& x) { c.Posy = numero(x.valor, 0) * kTwipsPorMilimetro; }},
      {QStringLiteral("FUENTE"),
       [](cCmp& c, const Contexto& x) { c.Font = x.valor.isEmpty() ? x.lista.FontPred : x.valor; }},
      {QStringLiteral("TAMAÑO"),
       [](cCmp& c, const Contexto& x) { c.Size = conv::aEntero(numero(x.valor, x.lista.FontSizePred)); }},
  };
  return tabla;
}

}  // namespace

ListaCmp::ListaCmp(int maxPiezas, QString tipoNuevo, QString fontPred, float fontSizePred)
    : FontPred(std::move(fontPred)),
      FontSizePred(fontSizePred),
      maxPiezas_(maxPiezas),
      tipoNuevo_(std::move(tipoNuevo)) {}

std::shared_ptr<cCmp> ListaCmp::Add(const QString& StrDef, const QString& sKey, const QString& OrdenVar) {
  if (sKey.isEmpty()) return nullptr;
  const QStringList nombres = lineas::dividir(OrdenVar.toUpper());
  const QStringList piezas = lineas::dividir(StrDef, maxPiezas_);

  // The report:: prefix is needed because the member function cCmp hides the type's name inside
  // this class.
  auto item = std::make_shared<report::cCmp>();
  // Starting values for columns the line leaves out; a blank TIPO piece still replaces tipoNuevo_
  // with "Texto".
  item->Font = FontPred;
  item->Size = conv::aEntero(FontSizePred);
  item->Tipo = tipoNuevo_;
  for (qsizetype i = 0; i < piezas.size(); ++i) {
    if (i >= nombres.size()) throw ErrorReporte(CodigoError::SubindiceFueraDeIntervalo);
    const auto columna = columnas().find(lineas::recortar(nombres[i]));
    if (columna == columnas().end()) continue;
    const QString valor = lineas::recortar(piezas[i]);
    (*columna)(*item, Contexto{valor, *this});
  }
  items_.Add(item, sKey);
  return item;
}

std::shared_ptr<cCmp> ListaCmp::cCmp() {
  // The created item is kept, so later calls return the same one until setcCmp replaces it; it is
  // not part of the list.
  if (!cCmp_) cCmp_ = std::make_shared<report::cCmp>();
  return cCmp_;
}

EncPie::EncPie() : ListaCmp(12, QStringLiteral("TEXTO"), QStringLiteral("F1"), 10) {}
EncabezadoSec::EncabezadoSec() : ListaCmp(8, QString(), QString(), 0) {}
PieSec::PieSec() : ListaCmp(8, QString(), QString(), 0) {}

std::shared_ptr<cCmp> EncPie::LineaTexto(int posicion) const {
  return ajustes().ModoDepuracion ? items_.Item(posicion) : items_.Buscar(posicion);
}

std::shared_ptr<cCmp> EncPie::LineaTexto(const QString& clave) const {
  return ajustes().ModoDepuracion ? items_.Item(clave) : items_.Buscar(clave);
}

}  // namespace zbt::report
