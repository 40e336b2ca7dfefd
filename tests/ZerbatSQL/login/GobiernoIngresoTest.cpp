// What an account whose password ships with the program may write or hold,
// tried with the mariadb client (or a connection of its own) as a person who
// has the program would, and what the program's own sessions then see: the
// shared accounts write no form right, no setting, no node, no version row,
// no mail server of a manager, no column of a manager's or root's row, no
// table, index or key, and lock no table; the administrators' logins get in
// whatever the version rows say and tell what they found (a users' table
// that lost its key, a steering table reached by a foreign key, an anonymous
// account on the server); a level-5 login makes the guarded tables a company
// lacks; the guest's wrong passwords, a named lock or rows held by a reader
// keep out neither root nor a manager.
#include <QElapsedTimer>

#include "ClienteMariaDB.h"
#include "PruebaIngreso.h"
#include "ZerbatSQL/basedatos/PropietarioObjetos.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/scripts/ZbtUpdateBD.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "platform/recordset/Recordset.h"

using zbt::ui::Answer;

// The built-in accounts are server-wide, as the anonymous account this
// suite makes: they go on the second server, as the other accounts' suites.
class GobiernoIngreso : public PruebaIngreso {
 protected:
  const char* prefijoServidor() const override { return "ZBT_DB2"; }
  void SetUp() override {
    PruebaIngreso::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    AplicacionDelLanzador();
  }
  // A connection of its own as a built-in account, on the company: what the
  // account holds there (a named lock, rows read FOR UPDATE) it holds until
  // the test lets go.
  std::unique_ptr<zbt::test::TestConnection> Conexion(const QString& cuenta) {
    zbt::test::ServerConfig s = *server_;
    s.user = cuenta;
    s.password = claveIncorporada(cuenta);
    auto c = std::make_unique<zbt::test::TestConnection>(s, db_->name());
    EXPECT_TRUE(c->ok()) << cuenta.toStdString() << ": " << c->error().toStdString();
    return c;
  }
  // Whether this login went through (the window's flag stays from an
  // earlier one), and how long it took.
  std::pair<bool, qint64> Cronometrar(const QString& usuario, const QString& clave) {
    ventana_->Ok = false;
    QElapsedTimer reloj;
    reloj.start();
    Ingresar(usuario, clave);
    return {ventana_->Ok, reloj.elapsed()};
  }
  // What the launcher of the user's login shows: its form rights and its modules.
  std::pair<int, long> Lanzador(const QString& usuario, const QString& clave) {
    Ingresar(usuario, clave);
    EXPECT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
    const auto rs = ventana_->RsMenuUsuario();
    return {rs ? static_cast<int>(rs->recordCount()) : -1, ventana_->CountM};
  }
};

