// The year close against real servers: a scratch company closed into a new
// database on the same server and on the second one (127.0.0.2, same port),
// read back with the test's own SQL and the mariadb client.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "Esperar.h"
#include "ZerbatSQL/backup/CierreAnio.h"
#include "ZerbatSQL/backup/cCrearBD.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/sesion/DialogoAutorizacion.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "tests/ZerbatSQL/backup/PruebaCierre.h"
#include "tests/support/ClienteMariaDB.h"

namespace zbt::test {
namespace {

using ui::Answer;

class CierreAnio : public PruebaCierre {
 protected:
  QString etiqueta() const override { return QStringLiteral("cierre"); }

  // Objects by kind ("BASE TABLE", "VIEW", "FUNCTION", "PROCEDURE", "TRIGGER").
  static QStringList Objetos(TestConnection& c, const QString& base) {
    QStringList r = c.rows(QStringLiteral("SELECT CONCAT(TABLE_TYPE, ' ', TABLE_NAME) FROM information_schema.TABLES WHERE "
                                          "TABLE_SCHEMA = '%1'").arg(base));
    r += c.rows(QStringLiteral("SELECT CONCAT(ROUTINE_TYPE, ' ', ROUTINE_NAME) FROM information_schema.ROUTINES WHERE "
                               "ROUTINE_SCHEMA = '%1'").arg(base));
    r += c.rows(QStringLiteral("SELECT CONCAT('TRIGGER ', TRIGGER_NAME) FROM information_schema.TRIGGERS WHERE "
                               "TRIGGER_SCHEMA = '%1'").arg(base));
    // Trigger names arrive in lower case; the rest keep theirs.
    for (QString& o : r)
      if (o.startsWith(QLatin1String("TRIGGER "))) o = o.toLower();
    r.sort();
    return r;
  }
  static QString Checksum(TestConnection& c, const QString& base, const QString& tabla) {
    const QStringList r = c.rows(QStringLiteral("CHECKSUM TABLE `%1`.`%2`").arg(base, tabla));
    return r.isEmpty() ? QString() : r.first().section(QLatin1Char('|'), 1);
  }

