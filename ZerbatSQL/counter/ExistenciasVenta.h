#pragma once
// What the counter order window asks of the stock and the open document:
// the stock of a product at one workstation or at all of them, the total of
// the document, and the product code a dropped photo file names. Stock and
// total are read exactly as the server keeps them (DECIMAL columns), never
// through a binary fraction.
#include <QString>
#include <cstdint>

#include "platform/vb/Currency.h"
#include "platform/vb/Decimal.h"

#include <QVariant>
#include <memory>

class ZbtVista;
class ZbtVistas;
namespace zbt::ado {
class ZbtADO;
}

// The stock of Codigo: at the workstation Puesto when Ambito is "LOCAL" in
// any case (the view's own workstation when Puesto is the session's), at
// every workstation otherwise. 0 when the view gives no row; a failing view
// is told in a box and answers 0.
zbt::vb::Decimal fExist(ZbtVistas& vistas, zbt::ado::ZbtADO& ed, std::uint8_t PuestoActivo, const QString& Codigo,
                        const QString& Ambito, std::uint8_t Puesto);

// The sum over the document's item lines of quantity × unit value × (1 −
// discount); 0 without a document (nothing asked) or without lines. A
// failing query is told in the status bar and answers 0.
zbt::vb::Currency SubTotal(zbt::ado::ZbtADO& ed, const QString& IdDoc);

// A view's parameter given its value, only when the view declares it.
void FijarParametro(const std::shared_ptr<ZbtVista>& v, const QString& nombre, const QVariant& valor);

// The product code a photo file's bare name (no folder, no extension)
// stands for: the part before a "-" found among its last four characters,
// never within its first four; the whole name when there is none.
QString CodigoDeArchivo(const QString& Nombre);
