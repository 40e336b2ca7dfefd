// The manager's own tools, as GERENTE (level 5) meets them on the demo
// company, logged in through the login window with his own server account:
// "Copia de Seguridad..." taken as its dialog opens and put back under a new
// name through "Restore...", and "Cerrar Año" into the next year's database.
// Each new database is read back with the test's own SQL: the restored one
// holds every row, view, routine and trigger of its source; the accounts of
// the lower levels read it but no password digest, and create no database.
// Neither makes the built-in Admin, nor gives anyone the server's rights
// from a level a shared account tried to write; and both keep working once
// GERENTE's account is dropped from the server.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>

#include "ZerbatSQL/backup/FrmBackUP.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/basedatos/ClasesTablas.h"
#include "ZerbatSQL/basedatos/ObjetosBaseDatos.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "ZerbatSQL/basedatos/PropietarioObjetos.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "tests/ZerbatSQL/demo/ProgramaDemo.h"
#include "tests/support/ClienteMariaDB.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TablasSinClase.h"
#include "tests/support/Teclear.h"
#include "tests/support/VentanaModal.h"

using zbt::ui::Answer;

namespace zbt::test {
namespace {

class HerramientasGerente : public ProgramaDemo {
 protected:
  QString etiqueta() const override { return QStringLiteral("gte"); }
  // The new databases go with the rights the accounts were given on them.
  void TearDown() override {
    ProgramaDemo::TearDown();
    if (server_)
      for (const QString& base : nuevas_) dropScratchDatabase(*server_, base);
  }

  // GERENTE in the program, working on his own server account.
  void EntrarGerente() {
    Entrar(QStringLiteral("GERENTE"));
    ASSERT_EQ(SesionActual().ED().Formula(QStringLiteral("SELECT CURRENT_USER()")).toString(), QStringLiteral("GERENTE@%"));
  }

  // The names of a database's base tables, views and routines.
  QStringList Objetos(const QString& base) {
    const QString b = zbt::ado::ValorSQL(base);
    return sql_->rows(QStringLiteral("SELECT CONCAT(TABLE_TYPE, ' ', TABLE_NAME) FROM information_schema.TABLES WHERE "
                                     "TABLE_SCHEMA = %1 UNION ALL SELECT CONCAT(ROUTINE_TYPE, ' ', ROUTINE_NAME) FROM "
                                     "information_schema.ROUTINES WHERE ROUTINE_SCHEMA = %1 ORDER BY 1")
                          .arg(b));
  }
  // The definition of every view, routine (with its parameters) and trigger
  // of a database, its name written "<base>", with its definer, security and
  // mode: two databases made alike give the same lines.
  QStringList Definiciones(const QString& base) {
    const QString b = zbt::ado::ValorSQL(base);
    QStringList d = sql_->rows(
        QStringLiteral(
            "SELECT CONCAT_WS(' | ', 'VIEW', TABLE_NAME, VIEW_DEFINITION, CHECK_OPTION, SECURITY_TYPE, DEFINER) FROM "
            "information_schema.VIEWS WHERE TABLE_SCHEMA = %1 "
            "UNION ALL SELECT CONCAT_WS(' | ', r.ROUTINE_TYPE, r.ROUTINE_NAME, (SELECT GROUP_CONCAT(CONCAT_WS(' ', "
            "p.PARAMETER_MODE, p.PARAMETER_NAME, p.DTD_IDENTIFIER) ORDER BY p.ORDINAL_POSITION) FROM "
            "information_schema.PARAMETERS p WHERE p.SPECIFIC_SCHEMA = r.ROUTINE_SCHEMA AND p.SPECIFIC_NAME = "
            "r.SPECIFIC_NAME AND p.ROUTINE_TYPE = r.ROUTINE_TYPE), r.ROUTINE_DEFINITION, r.IS_DETERMINISTIC, "
            "r.SQL_DATA_ACCESS, r.SECURITY_TYPE, r.SQL_MODE, r.DEFINER) FROM information_schema.ROUTINES r WHERE "
            "r.ROUTINE_SCHEMA = %1 "
            "UNION ALL SELECT CONCAT_WS(' | ', 'TRIGGER', TRIGGER_NAME, ACTION_TIMING, EVENT_MANIPULATION, "
            "EVENT_OBJECT_TABLE, ACTION_ORDER, ACTION_STATEMENT, SQL_MODE, DEFINER) FROM information_schema.TRIGGERS WHERE "
            "TRIGGER_SCHEMA = %1 ORDER BY 1")
            .arg(b));
    for (QString& linea : d) linea.replace(QStringLiteral("`%1`").arg(base), QStringLiteral("<base>")).remove(u'\r');
    return d;
  }
  // Every row of a table, whole, in the order of all its columns.
  QStringList Filas(const QString& base, const QString& tabla) {
    const QString columnas = sql_->scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                                         "%1 AND TABLE_NAME = %2")
                                              .arg(zbt::ado::ValorSQL(base), zbt::ado::ValorSQL(tabla)))
                                 .value_or(QStringLiteral("1"));
    QStringList orden;
    for (int i = 1; i <= columnas.toInt(); ++i) orden << QString::number(i);
    return sql_->rows(QStringLiteral("SELECT * FROM `%1`.`%2` ORDER BY %3").arg(base, tabla, orden.join(u',')));
  }
  QString Checksum(const QString& base, const QString& tabla) {
    return sql_->rows(QStringLiteral("CHECKSUM TABLE `%1`.`%2`").arg(base, tabla)).value(0).section(u'|', 1);
  }

