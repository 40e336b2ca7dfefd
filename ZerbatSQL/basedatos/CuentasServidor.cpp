#include "ZerbatSQL/basedatos/CuentasServidor.h"

#include <QMap>
#include <QVariant>
#include <algorithm>
#include <optional>

#include "ZerbatSQL/basedatos/CerrojosPrivados.h"
#include "ZerbatSQL/basedatos/ClasesTablas.h"
#include "ZerbatSQL/basedatos/ObjetosBaseDatos.h"
#include "ZerbatSQL/basedatos/PropietarioObjetos.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/Conexion.h"
#include "libs/ZbtAdoDB/DigestoClave.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/OcultarClaves.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/settings/UserSettings.h"

namespace {

// Names and passwords enter the statements through the one quoting helper.
QString literal(const QString& texto) { return zbt::ado::ValorSQL(texto); }
QString identificador(const QString& nombre) { return zbt::ado::IdentificadorSQL(nombre); }
QString cuentaSql(const QString& usuario) { return literal(usuario) + QStringLiteral("@'%'"); }

struct Incorporada {
  const char* cuenta;
  const char* claveOmision;  // none: only the installation's own
  PerfilCuenta perfil;
};

// The program's own passwords, used while the settings do not name others.
// The guest and the shared level accounts are narrow; the built-in
// administrator holds the server-wide rights of level 5, so no password that
// ships with the program opens it: its password is the installation's.
const Incorporada kIncorporadas[] = {
    {"Invitado", "zbt35invita", PerfilCuenta::Invitado},
    {"Admin", nullptr, PerfilCuenta::Administrador},
    {"Nivel0", "Nv0Zbt", PerfilCuenta::Nivel0},
    {"Nivel1", "Nv1Zb", PerfilCuenta::Nivel1},
    {"Nivel2", "Nv2Zbt", PerfilCuenta::Nivel2},
    {"Nivel3", "Nv3Zbt", PerfilCuenta::Nivel3},
};

// The table that keeps the users' password digests, and its digest column.
const QString kTablaClaves = QStringLiteral("usuarios");
// The trigger of the server's guard on the writes of usuarios (the objects
// text): a company that has it lets only administrators write levels 4 and 5.
const QString kGuardiaUsuarios = QStringLiteral("tri_usuarios_bu");

// The level accounts (the shared ones of levels 0 to 3, the personal ones
// of level 4) hold their rights table by table, as the program's table of
// who writes what says (ClasesTablas.h): a right on the whole company would
// reach every table the program did not think of, and a table grant only
// adds to it. Their passwords ship with the program (level 4's does not, but
// a manager's account is no administrator), so they read every table and
// view but the columns a line hides (the users' password digests, the mail
// passwords), column by column there; the login's routine and the checks of
// a typed password compare the digests with the rights of the routine's
// definer. The shared accounts write the business data and, of the steering
// tables, only those a line lets them write (rows a guard lets by); level 4
// writes every table. Level 4 alters the tables it writes, but none whose
// columns a line hides (a level column dropped and added again with 5 as
// its default would write levels past the guard on its rows, which sees only
// row writes). No shared account alters a table: no window of theirs does
// (the columns an older company lacks are added at the login of a manager),
// and with ALTER a business table's key to a steering table would hold back
// an administrator's deletes there, or another engine lose its rows at the
// server's next start. No level account makes a real table, nor an index or
// a key on a table it does not alter (no CREATE, INDEX or REFERENCES on the
// company): a key dropped or a table of its own with a cascading foreign key
// would reach the rows of a steering table past their guards. The server keeps a grant on a table that is created later
// from nobody: the next privileged login (or a company creation, a restore,
// a year close) gives it, as it gives every one. A table the program does
// not know is read, and written by none of them.
bool LeePorTablas(PerfilCuenta perfil) {
  return perfil != PerfilCuenta::Administrador && perfil != PerfilCuenta::Invitado;
}

// The profiles of the accounts that run levels 0 to 3 (the shared ones, or
// any other given their rights): they hold the marker the guards read.
bool EsPerfilCompartido(PerfilCuenta perfil) {
  return perfil == PerfilCuenta::Nivel0 || perfil == PerfilCuenta::Nivel1 || perfil == PerfilCuenta::Nivel2 ||
         perfil == PerfilCuenta::Nivel3;
}

// A steering table the levels write in part, whose rows the guards watch.
bool EscritaEnParte(const ClaseTabla& clase) {
  return clase.escritura == EscrituraTabla::Filas || clase.escritura == EscrituraTabla::GuardiaPropia;
}

// The rights of a level profile on one table or view, in the order the
// server's catalogue keeps them; without SELECT where a column is hidden
// (its reading then goes column by column). Empty: nothing on the table.
// guardada: a table written in part has its guards in place; without them
// the shared profiles only read it, as a steering table.
QString derechosEnTabla(PerfilCuenta perfil, const std::optional<ClaseTabla>& clase, bool guardada = true) {
  if (!clase) return QStringLiteral("SELECT");
  if (!guardada && EsPerfilCompartido(perfil) && EscritaEnParte(*clase)) {
    ClaseTabla leida = *clase;
    leida.escritura = EscrituraTabla::Propia;
    return derechosEnTabla(perfil, leida);
  }
  const bool propia = perfil == PerfilCuenta::Nivel4;
  // The login's own tables: a shared account that read them could hold
  // their rows, and with them every login of its levels.
  if (!propia && clase->escritura == EscrituraTabla::Ingreso) return {};
  const bool escribe = propia || (clase->escritura != EscrituraTabla::Propia && clase->escritura != EscrituraTabla::Ingreso);
  const bool oculta = clase->columnaOculta != nullptr;
  const bool altera = propia && !oculta;
  QStringList d;
  if (!oculta) d << QStringLiteral("SELECT");
  if (escribe) d << QStringLiteral("INSERT");
  if (escribe && perfil != PerfilCuenta::Nivel0) d << QStringLiteral("UPDATE") << QStringLiteral("DELETE");
  if (altera) d << QStringLiteral("ALTER");
  return d.join(QStringLiteral(", "));
}

// An expression over a table name (`columna`) of the database `baseDatos`
// that gives the profile's rights on that table, as a list of rights (the
// GRANT's) or in the form the catalogue writes them
// (mysql.tables_priv.Table_priv). A shared profile writes a table written
// in part only while the server has its guards as the program writes them
// now: a company whose guards are missing (an older one, an objects step
// that failed, a restore that makes them last) is read until they are back,
// and the next renewal gives the writes again.
QString derechosDeTablaSql(PerfilCuenta perfil, const QString& columna, bool catalogo, const QString& baseDatos) {
  const auto forma = [catalogo](QString d) {
    return literal(catalogo ? d.replace(QStringLiteral(", "), QStringLiteral(",")).toLower() : d);
  };
  QMap<QString, QStringList> porDerechos;
  for (const ClaseTabla& c : ClasesTablas()) {
    const QString derechos = forma(derechosEnTabla(perfil, c));
    const QString sinGuardias = forma(derechosEnTabla(perfil, c, false));
    const QString caso = derechos == sinGuardias
                             ? derechos
                             : QStringLiteral("IF(%1, %2, %3)")
                                   .arg(GuardiasEnSuLugarSql(QLatin1String(c.tabla), baseDatos), derechos, sinGuardias);
    porDerechos[caso] << literal(QLatin1String(c.tabla));
  }
  QString casos;
  for (auto i = porDerechos.cbegin(); i != porDerechos.cend(); ++i)
    casos += QStringLiteral(" WHEN LOWER(%1) COLLATE utf8mb3_general_ci IN (%2) THEN %3")
                 .arg(columna, i.value().join(QStringLiteral(", ")), i.key());
  for (const ClaseTabla& p : PatronesTablas())
    casos += QStringLiteral(" WHEN LOWER(%1) COLLATE utf8mb3_general_ci LIKE %2 ESCAPE '!' THEN %3")
                 .arg(columna, literal(QLatin1String(p.tabla)), forma(derechosEnTabla(perfil, p)));
  return QStringLiteral("CASE%1 ELSE %2 END").arg(casos, forma(derechosEnTabla(perfil, std::nullopt)));
}

// The tables whose columns the level accounts read one by one, and the
// column each hides, as a condition over information_schema.COLUMNS.
QString columnasLeidasSql() {
  QStringList partes;
  for (const ClaseTabla& c : ClasesTablas())
    if (c.columnaOculta)
      partes << QStringLiteral("(TABLE_NAME = %1 AND COLUMN_NAME <> %2)")
                    .arg(literal(QLatin1String(c.tabla)), literal(QLatin1String(c.columnaOculta)));
  return partes.join(QStringLiteral(" OR "));
}

// Rights on the company database by profile, from the least to the most;
// the level profiles' reading and writing come table by table (LeePorTablas):
// on the whole company they only make temporary tables, read the views'
// definitions and run the company's routines. A temporary table takes no
// right of its own (the server checks none on a table its session made), so
// its name is granted nothing: a right on a name no table has yet comes
// only with CREATE, which would let the account make a real table there.
// They lock no table: the program never does, and a table locked for reading
// by a shared account (sesiones, usuarios) would hold every login, root's
// too, until it let go.
// No level profile makes, alters or drops a view, a routine or a trigger:
// the company's objects run in the sessions of its administrators, and an
// object made by an account whose password ships with the program would
// run its maker's statements with their rights (a routine of the login made
// again as SQL SECURITY INVOKER, a view that writes through to the server's
// tables). The company's objects are the program's own (its objects text).
QString derechosBase(PerfilCuenta perfil) {
  switch (perfil) {
    case PerfilCuenta::Nivel0:
    case PerfilCuenta::Nivel1:
    case PerfilCuenta::Nivel2:
    case PerfilCuenta::Nivel3:
    case PerfilCuenta::Nivel4: return QStringLiteral("CREATE TEMPORARY TABLES, SHOW VIEW, EXECUTE");
    case PerfilCuenta::Administrador: return QStringLiteral("ALL PRIVILEGES");
    case PerfilCuenta::Invitado: break;
  }
  return {};
}

// One account on one database, in every form the statements need.
struct Destino {
  QString usuario;
  QString baseDatos;
  QString cuenta() const { return cuentaSql(usuario); }
  QString base() const { return identificador(baseDatos); }
};

// One statement the server runs for every row `o` of a query, in one round
// trip: `texto` is an expression over the row that gives the statement.
// The rows are read whole before the first statement runs (UNION, DISTINCT),
// since the statements change the account tables the query may read.
QString PorCadaFila(const QString& consulta, const QString& texto) {
  return QStringLiteral("BEGIN NOT ATOMIC\n  FOR o IN (%1) DO\n    EXECUTE IMMEDIATE %2;\n  END FOR;\nEND").arg(consulta, texto);
}

// A name of the row, as a quoted identifier inside the text being composed.
QString NombreDeFila(const char* columna) {
  return QStringLiteral("CONCAT('`', REPLACE(o.%1, '`', '``'), '`')").arg(QLatin1String(columna));
}

// The account's grants on tables and columns of the database (none of the
// catalogue's compares is case-sensitive, like the names themselves).
// conservar: a level profile whose table rights (derechosPorTabla) are left
// where a table other than usuarios holds exactly them, since the profile
// gives them again anyway.
QString sentenciaQuitarTablas(const Destino& d, std::optional<PerfilCuenta> conservar) {
  QString consulta = QStringLiteral(
                         "SELECT DISTINCT p.Table_name t FROM mysql.tables_priv p WHERE p.User = %1 AND p.Host = '%' AND "
                         "p.Db COLLATE utf8mb3_general_ci = %2")
                         .arg(literal(d.usuario), literal(d.baseDatos));
  if (conservar)
    consulta += QStringLiteral(" AND NOT (LOWER(p.Table_priv) = %1 AND p.Column_priv = '')")
                    .arg(derechosDeTablaSql(*conservar, QStringLiteral("p.Table_name"), true, d.baseDatos));
  return PorCadaFila(consulta, QStringLiteral("CONCAT('REVOKE ALL PRIVILEGES ON ', %1, %2, ' FROM ', %3)")
                                   .arg(literal(d.base() + u'.'), NombreDeFila("t"), literal(d.cuenta())));
}

// The account's grants on single routines of the database: the server gives
// a routine's maker EXECUTE and ALTER ROUTINE on it, so an account that made
// routines when its level still could would keep altering and dropping them.
QString sentenciaQuitarRutinas(const Destino& d) {
  const QString consulta = QStringLiteral(
                               "SELECT DISTINCT p.Routine_type k, p.Routine_name r, p.Proc_priv v FROM mysql.procs_priv p "
                               "WHERE p.User = %1 AND p.Host = '%' AND p.Db COLLATE utf8mb3_general_ci = %2 AND p.Proc_priv <> ''")
                               .arg(literal(d.usuario), literal(d.baseDatos));
  return PorCadaFila(consulta, QStringLiteral("CONCAT('REVOKE ', REPLACE(REPLACE(o.v, 'Grant', 'GRANT OPTION'), ',', ', '), ' ON ', "
                                              "o.k, ' ', %1, %2, ' FROM ', %3)")
                                   .arg(literal(d.base() + u'.'), NombreDeFila("r"), literal(d.cuenta())));
}

// The table rights of a level profile: on every table and view that does
// not hold them yet, and the reading of every column of the tables whose
// columns are read one by one but the column each hides.
QString sentenciaLeerPorTablas(const Destino& d, PerfilCuenta perfil) {
  const QString base = literal(d.baseDatos);
  const QString derechos = derechosDeTablaSql(perfil, QStringLiteral("t.TABLE_NAME"), false, d.baseDatos);
  const QString consulta =
      QStringLiteral(
          "SELECT t.TABLE_NAME t, NULL c, %4 r FROM information_schema.TABLES t WHERE t.TABLE_SCHEMA = %1 AND %4 <> '' "
          "AND NOT EXISTS (SELECT 1 FROM mysql.tables_priv p WHERE p.User = %2 AND p.Host = '%' AND p.Db COLLATE "
          "utf8mb3_general_ci = %1 AND p.Table_name COLLATE utf8mb3_general_ci = t.TABLE_NAME AND LOWER(p.Table_priv) = %5 "
          "AND p.Column_priv = '') "
          "UNION SELECT TABLE_NAME, COLUMN_NAME, '' FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = %1 AND (%3)")
          .arg(base, literal(d.usuario), columnasLeidasSql(), derechos,
               derechosDeTablaSql(perfil, QStringLiteral("t.TABLE_NAME"), true, d.baseDatos));
  return PorCadaFila(consulta, QStringLiteral("CONCAT(IF(o.c IS NULL, CONCAT('GRANT ', o.r), CONCAT('GRANT SELECT (', %1, ')')), "
                                              "' ON ', %2, %3, ' TO ', %4)")
                                   .arg(NombreDeFila("c"), literal(d.base() + u'.'), NombreDeFila("t"), literal(d.cuenta())));
}

// What the personal accounts of level 5 and the built-in Admin hold on the
// whole server, with grant option. In effect this makes them administrators
// of the server: INSERT and UPDATE on *.* reach the server's own account
// tables (mysql.global_priv among them) and RELOAD makes the server apply
// what was written there, so a level-5 account can give any account, itself
// included, any right. Level 5 is the server's administrator, and only
// people trusted with the whole server are given it. The restore and the
// year close create a company database under a name of the user's choice
// and run as that user:
//  - CREATE: the database and its tables; DROP, ALTER, INDEX, REFERENCES: an
//    existing database's objects made again, the new year's period defaults,
//    the keys of the tables;
//  - INSERT, UPDATE, DELETE: the rows restored or carried over, the opening
//    documents and their numbering;
//  - SELECT: the new database read (its views check the columns they read,
//    the accounts step reads its users) and the login routine it gets, which
//    runs with its creator's rights and joins the server's account list;
//  - CREATE VIEW, SHOW VIEW, CREATE ROUTINE, ALTER ROUTINE, EXECUTE, TRIGGER:
//    its views, routines and triggers, dropped and made again;
//  - CREATE TEMPORARY TABLES, LOCK TABLES, EVENT, DELETE HISTORY, with the
//    grant option: every account gets its rights on the new database by
//    GRANT, which the server lets only a holder of those rights give, and the
//    rights an account had there are taken back with REVOKE ALL, which it
//    lets only a holder of every right of that level run;
//  - CREATE USER, RELOAD, PROCESS: what an administrator had before, the
//    accounts made and dropped, and the process list the session registry
//    of a company it created reads.
// SUPER, FILE, SHUTDOWN, replication and the binary logs are not given by
// name, since the program needs none of them; that does not keep them from
// a level-5 account, which can write them into the account tables as said.
const QString kDerechosServidor = QStringLiteral(
    "SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, REFERENCES, INDEX, ALTER, CREATE TEMPORARY TABLES, LOCK TABLES, "
    "EXECUTE, CREATE VIEW, SHOW VIEW, CREATE ROUTINE, ALTER ROUTINE, EVENT, TRIGGER, DELETE HISTORY, CREATE USER, "
    "RELOAD, PROCESS");

// A statement that only the server's administrator may run (REVOKE ALL on
// the whole server): a level-5 account, refused, goes on with the next one.
QString SiElServidorLoPermite(const QString& sentencia) {
  return QStringLiteral("BEGIN NOT ATOMIC\n  DECLARE CONTINUE HANDLER FOR 1045, 1227 BEGIN END;\n  %1;\nEND").arg(sentencia);
}

// Every server-wide right the account holds, whatever gave it: what a level-5
// account holds, by name (so that account can take it back), and first the
// rest (an older repair gave the built-in accounts all of them), which only
// the server's administrator can take back; and the role that owns the
// companies' objects, which only an administrator may hold. The server
// accepts these revokes also where there is nothing to take back.
// marcada: the account keeps the shared accounts' marker (its profile is
// of levels 0 to 3); any other loses it.
QStringList sentenciasQuitarGlobales(const QString& cuenta, bool marcada = false) {
  QStringList s{SiElServidorLoPermite(QStringLiteral("REVOKE ALL PRIVILEGES ON *.* FROM %1").arg(cuenta)),
                QStringLiteral("REVOKE %1 ON *.* FROM %2").arg(kDerechosServidor, cuenta),
                QStringLiteral("REVOKE GRANT OPTION ON *.* FROM %1").arg(cuenta),
                SentenciaSinImportarRechazo(QStringLiteral("REVOKE %1 FROM %2").arg(identificador(kPropietarioObjetos), cuenta))};
  if (!marcada)
    s << SentenciaSinImportarRechazo(QStringLiteral("REVOKE %1 FROM %2").arg(identificador(kMarcaCuentasCompartidas), cuenta));
  return s;
}

// The marker of the accounts of levels 0 to 3, made when the server lacks
// it and given before any of the account's rights: a refusal stops the
// renewal there, and an account that writes what the guards watch never
// goes unmarked.
// An account that held it to give it (an administrator lowered) keeps it
// without its admin option, which the guards read as an administrator's.
QStringList sentenciasMarcar(const QString& cuenta) {
  const QString marca = identificador(kMarcaCuentasCompartidas);
  return {SentenciaCrearRol(kMarcaCuentasCompartidas), QStringLiteral("GRANT %1 TO %2").arg(marca, cuenta),
          SentenciaSinImportarRechazo(QStringLiteral("REVOKE ADMIN OPTION FOR %1 FROM %2").arg(marca, cuenta))};
}

// The server-wide rights of an administrator profile, given before anything
// is taken back: the account that runs this may be the one it renews, and
// it must never be left without the rights it grants with. What it holds
// beyond them only the server's administrator takes back, and never from the
// account running the statements.
// The role that owns the companies' objects comes with them, with its admin
// option, so the administrator makes the objects of a restore or a year
// close the owner's and hands the role on to the administrators it saves.
QStringList sentenciasGlobalesAdministrador(const Destino& d) {
  const QString cuenta = d.cuenta();
  const QString otorgar = QStringLiteral("GRANT %1 ON *.* TO %2 WITH GRANT OPTION").arg(kDerechosServidor, cuenta);
  return {otorgar,
          SiElServidorLoPermite(QStringLiteral("IF CURRENT_USER() <> %1 THEN\n    REVOKE ALL PRIVILEGES ON *.* FROM "
                                               "%2;\n    %3;\n  END IF")
                                    .arg(literal(d.usuario + QStringLiteral("@%")), cuenta, otorgar)),
          SentenciaCrearPropietario(),
          SentenciaSinImportarRechazo(
              QStringLiteral("GRANT %1 TO %2 WITH ADMIN OPTION").arg(identificador(kPropietarioObjetos), cuenta)),
          SentenciaCrearRol(kMarcaCuentasCompartidas),
          SentenciaSinImportarRechazo(
              QStringLiteral("GRANT %1 TO %2 WITH ADMIN OPTION").arg(identificador(kMarcaCuentasCompartidas), cuenta))};
}

// Drops what the account had on one database, its grants on tables and
// columns too: a grant is given first so that the revokes always find one
// (the server refuses to revoke what is not there).
QStringList sentenciasQuitarDerechos(const Destino& d, std::optional<PerfilCuenta> conservar = std::nullopt) {
  const QString base = d.base(), cuenta = d.cuenta();
  return {QStringLiteral("GRANT SELECT ON %1.* TO %2").arg(base, cuenta),
          QStringLiteral("REVOKE GRANT OPTION ON %1.* FROM %2").arg(base, cuenta),
          QStringLiteral("REVOKE ALL PRIVILEGES ON %1.* FROM %2").arg(base, cuenta), sentenciaQuitarTablas(d, conservar),
          sentenciaQuitarRutinas(d)};
}

// The guest only runs the routine that answers the login's user list (it
// reads the digests with its definer's rights and gives none back). What an
// earlier version granted it (the account tables, the company's users or the
// whole company, the process list, where other sessions' statements show) is
// taken back: each revoke is preceded by its grant, since the server refuses
// to revoke what is not there.
QStringList sentenciasInvitado(const Destino& d) {
  const QString cuenta = d.cuenta();
  QStringList s;
  for (const QString& objeto : {QStringLiteral("`mysql`.`user`"), d.base() + QStringLiteral(".`usuarios`")})
    s << QStringLiteral("GRANT SELECT ON %1 TO %2").arg(objeto, cuenta)
      << QStringLiteral("REVOKE SELECT ON %1 FROM %2").arg(objeto, cuenta);
  s << sentenciasQuitarGlobales(cuenta);
  s << sentenciasQuitarDerechos({d.usuario, QStringLiteral("mysql")});
  s << sentenciasQuitarDerechos(d);
  s << QStringLiteral("GRANT EXECUTE ON PROCEDURE %1.`ingreso_usuarios` TO %2").arg(d.base(), cuenta);
  return s;
}

// The rights of a profile other than the guest's, replacing what the account
// had on the company database and on the whole server. An administrator
// keeps its grant on the company database beside its server-wide rights: it
// tells which companies the account belongs to. servidor: the account keeps
// the administrators' server-wide rights whatever the profile here (its
// name is at level 5 in another company).
QStringList sentenciasDerechos(PerfilCuenta perfil, const Destino& d, bool servidor = false) {
  const bool administra = perfil == PerfilCuenta::Administrador;
  const bool compartida = EsPerfilCompartido(perfil);
  const QString cuenta = d.cuenta();
  QStringList s = compartida ? sentenciasMarcar(cuenta) : QStringList();
  s << (administra || servidor ? sentenciasGlobalesAdministrador(d) : sentenciasQuitarGlobales(cuenta, compartida));
  s << sentenciasQuitarDerechos({d.usuario, QStringLiteral("mysql")});
  s << sentenciasQuitarDerechos(d, LeePorTablas(perfil) ? std::optional(perfil) : std::nullopt);
  s << QStringLiteral("GRANT %1 ON %2.* TO %3%4")
           .arg(derechosBase(perfil), d.base(), cuenta, administra ? QStringLiteral(" WITH GRANT OPTION") : QString());
  if (LeePorTablas(perfil)) s << sentenciaLeerPorTablas(d, perfil);
  return s;
}

}  // namespace

