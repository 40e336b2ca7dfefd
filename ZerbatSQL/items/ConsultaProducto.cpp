/*
 * Reads the product catalogue for the sales item dialogs and works out the prices they start from.
 * View lookups share one path: the view is found by its id, its parameters are set, its SQL is
 * generated from them, and only then is the recordset opened. The price functions touch no
 * database: the list price and a discount factor go into the lowest price, all in exact decimal
 * arithmetic. For a search, the clauses and the view id are prepared first and then handed to the
 * function that opens the rows.
 */
#include "ZerbatSQL/items/ConsultaProducto.h"

#include <cmath>

#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

using zbt::recordset::RecordsetPtr;
using zbt::vb::Currency;
using zbt::vb::Decimal;

namespace {

const QString kVistaProducto = QStringLiteral("03ExistenciasGlbVentasCodigo");
const QString kVistaBusqueda = QStringLiteral("03ExistenciasGlbVentasCD");

// A view's parameter given its value, only when the view declares it.
void Fijar(const ZbtVistaPtr& v, const QString& nombre, const QVariant& valor) {
  // A parameter the view does not declare is skipped silently, so one set of values can serve
  // views with different parameters.
  if (auto* p = v->ObtenerParametro(nombre)) {
    p->setValor(valor);
    p->Ok = true;
  }
}

// The view's final SQL opened on ed; nothing when it is unknown or fails.
RecordsetPtr AbrirVista(ZbtVistas& vistas, zbt::ado::ZbtADO& ed, ZbtVistaPtr& v) {
  // The order of the tests matters: a null view must stop here before GenerarSQL, and StrSQL is
  // read only once GenerarSQL has succeeded. Parameters set after this point would not reach the
  // query.
  if (!v || !vistas.GenerarSQL(ed, v) || v->StrSQL.isEmpty()) return nullptr;
  return ed.OpenRS(v->StrSQL, 1, 3, false, true);
}

template <class T>
std::optional<T> Opcional(const RecordsetPtr& rs, const char* columna, T (*convertir)(const QVariant&)) {
  const QString nombre = QString::fromLatin1(columna);
  // A missing column gives an empty optional, which ValorOAviso later turns into the support box
  // and a default. A column that is present is converted, whatever it holds.
  if (rs->fieldIndex(nombre) < 0) return std::nullopt;
  return convertir(rs->value(nombre));
}

}  // namespace

void AvisoSoporte() {
  zbt::ui::message(QStringLiteral("Se recomienda obtener Actualizacioes Automáticas"), zbt::ui::Buttons::Ok, zbt::ui::Icon::Information,
                   QStringLiteral("Consulte a Soporte"));
}

RecordsetPtr ProductosPorCodigoBarras(zbt::ado::ZbtADO& ed, const QString& codigo) {
  // Both keys written out, so the server looks each up by its index.
  const QString valor = zbt::ado::ValorSQL(codigo);
  // The single arg call fills both %1 marks, and text inside the code that looks like a mark is
  // not replaced again. More than one row can come back, since a text may be one product's IdProd
  // and another's CodBarras.
  return ed.OpenRS(QStringLiteral("SELECT IdProd, CONCAT(NomProd, ' ', Marca, ' ', Referencia) NombreProd, CodBarras "
                                  "FROM productos WHERE IdProd = %1 OR CodBarras = %1")
                       .arg(valor));
}

int GramosUnidadComercial(zbt::ado::ZbtADO& ed, const QString& codigo) {
  // The inner join yields no row for a product whose UndComercial matches no unit.
  const QVariant piezas =
      ed.ObtenerDato(QStringLiteral("SELECT p.IdProd, u.Abreviatura, Piezas FROM productos p JOIN unidadescom u "
                                    "ON p.UndComercial = u.IdUnidad WHERE IdProd = ") +
                         zbt::ado::ValorSQL(codigo),
                     QString(), QString(), QStringLiteral("Piezas"), QStringLiteral("'"), 1);
  // ObtenerDato reports a failed query as the text ERROR, which must be caught before CInt tries
  // to read it as a number.
  if (piezas.toString().toUpper() == QLatin1String("ERROR")) return 1;
  return zbt::vb::CInt(piezas);
}