  // The accounts of levels 0 to 4 on a database GERENTE made: they read it,
  // but no password digest, neither the company's nor the server's, and they
  // can create no database.
  void NivelesInferiores(const QString& base) {
    const struct {
      QString usuario, clave;
    } cuentas[] = {{QStringLiteral("Nivel0"), claveIncorporada(QStringLiteral("Nivel0"))},
                   {QStringLiteral("Nivel1"), claveIncorporada(QStringLiteral("Nivel1"))},
                   {QStringLiteral("Nivel2"), claveIncorporada(QStringLiteral("Nivel2"))},
                   {QStringLiteral("Nivel3"), claveIncorporada(QStringLiteral("Nivel3"))},
                   {QStringLiteral("CONTADOR"), QStringLiteral("contador")}};
    for (const auto& k : cuentas) {
      SCOPED_TRACE(k.usuario.toStdString());
      ServerConfig s = *server_;
      s.user = k.usuario;
      s.password = k.clave;
      TestConnection c(s, base);
      ASSERT_TRUE(c.ok()) << c.error().toStdString();
      EXPECT_TRUE(c.exec(QStringLiteral("SELECT COUNT(*) FROM productos")));
      EXPECT_TRUE(c.exec(QStringLiteral("SELECT IdUsuario, Nivel FROM usuarios")));
      for (const char* digesto : {"SELECT Password FROM usuarios", "SELECT COUNT(*) FROM mysql.user",
                                  "SELECT COUNT(*) FROM mysql.global_priv"})
        EXPECT_FALSE(c.attempt(QLatin1String(digesto))) << digesto;
      EXPECT_FALSE(c.attempt(QStringLiteral("CREATE DATABASE `%1_otra`").arg(base)));
    }
  }