PerfilCuenta perfilDeNivel(int nivel) {
  static const PerfilCuenta porNivel[] = {PerfilCuenta::Nivel0, PerfilCuenta::Nivel1, PerfilCuenta::Nivel2,
                                          PerfilCuenta::Nivel3, PerfilCuenta::Nivel4, PerfilCuenta::Administrador};
  if (nivel < 0) return PerfilCuenta::Nivel0;
  return porNivel[nivel > 5 ? 5 : nivel];
}

QString claveIncorporada(const QString& cuenta, const QString& aplicacion) {
  for (const Incorporada& c : kIncorporadas) {
    if (cuenta.compare(QLatin1String(c.cuenta), Qt::CaseInsensitive) == 0)
      return zbt::settings::GetSetting(aplicacion, QStringLiteral("CuentasServidor"), QLatin1String(c.cuenta),
                                       c.claveOmision ? QString::fromLatin1(c.claveOmision) : QString());
  }
  return {};
}

QList<CuentaServidor> cuentasIncorporadas(const QString& aplicacion) {
  QList<CuentaServidor> cuentas;
  for (const Incorporada& c : kIncorporadas) {
    const QString nombre = QLatin1String(c.cuenta);
    cuentas.append({nombre, claveIncorporada(nombre, aplicacion), c.perfil, false});
  }
  return cuentas;
}


