#pragma once
// The master-detail window: one record of a form definition in the field
// controls on top, its detail rows in the editable grid below them, and the
// record toolbar, the subtotal boxes and the definition's option panel in the
// band at the bottom. It shows the definition the application object last
// loaded (the launcher's choice) on a connection of its own, so a save of
// this window is one transaction of its own whatever other windows do.
//
// A window whose connection cannot be opened, or whose records cannot be
// read, is left with Cancelado set: the opener does not show it.
//
// Created through CrearVentana, its connection opens on a worker while its
// widgets are made; the hidden option panels and the hidden master grid are
// made only when reached.
#include <QLabel>
#include <QVariant>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

#include "ZerbatSQL/contexto/ConexionPropia.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/controls/RejillaDiferida.h"
#include "ZerbatSQL/forms/Comportamientos.h"
#include "ZerbatSQL/forms/PanelesOpciones.h"
#include "libs/ZbtApp/cFormulario.h"
#include "platform/recordset/Recordset.h"

class BotonesStandard;
class MatrizCampos;
class Campo;
class RejillaEsp;
class QFrame;
class QGroupBox;
class QPushButton;
struct ArgsGuardarScript;
struct ArgsSalida;
struct ArgsOk;
struct ArgsCancelar;
struct ArgsCargoCampos;
struct ArgsEstablecerOpc;
struct ArgsBuscarDato;
struct ArgsCaracter;
struct ArgsDobleClick;
namespace zbt::ado {
class ZbtADO;
class ZbtFuente;
}  // namespace zbt::ado

class frmMaestroDetalles : public QWidget, public VentanaDeSesion, public VentanaConConexionPropia {
  Q_OBJECT
  Q_PROPERTY(bool Cancelado MEMBER Cancelado)
  Q_PROPERTY(int ModoApertura MEMBER ModoApertura)
  Q_PROPERTY(QVariant VrInicial MEMBER VrInicial)
  Q_PROPERTY(QString TipD MEMBER TipD)
  // A data window: while it is open the working month does not change
  // (ValidarFD reads the property).
  Q_PROPERTY(bool EsFormDatos MEMBER EsFormDatos)
 public:
  explicit frmMaestroDetalles(QWidget* parent = nullptr);
  ~frmMaestroDetalles() override;
  // Opens the window's own connection with the session's account, then the
  // application object's current definition on it.
  void RecibirContexto(const ContextoVentana& contexto) override;
  // The window's own connection, opened since before it was made.
  void RecibirConexionAdelantada(std::shared_ptr<ConexionAdelantada> conexion) override;
  // The master statement the window of that context opens with, read ahead
  // with its connection: only one the definition alone gives, and none when
  // the window first shows a question (debug mode) or runs a behaviour of
  // its own before opening, which might change what it reads.
  static QString SentenciaAdelantable(const ContextoVentana& contexto);

  // The public variables the openers and the hooks read and set.
  bool PermitirADD = false, PermitirEDIT = false, PermitirDELETE = false;
  bool FirstActivate = false;
  zbt::recordset::RecordsetPtr RsPrimary, RsSecondary;
  QString Formulario, SQLform, TipoSQL, FiltroWhere, CampoWhere, ValorWhere, IdItem, TituloFrm, TipD, Concepto;
  bool EnfoqueCampos = false;
  // 0 none, 1 new record, 2 find VrInicial and edit it, 3 first, 4 last:
  // run at the first showing.
  int ModoApertura = 0;
  QVariant VrInicial;
  bool EsFormDatos = true;
  zbt::app::cFormularioPtr FrmCfg;
  bool Cancelado = false;
  std::unique_ptr<zbt::ado::ZbtFuente> FUENTE;
  bool ManejaFuente = false;
  // The voucher type of the window's records (handed to the toolbar as TD).
  QString TDForm() const { return tdForm_; }