  // "Copia de Seguridad..." as its dialog opens; the backup folder's script.
  QString Respaldar() {
    const QString zip = carpeta_.filePath(QStringLiteral("copias/gerente.zip"));
    EXPECT_TRUE(QDir().mkpath(QFileInfo(zip).absolutePath()));
    dialogos().savePath(zip);
    dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado"));
    {
      AlMostrarse<FrmBackUP> ventana([this](FrmBackUP& w) {
        EXPECT_TRUE(w.ChkComprimir->isChecked());
        Captura(w, "gerente_copia.png");
        QTest::mouseClick(w.CmdGenerar, Qt::LeftButton);
        QTest::mouseClick(w.ChameleonBtn1, Qt::LeftButton);
      });
      principal_->Menu(QStringLiteral("mnuBackUp"))->trigger();
      EXPECT_TRUE(ventana.mostrada());
    }
    EXPECT_TRUE(QFileInfo(zip).isFile());
    return carpeta_.filePath(QStringLiteral("copias/gerente/Script.sql"));
  }
  // "Restore..." of the backup folder under a new name; the restore's log.
  QString Restaurar(const QString& script, const QString& nueva) {
    nuevas_ << nueva;
    dialogos().openPath(script);
    dialogos().type(nueva, QStringLiteral("Es necesario un nombre para la Base de Datos"));
    dialogos().closeText();
    {
      AlMostrarse<FrmBackUP> ventana([this](FrmBackUP& w) {
        QTest::mouseClick(w.cmdAbrir, Qt::LeftButton);
        QTest::mouseClick(w.ChameleonBtn2, Qt::LeftButton);
        Captura(w, "gerente_restaurar.png");
        QTest::mouseClick(w.ChameleonBtn1, Qt::LeftButton);
      });
      principal_->Menu(QStringLiteral("mnuRestore"))->trigger();
      EXPECT_TRUE(ventana.mostrada());
    }
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    return dialogos().prompts().isEmpty() ? QString() : dialogos().prompts().last().text;
  }
  // "Cerrar Año" with every phase, typed into the authorisation dialog.
  // `antes`: the texts of the notices the close shows before its own end.
  void CerrarAnio(const QString& nueva, const QStringList& antes = {}) {
    nuevas_ << nueva;
    for (const QString& aviso : antes) dialogos().answer(Answer::Ok, aviso);
    dialogos().answer(Answer::Ok, QStringLiteral("La base de datos se ha Creado Correctamente"));
    dialogos().answer(Answer::Yes, QStringLiteral("¿Desea Cruzar los documentos completamente cancelados?"));
    dialogos().answer(Answer::Ok, QStringLiteral("Proceso Terminado"));
    EXPECT_TRUE(CerrarAnioComoGerente(nueva, [this](dlgAutorizar& d) { Captura(d, "gerente_cierre.png"); }));
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  }
  // Whether the server has an account of that name.
  bool HayCuenta(const QString& usuario) {
    return sql_->scalar(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = %1").arg(zbt::ado::ValorSQL(usuario))) !=
           QStringLiteral("0");
  }
  // What the account holds on the whole server, the roles it holds included.
  QString Globales(const QString& usuario) {
    QStringList lineas;
    for (const QString& l : sql_->rows(QStringLiteral("SHOW GRANTS FOR %1@'%'").arg(zbt::ado::ValorSQL(usuario))))
      if (l.contains(QLatin1String(" ON *.* ")) || !l.contains(QLatin1String(" ON "))) lineas << l;
    return lineas.join(u'\n');
  }

  void Captura(QWidget& w, const char* nombre) {
    if (const QByteArray carpeta = qgetenv("ZBT_CAPTURAS"); !carpeta.isEmpty())
      w.grab().save(QDir(QString::fromLocal8Bit(carpeta)).filePath(QString::fromLatin1(nombre)));
  }

  QStringList nuevas_;
};

// The backup taken as the dialog opens leaves, beside the archive, the folder
// "Restore..." opens; restored under a new name by GERENTE it holds every
// table with its rows, the views and the routines, and the company's users
// log in to it with their rights.
TEST_F(HerramientasGerente, LaCopiaDelDialogoSeRestauraConOtroNombre) {
  EntrarGerente();
  const QString script = Respaldar();
  const QString nueva = uniqueName(QStringLiteral("gterest"));
  const QString log = Restaurar(script, nueva);
  EXPECT_FALSE(log.contains(QStringLiteral("# Ocurrió un error"))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("No se pudieron dar los privilegios"))) << log.toStdString();
  ASSERT_TRUE(sql_->scalar(QStringLiteral("SHOW DATABASES LIKE '%1'").arg(nueva))) << Textos().join(" | ").toStdString();

