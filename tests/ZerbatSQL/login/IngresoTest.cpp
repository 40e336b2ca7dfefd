// The login through the real window on the demo company: each demo user
// connects as its level's account, registers its session and sees the
// launcher its privileges give; every refusal comes from its own case; the
// client never holds a password digest.
#include <QRegularExpression>

#include "ParPty.h"
#include "PruebaIngreso.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/login/RegistroSesiones.h"
#include "ZerbatSQL/shell/ConfRs232.h"
#include "ZerbatSQL/shell/DescifrarClave.h"
#include "ZerbatSQL/shell/LecturaPeso.h"
#include "ZerbatSQL/shell/PuertoSerial.h"
#include "libs/ZbtModulo/cModulo.h"
#include "platform/recordset/Recordset.h"
#include "platform/serial/PuertoSerie.h"
#include "platform/settings/UserSettings.h"

using zbt::ui::Answer;

namespace {

// The session rows the company's table holds, "Hilo|Usuario".
QStringList Sesiones(zbt::test::TestConnection& sql) { return sql.rows("SELECT Hilo, Usuario FROM sesiones ORDER BY Hilo"); }

}  // namespace

TEST_F(PruebaIngreso, CadaUsuarioDemoIngresaConLaCuentaDeSuNivelYVeSuLanzador) {
  const struct {
    const char* usuario;
    const char* cuenta;
  } casos[] = {{"GERENTE", "GERENTE"}, {"CONTADOR", "CONTADOR"}, {"SUPERVISOR", "Nivel3"},
               {"CAJERO", "Nivel2"},   {"VENDEDOR", "Nivel1"},   {"AUXILIAR", "Nivel0"}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.usuario);
    ventana_ = std::make_unique<FrmMenu>();
    ventana_->FinalizarPrograma = [this] { ++finPrograma_; };
    RelojDelPuesto(*ventana_);
    // The name typed in another letter case and with blanks around it.
    Ingresar(QStringLiteral(" %1 ").arg(QString::fromLatin1(k.usuario).toLower()), QString::fromLatin1(k.usuario).toLower());
    ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
    EXPECT_TRUE(ventana_->CaraSesion());
    EXPECT_EQ(EnSesion("CURRENT_USER()"), QString::fromLatin1(k.cuenta) + "@%");
    EXPECT_EQ(SesionActual().UsuarioActivo, QString::fromLatin1(k.usuario));
    EXPECT_EQ(SesionActual().fmED, &ventana_->fmED());
    const QString hilo = EnSesion("CONNECTION_ID()");
    EXPECT_TRUE(Sesiones(*sql_).contains(hilo + "|" + k.cuenta)) << Sesiones(*sql_).join(",").toStdString();

    // The launcher the test predicts from the user's privileges and the
    // company's modules.
    const QStringList modulos = sql_->rows(QStringLiteral(
        "SELECT DISTINCT r.Titulo FROM menu r JOIN menu m ON LEFT(m.IdItem, 2) = r.IdItem JOIN menup mp ON mp.CodForm = m.CodForm "
        "JOIN privilegios p ON p.CodForm = mp.CodForm WHERE LENGTH(r.IdItem) = 2 AND p.CodUser = '%1' AND m.Replica = 0 AND "
        "IF(mp.VerEnMenu = 0, 0, IF(mp.VerEnMenu = 1, -1, p.Ver)) = -1 ORDER BY r.IdItem").arg(k.usuario));
    const QStringList opciones = sql_->rows(QStringLiteral(
        "SELECT mp.Titulo FROM menu m JOIN menup mp ON mp.CodForm = m.CodForm JOIN privilegios p ON p.CodForm = mp.CodForm "
        "WHERE p.CodUser = '%1' AND LEFT(m.IdItem, 2) = (SELECT MIN(IdItem) FROM menu WHERE LENGTH(IdItem) = 2) "
        "ORDER BY m.IdItem").arg(k.usuario));
    ASSERT_FALSE(modulos.isEmpty());
    QStringList barra, panel;
    for (const auto& o : ventana_->Barra()->Opciones()) barra << o.Caption;
    // Every tab of the panel (forms, reports...), in the order of their items.
    for (int pestana = 1; pestana <= 9; ++pestana)
      for (const auto& o : ventana_->ModuloN(1)->Opciones(pestana)) panel << o.Caption;
    EXPECT_EQ(barra, modulos);
    EXPECT_EQ(panel, opciones);
    EXPECT_EQ(ventana_->CountM, modulos.size());
    // The rows are the application's rights too: every item of the user's
    // privileges, of every module.
    ASSERT_TRUE(ventana_->RsMenuUsuario());
    const QStringList items = sql_->rows(QStringLiteral(
        "SELECT m.IdItem FROM menu m JOIN menup mp ON mp.CodForm = m.CodForm JOIN privilegios p ON p.CodForm = mp.CodForm "
        "WHERE p.CodUser = '%1' ORDER BY m.IdItem").arg(k.usuario));
    QStringList enSesion;
    const auto filas = ventana_->RsMenuUsuario()->clone();
    for (filas->moveFirst(); !filas->eof(); filas->moveNext()) enSesion << filas->value(u"IdItem").toString();
    EXPECT_EQ(enSesion, items);
  }
  EXPECT_EQ(finPrograma_, 0);
}

