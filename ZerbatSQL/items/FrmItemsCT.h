#pragma once
// The counter-sales item dialog "Insertar Items de Salidas": the lines of one
// sale document, entered while the documents window waits behind it. It
// works on the window's own item rows (RsPrimary, taken again after each
// save and delete), lays its entry fields out from the items section of the
// document's definition, looks products up by code, barcode or the search
// list, shows their stock per point and the customer's credit, and ends with
// Ctrl+P handing the document back for printing once the payment split is
// settled. The other sales item dialogs are told as differences from it.
//
// Built through CrearVentana with the documents window's context, handed
// its variables by the opener (DialogoItems.h) and loaded as it is first
// shown; a load that fails tells "Ocurrio un error cargando el Formulario
// Items" and closes, so the opener's modal show returns at once.
//
// The box-and-unit twin (FrmItemsDS) is this dialog with the steps that
// differ overridden: the protected hooks below and the table Variante.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <map>
#include <vector>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/items/DialogoItemsComun.h"
#include "ZerbatSQL/shell/LectorTramas.h"
#include "platform/recordset/Recordset.h"
#include "platform/vb/Currency.h"

class Campo;
struct ArgsCaracter;
struct ArgsTecla;
struct LineaItem;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class QTimer;
class QKeyEvent;
namespace zbt::app {
class cCampo;
}
namespace zbt::serial {
class PuertoSerie;
}
class ZbtVistas;
class QStandardItemModel;

class FrmItemsCT : public DialogoItemsComun {
  Q_OBJECT
 public:
  explicit FrmItemsCT(QWidget* parent = nullptr);
  ~FrmItemsCT() override;
  void RecibirContexto(const ContextoVentana& contexto) override;

  void Mostrar(bool Limpiar) override;
  void PosRS() override;
  bool EstaEnLista(const QString& Codigo, const QString& QueryTEXT) override;
  // The same, the code coming back as the internal code the barcode found.
  bool EstaEnLista(QString& Codigo);
  virtual void MostrarExistencias(const QString& Codigo);

  void EstadoBotones(const QString& Modo) override;
  bool EliminarItem(zbt::recordset::RecordsetPtr& Rs);
  // The discount-limit dialog of the status bar (a double click on it).
  void LimitesDescuento();
  // The search list over the typed words (F11; PorCodigo with Shift, Ctrl or Alt).
  void Buscar(bool PorCodigo) override;

  // The public state of the family.
  std::uint8_t UsarLector = 0;
  QString CodPlan;
  zbt::vb::Currency CupoDisp;
  zbt::vb::Decimal MaxDN, MaxDI;
  bool LanzarPrecioMinimo = false;
  bool DISTINGUIR_NAL_IMP = false;
  zbt::recordset::RecordsetPtr rsExis;
  zbt::vb::Currency PrecioLis, PrecioCos, PrecioMinDto;
  double ExisGlo = 0, ExisLoc = 0;
  QString Origen;
  bool REMATE = false;
  double IVA = 0;
  bool ManejaExistencia = true;
  QString CodigoArt;
  int GramosUndCom = 1;

  // Visible for the tests and the skeleton's users.
  QString OrigenCompra = QStringLiteral("NAL");
  double TasaCambio = 1.0;
  int ListaPredeterminada = 1;
  bool AplicaDtoTipoCliente = false;
  zbt::vb::Decimal DtoTipoCliente;
  bool PermitirExisNeg = false;
  bool ItemNuevo = false, ItemEditado = false;
  bool CodigoCambiado = false;
  QString IdSalidaActual;
  int ContErrores = 0;
  // The field definition of the control that last took the focus.
  zbt::app::cCampo* CmpActual = nullptr;
  // The port's purpose while it is borrowed ("CODIGO" or "PESO"), and the
  // field control waiting for the weight.
  QString UsoPuerto;
  int IdxCampoPeso = -1;
  QTimer* TMP = nullptr;

  QCheckBox* ChkOcultarAgotados = nullptr;
  QCheckBox* ChkDestacados = nullptr;
  QTableView* DGprod = nullptr;
  std::vector<Campo*> Campos;
  QLabel* lblPlan = nullptr;
  QLabel* lblDisp = nullptr;
  QStatusBar* BarraEstado = nullptr;
  // The entry fields' events (Index: the control's place in Campos).
  virtual void Campos_GotFocus(int Index);
  virtual void Campos_KeyDown(int Index, ArgsTecla& a);
  virtual void Campos_KeyPress(int Index, ArgsCaracter& a);
  // The scale reading for field control Index (F4).
  void IniciarPeso(int Index);
  void TMP_Timer();
  // The product of the current item row: its column CodProducto, or the
  // first column of rows that have none.
  QVariant CodigoFila() const;

 protected:
  // Where the three design-time field controls stand in the frame "Digitar
  // items:" (twips: left, top of Campos(0), (1), (2)) and the control class
  // every field control is made of.
  struct DisenoCampos {
    std::function<Campo*(QWidget*)> crear;
    int lugares[3][2];
  };
  // What the twin does otherwise where a step is the same but for a switch.
  struct Variante {
    bool limpiaSeccion = true;      // Cancel and a save reset the items section
    bool creditoAlCargar = true;    // the load ends asking the credit left
    bool reabreFilas = true;        // a closed item recordset is opened again
    bool costoAntesDeEditar = false;  // Edit checks the posted cost before touching the section
    bool faltante = true;           // a new line records its shortage
    bool llavePorFila = false;      // a save keys the section by the current row, new or edited
  };
  FrmItemsCT(QWidget* parent, const DisenoCampos& diseno, const Variante& variante);

