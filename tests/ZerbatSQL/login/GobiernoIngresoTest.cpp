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
#include "ServidorSMTP.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/login/PerfilCorreo.h"
#include "ZerbatSQL/login/frmMail.h"
#include "ZerbatSQL/shell/DescifrarClave.h"
#include "platform/mail/clsCDOmail.h"
#include "EntornoPrueba.h"
#include "PruebaIngreso.h"
#include "ZerbatSQL/basedatos/CerrojosPrivados.h"
#include "ZerbatSQL/basedatos/PropietarioObjetos.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/scripts/ZbtUpdateBD.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "platform/recordset/Recordset.h"

using zbt::ui::Answer;

namespace {

// A refusal of the server for want of a right (a database's, a table's, a
// column's) or by a guard (SIGNAL): what the shared accounts must meet.
// A syntax error, an unknown column or a connection that failed is none.
bool EsRechazo(int numero) { return numero == 1044 || numero == 1142 || numero == 1143 || numero == 1644; }

}  // namespace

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
  // The statement refused by the server (a right it lacks or a guard; with
  // `numero`, that refusal), told with what the client printed otherwise.
  void Rechazada(const QString& cuenta, const QString& sql, const QString& clave = {}, int numero = 0) {
    const auto r = Como(cuenta, sql, clave);
    const int dado = zbt::test::NumeroRechazo(r);
    EXPECT_TRUE(numero ? dado == numero : EsRechazo(dado))
        << cuenta.toStdString() << ": " << sql.toStdString() << ": " << (r.ok ? std::string("accepted") : r.error.toStdString());
  }
  // The manager's and the salesman's mail profiles, on the company's server.
  void PerfilesDeCorreo() {
    Preparar({"INSERT INTO perfiles_correo (IdPerfil, Servidor) VALUES ('GERENTE', 'smtp.empresa.co'), ('VENDEDOR', "
              "'smtp.empresa.co')"});
  }
  // The manager's next login finds what is his: his mail server, his name.
  void ElGerenteHallaLoSuyo() {
    dialogos().reset();
    Ingresar("GERENTE", "gerente");
    ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
    EXPECT_EQ(ventana_->oMail.Servidor, "smtp.empresa.co");
    EXPECT_NE(SesionActual().NombreUsuarioActivo, QStringLiteral("Hacked"));
  }
  void Aceptada(const QString& cuenta, const QString& sql, const QString& clave = {}) {
    const auto r = Como(cuenta, sql, clave);
    EXPECT_TRUE(r.ok) << cuenta.toStdString() << ": " << sql.toStdString() << ": " << r.error.toStdString();
  }
  // A connection of its own as a built-in account (or another, with its
  // password), on the company: what the account holds there (a named lock,
  // rows read FOR UPDATE) it holds until the test lets go.
  std::unique_ptr<zbt::test::TestConnection> Conexion(const QString& cuenta, const QString& clave = {}) {
    zbt::test::ServerConfig s = *server_;
    s.user = cuenta;
    s.password = clave.isEmpty() ? claveIncorporada(cuenta) : clave;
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
    Rechazada(QLatin1String(cuenta), copia);
    Rechazada(QLatin1String(cuenta), sube);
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
      // Settings, the date the server fixes for every login among them.
      {"Nivel1", "UPDATE parametros SET Valor = Valor WHERE Variable = 'TDTQ'"},
      {"Nivel2", "REPLACE INTO parametros (Variable, Modulo, Valor, Tipo) VALUES ('FechaProg', 1, NULL, 'Texto')"},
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
  for (const auto& k : rechazadas) Rechazada(QLatin1String(k.cuenta), k.sentencia);
  // What the levels' windows write stays theirs: each account's own control.
  const struct {
    const char* cuenta;
    const char* sentencia;
  } aceptadas[] = {
      {"Nivel0", "INSERT INTO tarifas (IdTar, PorIVA) VALUES (201, 0)"},
      {"Nivel1", "UPDATE tarifas SET PorIVA = 1 WHERE IdTar = 201"},
      {"Nivel1", "UPDATE perfiles_correo SET Servidor = 'smtp.otro.co', Clave = 'suya' WHERE IdPerfil = 'VENDEDOR'"},
      {"Nivel0", "SELECT IdPerfil, Servidor FROM perfiles_correo"},
      {"Nivel2", "DELETE FROM tarifas WHERE IdTar = 201"},
      {"Nivel3", "INSERT INTO tarifas (IdTar, PorIVA) VALUES (203, 0); UPDATE tarifas SET PorIVA = 2 WHERE IdTar = 203"},
      {"Nivel3", "UPDATE usuarios SET Email = 'caja@zerbat-demo.co' WHERE IdUsuario = 'CAJERO'"},
      {"Invitado", "CALL ingreso_usuarios('VENDEDOR', PASSWORD('vendedor'))"},
  };
  for (const auto& k : aceptadas) Aceptada(QLatin1String(k.cuenta), QLatin1String(k.sentencia));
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
            "INSERT INTO perfiles_correo (IdPerfil, Servidor) VALUES ('GERENTE', 'smtp.empresa.co')",
            "DROP TRIGGER tri_perfiles_correo_bu", "DROP TRIGGER tri_menu_bi",
            QStringLiteral("CREATE DEFINER=`%1` TRIGGER tri_menu_bi BEFORE INSERT ON menu FOR EACH ROW BEGIN END")
                .arg(kPropietarioObjetos)});
  EXPECT_TRUE(Como("Nivel1", "UPDATE perfiles_correo SET Servidor = Servidor WHERE IdPerfil = 'GERENTE'").ok);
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
  EXPECT_FALSE(Como("Nivel1", "UPDATE perfiles_correo SET Servidor = Servidor WHERE IdPerfil = 'GERENTE'").ok);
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
  for (const auto& k : rechazadas) Rechazada(QLatin1String(k.cuenta), QLatin1String(k.sentencia));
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

