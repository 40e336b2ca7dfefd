// Shipped views on a demo company: the launcher rows and the stock per point;
// the month close's review of vouchers whose month is not their date's.
#include <gtest/gtest.h>

#include "../scripts/SesionPrueba.h"
#include "CompanyDatabase.h"
#include "EntornoPrueba.h"
#include "ZerbatSQL/views/ZbtVistas.h"

namespace {

using zbt::test::scriptedDialogs;
using zbt::ui::Answer;

class VistasIncluidas : public zbt::test::SesionPrueba {};

TEST_F(VistasIncluidas, ShippedViewsOpenOnTheDemoCompany) {
  ZBT_REQUIRE_COMPANY(emp, QStringLiteral("vis"), zbt::test::CompanyDatabase::Contenido::EmpresaDemo);
  zbt::ado::ZbtADO ed;
  ASSERT_TRUE(zbt::test::Conectar(ed, emp.server(), emp.name()));
  // Only this test's launcher row, in place of the company's own.
  zbt::test::Preparar(ed, {"DELETE FROM menu", "INSERT INTO menu (IdItem, CodForm, Titulo, Tipo, Replica) "
                           "VALUES ('04_1_01', 'C0405', 'Planes', 'FORM', -1)"});
  const QString anio = QString::number(emp.anio());
  SesionActual().MesActivo = anio.right(2) + "03";
  ZbtVistas vistas(SesionActual());

  // The launcher rows of a user, with the rights the launcher reads.
  auto menu = vistas.IdSql(ed, "12RsMenu", "VISTA");
  menu->setParametro("Usuario = GERENTE");
  menu->setParametro("TipoEmpresa = 0");
  ASSERT_TRUE(vistas.ABRIR(ed, menu)) << ed.LastErrorDesc().toStdString();
  auto rs = menu->DataSet1();
  ASSERT_EQ(rs->recordCount(), 1);
  for (const auto& [campo, valor] : std::vector<std::pair<QString, QString>>{{"CodForm", "C0405"},
                                                                             {"Titulo", "Planes !"},
                                                                             {"VER", "-1"},
                                                                             {"PermitirAdd", "-1"},
                                                                             {"PermitirAddS", "0"},
                                                                             {"Modulo", "4"},
                                                                             {"SubModulo", "1"}})
    EXPECT_EQ(rs->value(campo).toString(), valor) << campo.toStdString();

  // Stock per point of a product the user is asked for: the point's name and
  // its stock are the two columns a stock grid shows, the point's number
  // comes after them.
  auto stock = vistas.IdSql(ed, "03ExistenciasPtosVentas", "VISTA");
  scriptedDialogs().type("HER001", "CODIGO").answer(Answer::Yes);
  ASSERT_TRUE(vistas.ABRIR(ed, stock)) << ed.LastErrorDesc().toStdString();
  QStringList filas;
  for (auto r = stock->Rs1; !r->eof(); r->moveNext())
    filas << r->value(0).toString() + "=" + r->value(1).toString() + "|" + r->value(QStringLiteral("IdPuesto")).toString() +
                 "=" + r->value(QStringLiteral("Existencia")).toString();
  EXPECT_EQ(filas, (QStringList{"ALMACEN=24|0=24", "BODEGA=60|1=60"}));

  // Values of the branch's inventory (both demo points are branch 1).
  SesionActual().SucursalActiva = 1;
  auto valor = vistas.IdSql(ed, "01InventarioValorizadoSuc");
  ASSERT_TRUE(vistas.ABRIR(ed, valor)) << ed.LastErrorDesc().toStdString();
  EXPECT_GT(valor->Rs1->value(QStringLiteral("Total")).toDouble(), 0.0);
  EXPECT_EQ(valor->Rs1->value(QStringLiteral("A_CE_SC")).toInt(), 0);
  auto total = vistas.IdSql(ed, "01InventarioVal");
  ASSERT_TRUE(vistas.ABRIR(ed, total));
  EXPECT_DOUBLE_EQ(total->Rs1->value(QStringLiteral("StCostoNeto")).toDouble(),
                   valor->Rs1->value(QStringLiteral("Total")).toDouble());
}

// The month close's review lists the branch's vouchers whose month is not
// their date's, the active month being one of the two; the opening month
// (00) belongs to January's dates and the closing month (13) to December's,
// so the year's opening and closing vouchers are never listed (they were,
// every January and December).
TEST_F(VistasIncluidas, LaRevisionDelMesNoSeñalaLosMesesDeAperturaYCierre) {
  ZBT_REQUIRE_COMPANY(emp, QStringLiteral("rev"), zbt::test::CompanyDatabase::Contenido::EmpresaNueva, 2026);
  zbt::ado::ZbtADO ed;
  ASSERT_TRUE(zbt::test::Conectar(ed, emp.server(), emp.name()));
  zbt::test::Preparar(ed, {"INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes, Sucursal, "
                           "Anulado) VALUES ('I-1', 'IN', '1', '2026-01-01', '2600', 2, 0), "
                           "('C-1', 'CR', '1', '2026-12-31', '2613', 2, 0), ('X-1', 'NC', '1', '2026-02-03', '2601', 2, 0), "
                           "('X-2', 'NC', '2', '2026-02-01', '2600', 2, 0), ('X-3', 'NC', '3', '2026-11-30', '2612', 2, 0), "
                           "('X-4', 'NC', '4', '2026-01-15', '2601', 1, 0)"});
  ZbtVistas vistas(SesionActual());
  for (const auto& [mes, listados] : std::vector<std::pair<QString, QStringList>>{
           {"2600", {"X-2"}}, {"2601", {"X-1"}}, {"2602", {"X-1", "X-2"}}, {"2612", {"X-3"}}, {"2613", {}}}) {
    SCOPED_TRACE(mes.toStdString());
    SesionActual().MesActivo = mes;
    auto v = vistas.IdSql(ed, "06RevCompMES", "VISTA");
    ASSERT_TRUE(v);
    ASSERT_TRUE(vistas.ABRIR(ed, v)) << ed.LastErrorDesc().toStdString();
    QStringList leidos;
    for (auto r = v->Rs1; r && !r->eof(); r->moveNext()) leidos << r->value(QStringLiteral("IdTransaccion")).toString();
    leidos.sort();
    EXPECT_EQ(leidos, listados);
  }
}

}  // namespace
