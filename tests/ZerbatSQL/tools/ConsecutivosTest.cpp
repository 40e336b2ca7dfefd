// Renumbering the vouchers of a type and the numbering control, on a scratch
// company: the vouchers are written with the test's own SQL and read back
// the same way.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <thread>

#include "PruebaMantenimiento.h"
#include "TodoONada.h"
#include "ZerbatSQL/tools/Consecutivos.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"

using zbt::ui::Answer;

namespace {

// Fixture for the renumbering and the numbering control. Comprobantes() writes vouchers straight
// into transacciones, a command runs with its prompts queued beforehand, and Numeros() and
// ValorActual() read the outcome through sql_, apart from the connection ed_ that the commands
// use.
class Consecutivos : public zbt::test::PruebaMantenimiento {
 protected:
  void SetUp() override {
    PruebaMantenimiento::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Both ZR counters start at 9, a value no renumbering here ends on, so a changed counter is
    // visible. Branch 1 has ValorInicial 50, yet the renumbered vouchers start at 1. Branch 2 is
    // there to prove that it is left alone.
    Preparar({QStringLiteral("INSERT INTO comprobantes (IdComprobante, Descripcion) VALUES "
                             "('ZR', 'Recibo ''de'' caja; -- {X} [X]'), ('ZC', 'Control')"),
              QStringLiteral("INSERT INTO sucursales (IdSucursal, Nombre, Prefijo, Formato, Empresa) VALUES "
                             "(2, 'Sucursal02', 'B2', '', '01')"),
              QStringLiteral("INSERT INTO comprobantes_consec (Comprobante, Sucursal, ValorInicial, ValorActual) "
                             "VALUES ('ZR', 1, 50, 9), ('ZR', 2, 1, 9)")});
  }
  // Vouchers as "id|number|date|branch", of the type given.
  void Comprobantes(const QString& tipo, const QStringList& filas) {
    QStringList sql;
    for (const QString& f : filas) {
      const QStringList c = f.split(QLatin1Char('|'));
      // Orden 77 marks a row as untouched, since the renumbering replaces it with the new number.
      // NULL dates must go in without quotes. The values are given to one arg() call, which
      // replaces them in a single pass, so a "%1" inside a value is not expanded.
      sql << QStringLiteral("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes, "
                            "Sucursal, Orden) VALUES (%1, %2, %3, %4, '2403', %5, 77)")
                 .arg(zbt::ado::ValorSQL(c[0]), zbt::ado::ValorSQL(tipo), zbt::ado::ValorSQL(c[1]),
                      c[2] == QLatin1String("NULL") ? c[2] : zbt::ado::ValorSQL(c[2]), c[3]);
    }
    Preparar(sql);
  }
  // donde goes into the statement as raw SQL; "1" selects the vouchers of all types and branches.
  QStringList Numeros(const QString& donde) {
    return sql_->rows(QStringLiteral("SELECT IdTransaccion, NumeroComp, Orden FROM transacciones WHERE ") + donde +
                      QStringLiteral(" ORDER BY IdTransaccion"));
  }
  QString ValorActual(int sucursal) {
    return sql_->scalar(QStringLiteral("SELECT ValorActual FROM comprobantes_consec WHERE Comprobante = 'ZR' AND "
                                       "Sucursal = %1").arg(sucursal))
        .value_or(QStringLiteral("<none>"));
  }
};

TEST_F(Consecutivos, RenumbersWithoutGapsInDateAndNumberOrderKeepingABackup) {
  struct Caso {
    const char* prefijo;
    const char* formato;
    QStringList esperado;  // id|new number|Orden
  };
  // C has the earliest date and takes 1, D the latest and takes 4. A (2) and B (10) share a date:
  // compared as numbers A comes first and gets 2, compared as text "10" precedes "2" and B gets 2.
  const Caso casos[] = {
      // No prefix: within a date the old numbers in numeric order (2 before 10).
      {"", "", {"A|2|2", "B|3|3", "C|1|1", "D|4|4"}},
      // A blank prefix counts as none.
      {"   ", "000", {"A|2|2", "B|3|3", "C|1|1", "D|4|4"}},
      // With a prefix, text order ("10" before "2") and the branch's format.
      {"S'1", "000", {"A|S'1-003|3", "B|S'1-002|2", "C|S'1-001|1", "D|S'1-004|4"}},
  };
  int vez = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.prefijo);
    Preparar({QStringLiteral("DELETE FROM transacciones"),
              QStringLiteral("UPDATE sucursales SET Prefijo = %1, Formato = %2 WHERE IdSucursal = 1")
                  .arg(zbt::ado::ValorSQL(QString::fromLatin1(c.prefijo)), zbt::ado::ValorSQL(QString::fromLatin1(c.formato)))});
    // E belongs to branch 2 and has the earliest date of all, so it would take number 1 if the
    // branch were ignored.
    Comprobantes(QStringLiteral("ZR"), {"A|2|2024-03-05 10:00:00|1", "B|10|2024-03-05 10:00:00|1",
                                        "C|7|2024-02-01 00:00:00|1", "D|8|2024-03-06 00:00:00|1",
                                        "E|B2-3|2024-01-01 00:00:00|2"});
    Comprobantes(QStringLiteral("FV"), {"F|1|2024-03-05 00:00:00|1"});
    const QStringList otros = Numeros(QStringLiteral("IdTransaccion IN ('E', 'F')"));
    dialogos().type(QStringLiteral("ZR"), QStringLiteral("Digite el Tipo de comprobante"))
        .answer(Answer::Yes, QStringLiteral("Esta seguro(a) que desea reenumerar el comprobante << Recibo 'de' caja; -- {X} [X] >>"))
        .answer(Answer::Ok, QStringLiteral("Procso Terminado"));
    // Each case gets its own second, 2, 3 and 4, because the backup table is named after it. vez
    // has already gone up when the name is built below, so 1 + vez is the second just used.
    const QDateTime momento(QDate(2011, 3, 5), QTime(9, 7, 2 + vez++));
    ReenumerarConsecutivos(ed_, SesionActual(), momento);
    EXPECT_EQ(Numeros(QStringLiteral("TipoComprobante = 'ZR' AND Sucursal = 1")), c.esperado);
    EXPECT_EQ(Numeros(QStringLiteral("IdTransaccion IN ('E', 'F')")), otros);
    EXPECT_EQ(ValorActual(1), QStringLiteral("4"));  // the last number given
    EXPECT_EQ(ValorActual(2), QStringLiteral("9"));
    // The backup holds exactly the renumbered vouchers with their old numbers.
    const QString copia = QStringLiteral("`") + Respaldo() + QStringLiteral("`.transacciones_2011_3_5_9_7_") +
                          QString::number(1 + vez);
    // The old numbers and Orden 77 show that the copy was taken before the vouchers were
    // rewritten.
    EXPECT_EQ(sql_->rows(QStringLiteral("SELECT IdTransaccion, NumeroComp, Orden, Sucursal FROM ") + copia +
                         QStringLiteral(" ORDER BY IdTransaccion")),
              QStringList({"A|2|77|1", "B|10|77|1", "C|7|77|1", "D|8|77|1"}));
    EXPECT_TRUE(SinTransaccionAbierta(*sql_, ed_));
  }

  // A second run in the same second finds its backup name taken and changes nothing.
  const QStringList antes = Numeros(QStringLiteral("1"));
  dialogos().type(QStringLiteral("ZR")).answer(Answer::Yes);
  // vez is 3 by now, so this is second 4 again, the one the last case used.
  ReenumerarConsecutivos(ed_, SesionActual(), QDateTime(QDate(2011, 3, 5), QTime(9, 7, 1 + vez)));
  EXPECT_EQ(Numeros(QStringLiteral("1")), antes);
}

