// The general-parameter load at login against a new company's database: the
// session values, the defaults written once, the user, the companies and the
// workstation; and the TDTQ re-read and the "Opcion" command.
#include "ZerbatSQL/contexto/Sesion.h"
#include "PruebaSesion.h"
#include "ZerbatSQL/sesion/ParametrosGenerales.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/recordset/Recordset.h"
#include "platform/settings/UserSettings.h"

namespace {

using zbt::ui::Answer;

const QString kDiezPorOmision = QStringLiteral(
    "('CALCULAR_UTILIDAD_SOBRE', 'TIPOEMPRESA', 'DISTINGUIR_NAL_IMP', 'LANZARPRECIOMINIMO', 'SOLICITARVENDEDOR', "
    "'BD_ORIGEN', 'TIPOSERVIDOR', 'TDTQ', 'METODO_CONTAB', 'REQUERIR_AP_CT')");

class ParametrosGenerales : public PruebaSesion {
 protected:
  QStringList Parametros() { return sql_->rows("SELECT Variable, Modulo, Valor, Tipo FROM parametros ORDER BY Variable"); }
};

TEST_F(ParametrosGenerales, EmpresaNuevaCargaSesionUsuarioEmpresasYPuesto) {
  Preparar({"UPDATE parametros SET Valor = 'cambiar' WHERE Variable = 'TIPOSERVIDOR'",
            "UPDATE empresas SET MesIni = '2401'"});
  // What an earlier login kept does not reach this one: the login starts a new session.
  struct CacheDeOtroIngreso {
    int valor = 7;
  };
  SesionActual().Cache<CacheDeOtroIngreso>();
  IniciarSesion(&ed_);
  SesionActual().UsuarioActivo = QStringLiteral("root");
  SesionActual().NivelUsuario = 5;
  SesionActual().FechaPrograma = QDate(2024, 3, 15);
  const bool limpiado = !SesionActual().TieneCache<CacheDeOtroIngreso>();
  dialogos().answer(Answer::Ok, "El Valor << cambiar >> para la variable TipoServidor no es conocido");
  ASSERT_TRUE(CargarParametrosGenerales(SesionActual()));
  EXPECT_TRUE(limpiado);

  const auto& g = SesionActual();
  EXPECT_EQ((QStringList{g.TipoDocCotizacion, g.GenerarEn, g.TipoServidorActivo, g.MetodoContable, g.TipoEmpresaTexto,
                         g.PrefijoDocumentos, g.MesInicial}),
            (QStringList{"OS", "LOCAL", "cambiar", "INTERFACE", "COMERCIAL", "01", "2401"}));
  EXPECT_EQ(SesionActual().ParametrosApp.Item("distinguir_nal_imp").Valor().toBool(), true);
  EXPECT_EQ(SesionActual().ParametrosPrg.ParametroPrg("MaxDesNal").toString(), "0.1") << "10 %, a fraction";
  // The user's row, the company list and the workstation chain.
  EXPECT_EQ(g.NombreUsuarioActivo, "Administrador del Servidor");
  EXPECT_EQ(g.GrupoUsuario, "SOPORTE");
  EXPECT_EQ(SesionActual().ParametrosApp.Item("NombreUsuario").Valor().toString(), "Administrador del Servidor");
  ASSERT_EQ(g.ListaEmpresas.size(), 2);
  EXPECT_TRUE(g.ListaEmpresas[0].isEmpty());
  EXPECT_EQ(g.ListaEmpresas[1].mid(0, 3), (QStringList{"01", "", "MI EMPRESA"}));
  EXPECT_EQ(g.ListaEmpresas[1].last(), "COMUN");
  ASSERT_TRUE(g.RsDatosEmpresas);
  EXPECT_EQ(g.RsDatosEmpresas->recordCount(), 1);
  EXPECT_EQ(g.RsDatosEmpresas->value(QStringLiteral("Empresa")).toString(), "MI EMPRESA");
  EXPECT_EQ((QList<int>{g.PuestoActivo, g.SucursalActiva, g.CentroCostosActivo, g.IndiceEmpresa, g.CajaActiva}),
            (QList<int>{0, 1, 10, 1, -1}));
  EXPECT_EQ((QStringList{g.NombrePuestoActivo, g.NombreSucursalActiva, g.NombreCentroCostosActivo, g.EmpresaActiva,
                         g.RegimenEmpresa}),
            (QStringList{"PRINCIPAL", "Sucursal01", "General", "01", "COMUN"}));
  EXPECT_EQ(Programa().CantidadSucursales, 1);
  // The working date reached the server session.
  EXPECT_EQ(Variable("MesACT"), "2403");
  EXPECT_EQ(Variable("TipEmp"), "0");
}

TEST_F(ParametrosGenerales, PorOmisionEscritosUnaSolaVez) {
  Preparar({"DELETE FROM parametros WHERE UCASE(Variable) IN " + kDiezPorOmision});
  // The company type is asked; Esc (Cancelar) writes no row and is asked again next time.
  dialogos().choose(4, "¿Que tipo de empresa es?");
  ASSERT_TRUE(CargarParametrosGenerales(SesionActual()));
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM parametros WHERE UCASE(Variable) IN " + kDiezPorOmision), "9");
  EXPECT_EQ(SesionActual().TipoDocCotizacion, "");  // the session value waits for the next load
  EXPECT_EQ(SesionActual().ParametrosPrg.ParametroPrg("TDTQ").toString(), "OS");

  dialogos().choose(2, "¿Que tipo de empresa es?");
  ASSERT_TRUE(CargarParametrosGenerales(SesionActual()));
  EXPECT_EQ(SesionActual().CodTipoEmpresa, 2);
  EXPECT_EQ(Variable("TipEmp"), "2");
  EXPECT_EQ(zbt::settings::GetSetting("ZerbatSQL", "Opciones", "TipoEmpresa", ""), "2");
  const QStringList despues = Parametros();
  EXPECT_TRUE(despues.contains("CALCULAR_UTILIDAD_SOBRE|3|VENTA|Texto"));
  EXPECT_TRUE(despues.contains("TIPOEMPRESA|1|SIA|Texto"));
  EXPECT_TRUE(despues.contains("REQUERIR_AP_CT|3|0|Logico"));
  EXPECT_TRUE(despues.contains("SolicitarVendedor|3|0|Logico"));

  ASSERT_TRUE(CargarParametrosGenerales(SesionActual()));  // nothing asked, nothing written
  EXPECT_EQ(Parametros(), despues);
  EXPECT_EQ(SesionActual().TipoDocCotizacion, "OS");
  EXPECT_EQ(SesionActual().TipoEmpresaTexto, "SIA");
}

TEST_F(ParametrosGenerales, ValoresCorregidosAlCargar) {
  Programa().AnioSesion = "2012";
  Preparar({"UPDATE parametros SET Valor = ' costo ' WHERE Variable = 'CALCULAR_UTILIDAD_SOBRE'",
            "DELETE FROM parametros WHERE Variable = 'TDTQ'",
            "INSERT INTO parametros (Variable, Modulo, Valor, Tipo) VALUES ('tdtq', 2, 'fv', 'Texto')",
            "UPDATE parametros SET Valor = '' WHERE Variable = 'MesInicial'",
            "UPDATE parametros SET Valor = NULL WHERE Variable = 'GENERAR'",
            "INSERT INTO parametros (Variable, Modulo, Valor, Tipo) VALUES ('FechaProg', 1, '20/02/2024', 'Texto')"});
  dialogos().answer(Answer::Ok, "La fecha de trabajo la fija el servidor: 20/02/2024 (usted escribió 15/03/2024)");
  dialogos().answer(Answer::Ok, "No se ha definido el Mes de Inicio. Se asume << Enero 2012 >>");
  ASSERT_TRUE(CargarParametrosGenerales(SesionActual()));
  const auto& g = SesionActual();
  EXPECT_EQ(SesionActual().ParametrosApp.Item("CALCULAR_UTILIDAD_SOBRE").Valor().toString(), "COSTO");
  EXPECT_EQ(SesionActual().ParametrosPrg.ParametroPrg("CALCULAR_UTILIDAD_SOBRE").toString(), " costo ");
  EXPECT_EQ(g.TipoDocCotizacion, "fv");
  EXPECT_EQ(g.GenerarEn, "LOCAL");
  EXPECT_EQ(g.MesCero, "1200");
  EXPECT_EQ(g.MesInicial, "2400");  // the company's own initial month wins
  EXPECT_EQ(g.FechaPrograma, QDate(2024, 2, 20));
  EXPECT_EQ(Variable("FechaProg"), "2024/02/20");
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM parametros WHERE UCASE(Variable) = 'TDTQ'"), "1");

  Preparar({"UPDATE parametros SET Valor = 'xx' WHERE Variable = 'CALCULAR_UTILIDAD_SOBRE'"});
  dialogos().answer(Answer::Ok, "El valor << XX >> establecido para el parametro [CALCULAR_UTILIDAD_SOBR]. No es válido")
      .answer(Answer::Ok, "Enero 2012");
  ASSERT_TRUE(CargarParametrosGenerales(SesionActual()));
  EXPECT_EQ(SesionActual().ParametrosApp.Item("CALCULAR_UTILIDAD_SOBRE").Valor().toString(), "VENTA");
}

// A database per year made at the year's close from last year's keeps its
// fixed date: that date binds no session of the new year's database.
TEST_F(ParametrosGenerales, UnaFechaFijaDeOtroAnioNoMueveElAnioDeLaBase) {
  Programa().BDPorAnio = true;
  SesionActual().FechaPrograma = QDate(2024, 3, 15);
  Preparar({"INSERT INTO parametros (Variable, Modulo, Valor, Tipo) VALUES ('FechaProg', 1, '20/12/2023', 'Texto')"});
  ASSERT_TRUE(CargarParametrosGenerales(SesionActual()));
  EXPECT_EQ(SesionActual().FechaPrograma, QDate(2024, 3, 15));
  EXPECT_EQ(Programa().AnioSesion, "2024");
  EXPECT_EQ(Variable("FechaProg"), "2024/03/15");

  // A date of this year binds the session; one on its own password (root,
  // Admin, levels 4 and 5), which posts and closes on it, is told so, a
  // shared account's is not.
  Preparar({"UPDATE parametros SET Valor = '20/02/2024' WHERE Variable = 'FechaProg'",
            "INSERT INTO usuarios (IdUsuario, Nombre, Password, Nivel, GrupoUser) VALUES ('jefa3', 'Jefa', PASSWORD('x'), 3, 'BODEGA'), "
            "('jefe4', 'Jefe', PASSWORD('x'), 4, 'CONTABILIDAD')"});
  const struct {
    const char* usuario;
    int nivel;
    bool aviso;
  } sesiones[] = {{"jefa3", 3, false}, {"jefe4", 4, true}, {"root", 5, true}};
  for (const auto& k : sesiones) {
    SCOPED_TRACE(k.usuario);
    auto& g = SesionActual();
    g.UsuarioActivo = QLatin1String(k.usuario);
    g.NivelUsuario = static_cast<std::uint8_t>(k.nivel);
    g.FechaPrograma = QDate(2024, 3, 15);
    if (k.aviso) dialogos().answer(Answer::Ok, "La fecha de trabajo la fija el servidor: 20/02/2024 (usted escribió 15/03/2024)");
    ASSERT_TRUE(CargarParametrosGenerales(SesionActual()));
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(SesionActual().FechaPrograma, QDate(2024, 2, 20));
    EXPECT_EQ(Variable("FechaProg"), "2024/02/20");
  }
}

TEST_F(ParametrosGenerales, FallosDeLaCarga) {
  // A database whose parametros lacks Formato gets it and the same login goes on.
  Preparar({"ALTER TABLE parametros DROP COLUMN Formato"});
  EXPECT_TRUE(CargarParametrosGenerales(SesionActual()));
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = DATABASE() AND "
                         "table_name = 'parametros' AND column_name = 'Formato'"),
            "1");

  // A user without a row: False, yet workstation 0 and the closing status are loaded.
  SesionActual().UsuarioActivo = "nadie";
  SesionActual().PuestoActivo = 9;
  dialogos().answer(Answer::Ok, "El Usuario nadie No Existe en el Sistema");
  EXPECT_FALSE(CargarParametrosGenerales(SesionActual()));
  EXPECT_EQ(SesionActual().PuestoActivo, 0);

  // An empty parametros: False at once, nothing written, nothing asked.
  Preparar({"DELETE FROM parametros"});
  EXPECT_FALSE(CargarParametrosGenerales(SesionActual()));
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM parametros"), "0");

  Preparar({"DROP TABLE parametros"});
  dialogos().answer(Answer::Ok, "No se han podido cargar Parametros Generales");
  EXPECT_FALSE(CargarParametrosGenerales(SesionActual()));
}

