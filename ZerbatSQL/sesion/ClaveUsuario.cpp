#include "ZerbatSQL/sesion/ClaveUsuario.h"

#include "ZerbatSQL/contexto/Programa.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/DigestoClave.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/Recordset.h"

ConsultaClave ComprobarClaveUsuario(zbt::ado::ZbtADO& ed, const QString& usuario, const QString& clave) {
  const QVariant rutina = ed.Formula(QStringLiteral("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = "
                                                    "DATABASE() AND ROUTINE_NAME = 'ingreso_clave_usuario'"));
  if (!rutina.isValid()) return {};
  const QString comparacion = rutina.toInt() > 0 ? QStringLiteral("ingreso_clave_usuario(IdUsuario, %1)")
                                                 : QStringLiteral("IF(Password = %1, -1, 0)");
  const auto rs = ed.OpenRS(QStringLiteral("SELECT IdUsuario, Nivel, Activo, %1 AS Clave FROM usuarios WHERE IdUsuario = %2")
                                .arg(comparacion.arg(zbt::ado::ValorSQL(zbt::ado::DigestoClave(clave))),
                                     zbt::ado::ValorSQL(usuario.trimmed())));
  if (!rs) return {};
  if (rs->recordCount() == 0) return {true, std::nullopt};
  rs->moveFirst();
  // The level is the one of the row whose password matched. The comparison
  // tells only whether some row of that name holds the password, so a name
  // with two rows (the users' table lost its key) matches none: the second
  // row could otherwise lend its password to the first one's level.
  const int veredicto = rs->value(u"Clave").toInt();  // -1 matches, 1 too many wrong ones lately
  const bool unica = rs->recordCount() == 1;
  return {true, ClaveUsuario{rs->value(u"IdUsuario").toString(), rs->value(u"Nivel"), rs->value(u"Activo"),
                             unica && veredicto == -1, veredicto == 1, unica}};
}

bool ClaveProbadaPorSuCuenta(const QString& usuario, const QString& clave, const QString& baseDatos) {
  const auto& p = Programa();
  zbt::ado::ZbtADO cuenta;
  zbt::ado::ConexionPtr cn;
  if (usuario.trimmed().isEmpty() ||
      !cuenta.AbrirCN(cn, zbt::ado::kMySQL50, p.ServidorBD, QString(), usuario.trimmed(), clave, p.PuertoBD))
    return false;
  // A count another connection holds stays as it is: the password is proved.
  cuenta.ExecuteSQL(QStringLiteral("SET STATEMENT innodb_lock_wait_timeout = 5 FOR DELETE FROM %1.intentos_ingreso WHERE "
                                   "Usuario = %2")
                        .arg(zbt::ado::IdentificadorSQL(baseDatos), zbt::ado::ValorSQL(usuario.trimmed())));
  return true;
}

QString DemasiadosIntentos(const QString& usuario) {
  return QStringLiteral("Demasiados intentos con una clave errada para el usuario [%1]: por seguridad no se acepta "
                        "ninguna clave suya por unos minutos. Espere y vuelva a intentarlo.")
      .arg(usuario.trimmed());
}