QList<CuentaServidor> CuentasIncorporadasDelServidor(zbt::ado::ZbtADO& ed, const QString& aplicacion) {
  QList<CuentaServidor> cuentas;
  for (const CuentaServidor& c : cuentasIncorporadas(aplicacion))
    if (!c.clave.isEmpty() || ExisteCuentaServidor(ed, c.usuario).value_or(false)) cuentas.append(c);
  return cuentas;
}

QStringList sentenciasCuenta(const CuentaServidor& cuenta, const QString& baseDatos) {
  const Destino d{cuenta.usuario, baseDatos};
  QStringList s;
  if (cuenta.clave.isEmpty()) {
    // No password to make it with: only an account the server has already
    // gets its rights. A GRANT to a missing account would make it with no
    // password at all where the session's mode lets GRANT create accounts.
    s << QStringLiteral("BEGIN NOT ATOMIC\n  IF NOT EXISTS (SELECT 1 FROM mysql.user WHERE User = %1 AND Host = '%') THEN\n"
                        "    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = %2;\n  END IF;\nEND")
             .arg(literal(cuenta.usuario),
                  literal(QStringLiteral("La cuenta %1 no existe y no tiene una clave de la instalacion").arg(cuenta.usuario)));
  } else {
    // Only the digest travels: the password itself never reaches the
    // server's logs or process list.
    const QString clave = literal(zbt::ado::DigestoClave(cuenta.clave));
    s << QStringLiteral("CREATE USER IF NOT EXISTS %1 IDENTIFIED BY PASSWORD %2").arg(d.cuenta(), clave);
    if (cuenta.fijarClave) s << QStringLiteral("ALTER USER %1 IDENTIFIED BY PASSWORD %2").arg(d.cuenta(), clave);
  }
  if (cuenta.perfil == PerfilCuenta::Invitado) return s + sentenciasInvitado(d);
  return s + sentenciasDerechos(cuenta.perfil, d);
}

