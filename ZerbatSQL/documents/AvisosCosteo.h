#pragma once
// The messages of product costing, one table: the text (%1 the item's
// position, %2 the product's name), and how the box shows it.
#include <QString>

enum class AvisoCosteo {
  SinFecha, OtroMes, YaCosteada, Variables, Tarifas, Totales, Flete, Preparar, SinItems, SinTransaccion,
  Respaldo, SinInformacionNombre, SinInformacion, SinCant, ErrorExtranjera, ImportadoSinCosto,
  NacionalEnImportada, SinCostoPesos, ErrorPesos, ErrorEstadisticas, ErrorMarca, ConfirmacionRechazada,
};

// The box of that message; NacionalEnImportada goes to the status bar.
void Avisar(AvisoCosteo aviso, const QString& valor1 = {}, const QString& valor2 = {});
// The text alone (for the status bar and the tests).
QString TextoAviso(AvisoCosteo aviso, const QString& valor1 = {}, const QString& valor2 = {});