  // Source objects the close must carry whole (the company owner's, as the
  // program makes them): a procedure whose head holds
  // BEGIN, a view, a trigger named in capitals, and odd values in a listed table.
  void PrepararOrigen() {
    Preparar({
        QStringLiteral("CREATE DEFINER=`zerbat_propietario_objetos` PROCEDURE `pr_begin`(IN pBeginFecha DATE, OUT pTotal INT)\n"
                       "COMMENT 'BEGIN here; END -- not the body'\n"
                       "BEGIN\n  SELECT COUNT(*) INTO pTotal FROM monedas;\nEND"),
        QStringLiteral("CREATE DEFINER=`zerbat_propietario_objetos` VIEW `v_monedas` AS SELECT * FROM monedas"),
        QStringLiteral("CREATE DEFINER=`zerbat_propietario_objetos` TRIGGER `TRI_Monedas_BI` BEFORE INSERT ON monedas FOR EACH ROW SET @ultima_moneda = 1"),
        QStringLiteral("ALTER TABLE monedas ADD fh DATETIME NULL, ADD dc DECIMAL(19,4) NULL, ADD bl BLOB NULL, "
                       "ADD en ENUM('INT','X;--') NULL, ADD db DOUBLE NULL, ADD tx TEXT NULL"),
    });
    // One row per kind of value the copy must keep exactly.
    Preparar({QStringLiteral("INSERT INTO monedas (IdMoneda, fh, dc, bl, en, db, tx) VALUES "
                             "(99, '2010-12-31 23:59:58', 123456789012345.6789, X'00FF0041', 'INT', 0.1, "
                             "'O''Brien \\\\ {X} [X] ;\\n-- fin')")});
  }
};

TEST_F(CierreAnio, NombreDeLaNuevaBaseDatos) {
  const struct {
    const char* nombre;
    bool pregunta;
    Answer respuesta;
    const char* guardado;
    const char* anio;
    const char* periodo;
    bool cancelar;
  } casos[] = {
      {"EMPRESA2011", false, Answer::Ok, "empresa2011", "2011", "1101", false},
      {" empresa2010\t", false, Answer::Ok, "empresa2010", "2010", "1001", false},
      {"empresa9999", false, Answer::Ok, "empresa9999", "9999", "9901", false},
      {"empresaABCD", true, Answer::No, "empresaabcd", "", "", true},
      {"empresa20x1", true, Answer::Yes, "empresa20x1", "", "", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    if (c.pregunta) dialogos().answer(c.respuesta, QStringLiteral("Los Ultimos 4 Digitos"));
    cCrearBD d;
    d.setNombreNuevaBD(QLatin1String(c.nombre));
    EXPECT_EQ(d.NombreNuevaBD(), QLatin1String(c.guardado));
    EXPECT_EQ(d.AnioNuevo(), QLatin1String(c.anio));
    EXPECT_EQ(d.IdPeriodoNuevo(), QLatin1String(c.periodo));
    EXPECT_EQ(d.Cancelar, c.cancelar);
  }
}

TEST_F(CierreAnio, UnServidorCopiaObjetosDatosYCuentas) {
  PrepararOrigen();
  // A level-5 user with his own account, and a level-2 user on the shared one.
  Preparar({QStringLiteral("REPLACE INTO usuarios (IdUsuario, Nombre, Password, Nivel) VALUES "
                           "('cierre5_%1', 'Jefe', PASSWORD('clave5'), 5), ('cierre2', 'Caja', PASSWORD('x'), 2)")
                .arg(QCoreApplication::applicationPid()),
            QStringLiteral("REPLACE INTO parametros (Variable, Valor) VALUES ('FechaProg', '31/12/2010')")});
  const QString jefe = QStringLiteral("cierre5_%1").arg(QCoreApplication::applicationPid());
  ASSERT_TRUE(CuentaDeUsuarioGuardado(ed_, jefe, 5, true, db_->name()).ok);

  auto d = Driver(*server_, Nueva());
  dialogos().answer(Answer::Ok, QStringLiteral("La base de datos se ha Creado Correctamente"));
  d->CrearEstructura();
  ASSERT_FALSE(d->Cancelar) << d->Warnings.toStdString();
  EXPECT_EQ(d->Warnings, QString());
  ASSERT_TRUE(d->ExportarDatos(false, true)) << d->Warnings.toStdString();

  TestConnection c(*server_);
  EXPECT_EQ(Objetos(c, Nueva()).join(u'\n').toStdString(), Objetos(c, db_->name()).join(u'\n').toStdString());
  EXPECT_TRUE(c.rows(QStringLiteral("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '%1' "
                                    "AND TRIGGER_NAME <> LOWER(TRIGGER_NAME)").arg(Nueva())).isEmpty());
  // The procedure whose head holds BEGIN keeps its whole body.
  EXPECT_EQ(c.scalar(QStringLiteral("SELECT ROUTINE_DEFINITION FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = "
                                    "'%1' AND ROUTINE_NAME = 'pr_begin'").arg(Nueva())),
            c.scalar(QStringLiteral("SELECT ROUTINE_DEFINITION FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = "
                                    "'%1' AND ROUTINE_NAME = 'pr_begin'").arg(db_->name())));
  for (const char* t : {"empresas", "usuarios", "menu", "sucursales", "puestos", "centroscostos", "terceros", "productos",
                        "costos", "preciob", "comprobantes", "cajas", "monedas", "puc", "documentador"})
    EXPECT_EQ(Checksum(c, Nueva(), QLatin1String(t)), Checksum(c, db_->name(), QLatin1String(t))) << t;
  EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM `%1`.existencias").arg(Nueva())), QStringLiteral("0"));
  EXPECT_EQ(c.rows(QStringLiteral("SELECT IdPeriodo, FechaInicial, FechaFinal, Estado FROM `%1`.periodos").arg(Nueva())),
            QStringList{QStringLiteral("1101|2011-01-01|2011-12-31|A")});
  EXPECT_EQ(c.rows(QStringLiteral("SELECT CONCAT('[', Valor, ']') FROM `%1`.parametros WHERE Variable = 'FechaProg'").arg(Nueva())),
            QStringList{QStringLiteral("[]")});
  for (const char* t : {"documentossalida", "documentosentrada"})
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COLUMN_DEFAULT FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '%1' AND "
                                      "TABLE_NAME = '%2' AND COLUMN_NAME = 'IdPeriodo'").arg(Nueva(), QLatin1String(t))),
              QStringLiteral("'1101'"));
  EXPECT_EQ(d->ED_Destino->Formula(QStringLiteral("SELECT @@FOREIGN_KEY_CHECKS")).toInt(), 1);