QString sentenciaEliminarCuenta(const QString& usuario) {
  return QStringLiteral("DROP USER IF EXISTS %1").arg(cuentaSql(usuario));
}

namespace {

// Runs the steps under the accounts' server-wide named lock (see
// asegurarCuenta and EsperaCuentas). A lock not obtained within the wait
// lets the steps run anyway: a failure then shows as it would have without
// the lock. The statement that asks for it fails when it was not obtained.
// The lock's name carries the server's secret (CerrojosPrivados.h), so only
// another administrator's flow holds it; the refusal of a wait that ran out
// names the connection holding it, for the process log.
template <typename Pasos>
auto bajoBloqueo(const EjecutarSentencia& ejecutar, EsperaCuentas* espera, Pasos pasos) {
  EsperaCuentas sola;
  EsperaCuentas& e = espera ? *espera : sola;
  if (e.cerrojo.isEmpty()) e.cerrojo = NombreCerrojoCuentas(ejecutar);
  const bool tomado =
      ejecutar(QStringLiteral("BEGIN NOT ATOMIC\n  IF NOT GET_LOCK(%1, %2) <=> 1 THEN\n"
                              "    BEGIN\n      DECLARE vDueno VARCHAR(300);\n      SET vDueno = (SELECT CONCAT("
                              "'zerbat.cuentas_servidor: ', IFNULL(CONCAT('conexion ', p.ID, ' de ', p.USER, '@', p.HOST), "
                              "'otra conexion')) FROM (SELECT IS_USED_LOCK(%1) AS Id) h LEFT JOIN information_schema.PROCESSLIST p "
                              "ON p.ID = h.Id);\n"
                              "      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vDueno;\n    END;\n  END IF;\nEND")
                   .arg(e.cerrojo)
                   .arg(e.agotada ? 0 : 60));
  if (!tomado) e.agotada = true;
  auto resultado = pasos();
  if (tomado) ejecutar(QStringLiteral("DO RELEASE_LOCK(%1)").arg(e.cerrojo));
  return resultado;
}

bool ejecutarTodas(const EjecutarSentencia& ejecutar, const QStringList& sentencias) {
  for (const QString& sentencia : sentencias)
    if (!ejecutar(sentencia)) return false;
  return true;
}

}  // namespace

