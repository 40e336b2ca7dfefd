#pragma once
// The labelled field control of the data screens: a title, a framed value
// box (single-line, multi-line or check box), a lookup button and a
// description, in one row laid out in twips. Hosts configure it through its
// public members and learn what happens in it through its signals; the
// arguments of the key events travel in structs the slot may change
// (connect directly), and the control goes on with what the slot left.
// ZbtCampo is the same control bound to a field definition in one step.
#include <QVariant>
#include <QWidget>
#include <memory>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/controls/DescripcionCampo.h"
#include "ZerbatSQL/controls/DisposicionCampo.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QCheckBox;
class QToolButton;

namespace zbt::app {
class cCampo;
}
namespace zbt::ui {
class Forma;
}
class Sesion;

struct ArgsTecla {
  int KeyCode = 0;  // VB key code; 0 discards the key
  int Shift = 0;    // 1 Shift, 2 Ctrl, 4 Alt
};
struct ArgsBuscarDato {
  QString Variable;  // the name in upper case
  QString Valor;     // the host's answer
  bool Ok = false;   // set by the host when it answered
};
struct ArgsCaracter {
  int KeyAscii = 0;  // character code; 0 discards it
};

class Campo : public QWidget {
  Q_OBJECT
 public:
  explicit Campo(QWidget* parent = nullptr);

  // The public variables hosts read and write directly.
  bool ControlFecha = false;
  bool Forzarlista = false;
  bool TieneBusqueda = false;
  QString AccionENTER;
  bool HuboCambios = false;
  bool NuevoEditado = false;
  QString FormOrigen;
  QString NombreCampo;
  QVariant ValorPred;
  QString FormaGenerar;
  QString Formato;
  bool ValidacionPendiente = false;
  uint8_t LongitudMin = 0;
  bool MascaraAct = false;
  bool EstaBuscando = false;
  bool EsMultilinea = false;
  bool MovPrivado = false;
  zbt::app::cCampo* Cmp = nullptr;

  // First-time defaults of a field newly placed on a window.
  void AplicarPredeterminados();

  // Widths in twips; a null QVariant is Null.
  int AnchoTit() const { return lay_.T; }
  void setAnchoTit(const QVariant& v);
  int AnchoTxt() const { return lay_.X; }
  void setAnchoTxt(const QVariant& v);
  int AnchoDes() const { return lay_.D; }
  void setAnchoDes(const QVariant& v);

  QString Titulo() const { return titulo_; }
  void setTitulo(const QString& t);
  QString Descripcion() const;
  void setDescripcion(const QString& t);
  QString Descrip() const { return Descripcion(); }
  void setDescrip(const QString& t);
  bool VisibleTitulo() const { return visTitulo_; }
  void setVisibleTitulo(bool v);
  bool VisibleDescripcion() const { return visDes_; }
  void setVisibleDescripcion(bool v);
  bool VisibleTexto() const { return visTexto_; }
  void setVisibleTexto(bool v);
  QString Estilo() const { return estilo_; }
  void setEstilo(const QString& e);
  bool Locked() const { return locked_; }
  void setLocked(bool v);
  bool EstaEnLista() const { return estaEnLista_; }
  void setEstaEnLista(bool v) { estaEnLista_ = v; }
  QString TipoDatos() const { return tipoDatos_; }
  zbt::ado::TipoValor ClaseDatos() const { return claseDatos_; }
  void setTipoDatos(const QString& t);
  QString GrupoArt() const { return grupoArt_; }
  void setGrupoArt(const QString& g) { grupoArt_ = g; }
  void Multilinea(int alto);
  int Alineacion() const;
  void setAlineacion(int a);
  QString FormatoCampo() const { return Formato; }
  void setFormatoCampo(const QString& f);
  QString ValorAnterior() const { return valorAnterior_; }
  void setValorAnterior(const QString& v);

  // The most characters the value may hold (its column's room; 0: no
  // limit): the boxes stop taking keys and cut what is pasted there.
  qint64 LargoMaximo() const { return largoMax_; }
  void setLargoMaximo(qint64 n);

  // The value: Texto shows a value by data type and format and keeps it as
  // the held value; reading gives the held value (the text as typed in edit mode).
  QVariant Texto();
  void setTexto(const QVariant& v);
  // The single-line box's focus-out handling, without moving the focus.
  void LostFocus();
  // Edit mode over (the record saved or cancelled): a number is shown
  // formatted again, as a record moved to shows it.
  void TerminarEdicion();

  // The session whose workstation, month and working date the lookup texts
  // name and the fiscal-date check reads.
  void setSesion(std::shared_ptr<Sesion> s) { contexto_.sesion = std::move(s); }
  // The data environment the lookups run on, handed in by the host (its
  // window's); without one a lookup fails and is told.
  void setEntorno(zbt::ado::ZbtADO* ed) { contexto_.ED = ed; }
  zbt::ado::ZbtADO* Entorno() const { return contexto_.ED; }
  // Session, data environment and window host at once, as the host window
  // was given them; the note editor opened from the field gets the same.
  void setContexto(const ContextoVentana& c) { contexto_ = c; }
  // The connection a "GENERAR" field draws its generated value from.
  zbt::ado::ZbtADO* CONNECT() const { return connect_; }
  void setCONNECT(zbt::ado::ZbtADO* cn) { connect_ = cn; }