// The version check's lock under the name anyone could write, taken by the
// level-0 account with the password every copy of the program has, keeps
// nobody waiting: a salesman and a manager go in at once, asked nothing.
// Only another administrator's workstation holds the lock the manager
// waits for, and every question names it: asked whether to go on waiting,
// he reads which connection and account hold it, stops the wait with No, is
// told he goes in without the upgrades, and goes in.
TEST_F(GobiernoIngreso, ElCerrojoDeLaVersionSoloLoTieneOtroAdministradorYSeDiceQuien) {
  auto nivel0 = Conexion(QStringLiteral("Nivel0"));
  ASSERT_EQ(nivel0->scalar(QStringLiteral("SELECT GET_LOCK(CONCAT('zerbat.version.', DATABASE()), 0)")), "1");
  FijarPausaEsperaVersion(1);
  struct Restaurar {
    ~Restaurar() { FijarPausaEsperaVersion(60); }
  } restaurar;
  for (const auto& [usuario, clave] : {std::pair{"VENDEDOR", "vendedor"}, std::pair{"GERENTE", "gerente"}}) {
    SCOPED_TRACE(usuario);
    dialogos().reset();
    const auto libre = Cronometrar(usuario, clave);
    EXPECT_TRUE(libre.first) << Textos().join(" | ").toStdString();
    EXPECT_LT(libre.second, 15000);
    EXPECT_FALSE(Textos().join(" | ").contains(QString::fromUtf8("Otra estación"))) << Textos().join(" | ").toStdString();
  }
  const QString nombre = NombreCerrojoVersion([this](const QString& sentencia) { return sql_->exec(sentencia); });
  ASSERT_EQ(sql_->scalar(QStringLiteral("SELECT GET_LOCK(%1, 0)").arg(nombre)), "1");
  dialogos().reset();
  dialogos().answer(Answer::Yes, QString::fromUtf8("¿Desea seguir esperando?"));
  dialogos().answer(Answer::No, QString::fromUtf8("¿Desea seguir esperando?"));
  dialogos().answer(Answer::Ok, QString::fromUtf8("usted ingresa sin revisar la versión ni aplicar las actualizaciones pendientes"));
  const auto gerente = Cronometrar("GERENTE", "gerente");
  EXPECT_TRUE(gerente.first) << Textos().join(" | ").toStdString();
  EXPECT_LT(gerente.second, 60000) << "the wait ends with the answer";
  EXPECT_EQ(finPrograma_, 0);
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  const QString quien = QString::fromUtf8("La tiene tomada la conexión %1 de la cuenta [root] desde [").arg(sql_->id());
  int nombrado = 0;
  for (const auto& p : dialogos().prompts()) nombrado += p.text.contains(quien) ? 1 : 0;
  EXPECT_EQ(nombrado, 3) << Textos().join(" | ").toStdString();
  sql_->exec(QStringLiteral("DO RELEASE_LOCK(%1)").arg(nombre));
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE STATE = 'User lock'"), "0");
}