bool asegurarCuenta(const EjecutarSentencia& ejecutar, const CuentaServidor& cuenta, const QString& baseDatos,
                    EsperaCuentas* espera) {
  return bajoBloqueo(ejecutar, espera, [&] { return ejecutarTodas(ejecutar, sentenciasCuenta(cuenta, baseDatos)); });
}

QStringList CuentasCompartidas() {
  QStringList niveles, invitado;
  for (const Incorporada& c : kIncorporadas) {
    if (c.perfil == PerfilCuenta::Invitado) invitado << QLatin1String(c.cuenta);
    else if (c.claveOmision) niveles << QLatin1String(c.cuenta);
  }
  return niveles + invitado;
}

bool EsCuentaReservada(const QString& usuario) {
  const QString nombre = usuario.trimmed();
  if (nombre.compare(QLatin1String("root"), Qt::CaseInsensitive) == 0) return true;
  if (nombre.compare(kPropietarioObjetos, Qt::CaseInsensitive) == 0) return true;
  if (nombre.compare(kMarcaCuentasCompartidas, Qt::CaseInsensitive) == 0) return true;
  for (const Incorporada& c : kIncorporadas)
    if (nombre.compare(QLatin1String(c.cuenta), Qt::CaseInsensitive) == 0) return true;
  return false;
}