  // The lookup: its source ("SQL" query or "LISTA" of values), the key
  // column compared with the text and the column shown as the description
  // (both from 0). IdxCampo and CantCols are kept for the callers' sake.
  void CargarBus(uint8_t IdxCampo, const QString& TipoOrigen, const QString& OrigenSQL, uint8_t IdCampoDep,
                 const QString& AnchoCols, uint8_t CantCols, uint8_t IdCampoDev, bool ForzarLis, bool Buscar);
  // The search: the lookup's pick list, whose choice becomes the text.
  void cmdBuscar_Click();
  // The check made when the user leaves the field; Cancelar keeps the focus in it.
  void Validar(bool& Cancelar);
  // The check a save makes before anything is written: the leaving check
  // (Validate) of a field one of whose boxes has the focus and holds what
  // the user typed since its last check passed, or whose text its last
  // leaving check refused. False when the check refuses: its own message
  // was told and the focus stays in the field.
  bool RevisarAntesDeGuardar();
  bool TieneFoco() const;
  // The minimum length alone (a field with LongitudMin above 0 is required),
  // with the message Validar gives; the save asks it of every field again.
  void ValidarLargo(bool& Cancelar);
  // Looks the text up and shows its description; sets EstaEnLista.
  void Describir(const QString& Operador);
  // The lookup text with its variables between braces replaced by their
  // values, each written as a literal where it stands; the host answers the
  // variables the control does not know through BuscarDato.
  QString NormalizarSQL(const QString& texto);

  // The layout in twips, for hosts and checks.
  const DisposicionCampo& Disposicion() const { return lay_; }
  int AnchoControl() const { return lay_.W; }

  // The parts, for hosts that reach into them as the original ones did.
  QLineEdit* txtCampo() const { return txt_; }
  QPlainTextEdit* txtCampoML() const;
  QCheckBox* Casilla() const { return casilla_; }
  QToolButton* cmdBuscar() const { return buscar_; }

 signals:
  void PresionoTecla(ArgsTecla& a);
  void BuscarEnLista();
  void CambioGrupo();
  void MostrarMascara();
  void FueModificado();
  void KeyPress(ArgsCaracter& a);
  void KeyDown(ArgsTecla& a);
  void BuscarDato(ArgsBuscarDato& a);
  void RecibioEnfoque();
  void PerdioEnfoque();
  // The user is leaving the field (Tab, Shift+Tab, or a click on another
  // control that takes the focus): the host checks it, and a Cancel keeps
  // the focus in the field and the key or click does not take effect.
  void Validate(bool& Cancel);

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override;
  void resizeEvent(QResizeEvent* e) override;
  // The colour a text box takes when it gets the focus.
  virtual QColor ColorEnfoque() const;
  // The bound twin's own rules (value, lookup, check, notes) where it differs.
  virtual bool EsGemelo() const { return false; }

 private:
  void aplicarDisposicion();
  void ajustarMarcoST();
  QPlainTextEdit* cuadroML();
  void alCambiarTexto();
  void recortarMultilinea();
  void alClicCasilla();
  void enfoqueEntra();
  bool teclaAbajo(int& keyCode, int shift);
  int caracter(int keyAscii);
  void escribirTexto(const QString& t);
  void mostrarNumero();
  void setTextoGemelo(const QVariant& v);
  void enfoqueMultilinea(bool entra);
  void enfoqueCasilla(bool entra);
  void generarValor();
  void abrirNR(int modo);
  void notaMultilinea();
  void pasarAlSiguiente();
  void informarFallo(const ResultadoDescripcion& r);
  void validarFecha(bool& Cancelar, bool& fin);
  bool validarSalida();
  void vigilarClics(bool si);
  bool saleHacia(QWidget* w, QPoint lugar) const;
  QString textoCaja() const;
  void validarLista(bool& Cancelar);

  DisposicionCampo lay_;
  QLabel* lblCampo_;
  zbt::ui::Forma* shaCampo_;
  QLineEdit* txt_;
  QPlainTextEdit* txtML_ = nullptr;
  QCheckBox* casilla_;
  QToolButton* buscar_;
  zbt::ui::Forma* shaST_ = nullptr;
  QLabel* lblDes_;

  QString titulo_, descripcion_, estilo_, grupoArt_, valorAnterior_;
  QString tipoDatos_ = QStringLiteral("TEXTOSL");
  // tipoDatos_, read once when it is set.
  zbt::ado::TipoValor claseDatos_ = zbt::ado::TipoValor::Texto;
  bool visTitulo_ = false, visDes_ = false, visTexto_ = false, locked_ = false, estaEnLista_ = false;
  bool mlSoloLectura_ = true;
  class VigiaClics;
  VigiaClics* vigia_ = nullptr;
  bool validando_ = false, seleccionTrasClic_ = false;
  // The last leaving check refused the text the field holds; the user typed
  // in it since its last check passed (or since the program set its value).
  bool rechazado_ = false, tecleado_ = false;
  QVariant valor_;
  qint64 largoMax_ = 0;
  QColor colorGuardado_;
  ContextoVentana contexto_;
  zbt::ado::ZbtADO* connect_ = nullptr;
  struct Busqueda {
    QString TipoOrigen, OrigenSQL, AnchoCols;
    int IdCampoDep = 0, IdCampoDev = 0;
  } bus_;
  ColumnasConsulta columnasBus_;
};

// The same control, bound to a field definition in one step.
class ZbtCampo : public Campo {
  Q_OBJECT
 public:
  using Campo::Campo;
  zbt::app::cCampo* ZbtCmp() const { return Cmp; }
  void setZbtCmp(zbt::app::cCampo* f);

 protected:
  QColor ColorEnfoque() const override;
  bool EsGemelo() const override { return true; }
};
