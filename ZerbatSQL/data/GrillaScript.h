#pragma once
// What the script runner needs of a grid to list a script's statements
// instead of running them: the members of a flex grid it reaches by name.
// The grid that previews a script implements it; the runner only writes rows.
#include <QString>

class GrillaScript {
 public:
  virtual ~GrillaScript() = default;
  virtual int Rows() const = 0;
  virtual void setRows(int filas) = 0;
  virtual int FixedRows() const = 0;
  virtual int FixedCols() const = 0;
  virtual void setRow(int fila) = 0;
  virtual void setCol(int columna) = 0;
  // The text of the current cell (Row, Col).
  virtual void setText(const QString& texto) = 0;
  virtual QString TextMatrix(int fila, int columna) const = 0;
  virtual void setTextMatrix(int fila, int columna, const QString& texto) = 0;
  virtual int RowHeight(int fila) const = 0;
  virtual void setRowHeight(int fila, int alto) = 0;
  // Height of the current cell.
  virtual int CellHeight() const = 0;
  // A new last row; its first cell gets the text.
  virtual void AddItem(const QString& primeraCelda) = 0;
};