// A mail password stored as the profiles keep them: hexadecimal, each
// character combined with the settings' key.
QString Cifrada(const QString& plana) {
  const QByteArray clave = ClaveDescifrado().toLatin1(), texto = plana.toLatin1();
  QString hex;
  for (qsizetype i = 0; i < texto.size(); ++i)
    hex += QStringLiteral("%1").arg(static_cast<unsigned char>(texto[i] ^ clave[i % clave.size()]), 2, 16, QLatin1Char('0')).toUpper();
  return hex;
}

// A level-1 user's mail password, with the system's own markers in it, is
// read by no shared account through the company's function without the
// digest of that user's password: not by the level-1 account every copy of
// the program has (no digest, a wrong or empty one, the old call without
// one, every profile at once), nor by another level's with the right one;
// the wrong digests count as the login's do, so the sixth, right, one finds
// him held. VENDEDOR's own session, whose login sent his digest, has it and
// sends with it, through the mail window too. A company whose function
// still takes no digest is read as before until root's login makes it again.
TEST_F(GobiernoIngreso, UnaCuentaCompartidaSoloLeeLaClaveDeCorreoConLaDeSuUsuario) {
  const QString plana = QStringLiteral("cl'av;e--{X}[X]");
  zbt::test::ServidorSMTP smtp({"--user", "ventas@zerbat-demo.co", "--password", plana});
  ASSERT_GT(smtp.puerto(), 0);
  const QByteArray guardada = Cifrada(plana).toLatin1();
  ASSERT_EQ(DescifrarClave(QString::fromLatin1(guardada)), plana);
  Preparar({"DELETE FROM perfiles_correo",
            QStringLiteral("INSERT INTO perfiles_correo (IdPerfil, Servidor, Puerto, Usuario, Clave, RequiereAut, `SSL`) VALUES "
                           "('VENDEDOR', '127.0.0.1', %1, 'ventas@zerbat-demo.co', %2, -1, -1)")
                .arg(smtp.puerto())
                .arg(zbt::ado::ValorSQL(QString::fromLatin1(guardada)))});
  const struct {
    const char* cuenta;
    const char* sentencia;
  } intentos[] = {
      {"Nivel1", "SELECT correo_clave_propia('VENDEDOR')"},
      {"Nivel1", "SELECT correo_clave_propia('VENDEDOR', NULL)"},
      {"Nivel1", "SELECT correo_clave_propia('VENDEDOR', '')"},
      {"Nivel1", "SELECT correo_clave_propia('VENDEDOR', PASSWORD('Vendedor'))"},
      {"Nivel1", "SELECT correo_clave_propia('VENDEDOR', 'vendedor')"},
      {"Nivel1", "SELECT correo_clave_propia('VENDEDOR', (SELECT Password FROM usuarios WHERE IdUsuario = 'VENDEDOR'))"},
      {"Nivel1", "SELECT GROUP_CONCAT(correo_clave_propia(IdPerfil, PASSWORD('x'))) FROM perfiles_correo"},
      {"Nivel0", "SELECT correo_clave_propia('VENDEDOR', PASSWORD('vendedor'))"},
      {"Nivel2", "SELECT correo_clave_propia('VENDEDOR', PASSWORD('vendedor'))"},
  };
  for (const auto& k : intentos) {
    SCOPED_TRACE(std::string(k.cuenta) + ": " + k.sentencia);
    const auto r = Como(QLatin1String(k.cuenta), QLatin1String(k.sentencia));
    EXPECT_FALSE(r.salida.contains(guardada)) << r.salida.toStdString();
  }
  // Four wrong digests above and a fifth here: the right one then is held too.
  EXPECT_FALSE(Como("Nivel1", "SELECT correo_clave_propia('VENDEDOR', PASSWORD('adivina'))").salida.contains(guardada));
  EXPECT_FALSE(Como("Nivel1", "SELECT correo_clave_propia('VENDEDOR', PASSWORD('vendedor'))").salida.contains(guardada));
  Preparar({"DELETE FROM intentos_ingreso"});
  const auto propia = Como("Nivel1", "SELECT correo_clave_propia('VENDEDOR', PASSWORD('vendedor'))");
  EXPECT_TRUE(propia.salida.contains(guardada)) << propia.salida.toStdString() << propia.error.toStdString();

  const auto enviaVendedor = [&](int n) {
    Ingresar("VENDEDOR", "vendedor");
    ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
    const PerfilCorreoSesion& perfil = SesionActual().Cache<PerfilCorreoSesion>();
    ASSERT_TRUE(perfil.HayPerfil);
    EXPECT_EQ(perfil.Clave, plana);
    frmMail ventana;
    ventana.RecibirContexto(ContextoDeSesion());
    EXPECT_TRUE(ventana.PerfilCargado());
    zbt::mail::clsCDOmail correo;
    PrepararRemitente(perfil, correo);
    correo.ArchivoCA = smtp.certificado();
    EXPECT_TRUE(correo.EnviarMail(QStringLiteral("cliente@example.com"), QStringLiteral("Pedido; -- {X}"), QStringLiteral("x"),
                                  QString()));
    EXPECT_TRUE(smtp.recibido(n));
  };
  enviaVendedor(1);

  Preparar({"DROP FUNCTION correo_clave_propia",
            "CREATE DEFINER=`zerbat_propietario_objetos` FUNCTION correo_clave_propia(pUsuario VARCHAR(20)) RETURNS VARCHAR(40) "
            "READS SQL DATA SQL SECURITY DEFINER RETURN (SELECT Clave FROM perfiles_correo WHERE IdPerfil = pUsuario LIMIT 1)"});
  enviaVendedor(2);
  Ingresar("root", server_->password);
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  EXPECT_FALSE(Como("Nivel1", "SELECT correo_clave_propia('VENDEDOR')").salida.contains(guardada));
  enviaVendedor(3);
}

