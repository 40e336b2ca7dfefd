#pragma once
// The editable grid of the definition-driven windows. It shows the rows of one
// section of a form definition (the master records in grid view, the detail
// rows of a master-detail window) with the titles, widths, types and formats
// of the section's field definitions, or any recordset as it comes (the plain
// display). Around the grid: a header with its caption and the sort, export,
// import and filter buttons, and a row toolbar (new, edit, cancel, save,
// delete) with the summary caption.
//
// The grid's layout is what every caller relies on (CeldasRejilla): row 0 the
// titles, column 0 the row numbers, grid column c the recordset field c - 1
// (the field definition whose Index is c - 1), and the zero-wide marker
// column last, -1 in every row the load brought: a row is new exactly when its
// marker cell is empty.
//
// Public variables are data members, as the host and the record toolbar set
// them; the toolbar reaches the grid through RejillaBarra.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <QPushButton>
#include <QToolButton>
#include <QVariant>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/controls/CeldasRejilla.h"
#include "ZerbatSQL/controls/RejillaBarra.h"
#include "ZerbatSQL/controls/TotalesRejilla.h"
#include "ZerbatSQL/general/EscritorFila.h"
#include "ZerbatSQL/general/ReglasRegistro.h"
#include "libs/ZbtApp/cFormulario.h"
#include "platform/recordset/Recordset.h"
#include "platform/vb/Currency.h"

namespace zbt::ado {
class ZbtADO;
}

// The ten values a grid column takes from its field definition, in the order
// the grid's members address them.
struct DatosColumna {
  QString FormaGenerar;
  QString TipoOri;
  QString SqlEL;
  uint8_t SqlColDep = 0;
  uint8_t SqlColRet = 0;
  QString AnchoCols;
  uint8_t CantCampos = 0;
  bool Forzarlista = false;
  QString Formula;
  QString Nombre;
};

// Arguments of the grid's events; a directly connected slot may change them.
struct ArgsDobleClick {
  QString CampoLlave;
  QVariant VrLlave;
  QString TipoLlave;
};
class RejillaEsp;
class EditorCeldas;
struct FuenteFila;
class SeleccionRejilla;
struct ArgsValidarReg {
  RejillaEsp* Rej = nullptr;
  QString Tabla;
  int OldRow = 0;
  bool SeccionPrincipal = false;
  bool Ok = true;
};
struct ArgsObtenerCmp {
  QString NombreCmp;
  QVariant ValorCmp;
  bool Ok = false;
};

class RejillaEsp : public QWidget, public RejillaBarra, public VentanaDeSesion {
  Q_OBJECT
 public:
  explicit RejillaEsp(QWidget* parent = nullptr);
  // The session whose values a row takes (month, branch, workstation...),
  // the launcher rows a linked form is looked up in, and the window host
  // it opens in; the host window hands down its own.
  void RecibirContexto(const ContextoVentana& contexto) override { contexto_ = contexto; }

  // --- public variables
  bool EsPrincipal = false;
  zbt::app::cFormularioPtr FrmCfg;
  zbt::app::cSeccionPtr SecCfg;
  zbt::app::cCamposPtr cmps;
  zbt::ado::ZbtADO* ED = nullptr;
  zbt::ado::ConexionPtr CN;
  QString Formulario;
  QString NombreTabla;
  QString NombreLlave;
  QString NombreLlaveBD;
  int32_t IdxLlave = 0;
  QString TDLLAVE;
  QString SepLlave;
  QString ClavePadre;
  QString ClaveHija;
  QString Sep;
  bool SePuedeInsertar = false;
  bool SePuedeActualizar = false;
  bool SePuedeEliminar = false;
  bool PrincipalModEdit = false;
  QString TD;
  QString ContraPartidaTD;
  QString NaturalezaTD;
  QString Concepto;
  QString Tercero;
  zbt::vb::Currency DEBITOS;
  zbt::vb::Currency CREDITOS;
  bool ManejaBase = false;
  zbt::vb::Currency PorcentajeBase;  // exact, as the account keeps it
  zbt::vb::Currency BaseMin;
  QString NaturalezaCta;
  uint8_t Modo = 0;  // 1: plain display
  QString FormLink;
  int16_t IdxLink = 0;
  uint8_t ModoLink = 0;
  QString CampoComprobante;
  bool Enlazo = false;

