#pragma once
// A small report generator playing the host's calling order on an output
// document: CargarImagen, PrepararSalida, RsRpt, Lienzo, then per record the
// primitives with CurrentY, AddOutline, AddPage when the page is full and
// StatusCarga, and StatusCarga with the load complete at the end.
#include <memory>

#include "ZbtReportes/salida/cDocumento.h"

namespace zbt::report::prueba {

// A document with the fonts F1 (Arial), F2 (Arial bold), F4 (Arial) and the
// page settings an A4 report has: margins of 15 mm, a page header with the
// report's title and the page number line.
std::shared_ptr<cDocumento> documentoBase(const QString& titulo = QStringLiteral("Listado de prueba"));

struct Generacion {
  int registros = 60;
  int registrosPorGrupo = 10;  // one bookmark per group
  TipoDestino destino = TipoDestino::VistaPrevia;
  bool cancelado = false;     // what the last StatusCarga handed back
  int paginas = 0;
};

// Writes `g.registros` records: a line "Producto n" with its amount, a rule
// under every group. Returns when the load is complete or cancelled.
void generar(cDocumento& doc, const std::shared_ptr<printing::Printer>& impresora, Generacion& g);

}  // namespace zbt::report::prueba