// An account with exactly a shared level's grants copies no manager's form
// rights to a salesman (nor writes any other steering table): VENDEDOR's
// next launcher is what it was. The business data stay theirs to write.
TEST_F(GobiernoIngreso, LasCuentasCompartidasNoEscribenLoQueGobiernaAlPrograma) {
  Ingresar("GERENTE", "gerente");
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  Preparar({"INSERT INTO perfiles_correo (IdPerfil, Servidor) VALUES ('GERENTE', 'smtp.empresa.co'), ('VENDEDOR', 'smtp.empresa.co')"});
  const auto antes = Lanzador("VENDEDOR", "vendedor");
  ASSERT_GT(antes.first, 0);
  const QString copia = QStringLiteral(
      "INSERT INTO privilegios (CodUser, CodForm, Ver, Buscar, PriInsertar, PriEditar, PriEliminar, SecInsertar, SecEditar, "
      "SecEliminar, Filtro) SELECT 'VENDEDOR', g.CodForm, g.Ver, g.Buscar, g.PriInsertar, g.PriEditar, g.PriEliminar, "
      "g.SecInsertar, g.SecEditar, g.SecEliminar, g.Filtro FROM privilegios g WHERE g.CodUser = 'GERENTE' AND g.CodForm NOT IN "
      "(SELECT v.CodForm FROM privilegios v WHERE v.CodUser = 'VENDEDOR')");
  // The manager's form rights copied to the salesman, or his own raised.
  const QString sube = QStringLiteral(
      "UPDATE privilegios SET Ver = -1, PriInsertar = -1, PriEditar = -1, PriEliminar = -1 WHERE CodUser = 'VENDEDOR'");
  const QString propios = QStringLiteral("SELECT COUNT(*) FROM privilegios WHERE CodUser = 'VENDEDOR' AND PriInsertar = -1");
  const auto filasAntes = sql_->scalar(propios);
  for (const char* cuenta : {"Nivel0", "Nivel1", "Nivel2", "Nivel3"}) {
    SCOPED_TRACE(cuenta);
    EXPECT_FALSE(Como(QLatin1String(cuenta), copia).ok);
    EXPECT_FALSE(Como(QLatin1String(cuenta), sube).ok);
  }
  EXPECT_EQ(sql_->scalar(propios), filasAntes);
  EXPECT_EQ(Lanzador("VENDEDOR", "vendedor"), antes);
  const struct {
    const char* cuenta;
    QString sentencia;
  } rechazadas[] = {
      {"Nivel1", "REPLACE INTO usuariosform SELECT * FROM usuariosform LIMIT 1"},
      {"Nivel1", "UPDATE permisos_especiales SET NivelReq = 0, Accion = 'Permitir'"},
      {"Nivel0", "INSERT INTO configuracion (Opcion, Descripcion, datos) VALUES ('03VENTAS', 'x', 'FormulaCF = 1')"},
      {"Nivel1", "UPDATE configuracion SET datos = CONCAT(datos, ' ')"},
      // Nodes and their addresses, the synchronisation's import hosts (configuracion).
      {"Nivel1", "INSERT INTO puestos (IdPuesto, Nombre, Sucursal, IP_NODO, NombreBD) VALUES (77, 'Nodo', 1, '127.0.0.9', 'x')"},
      {"Nivel1", "UPDATE puestos SET IP_NODO = '127.0.0.9', NombreBD = 'x'"},
      {"Nivel3", "UPDATE puestos SET IP_NODO = '127.0.0.9' WHERE IdPuesto = 0"},
      // Version rows.
      {"Nivel1", "UPDATE controlversion SET Version = '9.9.9' WHERE Tipo = 'EJECUTABLE'"},
      {"Nivel1", "DELETE FROM check_update"},
      // Mail: no password read, no manager's server redirected.
      {"Nivel0", "SELECT Clave FROM perfiles_correo"},
      {"Nivel0", "SELECT * FROM perfiles_correo"},
      {"Nivel1", "UPDATE perfiles_correo SET Servidor = '127.0.0.9' WHERE IdPerfil = 'GERENTE'"},
      {"Nivel1", "DELETE FROM perfiles_correo WHERE IdPerfil = 'GERENTE'"},
      // A profile waiting for a manager an administrator has yet to make.
      {"Nivel1", "SET FOREIGN_KEY_CHECKS = 0; INSERT INTO perfiles_correo (IdPerfil, Servidor) VALUES ('JEFE2', '127.0.0.9')"},
      // Settings other than the program's fixed date.
      {"Nivel1", "UPDATE parametros SET Valor = Valor WHERE Variable = 'TDTQ'"},
      // No table, index or key of their own.
      {"Nivel0", "CREATE TABLE zpadre (a int PRIMARY KEY)"},
      {"Nivel3", "CREATE TABLE zpadre (a int PRIMARY KEY)"},
      {"Nivel0", "CREATE INDEX zi ON usuarios (IdUsuario)"},
      {"Nivel3", "ALTER TABLE usuarios DROP PRIMARY KEY"},
      {"Nivel3", "ALTER TABLE sincrobd ADD COLUMN zt int, ADD CONSTRAINT zfk FOREIGN KEY (zt) REFERENCES tarifas (IdTar) ON UPDATE CASCADE"},
      // Not even under a temporary table's name, with its files elsewhere.
      {"Nivel0", "CREATE TABLE tmp_aprobacion_cuentas (x int) DATA DIRECTORY = '/tmp/zbt-dd'"},
      // No business table altered: a key to a steering table would hold an
      // administrator's deletes there, another engine lose the rows.
      {"Nivel3", "ALTER TABLE logsp ADD COLUMN zc varchar(2) NULL, ADD CONSTRAINT zfkc FOREIGN KEY (zc) REFERENCES comprobantes "
                 "(IdComprobante)"},
      {"Nivel3", "ALTER TABLE logsp ENGINE = MEMORY"},
      // No table locked: a read lock on sesiones holds every login.
      {"Nivel1", "LOCK TABLES sesiones READ"},
      {"Nivel3", "LOCK TABLES usuarios READ"},
  };
  for (const auto& k : rechazadas) {
    SCOPED_TRACE(std::string(k.cuenta) + ": " + k.sentencia.toStdString());
    const auto r = Como(QLatin1String(k.cuenta), k.sentencia);
    EXPECT_FALSE(r.ok) << r.salida.toStdString();
  }
  // What the levels' windows write stays theirs.
  const struct {
    const char* cuenta;
    const char* sentencia;
  } aceptadas[] = {
      {"Nivel0", "INSERT INTO tarifas (IdTar, PorIVA) VALUES (201, 0)"},
      {"Nivel1", "UPDATE tarifas SET PorIVA = 1 WHERE IdTar = 201"},
      {"Nivel1", "UPDATE perfiles_correo SET Servidor = 'smtp.otro.co', Clave = 'suya' WHERE IdPerfil = 'VENDEDOR'"},
      {"Nivel0", "SELECT IdPerfil, Servidor FROM perfiles_correo"},
      {"Nivel2", "REPLACE INTO parametros (Variable, Modulo, Valor, Tipo) VALUES ('FechaProg', 1, NULL, 'Texto')"},
  };
  for (const auto& k : aceptadas) {
    const auto r = Como(QLatin1String(k.cuenta), QLatin1String(k.sentencia));
    EXPECT_TRUE(r.ok) << k.cuenta << ": " << k.sentencia << ": " << r.error.toStdString();
  }
  EXPECT_EQ(sql_->scalar("SELECT Servidor FROM perfiles_correo WHERE IdPerfil = 'GERENTE'"), "smtp.empresa.co");
}