  // --- what the record toolbar sets and calls
  void setFrmCfg(zbt::app::cFormularioPtr frm) override { FrmCfg = std::move(frm); }
  void setSecCfg(zbt::app::cSeccionPtr seccion) override { SecCfg = std::move(seccion); }
  void setCmps(zbt::app::cCamposPtr campos) override { cmps = std::move(campos); }
  void setNombreTabla(const QString& tabla) override { NombreTabla = tabla; }
  void setNombreLlave(const QString& llave) override { NombreLlave = llave; }
  void setSePuedeInsertar(bool si) override { SePuedeInsertar = si; }
  void setSePuedeActualizar(bool si) override { SePuedeActualizar = si; }
  void setSePuedeEliminar(bool si) override { SePuedeEliminar = si; }
  void setEsPrincipal(bool si) override { EsPrincipal = si; }
  void setComandosPrincipal(ComandosPrincipal comandos) override { principal_ = std::move(comandos); }
  void setEntornoDatos(zbt::ado::ZbtADO& ed) override { ED = &ed; }
  zbt::ado::ZbtADO* EntornoDatos() const { return ED; }
  void setCN(zbt::ado::ConexionPtr cn) override { CN = std::move(cn); }
  void setFormulario(const QString& codigo) override { Formulario = codigo; }
  void setClavePadre(const QString& campo) override { ClavePadre = campo; }
  void setClaveHija(const QString& campo) override { ClaveHija = campo; }
  void setSep(const QString& comilla) override { Sep = comilla; }
  void setTD(const QString& td) override { TD = td; }
  void setConcepto(const QString& concepto) override { Concepto = concepto; }
  void setTercero(const QString& tercero) override { Tercero = tercero; }
  void setTituloSup(const QString& texto) override;
  void setTituloInf(const QString& texto) override;
  void setPrincipalModEdit(bool si) override { PrincipalModEdit = si; }
  void setVisible(bool visible) override { QWidget::setVisible(visible); }

  // Builds and loads the grid: from the section's field definitions when
  // FrmCfg is set, else as the recordset comes (Modo 1; nothing more when
  // rsSecun is null). Matriz and AnchoCols are not used.
  void Cargar(zbt::recordset::RecordsetPtr& rsSecun, const QVariant& Matriz = {}, const QVector<int16_t>& AnchoCols = {},
              const QVariant& Relacion = {}) override;
  // Loads the rows (reopening the recordset from its source first when
  // ActualizarDatos), then runs the totals pass.
  void CargarRejilla(bool ActualizarDatos);
  // The totals passes: each resets the totals of the recordset's fields, adds
  // up the numeric cells, appends one zero-wide column (the marker column),
  // numbers the loaded rows and marks them with -1 in it. TotalizarRejilla
  // scans the loaded rows and field columns by field index; the X variant the
  // grid's data rows and every field column but the last, by grid column; the
  // 1 variant the same with the title row.
  void TotalizarRejilla();
  void TotalizarRejillaX();
  void TotalizarRejilla1();
  zbt::vb::Currency SubTotal(int32_t Operacion, int IdxCampo) const override;
  void ModoBt(bool ModEdicion) override;
  void MoverA(int32_t Posicion) override;
  // The current row's pending changes saved; true when nothing was pending.
  bool Guardar(int Fila = -1) override;
  bool TerminarEdicionCelda() override;