TEST_F(PruebaIngreso, CadaNegativaVieneDeSuCaso) {
  Preparar({"INSERT INTO usuarios (IdUsuario, Nombre, Password, Nivel, Puesto, Activo) VALUES "
            "('SINCLAVE', 'x', NULL, 2, 0, -1), ('INACTIVO', 'y', PASSWORD('inactivo'), 1, 0, 0), "
            "('NULO', 'z', PASSWORD('nulo'), 1, 0, NULL), ('SINCUENTA', 'w', NULL, 4, 0, -1), "
            "('O''NEIL', 'q', PASSWORD('a''b;--{X}[X]'), 1, 0, -1)",
            "INSERT INTO privilegios (CodUser, CodForm, Ver) VALUES ('O''NEIL', 'C0405', -1), ('NULO', 'C0405', -1)",
            "UPDATE usuarios SET Caja = 1 WHERE IdUsuario IN ('O''NEIL', 'NULO')"});
  const struct {
    const char* usuario;
    QString clave;
    const char* espera;  // the text of the refusal, "" when the login goes through
  } casos[] = {
      {"NADIE", "x", "El Usuario << NADIE >> no existe"},
      {"", "", "El Usuario <<  >> no existe"},
      {"CAJERO", "otra", "El Password esta errado"},
      {"CAJERO", "cajero\nx", "El Password esta errado"},
      {"SINCLAVE", "x", "El usuario [SINCLAVE] No tiene un Password Asignado"},
      {"SINCUENTA", "sincuenta", "El usuario [SINCUENTA] No tiene un Password Asignado"},
      {"INACTIVO", "inactivo", "El usuario [INACTIVO] esta inactivo"},
      // The server accounts of the login itself are nobody's user.
      {"Invitado", claveIncorporada("Invitado"), "El Usuario << Invitado >> no existe"},
      {"nivel0", claveIncorporada("Nivel0"), "El Usuario << nivel0 >> no existe"},
      {"Nivel3", claveIncorporada("Nivel3"), "El Usuario << Nivel3 >> no existe"},
      // A name or a password holding quotes and the program's markers stays a value.
      {"O'NEIL", "a'b;--{X}[X]", ""},
      {"O'NEIL", "a'b;--{X}", "El Password esta errado"},
      {"x' OR '1'='1", "x' OR '1'='1", "El Usuario << x' OR '1'='1 >> no existe"},
      // An active flag nobody wrote counts as active.
      {"NULO", "nulo", ""},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.usuario);
    dialogos().reset();
    if (*k.espera) dialogos().answer(Answer::Ok, QString::fromUtf8(k.espera));
    ventana_->Ok = false;
    Ingresar(QString::fromUtf8(k.usuario), k.clave);
    EXPECT_EQ(ventana_->Ok, !*k.espera) << Textos().join(" | ").toStdString();
    EXPECT_FALSE(dialogos().pending());
    if (!*k.espera) dialogos().reset();
  }
  EXPECT_EQ(finPrograma_, 0);
}

TEST_F(PruebaIngreso, SinServidorOSinBaseDatosSeDetiene) {
  Programa().NombreBaseDatos = db_->name() + "_no";
  dialogos().answer(Answer::Ok, QStringLiteral("No existe una Base de Datos llamada [%1_no]").arg(db_->name()));
  Ingresar("GERENTE", "gerente");
  EXPECT_FALSE(ventana_->Ok);
  Programa().NombreBaseDatos = db_->name();
  Programa().PuertoBD = "1";
  dialogos().answer(Answer::Ok, "No se ha establecido conexión con el Servidor " + server_->host);
  Ingresar("GERENTE", "gerente");
  EXPECT_FALSE(ventana_->Ok);
  EXPECT_EQ(finPrograma_, 0);
}

