#pragma once
// The cells of the editable grid, addressed as the grid's own layout has them:
// row 0 the titles, column 0 the row numbers, data cells from (1, 1). Every
// cell is a text. The rows a load brings are read from a copy of the recordset
// taken at the load (the data set the load saw, whatever the recordset does
// afterwards), turned into text only when a cell is asked for; a cell written
// afterwards, rows added in the grid and the columns the totals passes append
// are kept beside it. So a load of many rows costs one copy, not one text per
// cell.
//
// To Qt it is a table model of the data cells: model row i is grid row i + 1,
// model column j grid column j + 1; the titles are the horizontal header and
// column 0 the vertical one.
#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/recordset/Recordset.h"
#include "platform/vb/Decimal.h"

// The data types a column can be given (the variant type numbers the
// definitions name): booleans show a check box, texts are never formatted.
enum TipoColumna : int { ColumnaGeneral = 0, ColumnaTexto = 8, ColumnaLogica = 11 };

// A value as a cell holds it: "" for Null, flags -1 / 0, numbers with "."
// as decimal point and every digit, dates day first.
QString TextoDeCelda(const QVariant& v);
// The number a cell's text reads as (IsNumeric's reading, kept exact); none
// when it is not numeric.
std::optional<zbt::vb::Decimal> NumeroDeTexto(QStringView texto);

class CeldasRejilla : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit CeldasRejilla(QObject* parent = nullptr);

  // --- the grid's own terms
  int Rows() const { return int(filas_.size()) + 1; }
  // Rows are added empty or cut from the end; at least the title row stays.
  void setRows(int filas);
  int Cols() const { return cols_; }
  // Columns added are empty and of default width; cut columns lose their cells.
  void setCols(int columnas);
  QString TextMatrix(int fila, int col) const;
  void setTextMatrix(int fila, int col, const QString& texto);
  // The data cells of rows 1.. from the recordset's visible rows (field f in
  // column f + 1), replacing every data row; the recordset does not move and
  // later changes to it are not seen. Columns and titles stay.
  void CargarFilas(const zbt::recordset::RecordsetPtr& rs);
  // CargarFilas and then what NumerarYMarcar writes after a zero-wide marker
  // column appended at the end, told to the views as one reset: they lay
  // themselves out (and measure the row numbers) once for the whole load.
  void CargarFilasMarcadas(const zbt::recordset::RecordsetPtr& rs);
  // Rows the last CargarFilas brought.
  int FilasCargadas() const { return cargadas_; }
  // A row at the end whose column 0 reads texto.
  void AddItem(const QString& texto);
  void RemoveItem(int fila);
  // What a totals pass writes in rows 1 to n: its number in column 0 and -1 in
  // the marker column.
  void NumerarYMarcar(int n, int colMarca);

  // Called before any change to the data rows' cells (a load, a write, a
  // row or column added or cut; the titles are not data): what was worked
  // out from the cells as they stand and not yet read is worked out first.
  void setAntesDeCambiar(std::function<void()> f) { antesDeCambiar_ = std::move(f); }

  // The number a cell's text reads as, taken from the loaded value when the
  // cell was not written since (no text is made for it): a whole number
  // (qlonglong), a double, Currency or Decimal; an invalid QVariant when the
  // text is not numeric.
  QVariant Numero(int fila, int col) const;

  int ColWidth(int col) const;  // twips; -1 the default width
  void setColWidth(int col, int twips);
  QString ColFormat(int col) const;
  void setColFormat(int col, const QString& formato);
  int ColDataType(int col) const;
  void setColDataType(int col, int tipo);

  // --- the Qt model
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  void setEditable(bool editable) { editable_ = editable; }

 signals:
  // A column's width, format or type changed.
  void columnaCambiada(int col);
  // A cell was written (by code or by the user).
  void celdaCambiada(int fila, int col);

 private:
  struct Fila {
    quint32 id;          // stable while the row lives: the key of its written cells
    qint32 origen = -1;  // its row in the loaded copy; -1 for a row added in the grid
    qint32 numero = 0;   // column 0 as the last totals pass wrote it (0: empty)
    qint32 marca = -1;   // the marker column the last pass wrote -1 in
  };
  struct Columna {
    int ancho = -1;
    QString formato;
    int tipo = ColumnaGeneral;
  };
  static quint64 clave(quint32 id, int col) { return (quint64(id) << 16) | quint64(col); }
  const QString* escrita(int fila, int col) const;
  QVariant cargado(int fila, int col) const;  // the loaded value; invalid when none
  QString mostrado(int fila, int col) const;
  void dejarColumnas(int columnas);
  void cargarSinAviso(const zbt::recordset::RecordsetPtr& rs);
  void numerarSinAviso(int n, int colMarca);
  void aCambiar() const {
    if (antesDeCambiar_) antesDeCambiar_();
  }

  std::function<void()> antesDeCambiar_;
  zbt::recordset::RecordsetPtr copia_;
  int campos_ = 0;
  int cargadas_ = 0;
  std::vector<Fila> filas_;
  quint32 siguienteId_ = 0;
  QStringList titulos_;  // row 0
  QHash<quint64, QString> escritas_;
  std::vector<Columna> columnas_;
  int cols_ = 1;
  bool editable_ = false;
};
