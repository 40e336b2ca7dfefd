#pragma once
// The supervisor authorisation dialog "Autorizar": a second user of enough
// level, or one of the allowed users, types name and password so that a
// guarded procedure may go ahead; the dialog can also carry typed parameters
// (one row each: label, value box, lookup button) that the user fills in
// before the procedure runs. The permission check opens it (set the publics,
// put the session's user into txtUserName, Cargar, exec, read, delete);
// "Aceptar" and "Cancelar" only hide it.
#include <QDialog>
#include <QList>
#include <cstdint>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "libs/ZbtAdoDB/ValoresCampo.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace zbt::basic {
class ZbtParametro;
class ZbtParametros;
}  // namespace zbt::basic

class dlgAutorizar : public QDialog, public VentanaDeSesion {
  Q_OBJECT
 public:
  explicit dlgAutorizar(QWidget* parent = nullptr);
  void RecibirContexto(const ContextoVentana& contexto) override { contexto_ = contexto; }

  // In: only the parameters are asked. Out: accepted.
  bool LoginSucceeded = false;
  std::uint8_t NivelRequerido = 5;
  QString MensajeDlg;
  long NumLineas = 3;
  // The users who may authorise, each in braces; replaces the level rule.
  QString UsuariosReq;
  bool Cancelado = false;
  bool TieneParam = false;
  zbt::basic::ZbtParametros* Parametros = nullptr;

  // Lays the window out from the publics (the first touch of a control).
  void Cargar();
  // Hands the edited parameters back (the collection's Guardar).
  void DevRS();
  // Builds the row of a parameter, or refreshes the row of the same name.
  void AddParametro(zbt::basic::ZbtParametro& p);

  void cmdOK_Click();
  void cmdCancel_Click();
  // Esc cancels as "Cancelar" does.
  void reject() override { cmdCancel_Click(); }
  // The lookup of row i.
  void cmdBuscar_Click(int i);

  QLabel* lblMsg = nullptr;
  QWidget* PicSup = nullptr;
  QWidget* PicMed = nullptr;
  QWidget* PicInf = nullptr;
  QFrame* Frame2 = nullptr;
  QFrame* FrameInf = nullptr;
  QLabel* lbL1 = nullptr;
  QLabel* lbL2 = nullptr;
  QLineEdit* txtUserName = nullptr;
  QLineEdit* txtPassword = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QList<QLabel*> Etiqueta;
  QList<QLineEdit*> TxtValor;
  QList<QToolButton*> cmdBuscar;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  int fila(QObject* caja) const;
  zbt::basic::ZbtParametro& parametro(int i) const;
  zbt::ado::TipoValor tipo(int i) const;
  bool teclaFila(int i, QKeyEvent* tecla);
  void focoFila(int i, bool entra);
  bool validarFila(int i);
  void focoCredencial(QLineEdit* caja, bool entra);
  void ajustarAlto();
  void ajustarEtiquetas();
  void rechazar(const QString& texto, const QString& titulo, bool aClave);

  ContextoVentana contexto_;
  bool primeraActivacion_ = true;
  int filas_ = 0;
  int filaDevuelta_ = -1;
  QString colorPrevio_;
};

// The real dialog in place of the session's stand-in.
void InstalarVentanaAutorizar();