// The renumbering killed before each statement of its transaction, the
// counter's write and COMMIT included: every voucher and the counter keep
// their numbers, or all take the new ones.
TEST_F(Consecutivos, EveryStepOfTheRenumberingIsAllOrNothing) {
  Preparar({QStringLiteral("UPDATE sucursales SET Prefijo = '' WHERE IdSucursal = 1")});
  // inicio resets the data, estado takes the snapshot to compare, and correr does one run. With k
  // = 0 the run is expected to finish; with k > 0 it is cut and must end in the rollback message.
  zbt::test::TodoONada(
      *sql_, {.inicio = [&] {
                // Backup tables are not dropped here, so run k needs its own time: k = 75 becomes
                // 10:01:15. The counters return to 9 because a finished run leaves branch 1 at 3.
                Preparar({QStringLiteral("DELETE FROM transacciones"),
                          QStringLiteral("UPDATE comprobantes_consec SET ValorActual = 9 WHERE Comprobante = 'ZR'")});
                Comprobantes(QStringLiteral("ZR"), {"A|2|2024-03-05 10:00:00|1", "B|10|2024-03-05 10:00:00|1",
                                                    "C|7|2024-02-01 00:00:00|1", "E|B2-3|2024-01-01 00:00:00|2"});
              },
              .estado = [&] { return Numeros(QStringLiteral("1")) << ValorActual(1) << ValorActual(2); },
              .correr = [&](int k, const zbt::test::Cortar& cortar) {
                // Armed before the prompts and the run, so that the cut can fall on any statement
                // of the transaction.
                cortar(ed_);
                dialogos()
                    .type(QStringLiteral("ZR"))
                    .answer(Answer::Yes, QStringLiteral("reenumerar"))
                    .answer(Answer::Ok, k > 0 ? QStringLiteral("Proceso Cancelado por ROLLBACK") : QStringLiteral("Procso Terminado"));
                // Each run keeps its copy apart: one second of its own.
                ReenumerarConsecutivos(ed_, SesionActual(), QDateTime(QDate(2011, 3, 5), QTime(10, k / 60, k % 60)));
              }});
}

