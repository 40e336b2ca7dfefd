#pragma once
// The counter order window ("Venta en Linea"): a seller at a counter looks
// products up by code, sees their stock, prices and photos, and takes one
// sales document at a time for a customer. Its opening reads the seller,
// the price list, the user's settings and offers the document the same
// seller left open; its first showing loads, in stages announced in the
// status bar, the available goods, the dynamic catalogue, its pictures and
// the left panel's list. Every later resize only lays the window out again,
// in twips, a step that cannot be done (a window too small) being skipped.
//
// It works on the session's data environment, or on a connection of its own
// when that one has a transaction open as it opens. A window that cannot
// open is left with Cancelado set: the opener does not show it.
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/counter/DocumentoVenta.h"
#include "ZerbatSQL/counter/FotosVenta.h"
#include "ZerbatSQL/shell/LectorTramas.h"
#include "libs/ZbtApp/cFormulario.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/recordset/Recordset.h"
#include "platform/vb/Currency.h"
#include "platform/vb/Decimal.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMimeData;
class QPushButton;
class QTableView;
class ZbtData;
class ZbtVistas;
class ModeloExistencias;
class QTimer;
namespace zbt::modulo {
class cModulo;
}
namespace zbt::ado {
class ZbtADO;
class ZbtFuente;
}

class frmVentaEL : public QWidget, public VentanaDeSesion {
  Q_OBJECT
  Q_PROPERTY(bool Cancelado MEMBER Cancelado)
 public:
  explicit frmVentaEL(QWidget* parent = nullptr);
  ~frmVentaEL() override;
  void RecibirContexto(const ContextoVentana& contexto) override;

  bool Cancelado = false;
  zbt::app::cFormularioPtr FrmCfg;
  zbt::ado::ZbtADO* ED = nullptr;

  // The seller and the prices.
  QString Vendedor;
  bool SinVendedor = false;
  QString ListaPred = QStringLiteral("0");
  std::uint8_t ListaPrecios = 0;  // the list in force
  QString FormulaCF;
  QString GenerarClave;
  bool DistinguirNalImp = false;
  zbt::vb::Decimal MaxDesNal, MaxDesImp;
  // The open document: its id ("" when none), its workstation, its header
  // row and its items.
  QString IdDocumento;
  std::int16_t BodegaDoc = 0;
  QString NombreCliente;
  zbt::recordset::RecordsetPtr RsDocumento, RsItems;
  zbt::basic::ZbtParametros ParametrosItem;
  // The catalogue and its pictures.
  zbt::recordset::RecordsetPtr RsCatalogo;
  ListaImagenes ImageList1;
  QString CarpetaMiniaturas;
  PosicionFoto Posicion;
  int AnchoMiniatura = 128, AltoMiniatura = 128;
  bool FirstResize = true;
  QString OrigenArrastre;

  // The available goods and the dynamic catalogue; nullptr when the query failed.
  zbt::recordset::RecordsetPtr AbrirListaExis(bool SoloDes, bool OcultarAgo, const QString& PalabraClave);
  zbt::recordset::RecordsetPtr AbrirListaExisOld(bool SoloDes, bool OcultarAgo, const QString& PalabraClave);
  // The stock of a product ("LOCAL" at Puesto, else at every workstation) and the document's total.
  zbt::vb::Decimal fExist(const QString& Codigo, const QString& Ambito, std::uint8_t Puesto);
  zbt::vb::Currency SubTotal();
  // Photos of the code box's product; enlarge (1) or restore (4) one.
  void BuscarFotos();
  void CambiarTamaño(int Accion, int Index);
  void CargarImagenes(bool ForzarCopia);
  bool ExisteImagen(const QString& sKey) const { return ImageList1.Existe(sKey); }
  // Looks a product up by its code, barcode or reference and shows it with
  // its price, price code, stock and photos; true when exactly one product
  // answers, codigo then holding the product's own code.
  bool EstaEnLista(QString& codigo);
  bool EstaEnLista(const QString& Codigo);
  // The scanner's poll while the code box has the focus, and what the
  // port is opened to read.
  QTimer* TMP = nullptr;
  QString LecturaPuerto;
  QString ArchivoFoto;
  void TMP_Timer();
  void cmdBuscar_Click();
  void ImgProd_DblClick(int Index);
  // The product found last, for the item entry.
  bool Remate = false;
  QString OrigenProd;
  double PrecioVentaProd = 0;
  zbt::vb::Currency PrecioMinimo;
  float UndEmpaque = 0;
  zbt::vb::Decimal ExistenciaGlobal;
  zbt::recordset::RecordsetPtr RsProducto;
  // The layout pass (and, the first time, the staged load).
  void Form_Resize();
  void VerCD_Click();
  // A drop on the code box: a catalogue row or photo files.
  void txtCodigo_OLEDragDrop(const QMimeData& datos);
  // The document toolbar's options by their ids ("BHNUEVO", "BHEDITAR", "BHIMPRIMIR").
  void BarraH1_Click(const QString& IdOpcion);
  // The open document's header on one of the quotation reports, where and
  // how the print options say; nothing when they are closed.
  void Imprimir();
  // The item lines (ItemsVentaEL.cpp): the key handler (VB key code and
  // shift state; true when it acted), the add and change sequences, the
  // total, the lines' export and the document's approval. DescuentoItem is
  // the discount of the last line entered, a fraction, offered again.
  zbt::vb::Currency DescuentoItem;
  bool Form_KeyDown(int KeyCode, int Shift);
  void AdicionarItem();
  void ModificarItem();
  void RefrescarTotal();
  void ExportarItems();
  void AbrirAprobacion();
  // The discount limits by permission (LimitesVentaEL.cpp) and the
  // catalogue's web page (CatalogoHtmlVentaEL.cpp).
  void PicInf_DblClick();
  void LblItems_DblClick(int Index);
  void CmdAM_Click();
  QPushButton* CmdAM = nullptr;
  // The status texts this window wrote, in order (the status bar shows the last).
  const QStringList& Estados() const { return estados_; }

