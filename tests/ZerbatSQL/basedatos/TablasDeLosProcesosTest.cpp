// The tables the program's flows make as they run (the year close's work
// table, the upgrades' records and copies, an undone upgrade's copies) have
// a class, by name or by the form of their name, and the level accounts get
// exactly what it says there; and the schema's tables a company lacks are
// made by the privileged step, never by a level's window, except the
// version tables whose absence the version check must still find.
#include <gtest/gtest.h>

#include "CompanyDatabase.h"
#include "DerechosPorClase.h"
#include "EntornoPrueba.h"
#include "TestDatabase.h"
#include "ZerbatSQL/basedatos/ClasesTablas.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/basedatos/PropietarioObjetos.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using namespace zbt::test;

TEST(TablasDeLosProcesos, CadaTablaDeUnProcesoTieneSuClase) {
  const struct {
    const char* tabla;
    std::optional<EscrituraTabla> clase;
  } casos[] = {
      {"asientoscruzados", EscrituraTabla::Propia},
      {"subpartidas_repetidas", EscrituraTabla::Propia},
      {"SUBPARTIDAS_REPETIDAS_GR", EscrituraTabla::Propia},
      {"existencias_copiaact", EscrituraTabla::Propia},
      {"comprobantes_consec_copiaact", EscrituraTabla::Propia},
      {"comisiones_bk", EscrituraTabla::Propia},
      {"bk_clientes", EscrituraTabla::Propia},
      {"bk_controlversion_20261228101500", EscrituraTabla::Propia},
      {"BK_MENUP_20261228101500", EscrituraTabla::Propia},
      // A line wins over a form: the business data stay the levels'.
      {"productos", EscrituraTabla::Niveles},
      {"documentossal_fp", EscrituraTabla::Niveles},
      {"parametros", EscrituraTabla::Propia},
      // Names only like them are the program's no more than any other.
      {"bkclientes", std::nullopt},
      {"copiaact", std::nullopt},
      {"existencias_copiaact2", std::nullopt},
      {"zbt_bk", EscrituraTabla::Propia},
  };
  for (const auto& c : casos) {
    const auto clase = ClaseDeTabla(QLatin1String(c.tabla));
    EXPECT_EQ(clase.has_value(), c.clase.has_value()) << c.tabla;
    if (clase && c.clase) EXPECT_EQ(clase->escritura, *c.clase) << c.tabla;
  }
}

// The grants given on a company holding such tables follow their class: the
// shared accounts read them and write none, level 4 writes them.
TEST(TablasDeLosProcesos, LosDerechosSiguenLaClaseDeCadaTabla) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("tpr"));
  TestConnection root(db.server(), db.name());
  for (const char* s : {"CREATE TABLE existencias_copiaact AS SELECT * FROM existencias",
                        "CREATE TABLE bk_menu_20261228101500 LIKE menu", "CREATE TABLE comisiones_bk LIKE comisiones",
                        "CREATE TABLE asientoscruzados (Cuenta varchar(20), Tercero varchar(20), IdCartera varchar(30))"})
    ASSERT_TRUE(root.exec(QLatin1String(s)));
  const QString nivel4 = QStringLiteral("zbt_tpr4");
  for (const CuentaServidor& cuenta : {CuentaServidor{QStringLiteral("Nivel1"), claveIncorporada(QStringLiteral("Nivel1")),
                                                      PerfilCuenta::Nivel1, true},
                                       CuentaServidor{nivel4, QStringLiteral("clave4"), PerfilCuenta::Nivel4, true}})
    ASSERT_TRUE(asegurarCuenta([&root](const QString& s) { return root.exec(s); }, cuenta, db.name())) << root.error().toStdString();
  for (const auto& [cuenta, perfil] : {std::pair{QStringLiteral("'Nivel1'@'%'"), PerfilCuenta::Nivel1},
                                       std::pair{QStringLiteral("'%1'@'%'").arg(nivel4), PerfilCuenta::Nivel4}}) {
    SCOPED_TRACE(cuenta.toStdString());
    const auto tiene = DerechosDeLineas(root.rows(QStringLiteral("SHOW GRANTS FOR ") + cuenta), db.name());
    const auto debe = DerechosNivelEsperados(root, perfil, db.name());
    for (const char* t : {"existencias_copiaact", "bk_menu_20261228101500", "comisiones_bk", "asientoscruzados"}) {
      const QString objeto = QStringLiteral("<base>.`%1`").arg(QLatin1String(t));
      EXPECT_EQ(tiene.value(objeto), debe.value(objeto)) << t;
      EXPECT_EQ(tiene.value(objeto).contains(QStringLiteral("INSERT")), perfil == PerfilCuenta::Nivel4) << t;
    }
  }
  ServerConfig s = db.server();
  s.user = QStringLiteral("Nivel1");
  s.password = claveIncorporada(s.user);
  TestConnection nivel1(s, db.name());
  ASSERT_TRUE(nivel1.ok()) << nivel1.error().toStdString();
  EXPECT_TRUE(nivel1.attempt(QStringLiteral("SELECT COUNT(*) FROM existencias_copiaact")));
  EXPECT_FALSE(nivel1.attempt(QStringLiteral("INSERT INTO asientoscruzados (Cuenta) VALUES ('130505')")));
  EXPECT_FALSE(nivel1.attempt(QStringLiteral("DELETE FROM bk_menu_20261228101500")));
  root.exec(sentenciaEliminarCuenta(nivel4));
}

// An older company without some of the schema's tables: the privileged step
// makes each one, as the schema text writes it, the version tables aside;
// a second run has nothing to make.
TEST(TablasDeLosProcesos, ElPasoPrivilegiadoHaceLasTablasQueFaltan) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("tpf"));
  TestConnection root(db.server(), db.name());
  const QString forma = QStringLiteral("SHOW CREATE TABLE documentossal_fp");
  const QStringList antes = root.rows(forma);
  for (const char* s : {"DROP TABLE documentossal_fp", "DROP TABLE docsalfechaerrada", "DROP TABLE controlversion"})
    ASSERT_TRUE(root.exec(QLatin1String(s)));
  zbt::ado::ZbtADO ed;
  ASSERT_TRUE(Conectar(ed, db.server(), db.name()));
  QStringList hechas;
  EXPECT_EQ(CrearTablasQueFaltan(ed, db.name(), &hechas), QStringList());
  hechas.sort();
  EXPECT_EQ(hechas, (QStringList{QStringLiteral("docsalfechaerrada"), QStringLiteral("documentossal_fp")}));
  EXPECT_EQ(root.rows(forma), antes);
  EXPECT_EQ(root.scalar(QStringLiteral("SHOW TABLES LIKE 'controlversion'")), std::nullopt)
      << "an undone upgrade is still found by the version check";
  hechas.clear();
  EXPECT_EQ(CrearTablasQueFaltan(ed, db.name(), &hechas), QStringList());
  EXPECT_EQ(hechas, QStringList());
}