// The version rows cannot be changed by a shared account; where they say
// what the program cannot accept (a check_update emptied, a version the
// program does not reach), root's, Admin's and a level-5 login are told and
// get in to mend it, and a salesman's ends as before.
TEST_F(GobiernoIngreso, ElControlDeVersionNoDejaFueraAlAdministrador) {
  EXPECT_FALSE(Como("Nivel1", "UPDATE controlversion SET Version = '9.9.9' WHERE Tipo = 'EJECUTABLE'").ok);
  EXPECT_FALSE(Como("Nivel1", "DELETE FROM check_update").ok);
  for (const auto& [usuario, clave] : {std::pair{"root", server_->password}, std::pair{"GERENTE", QStringLiteral("gerente")}}) {
    SCOPED_TRACE(usuario);
    Ingresar(usuario, clave);
    EXPECT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  }
  // What an administrator's account (not a shared one) could write: the
  // version the rows ask for beyond the program's, the update marks gone.
  const QString version = sql_->scalar("SELECT Version FROM controlversion WHERE Tipo = 'EJECUTABLE'").value_or(QString());
  const struct {
    QStringList plantar, deshacer;
    const char* dicho;  // what the version check says first
  } plantas[] = {
      {{"UPDATE controlversion SET Version = '9.9.9' WHERE Tipo = 'EJECUTABLE'"},
       {QStringLiteral("UPDATE controlversion SET Version = %1 WHERE Tipo = 'EJECUTABLE'").arg(zbt::ado::ValorSQL(version))},
       "incompatible con version actual"},
      {{"CREATE TABLE zbt_check_guardado AS SELECT * FROM check_update", "DELETE FROM check_update"},
       {"INSERT INTO check_update SELECT * FROM zbt_check_guardado", "DROP TABLE zbt_check_guardado"},
       "3.2"},
  };
  for (const auto& p : plantas) {
    SCOPED_TRACE(p.plantar.join("; ").toStdString());
    Preparar(p.plantar);
    for (const auto& [usuario, clave] : {std::pair{"root", server_->password}, std::pair{"GERENTE", QStringLiteral("gerente")}}) {
      SCOPED_TRACE(usuario);
      dialogos().reset();
      finPrograma_ = 0;
      dialogos().answer(Answer::Ok, QLatin1String(p.dicho));
      dialogos().answer(Answer::Ok, QString::fromUtf8("Usted ingresa como administrador para corregirla"));
      Ingresar(usuario, clave);
      EXPECT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
      EXPECT_EQ(finPrograma_, 0);
      EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    }
    dialogos().reset();
    finPrograma_ = 0;
    dialogos().answer(Answer::Ok, QLatin1String(p.dicho));
    Ingresar("VENDEDOR", "vendedor");
    EXPECT_EQ(finPrograma_, 1) << Textos().join(" | ").toStdString();
    EXPECT_FALSE(dialogos().pending());
    Preparar(p.deshacer);
  }
}

