#pragma once
// The master window: one record of a form definition at a time, the record
// toolbar on top and the definition's field controls below it. It opens the
// definition the application object last loaded (the launcher's choice),
// on the data environment it is handed; a definition it cannot open leaves
// it with Cancelado set, and the opener does not show it.
#include <QWidget>
#include <memory>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "libs/ZbtApp/cFormulario.h"

class BotonesStandard;
class MatrizCampos;
class Campo;
struct ArgsGuardarScript;
struct ArgsSalida;

class frmMaestro : public QWidget, public VentanaDeSesion {
  Q_OBJECT
  Q_PROPERTY(bool Cancelado MEMBER Cancelado)
 public:
  explicit frmMaestro(QWidget* parent = nullptr);
  ~frmMaestro() override;
  void RecibirContexto(const ContextoVentana& contexto) override;

  // Opens the definition on the window's data environment; false (and
  // Cancelado) when there is none or its records could not be read.
  bool Abrir(const zbt::app::cFormularioPtr& f);

  Campo& campo(int i) const;
  BotonesStandard* Botones = nullptr;
  QWidget* Marco = nullptr;
  bool Cancelado = false;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void GuardarScript(ArgsGuardarScript& a);
  void Salida(ArgsSalida& a);

  ContextoVentana contexto_;
  zbt::app::cFormularioPtr f_;
  std::unique_ptr<MatrizCampos> campos_;
  bool saliendo_ = false;
};
