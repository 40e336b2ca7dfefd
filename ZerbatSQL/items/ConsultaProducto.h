#pragma once
// What every sales item dialog asks of the catalogue when a code is typed,
// scanned or searched: the barcode step (a maker's code to the internal
// code), the grams of the product's commercial unit, the product view's row
// (name, origin, cost, tax rate, clearance, stock, list price) and the stock
// at each point of sale. The search list's clauses and view are here too.
// Every typed text reaches SQL as a literal (Comillas.h); the view
// parameters are handed as values, never pasted into the view's text.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/recordset/Recordset.h"
#include "platform/vb/Currency.h"
#include "platform/vb/Decimal.h"

class Sesion;
class ZbtVistas;
namespace zbt::ado {
class ZbtADO;
}

// The rows of productos whose internal code or barcode is the scanned text
// (IdProd, NombreProd, CodBarras); nothing when the query failed.
zbt::recordset::RecordsetPtr ProductosPorCodigoBarras(zbt::ado::ZbtADO& ed, const QString& codigo);

// Grams (pieces) per commercial unit of the product: 1 when the product or
// its unit has none, or the query fails.
int GramosUnidadComercial(zbt::ado::ZbtADO& ed, const QString& codigo);

// One row of the product view, the optional columns told apart.
struct FilaProducto {
  QString Origen;
  zbt::vb::Currency CostoVal;
  QString NombreProd;
  QVariant PrecioVenta;  // Null when the list has no price
  std::optional<double> PorIVA;
  std::optional<bool> Remate;
  std::optional<double> ExisLocal, ExisGlobal;
  std::optional<bool> ManejaExistencias;
};

// What a lookup of the product view gave.
struct ConsultaVista {
  bool abierta = false;  // false: the view could not be opened
  std::optional<FilaProducto> fila;
  QString vista;                      // the view tried
  zbt::recordset::RecordsetPtr rs;    // its rows, on the first when there is one
};

// The box that asks for the program's updates when an older view lacks a column.
void AvisoSoporte();
// An optional column of the product view: its value, or the support box and
// the default when an older view lacks it.
template <class T>
T ValorOAviso(const std::optional<T>& v, T defecto) {
  if (v) return *v;
  AvisoSoporte();
  return defecto;
}

// The product view (VistaVal, or "03ExistenciasGlbVentasCodigo" when
// empty) for the code and the customer type TC, on ed.
ConsultaVista LeerVistaProducto(ZbtVistas& vistas, zbt::ado::ZbtADO& ed, const QString& VistaVal, const QString& codigo,
                                int TC);

// The stock per point of the code ("03ExistenciasPtosVentas": point name
// and stock first); nothing when the view could not be opened.
zbt::recordset::RecordsetPtr ExistenciasPorPunto(ZbtVistas& vistas, zbt::ado::ZbtADO& ed, const QString& codigo);

// The list price: whole pesos (rounded down) in a document of national
// goods ("NAL", any case), as given otherwise; 0 without a price.
zbt::vb::Currency PrecioLista(const QVariant& PrecioVenta, const QString& OrigenCompra);

// The fraction the lowest allowed price may fall below the list price: the
// customer type's discount when it applies, else the imported or the
// national limit by the product's origin ("IMP" in any case).
zbt::vb::Decimal FactorDescuento(bool AplicaDtoTipoCliente, const zbt::vb::Decimal& DtoTipoCliente, const QString& Origen,
                                 const zbt::vb::Decimal& MaxDN, const zbt::vb::Decimal& MaxDI);
// The lowest price: the list price less that fraction of it, worked out on
// every digit and kept as an amount (four decimals, halves to even), so a
// price exactly at it passes and one a ten-thousandth under does not.
zbt::vb::Currency PrecioMinimo(zbt::vb::Currency PrecioLis, const zbt::vb::Decimal& factor);
// A discount fraction or limit as its number or text gives it, on every
// digit (a parameter's text, a box's value); 0 when it is no number.
zbt::vb::Decimal FraccionExacta(const QVariant& valor);

// The search list's clause parameters of the typed words: ClausulaCW the
// whole "WHERE ..." (or ""), ClausulaSW the condition alone (or "-1").
// PorCodigo: the words match the code's start, else anywhere in the name.
struct ClausulasBusqueda {
  QString ClausulaCW;
  QString ClausulaSW;
};
ClausulasBusqueda ArmarClausulas(const QString& texto, bool PorCodigo);

// The view the search list opens: the section's list view, else the stock
// list when there are words, else the view the views table names for
// "03_00_061" (the stock list when none). Avisar: no list view and no
// replacement, so the user is warned that a search without words is slow.
struct VistaBusqueda {
  QString id;
  bool Avisar = false;
};
VistaBusqueda ElegirVistaBusqueda(zbt::ado::ZbtADO& ed, const QString& VistaLst, const QString& texto,
                                  const QString& NombreTablaVistas);

// The search list's rows, for the words, the two boxes and the customer type;
// Error holds the failure when nothing opened.
struct ResultadoBusqueda {
  zbt::recordset::RecordsetPtr rs;
  std::shared_ptr<class ZbtVista> vista;
};
ResultadoBusqueda AbrirBusqueda(ZbtVistas& vistas, zbt::ado::ZbtADO& ed, const QString& idVista,
                                const ClausulasBusqueda& clausulas, bool SoloDestacados, bool OcultarAgotados, int TC);
