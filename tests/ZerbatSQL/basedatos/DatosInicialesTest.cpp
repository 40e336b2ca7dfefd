// A new company's rows let the first login pass its checks: versions equal
// to the program's, every one-time upgrade recorded, the general parameters,
// the workstation chain, the document counter and the open months.
#include <gtest/gtest.h>

#include <QDate>

#include "Ayudas.h"
#include "CompanyDatabase.h"
#include "EntornoPrueba.h"
#include "TestDatabase.h"
#include "ZerbatSQL/basedatos/BaseDatosEmpresa.h"

using namespace zbt::test;

TEST(DatosIniciales, PasanLasRevisionesDelPrimerIngreso) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("ini"));
  TestConnection c(db.server(), db.name());
  // Version control: every component at the program's version.
  EXPECT_EQ(c.rows("SELECT Tipo, Version FROM controlversion ORDER BY Tipo"),
            (QStringList{"BASEDATOS|3.5.5", "EJECUTABLE|3.5.5", "FORMULARIOS|3.5.5", "REPORTES|3.5.5"}));
  // The 3.2 check reads the highest one-time upgrade; upgrades 1, 2, 4, 5 are there.
  EXPECT_EQ(c.scalar("SELECT ID FROM check_update ORDER BY ID DESC LIMIT 1"), QStringLiteral("5"));
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM check_update WHERE ID IN (1, 2, 4, 5)"), QStringLiteral("4"));
  // The ten parameters the load writes when missing are all there, so it asks nothing.
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM parametros WHERE UCASE(Variable) IN ('CALCULAR_UTILIDAD_SOBRE', 'TIPOEMPRESA', "
                     "'DISTINGUIR_NAL_IMP', 'LANZARPRECIOMINIMO', 'SOLICITARVENDEDOR', 'BD_ORIGEN', 'TIPOSERVIDOR', 'TDTQ', "
                     "'METODO_CONTAB', 'REQUERIR_AP_CT')"),
            QStringLiteral("10"));
  // The workstation query of the session load finds branch, company and cost centre.
  EXPECT_EQ(c.rows("SELECT p.IdPuesto, s.IdSucursal, e.NombreEmpresa, c.IdCenCos, e.REGIMEN, e.MesIni = "
                   "(SELECT Valor FROM parametros WHERE Variable = 'MesInicial') "
                   "FROM ((puestos p LEFT JOIN sucursales s ON p.Sucursal = s.IdSucursal) "
                   "LEFT JOIN empresas e ON s.Empresa = e.Empresa) LEFT JOIN centroscostos c ON p.CentroCostos = c.IdCenCos "
                   "WHERE IdPuesto = 0"),
            QStringList{"0|1|MI EMPRESA|10|COMUN|1"});
  EXPECT_EQ(c.rows("SELECT Nivel, Puesto, Caja FROM usuarios WHERE IdUsuario = 'root'"), QStringList{"5|0|1"});
  EXPECT_EQ(c.rows("SELECT IdCaja FROM cajas WHERE Puesto = 0"), QStringList{"1"});
  EXPECT_EQ(c.rows("SELECT Consecutivo FROM consecutivos WHERE tabla = 'documentos'"), QStringList{"0"});
  // Every table numbered on the server has its counter from the start.
  EXPECT_EQ(c.rows("SELECT LOWER(tabla), Consecutivo FROM consecutivos WHERE tabla IN ('diario', 'transacciones', "
                   "'documentosentrada', 'documentossalida', 'itemsentradas', 'itemssalidas') ORDER BY 1"),
            (QStringList{"diario|0", "documentosentrada|0", "documentossalida|0", "itemsentradas|0", "itemssalidas|0",
                         "transacciones|0"}));
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM configuracion WHERE Opcion = 'CodProd'"), QStringLiteral("1"));
  // Every document type can be numbered in branch 1.
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM comprobantes c LEFT JOIN comprobantes_consec n "
                     "ON n.Comprobante = c.IdComprobante AND n.Sucursal = 1 WHERE n.Comprobante IS NULL"),
            QStringLiteral("0"));
  // The months of its year (the server's year when it was made) are open
  // and its period covers the year.
  const QString anio = QString::number(db.anio());
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM meses WHERE Estado = 'A' AND LEFT(IdMes, 2) = '" + anio.right(2) + "'"),
            QStringLiteral("14"));
  EXPECT_EQ(c.scalar("SELECT IdPeriodo FROM periodos WHERE FechaInicial = '" + anio + "-01-01' AND FechaFinal = '" + anio +
                     "-12-31'"),
            anio);
}

// The months, period and opening month are those of the year the creator names.
TEST(DatosIniciales, TomanElAnioDeLaEmpresa) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("anio"), CompanyDatabase::Contenido::EmpresaNueva, 2031);
  TestConnection c(db.server(), db.name());
  EXPECT_EQ(c.rows("SELECT MIN(IdMes), MAX(IdMes) FROM meses"), QStringList{"3100|3113"});
  EXPECT_EQ(c.rows("SELECT Valor FROM parametros WHERE Variable = 'MesInicial'"), QStringList{"3100"});
  EXPECT_EQ(c.rows("SELECT IdPeriodo, FechaInicial, FechaFinal FROM periodos"), QStringList{"2031|2031-01-01|2031-12-31"});
}

// A company database is never created over an existing one, and a refused
// creation leaves the existing database as it was.
TEST(DatosIniciales, NoSeCreaSobreUnaBaseExistente) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("dup"));
  zbt::ado::ZbtADO ed;
  ASSERT_TRUE(Conectar(ed, db.server(), QString())) << ed.LastErrorDesc().toStdString();
  QString error;
  EXPECT_FALSE(CrearBaseDatosEmpresa(ed, db.name(), {}, error));
  EXPECT_EQ(error, QStringLiteral("Ya existe una Base de Datos llamada [%1]").arg(db.name()));
  TestConnection c(db.server(), db.name());
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM controlversion"), QStringLiteral("4"));
  EXPECT_FALSE(CrearBaseDatosEmpresa(ed, QStringLiteral("  "), {}, error));
}
