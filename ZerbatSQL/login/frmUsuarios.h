#pragma once
// "Usuarios": the program's users (table usuarios), their form privileges
// per module and their server accounts. The window works on a data
// environment of its own (EntornoUsuarios, the session's account on a
// connection of its own), where the temporary tables privdisp and modudisp
// live and where "Editar" and "Nuevo Usuario" open the one transaction that
// every change of the user row and of its privileges runs in: "Guardar"
// commits it, "Cancelar" rolls it back, and the window cannot be closed
// while it is open. After a commit the user's personal server account is
// brought in line on the accounts' environment (basedatos/CuentasServidor.h);
// a save that needs it is refused before anything is written when that
// environment's account cannot manage accounts, and so is a level box left
// empty or unreadable.
//
// Password digests stay on the server: the list reads none, the password
// boxes start empty, and a password nobody typed is not written.
//
// A user the count of wrong passwords holds (sesion/UsuariosRetenidos.h)
// shows so in the list ("Retenido") and under his login boxes, with the
// count and the time of the last wrong password; "Liberar" (a session of
// level 4 or 5, checked again by the server) lets him in, and so does saving
// a new password of his from such a session.
#include <QHash>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/login/dlgPermiso.h"
#include "ZerbatSQL/sesion/UsuariosRetenidos.h"
#include "platform/recordset/Recordset.h"

class ListaArrastre;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
namespace zbt::ado {
class ZbtADO;
}

class frmUsuarios : public QWidget, public VentanaDeSesion, public PadrePermiso {
  Q_OBJECT
 public:
  explicit frmUsuarios(QWidget* parent = nullptr);
  ~frmUsuarios() override;
  // Runs the window's load on the session handed in.
  void RecibirContexto(const ContextoVentana& contexto) override;

  // What the launcher asks of a window it opened; never true here.
  bool Cancelado = false;
  zbt::recordset::RecordsetPtr RsPriv() const override { return rsPriv_; }

  void ModoBotones(const QString& Modo);
  void CargarUsuarios();
  bool EstablecerUsuario(const QString& Codigo);
  // Deletes the user's row, privileges and special-permission tokens in one
  // transaction on ED; true when committed.
  bool EliminarUsuario(const QString& Codigo, zbt::ado::ZbtADO& ED);
  // The six commands: 0 Editar, 1 Nuevo Usuario, 2 Guardar, 3 Cancelar,
  // 4 Eliminar Usuario, 5 Copiar privilegios...
  void CmdUser_Click(int Index);
  bool DespuesDeGuardar();
  void AsignarPermiso(const QString& CodForm);
  void QuitarPermiso(const QString& CodForm);
  void Interface(QTreeWidgetItem* ItemAct);

  // State and controls, as the tests reach them.
  zbt::ado::ZbtADO& EntornoUsuarios() const { return *entorno_; }
  const QString& UsuarioSeleccionado() const { return usuarioSeleccionado_; }
  bool NuevoUsuario() const { return nuevoUsuario_; }
  bool EditandoUsuario() const { return editandoUsuario_; }
  QLineEdit* TxtUser(int i) const { return TxtUser_[static_cast<size_t>(i)]; }
  QPushButton* CmdUser(int i) const { return CmdUser_[static_cast<size_t>(i)]; }
  QPushButton* cmdPasar(int i) const { return cmdPasar_[static_cast<size_t>(i)]; }
  QToolButton* BuscarPto() const { return BuscarPto_; }
  QToolButton* BuscarCaja() const { return BuscarCaja_; }
  QTreeWidget* LstUsuarios() const { return LstUsuarios_; }
  QTreeWidget* LstModulos() const { return LstModulos_; }
  ListaArrastre* LstPrivAsig() const { return LstPrivAsig_; }
  ListaArrastre* LstprivDisp() const { return LstprivDisp_; }
  QTabWidget* SstUsuarios() const { return SstUsuarios_; }
  QToolBar* ToolbarMenu() const { return ToolbarMenu_; }
  QLabel* LblRetenido() const { return LblRetenido_; }
  QPushButton* CmdLiberar() const { return CmdLiberar_; }

