#include "CompanyDatabase.h"

#include <QCryptographicHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include "HuellaCreacionEmpresa.h"
#include "ZerbatSQL/basedatos/BaseDatosEmpresa.h"
#include "ZerbatSQL/basedatos/PropietarioObjetos.h"
#include "ZerbatSQL/basedatos/TextosBaseDatos.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

namespace zbt::test {

namespace {

// The registry of finished templates: a template is used only once its copy
// script is written here, so a template left half-made by a test program that
// died while making it is made again.
const QString kRegistro = QStringLiteral("zt_plantillas");

QString Comillas(const QString& texto) { return QStringLiteral("'") + QString(texto).replace('\'', "''") + '\''; }
QString Nombre(const QString& nombre) { return QStringLiteral("`") + QString(nombre).replace('`', "``") + '`'; }

// The template of a kind of company: named after what makes it, so that a
// change of any of it gives a new one, on a long-lived development server
// too: the code that makes a company and copies it (its fingerprint, built
// in with the program: HuellaCreacionEmpresa.h), the texts that code runs as
// this program carries them, the year and the server's day (the seed rows
// stamp it with the server's clock, which the workstation's may not match).
QString NombrePlantilla(const OpcionesEmpresa& opciones, const QString& dia) {
  QCryptographicHash hash(QCryptographicHash::Sha1);
  hash.addData(QByteArrayView(kHuellaCreacionEmpresa));
  hash.addData(dia.toUtf8());
  QStringList textos = textosEmpresaNueva();
  if (opciones.demo) textos << textosEmpresaDemo();
  for (const QString& texto : textos) {
    hash.addData(texto.toUtf8());
    hash.addData(leerTexto(texto).toUtf8());
  }
  return QStringLiteral("zt_plantilla_%1_%2_%3")
      .arg(opciones.demo ? QStringLiteral("demo") : QStringLiteral("nueva"))
      .arg(opciones.anio)
      .arg(QString::fromLatin1(hash.result().toHex().left(12)));
}

// Where the copy's name goes in the copy script: the views name the tables
// of their own database with it.
const QString kDestino = QStringLiteral("/*zt_destino*/");

// The session's character set and collation a view, routine or trigger was
// made under, set again before it is made in the copy: the server keeps
// them with it. The script is sent as UTF-8, so only a client character set
// that reads UTF-8 can be set for its text.
bool NombresSesion(const QString& cliente, const QString& conexion, QStringList& guiones, QString& error) {
  if (!cliente.startsWith(QLatin1String("utf8"))) {
    error = QStringLiteral("an object of the template was made under the client character set %1, which a script sent as "
                           "UTF-8 cannot reproduce")
                .arg(cliente);
    return false;
  }
  guiones << QStringLiteral("SET SESSION character_set_client = %1, collation_connection = %2;")
                 .arg(Comillas(cliente), Comillas(conexion));
  return true;
}

// The statements that make a copy of the template in the database in use:
// the database's own character set and collation, the tables with their
// rows, then the views (each after those it reads), the routines and the
// triggers, each with the session's mode, character set and collation it
// was made under, and with the database's collation it was made in. Rows go
// in before the triggers exist, so none fires.
bool GuionCopia(TestConnection& c, const QString& plantilla, QString& guion, QString& error) {
  const QString base = Comillas(plantilla);
  const auto leer = [&](const QString& sql, QList<QStringList>& filas) {
    if (c.table(sql, filas)) return true;
    error = sql + QStringLiteral(": ") + c.error();
    return false;
  };
  QList<QStringList> propia;
  if (!leer(QStringLiteral("SELECT DEFAULT_CHARACTER_SET_NAME, DEFAULT_COLLATION_NAME FROM information_schema.SCHEMATA "
                           "WHERE SCHEMA_NAME = %1").arg(base),
            propia))
    return false;
  const QString juego = propia.value(0).value(0), intercalacion = propia.value(0).value(1);
  QList<QStringList> objetos;
  if (!leer(QStringLiteral("SELECT TABLE_NAME, TABLE_TYPE FROM information_schema.TABLES WHERE TABLE_SCHEMA = %1 "
                           "ORDER BY TABLE_NAME").arg(base),
            objetos))
    return false;
  QStringList tablas, datos;
  QMap<QString, QStringList> vistas;  // (name, statement, client set, connection collation)
  for (const QStringList& o : objetos) {
    QList<QStringList> crear;
    if (o[1] == QLatin1String("VIEW")) {
      if (!leer(QStringLiteral("SHOW CREATE VIEW %1.%2").arg(Nombre(plantilla), Nombre(o[0])), crear)) return false;
      vistas.insert(o[0], crear.value(0));
    } else {
      if (!leer(QStringLiteral("SHOW CREATE TABLE %1.%2").arg(Nombre(plantilla), Nombre(o[0])), crear)) return false;
      tablas << crear.value(0).value(1) + ';';
      datos << QStringLiteral("INSERT INTO %1 SELECT * FROM %2.%1;").arg(Nombre(o[0]), Nombre(plantilla));
    }
  }
  QStringList guiones{QStringLiteral("ALTER DATABASE CHARACTER SET %1 COLLATE %2;").arg(juego, intercalacion),
                      QStringLiteral("SET FOREIGN_KEY_CHECKS = 0, UNIQUE_CHECKS = 0;")};
  guiones << tablas << datos;
  // A view goes after every view it names.
  const QString prefijo = Nombre(plantilla) + '.';
  QSet<QString> hechas;
  while (hechas.size() < vistas.size()) {
    const int antes = hechas.size();
    for (auto v = vistas.cbegin(); v != vistas.cend(); ++v) {
      if (hechas.contains(v.key())) continue;
      bool lista = true;
      for (auto otra = vistas.cbegin(); otra != vistas.cend() && lista; ++otra)
        lista = otra.key() == v.key() || hechas.contains(otra.key()) || !v.value().value(1).contains(prefijo + Nombre(otra.key()));
      if (!lista) continue;
      if (!NombresSesion(v.value().value(2), v.value().value(3), guiones, error)) return false;
      guiones << QString(v.value().value(1)).replace(prefijo, kDestino) + ';';
      hechas.insert(v.key());
    }
    if (hechas.size() == antes) {
      error = QStringLiteral("the views of %1 name each other in a circle").arg(plantilla);
      return false;
    }
  }
  QList<QStringList> rutinas;
  if (!leer(QStringLiteral("SELECT ROUTINE_TYPE, ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = %1 "
                           "ORDER BY ROUTINE_TYPE, ROUTINE_NAME").arg(base),
            rutinas))
    return false;
  QList<QStringList> disparadores;
  if (!leer(QStringLiteral("SELECT 'TRIGGER', TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = %1 "
                           "ORDER BY EVENT_OBJECT_TABLE, ACTION_ORDER").arg(base),
            disparadores))
    return false;
  QString enLaBase = intercalacion;
  for (const QStringList& r : rutinas + disparadores) {
    QList<QStringList> crear;
    if (!leer(QStringLiteral("SHOW CREATE %1 %2.%3").arg(r[0], Nombre(plantilla), Nombre(r[1])), crear)) return false;
    // (name, sql_mode, the statement, client set, connection collation,
    // database collation, ...) for the three kinds alike.
    const QStringList& f = crear.value(0);
    if (f.value(5) != enLaBase) {
      enLaBase = f.value(5);
      guiones << QStringLiteral("ALTER DATABASE COLLATE %1;").arg(enLaBase);
    }
    if (!NombresSesion(f.value(3), f.value(4), guiones, error)) return false;
    guiones << QStringLiteral("SET SESSION sql_mode = %1;").arg(Comillas(f.value(1)))
            << QString(f.value(2)).replace(prefijo, kDestino) + ';';
  }
  if (enLaBase != intercalacion) guiones << QStringLiteral("ALTER DATABASE COLLATE %1;").arg(intercalacion);
  guion = guiones.join('\n');
  return true;
}

bool CrearPlantilla(TestConnection& c, const ServerConfig& server, const QString& plantilla,
                    const OpcionesEmpresa& opciones, QString& guion, QString& error) {
  if (!c.attempt(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(Nombre(plantilla)))) {
    error = c.error();
    return false;
  }
  ado::ZbtADO ed;
  ado::ConexionPtr cn;
  if (!ed.AbrirCN(cn, ado::kMySQL50, server.host, QString(), server.user, server.password, QString::number(server.port))) {
    error = ed.LastErrorDesc();
    return false;
  }
  if (!::CrearBaseDatosEmpresa(ed, plantilla, opciones, error)) return false;
  if (!GuionCopia(c, plantilla, guion, error)) return false;
  if (c.attempt(QStringLiteral("INSERT INTO %1.listas (nombre, guion) VALUES (%2, %3)")
                    .arg(kRegistro, Comillas(plantilla), Comillas(guion))))
    return true;
  error = c.error();
  return false;
}

// The copy script of the template, made first when this server has none.
// Test programs running side by side make it once: the first takes the
// template's named lock and makes it while the others wait on that lock.
bool GuionPlantilla(const ServerConfig& server, const OpcionesEmpresa& opciones, QString& plantilla, QString& guion,
                    QString& error) {
  TestConnection c(server);
  if (!c.ok()) {
    error = c.error();
    return false;
  }
  plantilla = NombrePlantilla(opciones, c.attemptScalar(QStringLiteral("SELECT CURDATE()")).value_or(QString()));
  if (!c.attempt(QStringLiteral("CREATE DATABASE IF NOT EXISTS %1 CHARACTER SET utf8mb4").arg(kRegistro)) ||
      !c.attempt(QStringLiteral("CREATE TABLE IF NOT EXISTS %1.listas (nombre VARCHAR(64) PRIMARY KEY, guion LONGTEXT NOT NULL)")
                     .arg(kRegistro)) ||
      c.attemptScalar(QStringLiteral("SELECT GET_LOCK(%1, 600)").arg(Comillas(plantilla))) != QStringLiteral("1")) {
    error = QStringLiteral("the template %1 could not be reached: %2").arg(plantilla, c.error());
    return false;
  }
  const auto hecho = c.attemptScalar(QStringLiteral("SELECT guion FROM %1.listas WHERE nombre = %2").arg(kRegistro, Comillas(plantilla)));
  bool ok = true;
  if (hecho) guion = *hecho;
  else ok = CrearPlantilla(c, server, plantilla, opciones, guion, error);
  c.attempt(QStringLiteral("DO RELEASE_LOCK(%1)").arg(Comillas(plantilla)));
  return ok;
}

}  // namespace

// With no year asked for, the server's: its clock stamps the seed rows and
// gives the sessions of the tests their date, and the workstation's clock
// may be on another day, or past midnight on a year's last evening.
CompanyDatabase::CompanyDatabase(const ServerConfig& server, const QString& tag, Contenido contenido, int anio)
    : server_(server), name_(uniqueName(tag)), anio_(anio) {
  if (anio_ <= 0) {
    TestConnection c(server);
    anio_ = c.attemptScalar(QStringLiteral("SELECT YEAR(CURDATE())")).value_or(QString()).toInt();
    if (anio_ <= 0) {
      error_ = QStringLiteral("the server's year could not be read: %1").arg(c.error());
      return;
    }
  }
  ::OpcionesEmpresa opciones;
  opciones.anio = anio_;
  opciones.demo = contenido == Contenido::EmpresaDemo;
  QString plantilla, guion;
  if (!GuionPlantilla(server, opciones, plantilla, guion, error_)) return;
  TestConnection c(server);
  guion.replace(kDestino, Nombre(name_) + '.');
  // The script gives the database the template's own character set and
  // collation. Its views, routines and triggers are the company's owner's,
  // as the template's: the owner gets its rights on the copy first.
  if (!c.attempt(QStringLiteral("CREATE DATABASE %1").arg(Nombre(name_))) ||
      !c.attempt(QStringLiteral("USE %1").arg(Nombre(name_))) || !c.attempt(SentenciaDerechosPropietario(name_)) ||
      !c.attempt(guion)) {
    error_ = QStringLiteral("copy of %1 into %2: %3").arg(plantilla, name_, c.error());
    return;
  }
  ok_ = true;
}

CompanyDatabase::~CompanyDatabase() { dropScratchDatabase(server_, name_); }

}  // namespace zbt::test
