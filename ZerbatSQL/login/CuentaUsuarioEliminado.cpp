/*
 * Settles the server account of a user who has been deleted from the company. It first looks the
 * account up through ADOUsuarios, and only when one is found asks whether to drop it from the
 * server. Yes removes the whole account; any other answer withdraws its rights on baseDatos.
 */
#include "ZerbatSQL/login/CuentaUsuarioEliminado.h"

#include <QStringList>

#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/login/AyudasUsuarios.h"
#include "libs/ZbtAdoDB/OcultarClaves.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/vb/Strings.h"

using zbt::ui::Buttons;
using zbt::ui::Icon;
using zbt::vb::kCrLf;

void CuentaDeUsuarioEliminado(const QString& codigo, int nivel, const QString& baseDatos, const QString& servidor) {
  auto cuentas = Programa().ADOUsuarios;
  // Three results: empty when the lookup failed, false when there is no account or none to look
  // for, true when it exists. Level 3, a reserved name or a null cuentas gives false without a
  // query, so the failure message below can use cuentas.
  const std::optional<bool> existe =
      cuentas && !EsCuentaReservada(codigo) && nivel > 3 ? ExisteCuentaServidor(*cuentas, codigo) : false;
  if (!existe)
    AvisarUsuarios(QStringLiteral("No se pudo consultar la cuenta del usuario << %1 >> en el Servidor").arg(codigo) + kCrLf +
                       zbt::ado::OcultarClaves(cuentas->LastErrorDesc()),
                   Icon::Critical);
  // A false result ends here in silence; a failed lookup ends here after its message.
  if (!existe || !*existe) return;
  const QString aviso = QStringList{QStringLiteral("El Usuario << ") + codigo + QStringLiteral(" >> ha sido eliminado exitosamente de esta Empresa "),
                               QStringLiteral("Si desea puede eliminarlo tambien del Servidor << ") + servidor +
                                   QStringLiteral(" >>, pero tenga en cuenta que si hay mas de una Empresa instalada en el "
                                                  "Servidor el usuario << ") +
                                   codigo + QStringLiteral(" >> perderá Acceso a todas las Empresas"),
                               QString(), QStringLiteral("¿Desea eliminarlo tambien del Servidor << ") + servidor + QStringLiteral(" >>?")}
                      .join(kCrLf);
  const bool eliminar = zbt::ui::message(aviso, Buttons::YesNo, Icon::None, QStringLiteral("ADVERTENCIA")) == zbt::ui::Answer::Yes;
  // One of the two steps always runs once the account is found, so declining the question still
  // changes the account.
  const ResultadoCuenta e =
      eliminar ? EliminarCuentaDeUsuario(*cuentas, codigo) : RetirarCuentaDeEmpresa(*cuentas, codigo, baseDatos);
  if (!e.ok)
    AvisarUsuarios((eliminar ? QStringLiteral("No se pudo eliminar el Usuario << %1 >> del Servidor")
                             : QStringLiteral("No se pudieron retirar los privilegios del usuario << %1 >> en esta Empresa"))
                           .arg(codigo) +
                       kCrLf + e.error,
                   Icon::Critical);
}
