#pragma once
// The parts of the workbook import, shared by its files: the open workbook,
// the session, the state the window keeps, and how a cell becomes a value
// of a statement.
#include <QString>
#include <QVariant>
#include <stdexcept>

#include "ZerbatSQL/containers/ColumnasHoja.h"
#include "ZerbatSQL/containers/ImportacionLibro.h"

namespace zbt::workbook {
class Sheet;
class Workbook;
}

struct PasoImportacion {
  PasoImportacion(zbt::ado::ZbtADO& e, const Sesion& s, EstadoFacturacion& st, const OpcionesImportacion& o)
      : ed(e), sesion(s), estado(st), opciones(o) {}

  zbt::ado::ZbtADO& ed;
  const Sesion& sesion;
  EstadoFacturacion& estado;
  const OpcionesImportacion& opciones;
  zbt::workbook::Workbook* libro = nullptr;

  void Estado(const QString& texto) const;
  void EntreFilas() const;
};

// A cell whose value cannot be what its column needs; the run ends and the
// user is told which sheet, row and cell.
class ErrorCelda : public std::runtime_error {
 public:
  ErrorCelda(const zbt::workbook::Sheet& hoja, int fila, int columna, const QString& que);
  const QString& Mensaje() const { return mensaje_; }

 private:
  QString mensaje_;
};

// A cell's text as shown; an empty cell is an empty text, never Null.
QString TextoCelda(const zbt::workbook::Sheet& hoja, int fila, int columna);
// A number cell for SQL: a number as the shortest text that reads back
// equal, a typed text by its rightmost "." or ","; NULL when empty or no
// number (the server then refuses a column that needs one).
QString NumeroCeldaSQL(const QVariant& valor);
// A fixed-point amount of four decimals, exactly; empty is 0. ErrorCelda
// when the cell holds no amount.
QString MonedaCeldaSQL(const zbt::workbook::Sheet& hoja, int fila, int columna);
// A whole number for SQL; NULL when empty. ErrorCelda when the cell holds
// anything else.
QString EnteroCeldaSQL(const zbt::workbook::Sheet& hoja, int fila, int columna);
// A double for SQL; empty is 0. ErrorCelda when the cell holds no number.
QString DobleCeldaSQL(const zbt::workbook::Sheet& hoja, int fila, int columna);

struct RangoCeldas;
// The column map of a sheet's heading row (the used range's first row):
// blank headings skipped, a repeated heading ignored after its first column.
ColumnasHoja MapaColumnas(const zbt::workbook::Sheet& hoja, const RangoCeldas& rango);

// The phases before the goods rows; false ends the run.
bool ImportarSubpartidas(PasoImportacion& paso);
bool ImportarTerceros(PasoImportacion& paso);

// The message box of a failed statement with the statement behind its logo.
void MostrarErrorSentencia(const QString& titulo, const QString& mensaje, const QString& sql);