  // The level-5 user and a level account log in to the new database.
  const auto entrar = [&](const QString& usuario, const QString& clave) {
    zbt::test::ServerConfig cuenta = *server_;
    cuenta.user = usuario;
    cuenta.password = clave;
    zbt::test::FlujosHerramienta f;
    f.esperaMs = zbt::test::kEsperaMs;
    const auto r = zbt::test::correrHerramienta(
        cuenta, QStringLiteral("mariadb"),
        {Nueva(), QStringLiteral("-N"), QStringLiteral("-e"), QStringLiteral("SELECT COUNT(*) FROM usuarios; SHOW GRANTS")}, f);
    return QString::fromUtf8(r.salida) + r.error;
  };
  const QString salidaJefe = entrar(jefe, QStringLiteral("clave5"));
  EXPECT_TRUE(salidaJefe.contains(QStringLiteral("`%1`").arg(Nueva()))) << salidaJefe.toStdString();
  const QString salidaNivel = entrar(QStringLiteral("Nivel2"), claveIncorporada(QStringLiteral("Nivel2")));
  EXPECT_TRUE(salidaNivel.contains(QStringLiteral("`%1`").arg(Nueva()))) << salidaNivel.toStdString();
  sql_->exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(jefe));
}

TEST_F(CierreAnio, SegundoCierrePreguntaYNoLoDetiene) {
  auto d = Driver(*server_, Nueva());
  dialogos().answer(Answer::Ok, QStringLiteral("Creado Correctamente"));
  d->CrearEstructura();
  ASSERT_FALSE(d->Cancelar);
  TestConnection c(*server_, Nueva());
  ASSERT_TRUE(c.exec(QStringLiteral("DROP TABLE monedas")));

  auto no = Driver(*server_, Nueva());
  dialogos().answer(Answer::No, QStringLiteral("sus registros se perderan"));
  no->CrearEstructura();
  EXPECT_TRUE(no->Cancelar);
  EXPECT_FALSE(c.scalar(QStringLiteral("SHOW TABLES LIKE 'monedas'")));

  auto si = Driver(*server_, Nueva());
  dialogos().answer(Answer::Yes, QStringLiteral("Ya existe la Base de Datos [")).answer(Answer::Ok, QStringLiteral("Creado"));
  si->CrearEstructura();
  EXPECT_FALSE(si->Cancelar);
  EXPECT_TRUE(c.scalar(QStringLiteral("SHOW TABLES LIKE 'monedas'")));
}