TEST_F(Consecutivos, RenumberingRefusalsChangeNothing) {
  Preparar({QStringLiteral("UPDATE sucursales SET Prefijo = '' WHERE IdSucursal = 1")});
  Comprobantes(QStringLiteral("ZR"), {"A|5|2024-03-05 00:00:00|1", "B|9|2024-03-05 00:00:00|1"});
  const QStringList antes = Numeros(QStringLiteral("1"));
  // Each entry sets up one reason to refuse, in the order the command meets them: the user, the
  // type typed, its vouchers, the confirmation.
  const std::function<void()> casos[] = {
      [&] { SesionActual().UsuarioActivo = QStringLiteral("jefe"); },                         // not root
      [&] { dialogos().type(QString()); },                                                   // cancelled
      [&] { dialogos().type(QStringLiteral("  ")); },                                        // blank
      [&] { dialogos().type(QStringLiteral("' OR '1'='1")); },                               // no such type
      [&] { dialogos().type(QStringLiteral("ZC")).answer(Answer::Yes, QStringLiteral("<< Control >>")); },  // no vouchers
      [&] { dialogos().type(QStringLiteral("ZR")).answer(Answer::No, QStringLiteral("reenumerar")); },
  };
  for (const auto& preparar : casos) {
    // The first case leaves "jefe" as the user; without this reset the later ones would be refused
    // for that reason and prove nothing.
    SesionActual().UsuarioActivo = QStringLiteral("ROOT");
    preparar();
    Menu("mnuReenumerarConsec");
    // A leftover prompt would mean the run stopped earlier than the case intends.
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(Numeros(QStringLiteral("1")), antes);
  }
  EXPECT_EQ(ValorActual(1), QStringLiteral("9"));
  // No refusal left a backup table, so all of them are decided before the copy is made.
  EXPECT_TRUE(CopiasEnRespaldo().isEmpty());

  // A new number the server refuses (another branch holds it) undoes the whole run.
  Comprobantes(QStringLiteral("ZR"), {"E|1|2024-01-01 00:00:00|2"});
  // A (5) and B (9) would become 1 and 2, but E already holds number 1 of this type in branch 2.
  dialogos().type(QStringLiteral("ZR")).answer(Answer::Yes).answer(Answer::Ok, QStringLiteral("Proceso Cancelado por ROLLBACK"));
  Menu("mnuReenumerarConsec");
  EXPECT_EQ(Numeros(QStringLiteral("IdTransaccion <> 'E'")), antes);
  EXPECT_EQ(ValorActual(1), QStringLiteral("9"));
  const QStringList copias = CopiasEnRespaldo();
  // The copy survives the rollback: it is made as a table of its own, and undoing the voucher
  // updates does not remove it.
  ASSERT_FALSE(copias.isEmpty());
  EXPECT_TRUE(copias.first().startsWith(QStringLiteral("transacciones_"))) << copias.join(',').toStdString();
  EXPECT_TRUE(SinTransaccionAbierta(*sql_, ed_));
}

