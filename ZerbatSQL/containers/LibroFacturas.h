#pragma once
// "Importar FV": a workbook of invoices prepared outside the program, one
// sheet per invoice, in two runs of the same button.
//
// Without a sheet "Resumen" the run prepares it: "Resumen" goes first with one
// row per invoice sheet (its brand, date and customer, "PREPARADO" or
// "ERROR"), the workbook is saved and opened so the user types the invoice
// numbers. With "Resumen" each row in state "PREPARADO" (or "PREPARADA", any
// letter case) is imported by the window's ImportarFV and marked "IMPORTADA",
// or "ERROR" with the reason; the workbook is saved after each such row, so
// a rerun never imports a row twice. An .xls is saved as an .xlsx beside it
// (told), which the next run opens.
//
// The cells of the invoice sheets come from ConfigFV.ini beside the workbook
// (section [VARIABLES], keys in any letter case) or, when the user accepts,
// from the built-in map.
#include <QDate>
#include <QString>
#include <functional>

#include "ZerbatSQL/containers/HojaFactura.h"

namespace zbt::ado {
class ZbtADO;
}
namespace zbt::basic {
class ZbtDividirSeccion;
}

struct OpcionesLibroFV {
  QString salida;        // the chosen container
  QDate fechaPrograma;   // the working date: invoices of another year are judged against it
  bool bdPorAnio = false;
  // ImportarFV of the window.
  std::function<bool(const zbt::workbook::Sheet&, const DatosHojaFV&, QString&, const zbt::basic::ZbtDividirSeccion&)> importar;
  // Opens the prepared workbook for the user.
  std::function<void(const QString&)> abrir;
  // Between two rows, so the windows stay alive.
  std::function<void()> entreFilas;
};

// The cell map beside the workbook, or the built-in one on Yes; False when
// the run must end (told).
bool LeerMapaFV(const QString& archivo, zbt::basic::ZbtDividirSeccion& mapa);

// One run of the button on the chosen file.
void ImportarLibroFacturas(zbt::ado::ZbtADO& ed, const QString& archivo, const OpcionesLibroFV& opciones);
