#pragma once
// The parameter dialog: one row per parameter of a collection (its name, a
// box or a check box by its type, a lookup button when it names an origin),
// values shown by the parameter's display rule and checked when the user
// leaves a row; Aceptar turns every value into the form the statements take
// (dates "YYYY/MM/DD", flags -1/0, numbers with "." and no thousands marks).
//
// Callers: set Parametros (and the captions), Show(owner), read Ok; the
// values are then in the collection. Show goes through the dialog the program
// installed (InstalarDialogoParametros), which is this window
// (InstalarVentanaParametros); the tests install a scripted one where they do
// not drive the window itself.
//
// The rows edit their own values: the collection is written once, on an
// Aceptar that every row passes, so Cancelar leaves the caller's values as
// they were. A row's shown text never goes back into its value, except for
// the text rules (UCASE, LCASE, TCASE, SI/NO), whose text is the value.
#include <functional>
#include <QDialog>
#include <QVariant>
#include <memory>
#include <vector>

#include "ZerbatSQL/contexto/DialogoParametros.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class Sesion;
namespace zbt::basic {
class ZbtParametro;
class ZbtParametros;
}  // namespace zbt::basic
namespace zbt::serial {
class PuertoSerie;
}

class dlgParametros : public QDialog {
  Q_OBJECT
 public:
  explicit dlgParametros(QWidget* parent = nullptr);
  ~dlgParametros() override;

  zbt::basic::ZbtParametros* Parametros = nullptr;
  // The session whose values parameters named after its keywords take, and
  // whose data environment the search lists read; none: neither.
  Sesion* SesionDlg = nullptr;
  bool Ok = false;
  QString DlgTitulo;   // "" gives "Parametros"
  QString DlgMensaje;  // "" gives the invitation to fill in and accept
  bool CargarCamposOk = false;
  // How long F4 waits for a complete frame of the scale.
  static inline int LimiteBasculaMs = 2000;

  // Shows the installed dialog modally over its owner; Ok tells whether the
  // user accepted.
  void Show(QWidget* owner = nullptr);
  // The window itself: builds the rows, runs modally, Ok after.
  int exec() override;

  // The text a parameter's value is shown as.
  static QString DarFormato(const zbt::basic::ZbtParametro& prm);

  QLabel* lblMensaje() const { return lblMensaje_; }
  QLabel* lblCampo(int fila) const;
  QLineEdit* txtCampo(int fila) const;
  QCheckBox* ChkCampo(int fila) const;
  QToolButton* cmdBuscar(int fila) const;
  QPushButton* OKButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancelar_; }

  void OKButton_Click();
  void CancelButton_Click();
  void cmdBuscar_Click(int fila);

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  struct Fila;
  void cargar();
  void cargarFila(int i, zbt::basic::ZbtParametro& prm);
  Fila* filaDe(QObject* control);
  bool validar(Fila& f, bool avisar);
  void alEntrar(Fila& f);
  void alSalir(Fila& f, Qt::FocusReason motivo);
  void comoTecleado(Fila& f, const QString& texto);
  void leerBascula(Fila& f);
  void usarCalculadora(Fila& f);

  std::vector<std::unique_ptr<Fila>> filas_;
  QFrame* fraMensaje_;
  QFrame* shapeMsg_;
  QLabel* lblMensaje_;
  QFrame* fraRs_;
  QFrame* fraBotones_;
  QPushButton* ok_;
  QPushButton* cancelar_;
  std::unique_ptr<zbt::serial::PuertoSerie> puerto_;
};

// The program's parameter dialog: this window behind MostrarDialogoParametros,
// on the session the installer's function gives at each showing (the start-up
// gives the session in force).
void InstalarVentanaParametros(std::function<Sesion*()> sesion);
bool MostrarVentanaParametros(const PeticionParametros& peticion);
