#pragma once
// "Facturacion IMP": the goods of one import container invoiced from its
// workbooks, step by step through the buttons of the bottom bar (prepare the
// costing workbook, import it, the purchase, the sales per customer brand and
// their printing). One instance, opened from the menu entry "Facturacion";
// the container chosen last is kept in the session (EstadoFacturacion) and
// proposed again after the window is closed and opened again.
//
// Closing asks first, whoever closes it (its exit button, Esc, the main
// window, "Salir del Sistema"). The exit button is the default and cancel
// button. While one step runs (it lets window events through between rows),
// the buttons and lists start nothing else and the window does not close.
#include <QWidget>
#include <QDate>
#include <array>
#include <functional>
#include <memory>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "platform/recordset/Recordset.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class ImpresionPorRegistro;
class RejillaEsp;
struct EstadoFacturacion;
namespace zbt::basic {
class ZbtDividirSeccion;
}
namespace zbt::workbook {
class Sheet;
}

class frmFacturacionEsp : public QWidget, public VentanaDeSesion {
  Q_OBJECT
  Q_PROPERTY(bool EsFormDatos READ EsFormDatos)

 public:
  explicit frmFacturacionEsp(QWidget* parent = nullptr);
  ~frmFacturacionEsp() override;
  void RecibirContexto(const ContextoVentana& contexto) override;

  bool EsFormDatos() const { return false; }
  // The steps' shared state, kept by the session.
  EstadoFacturacion& Estado() const;
  // A step is running.
  bool Ocupado() const { return ocupado_; }

  // The rows shown in the grid; ActualizarRejilla binds them read-only.
  zbt::recordset::RecordsetPtr RsRejillaDoc;
  void ActualizarRejilla();

  // "Preparar Datos...".
  void CmdVincular_Click();
  // "Importar Datos...": the prepared workbook imported; without a file, the
  // rows of a container typed by the user shown.
  void cmdImportarDatos_Click();
  void cmdSalir_Click();
  // "Generar COMPRA": the container's rows as one purchase document.
  void cmdCompra_Click();
  // "Preparar VENTAS": the container's customer brands listed, its rows shown.
  void cmdVenta_Click();
  // A brand clicked: its goods and the sales documents issued for it.
  void LstMarcas_ItemClick(const QString& marca);
  // A document clicked: it becomes the current row of RsFacturas.
  void LstFV_ItemClick(int indice);
  // "Nueva FV": the selected brand's available goods as sales documents.
  void cmdNuevo_Click();
  // "Importar FV": an invoice workbook prepared, or its prepared sheets
  // imported as sales documents.
  void ChameleonBtn1_Click();
  // One invoice sheet of that workbook as a sales document of the chosen
  // container; False with the reason in Msg (it may stay empty when a
  // message box told it).
  bool ImportarFV(const zbt::workbook::Sheet& Hoja, const QString& Marca, const QString& NumeroDoc, const QDate& Fecha,
                  const QString& Estado, QString& Msg, const zbt::basic::ZbtDividirSeccion* Cfg);
  // "Imprimir...": the brand's documents, or one report per record of the
  // audit tape for a report of kind 9.
  void cmdInformes_Click();
  // A report is being printed record by record (Esc asks whether to stop).
  bool Imprimiendo() const;

  // The documents listed in LstFV, in list order; none until a brand was clicked.
  zbt::recordset::RecordsetPtr RsFacturas;

  QPushButton* CmdVincular() const { return CmdVincular_; }
  QPushButton* cmdImportarDatos() const { return cmdImportarDatos_; }
  QPushButton* cmdCompra() const { return cmdCompra_; }
  QPushButton* cmdVenta() const { return cmdVenta_; }
  QPushButton* cmdSalir() const { return cmdSalir_; }
  QPushButton* cmdNuevo() const { return cmdNuevo_; }
  QPushButton* ChameleonBtn1() const { return ChameleonBtn1_; }
  QPushButton* cmdInformes() const { return cmdInformes_; }
  QTabWidget* tabs() const { return tabs_; }
  QTreeWidget* LstMarcas() const { return LstMarcas_; }
  QTreeWidget* LstPrivAsig() const { return LstPrivAsig_; }
  QTreeWidget* LstFV() const { return LstFV_; }
  RejillaEsp* RejillaDoc() const { return RejillaDoc_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* e) override;

 private:
  void Construir();
  void ConstruirFacturacion(QWidget* pagina);
  // Runs a step under the run guard: nothing else starts until it ends.
  void Correr(void (frmFacturacionEsp::*paso)());
  void Correr(const std::function<void()>& paso);
  // The container dialog; `aceptada` tells whether the user accepted it.
  bool ElegirSalida(bool* aceptada = nullptr);
  // The container's brands against the third parties, or none on failure.
  zbt::recordset::RecordsetPtr ConsultarMarcas(bool venta, bool& reiniciar, bool& terminar);
  // The container's rows into the grid; false when they could not be read.
  bool CargarFilasSalida(zbt::recordset::RecordsetPtr& filas);
  void ImprimirPorRegistro(const struct OpcionesImpresion& opciones);
  void VerSalida();
  void MostrarRejilla(const zbt::recordset::RecordsetPtr& rs);

  ContextoVentana contexto_;
  QFrame* Picture1_ = nullptr;
  QPushButton* CmdVincular_ = nullptr;
  QPushButton* cmdImportarDatos_ = nullptr;
  QPushButton* cmdCompra_ = nullptr;
  QPushButton* cmdVenta_ = nullptr;
  QPushButton* cmdSalir_ = nullptr;
  QPushButton* cmdNuevo_ = nullptr;
  QPushButton* ChameleonBtn1_ = nullptr;
  QPushButton* cmdInformes_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QGroupBox* FraDoc_ = nullptr;
  RejillaEsp* RejillaDoc_ = nullptr;
  QTreeWidget* LstMarcas_ = nullptr;
  QTreeWidget* LstPrivAsig_ = nullptr;
  QTreeWidget* LstFV_ = nullptr;
  std::unique_ptr<ImpresionPorRegistro> impresion_;
  bool ocupado_ = false;
  bool salirCancela_ = true;  // Esc presses cmdSalir
  bool maximizada_ = false;
};
