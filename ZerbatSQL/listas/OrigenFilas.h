#pragma once
// The pick-list window "Buscar código": the rows of a recordset in a grid.
// The user finds a row by typing (every character searches the current
// column again from the first row), steps to the next or previous match with
// F4 and F5, narrows the rows with F7, chooses with Enter and gives up with
// Escape. A list of salespeople (Tag "Vendedores") asks the seller's key
// before it accepts a choice; the server compares it, so the key never
// comes to this workstation.
//
// Set publics, exec, read, delete: a fresh window for every pick. exec()
// opens it on datOrigen (the opening text moves to the first row that begins
// with it); an opening that fails (a text that is not a number on a numeric
// search column) returns at once with Descargado set.
#include <QDialog>
#include <QVariant>
#include <functional>
#include <memory>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/listas/DisposicionLista.h"
#include "platform/recordset/Recordset.h"

class QLabel;
class QTableView;
class QWidget;
namespace zbt::app {
class cCampos;
}
namespace zbt::recordset {
class RecordsetModel;
}

class OrigenFilas : public QDialog, public VentanaDeSesion {
  Q_OBJECT
 public:
  explicit OrigenFilas(QWidget* parent = nullptr);
  ~OrigenFilas() override;
  // The data environment is where a seller's key is checked.
  void RecibirContexto(const ContextoVentana& contexto) override;

  zbt::recordset::RecordsetPtr datOrigen;  // the rows; after a choice, on the chosen row
  int ColBus = 0;       // search column: from 1 when set by the caller (0 the first), then from 0
  QString ParteIni;     // the opening text, then the text typed so far
  int ColDep = 0;       // the column whose cell text is returned, from 1 (0: the first)
  QString AncColS;      // column widths in twips, "800;4000"
  // Field definitions that govern the columns instead of AncColS when it holds any.
  std::shared_ptr<zbt::app::cCampos> Campos;
  QString ValorDev;     // the chosen row's cell of ColDep as shown; "" after Escape
  bool DevolvioDato = false;
  QString RegOF;        // the chosen row: "Name=value" pairs joined by "|"
  bool Descargado = false;
  bool HayQueCerrar = false;
  int NumCol = 0;       // entries of the width list; 0 when Campos governs
  QVariant Marcador;    // the position saved before each search
  QString Tag;          // the list's kind: "Vendedores" for the salespeople

  // The layout in twips as the window computed it.
  int AltoRejillaTw = 3615;
  int AnchoRejillaTw = 6255;
  int AnchoVentanaTw = 6300;
  int AltoVentanaTw = 5505;

  int exec() override;
  // Grid and window sized by the rows and the columns' widths and formats.
  void AjustarOF();

  QTableView* grdOrigen() const { return grid_; }
  QLabel* LblEstado() const { return estado_; }
  // What a column shows (after the layout).
  FormatoColumna FormatoDe(int columna) const { return formatos_.value(columna); }

 public slots:
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void abrir();
  void AjustarGeometria();
  int AltoFilasVisibles() const;
  bool teclaVentana(int tecla);
  void teclaRejilla(int tecla);
  void teclear(const QString& caracter);  // "" for Backspace
  void siguiente(bool adelante);
  void estrechar();
  void filaColCambio();
  void elegir();
  bool claveVendedorAceptada();
  void aceptar();
  QString criterio(bool tecleado) const;
  QString nombreBusqueda() const;
  void tituloBusqueda();
  void estadoNoEncontrado();
  void estadoFila();
  QString textoActual(int columna) const;
  bool avisarFallo(const std::function<void()>& paso);

  ContextoVentana contexto_;
  QTableView* grid_;
  QWidget* panel_;
  QLabel* estado_;
  zbt::recordset::RecordsetModel* modelo_;
  class Delegado;
  Delegado* delegado_;
  QVector<FormatoColumna> formatos_;
  bool Cerrando = false;
  bool abriendo_ = false;
};