  EXPECT_EQ(Objetos(nueva), Objetos(db_->name()));
  const QStringList tablas = sql_->rows(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA "
                                                       "= %1 AND TABLE_TYPE = 'BASE TABLE' ORDER BY 1")
                                            .arg(zbt::ado::ValorSQL(db_->name())));
  ASSERT_FALSE(tablas.isEmpty());
  // Every row of every table, value by value; every view, routine and
  // trigger as its source defines it, the company's owner its definer.
  for (const QString& t : tablas)
    EXPECT_EQ(Filas(nueva, t).join(u'\n').toStdString(), Filas(db_->name(), t).join(u'\n').toStdString()) << t.toStdString();
  EXPECT_FALSE(Filas(nueva, QStringLiteral("productos")).isEmpty());
  const QStringList definiciones = Definiciones(db_->name());
  EXPECT_EQ(Definiciones(nueva).join(u'\n').toStdString(), definiciones.join(u'\n').toStdString());
  // The six of the accounting and users, three guarding each guarded table
  // (those holding the SQL the program runs and the steering tables written by rows).
  EXPECT_EQ(definiciones.filter(QRegularExpression(QStringLiteral("^TRIGGER \\| "))).size(), 6 + 3 * TablasGuardadas().size());
  for (const QString& d : definiciones) EXPECT_TRUE(d.endsWith(kPropietarioObjetos) || d.endsWith(kPropietarioObjetos + u'@')) << d.toStdString();

  // The guest's login list answers on the restored company, and the lower
  // levels stay as narrow there as on the demo company.
  ServerConfig invitado = *server_;
  invitado.user = QStringLiteral("Invitado");
  invitado.password = claveIncorporada(invitado.user);
  TestConnection guest(invitado);
  EXPECT_FALSE(guest.rows(QStringLiteral("CALL `%1`.ingreso_usuarios('x', 'x')").arg(nueva)).isEmpty()) << guest.error().toStdString();
  NivelesInferiores(nueva);
}

