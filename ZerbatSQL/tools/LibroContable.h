#pragma once
// The accounting documents workbook as the import holds it: the sheet
// "datos" and its used block, the models of transacciones (the voucher
// header) and diario (the journal line), and which table column each sheet
// column feeds. Cells are read by their values, never by the text the
// spreadsheet shows: amounts as Currency, dates from the serial numbers the
// sheet keeps.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <iterator>
#include <memory>
#include <vector>

#include "ZerbatSQL/controls/CeldasRejilla.h"
#include "ZerbatSQL/data/Libros.h"
#include "ZerbatSQL/scripts/Tablas.h"
#include "platform/vb/Currency.h"
#include "platform/workbook/Workbook.h"

class Sesion;
namespace zbt::ado {
class ZbtADO;
}

// The columns a row of the sheet may bind past this one are not held.
inline constexpr int kUltimaColumnaLibro = 256;

struct LibroContable {
  QString ruta;
  std::unique_ptr<zbt::workbook::Workbook> libro;
  zbt::workbook::Sheet* hoja = nullptr;
  RangoCeldas rango;
  Tablas tablas;
  TablaPtr cabecera;  // transacciones
  TablaPtr linea;     // diario
  // Per sheet column (index = column): the header text and the bound name,
  // empty when the column feeds nothing.
  std::vector<QString> titulos;
  std::vector<QString> nombres;
  // The columns the check reads and writes; 0 when the sheet lacks them.
  int colCuenta = 0, colNombreCuenta = 0, colTercero = 0, colNombreTercero = 0;
  // The column that groups the rows into vouchers; 0 when the sheet lacks it.
  int colIdOri = 0;

  const QString& Nombre(int columna) const { return nombres[std::size_t(columna)]; }
  // A cell's value, as Sheet::value gives it. The posting reads every bound
  // cell of a row, row after row, left to right: the row is looked up once
  // for its cells, and each cell is sought from the last one found. The
  // sheet is not written while the import reads it (the posted values go in
  // after the commit), so the cells found stay where they are.
  const QVariant& Celda(int fila, int columna) const {
    static const QVariant vacia;
    if (fila != filaLeida_ || hoja != hojaLeida_) {
      const auto it = hoja->rows().find(fila);
      celdasFila_ = it == hoja->rows().end() ? nullptr : &it->second;
      filaLeida_ = fila;
      hojaLeida_ = hoja;
      if (celdasFila_) cursor_ = celdasFila_->begin();
    }
    if (!celdasFila_) return vacia;
    if (cursor_ != celdasFila_->begin() && std::prev(cursor_)->first >= columna) cursor_ = celdasFila_->begin();
    while (cursor_ != celdasFila_->end() && cursor_->first < columna) ++cursor_;
    return cursor_ != celdasFila_->end() && cursor_->first == columna ? cursor_->second.value : vacia;
  }

 private:
  mutable int filaLeida_ = 0;
  mutable const zbt::workbook::Sheet* hojaLeida_ = nullptr;
  mutable const zbt::workbook::Row* celdasFila_ = nullptr;
  // The first cell of the row at or right of the column read last.
  mutable zbt::workbook::Row::const_iterator cursor_;
};

// A cell as text is the grid's TextoDeCelda: whole numbers without decimals,
// dates day first, flags -1/0.
// A cell as an amount: numbers and numeric texts exactly to four decimals; an
// empty cell is 0. Anything else raises VbError 13.
zbt::vb::Currency MonedaDeCelda(const QVariant& v);
// A cell as a date: a date cell, a serial number, or a date text (day
// first). Anything else raises VbError 13.
QDateTime FechaDeCelda(const QVariant& v);
// A cell as a value for a table column: whole numbers as integers, so a code
// typed as a number reaches a text column without decimals; a blank cell as
// the empty text.
QVariant ValorDeCelda(const QVariant& v);
// True when the cell holds a text that asks for a value ("@...").
bool EsMarcador(const QVariant& v);

// Posts the bound workbook into the session's company (one transaction on
// ed); after the commit the identifiers and numbers are written back into
// the workbook, which is saved and opened. Nothing is written anywhere on any
// other way out.
void ContabilizarLibro(zbt::ado::ZbtADO& ed, const Sesion& sesion, LibroContable& l);
