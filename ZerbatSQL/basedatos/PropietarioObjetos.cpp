#include "ZerbatSQL/basedatos/PropietarioObjetos.h"

#include <QRegularExpression>
#include <QSet>

#include "ZerbatSQL/basedatos/ClasesTablas.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/basedatos/ObjetosBaseDatos.h"
#include "ZerbatSQL/basedatos/ValoresQueGobiernan.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/OcultarClaves.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

namespace {

using zbt::ado::IdentificadorSQL;
using zbt::ado::ValorSQL;

QString Rol() { return IdentificadorSQL(kPropietarioObjetos); }

// What the objects need on their database: the views read, the routines and
// triggers read and write its rows and call each other; a trigger fires only
// while its definer holds TRIGGER on its table.
const QString kDerechosEnBase = QStringLiteral("SELECT, INSERT, UPDATE, DELETE, EXECUTE, SHOW VIEW, TRIGGER");

// Whether the session's account may name any definer: the server's
// administrator, who needs no role for it.
bool NombraCualquierDefinidor(zbt::ado::ZbtADO& ed) {
  return DerechosGlobalesDeSesion(ed, {QStringLiteral("SET USER"), QStringLiteral("SUPER")}, false).value_or(0) > 0;
}

}  // namespace

std::optional<int> DerechosGlobalesDeSesion(zbt::ado::ZbtADO& ed, const QStringList& derechos, bool concedibles) {
  QStringList nombres;
  for (const QString& d : derechos) nombres << ValorSQL(d);
  // The account the server took the connection as, written as the catalogue
  // writes its grantees ('user'@'host'; a host holds no "@").
  const QVariant n = ed.Formula(
      QStringLiteral("SELECT COUNT(DISTINCT PRIVILEGE_TYPE) FROM information_schema.USER_PRIVILEGES WHERE PRIVILEGE_TYPE IN "
                     "(%1)%2 AND GRANTEE = CONCAT('''', LEFT(CURRENT_USER(), CHAR_LENGTH(CURRENT_USER()) - LOCATE('@', "
                     "REVERSE(CURRENT_USER()))), '''@''', SUBSTRING_INDEX(CURRENT_USER(), '@', -1), '''')")
          .arg(nombres.join(QStringLiteral(", ")), concedibles ? QStringLiteral(" AND IS_GRANTABLE = 'YES'") : QString()));
  if (!n.isValid()) return std::nullopt;
  return static_cast<int>(n.toLongLong());
}

QString SentenciaSinImportarRechazo(const QString& sentencias) {
  return QStringLiteral("BEGIN NOT ATOMIC\n  DECLARE CONTINUE HANDLER FOR SQLEXCEPTION BEGIN END;\n  %1;\nEND").arg(sentencias);
}

QString SentenciaCrearRol(const QString& rol) {
  const QString nombre = IdentificadorSQL(rol);
  return SentenciaSinImportarRechazo(
      QStringLiteral("IF NOT EXISTS (SELECT 1 FROM mysql.user WHERE User = %1 AND is_role = 'Y') THEN\n"
                     "    CREATE ROLE %2;\n"
                     "    FOR o IN (SELECT DISTINCT Host FROM mysql.user WHERE User = 'root' AND is_role = 'N') DO\n"
                     "      EXECUTE IMMEDIATE CONCAT('GRANT %3 TO ''root''@''', REPLACE(o.Host, '''', ''''''), ''' WITH "
                     "ADMIN OPTION');\n"
                     "    END FOR;\n"
                     "  END IF")
          .arg(ValorSQL(rol), nombre, QString(nombre).replace(u'\'', QStringLiteral("''"))));
}

QString SentenciaCrearPropietario() { return SentenciaCrearRol(kPropietarioObjetos); }

QString SentenciaDerechosPropietario(const QString& baseDatos) {
  return QStringLiteral("GRANT %1 ON %2.* TO %3").arg(kDerechosEnBase, IdentificadorSQL(baseDatos), Rol());
}

bool PrepararPropietario(zbt::ado::ZbtADO& ed, const QString& baseDatos) {
  // A lost connection ends it at once, its error left for the caller: what
  // it was preparing for fails on it too.
  const auto perdida = [&ed](const QString& sentencia) {
    return !ed.ExecuteSQL(sentencia) && zbt::ado::EsConexionPerdida(ed.LastErrorNumber());
  };
  // The login's routines read the server's account list and process list;
  // the guards, which accounts hold the shared accounts' marker, made here
  // with the owner so that a company's first accounts find it.
  if (perdida(SentenciaCrearPropietario()) || perdida(SentenciaCrearRol(kMarcaCuentasCompartidas)) ||
      perdida(SentenciaSinImportarRechazo(QStringLiteral("GRANT SELECT ON mysql.user TO %1;\n  GRANT SELECT ON mysql.roles_mapping "
                                                         "TO %1;\n  GRANT PROCESS ON *.* TO %1")
                                              .arg(Rol()))))
    return false;
  if (!ed.ExecuteSQL(SentenciaDerechosPropietario(baseDatos))) return false;
  if (ed.ExecuteSQL(QStringLiteral("SET ROLE %1").arg(Rol()))) return true;
  return !zbt::ado::EsConexionPerdida(ed.LastErrorNumber()) && NombraCualquierDefinidor(ed);
}

