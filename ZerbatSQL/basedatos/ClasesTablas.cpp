#include "ZerbatSQL/basedatos/ClasesTablas.h"

#include <QRegularExpression>
#include <vector>

#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/basedatos/PropietarioObjetos.h"

namespace {

using E = EscrituraTabla;

// Business data unless said. Notes on the lines that are not plain:
//  - comprobantes names the view each document type posts through
//    (VistaContab) and interface the column each line reads (Campo): both
//    become SQL in the session that posts, so they are definitions;
//  - parametros: the program's fixed date (FechaProg) binds every session
//    that logs in after it, a manager's too, so no shared account writes it:
//    the date command of the levels goes through the company's function
//    fecha_servidor_fijar, which writes it only with the password of a user
//    of level 5;
//  - perfiles_correo: a user of levels 0 to 3 keeps his own mail profile;
//    the profile of a user of level 4 or 5 (its server above all) and every
//    mail password are written and read only with an own password; so is a
//    profile of a name no user holds yet (any account may switch the
//    foreign key checks off), which the user an administrator makes under
//    that name would take as his;
//  - sesiones and intentos_ingreso are read and written by the login's
//    routines alone, which run with their definer's rights: a shared account
//    that could read them could hold their rows (SELECT ... FOR UPDATE) and
//    with them every login of levels 0 to 3;
//  - usuarios keeps its own guard in the objects text (levels 4 and 5 are
//    written only by an administrator).
const QList<ClaseTabla> kClases = {
    {"empresas", E::Propia},
    {"sucursales", E::Propia},
    {"centroscostos", E::Propia},
    {"puestos", E::Propia},
    {"cajas", E::Niveles},
    {"usuarios", E::GuardiaPropia, nullptr, "Password"},
    {"menup", E::Propia},
    {"menu", E::Propia, nullptr, nullptr, true},
    {"privilegios", E::Propia},
    {"usuariosform", E::Propia},
    {"sesiones", E::Ingreso},
    {"perfiles_correo", E::Filas,
     "EXISTS (SELECT 1 FROM usuarios u WHERE u.IdUsuario = {f}.IdPerfil AND IFNULL(u.Nivel, 0) <= 3) AND NOT EXISTS (SELECT "
     "1 FROM usuarios u WHERE u.IdUsuario = {f}.IdPerfil AND IFNULL(u.Nivel, 0) > 3)",
     "Clave"},
    {"permisos_especiales", E::Propia},
    {"parametros", E::Propia},
    {"configuracion", E::Propia},
    {"consecutivos", E::Niveles},
    {"controlversion", E::Propia},
    {"check_update", E::Propia},
    {"def_meses", E::Niveles},
    {"meses", E::Niveles},
    {"scripts", E::Propia, nullptr, nullptr, true},
    {"forms350", E::Propia, nullptr, nullptr, true},
    {"vistas350", E::Propia, nullptr, nullptr, true},
    {"rpts350", E::Propia, nullptr, nullptr, true},
    {"script350", E::Propia, nullptr, nullptr, true},
    {"forms32", E::Propia, nullptr, nullptr, true},
    {"vistas32", E::Propia, nullptr, nullptr, true},
    {"rpts32", E::Propia, nullptr, nullptr, true},
    {"listas", E::Niveles},
    {"itemslista", E::Niveles},
    {"formularios", E::Propia, nullptr, nullptr, true},
    {"campos", E::Propia, nullptr, nullptr, true},
    {"vistas", E::Propia, nullptr, nullptr, true},
    {"dat_guardar", E::Propia, nullptr, nullptr, true},
    {"comprobantes", E::Propia},
    {"comprobantes_consec", E::Niveles},
    {"documentos", E::Niveles},
    {"resoluciones", E::Niveles},
    {"cajas_res", E::Niveles},
    {"cajasconsec", E::Niveles},
    {"formaspago", E::Niveles},
    {"planescartera", E::Niveles},
    {"tipostercero", E::Niveles},
    {"municipios", E::Niveles},
    {"zonas", E::Niveles},
    {"contribuyentes", E::Niveles},
    {"terceros", E::Niveles},
    {"tiposcliente", E::Niveles},
    {"clientes", E::Niveles},
    {"proveedores", E::Niveles},
    {"vendedores", E::Niveles},
    {"comisiones", E::Niveles},
    {"categorias", E::Niveles},
    {"unidadescom", E::Niveles},
    {"tarifas", E::Niveles},
    {"marcas", E::Niveles},
    {"origenes", E::Niveles},
    {"prioridadesped", E::Niveles},
    {"subpartidas", E::Niveles},
    {"productos", E::Niveles},
    {"medidas", E::Niveles},
    {"costos", E::Niveles},
    {"preciob", E::Niveles},
    {"existencias", E::Niveles},
    {"productos_combinados", E::Niveles},
    {"basepedidos", E::Niveles},
    {"baseconteo", E::Niveles},
    {"estadisticas_inv", E::Niveles},
    {"documentossalida", E::Niveles},
    {"itemssalidas", E::Niveles},
    {"documentosentrada", E::Niveles},
    {"itemsentradas", E::Niveles},
    {"documentossal_aut", E::Niveles},
    {"documentossal_fp", E::Niveles},
    {"transacciones", E::Niveles},
    {"diario", E::Niveles},
    {"interface", E::Propia},
    {"clases", E::Niveles},
    {"grupos", E::Niveles},
    {"mayores", E::Niveles},
    {"subcuentas", E::Niveles},
    {"puc", E::Niveles},
    {"monedas", E::Niveles},
    {"ctas_bancarias", E::Niveles},
    {"saldos", E::Niveles},
    {"estres", E::Niveles},
    {"periodospyg", E::Niveles},
    {"estresper", E::Niveles},
    {"contenedores", E::Niveles},
    {"estados", E::Niveles},
    {"estados_conte", E::Niveles},
    {"productos_facturacion", E::Niveles},
    {"grupos_em", E::Niveles},
    {"traslados", E::Niveles},
    {"sincronizar", E::Propia, nullptr, nullptr, true},
    {"sincrobd", E::Propia, nullptr, nullptr, true},
    {"sincronizar_re", E::Niveles},
    {"periodos", E::Niveles},
    {"documentador", E::Propia, nullptr, nullptr, true},
    {"impresoras", E::Niveles},
    {"productosexcel", E::Niveles},
    {"items_fact_excel", E::Niveles},
    {"docsalfechaerrada", E::Niveles},
    {"logsp", E::Niveles},
    {"intentos_ingreso", E::Ingreso},
    // Tables the privileged flows make as they run (none is in the schema
    // text): the year close's crossed receivables and the upgrade's record
    // of the customs codes several groups shared. Written only by the flow
    // that made them, which reads them back.
    {"asientoscruzados", E::Propia},
    {"subpartidas_repetidas", E::Propia},
    {"subpartidas_repetidas_gr", E::Propia},
};

// The copies the upgrades keep of a table before they rebuild it, by the
// form of their names (LIKE, '!' escaping): bk_clientes, comisiones_bk,
// existencias_copiaact, and bk_<table>_<stamp> of an upgrade undone. They
// are kept for whoever mends the company, so only an own password writes
// them.
const QList<ClaseTabla> kPatrones = {
    {"bk!_%", E::Propia},
    {"%!_bk", E::Propia},
    {"%!_copiaact", E::Propia},
};

// A LIKE pattern of kPatrones ('!' its escape) as an expression of any case.
QRegularExpression ExpresionDePatron(const char* patron) {
  QString expresion;
  for (const char* c = patron; *c; ++c) {
    if (*c == '!' && c[1]) expresion += QRegularExpression::escape(QString(QLatin1Char(*++c)));
    else if (*c == '%') expresion += QStringLiteral(".*");
    else if (*c == '_') expresion += u'.';
    else expresion += QRegularExpression::escape(QString(QLatin1Char(*c)));
  }
  return QRegularExpression(QRegularExpression::anchoredPattern(expresion), QRegularExpression::CaseInsensitiveOption);
}

// Who writes, as the guard reads it: the connection's own account, USER()
// (the guard runs with its definer's rights, so CURRENT_USER() is the owner).
const QString kCuentaConexion = QStringLiteral("BINARY LEFT(USER(), CHAR_LENGTH(USER()) - LOCATE('@', REVERSE(USER())))");

// What the refused writer is told, by what the table holds.
QString Mensaje(const ClaseTabla& c) {
  return c.sentencias ? QStringLiteral("Solo un usuario de nivel 4 o 5 puede escribir las definiciones y sentencias que el "
                                       "programa ejecuta")
                      : QStringLiteral("Solo un usuario de nivel 4 o 5 puede escribir esta fila de %1").arg(QLatin1String(c.tabla));
}

// One guard: the shared accounts are refused unless every row the write
// touches (the new one, the old one, or both) is one of the table's rows
// for the levels. Never a routine call: a level account could not make one
// again, but the guard should not depend on that.
QString Guardia(const ClaseTabla& c, const char* sufijo, const char* momento, QStringList filas) {
  QString condicion = CondicionCuentaCompartida();
  if (c.filas) {
    for (QString& f : filas) f = QString::fromLatin1(c.filas).replace(QStringLiteral("{f}"), f);
    condicion += QStringLiteral(" AND NOT (%1)").arg(filas.join(QStringLiteral(" AND ")));
  }
  return QStringLiteral(
             "#RUTINA\nDELIMITER $$\nCREATE DEFINER=`%1` TRIGGER `tri_%2_%3` BEFORE %4 ON `%2` FOR EACH ROW\nBEGIN\n"
             "  IF %5 THEN\n    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '%6';\n  END IF;\nEND$$\nDELIMITER ;\n#FINRUTINA\n\n")
      .arg(kPropietarioObjetos, QLatin1String(c.tabla), QLatin1String(sufijo), QLatin1String(momento), condicion, Mensaje(c));
}

}  // namespace

