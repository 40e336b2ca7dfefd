#pragma once
// The costing of a purchase: its items carried into the products' costs.
// Two ways share every step and differ only in the rules of ModoCosteo:
// weighting the purchase against the stock already held (the way costs are
// kept), or setting the products' costs from this purchase alone (a repair
// for a wrong earlier cost, under special permission).
//
// Preparation first, statement by statement and outside any transaction:
// the month, the missing cost rows, the user's "SI", the items' tax rates,
// the document's totals, the expenses spread over the items and each item's
// unit cost parts. Then one transaction takes the items not yet costed in
// line order: each reads its product's stock and costs through the view
// "01ExistProdPonCos" on the same connection (so a product's second line
// sees what the first wrote), writes the product's costs and marks the
// item. Any stop inside rolls back all of it; the preparation stays.
#include <QString>
#include <QVariant>
#include <functional>

class Sesion;
namespace zbt::ado {
class ZbtADO;
}

enum class ModoCosteo { Ponderar, Establecer };

// What the window hands the costing: its data environment, its session, the
// open record and its document type.
struct CompraACostear {
  CompraACostear(zbt::ado::ZbtADO& e, Sesion& s) : ed(e), sesion(s) {}
  zbt::ado::ZbtADO& ed;
  Sesion& sesion;
  QString IdDoc;        // the open record's key
  QVariant Fecha;       // the record's "Fecha" (empty when it has none)
  QString MetodoGasto;  // the record's "MetodoGasto" ("PORCENTAJE" by default)
  QString TipoDoc;      // the document type's code
  bool ManejaIVA = true;
  QString OrigenCompra;  // "IMP" for an import purchase
  QString TituloVentana;  // the permission check's title
  // Shows a document expense the costing has just recomputed in the window.
  std::function<void(const QString& flete)> MostrarFlete;
};

// True when the purchase was costed (or, weighting, had nothing left to
// cost); False on every stop, told to the user as it happens.
bool CostearCompra(ModoCosteo modo, CompraACostear& compra);
