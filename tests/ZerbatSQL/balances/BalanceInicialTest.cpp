// The panel "3 - Balance Inicial" through the real window "Balance Inicial":
// "Ingresar..." only in the company's initial month, opening the entry of
// the initial balances; "Consolidar" leaves the data as it was.
#include <QApplication>

#include "PruebaBalances.h"
#include "TodoONada.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "platform/workbook/Workbook.h"

using zbt::ui::Answer;

namespace {

// Runs one long scenario on a scratch company whose only initial-balance voucher is seeded by the
// test. The steps depend on each other: the month refusal comes first, then the entry window
// opens, and that same window takes two good imports and one cut short before it is deleted and
// the consolidation is pressed. LibroSaldos writes the workbook for each import, Pulsar starts it,
// and the results are read back from the database with Uno.
class BalanceInicial : public zbt::test::PruebaBalances {};

// A sheet "SaldosIN" of rows (third party, account, amount) under a header.
QString LibroSaldos(const QString& ruta, const QList<QStringList>& filas) {
  zbt::workbook::Workbook w;
  auto* h = w.addSheet(zbt::workbook::SheetPosition::Last, "SaldosIN");
  const QStringList titulos = {"Fecha", "Cuenta", "Concepto", "Valor", "Tercero"};
  const int columnas[] = {3, 5, 6, 7, 9};
  // The two lists run in parallel, so c = 3 puts "Valor" in column 7; the columns between stay
  // empty.
  for (int c = 0; c < 5; ++c) h->setValue(1, columnas[c], titulos[c]);
  for (int r = 0; r < filas.size(); ++r) {
    // Sheet rows count from 1 and the header takes the first, so filas[0] lands in row 2.
    h->setValue(r + 2, 3, QDateTime(QDate(2024, 1, 1), QTime()));
    h->setValue(r + 2, 5, filas[r][1]);
    h->setValue(r + 2, 6, QStringLiteral("Saldo de %1").arg(filas[r][0]));
    h->setValue(r + 2, 7, filas[r][2].toDouble());
    h->setValue(r + 2, 9, filas[r][0]);
  }
  EXPECT_TRUE(w.saveAs(ruta));
  return ruta;
}

void Pulsar(frmMaestroDetalles& v, const QString& texto) {
  // Stops at the first button with that text; a missing one fails the test instead of passing
  // silently.
  for (QPushButton* b : v.Opciones[3]->findChildren<QPushButton*>())
    if (b->text() == texto) return b->click();
  ADD_FAILURE() << "no button " << texto.toStdString();
}

QList<frmMaestroDetalles*> Entradas() {
  QList<frmMaestroDetalles*> v;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<frmMaestroDetalles*>(w); m && m->isVisible() && m->windowTitle().contains("Saldos Iniciales")) v << m;
  return v;
}