  // The last row brought to the top of the grid.
  void VerUF();
  // Focus to the grid; the first data row becomes current when none is.
  void Enfocar();
  // 1 ClavePadre, 2 ClaveHija, else "".
  QString NomLlave(uint8_t OrdenLlave) const;
  // The recordset field number of that key name (told and 0 when there is none).
  int32_t idLlave(uint8_t OrdenLlave);
  // Keeps the recordset and tells its size.
  void Datoscampos(const zbt::recordset::RecordsetPtr& NewRs);
  // An in-memory copy of the row recordset at its first row; the grid keeps
  // nothing of it.
  zbt::recordset::RecordsetPtr CrearRsTEMP();

  // A field's value in the current row ("IDRELACION": the relation value Cargar
  // got); Ok false when no definition bears the name.
  QVariant Field(const QString& Nombre, bool& Ok) const;
  void setField(const QString& Nombre, const QVariant& valor, bool& Ok);
  // The column references between bars ("|3|") replaced by row Fila's cells,
  // each cell going in as a literal of its place: inside a quoted text its
  // quotes are doubled; outside, a number stays a number and anything else
  // becomes a quoted text.
  QString ConvertirSQL(const QString& SqlBr, int Fila) const;
  // A new record in the current column's source form; its key, or empty.
  QVariant CrearItem();
  zbt::recordset::RecordsetPtr CollRsRet(const QString& ID) const;
  void setCollRsRet(const QString& ID, const zbt::recordset::RecordsetPtr& rs);

  // Column formulas: every active formula of a row (columns left to right),
  // the formula with its "@Field" variables replaced by the row's cells, and
  // a formula's value (0 when it cannot be evaluated).
  void ActFormulas(int OldRow);
  QString ReemplazarVariables(const QString& FormulaVar, int OldRow) const;
  zbt::vb::Currency EvalFormula(const QString& Formula) const;

  // --- cell editing and lookups (RejillaEdicion.cpp)
  // Rows may be changed: a main-section grid in its edit mode, a detail grid
  // while its master record is entered or edited.
  bool EdicionPermitida() const;
  // The first value of the description query SQL whose placeholders between
  // Sep ("@OLDCOL", "@COLANT", a column number) take Valor as a literal; ""
  // when Valor is empty, "!" when the query fails.
  QString SqlDescribir(const QString& SQL, const QString& Sep, const QString& Valor);
  // Whether ValorBus is a value of field ColDep (from 0) of the list SqlB.
  bool EstaEnLista(long ColDep, const QString& SqlB, const QString& ValorBus);
  // The row being worked on and the key it had when it was entered (what an
  // UPDATE of the row looks for).
  int FilaActual() const { return filaActual_; }
  QString LlaveAnterior() const { return llaveFila_; }
  QString LlaveActual() const { return llaveActual_; }
  // The principal mark a receivables row got in its check.
  bool MarcaPrincipal() const { return marcaPrincipal_; }
  // The cell editor while a cell is edited.
  QLineEdit* EditorAbierto() const { return editor_ && !editor_->isHidden() ? editor_.data() : nullptr; }

  // --- row commands and row save (RejillaFilas.cpp)
  // The row toolbar: 0 Nuevo, 1 Editar, 2 Cancelar, 3 Guardar, 4 Eliminar.
  void BtRej_Click(int Index);
  // The INSERT (new row) or UPDATE of the row being worked on; "" when the
  // section has no field definitions to write.
  QString CadenaSQL();

  // --- linked forms (RejillaEnlace.cpp)
  // Opens the form CodForm beside the others, filtered by its keys, with the
  // rights the user's launcher rows give; ModoApertura and CuentaCartera are
  // not used.
  void AbrirFormLink(const QString& CodForm, uint8_t ModoApertura, const QString& ValorInicial,
                     const QString& CuentaCartera, const QString& Comprobante);

