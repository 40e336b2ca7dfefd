#include "ZerbatSQL/basedatos/CerrojosPrivados.h"

namespace {

// The secret, one row. The table is made only where it is missing: the
// statement may run inside an open transaction (a user's save), which a
// table made would commit; the row is written only where it is missing, so
// the read that looks for it holds no row of it.
const QString kAsegurarSecreto = QStringLiteral(
    "BEGIN NOT ATOMIC\n"
    "  IF NOT EXISTS (SELECT 1 FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'mysql' AND TABLE_NAME = "
    "'zerbat_cerrojos') THEN\n"
    "    CREATE TABLE IF NOT EXISTS mysql.zerbat_cerrojos (Id TINYINT NOT NULL PRIMARY KEY, Secreto CHAR(64) NOT NULL) "
    "ENGINE=InnoDB;\n"
    "  END IF;\n"
    "  IF NOT EXISTS (SELECT 1 FROM mysql.zerbat_cerrojos WHERE Id = 1) THEN\n"
    "    INSERT IGNORE INTO mysql.zerbat_cerrojos (Id, Secreto) VALUES (1, SHA2(CONCAT(UUID(), RAND(), SYSDATE(6)), 256));\n"
    "  END IF;\n"
    "END");

}  // namespace

QString NombreCerrojoPrivado(const EjecutarCerrojo& ejecutar, const QString& fijoSQL) {
  if (!ejecutar(kAsegurarSecreto)) return fijoSQL;
  // A digest of both: the server takes names of at most 64 characters.
  return QStringLiteral("CONCAT('zerbat.', MD5(CONCAT(%1, '/', (SELECT Secreto FROM mysql.zerbat_cerrojos WHERE Id = 1))))")
      .arg(fijoSQL);
}

QString NombreCerrojoVersion(const EjecutarCerrojo& ejecutar) {
  return NombreCerrojoPrivado(ejecutar, QStringLiteral("CONCAT('zerbat.version.', DATABASE())"));
}

QString NombreCerrojoCuentas(const EjecutarCerrojo& ejecutar) {
  return NombreCerrojoPrivado(ejecutar, QStringLiteral("'zerbat.cuentas_servidor'"));
}