// A company of an earlier version where the level accounts could make
// tables, keys and indexes: root's login drops a foreign key that reaches a
// guarded table from a table the levels write, and says so; it says the
// users' table lost its primary key; a level-5 login makes a guarded table
// the company lacks, with its guards; an anonymous account on the server is
// told to the administrator.
TEST_F(GobiernoIngreso, ElIngresoDelAdministradorDiceLoQueEncontro) {
  const QString anonima = QStringLiteral("''@'zbt-%1.invalid'").arg(db_->name().right(5));
  Preparar({"CREATE TABLE zpadre (Id int PRIMARY KEY) ENGINE=InnoDB", "INSERT INTO zpadre VALUES (1)",
            "ALTER TABLE sincrobd ADD COLUMN zp int, ADD CONSTRAINT zsinc_fk FOREIGN KEY (zp) REFERENCES zpadre (Id) ON UPDATE CASCADE",
            "ALTER TABLE usuarios DROP PRIMARY KEY", QStringLiteral("CREATE USER %1").arg(anonima),
            // A company made before a guard existed, and one whose guard an
            // earlier text wrote weaker.
            "DROP TRIGGER tri_parametros_bu", "DROP TRIGGER tri_menu_bi",
            QStringLiteral("CREATE DEFINER=`%1` TRIGGER tri_menu_bi BEFORE INSERT ON menu FOR EACH ROW BEGIN END")
                .arg(kPropietarioObjetos)});
  EXPECT_TRUE(Como("Nivel1", "UPDATE parametros SET Valor = Valor WHERE Variable = 'TDTQ'").ok);
  dialogos().answer(Answer::Ok, QStringLiteral("zsinc_fk"));
  Ingresar("root", server_->password);
  EXPECT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  sql_->exec(QStringLiteral("DROP USER IF EXISTS %1").arg(anonima));
  const QString dicho = Textos().join(" | ");
  EXPECT_TRUE(dicho.contains("[sincrobd]") && dicho.contains("[zpadre]")) << dicho.toStdString();
  EXPECT_TRUE(dicho.contains(QString::fromUtf8("[usuarios] de la Base de Datos"))) << dicho.toStdString();
  EXPECT_TRUE(dicho.contains(QString::fromUtf8("cuenta anónima"))) << dicho.toStdString();
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = DATABASE() AND "
                         "TABLE_NAME = 'sincrobd'"),
            "0");
  EXPECT_TRUE(Como("Nivel0", "SELECT COUNT(*) FROM sincrobd").ok);
  // Both guards as the program writes them now.
  EXPECT_FALSE(Como("Nivel1", "UPDATE parametros SET Valor = Valor WHERE Variable = 'TDTQ'").ok);
  EXPECT_TRUE(sql_->scalar("SELECT ACTION_STATEMENT FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() AND "
                           "TRIGGER_NAME = 'tri_menu_bi'")
                  .value_or(QString())
                  .contains("'Invitado'"));

  Preparar({"ALTER TABLE usuarios ADD PRIMARY KEY (IdUsuario)", "DROP TABLE sincrobd"});
  dialogos().reset();
  Ingresar("GERENTE", "gerente");
  EXPECT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'sincrobd'"),
            "1");
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() AND "
                         "EVENT_OBJECT_TABLE = 'sincrobd'"),
            "3");
}

