#pragma once
// The one window behind the item dialogs of imports, merchandise entries and
// customer orders: a code box with the product's name, four photos, nine
// value boxes (0 hidden, opened by ClaveDesbloqueo()), the record buttons
// and a status bar. Each dialog is this frame with its own table
// (`VarianteItems`: caption, items table and key, boxes shown, columns shown
// and written, the factors of box 8) and its own lookup and search.
//
// Every line is one statement on the documents window's data environment
// (its toolbar's): the counter is drawn there, the row is written and
// deleted there, and the window then binds its lines again; an edited line
// is found again by its key. The keys are seen first by the dialog (its
// event filter): Ctrl shortcuts by the item dialogs' table, Enter moves as
// Tab does, and new, edit and delete obey the items section's rights
// whether asked by button, shortcut or function key.
//
// Commands, save and delete: ComandosItemsPedidos.cpp; the code box, the
// lookup by scanner and the search list: BusquedaItemsPedidos.cpp.
#include <QString>
#include <array>
#include <map>
#include <vector>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/controls/Fotos.h"
#include "ZerbatSQL/items/DialogoItemsComun.h"
#include "platform/recordset/Recordset.h"
#include "platform/vb/Currency.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace zbt::ado {
class ZbtADO;
}
class ZbtVistas;

// One value box: its label and place inside "Digitar items:" (twips), the
// column it shows ("" none) in its format ("" the plain number), the column
// the save writes ("" none) and the format it takes on leaving ("" none).
struct CajaItems {
  int indice;
  QString etiqueta;
  int izquierda, arriba, ancho;
  QString columna, formato, escrita, tag;
};

struct VarianteItems {
  QString clase, titulo, tabla, llave;
  std::vector<CajaItems> cajas;  // the boxes shown, 1 to 8
  std::vector<int> factores;     // box 8 is their product
  QString anchosBusqueda;
  bool nombreEnFila = false;  // the row's NombreProd shown with the row
  bool marcoTotal = false;    // the frame "Total documento: " under the boxes (nothing fills it)
};

class FrmItemsPedidos : public DialogoItemsComun {
  Q_OBJECT
 public:
  explicit FrmItemsPedidos(VarianteItems variante, QWidget* parent = nullptr);
  ~FrmItemsPedidos() override;

  void Mostrar(bool Limpiar) override;
  void PosRS() override;
  void EstadoBotones(const QString& Modo) override;
  bool GuardarItem();
  bool EliminarItem(zbt::recordset::RecordsetPtr& Rs);
  // F11 in the code box (PorCodigo with Shift, Ctrl or Alt).
  void Buscar(bool PorCodigo) override;

  zbt::recordset::RecordsetPtr rsExis;
  zbt::vb::Currency PrecioLis;
  double ExisGlo = 0;
  bool EnNuevo = false, EnEdicion = false;
  bool ItemEnLista = false;
  QString CodigoArt;

  std::array<QLineEdit*, 9> txtCampo{};
  std::array<QLabel*, 4> ImgProd{};

 protected:
  void Cargar() override;
  bool LineaEnMano() const override { return EnNuevo || EnEdicion; }
  bool Comando(int Index) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

  // What each dialog adds to the load, after the rows are taken.
  virtual void AlCargar() {}
  // The search list's rows for a WHERE clause ("" all); nothing when they
  // could not be read, the user already told.
  virtual zbt::recordset::RecordsetPtr AbrirBusqueda(const QString& Clausula) = 0;
  // A value box gets the focus while a line is in hand.
  virtual void CajaConFoco(int Index);
  // The character typed as the decimal mark in a value box.
  virtual QString MarcaTecleada(const QString& t) const { return t; }
  // A new line saved and the rows read again.
  virtual void TrasNuevo() {}

  // The current row's column, Null when the rows lack it.
  QVariant Columna(const QString& nombre) const;
  void Subtotal();
  VarianteItems variante_;

 private:
  void Construir();
  void ConstruirCajas(QWidget* marco);
  void ConstruirBotones(QWidget* marco);
  void ConstruirTotal();
  void ConstruirFotos();
  void CambioCaja(int Index);
  bool TeclaVentana(QKeyEvent* e);
  bool TeclaCaja(int Index, QKeyEvent* e);
  bool ClicFoto(int Index, QEvent* e);
  void PedirClave();
  void IrAFilaInicial();
  QString CodigoFila() const;
  void MostrarLinea(int Index) override;
  void SoltarLinea() override { EnNuevo = EnEdicion = false; }
  void TrasGuardar(bool nuevo, const QString& llave);
  bool Eliminar();
  void Ordenar(int Index) override;
  void EnterCodigo() override;
  void CodigoTecleado() override { codigoValido_.clear(); }
  bool ValidarCodigo() override;
  void CargarFotos(const QString& codigo);
  QString Sentencia(const std::vector<std::pair<QString, QString>>& valores, long n, const QString& llave) const;

  QWidget* fraFotos_ = nullptr;
  PosicionFotos posiciones_{};
  bool llenando_ = false;
};
