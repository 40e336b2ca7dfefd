#pragma once
// The documents window: every family of inventory and sales documents
// (orders, invoices, tickets, quotations, transfers, goods entries) entered
// and browsed on one window built from its definition. The record toolbar
// lays out the header fields, reads the records and saves them; the window
// adds what differs by document: its type, its family (the master section's
// object), the option panel of its family, the sales options, the credit
// state of the header, the keys of a person typing a document, and the
// rules of a new, edited or left document.
//
// It works on the data environment it is handed, or, when that one has a
// transaction open as it loads, on a connection of its own kept for its life,
// so its documents are saved apart from that transaction.
//
// A window that cannot load is left with Cancelado set: the opener does not
// show it.
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/documents/ComprobanteDocumento.h"
#include "ZerbatSQL/documents/CreditoCliente.h"
#include "ZerbatSQL/documents/FamiliasDocumentos.h"
#include "ZerbatSQL/documents/OpcionesVentas.h"
#include "ZerbatSQL/documents/PlanCartera.h"
#include "ZerbatSQL/forms/Comportamientos.h"
#include "libs/ZbtApp/cFormulario.h"
#include "platform/recordset/Recordset.h"
#include "platform/vb/Currency.h"
#include "platform/vb/Decimal.h"

class BotonesStandard;
class ConexionADO;
struct LineaVenta;
class ControlCredito;
class DialogoItems;
class PadreItems;
class cScriptSQL;
struct ArgsGuardarScript;
class MarcosOpciones;
class MatrizCampos;
class Campo;
class RejillaEsp;
class QFrame;
class QLineEdit;
class QPushButton;
struct ArgsActSubtotales;
struct ArgsCambiarModo;
struct ArgsCancelar;
struct ArgsCaracter;
struct ArgsCargoCampos;
struct ArgsEstablecerOpc;
struct ArgsNuevoRegistro;
struct ArgsOk;
struct ArgsSalida;
namespace zbt::ado {
class ZbtADO;
class ZbtFuente;
}  // namespace zbt::ado

class frmDocumentosES : public QWidget, public VentanaDeSesion {
  Q_OBJECT
  Q_PROPERTY(bool Cancelado MEMBER Cancelado)
  Q_PROPERTY(int ModoApertura MEMBER ModoApertura)
  Q_PROPERTY(QString TipD MEMBER TipD)
  // A data window: while it is open the working month does not change
  // (ValidarFD reads the property).
  Q_PROPERTY(bool EsFormDatos MEMBER EsFormDatos)
 public:
  explicit frmDocumentosES(QWidget* parent = nullptr);
  ~frmDocumentosES() override;
  // The load: the sales options, the data environment to work on, the
  // definition handed in, the document type, the toolbar and the records.
  void RecibirContexto(const ContextoVentana& contexto) override;

  // The public state the item dialogs and the other windows read.
  std::unique_ptr<zbt::ado::ZbtFuente> FUENTE;
  zbt::vb::Currency TotalDoc;
  bool PermitirADD = false, PermitirEDIT = false, PermitirDELETE = false;
  bool FirstActivate = false;
  zbt::recordset::RecordsetPtr RsPrimary, RsSecondary;
  QString TipD, Formulario, SQLform, TipoSQL, FiltroWhere, CampoWhere, ValorWhere, TituloFrm, SQLf;
  bool EsFormDatos = true;
  bool EnfoqueCampos = false;
  int ModoApertura = 0;
  zbt::app::cFormularioPtr FrmCfg;
  bool Cancelado = false;
  bool ManejaPendientes = false, DisminuyePendientes = false, AfectaCostos = false;

  // The 03VENTAS options as read at load.
  bool ClientesVendedores() const { return opciones_.ClientesVendedores; }
  bool GenerarEnBodegaActiva() const { return opciones_.GenerarEnBodegaActiva; }
  const OpcionesVentas& Opciones() const { return opciones_; }
  Familia FamiliaDocumento() const { return familia_; }
  const QString& TipoDocActual() const { return tipoDocActual_; }
  const EstadoCredito& Credito() const { return credito_; }
  const PlanCliente& Plan() const { return plan_; }
  // The amount authorised for the document IdDoc (0 and Existe false when
  // none).
  zbt::vb::Currency fValorAutorizado(const QString& IdDoc, bool& Existe);
  const QString& TipoESActual() const { return tipoES_; }
  // The current record's sale mode, currency and exchange rate, as a record
  // move reads them.
  void LeerModoRegistro();
  int MonedaActual() const { return moneda_; }
  zbt::vb::Currency TasaCambioActual() const { return tasaCambio_; }
  // The window's data environment: the one handed in, or its own.
  zbt::ado::ZbtADO* EntornoDatos() const { return ed_; }
  bool ConexionPropia() const { return propia_ != nullptr; }