ConsultaVista LeerVistaProducto(ZbtVistas& vistas, zbt::ado::ZbtADO& ed, const QString& VistaVal, const QString& codigo,
                                int TC) {
  const QString id = VistaVal.isEmpty() ? kVistaProducto : VistaVal;
  ZbtVistaPtr v = vistas.IdSql(ed, id, QStringLiteral("VISTA"));
  if (v) {
    Fijar(v, QStringLiteral("CODIGO"), codigo);
    Fijar(v, QStringLiteral("TC"), TC);
  }
  const RecordsetPtr rs = AbrirVista(vistas, ed, v);
  ConsultaVista r;
  // abierta and fila separate two outcomes: a view that did not open leaves abierta false, while a
  // code with no product leaves it true with fila empty.
  r.abierta = rs != nullptr;
  r.vista = id;
  r.rs = rs;
  if (!rs || rs->recordCount() == 0) return r;
  rs->moveFirst();
  FilaProducto f;
  f.Origen = rs->value(u"Origen").toString();
  f.CostoVal = Currency::fromVariant(rs->value(u"CostoVal"));
  f.NombreProd = rs->value(u"NombreProd").toString();
  // Kept as a QVariant so that a null price stays distinct from 0 until PrecioLista decides.
  f.PrecioVenta = rs->value(u"PrecioVenta");
  f.PorIVA = Opcional<double>(rs, "PorIVA", zbt::vb::CDbl);
  f.Remate = Opcional<bool>(rs, "Remate", zbt::vb::CBool);
  f.ExisLocal = Opcional<double>(rs, "ExisLocal", zbt::vb::CDbl);
  f.ExisGlobal = Opcional<double>(rs, "ExisGlobal", zbt::vb::CDbl);
  f.ManejaExistencias = Opcional<bool>(rs, "ManejaExistencias", zbt::vb::CBool);
  r.fila = f;
  return r;
}

RecordsetPtr ExistenciasPorPunto(ZbtVistas& vistas, zbt::ado::ZbtADO& ed, const QString& codigo) {
  ZbtVistaPtr v = vistas.IdSql(ed, QStringLiteral("03ExistenciasPtosVentas"), QStringLiteral("VISTA"));
  if (v) Fijar(v, QStringLiteral("CODIGO"), codigo);
  return AbrirVista(vistas, ed, v);
}

Currency PrecioLista(const QVariant& PrecioVenta, const QString& OrigenCompra) {
  if (PrecioVenta.isNull()) return {};
  const Currency precio = Currency::fromVariant(PrecioVenta);
  if (OrigenCompra.toUpper() != QLatin1String("NAL")) return precio;
  // Whole pesos, rounded down, from the exact amount (never through a double).
  const int64_t raw = precio.raw();
  // Integer division truncates toward zero, so negatives are pushed away from it to round down.
  // With a scale of 10000, 1.5 is raw 15000 and gives 1, while -1.5 gives -((15000 + 9999) /
  // 10000), which is -2.
  const int64_t enteros = raw >= 0 ? raw / Currency::kScale : -((-raw + Currency::kScale - 1) / Currency::kScale);
  return Currency::fromRaw(enteros * Currency::kScale);
}

Decimal FactorDescuento(bool AplicaDtoTipoCliente, const Decimal& DtoTipoCliente, const QString& Origen, const Decimal& MaxDN,
                        const Decimal& MaxDI) {
  if (AplicaDtoTipoCliente) return DtoTipoCliente;
  // Any origin other than IMP, an empty one included, takes the national limit.
  return Origen.toUpper() == QLatin1String("IMP") ? MaxDI : MaxDN;
}

Currency PrecioMinimo(Currency PrecioLis, const Decimal& factor) {
  const Decimal lista = Decimal::fromCurrency(PrecioLis);
  // Rounding comes once, at the end. A list price of 10.0001 with a factor of 0.15 gives 8.500085,
  // kept as 8.5001.
  const auto minimo = (lista - lista * factor).rounded(4).toCurrency();
  if (!minimo) zbt::vb::raiseOverflow();
  return *minimo;
}