  // The controls.
  QWidget* Picture3 = nullptr;
  QWidget* Caja1 = nullptr;
  // The master grid, hidden unless a definition without detail is shown in
  // grid view: made when first reached (the toolbar is handed &RejillaEsp1).
  RejillaDiferida RejillaEsp1{[this] { return HacerRejillaEsp1(); }};
  RejillaEsp* RejillaEsp2 = nullptr;
  QWidget* Picture1 = nullptr;
  BotonesStandard* Botones = nullptr;
  QWidget* fraInfDere = nullptr;
  QWidget* fraST = nullptr;
  QFrame* shaInfDer = nullptr;
  // Panels 0 to 9, each made when first reached; the controls below are
  // reached as pointers and make their panel.
  PanelesOpciones Opciones;
  EnPanel<QLabel> lblEstadoTrans{Opciones, 2};
  EnPanel<QLabel> lblBalanceo{Opciones, 3};
  EnPanel<QPushButton> cmdVerCC{Opciones, 5};
  EnPanel<QPushButton> cmdCompletarGC{Opciones, 5};
  Campo& campo(int i) const;
  MatrizCampos& Campos() const { return *campos_; }
  MatrizCampos& TxtST() const { return *txtST_; }
  // The window's own data environment, and what the window was handed.
  zbt::ado::ZbtADO& EntornoDatos() const { return *ed_; }
  const ContextoVentana& Contexto() const { return contexto_; }

  // A lookup variable of a field control: the text of the field of that
  // name; "CLIENTE" gives "CV" when no field has it.
  void BuscarDato(const QString& Variable, QString& Valor, bool& Ok);
  // The detail grid takes the focus: a record being entered or edited is
  // saved first, so its rows are typed against a master that exists.
  void RejillaEsp2_GotFocus();
  // The text the last balance check of the definition's behaviour gave ("" when
  // it passed), and the voucher type of the record it checked.
  QString TextoBalance;
  QString TipoComprobanteForm;
  // A window of the session (class name) shown beside this one, on the
  // session's own data environment, over the definition given (if any).
  void AbrirVentana(const QString& clase, const zbt::app::cFormularioPtr& definicion = nullptr);

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  bool AbrirConexion();
  bool Abrir();
  void ElegirComprobante();
  void EntregarABotones();
  void Disponer();
  void EjecutarModoApertura();
  void ConectarCampos();
  // The window's connection answers, or was opened again: a save may go on.
  // False after telling the user.
  bool ConexionLista();
  // The toolbar's hooks.
  void AntesDeGuardar(ArgsCancelar& a);
  void AntesDeInsertar(ArgsOk& a);
  void GuardarScript(ArgsGuardarScript& a);
  void EditarRegistro(ArgsOk& a);
  void DespuesDeCancelar();
  void DespuesDeGuardar();
  void SeMovio();
  void Salida(ArgsSalida& a);
  void CargoCampos(ArgsCargoCampos& a);
  void EstablecerOpc(ArgsEstablecerOpc& a);
  void Campos_KeyPress(int Index, ArgsCaracter& a);
  void Campos_GotFocus(int Index);
  // Option panel 4.
  void AutoLlenar();
  void ExportarTXT();
  void GenerarMenu();
  QPushButton* PanelBoton(int panel, const QString& texto, int izquierda, int arriba, int ancho = 1335);
  // Fills an option panel the first time it is reached, laid out as the
  // panels already made.
  void HacerPanel(int panel, QGroupBox* caja);
  int AnchoPanel() const;
  // The master grid, made in its place, hidden, with the window's context,
  // after the detail grid in the keyboard order.
  RejillaEsp* HacerRejillaEsp1();
  bool AtajoControl(int tecla);
  // Ctrl+F5 on the shown record.
  void AbrirAprobacion();
  void RejillaEsp2_DobleClick(ArgsDobleClick& a);

  ContextoVentana contexto_;
  // The data environment the window was handed (the session's): windows it
  // opens work on it.
  zbt::ado::ZbtADO* edSesion_ = nullptr;
  std::unique_ptr<zbt::ado::ZbtADO> ed_;
  std::unique_ptr<MatrizCampos> campos_;
  std::unique_ptr<MatrizCampos> txtST_;
  QString tdForm_;
  // The behaviours of the definition, found once when it opens.
  Comportamientos comportamientos_;
  int camposConectados_ = 0;
  std::shared_ptr<ConexionAdelantada> conexionAdelantada_;
  // The panels were set once (EstablecerOpc): one made later is set alike.
  bool opcionesEstablecidas_ = false;
  bool saliendo_ = false;
};
