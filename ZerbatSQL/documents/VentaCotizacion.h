#pragma once
// What the sale made from a quotation decides before it writes anything: the
// quantity each quotation line is sold with, weighed against the stock of
// the serving warehouse and of the company, and the line as it goes into the
// sale. Quantities are compared exactly (the server's DECIMAL and the summed
// stock), so a request a ten-thousandth above the stock is above it.
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "platform/vb/Decimal.h"

// One line of the sale, decided before the save: the quotation line's
// product, price, discount and entry link, the quantity sold and the rate.
struct LineaVenta {
  QString CodProducto;
  zbt::vb::Decimal Cant;
  QVariant ValorUnit, DtoDir, IVA, IdEnt;
  bool DesSinExis = false;
  zbt::vb::Decimal Faltante;
};

// How one line is weighed: the stock at the warehouse, the company's (asked
// only when the warehouse falls short and may not go negative), and the
// user's answer when the company holds less than asked ("" cancels).
struct PesajeLinea {
  zbt::vb::Decimal Local;
  bool PermiteNegativos = false;
  std::function<zbt::vb::Decimal()> Global;
  // The quantity typed for the line, given the request and the company's
  // stock; asked again while it exceeds that stock.
  std::function<QString(const zbt::vb::Decimal& pedida, const zbt::vb::Decimal& global)> Preguntar;
  // Told when the company holds none.
  std::function<void()> SinExistencia;
};

// The quantity sold, or none when the line is skipped.
std::optional<zbt::vb::Decimal> CantidadVendida(const zbt::vb::Decimal& pedida, const PesajeLinea& p);

// An answer read as a number: its leading numeric part, 0 for none.
zbt::vb::Decimal NumeroDeRespuesta(const QString& texto);

// The line of the sale for a quotation line sold with that quantity: short
// of the warehouse's stock it is marked and carries what is missing.
LineaVenta LineaVendida(const QString& CodProducto, const zbt::vb::Decimal& cant, const zbt::vb::Decimal& local);

// The statement that sets the quotation's marks (asignacion: "Sincronizado =
// -1", "IdDocOS = ''" ...) on the quotation IdDocSal.
QString MarcasCotizacionSQL(const QString& asignacion, const QString& IdDocSal);
