/*
 * Lays out the mail dialog in twips, shows the session user's mail profile in it and sends one
 * message through clsCDOmail. The constructor creates the controls, so RecibirContexto can fill
 * them once it is handed the context. perfil_ links loading and sending: RecibirContexto loads or
 * empties it, and CmdEnviar_Click checks its HayPerfil and makes the sender from it.
 */
#include "ZerbatSQL/login/frmMail.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/mail/clsCDOmail.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"

namespace {

using zbt::ui::twipsRect;
using zbt::ui::twipsToPixels;


// A label and its box on one line of a frame.
template <class Caja>
Caja* Fila(QWidget* marco, const char* etiqueta, const char* nombre, int arriba, int alto = 330) {
  // arriba is in twips from the top of the frame. The label ends at 1620 and the box runs from
  // 1650 to 5850, so both fit the 6090 twips of either frame; a caller that needs a narrower box
  // resizes the one it gets back.
  auto* l = new QLabel(QString::fromUtf8(etiqueta), marco);
  l->setGeometry(twipsRect(120, arriba + 30, 1500, 285));
  auto* c = new Caja(marco);
  c->setObjectName(QLatin1String(nombre));
  c->setGeometry(twipsRect(1650, arriba, 4200, alto));
  return c;
}

}  // namespace

frmMail::frmMail(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frmMail"));
  setWindowTitle(QStringLiteral("ZerbatSQL Email"));
  setFixedSize(twipsToPixels(6330), twipsToPixels(8430 - 400));

  auto* cuenta = new QGroupBox(QStringLiteral("Parametros Cta: "), this);
  cuenta->setGeometry(twipsRect(120, 60, 6090, 2280));
  txtServidor = Fila<QLineEdit>(cuenta, "Servidor SMTP:", "txtServidor", 300);
  txtPuerto = Fila<QLineEdit>(cuenta, "Puerto:", "txtPuerto", 690);
  txtCuenta = Fila<QLineEdit>(cuenta, "Cuenta:", "txtCuenta", 1080);
  // The two boxes take the width their captions need in this font, side by
  // side from the labels' edge, so neither caption is cut.
  ChkAut = new QCheckBox(QStringLiteral("Requiere Autenticacion"), cuenta);
  // The width of 0 is only a start: the next line takes it from sizeHint and keeps the height
  // given here.
  ChkAut->setGeometry(twipsRect(120, 1470, 0, 300));
  ChkAut->resize(ChkAut->sizeHint().width(), ChkAut->height());
  ChkSSL = new QCheckBox(QStringLiteral("Contraseña Segura"), cuenta);
  // Needs the final width of ChkAut, so it comes after that resize; the gap between the two is 240
  // twips.
  ChkSSL->setGeometry(ChkAut->geometry().right() + twipsToPixels(240), ChkAut->y(), ChkSSL->sizeHint().width(),
                      ChkAut->height());
  txtEnviadoPor = Fila<QLineEdit>(cuenta, "Enviado Por:", "txtEnviadoPor", 1830);

  auto* mensaje = new QGroupBox(QStringLiteral("Mensaje: "), this);
  mensaje->setGeometry(twipsRect(120, 2400, 6090, 4800));
  TxtDestinatario = Fila<QLineEdit>(mensaje, "Para:", "TxtDestinatario", 300);
  txtAsunto = Fila<QLineEdit>(mensaje, "Asunto:", "txtAsunto", 690);
  txtMensaje = Fila<QPlainTextEdit>(mensaje, "Mensaje:", "txtMensaje", 1080, 3100);
  TxtAdjunto = Fila<QLineEdit>(mensaje, "Adjunto:", "TxtAdjunto", 4290);
  // Makes room for the button: the box now ends at 5850 - 450 = 5400 twips and the button takes
  // 5450 to 5850, in line with the right edge of the boxes above.
  TxtAdjunto->resize(TxtAdjunto->width() - twipsToPixels(450), TxtAdjunto->height());
  CmdExaminar = new QPushButton(QStringLiteral("..."), mensaje);
  CmdExaminar->setObjectName(QStringLiteral("CmdExaminar"));
  CmdExaminar->setGeometry(twipsRect(1650 + 4200 - 400, 4290, 400, 330));

  CmdEnviar = new QPushButton(QStringLiteral("Enviar"), this);
  CmdEnviar->setObjectName(QStringLiteral("CmdEnviar"));
  CmdEnviar->setGeometry(twipsRect(3000, 7350, 1500, 420));
  cmdCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
  cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));
  cmdCerrar->setGeometry(twipsRect(4650, 7350, 1500, 420));
  connect(CmdExaminar, &QPushButton::clicked, this, &frmMail::CmdExaminar_Click);
  connect(CmdEnviar, &QPushButton::clicked, this, &frmMail::CmdEnviar_Click);
  // Closing gives Accepted whether or not a message was sent, so the dialog's result says nothing
  // about the sending.
  connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::accept);
}

// The profile of the session's user; a query that fails is told and loads
// nothing.
void frmMail::RecibirContexto(const ContextoVentana& contexto) {
  contexto_ = contexto;
  // Emptied before the checks, so a context with no ED or no session does not keep the profile of
  // an earlier one.
  perfil_ = PerfilCorreoSesion{};
  if (!contexto.ED || !contexto.sesion) return;
  const QString digesto = contexto.sesion->Cache<PerfilCorreoSesion>().DigestoUsuario;
  if (!LeerPerfilCorreo(*contexto.ED, contexto.sesion->UsuarioActivo, digesto, perfil_)) {
    zbt::ui::message(QStringLiteral("No se pudo leer su Perfil de Correo: ") + contexto.ED->LastErrorDesc(),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation, QStringLiteral("ZerbatSQL Email"));
    // Drops whatever the failed read may have left, since CmdEnviar_Click goes by this copy alone.
    perfil_ = PerfilCorreoSesion{};
    return;
  }
  if (!perfil_.HayPerfil) return;
  txtServidor->setText(perfil_.Servidor);
  txtPuerto->setText(perfil_.Puerto);
  txtCuenta->setText(perfil_.Usuario);
  ChkAut->setChecked(perfil_.UsarAutenticacion);
  ChkSSL->setChecked(perfil_.SSL);
}

void frmMail::CmdExaminar_Click() {
  zbt::ui::FileRequest pedido;
  pedido.title = QStringLiteral("Adjuntar archivo");
  pedido.filter = QStringLiteral("Todos los Archivos (*.*)|*.*");
  const zbt::ui::FileResult r = zbt::ui::dialogs().openFile(pedido);
  // Cancelling keeps the path already in the box.
  if (!r.cancelled() && !r.path.isEmpty()) TxtAdjunto->setText(r.path);
}

// Each send uses a new sender made from the profile as it was loaded.
void frmMail::CmdEnviar_Click() {
  if (!perfil_.HayPerfil) return;
  zbt::mail::clsCDOmail oMail;
  PrepararRemitente(perfil_, oMail);
  // Both signals are connected before EnviarMail, or one emitted during the call would be lost.
  // oMail is local, so its connections end with it and a second click does not show each message
  // twice.
  connect(&oMail, &zbt::mail::clsCDOmail::EnvioCompleto, this, [] {
    zbt::ui::message(QStringLiteral("Mensaje enviado"), zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, QString());
  });
  connect(&oMail, &zbt::mail::clsCDOmail::Error, this, [](const QString& descripcion, long numero) {
    zbt::ui::message(descripcion, zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical, QString::number(numero));
  });
  oMail.EnviarMail(TxtDestinatario->text(), txtAsunto->text(), txtMensaje->toPlainText(), TxtAdjunto->text());
}