TEST_F(BalanceInicial, IngresarOnlyInTheInitialMonthConsolidarChangesNothing) {
  // The doubled quote stores the id as I'1, so an apostrophe travels through the window's own
  // statements too.
  Preparar({"INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes) VALUES ('I''1', 'IN', 999, '2024-01-01', '2400')",
            "INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Debito, Credito) VALUES ('I''1', 'I1', '110505', 500, 0), "
            "('I''1', 'I2', '310505', 0, 500)",
            "UPDATE parametros SET Valor = '2400' WHERE Variable = 'MesInicial'"});
  auto v = Pantalla("C0632");
  ASSERT_TRUE(v && !v->Cancelado);
  EXPECT_EQ(v->Botones->ConjuntoDatos()->recordCount(), 2) << "one row per account of the initial balances";

  SesionActual().MesInicial = "2400";
  // The answer is queued before the click, because the prompt comes up while the click is still
  // running.
  dialogos().answer(Answer::Ok, "Este no es el Mes Inicial");
  Clic(*v, "cmdIngresar");
  EXPECT_EQ(dialogos().prompts().last().title, "ZerbatSQL - Contabilidad");
  EXPECT_TRUE(Entradas().isEmpty());

  SesionActual().MesActivo = "2400";
  Clic(*v, "cmdIngresar");
  const auto abiertas = Entradas();
  // An ASSERT, since the next line indexes the list and must not run on an empty one.
  ASSERT_EQ(abiertas.size(), 1) << "the entry of the initial balances opened beside the others";
  frmMaestroDetalles& entrada = *abiertas[0];
  EXPECT_FALSE(entrada.isModal());

  // The sheet imported in the window that opened: runs of one third party
  // are vouchers of their own (X, X, Y two; X, Y, X three).
  const QString vouchers = "SELECT GROUP_CONCAT(n ORDER BY t SEPARATOR ' ') FROM (SELECT t.IdTransaccion t, COUNT(*) n FROM transacciones t "
                           "JOIN diario d ON d.CodTransaccion = t.IdTransaccion WHERE t.TipoComprobante = 'IN' AND t.IdTransaccion <> 'I''1' "
                           "GROUP BY t.IdTransaccion) x";
  // lineas gives the journal lines of each voucher in id order: "2 1" is two lines in the first
  // and one in the second.
  const struct {
    QList<QStringList> filas;
    std::string lineas;
  } hojas[] = {{{{"X'1", "110505", "10"}, {"X'1", "310505", "-10"}, {"Y", "110505", "5"}}, "2 1"},
               {{{"X'1", "110505", "10"}, {"Y", "310505", "-10"}, {"X'1", "110505", "5"}}, "1 1 1"}};
  for (const auto& h : hojas) {
    // Clears the previous import but keeps the seeded voucher, so the counts belong to this sheet
    // alone.
    Preparar({"DELETE FROM diario WHERE CodTransaccion <> 'I''1'", "DELETE FROM transacciones WHERE IdTransaccion <> 'I''1'"});
    dialogos().openPath(LibroSaldos(EnPrograma("saldos.xlsx"), h.filas)).answer(Answer::Ok, "Proceso Terminado");
    Pulsar(entrada, "Importar...");
    EXPECT_EQ(Uno(vouchers), h.lineas);
  }

  // The connection lost in the middle of the sheet leaves nothing.
  Preparar({"DELETE FROM diario WHERE CodTransaccion <> 'I''1'", "DELETE FROM transacciones WHERE IdTransaccion <> 'I''1'"});
  {
    zbt::test::CorteEnSentencia corte(*sql_, entrada.EntornoDatos(), 5);
    dialogos().openPath(LibroSaldos(EnPrograma("corte.xlsx"), hojas[1].filas)).choose(0, QString::fromUtf8("Se perdió la conexión"));
    Pulsar(entrada, "Importar...");
    // Without this check, an import that stopped for some other reason would also leave no
    // vouchers and pass.
    EXPECT_TRUE(corte.cortada()) << corte.sentencia().toStdString();
  }
  EXPECT_EQ(Uno(vouchers), "<ninguna>");
  // The vouchers query joins diario and would miss a header left without lines; this count sees
  // it.
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM transacciones WHERE TipoComprobante = 'IN'"), "1") << "only the one seeded";
  // entrada refers to this window and must not be used from here on.
  delete abiertas[0];

  const QString suma = "SELECT CONCAT((SELECT CHECKSUM TABLE_CHECKSUM FROM (SELECT 1 CHECKSUM) x), (SELECT COUNT(*) FROM transacciones), "
                       "(SELECT SUM(Debito - Credito) FROM diario), (SELECT COUNT(*) FROM diario))";
  // Taken after the imports, so only the consolidation can make the two readings differ.
  const std::string antes = Uno(suma);
  Clic(*v, "cmdCosolidarIN");
  EXPECT_EQ(Uno(suma), antes);
  EXPECT_EQ(ValorSesion("@MesIN"), "2400") << "the initial month kept on the window's connection";
}

}  // namespace