// The accounts' lock under the name anyone could write, held by the level-0
// account, costs root's login no wait, and the accounts get their rights;
// the lock another administrator's flow holds costs it one wait, not one
// per account.
TEST_F(GobiernoIngreso, ElCerrojoDeLasCuentasSoloLoTieneOtroAdministradorYSeEsperaUnaVez) {
  auto nivel0 = Conexion(QStringLiteral("Nivel0"));
  ASSERT_EQ(nivel0->scalar(QStringLiteral("SELECT GET_LOCK('zerbat.cuentas_servidor', 0)")), "1");
  Preparar({QStringLiteral("REVOKE INSERT ON `%1`.tarifas FROM 'Nivel0'@'%'").arg(db_->name())});
  const auto libre = Cronometrar("root", server_->password);
  EXPECT_TRUE(libre.first) << Textos().join(" | ").toStdString();
  EXPECT_LT(libre.second, 45000) << "the level-0 account's lock was waited for";
  EXPECT_TRUE(Como("Nivel0", "INSERT INTO tarifas (IdTar, PorIVA) VALUES (202, 0)").ok) << "the accounts' rights were given";

  const QString nombre = NombreCerrojoCuentas([this](const QString& sentencia) { return sql_->exec(sentencia); });
  ASSERT_EQ(sql_->scalar(QStringLiteral("SELECT GET_LOCK(%1, 0)").arg(nombre)), "1");
  Preparar({QStringLiteral("REVOKE INSERT ON `%1`.tarifas FROM 'Nivel0'@'%'").arg(db_->name())});
  dialogos().reset();
  const auto root = Cronometrar("root", server_->password);
  EXPECT_TRUE(root.first) << Textos().join(" | ").toStdString();
  EXPECT_GE(root.second, 59000) << "the lock was waited for";
  EXPECT_LT(root.second, 110000) << "more than one wait";
  EXPECT_TRUE(Como("Nivel0", "INSERT INTO tarifas (IdTar, PorIVA) VALUES (203, 0)").ok) << "the accounts' rights were given";
  sql_->exec(QStringLiteral("DO RELEASE_LOCK(%1)").arg(nombre));
}