  // The controls.
  zbt::modulo::cModulo* BarraH1 = nullptr;
  ZbtData *ZbtData1 = nullptr, *DataMciaDisp = nullptr, *ZbtDataCD = nullptr;
  std::array<QLabel*, 4> LblEnc{};
  std::array<QLabel*, 4> LblItems{};
  std::array<QLabel*, 6> LblDet{};
  QLabel *LblNombreProd = nullptr, *LblDatosProd = nullptr, *lblDP = nullptr;
  QCheckBox *ChkDestacados = nullptr, *ChkOcultarAgotados = nullptr, *chkCargarIni = nullptr;
  QLineEdit* txtCodigo = nullptr;
  QPushButton *cmdBuscar = nullptr, *VerCD = nullptr;
  QWidget *PicIzq = nullptr, *PicDer = nullptr, *PicSup = nullptr, *PicM1 = nullptr, *PicM2 = nullptr,
          *PicInf = nullptr, *PicCD = nullptr, *ShaCodigo = nullptr;
  QListWidget* ListView1 = nullptr;
  QGroupBox *FraMciaDisp = nullptr, *FraDescrip = nullptr, *fraFotos = nullptr, *FraDetalles = nullptr;
  std::array<QGroupBox*, 4> FraEnc{};
  std::array<QGroupBox*, 4> FraItems{};
  std::array<QGroupBox*, 6> FraDet{};
  CajasFoto ImgProd{};
  QTableView* DGprod = nullptr;

  // A control's place in twips as the layout left it.
  static QRect Twips(const QWidget* w);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void CrearControles();
  void CrearBandas();
  void Nombrar();
  bool Abrir();
  void Escalar();
  void EscalarControles(float x, float y);
  void EscalarDependientes(float x, float y);
  void OpcionesBarra();
  void LeerVendedor();
  void LeerListaPrecios();
  void LeerCasillas();
  void Reanudar();
  bool PasoOpcion(const std::function<void()>& paso);
  void Nuevo();
  bool EscribirDocumento(EncabezadoNuevo& e, CreacionDocumento& c);
  void Editar();
  void MostrarEncabezado();
  bool AbrirItems(const QString& AvisoConFilas);
  void GuardarReanudar();
  void RestablecerDescuentos();
  void PantallaNueva();
  void ParametrosDeItem();
  void CargaEscalonada();
  void ConectarEntrada();
  struct LineaItem {
    zbt::vb::Decimal Cant;
    zbt::vb::Currency ValorUnit;
    zbt::vb::Currency Dto;  // a fraction
  };
  void ConectarItems();
  bool TeclaItems(QEvent* evento);
  bool SinDocumento();
  // True, after telling why, when the open document is approved, annulled
  // or pre-approved (elsewhere too, since it was opened), or could not be
  // read: its lines stay as they are.
  bool DocumentoCerrado(bool eliminar);
  // The open document as read now (Bloquear: its row taken until the
  // transaction on ED ends), and that state told when it takes no change
  // of its lines (true then).
  enum class EstadoTiquete { Abierto, Anulado, Aprobado, PreAprobado, SinLeer };
  EstadoTiquete LeerTiquete(bool Bloquear);
  bool AvisarTiquete(EstadoTiquete estado, bool eliminar);
  // escribir run on ED under one guard, after the document's row is taken
  // and read again: another workstation's approval or annulment either
  // waits for the line or, committed first, refuses it (told once the row
  // is let go). False when nothing was written; a failure is told too.
  bool EscribirEnTiquete(const std::function<bool()>& escribir);
  bool DialogoItem(const QString& Titulo, LineaItem& l);
  bool PreguntarCantidad(zbt::vb::Decimal& Cant, const zbt::vb::Decimal& global);
  bool ExistenciaParaAumento(const QString& codigo, zbt::vb::Decimal& Cant, const zbt::vb::Decimal& aumento);
  bool ReglaPrecio(const LineaItem& l);
  // After the line's dialogs, before it is written: the connection answers
  // (or came back). That the document is still open is read with the write.
  bool ListoTrasDialogo();
  // Whether the lines carry their products' VAT rate: not in a simplified regime.
  bool LineasConIva() const;
  void InsertarItem(const QString& codigo, const LineaItem& l);
  void ActualizarItem(const QString& IdSalida, const QString& codigo, const LineaItem& l);
  void txtCodigo_Enter();
  void txtCodigo_GotFocus();
  void txtCodigo_LostFocus();
  void ZbtData1_SeMovio();
  void ZbtDataCD_SeMovio();
  bool FaltaClaveCif();
  void MostrarProducto(QString& codigo);
  void MostrarExistencias(const QString& codigo);
  void EnlazarExistencias();
  void LlenarListaCatalogo();
  void Estado(const QString& texto);
  QString TipoDocumento() const;
  ZbtVistas& Vistas() const;
  // Runs one step of the opening or the layout; a failure is skipped.
  static void Paso(const std::function<void()>& paso);
  void PasoApertura(const std::function<void()>& paso);

  ContextoVentana contexto_;
  std::unique_ptr<zbt::ado::ZbtADO> propia_;
  // The numbering of the window's document type, made at the toolbar's first click.
  std::unique_ptr<zbt::ado::ZbtFuente> FuenteDoc;
  QStringList estados_;
  ModeloExistencias* existencias_ = nullptr;
  LectorTramas tramas_;
  IndiceFotos fotos_;
};