QString SinPropietario(QString texto) {
  static const QRegularExpression clausula(
      QStringLiteral("DEFINER\\s*=\\s*`%1`\\s+").arg(QRegularExpression::escape(kPropietarioObjetos)),
      QRegularExpression::CaseInsensitiveOption);
  return texto.remove(clausula);
}

bool EsPropietario(const QString& definidor) {
  QString d = definidor.trimmed();
  if (d.endsWith(u'@')) d.chop(1);
  if (d.size() > 1 && d.startsWith(u'`') && d.endsWith(u'`')) d = d.mid(1, d.size() - 2);
  return d == kPropietarioObjetos;
}

namespace {

// An object of the database as the server's catalogue has it.
struct ObjetoServidor {
  // Its definer; none for a routine that runs with its caller's rights (SQL
  // SECURITY INVOKER): its caller's session runs whatever it holds.
  QString definidor;
  // The body of a routine or trigger as it was written (a view's the server
  // rewrites, so none is kept); empty when the session may not read it.
  QString cuerpo;
};

// The objects the database has, by "KIND name" (kind in upper case, name in
// lower case: the server's names are not case-sensitive).
bool LeerObjetos(zbt::ado::ZbtADO& ed, const QString& baseDatos, QHash<QString, ObjetoServidor>& objetos) {
  const QString b = ValorSQL(baseDatos);
  zbt::ado::FilasLeidas f;
  if (!ed.LeerFilas(QStringLiteral("SELECT 'VIEW', TABLE_NAME, DEFINER, '' FROM information_schema.VIEWS WHERE TABLE_SCHEMA = %1 "
                                   "UNION ALL SELECT ROUTINE_TYPE, ROUTINE_NAME, IF(SECURITY_TYPE = 'DEFINER', DEFINER, ''), "
                                   "IFNULL(ROUTINE_DEFINITION, '') FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = %1 "
                                   "UNION ALL SELECT 'TRIGGER', TRIGGER_NAME, DEFINER, ACTION_STATEMENT FROM "
                                   "information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = %1")
                        .arg(b),
                    f))
    return false;
  for (const auto& fila : f.filas)
    objetos.insert(fila.at(0).toString().toUpper() + u' ' + fila.at(1).toString().toLower(),
                   {fila.at(2).toString(), fila.at(3).toString()});
  return true;
}

// Whether the database's object is the program's own as its text has it now:
// the owner as definer and, where the server keeps the body as written, that
// body ending the text's creating statement (line ends aside). A guard or a
// routine the text has changed since the database got it is so made again
// by the next privileged login.
bool EsElDelTexto(const ObjetoServidor& o, const ObjetoDelTexto& texto) {
  if (!EsPropietario(o.definidor)) return false;
  const auto limpio = [](QString t) { return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed(); };
  return o.cuerpo.isEmpty() || limpio(texto.texto).endsWith(limpio(o.cuerpo));
}

bool EsRutina(const QString& clase) { return clase == QLatin1String("PROCEDURE") || clase == QLatin1String("FUNCTION"); }

}  // namespace

QStringList RutinasAjenas(zbt::ado::ZbtADO& ed, const QString& baseDatos, bool& leidas) {
  QHash<QString, ObjetoServidor> objetos;
  leidas = LeerObjetos(ed, baseDatos, objetos);
  QStringList ajenas;
  if (!leidas) return ajenas;
  for (const ObjetoDelTexto& o : ObjetosDelPrograma()) {
    if (!EsRutina(o.clase)) continue;
    const auto hay = objetos.constFind(o.clase + u' ' + o.nombre.toLower());
    if (hay != objetos.cend() && !EsPropietario(hay->definidor) && !ajenas.contains(o.clase + u' ' + o.nombre))
      ajenas << o.clase + u' ' + o.nombre;
  }
  return ajenas;
}

namespace {

// The rights to run one routine, as statements that give them again once
// it is made anew (the server takes them with the routine it drops). Only
// EXECUTE comes back: whoever made a routine the program makes again held
// ALTER ROUTINE on it, and keeping that would let him replace it again.
QStringList DerechosDeRutina(zbt::ado::ZbtADO& ed, const QString& baseDatos, const QString& clase, const QString& nombre) {
  zbt::ado::FilasLeidas f;
  if (!ed.LeerFilas(QStringLiteral("SELECT User, Host, Proc_priv FROM mysql.procs_priv WHERE Db = %1 AND Routine_name = %2 AND "
                                   "Routine_type = %3")
                        .arg(ValorSQL(baseDatos), ValorSQL(nombre), ValorSQL(clase)),
                    f))
    return {};
  QStringList s;
  for (const auto& fila : f.filas) {
    if (!fila.at(2).toString().split(u',', Qt::SkipEmptyParts).contains(QStringLiteral("Execute"))) continue;
    s << QStringLiteral("GRANT EXECUTE ON %1 %2.%3 TO %4@%5")
             .arg(clase, IdentificadorSQL(baseDatos), IdentificadorSQL(nombre), ValorSQL(fila.at(0).toString()),
                  ValorSQL(fila.at(1).toString()));
  }
  return s;
}

}  // namespace

