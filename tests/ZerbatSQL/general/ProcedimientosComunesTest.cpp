/*
 * Exercises shared accounting and form helpers: writing journal lines, reading an account,
 * choosing a seller, the calculator and filling a list. The database tests run on the EntornoBD
 * fixture, whose session values such as PuestoActivo steer the functions. Dialog answers and
 * pick-list actions are queued before the call that opens the window, because that call does not
 * return until the window has been dealt with. The list test needs no database and builds its
 * recordset in memory.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QStyleOptionHeader>
#include <QTreeWidget>

#include "../shell/EntornoBD.h"
#include "ZerbatSQL/general/ProcedimientosComunes.h"
#include "ZerbatSQL/shell/Calculadora.h"
#include "platform/ui/DialogService.h"
#include "ListaModal.h"

using zbt::vb::Currency;

using Procedimientos = EntornoBD;

namespace {
Currency pesos(double v) { return Currency::fromDouble(v); }
}  // namespace

// The refused lines come first, so the counter still standing at 41 proves that a number is drawn
// only after the checks. The two accepted lines then take 42 and 43.
TEST_F(Procedimientos, AJournalLineIsWrittenOnlyWhenDebitAndCreditDiffer) {
  zbt::test::Preparar(ed_, {"INSERT INTO puc (Codigo, Descripcion, Visible, NaturalezaCta, Resumen, Porcentaje, BaseMin) "
                            "VALUES ('24080101', 'IVA 10', -1, 'CREDITO', 0, 0.1, 0), "
                            "('11050501', 'CAJA MENOR', -1, 'DEBITO', 0, 0, 7)",
                            "INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Mes) "
                            "VALUES ('T1', 'CG', '1', '2601')"});
  SesionActual().PuestoActivo = 3;
  // Without its "diario" counter no line goes in without its order number.
  zbt::test::Preparar(ed_, {"DELETE FROM consecutivos WHERE tabla = 'diario'"});
  // The amounts, 1 against 0, are valid here, so the missing counter is the only reason for the
  // refusal.
  EXPECT_FALSE(InsertarAsiento(ed_, SesionActual(), "T1", "11050501", "Caja", "900", pesos(1), pesos(0)));
  zbt::test::Preparar(ed_, {"INSERT INTO consecutivos (tabla, Consecutivo) VALUES ('diario', 41)"});
  dialogos().answer(zbt::ui::Answer::Ok, "Debito y Credito no deben ser iguales");
  EXPECT_FALSE(InsertarAsiento(ed_, SesionActual(), "T1", "24080101", "x", "900", pesos(100), pesos(100)));
  // Two zeros are also equal, so the test for zero has to come before the test for equality to
  // give this message.
  dialogos().answer(zbt::ui::Answer::Ok, "Debito y Credito no deben tener valores 0 (cero)");
  EXPECT_FALSE(InsertarAsiento(ed_, SesionActual(), "T1", "24080101", "x", "900", pesos(0), pesos(0)));
  EXPECT_FALSE(InsertarAsiento(ed_, SesionActual(), "T1", "9999", "x", "900", pesos(5), pesos(0))) << "an unknown account, no message";
  EXPECT_EQ(ed_.ObtenerDato("consecutivos", "tabla", "diario", "Consecutivo", "'", {}).toInt(), 41)
      << "no order number was drawn for the refused lines";

  // The stored base is worked out from the account's rate: a credit of 50 at 0.1 gives 500, not
  // the 1 passed after the credit.
  ASSERT_TRUE(InsertarAsiento(ed_, SesionActual(), "T1", "24080101", "IVA d'Angelo", "900", pesos(0), pesos(50), pesos(1), true, "C-1"));
  // With the last arguments left out the line is stored as not principal and with an empty Conte.
  // The account has rate 0, so its base is 0.
  ASSERT_TRUE(InsertarAsiento(ed_, SesionActual(), "T1", "11050501", "Caja", "900", pesos(1234.5), pesos(0)));
  const auto rs = ed_.OpenRS("SELECT * FROM diario ORDER BY Orden");
  ASSERT_TRUE(rs);
  ASSERT_EQ(rs->recordCount(), 2);
  // Asiento joins the transaction and the order number, as in T1-42, and a true EsPrincipal is
  // stored as -1.
  struct Fila {
    const char* cuenta;
    const char* concepto;
    double base, debito, credito;
    int principal;
    const char* asiento;
    int orden;
    const char* conte;
  } filas[] = {{"24080101", "IVA d'Angelo", 500, 0, 50, -1, "T1-42", 42, "C-1"},
               {"11050501", "Caja", 0, 1234.5, 0, 0, "T1-43", 43, ""}};
  // The recordset advances once for each expected row, so filas has to follow the query's Orden.
  for (const auto& f : filas) {
    EXPECT_EQ(rs->value(QString("Cuenta")).toString(), f.cuenta);
    EXPECT_EQ(rs->value(QString("Concepto")).toString(), QString::fromUtf8(f.concepto));
    EXPECT_DOUBLE_EQ(rs->value(QString("Base")).toDouble(), f.base);
    EXPECT_DOUBLE_EQ(rs->value(QString("Debito")).toDouble(), f.debito);
    EXPECT_DOUBLE_EQ(rs->value(QString("Credito")).toDouble(), f.credito);
    EXPECT_EQ(rs->value(QString("EsPrincipal")).toInt(), f.principal);
    EXPECT_EQ(rs->value(QString("Puesto")).toInt(), 3);
    EXPECT_EQ(rs->value(QString("Asiento")).toString(), f.asiento);
    EXPECT_EQ(rs->value(QString("Orden")).toInt(), f.orden);
    EXPECT_EQ(rs->value(QString("Conte")).toString(), f.conte);
    rs->moveNext();
  }
}

TEST_F(Procedimientos, AccountProperties) {
  // The initial balances are the subaccount's: 240801 keeps none, 130505 keeps them.
  zbt::test::Preparar(ed_, {"INSERT INTO puc (Codigo, Descripcion, Visible, NaturalezaCta, Resumen, Porcentaje, BaseMin) "
                            "VALUES ('24080101', 'IVA 16', -1, NULL, 0, 0.16, 0), "
                            "('13050599', 'ANTICIPO', -1, 'DEBITO', 0, 0.025, 100), "
                            "('13050502', 'CLIENTE UNO', -1, 'DEBITO', 0, 0, 50)"});
  // UsaBase follows the rate: 0.16 and 0.025 turn it on. Account 13050502 has a minimum base of 50
  // in puc but rate 0, so the minimum is reported as 0. A NULL nature becomes empty text, and an
  // unknown account returns false with every value at its default.
  struct Caso {
    const char* codigo;
    bool existe, saldos;
    const char* naturaleza;
    bool usaBase;
    const char *porcentaje, *baseMin;
  } casos[] = {{"24080101", true, false, "", true, "0.16", "0"},
               {"13050599", true, true, "DEBITO", true, "0.025", "100"},
               {"13050502", true, true, "DEBITO", false, "0", "0"},
               {"9", false, false, "", false, "0", "0"}};
  for (const auto& c : casos) {
    zbt::ado::ZbtADO& ed = ed_;
    // A new object for each case, so that nothing read for the previous account can pass for a
    // result.
    CuentaContable cuenta;
    EXPECT_EQ(LeerCuentaContable(ed, c.codigo, cuenta), c.existe) << c.codigo;
    EXPECT_EQ(&ed, &ed_) << "the account is read on the environment named";
    EXPECT_EQ(cuenta.SaldosIniciales, c.saldos) << c.codigo;
    EXPECT_EQ(cuenta.Naturaleza, c.naturaleza) << c.codigo;
    EXPECT_EQ(cuenta.UsaBase, c.usaBase) << c.codigo;
    EXPECT_EQ(cuenta.Porcentaje.toString(), c.porcentaje) << c.codigo;
    EXPECT_EQ(cuenta.BaseMinima.toString(), c.baseMin) << c.codigo;
  }
  // Without the view the query itself fails. Unlike an unknown account, which is a quiet false,
  // this shows a message and throws.
  zbt::test::Preparar(ed_, {"DROP VIEW `06cuentas`"});
  zbt::ado::ZbtADO& ed = ed_;
  CuentaContable cuenta;
  dialogos().answer(zbt::ui::Answer::Ok, "Ocurrió el error: ");
  EXPECT_THROW(LeerCuentaContable(ed, "13050502", cuenta), std::exception);
}

TEST_F(Procedimientos, ChoosingASalespersonOfTheWorkstation) {
  SesionActual().PuestoActivo = 2;
  dialogos().answer(zbt::ui::Answer::Ok, "No se han creado Vendedores para esete Puesto, Consulte a Soporte Técnico");
  QString codigo = "antes";
  // A refusal must leave the caller's code as it was.
  EXPECT_FALSE(ElegirVendedor(ed_, SesionActual(), codigo, ""));
  EXPECT_EQ(codigo, "antes");

  // At workstation 2, ANA is at her own post and BETO is offered through MultiPuesto although his
  // post is 1. CIRO belongs to 1 alone and DORA is inactive.
  zbt::test::Preparar(ed_, {"INSERT INTO vendedores (Codigo, IdVendedor, Nombre, Puesto, MultiPuesto, Activo) VALUES "
                            "('V1', 'A', 'ANA', 2, 0, -1), ('V2', 'B', 'BETO', 1, -1, -1), ('V3', 'C', 'CIRO', 1, 0, -1),"
                            "('V4', 'D', 'DORA', 2, 0, 0)"});
  // The first column of vendedores is what comes back.
  auto lista = zbt::test::ElegirEnLista(1);
  EXPECT_TRUE(ElegirVendedor(ed_, SesionActual(), codigo, ""));
  // Row 1, counting from zero, is BETO, and what comes back is his IdVendedor, not his Codigo V2.
  EXPECT_EQ(codigo, "B");
  ASSERT_TRUE(lista.vista().mostrada) << "the choice is made in the pick list";
  EXPECT_EQ(lista.vista().Tag, "Vendedores");
  EXPECT_FALSE(lista.vista().columnas.contains("Clave")) << "the sellers' keys stay on the server";

  // Here -1 closes the list without a choice, so the call returns false and the earlier B stays.
  auto cerrada = zbt::test::ElegirEnLista(-1);
  EXPECT_FALSE(ElegirVendedor(ed_, SesionActual(), codigo, ""));
  EXPECT_EQ(codigo, "B");
  EXPECT_TRUE(cerrada.vista().mostrada);
}

// The picker a seller is chosen from, as it shows: its first header whole
// in its column, and the sellers' names in sight beside their ids and codes.
TEST_F(Procedimientos, TheSellerPickerShowsItsHeaderWholeAndTheNames) {
  SesionActual().PuestoActivo = 1;
  zbt::test::Preparar(ed_, {"INSERT INTO vendedores (Codigo, IdVendedor, Nombre, Puesto, MultiPuesto, Activo) VALUES "
                            "('V2', 'B', 'BETO ALVAREZ', 1, -1, -1)"});
  QStringList visibles;
  int anchoId = 0, necesario = 0;
  // Runs while the picker is open. The widths and titles are copied to locals because the grid can
  // only be measured during that time, and the key press at the end closes the picker.
  zbt::test::EnLista lista([&](OrigenFilas&, QTableView& rejilla) {
    QHeaderView* cabecera = rejilla.horizontalHeader();
    // A column of width zero is as invisible as a hidden one, so both are left out.
    for (int c = 0; c < rejilla.model()->columnCount(); ++c)
      if (!rejilla.isColumnHidden(c) && cabecera->sectionSize(c) > 0)
        visibles << rejilla.model()->headerData(c, Qt::Horizontal).toString();
    anchoId = cabecera->sectionSize(0);
    QStyleOptionHeader opcion;
    opcion.initFrom(cabecera);
    opcion.text = rejilla.model()->headerData(0, Qt::Horizontal).toString();
    // Asks the style for the whole header section, margins included, since the width of the text
    // alone would pass a column that still cuts its title.
    necesario = cabecera->style()->sizeFromContents(QStyle::CT_HeaderSection, &opcion, QSize(), cabecera).width();
    rejilla.setCurrentIndex(rejilla.model()->index(0, 0));
    // Return accepts the current row, which was set to the first one just before.
    QTest::keyClick(&rejilla, Qt::Key_Return);
  });
  QString codigo;
  EXPECT_TRUE(ElegirVendedor(ed_, SesionActual(), codigo, ""));
  ASSERT_TRUE(lista.vista().mostrada);
  EXPECT_EQ(visibles, (QStringList{"IdVendedor", "Codigo", "Nombre"}));
  EXPECT_GE(anchoId, necesario) << "the header \"IdVendedor\" fits its column";
  EXPECT_EQ(codigo, "B");
}

TEST_F(Procedimientos, TheCalculatorStartsOnTheNumberAndRoundsTheResult) {
  // Text that is no number, or only blanks, opens the calculator on 0. With 2 decimals 3.333333
  // gives 3.33; with -1 it keeps the four decimals a Currency holds, 3.3333. Empty input counts as
  // a cancel.
  struct Caso {
    QString numero, inicial, tecleado;
    int decimales;
    bool acepta;
    double resultado;
  } casos[] = {{"abc", "0", "10", -1, true, 10},         {"10", "10", "3.333333", 2, true, 3.33},
               {"  ", "0", "3.333333", -1, true, 3.3333}, {"7", "7", "", 2, false, 99}};
  for (const auto& c : casos) {
    QString numero = c.numero;
    // The value 99 is no result of the accepted cases, so finding it afterwards proves that a
    // cancel did not touch the variable.
    Currency r = Currency::fromDouble(99);
    dialogos().type(c.tecleado);
    EXPECT_EQ(UsarCalculadora(numero, r, static_cast<std::int16_t>(c.decimales)), c.acepta);
    EXPECT_EQ(numero, c.inicial);
    EXPECT_EQ(dialogos().prompts().last().defaultValue, c.inicial) << "the calculator opens on the number";
    EXPECT_DOUBLE_EQ(r.toDouble(), c.resultado) << c.tecleado.toStdString();
    // The status line is written after a cancel too, and then shows the untouched 99.
    EXPECT_EQ(estado_.last(), "1:Resultado: " + r.toString());
  }
}

TEST(LlenarListView_, OneItemPerKeyWithLogicalColumnsAsSiNo) {
  auto rs = std::make_shared<zbt::recordset::Recordset>();
  rs->appendField("Nombre", 200, 40, 0x20);
  rs->appendField("Codigo", 200, 10, 0x20);
  rs->appendField("Activo", 11, 1, 0x20);
  rs->open();
  // The third row repeats key 01 and the fourth has a null key. Neither gets an item, so four rows
  // give two.
  const QVariantList filas[] = {{"UNO", "01", true}, {"DOS", "02", false}, {"REPETIDO", "01", true}, {"NULO", QVariant(), true}};
  for (const auto& f : filas) {
    rs->addNew();
    for (int i = 0; i < 3; ++i) rs->setValue(i, f[i]);
    rs->update();
  }
  QTreeWidget lista;
  lista.setColumnCount(3);
  // This mark on the header, not the type of the field, is set here to have column 2 shown as Si
  // or No.
  lista.headerItem()->setData(2, Qt::UserRole, "logico");
  // An item from before, which filling the list has to remove.
  new QTreeWidgetItem(&lista, QStringList{"viejo"});
  LlenarListView(lista, rs, "Codigo", "", "", "", "K");
  ASSERT_EQ(lista.topLevelItemCount(), 2);
  // Column 0 shows the key field and not the recordset's first field, so the names appear nowhere.
  // The item's own key is the prefix plus the code, K01.
  const QStringList esperado[] = {{"01", "01", "Si"}, {"02", "02", "No"}};
  for (int i = 0; i < 2; ++i) {
    const auto* item = lista.topLevelItem(i);
    EXPECT_EQ(item->data(0, Qt::UserRole).toString(), "K" + esperado[i][0]);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(item->text(c), esperado[i][c]) << i << "," << c;
  }
  // A null recordset is accepted and simply empties the list.
  LlenarListView(lista, nullptr, "Codigo", "", "", "", "K");
  EXPECT_EQ(lista.topLevelItemCount(), 0);
}