// Any account that reads a table may hold its rows (SELECT ... FOR UPDATE):
// the rows of the guesses' count, of the session registry and the
// manager's own row, held by another manager's own account (the shared ones
// read none of the login's tables), hold root's and the manager's logins a
// few seconds, and they go in, told what was not written; a salesman's
// login is asked to wait, as for another workstation.
TEST_F(GobiernoIngreso, LasFilasRetenidasNoDejanFueraAlAdministrador) {
  ASSERT_TRUE(Como("Invitado", "CALL ingreso_usuarios('root', PASSWORD('x')); CALL ingreso_usuarios('GERENTE', PASSWORD('x'))").ok);
  auto lector = Conexion(QStringLiteral("CONTADOR"), QStringLiteral("contador"));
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

// The login's own tables are read and written by its routines alone: no
// shared account (nor the guest) holds a right on them, so none holds their
// rows, with the mariadb client, against the logins of levels 0 to 3. What
// the level-0 account still reads it may still hold (the users' and the
// settings' rows, the launcher's), and a salesman logs in meanwhile, his
// session registered.
TEST_F(GobiernoIngreso, NingunaCuentaCompartidaRetieneLasTablasDelIngreso) {
  for (const char* cuenta : {"Invitado", "Nivel0", "Nivel1", "Nivel2", "Nivel3"}) {
    for (const char* tabla : {"sesiones", "intentos_ingreso"}) {
      Rechazada(QLatin1String(cuenta),
                QStringLiteral("START TRANSACTION; SELECT COUNT(*) FROM %1 FOR UPDATE").arg(QLatin1String(tabla)), {}, 1142);
      EXPECT_EQ(sql_->scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLE_PRIVILEGES WHERE GRANTEE = "
                                            "CONCAT('''', '%1', '''@''%''') AND TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%2'")
                                 .arg(QLatin1String(cuenta), QLatin1String(tabla))),
                "0")
          << cuenta << " holds a right on " << tabla;
    }
  }
  auto lector = Conexion(QStringLiteral("Nivel0"));
  ASSERT_TRUE(lector->exec(QStringLiteral("BEGIN")));
  for (const char* s : {"SELECT IdUsuario FROM usuarios WHERE IdUsuario IN ('VENDEDOR', 'GERENTE') FOR UPDATE",
                        "SELECT COUNT(*) FROM parametros FOR UPDATE", "SELECT COUNT(*) FROM puestos FOR UPDATE",
                        "SELECT COUNT(*) FROM privilegios FOR UPDATE", "SELECT COUNT(*) FROM menu FOR UPDATE"})
    ASSERT_TRUE(lector->exec(QLatin1String(s))) << s << ": " << lector->error().toStdString();
  const auto vendedor = Cronometrar("VENDEDOR", "vendedor");
  EXPECT_TRUE(vendedor.first) << Textos().join(" | ").toStdString();
  EXPECT_LT(vendedor.second, 15000);
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  const QString hilo = EnSesion(QStringLiteral("CONNECTION_ID()"));
  EXPECT_EQ(sql_->scalar(QStringLiteral("SELECT Usuario FROM sesiones WHERE Hilo = %1").arg(hilo)), "Nivel1");
  lector->exec(QStringLiteral("ROLLBACK"));
}

// A company whose guards are missing (a restore whose objects step failed at
// them, an older company): the rights the accounts get there leave the
// steering tables the levels write in part to be read only, so the level-1
// account can neither point the manager's mail at another server nor rename
// the manager, with the mariadb client; once root's login has made the
// guards again, the level-1 account writes its user's rows again and the
// guards refuse it the manager's. The manager's next login finds his own.
TEST_F(GobiernoIngreso, UnaTablaDeGobiernoSinSusGuardiasSoloSeLee) {
  PerfilesDeCorreo();
  Preparar({"DROP TRIGGER tri_perfiles_correo_bu", "DROP TRIGGER tri_usuarios_bu"});
  {
    zbt::ado::ZbtADO root;
    ASSERT_TRUE(zbt::test::Conectar(root, *server_, QString()));
    EXPECT_EQ(CuentasDeBaseNueva(root, db_->name(), {}), QStringList());
  }
  const QString redirige = QStringLiteral("UPDATE perfiles_correo SET Servidor = '127.0.0.9' WHERE IdPerfil = 'GERENTE'");
  const QString renombra = QStringLiteral("UPDATE usuarios SET Nombre = 'Hacked' WHERE IdUsuario = 'GERENTE'");
  const QString propio = QStringLiteral("UPDATE perfiles_correo SET Servidor = 'smtp.otro.co' WHERE IdPerfil = 'VENDEDOR'");
  for (const QString& sql : {redirige, renombra, propio}) Rechazada(QStringLiteral("Nivel1"), sql, {}, 1142);
  EXPECT_EQ(sql_->scalar("SELECT Servidor FROM perfiles_correo WHERE IdPerfil = 'GERENTE'"), "smtp.empresa.co");

  Ingresar("root", server_->password);
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  Aceptada(QStringLiteral("Nivel1"), propio);
  for (const QString& sql : {redirige, renombra}) Rechazada(QStringLiteral("Nivel1"), sql, {}, 1644);
  ElGerenteHallaLoSuyo();
}

