/*
 * Dialog where the session's user changes his own password. RecibirContexto must run before
 * saving, since it supplies the data environment, the session and the user name; each call also
 * empties the boxes. Typing in a box enables the save button through Cambio, and CmdGuardar_Click
 * validates the input, has CambioClave check the current password and make the change, then closes
 * the dialog or leaves it open for another try, depending on which step failed.
 */
#include "ZerbatSQL/login/DlgPassword.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/login/CambioClave.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"

namespace {

using zbt::ui::twipsRect;
using zbt::ui::twipsToPixels;


// Checked on saving, not while typing: the boxes accept longer text, 15 characters pass and 16 are
// refused.
constexpr int kLargoMaximo = 15;
const QString kExito = QStringLiteral("El Password se ha cambiado de manera satisfactoria");

}  // namespace

DlgPassword::DlgPassword(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("DlgPassword"));
  setWindowTitle(QStringLiteral("Cambiar Password"));
  setFixedSize(twipsToPixels(7065), twipsToPixels(3375 - 400));
  Frame1 = new QGroupBox(QStringLiteral("Inicio de Sesion: "), this);
  Frame1->setToolTip(QStringLiteral("Esta informacion se utiliza para Logearse en el Servidor"));
  Frame1->setGeometry(twipsRect(120, 60, 6825, 2100));
  // Rows in the order the user fills them: the user, the current password,
  // the new one and its confirmation.
  const struct {
    // Position in TxtUser, which differs from the row: the current password is on the second row
    // but is TxtUser[3]. The rest of the class relies on 0 user, 1 new, 2 confirmation, 3 current.
    int indice;
    const char* etiqueta;
  } filas[] = {{0, "Usuario:"}, {3, "Password Actual"}, {1, "Nuevo Password"}, {2, "Confirme Nuevo Password"}};
  // Rows start at 360, 780, 1200 and 1620 twips; the last box ends at 1950, inside the group's
  // height of 2100.
  int arriba = 360;
  for (const auto& f : filas) {
    auto* etiqueta = new QLabel(QString::fromUtf8(f.etiqueta), Frame1);
    etiqueta->setGeometry(twipsRect(240, arriba + 40, 2600, 285));
    auto* caja = new QLineEdit(Frame1);
    caja->setObjectName(QStringLiteral("TxtUser(%1)").arg(f.indice));
    caja->setGeometry(twipsRect(2900, arriba, 3700, 330));
    if (f.indice > 0) caja->setEchoMode(QLineEdit::Password);
    // Sends the box's focus events through eventFilter, which colours it and selects its text.
    caja->installEventFilter(this);
    TxtUser[f.indice] = caja;
    arriba += 420;
  }
  TxtUser[0]->setReadOnly(true);
  for (int i : {1, 2, 3}) connect(TxtUser[i], &QLineEdit::textChanged, this, [this] { Cambio(); });
  auto* botones = new QWidget(this);
  botones->setObjectName(QStringLiteral("FraCmdUsuarios"));
  botones->setGeometry(twipsRect(120, 2220, 6825, 600));
  CmdGuardar = new QPushButton(QStringLiteral("Guardar"), botones);
  CmdGuardar->setObjectName(QStringLiteral("CmdGuardar"));
  CmdGuardar->setGeometry(twipsRect(3600, 60, 1500, 420));
  CmdCancelar = new QPushButton(QStringLiteral("Cancelar"), botones);
  CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
  CmdCancelar->setGeometry(twipsRect(5200, 60, 1500, 420));
  CmdGuardar->setEnabled(false);
  CmdGuardar->setDefault(true);
  connect(CmdGuardar, &QPushButton::clicked, this, &DlgPassword::CmdGuardar_Click);
  connect(CmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
  // Tabbing follows the rows on screen (3, 1, 2), not the indexes.
  setTabOrder(TxtUser[3], TxtUser[1]);
  setTabOrder(TxtUser[1], TxtUser[2]);
  setTabOrder(TxtUser[2], CmdGuardar);
  setTabOrder(CmdGuardar, CmdCancelar);
}

// Without a session the user name stays empty and CmdGuardar_Click returns at once.
void DlgPassword::RecibirContexto(const ContextoVentana& contexto) {
  contexto_ = contexto;
  usuario_ = contexto.sesion ? contexto.sesion->UsuarioActivo : QString();
  // Clearing a box that holds text emits textChanged, so the flag keeps Cambio out until the reset
  // is done.
  cargando_ = true;
  TxtUser[0]->setText(usuario_);
  for (int i : {1, 2, 3}) TxtUser[i]->clear();
  cargando_ = false;
  cambiado_ = false;
  CmdGuardar->setEnabled(false);
  // Focus is set once control returns to the event loop; the box is the timer's context, so
  // nothing runs if it is destroyed first.
  QTimer::singleShot(0, TxtUser[3], [c = TxtUser[3]] { c->setFocus(); });
}

