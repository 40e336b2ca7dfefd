#pragma once
// "Variables del Sistema": the editor of one long-text column of a data set,
// one row at a time. The opener hands it an updatable recordset with the
// names of its key and text columns (set NombreCampoLlave, NombreCampoRtf,
// then DataSet) and shows it without waiting; the window moves through the
// rows, shows the current row's text as plain text, lets the user edit it or
// add a row, and writes through the recordset's own writer: it builds no SQL.
//
// A write the database refuses (a duplicate key, a lost connection) is told
// with the data environment's reason and the edit stays open, typed text and
// all, so the user may correct it and save again or cancel.
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "platform/recordset/Recordset.h"

class QPlainTextEdit;
class QPushButton;
class QToolButton;
namespace zbt::basic {
class ZbtParametros;
}

class FrmRTF : public QWidget, public VentanaDeSesion {
  Q_OBJECT
  Q_PROPERTY(QString NombreCampoLlave READ NombreCampoLlave WRITE setNombreCampoLlave)
  Q_PROPERTY(QString NombreCampoRtf READ NombreCampoRtf WRITE setNombreCampoRtf)
  Q_PROPERTY(zbt::recordset::RecordsetPtr DataSet READ DataSet WRITE setDataSet)

 public:
  // The toolbar's commands by their button index.
  enum Boton {
    kPrimero = 0,
    kAnterior = 1,
    kSiguiente = 2,
    kUltimo = 3,
    kNuevo = 4,
    kEditar = 5,
    kCancelar = 6,
    kGuardar = 7,
    kVistaPreliminar = 14,
    kImprimir = 15
  };

  explicit FrmRTF(QWidget* parent = nullptr);
  ~FrmRTF() override;
  void RecibirContexto(const ContextoVentana& contexto) override;

  QString NombreCampoLlave() const { return campoLlave_; }
  void setNombreCampoLlave(const QString& nombre) { campoLlave_ = nombre; }
  QString NombreCampoRtf() const { return campoRtf_; }
  void setNombreCampoRtf(const QString& nombre) { campoRtf_ = nombre; }
  zbt::recordset::RecordsetPtr DataSet() const { return Rs_; }
  void setDataSet(const zbt::recordset::RecordsetPtr& rs);

  // The toolbar: browse, new row, edit, cancel, save (14 and 15 do nothing).
  void cmdBD_Click(int Index);
  // "Fuente": the face name picked becomes the editor's font.
  void Command1_Click();

  QPlainTextEdit* doc() const { return doc_; }
  QToolButton* cmdBD(int Index) const;
  QPushButton* Command1() const { return fuente_; }
  // The key of the row last reached, or the one typed for a new row.
  QString LlaveActual() const { return llave_; }
  bool EnEdicion() const;

 protected:
  void closeEvent(QCloseEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  void Construir();
  void Navegar(int Index);
  void NuevoRegistro();
  bool Guardar();
  void Cancelar();
  void FijarEstado(bool edicion);
  void CargarTextoActual();
  void ArmarParametros();
  void Rs_MoveComplete();

  ContextoVentana contexto_;
  zbt::recordset::RecordsetPtr Rs_;
  QMetaObject::Connection movimientos_;
  QString campoLlave_;
  QString campoRtf_;
  QString textoGuardado_;
  QString llave_;
  std::unique_ptr<zbt::basic::ZbtParametros> parametros_;
  QWidget* Picture1_ = nullptr;
  std::array<QToolButton*, 16> botones_{};
  QPushButton* fuente_ = nullptr;
  QPlainTextEdit* doc_ = nullptr;
};

void RegistrarVentanaFrmRTF();