// A steering table that an older company let a level account tie, as child,
// to a table the levels write (privilegios to a business table, sincrobd to
// usuarios, whose rows of levels 0 to 3 the levels write): a cascade from
// the parent writes the child with no right checked and no guard run, so
// deleting and renaming rows of zonas would hand the manager's form rights
// to the salesman. root's login drops both keys and names them, and keeps
// the schema's own keys; the shared account's writes then reach nothing.
TEST_F(GobiernoIngreso, UnaClaveForaneaPlantadaNoEscribeUnaTablaDeGobierno) {
  Preparar({"ALTER TABLE privilegios ADD CONSTRAINT zpriv_fk FOREIGN KEY (CodUser) REFERENCES zonas (Codigo) ON UPDATE CASCADE "
            "ON DELETE CASCADE",
            "ALTER TABLE sincrobd ADD COLUMN zu varchar(20), ADD CONSTRAINT zsinc_usu_fk FOREIGN KEY (zu) REFERENCES usuarios "
            "(IdUsuario) ON UPDATE CASCADE"});
  const QString claves = QStringLiteral(
      "SELECT GROUP_CONCAT(CONSTRAINT_NAME ORDER BY CONSTRAINT_NAME) FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE "
      "CONSTRAINT_SCHEMA = DATABASE() AND TABLE_NAME IN ('privilegios', 'sincrobd', 'perfiles_correo')");
  dialogos().answer(Answer::Ok, QStringLiteral("zpriv_fk"));
  Ingresar("root", server_->password);
  EXPECT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  const QString dicho = Textos().join(" | ");
  for (const char* nombre : {"[privilegios]", "[zpriv_fk]", "[zonas]", "[sincrobd]", "[zsinc_usu_fk]", "[usuarios]"})
    EXPECT_TRUE(dicho.contains(QLatin1String(nombre))) << nombre << ": " << dicho.toStdString();
  EXPECT_EQ(sql_->scalar(claves), "MenuP_Privilegios_fky,Usuarios_PerfilesCorreo_fky");

  const auto antes = Lanzador("VENDEDOR", "vendedor");
  ASSERT_GT(antes.first, 0);
  const auto r = Como("Nivel1",
                      "INSERT INTO zonas (Codigo) VALUES ('VENDEDOR'), ('GERENTE'); DELETE FROM zonas WHERE Codigo = 'VENDEDOR'; "
                      "UPDATE zonas SET Codigo = 'VENDEDOR' WHERE Codigo = 'GERENTE'");
  EXPECT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_NE(sql_->scalar("SELECT COUNT(*) FROM privilegios WHERE CodUser = 'GERENTE'"), "0") << "the manager's form rights moved";
  EXPECT_EQ(Lanzador("VENDEDOR", "vendedor"), antes);
}

// Wrong passwords counted by the guest (any workstation has its password)
// against every user keep out no one whose password is his own server
// account's: root and Admin proved it with their own connection, a manager
// of level 4 or 5 is only slowed (his wrong password counts, and is answered
// wrong after a pause that grows with his count), and a right password
// clears the count. A user of levels 0 to 3, whom only the company's routine
// checks, is still held until the window passes or a manager frees him, and
// root's login names him.
TEST_F(GobiernoIngreso, LosIntentosDelInvitadoNoDejanFueraANadieConCuentaPropia) {
  QString intentos;
  for (int i = 0; i < 6; ++i)
    for (const char* usuario : {"root", "GERENTE", "CONTADOR", "VENDEDOR"})
      intentos += QStringLiteral("CALL ingreso_usuarios('%1', PASSWORD('adivina%2'));\n").arg(QLatin1String(usuario)).arg(i);
  const auto r = Como("Invitado", intentos);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  const QString contados = QStringLiteral("SELECT GROUP_CONCAT(Usuario ORDER BY Usuario) FROM intentos_ingreso WHERE Fallos >= 5");
  ASSERT_EQ(sql_->scalar(contados), "CONTADOR,GERENTE,root,VENDEDOR");
  const QString gerente = QStringLiteral("SELECT Fallos FROM intentos_ingreso WHERE Usuario = 'GERENTE'");
  const auto fallosGerente = sql_->scalar(gerente);
  dialogos().answer(Answer::Ok, QStringLiteral("El Password esta errado"));
  const auto errado = Cronometrar("GERENTE", "no-es-la-suya");
  EXPECT_FALSE(errado.first);
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(sql_->scalar(gerente).value_or("").toInt(), fallosGerente.value_or("").toInt() + 1) << "the wrong password counted";
  EXPECT_GE(errado.second, 1500) << "answered after the server's pause";
  const struct {
    const char* usuario;
    QString clave;
    bool entra;
  } casos[] = {{"root", server_->password, true},
               {"GERENTE", QStringLiteral("gerente"), true},
               {"CONTADOR", QStringLiteral("contador"), true},
               {"VENDEDOR", QStringLiteral("vendedor"), false}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.usuario);
    dialogos().reset();
    if (!k.entra) dialogos().answer(Answer::Ok, QStringLiteral("Demasiados intentos"));
    if (QByteArray(k.usuario) == "root") dialogos().answer(Answer::Ok, QStringLiteral("VENDEDOR: 5 claves erradas"));
    EXPECT_EQ(Cronometrar(k.usuario, k.clave).first, k.entra) << Textos().join(" | ").toStdString();
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  }
  EXPECT_EQ(sql_->scalar(contados), "VENDEDOR") << "a right password cleared the managers' counts";
}

