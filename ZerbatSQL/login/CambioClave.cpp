#include "ZerbatSQL/login/CambioClave.h"

#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/Recordset.h"

namespace {

using zbt::ado::ValorSQL;

// An account changes its own password without any right on the server's
// account tables.
QString SentenciaCuenta(const QString& usuario, const QString& clave) {
  return QStringLiteral("SET PASSWORD FOR %1@'%' = PASSWORD(%2)").arg(ValorSQL(usuario), ValorSQL(clave));
}

}  // namespace

ResultadoCambioClave VerificarClaveActual(zbt::ado::ZbtADO& ed, const CambioClave& c) {
  const auto rs = ed.OpenRS(QStringLiteral("SELECT IF(Password = PASSWORD(%1), -1, 0) AS Clave FROM usuarios WHERE IdUsuario = %2")
                                .arg(ValorSQL(c.actual), ValorSQL(c.usuario)),
                            1, 3, false, true);
  if (!rs) return ResultadoCambioClave::FallaLectura;
  if (rs->recordCount() == 0) return ResultadoCambioClave::ClaveActualErrada;
  rs->moveFirst();
  return rs->value(0).toInt() == -1 ? ResultadoCambioClave::Cambiada : ResultadoCambioClave::ClaveActualErrada;
}

ResultadoCambioClave CambiarClave(zbt::ado::ZbtADO& ed, zbt::ado::ZbtADO* cuenta, const CambioClave& c, QString& error) {
  const bool conCuenta = c.nivel > 3;
  zbt::ado::TransaccionADO t(ed);
  if (!t.Iniciada() ||
      !ed.ExecuteSQL(QStringLiteral("UPDATE usuarios SET Password = PASSWORD(%1)\r\nWHERE IdUsuario = %2;")
                         .arg(ValorSQL(c.nueva), ValorSQL(c.usuario)))) {
    error = ed.LastErrorDesc();
    return ResultadoCambioClave::FallaFila;
  }
  if (conCuenta && (!cuenta || !cuenta->ExecuteSQL(SentenciaCuenta(c.usuario, c.nueva)))) {
    error = cuenta ? cuenta->LastErrorDesc() : QString();
    return ResultadoCambioClave::FallaCuenta;
  }
  if (!t.Confirmar()) {
    error = ed.LastErrorDesc();
    if (conCuenta && !cuenta->ExecuteSQL(SentenciaCuenta(c.usuario, c.actual)))
      error += QStringLiteral("\r\n") + cuenta->LastErrorDesc();
    return ResultadoCambioClave::FallaConfirmacion;
  }
  return ResultadoCambioClave::Cambiada;
}