  // --- filter panel and sorting (RejillaFiltro.cpp)
  void cmdFiltros_Click();
  void CmbCamposFil_Click();
  void ListaSugerencias_Click();
  void CmdFiltrarEsp_Click();
  void CmdQuitarFil_Click();
  // 0 ascending, 1 descending, by the current column.
  void BtSup_Click(int Index);
  // The panel is made the first time it is opened or asked for.
  QFrame* FraFiltroEsp() const { return panelFiltro().fraFiltro_; }
  QListWidget* CmbCamposFil() const { return panelFiltro().cmbCampos_; }
  QListWidget* ListaOperadores() const { return panelFiltro().listaOperadores_; }
  QListWidget* ListaSugerencias() const { return panelFiltro().listaSugerencias_; }
  QLineEdit* Valor() const { return panelFiltro().valorFiltro_; }
  QToolButton* CmdFiltros() const { return cmdFiltros_; }
  QToolButton* BtSup(int i) const { return btSup_.at(size_t(i)); }

  // --- workbook import and export (RejillaLibros.cpp)
  // What a caller of the import may change from the grid's own button: the
  // documents window's purchase import asks its three-way question (its
  // third answer ends it silently), checks no permission of its own, names
  // the sheet itself, never reads the reserved columns (no key mode: every
  // row is a new one, numbered from the counter) and tells nothing at the
  // end.
  struct OpcionesImportacion {
    bool preguntaTresVias = false;
    bool permisos = true;
    QString hoja;
    bool leerReservadas = true;
    bool avisoFinal = true;
  };
  void BtImp_Click() { ImportarLibro(OpcionesImportacion{}); }
  void ImportarLibro(const OpcionesImportacion& opciones);
  void BtExp_Click();

  void setVerBarraEstado(bool ver);
  void setVerEncabezado(bool ver);
  bool EsNuevo() const { return regNuevo_; }
  bool ModoEdicion() const { return modoEdicion_; }
  bool FilaModificada() const { return filaModificada_; }
  QString UltimaCol() const { return ultimaCol_; }
  const DatosColumna& Columna(int c) const { return datosColumna_.at(size_t(c)); }
  const QString& FormaGenerarCol(int c) const { return formaGenerarCol_.at(size_t(c)); }
  const QString& FormOrigenCol(int i) const { return formOrigenCol_.at(size_t(i)); }
  zbt::recordset::RecordsetPtr RsDatos() const { return rsDatos_; }
  zbt::recordset::RecordsetPtr RsDatosCampos() const { return rsDatosCampos_; }

  // The inner grid and its cells, in the grid's own terms.
  CeldasRejilla& Celdas() { return *celdas_; }
  const CeldasRejilla& Celdas() const { return *celdas_; }
  QTableView* Rejilla() const { return rejilla_; }
  // The current row and column (0 when none).
  int Row() const;
  int Col() const;
  void setRow(int fila);
  // The first visible row; setting it scrolls that row to the top.
  int TopRow() const;
  void setTopRow(int fila);
  bool RowIsVisible(int fila) const;
  void ShowCell(int fila, int col);

  // The row toolbar ("Nuevo", "Editar", "Cancelar", "Guardar", "Eliminar")
  // and the header's buttons, for the host and the tests.
  QToolButton* BtRej(int i) const { return btRej_.at(size_t(i)); }
  QToolButton* BtExp() const { return btExp_; }
  QToolButton* BtImp() const { return btImp_; }
  QString TituloSup() const { return lblSup_->text(); }
  QString TituloInf() const { return lblInf_->text(); }

  // How a column opens a new record in its source form: the new-record
  // window (OpenNR, mode 1, the cell's text as initial value); true when it
  // handed back a key. Tests install their own; an empty one puts the window back.
  using AbridorNuevoRegistro = std::function<bool(const QString& CodForm, const QString& ValorInicial, QString& Devuelto)>;
  static void InstalarAbridorNuevoRegistro(AbridorNuevoRegistro abridor);
  // Whether the user of the grid's session (none when the grid was given
  // none) may see the export (code "12_800") and import ("12_801") buttons
  // of a definition's grid: the special-permission check, which the start-up
  // installs; without it both show.
  using PermisoBoton = std::function<bool(const Sesion* sesion, const QString& Codigo)>;
  static void InstalarPermisoBoton(PermisoBoton permiso);