// Another workstation saves a voucher of the type while the renumbering runs:
// it waits for the renumbering and takes the number after the renumbered ones.
TEST_F(Consecutivos, AVoucherSavedMeanwhileTakesTheNumberAfterTheRenumberedOnes) {
  Preparar({QStringLiteral("UPDATE sucursales SET Prefijo = '' WHERE IdSucursal = 1")});
  Comprobantes(QStringLiteral("ZR"), {"A|3|2024-03-01 00:00:00|1", "B|6|2024-03-02 00:00:00|1",
                                      "C|8|2024-03-03 00:00:00|1"});
  // A second connection is needed because a session does not wait for its own locks. Its id is
  // read now, since from the thread's start until join() otro belongs to that thread.
  auto otro = OtroEntorno();
  const QString idOtro = otro->ConectionID();
  // Atomic because the polling loop reads it while the thread runs. The two strings below can be
  // plain, being read after join().
  std::atomic<bool> termino{false};
  QString numeroOtro, errorOtro;
  std::thread puesto;
  bool esperoBloqueo = false;
  // The other workstation saves when the renumbering starts writing.
  QObject::connect(&ed_, &zbt::ado::ZbtADO::BeforeExecute, &ed_, [&](const QDateTime&, const QString& tipo) {
    // The handler runs for each statement, but starts the thread once: at the first UPDATE inside
    // the open transaction. The direct connection holds that UPDATE back until the handler
    // returns, so a wait seen here means the counter was locked before any voucher was rewritten.
    if (puesto.joinable() || !ed_.TransaccionIniciada() || tipo.toUpper() != QLatin1String("UPDATE")) return;
    // The number is drawn and the voucher inserted in one transaction, so the counter and the
    // voucher commit together.
    puesto = std::thread([&] {
      zbt::ado::ZbtFuente fuente;
      fuente.setED(otro.get());
      fuente.setID(QStringLiteral("ZR"));
      QString msg;
      fuente.ConfigConsec(-1, 1, msg);
      if (otro->BEGIN()) {
        numeroOtro = otro->NuevoComprobante(&fuente, 1, -1, msg);
        if (!otro->ExecuteSQL(QStringLiteral("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, "
                                             "Fecha, Mes, Sucursal) VALUES ('Z', 'ZR', ") +
                              zbt::ado::ValorSQL(numeroOtro) + QStringLiteral(", '2024-03-04', '2403', 1)")) ||
            !otro->COMMIT())
          errorOtro = otro->LastErrorDesc();
      }
      termino = true;
    });
    // Bounded so that a missing lock fails the test instead of hanging it: at most 200 rounds,
    // each sleeping 5 ms. It ends early once the wait is seen or the thread has finished.
    for (int i = 0; i < 200 && !termino && !esperoBloqueo; ++i) {
      // The process list shows the statement a connection is running, so finding the counter's
      // UPDATE there means it has been sent and has not returned.
      esperoBloqueo = sql_->scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ") +
                                   idOtro + QStringLiteral(" AND INFO LIKE 'UPDATE comprobantes_consec %'")) ==
                      QStringLiteral("1");
      QCoreApplication::processEvents(QEventLoop::AllEvents, 25);
      QThread::msleep(5);
    }
  }, Qt::DirectConnection);
  dialogos().type(QStringLiteral("ZR")).answer(Answer::Yes).answer(Answer::Ok, QStringLiteral("Procso Terminado"));
  Menu("mnuReenumerarConsec");
  // join() on a thread that never started throws, so the test stops here if no UPDATE fired the
  // handler.
  ASSERT_TRUE(puesto.joinable());
  puesto.join();
  EXPECT_TRUE(esperoBloqueo) << "the other workstation drew its number without waiting";
  EXPECT_TRUE(errorOtro.isEmpty()) << errorOtro.toStdString();
  // Three vouchers were renumbered, which leaves the counter at 3, so the waiting draw gets 4 and
  // not a number based on the old 9.
  EXPECT_EQ(numeroOtro, QStringLiteral("4"));
  // Z shows Orden 0 because its insert gives none; the renumbering did not touch it.
  EXPECT_EQ(Numeros(QStringLiteral("TipoComprobante = 'ZR'")),
            QStringList({"A|1|1", "B|2|2", "C|3|3", "Z|4|0"}));
  EXPECT_EQ(ValorActual(1), QStringLiteral("4"));
}

