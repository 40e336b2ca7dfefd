#pragma once
// The statements of the counter window's documents that do not need the
// window: the header row "Nuevo" writes, the header and the pick list of
// the seller's documents, and the price list a customer's type gives. Every
// value goes in as a literal.
#include <QString>
#include <cstdint>

namespace zbt::ado {
class ZbtADO;
class ZbtFuente;
}

// The header row of a new document, 'PROCESO' and not synchronised.
struct EncabezadoNuevo {
  QString IdDoc, TipoDocumento, Numero, FechaSQL, Vendedor, Mes, Cliente;
  int FormaPago = 1;
  int Puesto = 0;
  long Orden = 0;
};
QString SentenciaNuevoDocumento(const EncabezadoNuevo& e);
// Writes the header in one transaction on ed: the document id (prefix
// Prefijo), its Orden and its number (Fuente's, by branch and cash
// register) drawn inside, so several workstations creating at once never
// share one and a rollback leaves no number used. False when nothing was
// written: Falla then holds what the user is told.
struct CreacionDocumento {
  zbt::ado::ZbtFuente* Fuente = nullptr;
  int Sucursal = 0, Caja = 0;
  QString Prefijo;
  QString Falla;
};
bool CrearDocumento(zbt::ado::ZbtADO& ed, EncabezadoNuevo& e, CreacionDocumento& c);
// The open document's header with its payment form's and customer's names.
QString ConsultaEncabezado(const QString& IdDoc);
// The seller's documents of a type that may be taken up again: a quotation
// on any day until it is synchronised, any other type on its own date;
// documents without lines are not offered.
QString ConsultaEditar(const QString& TipoDocumento, const QString& Vendedor, const QString& FechaSQL);
// The list a new document's customer type gives: the default when the
// customer is unknown ("" or "ERROR") or its type above 6; a text not
// beginning with a number gives 0.
std::uint8_t ListaDeCliente(const QString& TipoCliente, std::uint8_t ListaPred);
