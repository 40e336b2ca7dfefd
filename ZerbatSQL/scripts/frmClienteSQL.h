#pragma once
// The superuser's SQL editor "Edito SQL": statements typed in a box are kept
// in a numbered list (the script preview grid, GrillaScript), run one by one
// or all in order on the window's data environment, a query's rows shown in
// the grid below; "Abrir Script..." runs a script file all or nothing and
// says whether it ran; "Exportar..." writes the grid's rows to
// "DatosExportados.xlsx" in the program folder. Nothing is kept between
// openings. The menu opens it for the user root only.
#include <QTableWidget>
#include <QWidget>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/data/GrillaScript.h"
#include "platform/recordset/Recordset.h"

class QPlainTextEdit;
class QPushButton;
class QTableView;
class QLabel;

// The statement list: a flex grid's rows and columns over a table widget.
// Row 0 is the fixed title row (the table's header), column 0 the fixed
// number column; row r of the grid is row r - 1 of the table.
class ListaSentencias : public QTableWidget, public GrillaScript {
  Q_OBJECT
 public:
  explicit ListaSentencias(QWidget* parent = nullptr);
  int Rows() const override { return rowCount() + 1; }
  void setRows(int filas) override;
  int FixedRows() const override { return 1; }
  int FixedCols() const override { return 1; }
  int Row() const { return fila_; }
  void setRow(int fila) override;
  void setCol(int columna) override;
  void setText(const QString& texto) override { setTextMatrix(fila_, col_, texto); }
  QString TextMatrix(int fila, int columna) const override;
  void setTextMatrix(int fila, int columna, const QString& texto) override;
  int RowHeight(int fila) const override;
  void setRowHeight(int fila, int alto) override;
  int CellHeight() const override { return RowHeight(fila_); }
  void AddItem(const QString& primeraCelda) override;

 private:
  int fila_ = 1;
  int col_ = 1;
};

class frmClienteSQL : public QWidget, public VentanaDeSesion {
  Q_OBJECT
 public:
  explicit frmClienteSQL(QWidget* parent = nullptr);
  void RecibirContexto(const ContextoVentana& contexto) override;

  // Runs one statement (trimmed in place): a query ("SELECT" as its first
  // word) fills the grid and leaves Resultado alone, a command writes
  // "Se afectaron N Registros". False when it failed (the data environment
  // keeps why).
  bool ExecuteSentencia(QString& Sentencia, QString& Resultado);

  QPlainTextEdit* txtSentencia() const { return txtSentencia_; }
  ListaSentencias* LstScript() const { return lista_; }
  QTableView* Rejilla() const { return rejilla_; }
  QPushButton* CmdLst(int i) const { return cmdLst_[i]; }
  QPushButton* cmdEjecutar(int i) const { return cmdEjecutar_[i]; }
  QPushButton* CargarTxt() const { return cargarTxt_; }
  QPushButton* cmdExportar() const { return exportar_; }
  QPushButton* cmdSalir() const { return salir_; }
  zbt::recordset::RecordsetPtr RsConsulta() const { return rsConsulta_; }
  bool SentenciaModificada() const { return modificada_; }

  void CmdLst_Click();
  void cmdEjecutar_Click(int indice);
  void CargarTxt_Click();
  void cmdExportar_Click();
  void cmdSalir_Click();

 protected:
  void resizeEvent(QResizeEvent* evento) override;

 private:
  void alEntrarCelda(int fila);
  bool ejecutarConAviso(QString& sentencia, QString& resultado);
  void mostrarConsulta(const zbt::recordset::RecordsetPtr& rs);

  ContextoVentana contexto_;
  QWidget* superior_;
  QPlainTextEdit* txtSentencia_;
  ListaSentencias* lista_;
  QTableView* rejilla_;
  QPushButton* cmdLst_[2];
  QPushButton* cmdEjecutar_[3];
  QPushButton* cargarTxt_;
  QPushButton* exportar_;
  QPushButton* salir_;
  zbt::recordset::RecordsetPtr rsConsulta_;
  QObject* modelo_ = nullptr;  // the grid's model of the last query
  QString archivoScript_;
  bool modificada_ = false;
  int filaAnterior_ = 1;
  long filasAfectadas_ = 0;
};