// The destination connection killed while the objects are created, and while
// the rows travel: the close ends with the lost connection told (the command
// then shows no "Proceso Terminado"), and a rerun over the same database
// completes it.
TEST_F(CierreAnio, ConexionPerdidaTerminaElCierreYOtraCorridaLoCompleta) {
  const struct {
    const char* estado;  // the progress text at which the connection goes
    bool enCopiaObjetos;
  } casos[] = {{"Creando TABLE [productos]", true}, {"Exportando tabla terceros", false}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.estado);
    auto d = Driver(*server_, Nueva());
    TestConnection raiz(*server_);
    QObject::connect(d.get(), &cCrearBD::MsgStatus, [&](const QString& msg) {
      if (msg == QLatin1String(caso.estado)) raiz.exec(QStringLiteral("KILL ") + d->ED_Destino->ConectionID());
    });
    if (!caso.enCopiaObjetos) {
      dialogos().answer(Answer::Yes, QStringLiteral("Ya existe")).answer(Answer::Ok, QStringLiteral("Creado Correctamente"));
    } else {
      TestConnection(*server_).exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(Nueva()));
    }
    dialogos().answer(Answer::Ok, QStringLiteral("Se perdio la conexion con el Servidor"));
    if (caso.enCopiaObjetos) {
      d->CrearEstructura();
      EXPECT_TRUE(d->Cancelar);
    } else {
      d->CrearEstructura();
      ASSERT_FALSE(d->Cancelar);
      EXPECT_FALSE(d->ExportarDatos(false, true));
    }
    auto otra = Driver(*server_, Nueva());
    dialogos().answer(Answer::Yes, QStringLiteral("Ya existe")).answer(Answer::Ok, QStringLiteral("Creado Correctamente"));
    otra->CrearEstructura();
    ASSERT_FALSE(otra->Cancelar);
    ASSERT_TRUE(otra->ExportarDatos(false, true)) << otra->Warnings.toStdString();
    TestConnection c(*server_);
    for (const char* t : {"terceros", "productos", "usuarios"})
      EXPECT_EQ(Checksum(c, Nueva(), QLatin1String(t)), Checksum(c, db_->name(), QLatin1String(t))) << t;
  }
}

TEST_F(CierreAnio, VistaSobreTablaBorradaPreguntaYLista) {
  Preparar({QStringLiteral("CREATE TABLE tmp_vieja (a INT)"), QStringLiteral("CREATE DEFINER=`zerbat_propietario_objetos` VIEW v_vieja AS SELECT a FROM tmp_vieja"),
            QStringLiteral("DROP TABLE tmp_vieja")});
  auto d = Driver(*server_, Nueva());
  dialogos()
      .answer(Answer::Yes, QStringLiteral("No se pudo obtener la estructura de la Vsita [v_vieja]"))
      .answer(Answer::Ok, QStringLiteral("ERRORES CREANDO OBJETOS"));
  d->CrearEstructura();
  EXPECT_FALSE(d->Cancelar);
  TestConnection c(*server_, Nueva());
  EXPECT_EQ(c.scalar(QStringLiteral("SELECT COLUMN_DEFAULT FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '%1' AND "
                                    "TABLE_NAME = 'documentossalida' AND COLUMN_NAME = 'IdPeriodo'").arg(Nueva())),
            c.scalar(QStringLiteral("SELECT COLUMN_DEFAULT FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '%1' AND "
                                    "TABLE_NAME = 'documentossalida' AND COLUMN_NAME = 'IdPeriodo'").arg(db_->name())));
}