// The boxes start empty: anything typed into one of them is a change to
// save, and emptying them all leaves nothing to save.
void DlgPassword::Cambio() {
  if (cargando_) return;
  cambiado_ = false;
  // Recomputed from all three boxes on each change, so deleting the only typed text disables the
  // button again.
  for (int i : {1, 2, 3}) cambiado_ = cambiado_ || !TxtUser[i]->text().isEmpty();
  CmdGuardar->setEnabled(cambiado_);
}

// Gives the focused box the tooltip background and restores its own colour when focus leaves. One
// colorPrevio_ serves all boxes because the old box gets its FocusOut before the new one gets its
// FocusIn.
bool DlgPassword::eventFilter(QObject* watched, QEvent* event) {
  auto* caja = qobject_cast<QLineEdit*>(watched);
  if (caja && event->type() == QEvent::FocusIn) {
    colorPrevio_ = caja->palette().color(QPalette::Base).name();
    QPalette p = caja->palette();
    p.setColor(QPalette::Base, palette().color(QPalette::ToolTipBase));
    caja->setPalette(p);
    // Delayed because the mouse press that gave the focus is still to be handled by the box and
    // would clear a selection made now.
    QTimer::singleShot(0, caja, [caja] { caja->selectAll(); });
  } else if (caja && event->type() == QEvent::FocusOut) {
    QPalette p = caja->palette();
    p.setColor(QPalette::Base, QColor(colorPrevio_));
    caja->setPalette(p);
  }
  // The event goes on to the base class, so the box still does its normal focus handling.
  return QDialog::eventFilter(watched, event);
}

void DlgPassword::Avisar(const QString& texto) {
  zbt::ui::message(texto, zbt::ui::Buttons::Ok, zbt::ui::Icon::None, QStringLiteral("ZerbatSQL"));
}

// Runs the checks in order: confirmation, current password, length, then empty. A check that fails
// shows its message and keeps the dialog open with what was typed.
void DlgPassword::CmdGuardar_Click() {
  zbt::ado::ZbtADO* ed = contexto_.ED;
  if (!ed || !contexto_.sesion) return;
  const QString nueva = TxtUser[1]->text();
  if (nueva != TxtUser[2]->text()) return Avisar(QStringLiteral("La Contraseña y la Confirmación no coinciden"));
  if (!cambiado_) return;
  // The level comes from the session and decides, here and in CambiarClave, whether a server
  // account is involved.
  const CambioClave c{usuario_, contexto_.sesion->NivelUsuario, TxtUser[3]->text(), nueva};
  switch (VerificarClaveActual(*ed, c)) {
    // Cambiada only says that the current password matched; nothing has been changed yet.
    case ResultadoCambioClave::Cambiada: break;
    case ResultadoCambioClave::FallaLectura:
      return Avisar(QStringLiteral("No se pudo consultar el usuario: ") + ed->LastErrorDesc());
    default: return Avisar(QStringLiteral("El Password actual está errado"));
  }
  if (nueva.size() > kLargoMaximo) return Avisar(QStringLiteral("La contraseña no puede tener mas de 15 caracteres"));
  // The server's digest of an empty text is empty: anybody would log in.
  if (nueva.isEmpty()) return Avisar(QStringLiteral("La contraseña no puede estar vacía"));

  // Levels 4 and 5 change their own server account on a connection of it.
  std::unique_ptr<zbt::ado::ZbtADO> cuenta;
  // At level 3 or below cuenta stays null, which CambiarClave accepts because it does not touch an
  // account there. At level 4 the connection opens with the current password just checked.
  if (c.nivel > 3) {
    cuenta = std::make_unique<zbt::ado::ZbtADO>();
    const auto& p = Programa();
    zbt::ado::ConexionPtr cn;
    if (!cuenta->AbrirCN(cn, zbt::ado::kMySQL50, p.ServidorBD, QString(), usuario_, c.actual, p.PuertoBD))
      return Avisar(QStringLiteral("Este usuario no Existe en MySQL, Parece que hubiera sido eliminado despues del Ultimo "
                                   "Inicio de Sesión"));
  }
  QString error;
  switch (CambiarClave(*ed, cuenta.get(), c, error)) {
    case ResultadoCambioClave::Cambiada:
      // The session's callback is optional; when set, it receives the new password before the
      // dialog closes.
      if (contexto_.sesion->ClaveDeIngresoCambiada) contexto_.sesion->ClaveDeIngresoCambiada(nueva);
      MensajeEstado(kExito);
      accept();
      return;
    // The row was not changed, so the dialog stays open for another try; the failures below close
    // it as rejected.
    case ResultadoCambioClave::FallaFila: return Avisar(QStringLiteral("No se pudo cambiar el Password: ") + error);
    case ResultadoCambioClave::FallaCuenta:
      Avisar(QStringLiteral("No se pudo cambiar el Password en el Servidor, no se ha cambiado nada: ") + error);
      reject();
      return;
    // In practice this is FallaConfirmacion, the one other result CambiarClave returns.
    default:
      Avisar(QStringLiteral("No se pudo guardar el cambio, el Password sigue siendo el anterior: ") + error);
      reject();
      return;
  }
}