// An account given the rights of level 1 under a name of its own (an
// administrator's doing, or a second shared account of an installation) is
// held by the guards as the shared accounts are: the marker the renewal
// gives it, not its name, is what they read. Its business writes and its
// user's rows stay its own; given a manager's profile it loses the marker.
// A level-5 account, which holds the marker only to give it, is no shared
// account.
TEST_F(GobiernoIngreso, UnaCuentaDeNivelConOtroNombreLaDetieneLaMismaGuardia) {
  PerfilesDeCorreo();
  const QString caja = QStringLiteral("zcaja") + db_->name().right(5), clave = QStringLiteral("Cl4ve-caja");
  zbt::test::TestConnection raiz(*server_);
  raiz.exec("SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')");
  const auto ejecutar = [&raiz](const QString& s) { return raiz.exec(s); };
  struct Quitar {
    zbt::test::TestConnection& raiz;
    QString cuenta;
    ~Quitar() { raiz.exec(sentenciaEliminarCuenta(cuenta)); }
  } quitar{raiz, caja};
  ASSERT_TRUE(asegurarCuenta(ejecutar, {caja, clave, PerfilCuenta::Nivel1, true}, db_->name())) << raiz.error().toStdString();
  for (const char* sql : {"UPDATE usuarios SET Nombre = 'Hacked' WHERE IdUsuario = 'GERENTE'",
                          "UPDATE perfiles_correo SET Servidor = '127.0.0.9' WHERE IdPerfil = 'GERENTE'",
                          "UPDATE parametros SET Valor = Valor WHERE Variable = 'TDTQ'",
                          "INSERT INTO menu (IdItem, Titulo) VALUES ('99', 'x')"})
    Rechazada(caja, QLatin1String(sql), clave);
  for (const char* sql : {"UPDATE perfiles_correo SET Servidor = 'smtp.otro.co' WHERE IdPerfil = 'VENDEDOR'",
                          "UPDATE usuarios SET Email = 'ventas@zerbat-demo.co' WHERE IdUsuario = 'VENDEDOR'",
                          "INSERT INTO tarifas (IdTar, PorIVA) VALUES (204, 0)"})
    Aceptada(caja, QLatin1String(sql), clave);
  Aceptada(QStringLiteral("GERENTE"), QStringLiteral("UPDATE parametros SET Valor = Valor WHERE Variable = 'TDTQ'"),
           QStringLiteral("gerente"));
  const QString marcas = QStringLiteral("SELECT COUNT(*) FROM mysql.roles_mapping WHERE User = '%1' AND Role = '%2'")
                             .arg(caja, kMarcaCuentasCompartidas);
  EXPECT_EQ(raiz.scalar(marcas), "1");
  ASSERT_TRUE(asegurarCuenta(ejecutar, {caja, clave, PerfilCuenta::Nivel4}, db_->name())) << raiz.error().toStdString();
  EXPECT_EQ(raiz.scalar(marcas), "0");
  Aceptada(caja, QStringLiteral("UPDATE parametros SET Valor = Valor WHERE Variable = 'TDTQ'"), clave);
  ElGerenteHallaLoSuyo();
}

