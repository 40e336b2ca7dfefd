#pragma once
// The record toolbar of the definition-driven windows, hosted as "Botones" on
// the master, master-detail, new-record and documents windows. The host sets
// its members (data environment, form definition, rights, filter, session
// values), hands over its own controls (the array of field controls, the
// subtotal boxes, the grids, the frame of the fields) and calls AbrirRS; the
// toolbar opens the master data set from the section's source, builds one
// field control per field definition, shows the records and sets the buttons
// of the browsing and editing modes. It never reaches its host window: it
// talks back through its events, signals carrying a struct the slot may
// change (connect directly).
//
// Statements run on the data environment without freezing the windows and
// without letting a click or a key start another command meanwhile (the data
// environment swallows user input while a statement runs), so the toolbar's
// commands never run inside one another through a statement.
#include <QDate>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/controls/RejillaBarra.h"
#include "ZerbatSQL/general/EscritorFila.h"
#include "ZerbatSQL/toolbar/ComandosBarra.h"
#include "ZerbatSQL/toolbar/EventosBotones.h"
#include "ZerbatSQL/toolbar/GanchosBarra.h"
#include "libs/ZbtApp/cFormulario.h"
#include "platform/recordset/Recordset.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class EscapeCancelar;
class QTimer;
class QToolButton;
class Campo;
class MatrizCampos;
class ZbtVistas;
class cScriptSQL;
class cSentencia;
class cToolTipText;
struct FuenteFila;
namespace zbt::app {
class cCampos;
}
namespace zbt::ado {
class ZbtADO;
}

class BotonesStandard : public QWidget, public VentanaDeSesion {
  Q_OBJECT
 public:
  explicit BotonesStandard(QWidget* parent = nullptr);
  ~BotonesStandard() override;

  // The session, data environment and window host of the host window.
  void RecibirContexto(const ContextoVentana& contexto) override;
  const ContextoVentana& Contexto() const { return contexto_; }

  // What the area that owns the definition's business adds at the
  // toolbar's moments; the host fills it from the form registry when it
  // hands the definition over.
  GanchosBarra Ganchos;

  // The public variables, in the control's interface order.
  bool CambioCriterio = false;
  uint8_t UltimoCampoVisible = 0;
  bool ConsecutivoManual = false;
  bool EstaBuscando = false;
  bool ErrorRS = false;
  QString ID;
  QVariant IdRS;
  QVariant IdRSold;
  QString MES;
  uint8_t Pto = 0;
  QDate FecPrg;
  bool AbrioRS = false;
  QString TD;
  QString Numero;
  QString Formulario;
  QString NomSQL;
  QString TipSQL;
  QString Titulo;
  QString LLavePri;
  QString LlaveSec;
  QString LlaveWhere;
  bool TieneSub = false;
  QString IdSubForm;
  QString SqlSubForm;
  QString TituloSub;
  QString CampoPri;
  QString CampoSec;
  QString TituloForm;
  bool VerFormPred = false;
  uint8_t PrimerEnfoque = 0;
  QString TipoDatoLlave;
  uint8_t IdCom = 255;
  uint8_t CamPorCol = 9;
  bool SePuedeInsertar = false;
  bool SePuedeActualizar = false;
  bool SePuedeEliminar = false;
  bool SubPermitirADD = false;
  bool SubPermitirEDIT = false;
  bool SubPermitirDELETE = false;
  QString IdItemMenu;
  QString WhereForm;
  QString CampoWhere;
  QString ValorWhere;
  QString ObjetoSQL;
  float AnchoSeccionM = 0;
  bool ConexionOK = false;
  long AccionReg = 0;
  bool EsNuevoM = false;
  zbt::app::cFormularioPtr FrmCfg;
  zbt::app::cCamposPtr Campos01;

  // The detail section's columns by field position (0 to 40), recorded by
  // the form build for the bound detail grid: width (twips), name (30
  // characters) and alignment (0 left, 1 right, 2 centre).
  struct ColumnaSub {
    int16_t Ancho = 0;
    QString Nombre;
    int32_t Alineacion = 0;
  };
  std::array<ColumnaSub, 41> ColumnasSub{};
  // How many of them the bound detail grid shows: the detail section's field count.
  uint8_t CantColumnasSub = 0;

  // The dependency control of the new, edit and delete commands: it may add
  // statements to the command's batch and answers false to stop the command
  // (after telling the user why). It starts as the toolbar's own control
  // (ControlDependencias); a host may put another in its place.
  std::function<bool(ComandoBarra comando, cScriptSQL& lote)> SuperarDependencias;
  // The toolbar's own dependency control: the closed month for every
  // command, then the definition's own (Ganchos.Dependencias). What a delete
  // adds to the command's batch runs in the delete's transaction and only
  // after the user confirmed it.
  bool ControlDependencias(ComandoBarra comando, cScriptSQL& xscr);

