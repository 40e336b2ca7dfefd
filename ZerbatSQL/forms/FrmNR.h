#pragma once
// "Nuevo Registro": the modal twin of the master window, opened by OpenNR to
// create or edit one record of a definition and hand its key back. It reads
// through a connection of its own, opened with the session's settings, and
// saves on the session's data environment. Opening modes (the definition's
// ModoApertura, applied when first shown): 1 starts a new record; 2 edits
// the record the initial value names, or closes with a message when there
// is none. Leaving asks whether to return the current key (VrDevuelto).
#include <QDialog>
#include <memory>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

class frmMaestro;
struct ArgsSalida;

class FrmNR : public QDialog, public VentanaDeSesion {
  Q_OBJECT
  Q_PROPERTY(QString VrDevuelto MEMBER VrDevuelto)
  Q_PROPERTY(bool Cancelado MEMBER Cancelado)
 public:
  explicit FrmNR(QWidget* parent = nullptr);
  ~FrmNR() override;
  void RecibirContexto(const ContextoVentana& contexto) override;

  frmMaestro* Maestro() const { return maestro_; }
  QString VrDevuelto;
  bool Cancelado = false;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void AplicarModo();
  void AjustarACampos();
  void Retornar(ArgsSalida& a);

  zbt::ado::ZbtADO propio_;
  frmMaestro* maestro_ = nullptr;
  bool primeraVez_ = true;
};