// "Cerrar Año" with every phase, its values typed into the authorisation
// dialog by GERENTE: the new year's database holds the masters of the
// closing year and its opening documents.
TEST_F(HerramientasGerente, ElCierreDeAnioCreaElAnioNuevo) {
  EntrarGerente();
  const int anio = SesionActual().FechaPrograma.year() + 1;
  const QString nueva = db_->name() + QStringLiteral("_%1").arg(anio);
  CerrarAnio(nueva);
  ASSERT_TRUE(sql_->scalar(QStringLiteral("SHOW DATABASES LIKE '%1'").arg(nueva))) << Textos().join(" | ").toStdString();

  // The masters come over whole; the new year opens with its own period.
  for (const char* t : {"empresas", "usuarios", "terceros", "productos", "puc", "comprobantes", "cajas", "puestos"})
    EXPECT_EQ(Checksum(nueva, QLatin1String(t)), Checksum(db_->name(), QLatin1String(t))) << t;
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT IdPeriodo FROM `%1`.periodos").arg(nueva)),
            QStringList{QString::number(anio).right(2) + QStringLiteral("01")});
  // The opening stock: "II" documents holding, per workstation and product,
  // the closing year's stock: its approved months and the stock documents
  // not approved yet.
  const QString existencias = QStringLiteral(
      "SELECT x.Puesto, x.CodProducto, CAST(SUM(x.q) AS DECIMAL(19,4)) FROM ("
      " SELECT Puesto, CodProducto, EntraPAP - SalidPAP q FROM `%1`.existencias"
      " UNION ALL SELECT d.Puesto, i.CodProducto, i.Cant FROM `%1`.itemsentradas i JOIN `%1`.documentosentrada d ON "
      "d.IdDocEnt = i.DocRelacionado JOIN `%1`.comprobantes k ON k.IdComprobante = d.TipoDocumento WHERE k.IncluirVI <> 0 "
      "AND d.PreAprobado = 0"
      " UNION ALL SELECT d.Puesto, i.CodProducto, -i.Cant FROM `%1`.itemssalidas i JOIN `%1`.documentossalida d ON "
      "d.IdDocSal = i.DocRelacionado JOIN `%1`.comprobantes k ON k.IdComprobante = d.TipoDocumento WHERE k.IncluirVI <> 0 "
      "AND d.PreAprobado = 0) x GROUP BY 1, 2 HAVING SUM(x.q) <> 0 ORDER BY 1, 2");
  const QString inicial = QStringLiteral(
      "SELECT d.Puesto, i.CodProducto, CAST(SUM(i.Cant) AS DECIMAL(19,4)) FROM `%1`.itemsentradas i JOIN "
      "`%1`.documentosentrada d ON d.IdDocEnt = i.DocRelacionado WHERE d.TipoDocumento = 'II' GROUP BY 1, 2 ORDER BY 1, 2");
  const QStringList esperado = sql_->rows(existencias.arg(db_->name()));
  ASSERT_FALSE(esperado.isEmpty());
  EXPECT_EQ(sql_->rows(inicial.arg(nueva)).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT DISTINCT Fecha FROM `%1`.documentosentrada WHERE TipoDocumento = 'II'").arg(nueva)),
            QStringList{QStringLiteral("%1-01-01 00:00:00").arg(anio)});
  // The opening ledger and the receivables carried item by item: together
  // they balance.
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT t.Concepto, COUNT(*) > 0 FROM `%1`.diario d JOIN `%1`.transacciones t ON "
                                      "t.IdTransaccion = d.CodTransaccion WHERE t.TipoComprobante = 'IN' GROUP BY 1 ORDER BY 1")
                           .arg(nueva)),
            (QStringList{QStringLiteral("BALANCE INICIAL|1"), QStringLiteral("Saldos Iniciales de Cartera|1")}));
  EXPECT_EQ(sql_->scalar(QStringLiteral("SELECT SUM(d.Debito) = SUM(d.Credito) FROM `%1`.diario d JOIN `%1`.transacciones t "
                                        "ON t.IdTransaccion = d.CodTransaccion WHERE t.TipoComprobante = 'IN'")
                             .arg(nueva)),
            QStringLiteral("1"));
  NivelesInferiores(nueva);
  // The close's own work table (the crossed receivables, left in the closing
  // year) and every table of the new year have a class.
  EXPECT_EQ(sql_->scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1' AND "
                                        "TABLE_NAME = 'asientoscruzados'")
                             .arg(db_->name())),
            QStringLiteral("1"));
  EXPECT_EQ(TablasSinClase(*sql_, db_->name()), QStringList());
  EXPECT_EQ(TablasSinClase(*sql_, nueva), QStringList());
}

