#include <gtest/gtest.h>

#include <QScrollArea>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "libs/ZbtModulo/cModulo.h"

using zbt::modulo::cModulo;
using zbt::modulo::cOpcion;

namespace {

QStringList ids(const QList<cOpcion>& ops) {
  QStringList out;
  for (const auto& o : ops) out << QStringLiteral("%1:%2").arg(o.Index).arg(o.ID);
  return out;
}

// The buttons drawn now (the panel's scroll area holds the current ones).
QStringList botones(const cModulo& m) {
  QStringList out;
  const QWidget* actuales = m.findChild<QScrollArea*>()->widget();
  if (!actuales) return out;
  for (auto* b : actuales->findChildren<QToolButton*>()) out << b->text();
  return out;
}

}  // namespace

TEST(cModulo, OptionsGoToTheActiveTabUnlessOneIsNamedAndDeleteRenumbers) {
  cModulo m;
  m.ActivarTAB(2);
  m.Add("Ventas", "", "01");
  m.Add("Compras", "Entradas", "02");
  m.Add("Factura", "", "01.1.01", "DEFAULT", QPixmap(), 1, 0, "");
  m.Add("Kardex", "", "01.1.02", "", QPixmap(), 1, 1, "Kardex");
  m.Add("Bancos", "", "03");
  EXPECT_EQ(ids(m.Opciones()), (QStringList{"1:01", "2:02", "3:03"}));
  EXPECT_EQ(ids(m.Opciones(1)), (QStringList{"1:01.1.01", "2:01.1.02"}));
  EXPECT_EQ(m.Opciones(1).at(1).NombreRpt, "Kardex");
  EXPECT_EQ(m.Opciones(1).at(1).Tipo, 1);

  m.Delete("02");
  EXPECT_EQ(ids(m.Opciones()), (QStringList{"1:01", "2:03"}));
  m.Delete("01.1.01", 2);  // not in that tab: stays
  EXPECT_EQ(m.Opciones(1).size(), 2);
  const QStringList antes = ids(m.Opciones()), antesPestana = ids(m.Opciones(1));
  m.Delete("missing");
  EXPECT_EQ(ids(m.Opciones()), antes) << "an unknown option deletes nothing";
  EXPECT_EQ(ids(m.Opciones(1)), antesPestana);
  m.Descargar();
  EXPECT_TRUE(m.Opciones().isEmpty());
  EXPECT_TRUE(m.Opciones(1).isEmpty());
}

// The launcher opens every panel on tab 2, but a module may hold nothing
// there (its forms on tab 1, or a user with only its reports on tab 3): the
// panel then shows its first tab with options, and the tabs carry their
// captions, or their number where none was given.
TEST(cModulo, APanelNeverShowsAnEmptyTabAndItsTabsCarryTheirCaptions) {
  cModulo m;
  m.ActivarTAB(2);
  m.Add("Lista de Productos", "", "01.3.25", "", QPixmap(), 3, 1, "InfListaProductos");
  m.Mostrar();
  auto* pestanas = m.findChild<QTabBar*>();
  ASSERT_TRUE(pestanas);
  EXPECT_EQ(m.TabActivo(), 3);
  EXPECT_EQ(botones(m), QStringList{"Lista de Productos"});
  EXPECT_TRUE(pestanas->isHidden()) << "one tab with options needs no tabs";

  m.Add("Facturas de Venta", "", "03.1.10", "", QPixmap(), 1);
  m.TituloTAB(1, "Movimientos");
  m.TituloTAB(3, "  ");
  m.ActivarTAB(2);
  EXPECT_EQ(m.TabActivo(), 1);
  EXPECT_EQ(botones(m), QStringList{"Facturas de Venta"});
  ASSERT_FALSE(pestanas->isHidden());
  QStringList textos;
  for (int i = 0; i < pestanas->count(); ++i) textos << pestanas->tabText(i);
  EXPECT_EQ(textos, (QStringList{"Movimientos", "3"}));
  pestanas->setCurrentIndex(1);
  EXPECT_EQ(m.TabActivo(), 3);
  EXPECT_EQ(botones(m), QStringList{"Lista de Productos"});

  // Emptied for the next login, a panel forgets its captions too.
  m.Descargar();
  m.Add("Clientes", "", "08.2.05", "", QPixmap(), 2);
  m.Add("Listado de Clientes", "", "08.3.05", "", QPixmap(), 3);
  m.ActivarTAB(2);
  m.Mostrar();
  textos.clear();
  for (int i = 0; i < pestanas->count(); ++i) textos << pestanas->tabText(i);
  EXPECT_EQ(textos, (QStringList{"2", "3"}));
}

TEST(cModulo, ClicksReachTheHandlerWithTheChosenOption) {
  cModulo m;
  m.setTipo("BARRAH");
  m.ActivarTAB(2);
  m.Add("Ventana A", "", "100");
  m.Add("Ventana B", "", "200");
  EXPECT_TRUE(botones(m).isEmpty());  // drawn by Mostrar, not by Add
  m.Mostrar();
  EXPECT_EQ(botones(m), (QStringList{"Ventana A", "Ventana B"}));
  QSignalSpy spy(&m, &cModulo::Click);

  m.EnviarClick(2);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
  EXPECT_EQ(spy.at(0).at(1).value<cOpcion>().ID, "200");
  ASSERT_NE(m.OpcionActiva(), nullptr);
  EXPECT_EQ(m.OpcionActiva()->Caption, "Ventana B");

  m.EnviarClick(3);  // no such option
  m.EnviarClick(1, 5);  // no such tab
  EXPECT_EQ(spy.count(), 1);

  // A user's click on the drawn button does the same.
  QToolButton* a = nullptr;
  for (auto* b : m.findChild<QScrollArea*>()->widget()->findChildren<QToolButton*>())
    if (b->text() == "Ventana A") a = b;
  ASSERT_NE(a, nullptr);
  a->click();
  ASSERT_EQ(spy.count(), 2);
  EXPECT_EQ(spy.at(1).at(1).value<cOpcion>().ID, "100");
}

TEST(cModulo, AHandlerThatRemovesTheClickedOptionDoesNotBreakThePanel) {
  cModulo m;
  m.ActivarTAB(2);
  m.Add("Uno", "", "1");
  m.Add("Dos", "", "2");
  m.Mostrar();
  QObject::connect(&m, &cModulo::Click, &m, [&m](int, const cOpcion& o) {
    m.Delete(o.ID);
    m.Mostrar();
  });
  for (auto* b : m.findChildren<QToolButton*>())
    if (b->text() == "Uno") b->click();
  EXPECT_EQ(ids(m.Opciones()), (QStringList{"1:2"}));
  EXPECT_EQ(botones(m), (QStringList{"Dos"}));
}