TEST_F(CierreAnio, OtroServidorConservaCadaValor) {
  ZBT_REQUIRE_SECOND_SERVER(otro);
  ASSERT_EQ(otro.port, server_->port) << "the other server answers at the session's port";
  PrepararOrigen();
  auto d = Driver(otro, Nueva());
  dialogos().answer(Answer::Ok, QStringLiteral("Creado Correctamente"));
  d->CrearEstructura();
  ASSERT_FALSE(d->Cancelar) << d->Warnings.toStdString();
  ASSERT_TRUE(d->ExportarDatos(false, true)) << d->Warnings.toStdString();
  // A second export replaces the same rows without a question.
  ASSERT_TRUE(d->ExportarDatos(false, true)) << d->Warnings.toStdString();

  TestConnection a(*server_, db_->name()), b(otro, Nueva());
  const QString fila = QStringLiteral("SELECT fh, dc, HEX(bl), en, db = 0.1, tx, LENGTH(tx) FROM monedas WHERE IdMoneda = 99");
  EXPECT_EQ(b.rows(fila), a.rows(fila));
  EXPECT_EQ(b.rows(fila).value(0).section(QLatin1Char('|'), 0, 3),
            QStringLiteral("2010-12-31 23:59:58|123456789012345.6789|00FF0041|INT"));
  for (const char* t : {"monedas", "usuarios", "empresas", "puc", "comprobantes", "documentador"})
    EXPECT_EQ(Checksum(b, Nueva(), QLatin1String(t)), Checksum(a, db_->name(), QLatin1String(t))) << t;
  EXPECT_EQ(b.rows(QStringLiteral("SELECT IdPeriodo FROM periodos")), QStringList{QStringLiteral("1101")});
}

TEST_F(CierreAnio, RutinasYDisparadoresConSuPropioModoSQL) {
  // Written under ANSI_QUOTES: in any other mode these bodies do not parse.
  Preparar({QStringLiteral("SET SESSION sql_mode = 'ANSI_QUOTES'"),
            QStringLiteral("CREATE DEFINER=`zerbat_propietario_objetos` PROCEDURE pr_ansi() SELECT COUNT(*) FROM \"monedas\""),
            QStringLiteral("CREATE DEFINER=`zerbat_propietario_objetos` TRIGGER tri_ansi BEFORE UPDATE ON monedas FOR EACH ROW SET NEW.\"IdMoneda\" = OLD.\"IdMoneda\""),
            QStringLiteral("SET SESSION sql_mode = DEFAULT")});
  auto d = Driver(*server_, Nueva());
  dialogos().answer(Answer::Ok, QStringLiteral("Creado Correctamente"));
  d->CrearEstructura();
  ASSERT_FALSE(d->Cancelar) << d->Warnings.toStdString();
  EXPECT_TRUE(d->Warnings.isEmpty()) << d->Warnings.toStdString();
  TestConnection b(*server_, Nueva());
  EXPECT_TRUE(b.scalar(QStringLiteral("SELECT SQL_MODE FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = '%1' "
                                      "AND ROUTINE_NAME = 'pr_ansi'").arg(Nueva()))->contains("ANSI_QUOTES"));
  EXPECT_TRUE(b.scalar(QStringLiteral("SELECT SQL_MODE FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '%1' "
                                      "AND TRIGGER_NAME = 'tri_ansi'").arg(Nueva()))->contains("ANSI_QUOTES"));
  // The data copy that follows runs in the session's own mode again.
  ASSERT_TRUE(d->ExportarDatos(false, true)) << d->Warnings.toStdString();
  EXPECT_EQ(b.scalar(QStringLiteral("SELECT COUNT(*) FROM monedas")),
            TestConnection(*server_, db_->name()).scalar(QStringLiteral("SELECT COUNT(*) FROM monedas")));
}

TEST_F(CierreAnio, OtroServidorDejaSinCopiarLaTablaSinLlavePrimaria) {
  ZBT_REQUIRE_SECOND_SERVER(otro);
  // monedas keeps a unique column but loses its primary key (a unique column
  // that admits NULL: a NOT NULL one would stand in as the primary key).
  Preparar({QStringLiteral("ALTER TABLE monedas DROP PRIMARY KEY, ADD INDEX ix_moneda (IdMoneda), "
                           "ADD cod_uq VARCHAR(10) NULL, ADD UNIQUE KEY uq_cod (cod_uq)")});
  auto d = Driver(otro, Nueva());
  dialogos().answer(Answer::Ok, QStringLiteral("Creado Correctamente"));
  d->CrearEstructura();
  ASSERT_FALSE(d->Cancelar) << d->Warnings.toStdString();
  dialogos().answer(Answer::Ok, QStringLiteral("La tabla << monedas >> No tiene una Llave Unica"));
  ASSERT_TRUE(d->ExportarDatos(false, true)) << d->Warnings.toStdString();
  TestConnection a(*server_, db_->name()), b(otro, Nueva());
  EXPECT_EQ(b.scalar(QStringLiteral("SELECT COUNT(*) FROM monedas")), QStringLiteral("0"));
  EXPECT_EQ(Checksum(b, Nueva(), QStringLiteral("puc")), Checksum(a, db_->name(), QStringLiteral("puc")))
      << "the other tables are copied";
}