namespace {

// The session variable that carries a stored digest from the company's row
// into the account statement on the server; emptied after every use.
const QString kVariableDigesto = QStringLiteral("@zbt_digesto_cuenta");

// CREATE USER or ALTER USER with the digest stored in the user's row. The
// statement is composed on the server, so the digest never travels to the
// program; the row must hold a digest of the server's PASSWORD() form.
QStringList sentenciasClaveGuardada(const QString& verbo, const QString& usuario, const QString& base) {
  const QString cuenta = verbo + QLatin1Char(' ') + cuentaSql(usuario) + QStringLiteral(" IDENTIFIED BY PASSWORD ");
  return {QStringLiteral("SELECT Password INTO %1 FROM %2.`usuarios` WHERE IdUsuario = %3 LIMIT 1")
              .arg(kVariableDigesto, base, literal(usuario)),
          QStringLiteral("EXECUTE IMMEDIATE CONCAT(%1, QUOTE(%2))").arg(literal(cuenta), kVariableDigesto)};
}

// Grants that remain to the account on databases other than the company's
// (the account schema, which only administration needs, does not count).
QString consultaOtrasBases(const QString& usuario, const QString& baseDatos) {
  QStringList partes;
  for (const char* tabla : {"db", "tables_priv", "columns_priv", "procs_priv"})
    partes << QStringLiteral("SELECT Db FROM mysql.%1 WHERE User = %2 AND Host = '%'").arg(QLatin1String(tabla), literal(usuario));
  return QStringLiteral("SELECT COUNT(*) FROM (%1) g WHERE LOWER(g.Db) NOT IN (LOWER(%2), 'mysql')")
      .arg(partes.join(QStringLiteral(" UNION ALL ")), literal(baseDatos));
}

struct Pasos {
  zbt::ado::ZbtADO& ed;
  ResultadoCuenta r;

