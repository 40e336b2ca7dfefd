#pragma once
// A small dialog that shows one field control per field of the master
// section of the form definition it is handed (the one being opened),
// stacked one below the other and bound to its definition. It sets nothing
// else on the controls; its two buttons carry no action.
#include <QDialog>
#include <QVector>
#include <memory>

#include "ZerbatSQL/contexto/ContextoVentana.h"

class Campo;
namespace zbt::app {
class cFormulario;
}

class dlgDatos : public QDialog, public VentanaDeSesion {
  Q_OBJECT
 public:
  explicit dlgDatos(QWidget* parent = nullptr);
  void RecibirContexto(const ContextoVentana& contexto) override;
  // The controls, by the fields' Index.
  const QVector<Campo*>& Campos() const { return campos_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void cargar();

  std::shared_ptr<zbt::app::cFormulario> frm_;  // kept while the controls point at its fields
  QVector<Campo*> campos_;
  bool cargado_ = false;
};