// As CDbl reads it (an empty value is 0, a text that is no number error 13),
// keeping every digit.
Decimal FraccionExacta(const QVariant& valor) {
  if (!valor.isValid() || (valor.typeId() == QMetaType::QString && valor.toString().isEmpty())) return Decimal();
  if (valor.typeId() == QMetaType::QString) {
    const auto n = zbt::vb::parseNumber(valor.toString());
    if (!n) zbt::vb::raiseTypeMismatch();
    // The number is rebuilt in exponent form so that no digit passes through a double: digits 15
    // with exponent -2 become 15e-2, which is 0.15.
    const QByteArray texto = (n->negative ? QByteArray("-") : QByteArray()) + n->digits + 'e' + QByteArray::number(n->exponent);
    if (const auto d = Decimal::parse(QByteArrayView(texto))) return *d;
    zbt::vb::raiseOverflow();
  }
  // The double is the last resort, for values that have no exact decimal reading.
  if (const auto d = zbt::vb::exactDecimal(valor)) return *d;
  return Decimal::fromDouble(zbt::vb::CDbl(valor));
}

ClausulasBusqueda ArmarClausulas(const QString& texto, bool PorCodigo) {
  const QString clausula = ArmarWhereBusqueda(texto.trimmed(), PorCodigo ? QStringLiteral("CodProducto") : QStringLiteral("NombreProd"),
                                              PorCodigo ? QStringLiteral("COMIENZAPOR") : QStringLiteral("CONTIENE"))
                               .trimmed();
  // The condition goes whole: cut to a length, it could end inside a quoted word.
  if (clausula.left(5) == QLatin1String("WHERE")) return {clausula, clausula.mid(5)};
  // Without a WHERE clause the condition is -1, the number VB uses for True, rather than an empty
  // text.
  return {QString(), QStringLiteral("-1")};
}

VistaBusqueda ElegirVistaBusqueda(zbt::ado::ZbtADO& ed, const QString& VistaLst, const QString& texto,
                                  const QString& NombreTablaVistas) {
  if (!VistaLst.isEmpty()) return {VistaLst, false};
  // Typed words settle the view here, so the views table is queried only for a search without
  // words.
  if (!texto.trimmed().isEmpty()) return {kVistaBusqueda, false};
  QString id = kVistaBusqueda;
  if (!NombreTablaVistas.isEmpty()) {
    const QVariant titulo = ed.ObtenerDato(zbt::ado::NombreSQL(NombreTablaVistas), QStringLiteral("ID"), QStringLiteral("03_00_061"),
                                           QStringLiteral("Titulo"), QStringLiteral("'"), kVistaBusqueda);
    // An empty title or the ERROR text leaves id on the stock list, so a failed lookup still gives
    // a view to open.
    if (!titulo.toString().isEmpty() && titulo.toString().toUpper() != QLatin1String("ERROR")) id = titulo.toString();
  }
  // Avisar compares the ids without regard to case, so it is also set when the views table names
  // the stock list itself.
  return {id, id.toUpper() == kVistaBusqueda.toUpper()};
}

ResultadoBusqueda AbrirBusqueda(ZbtVistas& vistas, zbt::ado::ZbtADO& ed, const QString& idVista,
                                const ClausulasBusqueda& clausulas, bool SoloDestacados, bool OcultarAgotados, int TC) {
  ResultadoBusqueda r;
  r.vista = vistas.IdSql(ed, idVista, QStringLiteral("VISTA"));
  // The caller can tell the failures apart: an unknown view leaves both members null, while one
  // that fails to open leaves rs null and vista set.
  if (!r.vista) return r;
  // Flags go in as -1 and 0, VB's True and False. ClausulaCW and ClausWHERE carry the same text,
  // so a view may declare either name.
  const std::pair<const char*, QVariant> valores[] = {
      {"SoloDestacados", SoloDestacados ? -1 : 0}, {"OcultarAgotados", OcultarAgotados ? -1 : 0},
      {"ClausulaSW", clausulas.ClausulaSW},        {"ClausulaCW", clausulas.ClausulaCW},
      {"ClausWHERE", clausulas.ClausulaCW},        {"TC", TC}};
  for (const auto& [nombre, valor] : valores) Fijar(r.vista, QString::fromLatin1(nombre), valor);
  r.rs = AbrirVista(vistas, ed, r.vista);
  return r;
}
