// Two logins in one process, company A then company B: the second session
// holds B's values and caches only; nothing read for A reaches it.
#include "PruebaSesion.h"
#include "ZerbatSQL/general/Redondeo.h"
#include "ZerbatSQL/sesion/ParametrosGenerales.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtBasic/ZbtParametros.h"

namespace {

using zbt::vb::Currency;

QString ReglasRedondeo(int paso) {
  return zbt::ado::ValorSQL(QStringLiteral("Niveles = 1\r\nDefCmp = Oper \u00AC Limite \u00AC RedA\r\nNivel1 = > \u00AC 0 \u00AC %1")
                                .arg(paso));
}

// What the login does once its data environment is connected.
bool Ingresar(zbt::ado::ZbtADO& ed) {
  auto& s = IniciarSesion(&ed);
  s.UsuarioActivo = QStringLiteral("root");
  s.NivelUsuario = 5;
  s.FechaPrograma = QDate(2024, 3, 15);
  return CargarParametrosGenerales(SesionActual());
}

class DosIngresos : public PruebaSesion {};

TEST_F(DosIngresos, TheSecondCompanysSessionKeepsNothingOfTheFirst) {
  // Company A: its own quotation type, prefix, an extra parameter and rounding to tens.
  Preparar({"UPDATE parametros SET Valor = 'FV' WHERE Variable = 'TDTQ'",
            "REPLACE INTO parametros (Variable, Modulo, Valor, Tipo) VALUES ('PREFIJO', 0, 'AA', 'Texto')",
            "REPLACE INTO parametros (Variable, Modulo, Valor, Tipo) VALUES ('SOLO_A', 0, 'a', 'Texto')",
            "REPLACE INTO configuracion (Opcion, datos) VALUES ('REDONDEAR', " + ReglasRedondeo(10) + ")",
            "UPDATE usuarios SET Nombre = 'Usuario de A' WHERE IdUsuario = 'root'"});
  ASSERT_TRUE(Ingresar(ed_));
  Sesion& a = SesionActual();
  EXPECT_EQ(a.TipoDocCotizacion, "FV");
  EXPECT_EQ(a.PrefijoDocumentos, "AA");
  EXPECT_EQ(a.NombreUsuarioActivo, "Usuario de A");
  EXPECT_TRUE(a.ParametrosApp.Existe("SOLO_A"));
  EXPECT_TRUE(a.ParametrosPrg.Existe("SOLO_A"));
  EXPECT_EQ(CargarRedondeo(ed_, SesionActual(), Currency::fromString("11")), Currency::fromString("20"));
  VistasApp(a);
  ASSERT_TRUE(a.TieneCache<ZbtVistas>());
  const std::weak_ptr<Sesion> deA = SesionCompartida();

  // Company B, a new company's rows and rounding to thousands, on its own connection.
  zbt::test::CompanyDatabase b(*server_, QStringLiteral("sesb"));
  ASSERT_TRUE(b.ok()) << b.error().toStdString();
  zbt::test::TestConnection sqlB(*server_, b.name());
  ASSERT_TRUE(sqlB.exec("REPLACE INTO configuracion (Opcion, datos) VALUES ('REDONDEAR', " + ReglasRedondeo(1000) + ")"));
  ASSERT_TRUE(sqlB.exec("UPDATE usuarios SET Nombre = 'Usuario de B' WHERE IdUsuario = 'root'"));
  ASSERT_TRUE(sqlB.exec("UPDATE empresas SET MesIni = '2400'"));
  ASSERT_TRUE(sqlB.exec("UPDATE parametros SET Valor = '2400' WHERE Variable = 'MesInicial'"));
  zbt::ado::ZbtADO edB;
  ASSERT_TRUE(zbt::test::Conectar(edB, *server_, b.name())) << edB.LastErrorDesc().toStdString();
  ASSERT_TRUE(Ingresar(edB));

  Sesion& s = SesionActual();
  EXPECT_TRUE(deA.expired()) << "nothing keeps A's session alive";
  EXPECT_EQ(s.fmED, &edB);
  EXPECT_EQ(s.TipoDocCotizacion, "OS");
  EXPECT_EQ(s.PrefijoDocumentos, "01");
  EXPECT_EQ(s.NombreUsuarioActivo, "Usuario de B");
  EXPECT_FALSE(s.ParametrosApp.Existe("SOLO_A"));
  EXPECT_FALSE(s.ParametrosPrg.Existe("SOLO_A"));
  EXPECT_FALSE(s.TieneCache<ZbtVistas>()) << "B's views are read again, from B";
  EXPECT_EQ(CargarRedondeo(edB, SesionActual(), Currency::fromString("11")), Currency::fromString("1000")) << "B's rounding rules";
}

}  // namespace
