#pragma once
// The master window: one record of a form definition at a time, the record
// toolbar on top and the definition's field controls below it. It opens the
// definition the application object last loaded (the launcher's choice),
// on the data environment it is handed; a definition it cannot open leaves
// it with Cancelado set, and the opener does not show it.
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/controls/Fotos.h"
#include "ZerbatSQL/forms/Comportamientos.h"
#include "libs/ZbtApp/cFormulario.h"

namespace zbt::ado {
class ZbtADO;
}
class BotonesStandard;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;
class RejillaEsp;
struct ArgsActSubtotales;
struct ArgsEstablecerOpc;
class MatrizCampos;
class Campo;
struct ArgsCancelar;
struct ArgsGuardarScript;
struct ArgsSalida;
struct ArgsCaracter;
struct ArgsBuscarDato;

class frmMaestro : public QWidget, public VentanaDeSesion {
  Q_OBJECT
  Q_PROPERTY(bool Cancelado MEMBER Cancelado)
  Q_PROPERTY(int ModoApertura MEMBER ModoApertura)
 public:
  explicit frmMaestro(QWidget* parent = nullptr);
  ~frmMaestro() override;
  void RecibirContexto(const ContextoVentana& contexto) override;

  // Opens the definition on the window's data environment; false (and
  // Cancelado) when there is none or its records could not be read.
  bool Abrir(const zbt::app::cFormularioPtr& f);

  Campo& campo(int i) const;
  int CantidadCampos() const;
  // The text of the field the definition names; "" when it has none.
  QString TextoCampo(const QString& nombre) const;
  // The definition shown, and what the window was handed.
  const zbt::app::cFormularioPtr& Definicion() const { return f_; }
  const ContextoVentana& Contexto() const { return contexto_; }
  // The timed refresh of a definition whose behaviour asks for it
  // (RefrescoActivo): every 10 s while the window is the active one and
  // nothing is in hand.
  QTimer* TMP = nullptr;
  bool RefrescoActivo = false;
  void RefrescoTemporizado();
  // The option panels 0 to 14 in the area beside the toolbar; at most one shows.
  static constexpr int kPaneles = 15;
  QWidget* fraInfDere = nullptr;
  std::array<QGroupBox*, kPaneles> Opciones{};
  QPushButton* cmdOp1_Detener = nullptr;
  void CmdExportarVista_Click();
  BotonesStandard* Botones = nullptr;
  QWidget* Marco = nullptr;
  // The master records as a grid, shown when the toolbar changes the view;
  // a row saved or imported there refreshes the totals and the record.
  RejillaEsp* RejillaEsp1 = nullptr;
  // The subtotal boxes (element 0 as designed; the toolbar loads the rest).
  QWidget* fraST = nullptr;
  MatrizCampos& TxtST() const { return *txtST_; }
  // The frame of four photos (hidden until a definition's behaviour shows
  // it) and the unit-conversion button of option panel 6.
  QGroupBox* fraFotos = nullptr;
  std::array<QLabel*, 4> ImgProd{};
  QPushButton* cmdConvertirUnd = nullptr;
  // The photos' and the frame's places as designed (twips, in UbicarFotos'
  // order).
  static PosicionFotos LugaresFotos();
  // True from the load until the window is first shown and its first field
  // has the focus; the timed refresh waits for it.
  bool FirstActivate = false;
  bool Cancelado = false;
  // 1: the window closes once a record is saved (an opener's choice).
  int ModoApertura = 0;
  // Where the save batch and the product rows are written: the window's own
  // environment unless its owner names another (the new-record window reads
  // on a connection of its own and saves on the session's).
  zbt::ado::ZbtADO* EntornoGuardar = nullptr;
  // Inside the new-record window: no chart or voucher-type follow-up, the
  // window closes after a save in modes 1 and 2, and its owner answers the
  // exit command.
  bool EnVentanaNR = false;
  std::function<void(ArgsSalida&)> AlSalir;

 protected:
  // The window sees keys before its controls (the toolbar's Ctrl letters).
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void AntesDeGuardar(ArgsCancelar& a);
  void GuardarScript(ArgsGuardarScript& a);
  void DespuesDeGuardar();
  // The voucher type a numbered field of the record is drawn from.
  QString TipoNumeracion() const;

  // The field controls' events (frmMaestroCampos.cpp); i is the element.
  Campo* NuevoCampo(QWidget* padre);
  int IndiceCampo(const QObject* control) const;
  void CampoRecibioEnfoque(int i);
  void CampoCambioGrupo(int i);
  void CampoMostrarMascara(int i);
  void CampoFueModificado(int i);
  void CampoPerdioEnfoque(int i);
  void CampoKeyPress(int i, ArgsCaracter& a);
  void CampoBuscarDato(ArgsBuscarDato& a);
  void Salida(ArgsSalida& a);
  void PrimeraActivacion();
  void ActSubtotales(ArgsActSubtotales& a);
  // The photo frame, hidden (frmMaestroFotos.cpp).
  void CrearFotos();
  void SeMovio();

  ContextoVentana contexto_;
  zbt::app::cFormularioPtr f_;
  // The behaviours of the definition, found once when it opens.
  Comportamientos comportamientos_;
  std::unique_ptr<MatrizCampos> campos_;
  std::unique_ptr<MatrizCampos> txtST_;
  // A key the window takes before its controls; true when taken.
  bool Tecla(QKeyEvent* e);
  void OrigenConfiguracion();
  void CrearOpciones();
  void EstablecerOpc(ArgsEstablecerOpc& a);
  void DetenerRefresco();
  bool EsVentanaActiva() const;

  bool saliendo_ = false;
};