TEST_F(ParametrosGenerales, VariasEmpresasConSuRegimen) {
  Preparar({"INSERT INTO empresas (Empresa, NombreEmpresa, REGIMEN, MesIni) VALUES "
            "('02', 'SEGUNDA', ' comun ', '2400'), ('03', 'TERCERA', NULL, '2400'), ('04', 'CUARTA', 'Especial', '2400')",
            "ALTER TABLE empresas DROP COLUMN Email"});
  dialogos().answer(Answer::Ok, "La empresa << TERCERA >> No tiene Régimen Configurado");
  ASSERT_TRUE(CargarParametrosGenerales(SesionActual()));
  const auto& g = SesionActual();
  ASSERT_EQ(g.ListaEmpresas.size(), 5);
  QStringList regimenes;
  for (int i = 1; i < g.ListaEmpresas.size(); ++i) regimenes << g.ListaEmpresas[i][0] + "=" + g.ListaEmpresas[i][12];
  EXPECT_EQ(regimenes, (QStringList{"01=COMUN", "02= comun ", "03=", "04="}));
  EXPECT_EQ(g.RsDatosEmpresas->recordCount(), 4);
  // The Email column was added back and the companies read again with it.
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM empresas WHERE Email = ''"), "4");
}

TEST_F(ParametrosGenerales, TDTQReleidoYComandoOpcion) {
  const struct {
    const char* guardado;  // nullptr: no row
    const char* enMemoria;
    const char* esperado;
  } casos[] = {{"fv", "", "FV"}, {"XX", "", "OS"}, {"auto", "OS", "AUTO"}, {nullptr, "tv", "TV"}, {nullptr, "", "OS"}};
  for (const auto& c : casos) {
    Preparar({"DELETE FROM parametros WHERE Variable = 'TDTQ'"});
    if (c.guardado)
      Preparar({QStringLiteral("INSERT INTO parametros (Variable, Valor) VALUES ('tdtq', '%1')").arg(c.guardado)});
    SesionActual().TipoDocCotizacion = QLatin1String(c.enMemoria);
    EXPECT_TRUE(CargarParametroTDTQ(SesionActual()));
    EXPECT_EQ(SesionActual().TipoDocCotizacion, QLatin1String(c.esperado)) << (c.guardado ? c.guardado : c.enMemoria);
  }
  EXPECT_EQ(sql_->scalar("SELECT Valor FROM parametros WHERE Variable = 'TDTQ'"), std::nullopt);

  // "Opcion": a typed value is stored trimmed; Cancel changes nothing.
  Preparar({"INSERT INTO parametros (Variable, Valor) VALUES ('TDTQ', 'OS')"});
  dialogos().type(" fv ", "Digite el valor del parametro");
  mnuOpcion_Click(SesionActual());
  EXPECT_EQ(sql_->scalar("SELECT Valor FROM parametros WHERE Variable = 'TDTQ'"), "fv");
  EXPECT_EQ(SesionActual().TipoDocCotizacion, " fv ");
  dialogos().type("");
  mnuOpcion_Click(SesionActual());
  EXPECT_EQ(sql_->scalar("SELECT Valor FROM parametros WHERE Variable = 'TDTQ'"), "fv");
  EXPECT_EQ(SesionActual().TipoDocCotizacion, " fv ");
  // A user below the rule's level is asked for a supervisor; cancelling leaves the value.
  SesionActual().NivelUsuario = 3;
  dialogos().type("");
  mnuOpcion_Click(SesionActual());
  EXPECT_EQ(sql_->scalar("SELECT Valor FROM parametros WHERE Variable = 'TDTQ'"), "fv");
}

}  // namespace