// A function and a view another account defined in the company (a shared
// account could, before the company's rights were narrowed, and no repair
// removes them) stay behind at GERENTE's year close, named among its
// notices: copied, they would become objects of the new year running with
// rights their author never had.
TEST_F(HerramientasGerente, ElCierreDeAnioNoCopiaLoQueOtroDefinio) {
  ASSERT_TRUE(sql_->exec(QStringLiteral("CREATE DEFINER=`Nivel0`@`%` FUNCTION zbt_plantada() RETURNS INT RETURN 1")));
  ASSERT_TRUE(sql_->exec(QStringLiteral("CREATE DEFINER=`Nivel0`@`%` SQL SECURITY DEFINER VIEW zbt_vista_plantada AS SELECT 1 AS x")));
  EntrarGerente();
  const int anio = SesionActual().FechaPrograma.year() + 1;
  const QString nueva = db_->name() + QStringLiteral("_%1").arg(anio);
  CerrarAnio(nueva, {QStringLiteral("OBJETOS NO COPIADOS")});
  const QStringList objetos = Objetos(nueva);
  EXPECT_FALSE(objetos.contains(QStringLiteral("FUNCTION zbt_plantada"))) << objetos.join(u'\n').toStdString();
  EXPECT_FALSE(objetos.contains(QStringLiteral("VIEW zbt_vista_plantada"))) << objetos.join(u'\n').toStdString();
  EXPECT_TRUE(objetos.contains(QStringLiteral("FUNCTION fnnuevoconsec"))) << "the program's own come over";
  const QStringList avisos = Textos().filter(QStringLiteral("OBJETOS NO COPIADOS"));
  ASSERT_EQ(avisos.size(), 1) << Textos().join(" | ").toStdString();
  for (const char* nombrado : {"FUNCTION: zbt_plantada", "VIEW: zbt_vista_plantada", "Nivel0"})
    EXPECT_TRUE(avisos.first().contains(QLatin1String(nombrado))) << avisos.first().toStdString();
}

// The guard that keeps the close off the company in use asks a lock of the
// session's own server: the level-0 account, which reads no sesiones but can
// guess the session's connection number (they follow one another), holds
// the lock of the name the guard once took from it, and the close to the
// company in use is refused all the same, before any phase writes there.
TEST_F(HerramientasGerente, ElCierreNoSeHaceSobreLaEmpresaEnUsoAunqueOtroTengaUnCerrojo) {
  EntrarGerente();
  ServerConfig nivel0 = *server_;
  nivel0.user = QStringLiteral("Nivel0");
  nivel0.password = claveIncorporada(nivel0.user);
  TestConnection atacante(nivel0, db_->name());
  ASSERT_TRUE(atacante.ok()) << atacante.error().toStdString();
  const QString hilo = sql_->scalar(QStringLiteral("SELECT Hilo FROM sesiones WHERE Usuario = 'GERENTE' ORDER BY Hilo DESC LIMIT 1"))
                           .value_or(QString());
  ASSERT_FALSE(hilo.isEmpty());
  ASSERT_EQ(atacante.scalar(QStringLiteral("SELECT GET_LOCK('zerbat_cierre_%1', 0)").arg(hilo)), QStringLiteral("1"));
  const QString productos = QStringLiteral("SELECT COUNT(*) FROM productos");
  const auto antes = sql_->scalar(productos);
  dialogos().answer(Answer::Ok, QStringLiteral("] es la de la empresa en uso: el año nuevo no puede crearse sobre ella."));
  EXPECT_TRUE(CerrarAnioComoGerente(db_->name()));
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(dialogos().prompts().size(), 1) << Textos().join(" | ").toStdString();
  EXPECT_EQ(sql_->scalar(productos), antes);
}