// The command as the menu runs it: the eight values given in the
// authorisation dialog, then the phases in order; a lost destination ends the
// close without "Proceso Terminado", and the next run completes it.
TEST_F(CierreAnio, ElComandoTomaLosValoresDelDialogoYTerminaOCallaAnteLaFalla) {
  auto& prg = Programa();
  prg.ServidorBD = server_->host;
  prg.PuertoBD = QString::number(server_->port);
  prg.NombreBaseDatos = db_->name().left(db_->name().size() - 4);
  prg.AnioSesion = db_->name().right(4);
  const QString nueva = Nueva();
  creadas_.push_back({*server_, nueva.toLower()});
  QString pedido;
  InstalarDialogoAutorizar([&](SolicitudAutorizacion& s) {
    pedido = s.MensajeDlg;
    ASSERT_NE(s.Parametros, nullptr);
    s.Parametros->Item(QStringLiteral("BD_Destino")).setValor(nueva);
    for (const char* n : {"Crear_Estructura", "Exportar_Datos"}) s.Parametros->Item(QLatin1String(n)).setValor(true);
    s.LoginSucceeded = -1;
  });
  struct Restaurar {
    ~Restaurar() { InstalarDialogoAutorizar({}); }
  } restaurar;

  // A copy refused at the destination (a trigger the close carries over, that
  // refuses rows only in the new year's database): the close lists the error,
  // No ends it without "Proceso Terminado".
  Preparar({QStringLiteral("CREATE DEFINER=`zerbat_propietario_objetos` TRIGGER tri_cierre_corte BEFORE INSERT ON monedas FOR EACH ROW BEGIN IF DATABASE() "
                           "LIKE '%\\_2011' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'sin monedas'; END IF; END")});
  dialogos().answer(Answer::Ok, QStringLiteral("Creado Correctamente"));
  dialogos().answer(Answer::Ok, QStringLiteral("Errores ocurridos durante el proceso de Exportar Datos"));
  dialogos().answer(Answer::No, QStringLiteral("sin monedas"));
  mnuEstructura_Click(SesionActual());
  EXPECT_FALSE(dialogos().pending());
  for (const auto& p : dialogos().prompts()) EXPECT_NE(p.text, QStringLiteral("Proceso Terminado"));
  EXPECT_FALSE(pedido.isEmpty()) << "the close asks for its authorisation";
  Preparar({QStringLiteral("DROP TRIGGER tri_cierre_corte")});

  // The next run, answered Yes to re-create, ends with "Proceso Terminado".
  dialogos().reset();
  dialogos().answer(Answer::Yes, QStringLiteral("Ya existe la Base de Datos"));
  dialogos().answer(Answer::Ok, QStringLiteral("Creado Correctamente"));
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso Terminado"));
  mnuEstructura_Click(SesionActual());
  TestConnection c(*server_);
  EXPECT_EQ(Checksum(c, nueva, QStringLiteral("monedas")), Checksum(c, db_->name(), QStringLiteral("monedas")));
}