TEST_F(PruebaIngreso, OtraFechaEnElPuestoNoCambiaElRelojYSinAceptarTerminaElPrograma) {
  const QDate servidor = zbt::test::HoyEnServidor(*sql_);
  RelojDelPuesto(*ventana_, -1);
  // No: an ordinary user cannot go on.
  dialogos().answer(Answer::No, "no concuerda con la fecha del Servidor");
  Ingresar("CAJERO", "cajero");
  EXPECT_EQ(finPrograma_, 1);
  EXPECT_FALSE(ventana_->Ok);
  // Yes: the session takes the server's date; the workstation keeps its clock.
  dialogos().answer(Answer::Yes, "¿Desea actualzarla ahora?");
  Ingresar("CAJERO", "cajero");
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  EXPECT_TRUE(zbt::test::EsHoyEnServidor(SesionActual().FechaPrograma, servidor, *sql_));
  EXPECT_EQ(finPrograma_, 1);
}

TEST_F(PruebaIngreso, NingunDigestoNiClaveLlegaAlProgramaYReingresarNoRepiteParametros) {
  Ingresar("GERENTE", "gerente");
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  auto& g = SesionActual();
  ASSERT_TRUE(g.RsUsuarios);
  const QRegularExpression digesto(QStringLiteral("^\\*[0-9A-F]{40}$"));
  auto& rs = *g.RsUsuarios;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext())
    for (int c = 0; c < rs.fieldCount(); ++c)
      EXPECT_FALSE(digesto.match(rs.value(c).toString()).hasMatch()) << rs.fields()[c].name.toStdString();
  EXPECT_EQ(rs.fieldIndex(u"Password"), -1);
  EXPECT_TRUE(g.ClaveUsuarioActivo.isEmpty());
  EXPECT_TRUE(g.ParametrosApp.Item(QStringLiteral("ClaveUsuario")).Valor().toString().isEmpty());
  const int parametros = g.ParametrosApp.Count();

  // Enter again in the same window: a new session, the same parameters once.
  Ingresar("GERENTE", "gerente");
  ASSERT_TRUE(ventana_->Ok);
  EXPECT_NE(&SesionActual(), &g);
  EXPECT_EQ(SesionActual().ParametrosApp.Count(), parametros);
  // The level-5 user's digest in the company table follows the server's.
  EXPECT_EQ(*sql_->scalar("SELECT Password = PASSWORD('gerente') FROM usuarios WHERE IdUsuario = 'GERENTE'"), "1");
}

TEST_F(PruebaIngreso, DosIngresosALaVezConservanSusDosFilasYSoloSeQuitanLasConexionesMuertas) {
  Preparar({"INSERT INTO sesiones (Usuario, Hilo, PC, HDD) VALUES ('VIEJA', 2000000000, 'pc', 'hdd')"});
  // A live connection of another account (the guest could never see it).
  zbt::test::TestConnection otra(*server_, db_->name());
  const QString viva = *otra.scalar("SELECT CONNECTION_ID()");
  Preparar({QStringLiteral("INSERT INTO sesiones (Usuario, Hilo, PC, HDD) VALUES ('OTRA', %1, 'pc2', '')").arg(viva)});
  // Two workstations connect; the later connection registers first.
  auto a = OtroEntorno();
  auto b = OtroEntorno();
  ASSERT_TRUE(RegistrarSesion(*b, "Nivel2", "PC-B", "B"));
  ASSERT_TRUE(RegistrarSesion(*a, "Nivel1", "PC-A", "A"));
  const QString ha = a->Formula("CONNECTION_ID()").toString();
  const QString hb = b->Formula("CONNECTION_ID()").toString();
  QStringList esperadas{ha + "|Nivel1", hb + "|Nivel2", viva + "|OTRA"};
  esperadas.sort();
  QStringList filas = Sesiones(*sql_);
  filas.sort();
  EXPECT_EQ(filas, esperadas);
}