// A shared account changes no column of the row of a user of level 4 or 5,
// nor of root's or Admin's whatever their level: their name, workstation,
// cash box and group are those of their sessions. A company whose guard an
// earlier text wrote weaker gets it again at the administrator's login. A
// row of levels 0 to 3 stays the levels' to write.
TEST_F(GobiernoIngreso, UnaCuentaCompartidaNoCambiaLaFilaDeQuienTieneCuentaPropia) {
  Preparar({"DROP TRIGGER tri_usuarios_bu",
            QStringLiteral("CREATE DEFINER=`%1` TRIGGER tri_usuarios_bu BEFORE UPDATE ON usuarios FOR EACH ROW BEGIN END")
                .arg(kPropietarioObjetos)});
  Ingresar("root", server_->password);
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  Preparar({"UPDATE usuarios SET Nivel = 2 WHERE IdUsuario = 'Admin'"});
  const QString filas = QStringLiteral(
      "SELECT GROUP_CONCAT(CONCAT_WS('|', IdUsuario, Nombre, Nivel, IFNULL(Puesto, '-'), IFNULL(Caja, '-'), GrupoUser, "
      "IFNULL(Email, '-')) ORDER BY IdUsuario SEPARATOR ' / ') FROM usuarios WHERE IdUsuario IN ('root', 'Admin', 'GERENTE', "
      "'CONTADOR')");
  const auto antes = sql_->scalar(filas);
  const struct {
    const char* cuenta;
    const char* sentencia;
  } rechazadas[] = {
      {"Nivel1", "UPDATE usuarios SET Puesto = 1, Caja = 3, GrupoUser = 'X', Email = 'x@evil', Nombre = 'Hacked' WHERE IdUsuario "
                 "IN ('GERENTE', 'root')"},
      {"Nivel3", "UPDATE usuarios SET Puesto = 1 WHERE IdUsuario = 'CONTADOR'"},
      {"Nivel2", "UPDATE usuarios SET Nombre = 'Hacked' WHERE IdUsuario = 'Admin'"},
  };
  for (const auto& k : rechazadas) {
    SCOPED_TRACE(std::string(k.cuenta) + ": " + k.sentencia);
    const auto r = Como(QLatin1String(k.cuenta), QLatin1String(k.sentencia));
    EXPECT_FALSE(r.ok) << r.salida.toStdString();
  }
  EXPECT_EQ(sql_->scalar(filas), antes);
  const auto propia = Como("Nivel1", "UPDATE usuarios SET Email = 'ventas@zerbat-demo.co', Caja = 2 WHERE IdUsuario = 'VENDEDOR'");
  EXPECT_TRUE(propia.ok) << propia.error.toStdString();
  Preparar({"UPDATE usuarios SET Nivel = 5 WHERE IdUsuario = 'Admin'"});
  for (const auto& [usuario, clave] : {std::pair{"root", server_->password}, std::pair{"GERENTE", QStringLiteral("gerente")}}) {
    SCOPED_TRACE(usuario);
    dialogos().reset();
    ASSERT_TRUE(Cronometrar(usuario, clave).first) << Textos().join(" | ").toStdString();
    EXPECT_NE(SesionActual().NombreUsuarioActivo, QStringLiteral("Hacked"));
    EXPECT_EQ(SesionActual().PuestoActivo, 0);
  }
}