  // Does nothing: in-memory master sets are made elsewhere.
  void CrearRsTEMP() {}
  // Builds the form from FrmCfg over the open master data set.
  void Cargar();
  // Writes the lookup settings held per field back into the definition table "campos".
  void ActualizarConf();
  // The last record, as the "Ultimo registro" button.
  void MoverFinal();
  // Binds the detail rows of the shown record (forms with a detail section).
  void Enlazar();
  // Shows the current row of the master data set.
  void Mostrar();
  // The stored-procedure text with {@MES}, {@PUESTO}, {@NOMPUESTO},
  // {@CENCOS}, {@FECHAPROG} and {@PERIODO} replaced by the session's values.
  QString NormalizarSQL(const QString& texto) const;
  // Opens the master data set from the section's source and builds and shows
  // the form; the outcome is in ErrorRS, CerrandoFormulario and ConjuntoDatos.
  // Refresh: a re-read, without the field check and the opening filter.
  void AbrirRS(const QString& SqlString, const QVariant& MatrizS = {}, bool Refresh = false);
  // The statement AbrirRS opens a definition's master data set with, when
  // the definition alone gives it (TipSQL and WhereForm as the host hands
  // them, SqlString as it passes it); "" when a look-up, a question or a
  // hook comes first (a named view, a procedure, parameters).
  static QString SentenciaMaestra(zbt::app::cFormulario& f, const QString& TipSQL, const QString& WhereForm,
                                  const QString& SqlString);
  // Applies the browsing or editing mode to the field controls, the grids
  // and the buttons, raises CambiarModo and then withdraws the buttons the
  // user's rights forbid. The record commands apply their modes with it.
  void ModoBotones(ModoBarra Modo);
  // Runs a command of the toolbar; returns the command run: "Salir" while a
  // record is entered or edited runs as "Cancelar". Hosts and the toolbar
  // itself call it directly; a click or key of the user while a command
  // runs is refused.
  ComandoBarra cmdBD_Click(ComandoBarra comando);
  // Hands the master-records grid the rights, the data environment and the master rows.
  void ActualizarRejilla();
  // A key on a toolbar button: the host hears it first (and may change it);
  // Ctrl+Shift+F12 shows the shown record as a script of statements.
  void cmdBD_KeyDown(ComandoBarra& boton, int16_t& KeyCode, int16_t& Shift);
  // Finds a record of the master data set by an ADO find criterion: idx 0
  // first, 1 previous, 2 next, 3 last match; "INTERNO" for the search panel.
  void BuscarPASU(const QString& Criterio, int idx, const QString& OrigenLlamada = QString());
  // Closes the search panel.
  void cmdBus_Click();
  // Esc while the search panel is open closes the panel. The windows take
  // Esc from wherever the focus is inside them (cancel, or the exit
  // question) and hand it here first; true when the panel was open.
  bool EscapeEnBusqueda();
  // Lays out and fills the subtotal boxes for the shown record; false for a
  // new record, a form without subtotals or a failed subtotal query.
  bool SubTotBD();
  // A query with the toolbar's placeholders (|'IDRS'|, |IDFORM| ...) replaced.
  QString ConvertSQL(const QString& TxtSQ, const QString& VariableUniq = QString());
  // Preview (Destino 0) or print (1) of the form's report, or of TituloRpt
  // over r1; Destino holds the user's choice afterwards.
  void VerImprimir(long& Destino, zbt::recordset::RecordsetPtr r1 = nullptr, zbt::recordset::RecordsetPtr R2 = nullptr,
                   const QString& TituloRpt = QString());
  // The key column of the master (1) or detail (2) data set; "" otherwise.
  QString NomLlave(uint8_t OrdenLlave) const;
  // The key column's position in the master (1) or detail (2) data set; 0
  // (after a message) when it is not there.
  long idLlave(uint8_t OrdenLlave);
  // Saves the record being entered or edited: one statement per table of
  // the form and the documents registry's, handed to the host in
  // GuardarScript (run by the toolbar itself when no host listens), then the
  // re-read. True when the record was saved, also when only the re-read
  // failed (the user is told and the data set stays as it was).
  bool Guardar();
  // The window's connection answers, or was opened again once the user
  // agreed: a transaction the server already threw away (a deadlock, or the
  // connection lost with it) is dropped first. False after telling the user,
  // nothing written.
  bool ConexionLista();
  // The shown record into edit mode, without the edit command's checks.
  void Editar();
  // Deletes the shown record (with the statements already in xscr, all in
  // one transaction), reads the data set again and keeps the position.
  // Without a batch the delete uses one of its own.
  void EliminarRegistro(bool ModoSilencioso, bool& EliminadoOk, cScriptSQL* xscr = nullptr);
  // The last statement a save built, passwords masked: what the screens
  // and logs may show of it.
  QString UltimoSQL() const { return ultimoSQL_; }
  // The shown record as REPLACE INTO statements (master and detail rows) or,
  // for "INSERT", one INSERT INTO of the master row; "" when it is not found.
  QString ExportarSQL(const QString& Comando);