 signals:
  void ItemsModificados();
  void DobleClick(ArgsDobleClick& args);
  void ValidarReg(ArgsValidarReg& args);
  void ObtenerCmpSM(ArgsObtenerCmp& args);
  void DespuesDeImportar();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  ContextoVentana contexto_;
  void construir();
  void cargarDefinicion(zbt::recordset::RecordsetPtr& rsSecun, const QVariant& Relacion);
  void cargarPlano(zbt::recordset::RecordsetPtr& rsSecun);
  void tiparColumna(int c, const zbt::app::cCampo& campo);
  void anexarMarca(int n);
  void marcaAnexada();
  // The sums of the T pass: field i from grid column i + 1 (columns before
  // `columnas` only), over the loaded rows. A grid opened with many lines
  // is shown before its sums are needed: they are worked out when first
  // read, or before the cells first change, so they stay the sums of the
  // cells as the pass found them.
  void sumarFilas(int columnas);
  void sumarPendiente() const;
  // The X and 1 passes: rows from primeraFila, field columns but the last, by grid column.
  void totalizarPorColumna(int primeraFila);
  void aplicarAncho(int c);
  void deshabilitarBotones();
  int camposRs() const;
  int filasRs() const;

  // Cell editing: the inner grid's events, as the grid answers them.
  friend class EditorCeldas;
  friend class SeleccionRejilla;
  void conectarEdicion();
  bool eventoCelda(QObject* objeto, QEvent* evento);
  bool caracterAdmitido(int col, QChar c) const;
  // Whether the user may type into a cell of the column: edit mode, a
  // column that shows a field, and a field its definition does not generate
  // ("AUTO"). The keys that write into a cell (F3, F9) ask the same.
  bool celdaDigitable(int col) const;
  bool teclaRejilla(int tecla);
  void textoEditado();
  void edicionTerminada(int fila, int col);
  // Before the cursor moves from (fila, col) to (nuevaFila, nuevaCol): true cancels the move.
  bool antesDeMover(int fila, int col, int nuevaFila, int nuevaCol);
  void despuesDeMover(int fila, int col, int nuevaFila, int nuevaCol);
  bool revisarLista(int fila, int col);
  bool revisarCartera(int fila, int col, const QString& sql, bool& abrir);
  bool abrirListaCelda(int fila, int col, QString sql, bool cancelar);
  std::optional<QString> sqlLista(int col, int fila);
  void alEntrarCelda(int fila, int col, int colAnterior);
  void elegirEnCelda();
  void anexarFilaSiUltima();
  void recalcularNuevo();
  void dobleClic();
  void moverInterno(int fila, int col);
  zbt::app::cCampoPtr campoDeColumna(int col) const;
  // Rows: Guardar's pieces and the delete.
  void eliminarActual();
  void eliminarPrincipal();
  // A detail grid's rows change only while its master record takes a
  // change, as its item dialogs and its import let it: the master read
  // again by its key (Vigente for a grid without a master, or a master
  // table that keeps no approval mark), an approved or pre-approved one
  // told and refused, and each write run with the master's row taken inside
  // its transaction, so a mark committed meanwhile is seen.
  std::optional<MarcasDocumento> marcasMaestro();
  Vigencia vigenciaMaestro(bool bloquear);
  bool avisarMaestroCerrado(Vigencia v);
  bool ejecutarEnMaestro(const QString& sql, Vigencia& maestro);
  // A row of a grid no toolbar writes for: its statement run, refused or
  // told as above; false when not written.
  bool escribirFila(const QString& sql);
  // The rows as stored, after the grid's own Cancelar or delete: a main grid
  // bound by the record toolbar has them read again by the toolbar, which
  // binds it to the data set it read; any other grid reopens its own.
  void releerFilas();
  bool guardarFila(int fila);
  FuenteFila FuenteFilaActual();
  // The key and cells of a row as it is entered or stored: what its next save compares with.
  void RecordarFila(int fila);
  QString LiteralLlaveFila() const;
  // The row was not stored: told in the box every refusal of a row shares.
  void avisarNoGuardado(long numero, const QString& descripcion);
  zbt::recordset::RecordsetPtr filasDefinicion();
  // The section's save rows as the row is written (every column to the first
  // row's table); avisar tells a row without a data type.
  QList<FilaGuardar> filasEscritas(bool avisar);
  // The most characters a cell of the column takes (0: no limit).
  qint64 largoCelda(int col);
  LargosColumnas& largosColumnas();
  // A text that did not fit its column refused by the column's title, the
  // cursor on its cell; false when every text fits.
  bool textoExcedidoRechazado(int fila);
  void botonesEditando(bool editando);
  // Filter panel: most grids are never filtered, so it is built on first use.
  void construirFiltro();
  RejillaEsp& panelFiltro() const;
  void llenarOperadores(const zbt::app::cCampoPtr& campo);
  zbt::app::cCampoPtr campoFiltro(int p) const;

