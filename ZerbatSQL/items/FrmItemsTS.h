#pragma once
// The transfer item dialog "Insertar Items de Salidas": the lines of one
// transfer out of the active point, each a product, a quantity and a unit
// value in four fixed boxes. It writes its own statements, one per line, on
// the documents window's data environment (its toolbar's), so a window with
// a connection of its own keeps its lines on that connection. A quantity
// beyond the point's stock is refused, or asked about when the point allows
// negative stock; the module setting "ValorizarTraslados" values the lines
// at the product's cost.
//
// Built through CrearVentana with the documents window's context, handed its
// variables by the opener (DialogoItems.h) and loaded as it is first shown; a
// load that fails tells "Ocurrio un erro cargando el Formulario Items" and
// closes. Lookup, stock and search: BusquedaItemsTS.cpp; commands, save and
// delete: ComandosItemsTS.cpp.
#include <array>
#include <map>
#include <vector>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/items/DialogoItemsComun.h"
#include "platform/recordset/Recordset.h"
#include "platform/vb/Currency.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
namespace zbt::ado {
class ZbtADO;
}
class ZbtVistas;

class FrmItemsTS : public DialogoItemsComun {
  Q_OBJECT
 public:
  explicit FrmItemsTS(QWidget* parent = nullptr);
  ~FrmItemsTS() override;

  void Mostrar(bool Limpiar) override;
  void PosRS() override;
  bool EstaEnLista(const QString& Codigo, const QString& QueryTEXT) override;
  void MostrarExistencias(const QString& Codigo);
  void EstadoBotones(const QString& Modo) override;
  bool GuardarItem();
  bool EliminarItem(zbt::recordset::RecordsetPtr& Rs);
  void Buscar(bool PorCodigo) override;

  zbt::recordset::RecordsetPtr rsExis;
  zbt::vb::Currency PrecioLis;
  double ExisGlo = 0, ExisLoc = 0;
  bool ItemNuevo = false, ItemEditado = false;
  bool TrasladoValorizado = false;

  QTableView* DGprod = nullptr;
  // 0 hidden (unlocked by the code), 1 quantity, 2 unit value, 3 subtotal.
  std::array<QLineEdit*, 4> txtCampo{};

 protected:
  // What a sibling built on this window changes: the lookup and search
  // views (and the search's code column), and whether its lines are sales
  // (the document's price list, the list price offered as a new line's unit
  // value, the VAT rate written by the document type).
  struct VarianteTS {
    QString vistaCodigo = QStringLiteral("01ExistenciasPtoVentasCodigo");
    QString vistaBusqueda = QStringLiteral("03ExistenciasPtoTS");
    QString columnaCodigo = QStringLiteral("IdProd");
    bool venta = false;
  };
  VarianteTS variante_;
  // The VAT rate of the product last looked up, by the document type (sales).
  zbt::vb::Currency IvaLinea;


  void Cargar() override;
  bool LineaEnMano() const override { return ItemNuevo || ItemEditado; }
  bool Comando(int Index) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Construir();
  void ConstruirCajas(QWidget* marco);
  void ConstruirBotones();
  void IrAFilaInicial();
  QString CodigoFila() const;
  void MostrarLinea(int Index) override;
  void SoltarLinea() override { ItemNuevo = ItemEditado = false; }
  void TrasGuardar(bool nuevo);
  bool Eliminar();
  // The entry boxes (FrmItemsTS.cpp).
  void Subtotal();
  void CajaConFoco(int Index);
  bool TeclaCaja(int Index, QKeyEvent* e);
  void PedirClave();
  void ValorizarPrecio();
  // The caption of box Index (1 to 3), as the refusals name it.
  static QString TituloCaja(int Index);
  // The save's checks (ComandosItemsTS.cpp).
  bool RevisarCantidad(zbt::vb::Currency cantidad);
  QString Sentencia(const QString& cantidad, const QString& valor, long consecutivo) const;
  // The code box (BusquedaItemsTS.cpp).
  void EnterCodigo() override;
  bool ValidarCodigo() override;
  void MostrarFilas(zbt::recordset::Recordset& rs);

  QStandardItemModel* modeloExis_ = nullptr;
};