TEST_F(Consecutivos, TheControlLogsGapsAndDatesAndStopsWhereTheSequenceCannotGoOn) {
  struct Caso {
    QStringList comprobantes;  // number|date
    QStringList lineas;
    const char* parada;  // the stop message, or nullptr
  };
  // Missing numbers are logged one by one: 3 and 4 between 2 and 5. The zero-padded cases step
  // from 0099 to 0100 and from 099 to 100 without a gap. O'5 is dated before O'4, hence its line.
  // "A" has no digits to count up, and 2147483647 is the largest signed 32-bit integer, so neither
  // has a next number.
  const Caso casos[] = {
      {{"1|2024-03-01", "2|2024-03-02", "5|2024-03-03"}, {"Falta consecutivo: 3", "Falta consecutivo: 4"}, nullptr},
      {{"1|2024-03-01", "5|2024-03-03"}, {"Falta consecutivo: 2", "Falta consecutivo: 3", "Falta consecutivo: 4"},
       "La Secuencia termino de manera inesperada"},
      {{"0099|2024-03-01", "0100|2024-03-01", "0101|2024-03-01"}, {}, nullptr},
      {{"099|2024-03-01", "100|2024-03-01"}, {}, nullptr},
      {{"O'1|2023-12-31", "O'2|NULL", "O'3|2024-01-01", "O'4|2024-03-01", "O'5|2024-02-01"},
       {"El documento: O'1 Tiene fecha incoherente", "El documento: O'2 No tiene fecha",
        "El documento: O'5 Tiene fecha incoherente"},
       nullptr},
      // A row without date examined again after gaps is told each time.
      {{"1|2024-03-01", "3|NULL"},
       {"El documento: 3 No tiene fecha", "Falta consecutivo: 2", "El documento: 3 No tiene fecha"}, nullptr},
      {{"A|2024-03-01", "B|2024-03-01"}, {}, "La Secuencia termino de manera inesperada"},
      {{"2147483647|2024-03-01", "2147483648|2024-03-01"}, {}, "La Secuencia termino de manera inesperada"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.comprobantes.join(QLatin1Char(' ')).toStdString());
    // The ids restart at K1 in each case, so the rows of the previous one must go first.
    Preparar({QStringLiteral("DELETE FROM transacciones")});
    QStringList filas;
    int n = 0;
    for (const QString& f : c.comprobantes) {
      const QStringList p = f.split(QLatin1Char('|'));
      // The first arg() fills %1 and the second fills %2 and %3, giving for example
      // "K1|1|2024-03-01|1".
      filas << QStringLiteral("K%1|%2|%3|1").arg(++n).arg(p[0], p[1]);
    }
    Comprobantes(QStringLiteral("ZC"), filas);
    dialogos().type(QStringLiteral("ZC"), QStringLiteral("Tipo")).answer(Answer::Yes);
    // Queued just where a stop is expected. The pending() check below then proves the message
    // came.
    if (c.parada) dialogos().answer(Answer::Ok, QString::fromLatin1(c.parada));
    dialogos().openWith();
    Menu("mnuControlConsec");
    EXPECT_FALSE(dialogos().pending());
    // Compares the whole log, so an extra line or a different order fails as well.
    EXPECT_EQ(LineasLog(), c.lineas);
  }

  // No vouchers: neither a message nor a log.
  const QStringList abiertos = dialogos().openedWithProgram();
  dialogos().type(QStringLiteral("ZZ"), QStringLiteral("Tipo")).answer(Answer::Yes);
  Menu("mnuControlConsec");
  // With no rows to examine, the list of opened files must be the same as before the run.
  EXPECT_EQ(dialogos().openedWithProgram(), abiertos);
}

TEST_F(Consecutivos, TheControlStopsAfterAThousandMissingNumbers) {
  QStringList filas;
  // The first 1000 rows take the numbers 1 to 1000 and the last jumps to 5000, leaving 3999
  // missing, well past the limit.
  for (int i = 0; i < 1001; ++i) filas << QStringLiteral("K%1|%2|2024-03-01|1").arg(i).arg(i == 1000 ? 5000 : i + 1);
  Comprobantes(QStringLiteral("ZC"), filas);
  // The log is still opened after the stop message, so the lines gathered so far are not lost.
  dialogos().type(QStringLiteral("ZC"), QStringLiteral("Tipo")).answer(Answer::Yes)
      .answer(Answer::Ok, QStringLiteral("Faltan mas de 1000 consecutivos")).openWith();
  Menu("mnuControlConsec");
  const QStringList lineas = LineasLog();
  ASSERT_FALSE(lineas.isEmpty());
  EXPECT_EQ(lineas.first(), QStringLiteral("Falta consecutivo: 1001"));
  // From 1001 to 2000 are exactly 1000 lines: the control stops there although the gap runs on to
  // 4999.
  EXPECT_EQ(lineas.last(), QStringLiteral("Falta consecutivo: 2000"));
}

}  // namespace