  bool EsNuevo() const { return esNuevo_; }
  void setEsNuevo(bool v) { esNuevo_ = v; }
  bool EsEditado() const { return esEditado_; }
  void setEsEditado(bool v) { esEditado_ = v; }
  zbt::recordset::RecordsetPtr ConjuntoDatos() const { return rs1_; }
  // The given set becomes the master data set and moves to its last record.
  void setConjuntoDatos(zbt::recordset::RecordsetPtr rs);
  // The data environment the toolbar's own recordsets and lookups open on.
  zbt::ado::ZbtADO* CONNECT() const { return connect_; }
  void setCONNECT(zbt::ado::ZbtADO* cn) { connect_ = cn; }
  QList<QLineEdit*> TextB() const { return textB_; }
  void setTextB(QList<QLineEdit*> cajas);
  void setlblD(QWidget* l) { lblD_ = l; }
  QWidget* Rejilla2() const { return rejilla2_; }
  void setRejilla2(QWidget* r);
  void setRejillaEspecial02(RejillaBarra* r);
  void setRejillaEspecial01(RejillaBarra* r);
  // The key value of the current master record (nothing before the first open).
  QVariant Llave();
  void setLlave(const QVariant& v) { IdRS = v; }
  QVariant SQL1() const { return sql1_; }
  void setSQL1(const QVariant& v) { sql1_ = v.toString(); }
  QVariant SQL2() const { return sql2_; }
  void setSQL2(const QVariant& v) { sql2_ = v.toString(); }
  zbt::recordset::RecordsetPtr cr2() const { return cr2_; }
  void setcr2(zbt::recordset::RecordsetPtr rs) { cr2_ = std::move(rs); }
  void setCmpSubT(const QVariant&) {}
  MatrizCampos* CampoPrin() const { return campoPrin_; }
  void setCampoPrin(MatrizCampos* m);
  QWidget* RtBox() const { return rtBox_; }
  void setRtBox(QWidget* r);
  // Closes and releases the master, detail and subtotal data sets.
  void CerrarCRs();
  MatrizCampos* CampoSubT() const { return campoSubT_; }
  void setCampoSubT(MatrizCampos* m);
  void setMarcoPrim(QWidget* marco) { marcoPrim_ = marco; }
  // Re-reads the master data set and shows the record again.
  void Refrescar();
  QString TablaPri() const;
  zbt::ado::ZbtADO* EntornoDatos() const { return ed_; }
  void setEntornoDatos(zbt::ado::ZbtADO* ed);
  // A column of the current master record; Default (and the reason in Error)
  // when there is no current record or no such column, Default for Null.
  QVariant Field(const QString& StrCampo, const QVariant& Default, QString* Error = nullptr) const;
  bool ANULADO() const { return anulado_; }

  // Also what the host reads back.
  bool CerrandoFormulario() const { return cerrandoFormulario_; }
  long VistaActual() const { return vistaActual_; }
  float MaxYCampos() const { return maxY_; }
  // The button of a command, for the host's layout and for checks.
  QToolButton* cmdBD(ComandoBarra c) const { return cmdBD_[size_t(Posicion(c))]; }
  QFrame* Frame1() const { return frame1_; }
  QFrame* Frame2() const { return PanelBusqueda().frame2_; }
  // The statement watchdog's timer: running while a statement of ED runs.
  QTimer* TmpADO() const { return tmpADO_; }
  // The search panel's controls (0 to 3 the search buttons), for the host and
  // for checks. The panel is made the first time it opens or is reached here:
  // most windows never search.
  QComboBox* cmbLC() const { return PanelBusqueda().cmbLC_; }
  QLineEdit* txtPalCla() const { return PanelBusqueda().txtPalCla_; }
  QToolButton* Buscar(int i) const { return PanelBusqueda().buscar_[size_t(i)]; }
  QToolButton* cmdBus() const { return PanelBusqueda().cmdBus_; }
  // The search button Enter presses.
  int BotonPredeterminado() const { return predeterminado_; }
  // True while a command of the toolbar runs.
  bool ComandoEnCurso() const { return comandosEnCurso_ > 0; }