  CeldasRejilla* celdas_ = nullptr;
  QTableView* rejilla_ = nullptr;
  QWidget* encab_ = nullptr;
  QWidget* pie_ = nullptr;
  QLabel* lblSup_ = nullptr;
  QLabel* lblInf_ = nullptr;
  std::array<QToolButton*, 2> btSup_{};
  QToolButton* btExp_ = nullptr;
  QToolButton* btImp_ = nullptr;
  QToolButton* cmdFiltros_ = nullptr;
  std::array<QToolButton*, 5> btRej_{};

  zbt::recordset::RecordsetPtr rsDatos_;
  ComandosPrincipal principal_;
  // The approval marks of a detail grid's master table, read once per table.
  std::optional<std::pair<QString, MarcasDocumento>> marcasMaestro_;
  // The table the last statement built writes.
  QString tablaEscrita_;
  zbt::recordset::RecordsetPtr rsDatosCampos_;
  QVariant valorRelacion_;
  bool cargando_ = false;
  bool modoEdicion_ = false;
  bool regNuevo_ = false;
  bool filaModificada_ = false;
  QString ultimaCol_;
  QString llaveSec1_, llaveSec2_;
  std::vector<std::pair<QString, zbt::recordset::RecordsetPtr>> colRsRet_;
  std::array<DatosColumna, 51> datosColumna_{};
  std::array<QString, 51> formaGenerarCol_{};
  std::array<QString, 51> formOrigenCol_{};
  struct SumaPendiente {
    int campos, filas, columnas;
  };
  mutable std::optional<SumaPendiente> sumaPendiente_;
  mutable TotalesRejilla totales_;

  EditorCeldas* editorCeldas_ = nullptr;
  QPointer<QLineEdit> editor_;
  int filaActual_ = 0;
  QString llaveActual_;
  QString llaveFila_;
  // The row's cells as they were when it was entered (column 0 the row number).
  QStringList textosFila_;
  QString valorLlaveSec2_;
  // The rooms of the text columns the rows are written to (read on the
  // grid's data environment) and the first text of the row being written
  // that did not fit.
  std::unique_ptr<LargosColumnas> largos_;
  zbt::ado::ZbtADO* edLargos_ = nullptr;
  std::optional<TextoExcedido> excedido_;
  bool movimientoInterno_ = false;
  // The untouched new row going while the cursor stands on it: the view's
  // own move off it runs none of the rows' rules.
  bool quitandoFila_ = false;
  // While a load sets the rows and columns again.
  bool recargando_ = false;
  // The last row holds nothing (the row editing offers for a new record).
  bool ultimaFilaVacia() const;
  bool marcaPrincipal_ = false;
  zbt::recordset::RecordsetPtr rsLista_;

  QFrame* fraFiltro_ = nullptr;
  QListWidget* cmbCampos_ = nullptr;
  QListWidget* listaOperadores_ = nullptr;
  QListWidget* listaSugerencias_ = nullptr;
  QLineEdit* valorFiltro_ = nullptr;
  std::array<QPushButton*, 3> botonesFiltro_{};
  zbt::app::cCampoPtr cmpAct_;
  bool arrastrando_ = false;
  QPoint arrastre_;
};