// On a server with no Admin and an installation that sets it no password, a
// shared account first tries to write an administrator into the company
// (refused by the server); GERENTE then restores the company under a new
// name and closes its year: neither makes Admin, nor an account for the
// planted name, nor gives anyone the server's rights. The server's root then
// drops GERENTE's account: both new databases still number a document, fire
// their triggers, open their views and let VENDEDOR log in, since their
// objects are the company's owner's, not GERENTE's.
TEST_F(HerramientasGerente, SinLaCuentaDelGerenteLoRestauradoYElAnioNuevoSiguen) {
  ASSERT_TRUE(sql_->exec(QStringLiteral("DROP USER IF EXISTS 'Admin'@'%'")));
  ServerConfig nivel1 = *server_;
  nivel1.user = QStringLiteral("Nivel1");
  nivel1.password = claveIncorporada(nivel1.user);
  for (const QString& intento :
       {QStringLiteral("UPDATE usuarios SET Nivel = 5 WHERE IdUsuario = 'VENDEDOR'"),
        QStringLiteral("INSERT INTO usuarios (IdUsuario, Nombre, Password, Nivel) VALUES ('ZPLANTADO', 'x', PASSWORD('p'), 5)")}) {
    const auto r = correrHerramienta(nivel1, QStringLiteral("mariadb"), {db_->name(), QStringLiteral("-e"), intento});
    EXPECT_FALSE(r.ok) << intento.toStdString();
    EXPECT_TRUE(r.error.contains(QStringLiteral("Solo un usuario de nivel 5"))) << r.error.toStdString();
  }

  EntrarGerente();
  const QString restaurada = uniqueName(QStringLiteral("gtesin"));
  Restaurar(Respaldar(), restaurada);
  const QString anioNuevo = db_->name() + QStringLiteral("_%1").arg(SesionActual().FechaPrograma.year() + 1);
  CerrarAnio(anioNuevo);
  for (const QString& base : {restaurada, anioNuevo})
    ASSERT_TRUE(sql_->scalar(QStringLiteral("SHOW DATABASES LIKE '%1'").arg(base))) << Textos().join(" | ").toStdString();
  EXPECT_FALSE(HayCuenta(QStringLiteral("Admin")));
  EXPECT_FALSE(HayCuenta(QStringLiteral("ZPLANTADO")));
  EXPECT_FALSE(HayCuenta(QStringLiteral("VENDEDOR")));
  for (const QString& cuenta : {QStringLiteral("CONTADOR"), QStringLiteral("Nivel1")}) {
    const QString globales = Globales(cuenta);
    EXPECT_FALSE(globales.contains(QLatin1String("CREATE USER")) || globales.contains(kPropietarioObjetos))
        << cuenta.toStdString() << ": " << globales.toStdString();
  }

  zbt::ado::ZbtADO raiz;
  ASSERT_TRUE(Conectar(raiz, *server_, QString())) << raiz.LastErrorDesc().toStdString();
  const ResultadoCuenta r = EliminarCuentaDeUsuario(raiz, QStringLiteral("GERENTE"));
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  ASSERT_FALSE(HayCuenta(QStringLiteral("GERENTE")));
  for (const QString& base : {restaurada, anioNuevo}) {
    SCOPED_TRACE(base.toStdString());
    TestConnection c(nivel1, base);
    ASSERT_TRUE(c.ok()) << c.error().toStdString();
    const auto numero = c.attemptScalar(QStringLiteral("SELECT fnnuevoidtd('II', -1)"));
    EXPECT_TRUE(numero && numero->toInt() > 0) << c.error().toStdString();
    EXPECT_TRUE(c.attempt(QStringLiteral("UPDATE puc SET Codigo = Codigo ORDER BY Codigo LIMIT 1"))) << c.error().toStdString();
    EXPECT_TRUE(c.attempt(QStringLiteral("UPDATE usuarios SET Nombre = Nombre WHERE IdUsuario = 'VENDEDOR'")))
        << c.error().toStdString();
    for (const char* vista : {"v_clientes", "06puc", "cartera_doc"})
      EXPECT_TRUE(c.attempt(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(QLatin1String(vista)))) << vista << ": "
                                                                                                     << c.error().toStdString();
  }
  // VENDEDOR through the login window, into each of them.
  for (const QString& base : {restaurada, anioNuevo}) {
    SCOPED_TRACE(base.toStdString());
    dialogos().choose(1, QStringLiteral("¿Que desea hacer?"));
    principal_->Menu(QStringLiteral("mnuSalir"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(Menu()->Ok);
    Programa().NombreBaseDatos = base;
    Entrar(QStringLiteral("VENDEDOR"));
    EXPECT_EQ(SesionActual().ED().Formula(QStringLiteral("SELECT DATABASE()")).toString(), base);
    EXPECT_EQ(SesionActual().ED().Formula(QStringLiteral("SELECT CURRENT_USER()")).toString(), QStringLiteral("Nivel1@%"));
  }
}

}  // namespace
}  // namespace zbt::test