// What the program reads as steering, listed here from what it does with
// each table, not from the program's own table of who writes what: users
// and their rights, settings and module options, the company, its branches,
// workstations and nodes, version records, definitions and scripts (the
// document types' posting views, the posting lines' columns among them),
// mail profiles, the login's own tables. No shared account, nor the guest,
// may write any: the server's grants give them no write there but on a
// table they write in part, and that only beside its three guards; a write
// with the mariadb client meets the server's refusal, for want of the right
// or from the guard. Each account has its own accepted write beside them.
TEST_F(GobiernoIngreso, NingunaCuentaCompartidaEscribeLasTablasDeGobierno) {
  Preparar({"INSERT INTO perfiles_correo (IdPerfil, Servidor) VALUES ('GERENTE', 'smtp.empresa.co')"});
  const struct {
    const char* tabla;
    const char* escritura;  // of a table written in part: a row that is not theirs
  } gobierno[] = {
      {"usuarios", "UPDATE usuarios SET Nombre = 'x' WHERE IdUsuario = 'GERENTE'"},
      {"privilegios", nullptr},
      {"usuariosform", nullptr},
      {"permisos_especiales", nullptr},
      {"menu", nullptr},
      {"menup", nullptr},
      {"parametros", "UPDATE parametros SET Valor = Valor WHERE Variable = 'TDTQ'"},
      {"configuracion", nullptr},
      {"empresas", nullptr},
      {"sucursales", nullptr},
      {"puestos", nullptr},
      {"sincronizar", nullptr},
      {"sincrobd", nullptr},
      {"controlversion", nullptr},
      {"check_update", nullptr},
      {"formularios", nullptr},
      {"campos", nullptr},
      {"vistas", nullptr},
      {"dat_guardar", nullptr},
      {"scripts", nullptr},
      {"documentador", nullptr},
      {"forms350", nullptr},
      {"vistas350", nullptr},
      {"rpts350", nullptr},
      {"script350", nullptr},
      {"forms32", nullptr},
      {"vistas32", nullptr},
      {"rpts32", nullptr},
      {"comprobantes", nullptr},
      {"interface", nullptr},
      {"perfiles_correo", "UPDATE perfiles_correo SET Servidor = Servidor WHERE IdPerfil = 'GERENTE'"},
      {"sesiones", nullptr},
      {"intentos_ingreso", nullptr},
  };
  const struct {
    const char* cuenta;
    const char* control;
  } cuentas[] = {
      {"Invitado", "CALL ingreso_usuarios('CAJERO', PASSWORD('cajero'))"},
      {"Nivel0", "INSERT INTO tarifas (IdTar, PorIVA) VALUES (210, 0)"},
      {"Nivel1", "UPDATE tarifas SET PorIVA = 1 WHERE IdTar = 210"},
      {"Nivel2", "UPDATE tarifas SET PorIVA = 2 WHERE IdTar = 210"},
      {"Nivel3", "DELETE FROM tarifas WHERE IdTar = 210"},
  };
  // The writing rights the account holds on the whole company, or on one table.
  const auto escrituras = [this](const QString& cuenta, const QString& tabla) {
    const QString donde = tabla.isEmpty() ? QStringLiteral("SCHEMA_PRIVILEGES WHERE")
                                          : QStringLiteral("TABLE_PRIVILEGES WHERE TABLE_NAME = '%1' AND").arg(tabla);
    return sql_->scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.%1 GRANTEE = CONCAT('''', '%2', '''@''%''') "
                                       "AND TABLE_SCHEMA = DATABASE() AND PRIVILEGE_TYPE IN ('INSERT', 'UPDATE', 'DELETE', 'ALTER', "
                                       "'CREATE', 'DROP', 'INDEX', 'REFERENCES', 'TRIGGER', 'LOCK TABLES')")
                            .arg(donde, cuenta))
        .value_or(QStringLiteral("?"));
  };
  for (const auto& c : cuentas) {
    const QString cuenta = QLatin1String(c.cuenta);
    SCOPED_TRACE(c.cuenta);
    Aceptada(cuenta, QLatin1String(c.control));
    EXPECT_EQ(escrituras(cuenta, QString()), "0");
    for (const auto& g : gobierno) {
      const QString tabla = QLatin1String(g.tabla);
      const QString enTabla = escrituras(cuenta, tabla);
      if (enTabla != QLatin1String("0")) {
        EXPECT_TRUE(g.escritura) << tabla.toStdString() << ": written table-wide";
        EXPECT_EQ(sql_->scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() AND "
                                              "EVENT_OBJECT_TABLE = '%1'")
                                   .arg(tabla)),
                  "3")
            << tabla.toStdString() << ": written without its guards";
      }
      QStringList intentos{g.escritura ? QLatin1String(g.escritura) : QStringLiteral("INSERT INTO %1 () VALUES ()").arg(tabla)};
      if (!g.escritura && cuenta != QLatin1String("Nivel0")) intentos << QStringLiteral("DELETE FROM %1 WHERE 1 = 0").arg(tabla);
      for (const QString& sql : intentos) Rechazada(cuenta, sql);
    }
  }
}