// The database of the company in use as the new year's, however its name is
// typed (capitals, blanks around it): refused before any phase, with every
// row, view, routine and trigger of the company as it was. A database of
// that name on another server is not the company in use: it is replaced
// after its warning.
TEST_F(CierreAnio, LaEmpresaEnUsoNoEsElDestinoDelCierre) {
  ZBT_REQUIRE_SECOND_SERVER(otro);
  auto& prg = Programa();
  prg.ServidorBD = server_->host;
  prg.PuertoBD = QString::number(server_->port);
  prg.NombreBaseDatos = db_->name().left(db_->name().size() - 4);
  prg.AnioSesion = db_->name().right(4);
  PrepararOrigen();
  TestConnection c(*server_);
  const auto estado = [&] {
    QStringList e = Objetos(c, db_->name());
    for (const QString& t : c.rows(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1' "
                                                  "AND TABLE_TYPE = 'BASE TABLE' ORDER BY 1").arg(db_->name())))
      e << t + QLatin1Char('=') + Checksum(c, db_->name(), t);
    return e;
  };
  const QStringList antes = estado();
  ASSERT_GT(antes.size(), 100);
  struct Caso {
    QString servidor, base;
    bool rehusado;
  };
  QString mezcla = db_->name();
  for (qsizetype i = 0; i < mezcla.size(); i += 2) mezcla[i] = mezcla[i].toUpper();
  const Caso casos[] = {
      {server_->host, db_->name(), true},
      {server_->host, QStringLiteral("  ") + db_->name().toUpper() + QStringLiteral(" "), true},
      {server_->host, QStringLiteral("\t") + mezcla + QStringLiteral("\t"), true},
      {otro.host, db_->name(), false},
  };
  // A database of the company's name on the other server.
  creadas_.push_back({otro, db_->name()});
  ASSERT_TRUE(TestConnection(otro).exec(QStringLiteral("CREATE DATABASE `%1`").arg(db_->name())));
  struct Restaurar {
    ~Restaurar() { InstalarDialogoAutorizar({}); }
  } restaurar;
  for (const Caso& k : casos) {
    SCOPED_TRACE((k.servidor + QStringLiteral(" / [") + k.base + QLatin1Char(']')).toStdString());
    InstalarDialogoAutorizar([&](SolicitudAutorizacion& s) {
      s.Parametros->Item(QStringLiteral("IP_Destino")).setValor(k.servidor);
      s.Parametros->Item(QStringLiteral("BD_Destino")).setValor(k.base);
      for (const char* n : {"Crear_Estructura", "Exportar_Datos", "SaldosInventario", "SaldosContabilidad", "SaldosCartera"})
        s.Parametros->Item(QLatin1String(n)).setValor(true);
      s.LoginSucceeded = -1;
    });
    dialogos().reset();
    if (k.rehusado)
      dialogos().answer(Answer::Ok, QStringLiteral("] es la de la empresa en uso: el año nuevo no puede crearse sobre ella."));
    else
      dialogos().answer(Answer::No, QStringLiteral("Ya existe la Base de Datos [") + db_->name() + QLatin1Char(']'));
    mnuEstructura_Click(SesionActual());
    EXPECT_FALSE(dialogos().pending());
    ASSERT_EQ(dialogos().prompts().size(), 1);
    if (k.rehusado) EXPECT_EQ(dialogos().prompts().first().title, QStringLiteral("Cierre de Año"));
    EXPECT_EQ(estado(), antes);
  }
}

