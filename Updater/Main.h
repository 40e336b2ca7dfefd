#pragma once
// The updater's window "ZerbatSQL Updater": three options, each a button with
// a picture and a label beside it ("Examinar...", "Registrar Componentes",
// "Ingresar al Sistema"), the release notes, and the message list where every
// result is added as a line.
#include <QWidget>
#include <memory>

#include "Updater/SecuenciaInstalacion.h"
#include "Updater/cImageButton.h"

class PaqueteInstalacion;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QTextBrowser;
class QToolButton;

class Main : public QWidget {
  Q_OBJECT
 public:
  // The package and the updater's folder are handed in: the program gives
  // its own, a test one of its own.
  Main(const PaqueteInstalacion& paquete, const QString& carpetaActualizador, QWidget* parent = nullptr);

  // Highlights one option (0 "Examinar...", 2 "Registrar Componentes") and
  // draws its icon faintly behind the labels.
  void ResaltarOpcion(int opcion);

  SecuenciaInstalacion& Secuencia() { return secuencia_; }
  QToolButton* CmdExaminar = nullptr;
  QToolButton* cmdRegistrar = nullptr;
  QToolButton* cmdEjecutar = nullptr;
  QListWidget* LblRes = nullptr;
  QTextBrowser* rtbNotas = nullptr;
  QComboBox* Combo1 = nullptr;
  QLabel* picIcon2 = nullptr;
  QLabel* Label1(int indice) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void elegirSistema();

  SecuenciaInstalacion secuencia_;
  cImageButton imagenes_;
  QFrame* marco_ = nullptr;
  QLabel* etiquetas_[4] = {};
  QImage picIcon_;
};