TEST_F(PruebaIngreso, ElPerfilDeCorreoDelUsuarioPreparaElRemitenteDeLaSesion) {
  // The stored password as the program scrambles it: each character by
  // exclusive or with the key, two hexadecimal digits.
  const QString clave = QStringLiteral("s3cr'eta;--");
  const QByteArray llave = ClaveDescifrado().toLatin1();
  QString guardada;
  for (int i = 0; i < clave.size(); ++i)
    guardada += QStringLiteral("%1").arg(clave.at(i).unicode() ^ static_cast<unsigned char>(llave.at(i % llave.size())), 2, 16,
                                         QLatin1Char('0')).toUpper();
  Preparar({QStringLiteral("INSERT INTO perfiles_correo (IdPerfil, Servidor, Puerto, Usuario, Clave, RequiereAut, `SSL`) "
                           "VALUES ('GERENTE', 'smtp.zerbat-demo.co', 587, 'gerencia@zerbat-demo.co', '%1', -1, 0)").arg(guardada)});
  Ingresar("GERENTE", "gerente");
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  EXPECT_TRUE(ventana_->HayPerfil);
  EXPECT_EQ(ventana_->oMail.Servidor, "smtp.zerbat-demo.co");
  EXPECT_EQ(ventana_->oMail.Puerto.toString(), "587");
  EXPECT_EQ(ventana_->oMail.PassWord, clave);
  EXPECT_EQ(ventana_->oMail.de, "gerencia@zerbat-demo.co");
  EXPECT_TRUE(ventana_->oMail.UseAuntentificacion);
  EXPECT_FALSE(ventana_->oMail.SSL);
  // A user without a profile: the sender keeps the last one but may not be used.
  Ingresar("CAJERO", "cajero");
  ASSERT_TRUE(ventana_->Ok);
  EXPECT_FALSE(ventana_->HayPerfil);
  EXPECT_EQ(ventana_->oMail.Servidor, "smtp.zerbat-demo.co");
}

TEST_F(PruebaIngreso, UnaNegativaDelServidorAlRegistrarPasaPorElAvisoDeError) {
  // The registry's routine missing: the refusal is told, Abort stops the
  // login, Ignore lets it go on.
  Preparar({"DROP PROCEDURE ingreso_registrar_sesion"});
  dialogos().choose(0, "Ocurrio el error");  // Abortar
  Ingresar("CAJERO", "cajero");
  EXPECT_FALSE(ventana_->Ok);
  EXPECT_EQ(dialogos().prompts().last().title, "Error inesperado");
  EXPECT_FALSE(dialogos().prompts().last().text.contains("cajero")) << dialogos().prompts().last().text.toStdString();
  dialogos().choose(2, "Ocurrio el error");  // Ignorar
  Ingresar("CAJERO", "cajero");
  EXPECT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  EXPECT_TRUE(Sesiones(*sql_).isEmpty());
}

// The workstation's scale settings, read by the main window's load before
// anybody logs in, hold for the sessions that follow: after a login (and a
// second one, which replaces the first session) the port opens for the
// scale and sends its request, on a pty pair socat links to the test.
TEST_F(PruebaIngreso, LosAjustesDelPuertoSerialSirvenDespuesDeCadaIngreso) {
  zbt::test::ParPty par;
  ASSERT_TRUE(par.listo()) << "socat did not make the pty pair";
  zbt::settings::SaveSetting("ZerbatSQL", "Puertos", "COM3", par.programa());
  for (const auto& [clave, valor] : {std::pair{"Puerto", "COM3"}, {"UsarBasculaSerrial", "-1"}, {"PedirPeso", "P;--"},
                                     {"EnviarEnter", "-1"}, {"UndMedBascula", "KG"}})
    zbt::settings::SaveSetting("ZerbatSQL", "COM", clave, valor);
  zbt::serial::PuertoSerie puerto{QStringLiteral("ZerbatSQL")};
  ASSERT_TRUE(AplicarConfRs232(puerto, CargarConfRs232()));

  for (const char* usuario : {"CAJERO", "SUPERVISOR"}) {
    SCOPED_TRACE(usuario);
    ventana_ = std::make_unique<FrmMenu>();
    ventana_->FinalizarPrograma = [this] { ++finPrograma_; };
    RelojDelPuesto(*ventana_);
    Ingresar(QString::fromLatin1(usuario), QString::fromLatin1(usuario).toLower());
    ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
    ASSERT_TRUE(AbrirPuerto(puerto, QStringLiteral("PESO")));
    EXPECT_EQ(par.recibido(), QByteArray("P;--\r"));
    ASSERT_TRUE(par.enviar("P;-- 1,25\r\n"));
    QString lectura = zbt::test::leerHasta(puerto, QStringLiteral("\n"));
    EXPECT_FLOAT_EQ(LeerPeso(lectura, 1), 1250);
    CerrarPuerto(puerto);
  }
}