  // The value of the subtotal box of that title (any case), the last one
  // of several; 0 without one. Raises on a box that holds no number.
  zbt::vb::Currency SubTotal(const QString& NombreST, const QString& = QString()) const;
  void ActSubTot();
  // A column of the document type's row of comprobantes (read once), and
  // that row read again.
  QVariant CampoTD(const QString& Campo, const QString& Tipo);
  bool fFuente(const QString& Tipo);

  // The controls.
  QWidget* Caja1 = nullptr;
  QFrame* fraNumero = nullptr;
  QPushButton* CmdItems = nullptr;
  RejillaEsp* Rejilla = nullptr;
  QWidget* Picture1 = nullptr;
  BotonesStandard* Botones = nullptr;
  QWidget* fraInfDere = nullptr;
  QWidget* fraST = nullptr;
  QFrame* shaInfDer = nullptr;
  QFrame* fraGenerarOS = nullptr;
  QLineEdit* txtNumeroCT = nullptr;
  QPushButton* cmdSincro = nullptr;
  MarcosOpciones& Marcos() const { return *marcos_; }
  Campo& campo(int i) const;
  MatrizCampos& Campos() const { return *campos_; }
  MatrizCampos& TxtST() const { return *txtST_; }
  const ContextoVentana& Contexto() const { return contexto_; }

  // The item dialog of the document's family.
  void AbrirItems();

  // The save of the document (GuardarDocumento.cpp): the toolbar's batch
  // with the credit authorised first, numbered inside its transaction; the
  // generation of a sale from a quotation calls it with its own voucher
  // type (GenerandoCT). SiguienteConsecutivo runs a transfer's entry batch
  // numbered for the branch of the workstation IdPuesto (-1: this one);
  // Texto receives "NAME = number" per numbering entry, joined by "¬".
  void GuardarScript(ArgsGuardarScript& a);
  void SiguienteConsecutivo(const cScriptSQL& vSQL, const QString& IdDocSal, const QString& IdDocEnt, bool& Cancel,
                            const QString& Comprobante, int& IdPuesto, QString& Texto);
  // The credit control of the document on screen (ControlCredito.h), and
  // what the item dialogs ask of it.
  ControlCredito& Cartera();
  bool PuedeAdicionar(zbt::vb::Currency NuevoValor);
  void ActualizarPlan(QString& Codigo, zbt::vb::Currency& Disponible);

  // The sale made from a quotation at the counter (VentaCotizacion.cpp):
  // whether one warehouse of the preferred ones serves the whole document
  // IdDoc (IdPuesto receives it), and the sale's header, the quotation's
  // mark and the sold lines saved as one batch (EncabezadoVenta.cpp).
  // PtoDestino -1 stands for the active workstation and comes back as it.
  bool HayDisponibilidad(const QString& IdDoc, int& IdPuesto);
  bool fCrearEncOS(zbt::recordset::RecordsetPtr rsm, zbt::recordset::RecordsetPtr RsItemsCT, QString& IdDoc, int PlazoD,
                   const QString& TipoSolicitado, QString& NumeroDoc, int& PtoDestino,
                   const std::vector<LineaVenta>& Lineas = {});
  // The stock of a product at the workstation pto ("LOCAL", any case) or
  // over every workstation (anything else); 0 when the view has no row or
  // fails (told). Exact, as the server sums it.
  zbt::vb::Decimal fExist(const QString& codigo, const QString& ambito, int pto);
  // Opens or chooses the window's outside connection ConnOS: the session's
  // own data ("LOCAL") or the Jet file of the company ("ACCES").
  bool AbrirSincro();
  std::shared_ptr<ConexionADO> ConnOS;
  // The quotation number box's key preview: the window's own keys are off
  // while the box has the focus.
  bool KeyPreview = true;

