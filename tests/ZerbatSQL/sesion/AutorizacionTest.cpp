// The special-permission check follows its decision table: the user's level
// or the listed users, the action of the row or of the caller, a missing row,
// a missing table; the supervisor dialog checks user and password.
#include <functional>

#include "PruebaSesion.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "libs/ZbtBasic/ZbtParametros.h"

namespace {

using zbt::ui::Answer;

class Autorizacion : public PruebaSesion {
 protected:
  void SetUp() override {
    PruebaSesion::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({QStringLiteral("INSERT INTO usuarios (IdUsuario, Nombre, Password, Nivel, GrupoUser) VALUES "
                             "('jefe', 'Jefe', PASSWORD('clave'), 5, 'GERENCIA'), "
                             "('aux', 'Auxiliar', PASSWORD('aux1'), 3, 'VENTAS')"),
              QStringLiteral("INSERT INTO permisos_especiales (Codigo, NivelReq, Descripcion, UsuariosPermitidos, Accion) "
                             "VALUES ('T_LISTA', 5, 'Lista', '{root} {Admin}', NULL), "
                             "('T_SOLICITAR', 4, NULL, '', 'Solicitar')")});
  }
  void Como(const QString& usuario, int nivel) {
    SesionActual().UsuarioActivo = usuario;
    SesionActual().NivelUsuario = static_cast<std::uint8_t>(nivel);
  }
};

TEST_F(Autorizacion, TablaDeDecision) {
  const struct Caso {
    const char* usuario;
    int nivel;
    const char* codigo;
    int nivelArg;
    const char* usuariosArg;
    const char* accionArg;
    std::function<void(zbt::test::ScriptedDialogs&)> respuestas;
    int esperado;
    const char* autoriza;  // UsuarioAutoriza afterwards ("" unchanged)
  } casos[] = {
      // No row: the caller's level decides.
      {"jefe", 5, "12_999", 5, "", "", nullptr, -1, "jefe"},
      {"aux", 3, "12_999", 5, "", "", [](auto& d) { d.type("jefe").type("clave"); }, -1, "jefe"},
      // A listed user qualifies whatever the level (case ignored); an unlisted one never does.
      {"admin", 0, "T_LISTA", 5, "", "", nullptr, -1, "admin"},
      {"jefe", 5, "T_LISTA", 5, "", "", [](auto& d) { d.type("", "Solicitando Autorizacion para: Lista"); }, 0, ""},
      // A list given by the caller in braces still admits its user.
      {"root", 0, "12_998", 5, "{root}", "DENEGAR", nullptr, -1, "root"},
      // Denegar: refused with a message, no dialog; Ignorar: refused silently.
      {"aux", 3, "07_300", 5, "", "", [](auto& d) { d.answer(Answer::Ok, "Usted no esta autorizado para realizar esta tarea"); }, 0, ""},
      {"jefe", 5, "07_300", 5, "", "", nullptr, -1, "jefe"},
      {"cero", 2, "03_200", 5, "", "Ignorar", nullptr, 0, ""},
      // ForzarAut asks even a qualifying user, who may answer with their own password.
      {"jefe", 5, "01_054", 5, "", "", [](auto& d) { d.type("jefe").type("clave"); }, -1, "jefe"},
      // The dialog refuses a wrong password, an unlisted or low-level user, until cancelled.
      {"aux", 3, "T_SOLICITAR", 5, "", "",
       [](auto& d) {
         d.type("jefe").type("mala").answer(Answer::Ok, "La contraseña no es válida. Vuelva a intentarlo");
         d.type("aux").type("aux1").answer(Answer::Ok, "No Tiene privilegios suficiente para realizar este proceso");
         d.type("");
       },
       0, ""},
      {"aux", 3, "07_350", 5, "", "",
       [](auto& d) {
         d.type("jefe").type("clave").answer(Answer::Ok, "Usted no es un usuario Autorizado");
         d.type("");
       },
       0, ""},
  };
  for (const Caso& c : casos) {
    Como(QLatin1String(c.usuario), c.nivel);
    dialogos().reset();
    if (c.respuestas) c.respuestas(dialogos());
    ResultadoAutorizacion r;
    r.UsuarioAutoriza = QStringLiteral("sin cambio");
    EXPECT_EQ(AutorizarProcedimiento(SesionActual(), QLatin1String(c.codigo), static_cast<std::uint8_t>(c.nivelArg),
                                     QLatin1String(c.usuariosArg), QLatin1String(c.accionArg), {}, "BD", nullptr, &r),
              c.esperado)
        << c.codigo << " " << c.usuario;
    EXPECT_EQ(r.UsuarioAutoriza, *c.autoriza ? QLatin1String(c.autoriza) : QStringLiteral("sin cambio")) << c.codigo;
    EXPECT_FALSE(dialogos().pending()) << c.codigo << " " << c.usuario;
  }
}

TEST_F(Autorizacion, ParametrosPedidosAlUsuarioYaAutorizado) {
  Como("jefe", 5);
  zbt::basic::ZbtParametros p;
  p.Add("Fecha", "Fecha", "", QDate(2024, 1, 1));
  p.Add("Motivo", "Texto");
  dialogos().type("20/03/2024", "Fecha").type("Error de digitacion", "Motivo").answer(Answer::Yes);
  ResultadoAutorizacion r;
  EXPECT_EQ(AutorizarProcedimiento(SesionActual(), "12_120", 5, {}, {}, {}, "BD", &p, &r), -1);
  EXPECT_EQ(p.Item("Fecha").Valor().toDate(), QDate(2024, 3, 20));
  EXPECT_EQ(p.Item("Motivo").Valor().toString(), "Error de digitacion");
  EXPECT_EQ(r.Accion, "SOLICITAR");
  EXPECT_EQ(r.UsuarioAutoriza, "jefe");
}

TEST_F(Autorizacion, FilasSembradasUnaVezYTablaAusente) {
  Como("jefe", 5);
  Preparar({"DELETE FROM permisos_especiales WHERE Codigo IN ('01_054', '01_052')",
            "INSERT INTO permisos_especiales (Codigo, NivelReq, Descripcion, UsuariosPermitidos, Accion) "
            "VALUES ('06_201', 4, 'Cartera', '{jefe}', 'Denegar')"});
  for (int vez = 0; vez < 2; ++vez) {
    dialogos().type("jefe").type("clave");
    EXPECT_EQ(AutorizarProcedimiento(SesionActual(), "01_054"), -1);
    EXPECT_EQ(AutorizarProcedimiento(SesionActual(), "06_201"), -1);
  }
  EXPECT_EQ(sql_->rows("SELECT Codigo, NivelReq, Descripcion, UsuariosPermitidos, Accion FROM permisos_especiales "
                       "WHERE Codigo IN ('01_054', '01_052') ORDER BY Codigo"),
            (QStringList{"01_052|4|Cartera|{jefe}|Denegar", "01_054|5|Reprocesar documentos en CERO (0)||ForzarAut"}));
}

// Without the table the caller's arguments are the rule; "BD" says the rule
// was expected. The grid's variant lets the user through then.
TEST_F(Autorizacion, SinTablaDecidenLosArgumentos) {
  Preparar({"DROP TABLE permisos_especiales"});
  Como("jefe", 5);
  EXPECT_EQ(AutorizarProcedimiento(SesionActual(), "12_010", 5, {}, {}, {}, "PRG"), -1);
  Como("aux", 3);
  dialogos().answer(Answer::Ok, "No existen Parametros para Procedimientos Especiales. Para esta tarea se Requiere Nivel 5")
      .type("", "Esta opcion solo solo esta dosponible para Usuarios Administradores");
  EXPECT_EQ(AutorizarProcedimiento(SesionActual(), "12_010", 5, {}, {}, {}, "BD"), 0);
  EXPECT_EQ(AutorizarProcedimientoRejilla(SesionActual(), "12_800", 5, {}, {}, "BD"), -1);
  EXPECT_EQ(AutorizarProcedimientoRejilla(SesionActual(), "12_800", 5, {}, {}, "PRG"), 0);
}

TEST_F(Autorizacion, VarianteDeRejillaSinVentanas) {
  const struct {
    const char* usuario;
    int nivel;
    const char* codigo;
    const char* accionArg;
    int esperado;
    const char* accion;
  } casos[] = {
      {"jefe", 5, "12_800", "", -1, ""},
      {"aux", 3, "12_800", "", 0, "SOLICITAR"},
      {"aux", 3, "03_200", "", 0, "SOLICITAR"},       // ForzarAut: the dialog would open
      {"jefe", 5, "01_054", "", 0, "SOLICITAR"},      // even for a qualifying user
      {"aux", 3, "07_300", "", 0, "DENEGAR"},         // no message box
      {"aux", 3, "12_800", "IGNORAR", 0, "IGNORAR"},
  };
  for (const auto& c : casos) {
    Como(QLatin1String(c.usuario), c.nivel);
    ResultadoAutorizacion r;
    EXPECT_EQ(AutorizarProcedimientoRejilla(SesionActual(), QLatin1String(c.codigo), 5, {}, QLatin1String(c.accionArg),
                                            "BD", nullptr, &r),
              c.esperado)
        << c.codigo << " " << c.usuario;
    EXPECT_EQ(r.Accion, QLatin1String(c.accion)) << c.codigo << " " << c.usuario;
  }
  EXPECT_TRUE(dialogos().prompts().isEmpty());
  // The grid writes no rows.
  Preparar({"DELETE FROM permisos_especiales WHERE Codigo = '01_054'"});
  AutorizarProcedimientoRejilla(SesionActual(), "01_054");
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM permisos_especiales WHERE Codigo = '01_054'"), QStringLiteral("0"));
}

// Another workstation's window asks for its own session: its user is the one
// checked, its database holds the rule and the users who may authorise, whatever
// the session in force is.
TEST_F(Autorizacion, PreguntaLaSesionQueLlama) {
  const QString otraBase = db_->name() + QStringLiteral("_otra");
  const QString base = QStringLiteral("`%1`").arg(otraBase);
  Preparar({QStringLiteral("DROP DATABASE IF EXISTS %1").arg(base), QStringLiteral("CREATE DATABASE %1").arg(base),
            QStringLiteral("CREATE TABLE %1.usuarios LIKE usuarios").arg(base),
            QStringLiteral("CREATE TABLE %1.permisos_especiales LIKE permisos_especiales").arg(base),
            QStringLiteral("INSERT INTO %1.usuarios (IdUsuario, Nombre, Password, Nivel, GrupoUser) "
                           "VALUES ('sup', 'Supervisor', PASSWORD('s1'), 5, 'GERENCIA')").arg(base),
            QStringLiteral("INSERT INTO %1.permisos_especiales (Codigo, NivelReq, Descripcion, UsuariosPermitidos, Accion) "
                           "VALUES ('T_OTRA', 5, 'Solo en la otra; -- {X}', '', 'Solicitar')").arg(base)});
  zbt::ado::ZbtADO edOtra;
  ASSERT_TRUE(zbt::test::Conectar(edOtra, *server_, otraBase));
  Sesion otra(&edOtra);
  otra.UsuarioActivo = QStringLiteral("aux");
  otra.NivelUsuario = 3;
  Como("jefe", 5);

  // The dialog offers the asking user; "jefe" exists only where the session in force works.
  dialogos()
      .type("jefe", "Solicitando Autorizacion para: Solo en la otra; -- {X}")
      .type("clave")
      .answer(Answer::Ok, "jefe: No es un usuario Administrador")
      .type("sup")
      .type("s1");
  ResultadoAutorizacion r;
  EXPECT_EQ(AutorizarProcedimiento(otra, "T_OTRA", 5, {}, {}, {}, "BD", nullptr, &r), -1);
  EXPECT_EQ(r.UsuarioAutoriza, "sup");
  EXPECT_EQ(dialogos().prompts().first().defaultValue, "aux");

  // The grid's variant reads the asking user too, both ways round.
  EXPECT_EQ(AutorizarProcedimientoRejilla(otra, "T_OTRA", 5, {}, {}, "BD", nullptr, &r), 0);
  otra.NivelUsuario = 5;
  Como("aux", 3);
  EXPECT_EQ(AutorizarProcedimientoRejilla(otra, "T_OTRA", 5, {}, {}, "BD", nullptr, &r), -1);
  Preparar({QStringLiteral("DROP DATABASE %1").arg(base)});
}

}  // namespace
