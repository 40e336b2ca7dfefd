// The users window's view of the count of wrong passwords: who is held now
// and freeing him (sesion/UsuariosRetenidos.h). The server decides who may
// free: the button only spares a level 0 to 3 session a refusal.
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "ZerbatSQL/login/AyudasUsuarios.h"
#include "ZerbatSQL/login/frmUsuarios.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

void frmUsuarios::LeerRetenidos() {
  retenidos_.clear();
  // A company the routine is not in yet (no administrator has logged in
  // since) shows nobody held.
  if (const auto retenidos = UsuariosRetenidos(*entorno_))
    for (const UsuarioRetenido& r : *retenidos) retenidos_.insert(r.usuario.toUpper(), r);
  // The panel is narrow: the whole row shows it, not only its last column.
  for (int i = 0; i < LstUsuarios_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = LstUsuarios_->topLevelItem(i);
    const auto r = retenidos_.constFind(item->text(0).toUpper());
    const bool retenido = r != retenidos_.cend();
    item->setText(2, retenido ? QStringLiteral("Retenido") : QString());
    for (int c = 0; c < 3; ++c) {
      item->setForeground(c, retenido ? QColor(0xb0, 0, 0) : LstUsuarios_->palette().text().color());
      item->setToolTip(c, retenido ? QStringLiteral("Retenido: ") + DescripcionRetenido(*r) : QString());
    }
  }
}

void frmUsuarios::MostrarRetenido() {
  const auto r = retenidos_.constFind(usuarioSeleccionado_.toUpper());
  const bool retenido = r != retenidos_.cend();
  if (retenido) LblRetenido_->setText(QStringLiteral("Retenido: ") + DescripcionRetenido(*r));
  LblRetenido_->setVisible(retenido);
  CmdLiberar_->setVisible(retenido);
}

void frmUsuarios::Liberar() {
  const QString codigo = usuarioSeleccionado_;
  if (!LiberarSiRetenido(codigo)) return;
  EstablecerUsuario(codigo);
}

// In the window's open transaction when there is one (a save of his new
// password): the user is freed only if it commits.
bool frmUsuarios::LiberarSiRetenido(const QString& codigo) {
  if (!retenidos_.contains(codigo.toUpper()) || LiberarUsuario(*entorno_, codigo)) return true;
  AvisarUsuarios(QString::fromUtf8("No se liberó al usuario [%1]").arg(codigo) + QStringLiteral("\r\n") + entorno_->LastErrorDesc());
  return false;
}
