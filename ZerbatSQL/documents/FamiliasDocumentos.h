#pragma once
// The families of documents the documents window shows. A window's family
// is not its own: its definition's master section names it in ObjetoSQL,
// compared in upper case with the names of the table below; every rule that
// differs by family asks this table, and an object no family names opens as
// a plain document to which no family rule applies.
#include <QString>

enum class Familia {
  Ninguna,
  OrdenesSalida,
  Cotizaciones,
  FacturasVenta,
  TiquetesVenta,
  OtrasSalidas,
  TrasladosSalida,
  TrasladosEntrada,
  OrdenesEntrada,
  FacturasCompra,
  OtrasEntradas,
  EntradasMcia,
  PedidosClientes,
};

// The family an ObjetoSQL names (any letter case); Ninguna for any other.
Familia FamiliaDe(const QString& ObjetoSQL);

// A sale: its seller comes from the client or is asked for a new document.
bool VendeConVendedor(Familia f);
// A transfer out: its transfer is reviewed on a new record, on every move
// and after a save.
bool RevisaTraslado(Familia f);
// A transfer in: its transfer button reads "Aceptar TE".
bool AceptaTraslado(Familia f);
