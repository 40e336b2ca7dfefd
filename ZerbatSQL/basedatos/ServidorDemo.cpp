/*
 * Decides whether the demo company may be made on a given host and which passwords its accounts
 * get. MotivoSinDemo first asks EsServidorLocal; only for another machine does it look for a given
 * password for each personal user, and it names the missing ones together with their variables.
 * ClaveDemo does not look at the host, so the refusal has to be asked for before the accounts are
 * made.
 */
#include "ZerbatSQL/basedatos/ServidorDemo.h"

#include <arpa/inet.h>

#include <cstring>

#include "platform/settings/UserSettings.h"

const QStringList& UsuariosPersonalesDemo() {
  static const QStringList usuarios{QStringLiteral("GERENTE"), QStringLiteral("CONTADOR")};
  return usuarios;
}

bool EsServidorLocal(const QString& host) {
  QString h = host.trimmed();
  // A fully qualified name may end in a dot: "localhost." is compared as "localhost".
  if (h.endsWith(u'.')) h.chop(1);
  if (h.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  // An IPv6 address may come in brackets, "[::1]"; inet_pton only reads it bare.
  if (h.startsWith(u'[') && h.endsWith(u']')) h = h.mid(1, h.size() - 2);
  const QByteArray texto = h.toLatin1();
  unsigned char v4[4];
  if (inet_pton(AF_INET, texto.constData(), v4) == 1) return v4[0] == 127;
  unsigned char v6[16];
  if (inet_pton(AF_INET6, texto.constData(), v6) != 1) return false;
  static const unsigned char uno[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  static const unsigned char mapeada[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  return std::memcmp(v6, uno, 16) == 0 || (std::memcmp(v6, mapeada, 12) == 0 && v6[12] == 127);
}

namespace {

// The environment variable that gives a demo user's password.
QString VariableClave(const QString& usuario) { return QStringLiteral("ZBT_DEMO_CLAVE_") + usuario.toUpper(); }

}  // namespace

QString ClaveDemoDada(const QString& usuario) {
  const QString entorno = qEnvironmentVariable(VariableClave(usuario).toLatin1().constData());
  // A variable that is set but empty counts as not given, and the settings are read.
  if (!entorno.isEmpty()) return entorno;
  return zbt::settings::GetSetting(QStringLiteral("ZerbatSQL"), QStringLiteral("EmpresaDemo"), usuario, QString());
}

QString ClaveDemo(const QString& usuario) {
  const QString dada = ClaveDemoDada(usuario);
  return dada.isEmpty() ? usuario.toLower() : dada;
}

QString MotivoSinDemo(const QString& host) {
  if (EsServidorLocal(host)) return {};
  QStringList faltan;
  // One missing password is enough to refuse.
  for (const QString& u : UsuariosPersonalesDemo())
    if (ClaveDemoDada(u).isEmpty()) faltan << u;
  if (faltan.isEmpty()) return {};
  QStringList variables;
  for (const QString& u : faltan) variables << VariableClave(u);
  return QString::fromUtf8("El servidor [%1] no está en este equipo: la empresa de demostración crearía a %2 con las "
                           "claves publicadas, y GERENTE (nivel 5) administra todo el servidor. Dé sus claves en la "
                           "configuración (sección EmpresaDemo) o en %3, o cree la demostración en un servidor local. No se "
                           "creó nada.")
      .arg(host, faltan.join(QStringLiteral(", ")), variables.join(QStringLiteral(", ")));
}