QStringList CrearTablasQueFaltan(zbt::ado::ZbtADO& ed, const QString& baseDatos, QStringList* hechas) {
  QStringList fallas;
  zbt::ado::FilasLeidas hay;
  if (!ed.LeerFilas(QStringLiteral("SELECT LOWER(TABLE_NAME) FROM information_schema.TABLES WHERE TABLE_SCHEMA = %1")
                        .arg(ValorSQL(baseDatos)),
                    hay)) {
    fallas << QStringLiteral("TABLE: %1").arg(zbt::ado::OcultarClaves(ed.LastErrorDesc()));
    return fallas;
  }
  QSet<QString> existen;
  for (const auto& fila : hay.filas) existen.insert(fila.at(0).toString());
  // A missing version table is what the version check found (an upgrade
  // undone drops it so that the company is refused until it is mended): an
  // empty one would pass that check as a company of this version.
  for (const ValorQueGobierna& v : ValoresQueGobiernan())
    if (v.uso == UsoValor::Version || v.uso == UsoValor::Cerrojo) existen.insert(QString::fromLatin1(v.tabla).toLower());
  for (const TablaEsquema& t : TablasEsquema()) {
    if (existen.contains(t.nombre.toLower())) continue;
    if (!ed.ExecuteSQL(t.sentencia))
      fallas << QStringLiteral("TABLE %1: %2").arg(t.nombre, zbt::ado::OcultarClaves(ed.LastErrorDesc()));
    else if (hechas)
      *hechas << t.nombre;
  }
  return fallas;
}

ReparacionObjetos RepararObjetosEmpresa(zbt::ado::ZbtADO& ed, const QString& baseDatos) {
  ReparacionObjetos r;
  QHash<QString, ObjetoServidor> objetos;
  if (!PrepararPropietario(ed, baseDatos)) {
    // The server may have refused nothing: the account just does not hold the owner.
    const QString error = zbt::ado::OcultarClaves(ed.LastErrorDesc());
    r.fallas << QString::fromUtf8("La cuenta de la sesión no puede hacer los objetos a nombre de %1").arg(kPropietarioObjetos) +
                    (error.isEmpty() ? QString() : QStringLiteral(": ") + error);
    return r;
  }
  if (!LeerObjetos(ed, baseDatos, objetos)) {
    r.fallas << zbt::ado::OcultarClaves(ed.LastErrorDesc());
    return r;
  }
  // The tables the login's routines write, which a privileged login calls
  // right after this: a company made before them gets them first.
  for (const char* tabla : {"intentos_ingreso"}) {
    QString crear = SentenciaTablaEsquema(QLatin1String(tabla));
    crear.replace(QRegularExpression(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+"), QRegularExpression::CaseInsensitiveOption),
                  QStringLiteral("CREATE TABLE IF NOT EXISTS "));
    if (!ed.ExecuteSQL(crear))
      r.fallas << QStringLiteral("TABLE %1: %2").arg(QLatin1String(tabla), zbt::ado::OcultarClaves(ed.LastErrorDesc()));
  }
  QSet<QString> vistos;
  for (const ObjetoDelTexto& o : ObjetosDelPrograma()) {
    const QString clave = o.clase + u' ' + o.nombre.toLower();
    if (vistos.contains(clave)) continue;
    vistos.insert(clave);
    const auto hay = objetos.constFind(clave);
    if (hay != objetos.cend() && EsElDelTexto(*hay, o)) continue;
    const QStringList derechos = EsRutina(o.clase) ? DerechosDeRutina(ed, baseDatos, o.clase, o.nombre) : QStringList();
    QStringList sentencias;
    for (const auto& s : SentenciasObjetos({o.nombre}, true)) sentencias << s.texto;
    sentencias << derechos;
    qsizetype fallida = -1;
    for (qsizetype i = 0; i < sentencias.size() && fallida < 0; ++i) {
      if (ed.ExecuteSQL(sentencias.at(i))) continue;
      r.fallas << QStringLiteral("%1 %2: %3").arg(o.clase, o.nombre, zbt::ado::OcultarClaves(ed.LastErrorDesc()));
      fallida = i;
    }
    if (fallida < 0) r.rehechos << o.clase + u' ' + o.nombre;
    // Another's routine stays so only when even its drop, the first
    // statement, was refused; after that it is gone or the owner's.
    if (EsRutina(o.clase) && hay != objetos.cend() && !EsPropietario(hay->definidor) && fallida == 0)
      r.ajenas << o.clase + u' ' + o.nombre;
  }
  // What it left alone is the owner's already.
  r.leidas = true;
  return r;
}