const QList<ClaseTabla>& ClasesTablas() { return kClases; }

QString CuentasCompartidasSql() {
  QStringList nombres;
  for (const QString& n : CuentasCompartidas()) nombres << u'\'' + n + u'\'';
  return nombres.join(QStringLiteral(", "));
}

const QList<ClaseTabla>& PatronesTablas() { return kPatrones; }

QString CondicionCuentaCompartida() {
  return QStringLiteral("(%1 IN (%2) OR EXISTS (SELECT 1 FROM mysql.roles_mapping r WHERE r.User = %1 AND r.Role = '%3' AND "
                        "r.Admin_option <> 'Y'))")
      .arg(kCuentaConexion, CuentasCompartidasSql(), kMarcaCuentasCompartidas);
}

std::optional<ClaseTabla> ClaseDeTabla(const QString& tabla) {
  for (const ClaseTabla& c : kClases)
    if (tabla.compare(QLatin1String(c.tabla), Qt::CaseInsensitive) == 0) return c;
  // Each pattern made into its expression once.
  static const std::vector<QRegularExpression> expresiones = [] {
    std::vector<QRegularExpression> e;
    for (const ClaseTabla& p : kPatrones) e.push_back(ExpresionDePatron(p.tabla));
    return e;
  }();
  for (size_t i = 0; i < expresiones.size(); ++i)
    if (expresiones[i].match(tabla).hasMatch()) return kPatrones[qsizetype(i)];
  return std::nullopt;
}

bool TablaGuardada(const ClaseTabla& clase) { return clase.sentencias || clase.escritura == EscrituraTabla::Filas; }

QStringList TablasGuardadas() {
  QStringList tablas;
  for (const ClaseTabla& c : kClases)
    if (TablaGuardada(c)) tablas << QLatin1String(c.tabla);
  return tablas;
}

QString TextoGuardias() {
  QString texto = QStringLiteral(
      "\n# Guardias generadas por el programa (ClasesTablas.cpp): las cuentas compartidas no escriben\n"
      "# las tablas con sentencias ni, de las tablas de gobierno que los niveles escriben en parte,\n"
      "# otras filas que las suyas.\n");
  for (const ClaseTabla& c : kClases) {
    if (!TablaGuardada(c)) continue;
    texto += Guardia(c, "bi", "INSERT", {QStringLiteral("NEW")}) +
             Guardia(c, "bu", "UPDATE", {QStringLiteral("OLD"), QStringLiteral("NEW")}) +
             Guardia(c, "bd", "DELETE", {QStringLiteral("OLD")});
  }
  return texto;
}
