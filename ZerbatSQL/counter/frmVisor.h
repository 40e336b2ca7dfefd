#pragma once
// The price checker ("Visor de Precios"): someone at the counter types or
// scans a product code and sees the product's name, its price in the
// default list, its price code, its stock at every point of sale and its
// photos; a search by name and barcode labels of the code on screen
// complete it. The window only reads, except that a company lacking the
// price-code function gets it on the first look-up that misses it.
//
// One look-up at a time: while one runs (the server answering, photos
// loading) a key, a scanner tick, a search or a label print does not start
// another, so the screen never mixes two products.
#include <QWidget>
#include <array>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/counter/FotosVenta.h"
#include "ZerbatSQL/shell/LectorTramas.h"
#include "platform/recordset/Recordset.h"
#include "platform/vb/Decimal.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class ModeloExistencias;
class ZbtVistas;

class frmVisor : public QWidget, public VentanaDeSesion {
  Q_OBJECT
 public:
  explicit frmVisor(QWidget* parent = nullptr);
  ~frmVisor() override;
  void RecibirContexto(const ContextoVentana& contexto) override;

  // Settled by the opening for the life of the window.
  QString ListaPred = QStringLiteral("0");
  QString FormulaCF;
  QString GenerarClave;
  // The product on screen.
  double PrecioActual = 0;
  zbt::vb::Decimal ExistenciaTotal;
  zbt::recordset::RecordsetPtr RsVisor;
  PosicionFoto Posicion;
  QString LecturaPuerto;

  // True when exactly one product answers the code, which then holds the
  // product's own code.
  bool EstaEnLista(QString& Codigo);
  void BuscarFotos();
  // 1 enlarges photo Index over the mosaic, 4 puts it back.
  void CambiarTamaño(int Accion, int Index);
  void txtCodigo_Enter();
  void TMP_Timer();
  void cmdBuscar_Click();
  // The labels of the code on screen, through the print options.
  void cmdImprimir_Click();
  void ImgProd_Click(int Index);
  void ImgProd_DblClick(int Index);
  // The status texts the window wrote, in order.
  const QStringList& Estados() const { return estados_; }

  QWidget *PicSup = nullptr, *PicInf = nullptr;
  QLineEdit* txtCodigo = nullptr;
  QPushButton *cmdBuscar = nullptr, *cmdImprimir = nullptr;
  QGroupBox *Frame1 = nullptr, *fraFotos = nullptr, *FraExistencias = nullptr;
  std::array<QGroupBox*, 3> FraStatus{};
  std::array<QLabel*, 4> Lbl{};
  CajasFoto ImgProd{};
  QTableView* DGprod = nullptr;
  QTimer* TMP = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void CrearControles();
  void CrearBandas();
  void Conectar();
  void Abrir();
  void Form_Resize();
  void VaciarEtiquetas();
  void MostrarProducto(zbt::recordset::Recordset& rs, QString& Codigo);
  void MostrarExistencias(const QString& Codigo);
  void VerImprimir(qint32 Destino, const zbt::recordset::RecordsetPtr& Rs, const QString& NombreBase);
  void txtCodigo_GotFocus();
  void txtCodigo_LostFocus();
  void Estado(const QString& texto);
  ZbtVistas& Vistas() const;

  ContextoVentana contexto_;
  zbt::ado::ZbtADO* ED = nullptr;
  ModeloExistencias* existencias_ = nullptr;
  LectorTramas tramas_;
  IndiceFotos fotos_;
  QStringList estados_;
  // A look-up, search or label print is running.
  bool ocupado_ = false;
};