  // The field control Enter in the code box goes on to once the code is
  // found: the quantity, or the description where the dialog shows one.
  int CampoTrasCodigo = 2;

  // Writes the line on the screen; false leaves it there, in edition, with
  // nothing written.
  virtual bool GuardarItem();
  // Step 1 of the load: what the dialog takes from the document's header.
  // False ends the load there (the dialog then closes, nothing written).
  virtual bool LeerDocumento();
  // Binds the field control to definition i (1-based) of the items section.
  virtual void VincularCampo(Campo* c, const std::shared_ptr<zbt::app::cCampo>& cmp, int i);
  // The product view's row of a code the barcode step left (EstaEnLista).
  virtual bool LeerProducto(const QString& Codigo);
  // The value a field starts with when it takes the focus.
  virtual void ValorInicial(Campo* c, zbt::app::cCampo& cmp);
  // The line's quantity, price and discount, and the edited row's.
  virtual void LeerLinea(LineaItem& linea);
  // The quantity against the stock; false refuses the line.
  virtual bool RevisarExistencia(const LineaItem& linea, zbt::vb::Currency& faltante);
  virtual zbt::vb::Currency NetoDeLinea(zbt::vb::Currency valorUnit, zbt::vb::Currency dto) const;
  // The lowest price and selling below cost; false refuses the line.
  virtual bool RevisarPrecios(zbt::vb::Currency neto);
  // The price box given back, with its text selected, after a refusal.
  virtual void DevolverPrecio(zbt::vb::Currency precio);
  // What an edited line takes beside its IVA rate.
  virtual void CompletarEdicion() {}
  // Whether a section without an "Iva" field is told on the status bar.
  virtual bool AvisaSinIva() const { return true; }
  // Whether the customer's credit is asked for what the line adds.
  virtual bool ControlaCredito() const { return true; }
  // The barcode step's rows, kept by a dialog whose fields read the last
  // lookup (what it found, or nothing, replaces the earlier product).
  virtual void ConsultaDeBarras(const zbt::recordset::RecordsetPtr&) {}
  // The shared steps the twin calls on its own way.
  void ConectarCampo(Campo* c, int Index);
  bool ExistenciaComoMostrador(const LineaItem& linea, zbt::vb::Currency& faltante);
  bool AutorizarBajoCosto();
  bool CodigoDeBarras(QString& Codigo);
  zbt::vb::Currency ValorCampo(const QString& nombre) const;
  void FijarCampo(const QString& nombre, const QVariant& valor);
  // The stock rows into the grid; the focus to the next field or to Save.
  void MostrarFilasExistencia(zbt::recordset::Recordset& rs);
  void PasarAlSiguiente(int Index);
  Variante variante_;

  // Ctrl+P (ComandosItemsCT.cpp).
  void ImprimirDocumento();
  void Cargar() override;
  bool LineaEnMano() const override { return ItemNuevo || ItemEditado; }
  bool Comando(int Index) override;
  // Edit with no current row does nothing; the step reopens a closed item recordset.
  std::optional<zbt::ui::StepResult> CorrerComando(int Index, const std::function<void()>& paso) override;
  void CodigoTecleado() override { CodigoCambiado = true; }
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Construir();
  void CargarPasos();
  void CargarCampos();
  void IrAFilaInicial();
  zbt::ui::StepResult ConPrimario(const std::function<void()>& paso);
  void MostrarLinea(int Index) override;
  void SoltarLinea() override { ItemNuevo = ItemEditado = false; }
  void Editar();
  void TrasGuardar(bool nuevo);
  void Eliminar();
  void EnterCodigo() override;
  bool ValidarCodigo() override;
  zbt::vb::Decimal ParametroApp(const QString& nombre) const;
  // The save of a line (GuardarItemCT.cpp).
  bool GuardarLinea();
  bool AutoServicio() const;
  bool IvaDeLineaEditada(zbt::vb::Currency ivaProducto, zbt::vb::Currency& iva);
  bool CalcularFormulas();
  // The entry fields (CamposItemsCT.cpp).
  bool EvaluarFormula(int Index, bool EsFormula);
  bool TeclaCampoBloqueado(QObject* caja, QKeyEvent* e);
  // The serial port (PuertoItemsCT.cpp).
  void ConectarPuerto();
  zbt::serial::PuertoSerie* Puerto() const;
  bool AbrirPuerto(const QString& Proposito);
  void CerrarPuerto();
  void txtCodigo_GotFocus();
  void txtCodigo_LostFocus();
  void LeerScanner(const QString& texto);
  void LeerBascula(const QString& texto);
  void Celda(int fila, int columna, const QString& texto);

  QStandardItemModel* modeloExis_ = nullptr;
  DisenoCampos diseno_;
  // What a streaming scale sent that holds no whole frame yet.
  QString lectura_;
  LectorTramas tramas_;
};