  // The derived documents, transfers, exchange and synchronisation the
  // panels start (OperacionesDocumentos.cpp). Until the work that builds
  // each one lands they do nothing and answer failure, so no caller goes on
  // as if a document had been made.
  bool AutoLlenarPendientes(zbt::recordset::RecordsetPtr& RsSld, QString& IdDoc, QString& IdFC, QString& Tabla);
  // The entries made from the supplier order (panel 9) or from the pending
  // balance of the purchase (panel 10) on screen (GenerarEntradas.cpp); the
  // fill of a receipt or delivery from its origin's pending quantities and
  // its PACK (panel 7, AutoLlenado.cpp); the fill of an exit from the items
  // its entry document still has available (panel 0, AutoLlenadoSalidas.cpp).
  void CmdGenerarEntrada_Click();
  void GenerarEM_Click();
  void CmdEM_Click(int Index);
  void cmdAutoLlenar_Click(int Index);
  // The transfers of panel 3 (Traslados.cpp, EncabezadoTraslado.cpp,
  // RevisarTraslado.cpp, AuditoriaTraslados.cpp): the read-only check of the
  // pair on screen, the entry header of the exit on screen (IdDoc receives
  // its key), the audit of every transfer and the pairing of their items.
  void RevisarTR();
  bool fCrearEncTE(QString& IdDoc);
  void cmdRevisarTR_Click();
  void CmdAsociarTR_Click();
  bool SincronizarCT();
  bool SincronizarDO();
  // The copy of one configured table from an outside database
  // (CopiaExterna.h); "Sincronizar..." of panel 5 and the migration of the
  // quotation frame run it over every row of `sincronizar`.
  void Sincronizar(const QString& SQLori, const QString& SQLdes, int idLlave, const QString& GrupoDatos, ConexionADO& BDP,
                   QString& Resumen, bool& Cancel);
  void cmdSinccro_Click();
  void cmdSincro_Click();
  // "Importar..." of panel 1: the purchase's items from a workbook.
  void cmdImpFC_Click();
  // "Exportar" of panel 2: the entry's packing list to a workbook (ListaEmpaque.cpp).
  void ExportarListaEmpaque();
  // The transfer button and the payment means button of the panels; the
  // after-save processing runs the latter too.
  void CmdET_Click();
  void cmdMedioPago_Click();
  // The side commands of the panels (ComandosLaterales.cpp,
  // ReliquidarDocumento.cpp): the exclusion of a sales ticket (panel 6), the
  // old and new re-liquidation and the seller change (panel 5, Index 0-2),
  // the minimum descriptions of an entry's products (panel 2) and the
  // products' scratch stock (panel 8). Without a current record none acts.
  void cmdOpcionesDES_Click();
  void cmdROS_Click(int Index);
  void cmdNomF_Click();
  void CmdActualizarExist_Click();
  // The costing of the purchase open in the window (CosteoCompra.h):
  // weighted against the stock held, or set from this purchase alone. IdDoc
  // comes back as the open record's key.
  bool PonderarCostos(QString& IdDoc, const QString& ORIGEN_COMPRA);
  bool EstablecerCostos(QString& IdDoc, const QString& ORIGEN_COMPRA);
  // What follows a committed save (DespuesDeGuardarDocumento.cpp); the
  // re-liquidation runs it without a save.
  void DespuesDeGuardar();
  // The purchase's origin as the last run after a save found it.
  QString OrigenCompra;
  void FijarTasaCambio(zbt::vb::Currency tasa) { tasaCambio_ = tasa; }
  void FijarTipoDocActual(const QString& tipo) { tipoDocActual_ = tipo; }
  // The review of the open purchase's sale prices (window "C0310"), its
  // button (with its permission), and the reversal of the cost marks.
  void LiquidarPreciosVenta();
  void CmdLiquidarPV_Click();
  void RevertirCosteo();
  // The server's costing of purchases (CosteoServidor.cpp), which no button
  // starts: the open purchase after a question (an imported one is left
  // alone), the open purchase by its document type, and every purchase
  // invoice or consignment entry in one run.
  void CalCosto(const QString& ORIGEN_COMPRA);
  void CalCostoOLD();
  void ReprocesarCosteo();
  // Shows a value the window's work recomputed in the header field of that
  // name, when the definition has one.
  void MostrarCampo(const QString& nombre, const QString& valor);
  // "REVISAR" shows the state of the transfer on screen in panel 3;
  // "EFECTUAR" carries it out. Any letter case.
  void EfectuarTraslado(const QString& Modo);

