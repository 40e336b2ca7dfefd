#pragma once
// The rules of the counter window's item lines that need no window: the
// quantity proposed and typed, the lowest price a line may be sold at, the
// statements that write a line, the lines' export query and the discount
// limits a user with permission may change. Quantities, prices and
// discounts are exact (Decimal, Currency); a discount is a fraction of 1
// (0.15 is 15 %), shown to the user and typed as a percentage.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "platform/vb/Currency.h"
#include "platform/vb/Decimal.h"

// The quantity the item dialog offers: the global stock when it is below the
// packing unit, else the packing unit.
zbt::vb::Decimal CantidadPropuesta(const zbt::vb::Decimal& ExistenciaGlobal, float UndEmpaque);
// A quantity as the dialog hands it back: a number above 0, none otherwise
// ("abc", "0", "-2", "").
std::optional<zbt::vb::Decimal> LeerCantidad(const QVariant& valor);
// The number an answer of the quantity prompt begins with, as the language's
// Val reads it ("3 unidades" is 3); 0 when it begins with none.
zbt::vb::Decimal NumeroInicial(const QString& texto);
// A number as a person reads it: no trailing zeros ("7", "2.5").
QString TextoNumero(const zbt::vb::Decimal& d);
// A percentage typed (15, "12.5") as the fraction kept (0.15, 0.125), four
// decimals as the lines keep it; a fraction as the percentage shown.
std::optional<zbt::vb::Currency> FraccionDePorcentaje(const QVariant& porcentaje);
QString PorcentajeDeFraccion(const zbt::vb::Currency& fraccion);

// What the lowest-price rule is given: the product shown and the line typed.
struct PrecioItem {
  zbt::vb::Currency PrecioVenta;   // the list's price, whole units; 0 or less: none
  zbt::vb::Currency PrecioMinimo;  // the floor: below it is below cost
  bool Remate = false;
  zbt::vb::Decimal Limite;         // the largest discount, a fraction
  zbt::vb::Currency ValorUnit;     // the unit price typed, before the discount
  zbt::vb::Currency Descuento;     // the discount typed, a fraction
};

// What the rule decides: save, refuse with a message, or ask the below-cost
// permission. Estado: the status-bar warning of a product without price.
struct DecisionPrecio {
  enum Tipo { Guardar, Rechazar, Permiso } tipo = Guardar;
  QString Mensaje;
  QString Estado;
  zbt::vb::Currency Neto;
};
DecisionPrecio DecidirPrecio(const PrecioItem& p);

// The statements of a new line (its number n from the counter of the
// table, its id IdDoc-n) and of a changed one; the lines' export query.
// With ConIva the line carries its product's VAT rate, as every other item
// entry writes it, so the quotation, its printout and the invoice made from
// it charge the same; without it (a simplified regime) none.
QString SentenciaNuevoItem(const QString& IdDoc, const QString& Codigo, const zbt::vb::Decimal& Cant,
                           const zbt::vb::Currency& ValorUnit, const zbt::vb::Currency& Dto, long long n, bool ConIva);
QString SentenciaCambioItem(const QString& IdSalida, const QString& Codigo, const zbt::vb::Decimal& Cant,
                            const zbt::vb::Currency& ValorUnit, const zbt::vb::Currency& Dto, bool ConIva);
// Why a line's unit price or discount (a fraction) is refused: a negative
// price or one beyond an amount's range, a discount outside 0 to 100 %;
// empty when both hold. A sale at the counter gives a negative no meaning
// (returns are documents of their own).
QString LineaFueraDeLimites(const zbt::vb::Decimal& ValorUnit, const zbt::vb::Currency& Dto);
QString ConsultaExportarItems(const QString& IdDoc);

// The limits typed (fractions): each taken unless above 1; the messages of
// those refused name the value typed as a percentage.
QStringList AplicarLimitesVenta(zbt::vb::Decimal& MaxDesNal, zbt::vb::Decimal& MaxDesImp, const zbt::vb::Decimal& Nal,
                                const zbt::vb::Decimal& Imp);
