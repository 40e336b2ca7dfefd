// The panel "3 - Balance Inicial" through the real window "Balance Inicial":
// "Ingresar..." only in the company's initial month, opening the entry of
// the initial balances; "Consolidar" leaves the data as it was.
#include <QApplication>

#include "PruebaBalances.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"

using zbt::ui::Answer;

namespace {

class BalanceInicial : public zbt::test::PruebaBalances {};

QList<frmMaestroDetalles*> Entradas() {
  QList<frmMaestroDetalles*> v;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<frmMaestroDetalles*>(w); m && m->isVisible() && m->windowTitle().contains("Saldos Iniciales")) v << m;
  return v;
}

TEST_F(BalanceInicial, IngresarOnlyInTheInitialMonthConsolidarChangesNothing) {
  Preparar({"INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes) VALUES ('I''1', 'IN', 1, '2024-01-01', '2400')",
            "INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Debito, Credito) VALUES ('I''1', 'I1', '110505', 500, 0), "
            "('I''1', 'I2', '310505', 0, 500)",
            "UPDATE parametros SET Valor = '2400' WHERE Variable = 'MesInicial'"});
  auto v = Pantalla("C0632");
  ASSERT_TRUE(v && !v->Cancelado);
  EXPECT_EQ(v->Botones->ConjuntoDatos()->recordCount(), 2) << "one row per account of the initial balances";

  SesionActual().MesInicial = "2400";
  dialogos().answer(Answer::Ok, "Este no es el Mes Inicial");
  Clic(*v, "cmdIngresar");
  EXPECT_EQ(dialogos().prompts().last().title, "ZerbatSQL - Contabilidad");
  EXPECT_TRUE(Entradas().isEmpty());

  SesionActual().MesActivo = "2400";
  Clic(*v, "cmdIngresar");
  const auto abiertas = Entradas();
  ASSERT_EQ(abiertas.size(), 1) << "the entry of the initial balances opened beside the others";
  EXPECT_FALSE(abiertas[0]->isModal());
  delete abiertas[0];

  const QString suma = "SELECT CONCAT((SELECT CHECKSUM TABLE_CHECKSUM FROM (SELECT 1 CHECKSUM) x), (SELECT COUNT(*) FROM transacciones), "
                       "(SELECT SUM(Debito - Credito) FROM diario), (SELECT COUNT(*) FROM diario))";
  const std::string antes = Uno(suma);
  Clic(*v, "cmdCosolidarIN");
  EXPECT_EQ(Uno(suma), antes);
  EXPECT_EQ(ValorSesion("@MesIN"), "2400") << "the initial month kept on the window's connection";
}

}  // namespace