 protected:
  void closeEvent(QCloseEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Construir();
  QWidget* ConstruirInformacion();
  QWidget* ConstruirPrivilegios();
  QWidget* ConstruirCorreo();
  void Cargar();
  void CrearTemporales();
  void Conectar();
  void LstUsuarios_ItemClick(QTreeWidgetItem* item);
  void LstModulos_ItemClick(QTreeWidgetItem* item);
  void SstUsuarios_Click(int indice);
  void Buscar(const QString& sql, int caja);
  bool TeclaEnCaja(int caja, QKeyEvent* tecla);
  void CambioEnCaja(int caja);
  // The commands of CmdUser_Click.
  void Editar();
  void Nuevo();
  void Guardar();
  void Cancelar();
  void Eliminar();
  void CopiarPrivilegios();
  bool RevisarCaptura(QString& sql);
  bool NecesitaCuenta() const;
  bool CuentaAlcanzable();
  bool AscensoConPasswordEscrito();
  void PreguntarCuentaServidor(const QString& codigo);
  // The users held now, marked in the list; the shown one's state under his
  // login boxes; freeing him.
  void LeerRetenidos();
  void MostrarRetenido();
  void Liberar();
  bool LiberarSiRetenido(const QString& codigo);
  // The selected user of the list's rows (nothing when none is current).
  QString UsuarioDeLista() const;
  QString BaseDatosSesion() const;
  int NivelSesion() const;
  QString UsuarioSesion() const;

  ContextoVentana contexto_;
  std::unique_ptr<zbt::ado::ZbtADO> entorno_;
  bool conectado_ = false;
  zbt::recordset::RecordsetPtr rsListaUsuarios_;
  zbt::recordset::RecordsetPtr rsModulos_;
  zbt::recordset::RecordsetPtr rsPriv_;
  QString usuarioSeleccionado_;
  bool nuevoUsuario_ = false;
  bool editandoUsuario_ = false;
  bool hayCambios_ = false;
  bool cambioPassword_ = false;
  bool cargandoUsuario_ = false;
  bool existeEmail_ = false;
  // The shown user's level as read from its row (-1 for a new user): an
  // account exists only for users that were above level 3.
  int nivelLeido_ = -1;
  // The save being written leaves the user's account as it is (his own row,
  // same level, same password, saved by a user who cannot manage accounts).
  bool cuentaIntacta_ = false;
  QString marcaArrastre_;
  // Held users by name in upper case, as read with the list.
  QHash<QString, UsuarioRetenido> retenidos_;

  QFrame* PanelIzq_ = nullptr;
  QLabel* Image1_ = nullptr;
  QToolBar* ToolbarMenu_ = nullptr;
  QGroupBox* FraListaUsuarios_ = nullptr;
  QTreeWidget* LstUsuarios_ = nullptr;
  QTabWidget* SstUsuarios_ = nullptr;
  QFrame* FraCmdUsuarios_ = nullptr;
  std::array<QLineEdit*, 9> TxtUser_{};
  std::array<QPushButton*, 6> CmdUser_{};
  std::array<QPushButton*, 4> cmdPasar_{};
  QToolButton* BuscarPto_ = nullptr;
  QToolButton* BuscarCaja_ = nullptr;
  QLabel* LblRetenido_ = nullptr;
  QPushButton* CmdLiberar_ = nullptr;
  QTreeWidget* LstModulos_ = nullptr;
  ListaArrastre* LstPrivAsig_ = nullptr;
  ListaArrastre* LstprivDisp_ = nullptr;
  std::array<QLineEdit*, 6> txtMail_{};
  std::array<QCheckBox*, 2> ChkMail_{};
  int tabActual_ = 0;
};