// A shared account (the guest here) holding the version check's named lock
// keeps nobody out: a salesman, who applies no upgrade, reads the versions
// without the lock and goes in at once; a manager, who would apply them,
// waits, is asked whether to go on waiting, stops the wait with No, is told
// he goes in without the upgrades, and goes in.
TEST_F(GobiernoIngreso, ElCerrojoDeLaVersionNoDejaFueraANadie) {
  auto invitado = Conexion(QStringLiteral("Invitado"));
  ASSERT_EQ(invitado->scalar(QStringLiteral("SELECT GET_LOCK('zerbat.version.%1', 0)").arg(db_->name())), "1");
  FijarPausaEsperaVersion(1);
  struct Restaurar {
    ~Restaurar() { FijarPausaEsperaVersion(60); }
  } restaurar;
  const auto vendedor = Cronometrar("VENDEDOR", "vendedor");
  EXPECT_TRUE(vendedor.first) << Textos().join(" | ").toStdString();
  EXPECT_LT(vendedor.second, 15000);
  dialogos().reset();
  dialogos().answer(Answer::Yes, QString::fromUtf8("¿Desea seguir esperando?"));
  dialogos().answer(Answer::No, QString::fromUtf8("¿Desea seguir esperando?"));
  dialogos().answer(Answer::Ok, QString::fromUtf8("usted ingresa sin revisar la versión ni aplicar las actualizaciones pendientes"));
  const auto gerente = Cronometrar("GERENTE", "gerente");
  EXPECT_TRUE(gerente.first) << Textos().join(" | ").toStdString();
  EXPECT_LT(gerente.second, 60000) << "the wait ends with the answer";
  EXPECT_EQ(finPrograma_, 0);
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE STATE = 'User lock'"), "0");
}

// The accounts' named lock held by the guest costs root's login one wait,
// not one per account, and the accounts still get their rights.
TEST_F(GobiernoIngreso, ElCerrojoDeLasCuentasSeEsperaUnaVezPorIngreso) {
  auto invitado = Conexion(QStringLiteral("Invitado"));
  ASSERT_EQ(invitado->scalar(QStringLiteral("SELECT GET_LOCK('zerbat.cuentas_servidor', 0)")), "1");
  Preparar({QStringLiteral("REVOKE INSERT ON `%1`.tarifas FROM 'Nivel0'@'%'").arg(db_->name())});
  const auto root = Cronometrar("root", server_->password);
  EXPECT_TRUE(root.first) << Textos().join(" | ").toStdString();
  EXPECT_GE(root.second, 59000) << "the lock was waited for";
  EXPECT_LT(root.second, 110000) << "more than one wait";
  EXPECT_TRUE(Como("Nivel0", "INSERT INTO tarifas (IdTar, PorIVA) VALUES (202, 0)").ok) << "the accounts' rights were given";
}

// Any account that reads a table may hold its rows (SELECT ... FOR UPDATE):
// the rows of the guesses' count, of the session registry and the
// manager's own row, held by the level-0 account, hold root's and the
// manager's logins a few seconds, and they go in, told what was not
// written; a salesman's login is asked to wait, as for another workstation.
TEST_F(GobiernoIngreso, LasFilasRetenidasNoDejanFueraAlAdministrador) {
  ASSERT_TRUE(Como("Invitado", "CALL ingreso_usuarios('root', PASSWORD('x')); CALL ingreso_usuarios('GERENTE', PASSWORD('x'))").ok);
  auto lector = Conexion(QStringLiteral("Nivel0"));
  ASSERT_TRUE(lector->exec(QStringLiteral("BEGIN")));
  for (const char* s : {"SELECT COUNT(*) FROM intentos_ingreso FOR UPDATE", "SELECT COUNT(*) FROM sesiones FOR UPDATE",
                        "SELECT IdUsuario FROM usuarios WHERE IdUsuario = 'GERENTE' FOR UPDATE"})
    ASSERT_TRUE(lector->exec(QLatin1String(s))) << s << ": " << lector->error().toStdString();
  const QString sinSesion = QString::fromUtf8("su sesión no quedó registrada en ella");
  dialogos().answer(Answer::Ok, sinSesion);
  const auto root = Cronometrar("root", server_->password);
  EXPECT_TRUE(root.first) << Textos().join(" | ").toStdString();
  EXPECT_LT(root.second, 40000);
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  dialogos().reset();
  dialogos().answer(Answer::Ok, sinSesion);
  dialogos().answer(Answer::Ok, QString::fromUtf8("su clave no quedó copiada en ella"));
  const auto gerente = Cronometrar("GERENTE", "gerente");
  EXPECT_TRUE(gerente.first) << Textos().join(" | ").toStdString();
  EXPECT_LT(gerente.second, 40000);
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  dialogos().reset();
  dialogos().answer(Answer::Cancel, QString::fromUtf8("Otro usuario está modificando los mismos datos que usted"));
  EXPECT_FALSE(Cronometrar("VENDEDOR", "vendedor").first);
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  lector->exec(QStringLiteral("ROLLBACK"));
}