  bool correr(const QString& sentencia) {
    if (ed.ExecuteSQL(sentencia)) return true;
    return fallar(ed.LastErrorDesc());
  }
  bool correrTodas(const QStringList& sentencias) {
    for (const QString& s : sentencias)
      if (!correr(s)) return false;
    return true;
  }
  bool fallar(const QString& error) {
    if (r.ok) r.error = zbt::ado::OcultarClaves(error);
    r.ok = false;
    return false;
  }
  // A whole number the server answers, nullopt (and the failure kept) when it cannot.
  std::optional<long long> numero(const QString& consulta) {
    const QVariant v = ed.Formula(consulta);
    if (!v.isValid()) {
      fallar(ed.LastErrorDesc());
      return std::nullopt;
    }
    return v.toLongLong();
  }
};

// An account's server-wide rights follow the highest level its name holds
// among the server's companies: a manager of level 4 in one company and 5 in
// another keeps what level 5 gives him. Only the companies that carry the
// server's guard on their users count (a row of level 4 or 5 there was
// written by an administrator); an older company counts once a privileged
// login has brought it up to date. -1 when no other company names him.
std::optional<int> nivelEnOtrasEmpresas(Pasos& p, const QString& usuario, const QString& baseDatos) {
  zbt::ado::FilasLeidas empresas;
  if (!p.ed.LeerFilas(QStringLiteral("SELECT DISTINCT TRIGGER_SCHEMA FROM information_schema.TRIGGERS WHERE EVENT_OBJECT_TABLE = "
                                     "%1 AND TRIGGER_NAME = %2 AND LOWER(TRIGGER_SCHEMA) <> LOWER(%3)")
                          .arg(literal(kTablaClaves), literal(kGuardiaUsuarios), literal(baseDatos)),
                      empresas)) {
    p.fallar(p.ed.LastErrorDesc());
    return std::nullopt;
  }
  if (empresas.filas.empty()) return -1;
  const auto nivelEn = [&](const QString& empresa) {
    return QStringLiteral("SELECT Nivel FROM %1.%2 WHERE IdUsuario = %3")
        .arg(identificador(empresa), identificador(kTablaClaves), literal(usuario));
  };
  const auto maximo = [](const QString& partes) { return QStringLiteral("SELECT IFNULL(MAX(n.Nivel), -1) FROM (%1) n").arg(partes); };
  QStringList partes;
  for (const auto& fila : empresas.filas) partes << nivelEn(fila.at(0).toString());
  QVariant v = p.ed.Formula(maximo(partes.join(QStringLiteral(" UNION ALL "))));
  if (v.isValid()) return static_cast<int>(v.toLongLong());
  // A company dropped between the list and the read (another workstation
  // deleting one) does not stop the save: each is read alone, and one whose
  // users' table is gone by then names nobody.
  int nivel = -1;
  for (const auto& fila : empresas.filas) {
    const QString empresa = fila.at(0).toString();
    v = p.ed.Formula(maximo(nivelEn(empresa)));
    if (v.isValid()) {
      nivel = std::max(nivel, static_cast<int>(v.toLongLong()));
      continue;
    }
    const QString error = p.ed.LastErrorDesc();
    const QVariant sigue = p.ed.Formula(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = %1 AND "
                                                       "TABLE_NAME = %2")
                                            .arg(literal(empresa), literal(kTablaClaves)));
    if (!sigue.isValid() || sigue.toLongLong() > 0) {
      p.fallar(error);
      return std::nullopt;
    }
  }
  return nivel;
}

void CuentaPersonal(Pasos& p, const QString& usuario, int nivel, bool claveCambiada, const QString& baseDatos, bool existe,
                    const QString& claveNueva) {
  const QString base = identificador(baseDatos);
  if (!existe || claveCambiada) {
    const auto conDigesto = p.numero(QStringLiteral("SELECT COUNT(*) FROM %1.`usuarios` WHERE IdUsuario = %2 AND "
                                                    "Password LIKE '*%'").arg(base, literal(usuario)));
    if (!conDigesto) return;
    if (*conDigesto == 0) {
      p.fallar(QStringLiteral("El usuario << %1 >> no tiene un Password guardado").arg(usuario));
      return;
    }
    const bool ok = p.correrTodas(sentenciasClaveGuardada(existe ? QStringLiteral("ALTER USER") : QStringLiteral("CREATE USER"),
                                                          usuario, base));
    p.ed.ExecuteSQL(QStringLiteral("DO %1 := NULL").arg(kVariableDigesto));
    if (!ok) return;
    // The account's password is changed from here on, whatever the rights
    // below come to.
    if (existe && !claveNueva.isEmpty()) ClaveDeCuentaEnUso(p.ed, usuario, claveNueva);
  }
  bool servidor = false;
  if (nivel < 5) {
    const auto otro = nivelEnOtrasEmpresas(p, usuario, baseDatos);
    if (!otro) return;
    servidor = *otro >= 5;
  }
  if (!p.correrTodas(sentenciasDerechos(perfilDeNivel(nivel), {usuario, baseDatos}, servidor))) return;
  p.r.cambio = existe ? CambioCuenta::Actualizada : CambioCuenta::Creada;
}

// An account that keeps other companies loses its server-wide rights too
// (they reach this company as well), unless it is at level 5 in one of them.
// One left with nothing is dropped, unless conservar (the user asked to keep
// it on the server).
void RetirarDeEmpresa(Pasos& p, const QString& usuario, const QString& baseDatos, bool conservar = false) {
  if (!p.correrTodas(sentenciasQuitarDerechos({usuario, baseDatos}))) return;
  const auto otras = p.numero(consultaOtrasBases(usuario, baseDatos));
  if (!otras) return;
  if (*otras > 0 || conservar) {
    const auto otro = nivelEnOtrasEmpresas(p, usuario, baseDatos);
    if (!otro) return;
    if (*otro >= 5 || p.correrTodas(sentenciasQuitarGlobales(cuentaSql(usuario)))) p.r.cambio = CambioCuenta::RetiradaEmpresa;
    return;
  }
  if (p.correr(sentenciaEliminarCuenta(usuario))) p.r.cambio = CambioCuenta::Eliminada;
}