 signals:
  void DespuesDeCargar();
  void SeMovio();
  void AntesDeGuardar(ArgsCancelar& a);
  void GuardarScript(ArgsGuardarScript& a);
  void DespuesDeGuardar();
  void DespuesDeCancelar();
  void AntesDeEliminar();
  void DespuesDeEliminar();
  void Salida(ArgsSalida& a);
  void NuevoRegistro(ArgsNuevoRegistro& a);
  void EditarRegistro(ArgsOk& a);
  void Eliminar(ArgsOk& a);
  void Cancelar();
  void Busqueda();
  void Imprimir(ArgsImprimir& a);
  void AntesDeInsertar(ArgsOk& a);
  void EstablecerOpc(ArgsEstablecerOpc& a);
  void ActSubtotales(ArgsActSubtotales& a);
  void KeyDown(ArgsTeclaBoton& a);
  void CargoCampos(ArgsCargoCampos& a);
  void CambiarModo(ArgsCambiarModo& a);

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  // Marks a command of the toolbar running, for the refusal of the user's clicks and keys.
  class EnComando {
   public:
    explicit EnComando(BotonesStandard& b);
    ~EnComando();

   private:
    BotonesStandard& b_;
  };
  // One row of the row layout: its number, its top and the lowest bottom of its fields (twips).
  struct FilaDisposicion {
    int Numero = 0;
    float PosY = 0;
    float MaxY = 0;
  };
  using FilaPtr = std::shared_ptr<FilaDisposicion>;
  struct EstadoDisposicion {
    int columna = 0;
    std::vector<FilaPtr> filas;
    FilaPtr actual = std::make_shared<FilaDisposicion>();
  };
  void CrearBotones();
  void CrearPanelBusqueda();
  // The toolbar with its search panel made, and placed after the buttons in
  // the keyboard order, as when it was made with them.
  const BotonesStandard& PanelBusqueda() const;
  void AplicarPermisos();
  void ActualizarEscape();
  void AlMoverse();
  // The master data set read again from its source, its current row kept.
  void ReleerConjunto();
  void FallarApertura();
  bool AbrirFuente(const QString& SqlString);
  bool AbrirVista(const QString& SqlString);
  bool AbrirProcedimiento(const QString& SqlString);
  bool AbrirSQL();
  bool AbrirSQLPAR();
  bool AbrirTexto(const QString& sql, bool informar);
  void InformarErrorApertura();
  bool RevisarCampos();
  void OfrecerReparacion();
  void FiltroApertura();
  bool CargarPreambulo();
  bool CargarCampo(zbt::app::cCampo& cmp, EstadoDisposicion& estado);
  void ColocarEnColumnas(const zbt::app::cCampo& cmp, int& columna);
  void ColocarEnFilas(const zbt::app::cCampo& cmp, EstadoDisposicion& estado);
  QVariant ValorPredeterminado(zbt::app::cCampo& cmp);
  void NumeracionManual(Campo& c);
  void MostrarCampos();
  int AnchoVentanaPrincipal() const;
  void ClicBoton(ComandoBarra comando);
  bool ClicBotonInactivo(int Index);
  bool AvisarRechazoDerechos(ComandoBarra comando);
  QString TituloComando() const;
  bool ChequeosEntrada(ComandoBarra comando, cScriptSQL& lote);
  bool EjecutarComando(ComandoBarra comando, cScriptSQL& lote);
  bool ComandoRegistro(ComandoBarra comando, cScriptSQL& lote);
  bool Navegar(ComandoBarra comando);
  bool CambiarVista();
  void PonerImagenVista();
  bool Salir();
  void ConectarPanelBusqueda();
  void AbrirPanelBusqueda();
  bool ConstruirCriterio();
  void ClicBuscar(int i);
  static QString LiteralLlave(const QVariant& llave, const QString& sep);
  bool EnlazarDetalle();
  // The first record's detail rows, asked for before the field controls are
  // made so the server reads them meanwhile; the binding of that same record
  // takes them, any other drops them.
  void AdelantarDetalle();
  bool RecibirDetalleAdelantado(QString& sql);
  // What the opening's first binding did not take is dropped with the
  // opening, so no later binding can take rows read before a save.
  void DescartarDetalleAdelantado();
  bool ConsultaDetalleVacia(QString& sql);
  bool ConsultaDetalle(QString& sql, const QString& sep, bool& fallo);
  void RevisarColumnasDetalle();
  void EnlazarRejillasDetalle();
  bool ReintentarAcceso();
  ZbtVistas& VistasSesion() const;
  // The save pipeline.
  zbt::recordset::RecordsetPtr FilasGuardar();
  QString ArmarSentencia(uint8_t& tabla, cSentencia& s);
  FuenteFila FuenteRegistro();
  QVariant TextoCampo(int i) const;
  bool CampoCambiado(int i) const;
  bool CamposCompletos();
  bool TextoExcedidoRechazado();
  void LimitarCampos();
  bool EntregarLote(cScriptSQL& lote);
  bool ReleerGuardado();
  bool ComandoNuevo();
  bool ComandoEditar();
  void ComandoCancelar();
  bool ComandoGuardar();
  bool Eliminar(bool ModoSilencioso, cScriptSQL& xscr);
  bool AutorizadoFecha(const QString& codigo);