// The guard on the company in use, on a server that keeps letter case in
// table names (where the names it compares are not the server's own
// comparison): every spelling the close would take to the company in use is
// refused, since the close uses the name in one form, and another database
// is not. A probe that cannot be made (either connection gone) answers that
// it cannot tell, never "another database".
TEST_F(CierreAnio, LaGuardaRechazaCadaEscrituraQueLlevaALaEmpresaEnUso) {
  ZBT_REQUIRE_SERVIDOR_MAYUSCULAS(mayusculas);
  TestConnection raiz(mayusculas);
  ASSERT_TRUE(raiz.ok()) << raiz.error().toStdString();
  const QString enUso = uniqueName(QStringLiteral("cguarda"));
  ASSERT_TRUE(raiz.exec(QStringLiteral("CREATE DATABASE `%1`").arg(enUso)));
  creadas_.push_back({mayusculas, enUso});
  const auto abrir = [&](ado::ZbtADO& ed, const QString& base) {
    ado::ConexionPtr cn;
    return ed.AbrirCN(cn, ado::kMySQL50, mayusculas.host, base, mayusculas.user, mayusculas.password,
                      QString::number(mayusculas.port));
  };
  ado::ZbtADO origen, destino;
  ASSERT_TRUE(abrir(origen, enUso)) << origen.LastErrorDesc().toStdString();
  ASSERT_TRUE(abrir(destino, QString())) << destino.LastErrorDesc().toStdString();
  QString mezcla = enUso;
  for (qsizetype i = 1; i < mezcla.size(); i += 2) mezcla[i] = mezcla[i].toUpper();
  for (const QString& escrito : {enUso, enUso.toUpper(), mezcla, QStringLiteral("  ") + enUso.toUpper() + QStringLiteral(" "),
                                 QStringLiteral("\t") + mezcla})
    EXPECT_EQ(DestinoEsLaEmpresaEnUso(origen, destino, escrito), DestinoCierre::EmpresaEnUso) << escrito.toStdString();
  EXPECT_EQ(DestinoEsLaEmpresaEnUso(origen, destino, enUso + QStringLiteral("_2012")), DestinoCierre::Otra);
  ado::ZbtADO sinConexion;
  EXPECT_EQ(DestinoEsLaEmpresaEnUso(sinConexion, destino, enUso), DestinoCierre::NoSeSabe);
  EXPECT_EQ(DestinoEsLaEmpresaEnUso(origen, sinConexion, enUso), DestinoCierre::NoSeSabe);
}

// A destination server that keeps letter case in table names is refused,
// naming the setting, before any phase writes there.
TEST_F(CierreAnio, ElCierreRechazaUnDestinoQueDistingueMayusculas) {
  ZBT_REQUIRE_SERVIDOR_MAYUSCULAS(mayusculas);
  ASSERT_EQ(mayusculas.port, server_->port) << "the close reaches the other server at the session's port";
  auto& prg = Programa();
  prg.ServidorBD = server_->host;
  prg.PuertoBD = QString::number(server_->port);
  prg.NombreBaseDatos = db_->name().left(db_->name().size() - 4);
  prg.AnioSesion = db_->name().right(4);
  const QString nueva = Nueva().toUpper();
  creadas_.push_back({mayusculas, nueva});
  creadas_.push_back({mayusculas, nueva.toLower()});
  InstalarDialogoAutorizar([&](SolicitudAutorizacion& s) {
    s.Parametros->Item(QStringLiteral("IP_Destino")).setValor(mayusculas.host);
    s.Parametros->Item(QStringLiteral("BD_Destino")).setValor(nueva);
    for (const char* n : {"Crear_Estructura", "Exportar_Datos", "SaldosInventario", "SaldosContabilidad", "SaldosCartera"})
      s.Parametros->Item(QLatin1String(n)).setValor(true);
    s.LoginSucceeded = -1;
  });
  struct Restaurar {
    ~Restaurar() { InstalarDialogoAutorizar({}); }
  } restaurar;
  dialogos().answer(Answer::Ok, QStringLiteral("(lower_case_table_names = 0)"));
  mnuEstructura_Click(SesionActual());
  EXPECT_FALSE(dialogos().pending());
  ASSERT_EQ(dialogos().prompts().size(), 1) << Textos().join(" | ").toStdString();
  EXPECT_EQ(dialogos().prompts().first().title, QStringLiteral("Cierre de Año"));
  TestConnection raiz(mayusculas);
  EXPECT_EQ(raiz.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE LOWER(SCHEMA_NAME) = LOWER('%1')")
                            .arg(nueva)),
            QStringLiteral("0"));
}

}  // namespace
}  // namespace zbt::test