QString consultaExiste(const QString& usuario) {
  return QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = %1 AND Host = '%'").arg(literal(usuario));
}

EjecutarSentencia ejecutorDe(zbt::ado::ZbtADO& ed) {
  return [&ed](const QString& s) { return ed.ExecuteSQL(s); };
}

}  // namespace

std::optional<bool> ExisteCuentaServidor(zbt::ado::ZbtADO& ed, const QString& usuario) {
  const QVariant v = ed.Formula(consultaExiste(usuario.trimmed()));
  if (!v.isValid()) return std::nullopt;
  return v.toLongLong() > 0;
}

void ClaveDeCuentaEnUso(zbt::ado::ZbtADO& ed, const QString& usuario, const QString& clave) {
  if (!ed.CN()) return;
  zbt::ado::ParametrosConexion cuenta = ed.CN()->Parametros();
  cuenta.usuario = usuario;
  cuenta.clave = clave;
  zbt::ado::ClaveDeCuentaCambiada(cuenta);
}

ResultadoCuenta CuentaDeUsuarioGuardado(zbt::ado::ZbtADO& ed, const QString& usuario, int nivel, bool claveCambiada,
                                        const QString& baseDatos, EsperaCuentas* espera, const QString& claveNueva) {
  const QString nombre = usuario.trimmed();
  if (EsCuentaReservada(nombre)) return {true, CambioCuenta::Reservada, {}};
  return bajoBloqueo(ejecutorDe(ed), espera, [&] {
    Pasos p{ed, {}};
    const auto existe = p.numero(consultaExiste(nombre));
    if (!existe) return p.r;
    if (nivel > 3)
      CuentaPersonal(p, nombre, nivel, claveCambiada, baseDatos, *existe > 0, claveNueva);
    else if (*existe > 0)
      RetirarDeEmpresa(p, nombre, baseDatos);
    return p.r;
  });
}

ResultadoCuenta RetirarCuentaDeEmpresa(zbt::ado::ZbtADO& ed, const QString& usuario, const QString& baseDatos) {
  const QString nombre = usuario.trimmed();
  if (EsCuentaReservada(nombre)) return {true, CambioCuenta::Reservada, {}};
  return bajoBloqueo(ejecutorDe(ed), nullptr, [&] {
    Pasos p{ed, {}};
    RetirarDeEmpresa(p, nombre, baseDatos, true);
    return p.r;
  });
}

ResultadoCuenta EliminarCuentaDeUsuario(zbt::ado::ZbtADO& ed, const QString& usuario) {
  const QString nombre = usuario.trimmed();
  if (EsCuentaReservada(nombre)) return {true, CambioCuenta::Reservada, {}};
  return bajoBloqueo(ejecutorDe(ed), nullptr, [&] {
    Pasos p{ed, {}};
    if (p.correr(sentenciaEliminarCuenta(nombre))) p.r.cambio = CambioCuenta::Eliminada;
    return p.r;
  });
}

QStringList CuentasDeBaseNueva(zbt::ado::ZbtADO& ed, const QString& baseDatos, const QList<UsuarioNivel>& usuarios) {
  QStringList fallas;
  QString error;  // the failing statement's, kept past the lock's release
  const auto ejecutar = [&ed, &error](const QString& sentencia) {
    if (ed.ExecuteSQL(sentencia)) return true;
    error = ed.LastErrorDesc();
    return false;
  };
  EsperaCuentas espera;
  for (CuentaServidor cuenta : CuentasIncorporadasDelServidor(ed)) {
    cuenta.fijarClave = false;
    if (!asegurarCuenta(ejecutar, cuenta, baseDatos, &espera))
      fallas << cuenta.usuario + QStringLiteral(": ") + zbt::ado::OcultarClaves(error);
  }
  for (const UsuarioNivel& u : usuarios) {
    if (u.nivel < 4 || EsCuentaReservada(u.usuario)) continue;
    const ResultadoCuenta r = CuentaDeUsuarioGuardado(ed, u.usuario, u.nivel, false, baseDatos, &espera);
    if (!r.ok) fallas << u.usuario + QStringLiteral(": ") + r.error;
  }
  return fallas;
}

QStringList AlinearCuentasPersonales(zbt::ado::ZbtADO& ed, const QString& baseDatos, EsperaCuentas* espera) {
  EsperaCuentas sola;
  if (!espera) espera = &sola;
  zbt::ado::FilasLeidas filas;
  if (!ed.LeerFilas(QStringLiteral("SELECT DISTINCT k.IdUsuario, k.Nivel FROM %1.`usuarios` k JOIN mysql.user m ON m.User = "
                                   "k.IdUsuario AND m.Host = '%' WHERE k.Nivel > 3")
                        .arg(identificador(baseDatos)),
                    filas))
    return {zbt::ado::OcultarClaves(ed.LastErrorDesc())};
  QStringList fallas;
  for (size_t i = 0; i < filas.filas.size(); ++i) {
    const QString usuario = filas.Valor(i, QStringLiteral("IdUsuario")).toString();
    const ResultadoCuenta r =
        CuentaDeUsuarioGuardado(ed, usuario, filas.Valor(i, QStringLiteral("Nivel")).toInt(), false, baseDatos, espera);
    if (!r.ok) fallas << usuario + QStringLiteral(": ") + r.error;
  }
  return fallas;
}

std::optional<bool> AdministraCuentas(zbt::ado::ZbtADO& ed) {
  const QStringList derechos = kDerechosServidor.split(QStringLiteral(", "));
  const auto tiene = DerechosGlobalesDeSesion(ed, derechos, true);
  if (!tiene) return std::nullopt;
  return *tiene == derechos.size();
}