  std::array<QToolButton*, kComandosBarra> cmdBD_{};
  QFrame* frame1_ = nullptr;
  QFrame* frame2_ = nullptr;
  QComboBox* cmbLC_ = nullptr;
  QLineEdit* txtPalCla_ = nullptr;
  std::array<QToolButton*, 4> buscar_{};
  QToolButton* cmdBus_ = nullptr;
  QTimer* tmpADO_ = nullptr;
  EscapeCancelar* escape_ = nullptr;
  cToolTipText* toolTipsBotones_ = nullptr;

  ContextoVentana contexto_;
  zbt::ado::ZbtADO* ed_ = nullptr;
  zbt::ado::ZbtADO* connect_ = nullptr;
  QMetaObject::Connection antes_, despues_, movido_;
  zbt::recordset::RecordsetPtr rs1_, cr2_, rsSubtotales_;
  QString sql1_, sql2_;
  bool esNuevo_ = false, esEditado_ = false, anulado_ = false;

  QList<QLineEdit*> textB_;
  QPointer<QWidget> lblD_;
  QPointer<QWidget> rejilla2_, rtBox_, marcoPrim_;
  RejillaBarra* rejillaEspecial01_ = nullptr;
  RejillaBarra* rejillaEspecial02_ = nullptr;
  MatrizCampos* campoPrin_ = nullptr;
  MatrizCampos* campoSubT_ = nullptr;
  bool tieneTextB_ = false, tieneCampoPrin_ = false, tieneRejilla2_ = false, tieneCampoSubT_ = false,
       tieneRtBox_ = false, tieneRejillaEspecial01_ = false, tieneRejillaEspecial02_ = false;
  long vistaActual_ = 1;
  bool cerrandoFormulario_ = false;
  bool primeraVez_ = true;
  QString consultaSubtotales_;
  float maxY_ = 0;
  QString sqlTrabajo_;
  struct DetalleAdelantado {
    QVariant llave;
    QString sql;
  };
  std::optional<DetalleAdelantado> detalleAdelantado_;
  // Lookup settings per field index (0 to 40): SQL, dependent column, column
  // widths, column count, -, returned column, -.
  std::array<std::array<QString, 7>, 41> confBusqueda_{};
  QString sepLlave_;
  uint8_t idxLlaveUnica_ = 0;
  QString tipoSqlSub_;
  bool reparacionFallida_ = false;
  int comandosEnCurso_ = 0;
  QString criterio_;
  int predeterminado_ = 0;
  QString ultimoSQL_;
  // The table being built has an UPDATE without a key column to find its row by.
  bool sinLlave_ = false;
  // The edited record's own row as its save finds it: the first table of
  // the save, its key column and the key's literal from when editing began.
  struct FilaPropia {
    QString tabla, columna, literal;
  };
  std::optional<FilaPropia> filaPropia_;
  // Whether a table's rows carry an approval mark, read once per table.
  std::map<QString, bool> conAprobado_;
  bool ConAprobado(const QString& tabla);
  bool FilaPropiaVigente(const FilaPropia& f);
  std::shared_ptr<cSentencia> GuardaFilaPropia(const FilaPropia& f);
  // A row the grid view writes on its own (RejillaBarra::ComandosPrincipal).
  bool GuardarFilaRejilla(const RejillaBarra::FilaPrincipal& f);
  // The rooms of the text columns the form writes, and the first text of
  // the save being built that did not fit its column.
  std::unique_ptr<LargosColumnas> largos_;
  std::optional<TextoExcedido> excedido_;
};