 protected:
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  // The title of the error box of the load, the activation and the keys.
  static QString TituloErrorVentana() { return QStringLiteral("Error Inesperado [Sub CmdPru_Click]"); }
  bool Cargar();
  void LeerDefinicion();
  void ElegirTipoDocumento();
  void EntregarABotones();
  void AlActivar();
  void Activar();
  void Disponer();
  void ConectarCampos();
  void PanelPulsado(const QString& nombre, int indice);
  bool HayFilaActual() const;
  void Reliquidar();
  void CambiarVendedor();
  void PrimerAutollenado(const QString& origen, const QString& idDocSal);
  void ActualizarAutollenado(const QString& origen, const QString& idDocSal);
  bool GenerarDocumentoSiguiente(const QString& TipoSolicitado);
  std::optional<long> RepararMarcas(std::uint8_t nivel, const QString& pregunta, const QString& asignacion, const QString& IdDocSal);
  bool PesarLineas(const zbt::recordset::RecordsetPtr& items, int puesto, std::vector<LineaVenta>& lineas);
  // The quotation number box (CampoCotizacion.cpp): its four events, the
  // search, the print of the sale made and the repair of the marks.
  bool txtNumeroCT_Filtro(QEvent* evento);
  void txtNumeroCT_KeyPress(int KeyAscii);
  void txtNumeroCT_KeyDown(int KeyCode, int Shift);
  void BuscarCotizacion();
  void ImprimirGenerada(long Destino);
  bool BuscandoCT = false;
  bool GenerandoVenta = false;
  void RevisarTrasladoSalida();
  void HacerTE(const QString& IdDocSal, const QVariant& TEAnterior);
  void CopiarItemsTraslado(const QString& IdDocSal, const QString& IdDocEnt);
  bool AsociarPar(const QString& ts, const QString& te, const QString& numeroTS);
  // The entry the pair row named when the effect read it (Null: none): the
  // header is written only while the pair row still names it.
  QVariant teLeida_;
  void LimpiarSubtotales();
  bool CargarPlanCartera();
  // Keys and fields.
  bool TeclaControl(QKeyEvent* k);
  void Campos_KeyPress(int Index, ArgsCaracter& a);
  void Campos_GotFocus(int Index);
  void Rejilla_GotFocus();
  std::optional<CampoCabecera> CampoDe(const QString& nombre) const;
  // The toolbar's events.
  void SeMovio();
  void AntesDeGuardar(ArgsCancelar& a);
  void RevisarVendedor();
  // The server's costing: the open purchase's key and the asked call.
  QString IdDocEntAbierto() const;
  bool LlamarCosteoServidor();
  // The item-dialog opener (AbrirDialogoItems.cpp).
  void AbrirDialogoItems();
  void EntregarVariables(DialogoItems& d, const QString& clase, bool conFuente, std::uint8_t tc, PadreItems& padre);
  void NuevoRegistro(ArgsNuevoRegistro& a);
  void EditarRegistro(ArgsOk& a);
  void Salida(ArgsSalida& a);
  void AntesDeInsertar(ArgsOk& a);
  void CargoCampos(ArgsCargoCampos& a);
  void CambiarModo(ArgsCambiarModo& a);
  void ActSubtotales(ArgsActSubtotales& a);
  void EstablecerOpc(ArgsEstablecerOpc& a);

  ContextoVentana contexto_;
  zbt::ado::ZbtADO* ed_ = nullptr;
  std::unique_ptr<zbt::ado::ZbtADO> propia_;
  std::unique_ptr<MatrizCampos> campos_;
  std::unique_ptr<MatrizCampos> txtST_;
  std::unique_ptr<MarcosOpciones> marcos_;
  Comportamientos comportamientos_;
  OpcionesVentas opciones_;
  Familia familia_{};
  QString tipoDocActual_, tablaDetalle_, numeroDocActual_, terceroActual_;
  QString tipoES_ = QStringLiteral("PORUND");
  int moneda_ = 1;
  zbt::vb::Currency tasaCambio_ = zbt::vb::Currency::fromRaw(zbt::vb::Currency::kScale);
  EstadoCredito credito_;
  PlanCliente plan_;
  ComprobanteDocumento comprobante_;
  std::unique_ptr<ControlCredito> cartera_;
  int camposConectados_ = 0;
  bool marcoConectado_ = false;
};
