// The posting repair tools on a scratch company with the seed posting rules:
// the list of documents without posting against the test's own query, the
// date repair of 'TV' exits and posting one document again.
#include <gtest/gtest.h>

#include <QSet>

#include "PruebaMantenimiento.h"
#include "TodoONada.h"
#include "ZerbatSQL/tools/ReparacionContable.h"

using zbt::ui::Answer;

namespace {

const QList<zbt::test::Item> kItems{{"2", "50000", "0.19"}, {"1", "20000", "0"}};

// Fixture for the repair tools. Documento, TipoTV and Preparar set the tables up, a menu command
// or ContabDocum runs on them, and FechaDe and FechaComprobante read back the two dates that
// matter: the document's own and its voucher's. Documents made here start without a voucher, so
// one found later comes from the tool under test.
class ReparacionContable : public zbt::test::PruebaMantenimiento {
 protected:
  // A sale of that type, date and running order.
  void Documento(const QString& id, const QString& tipo, const QString& fecha, int orden, bool conItems = true) {
    // The id serves as the document number too, which is why the listings below can be checked
    // against ids.
    Venta(id, id, 1, conItems ? kItems : QList<zbt::test::Item>{}, tipo);
    // Date and running order are written over the stored sale afterwards, since the call above
    // takes neither. ValorSQL quotes the values, so ids such as V'7;-- reach the table unchanged.
    Preparar({QStringLiteral("UPDATE documentossalida SET Fecha = %1, Orden = %2 WHERE IdDocSal = %3")
                  .arg(zbt::ado::ValorSQL(fecha))
                  .arg(orden)
                  .arg(zbt::ado::ValorSQL(id))});
  }
  // Compares by day, as DATE drops the time; the text NULL stands in when the query yields no
  // value.
  QString FechaDe(const QString& id) {
    return sql_->scalar(QStringLiteral("SELECT DATE(Fecha) FROM documentossalida WHERE IdDocSal = ") + zbt::ado::ValorSQL(id))
        .value_or(QStringLiteral("NULL"));
  }
  // The inner join makes an empty Transaccion and one that names no existing voucher look the
  // same: no row, hence the placeholder text.
  QString FechaComprobante(const QString& id) {
    return sql_->scalar(QStringLiteral("SELECT DATE(t.Fecha) FROM documentossalida d JOIN transacciones t ON "
                                       "t.IdTransaccion = d.Transaccion WHERE d.IdDocSal = ") + zbt::ado::ValorSQL(id))
        .value_or(QStringLiteral("<sin comprobante>"));
  }
  // 'TV' posts as a sale does: the type (a new company's own ticket type
  // put aside) and its rules copied from 'FV'.
  void TipoTV() {
    // Old 'TV' rows go first, with foreign keys off so their references don't block the deletes.
    // The rows of 'FV' then pass through temporary tables, where the key can be changed without
    // naming the other columns; adding 100000 to Id keeps the copied rules clear of the originals.
    // The type is inserted before the rules and the counter that refer to it, because the keys are
    // checked again by then. The temporary tables last as long as the connection, so this runs
    // once per test.
    ASSERT_TRUE(sql_->exec(QStringLiteral(
        "SET FOREIGN_KEY_CHECKS = 0; DELETE FROM comprobantes_consec WHERE Comprobante = 'TV'; "
        "DELETE FROM interface WHERE TD = 'TV'; DELETE FROM comprobantes WHERE IdComprobante = 'TV'; SET FOREIGN_KEY_CHECKS = 1; "
        "CREATE TEMPORARY TABLE c AS SELECT * FROM comprobantes WHERE IdComprobante = 'FV'; "
        "UPDATE c SET IdComprobante = 'TV', ManejaResoluciones = 0; INSERT INTO comprobantes SELECT * FROM c; "
        "CREATE TEMPORARY TABLE r AS SELECT * FROM interface WHERE TD = 'FV'; UPDATE r SET TD = 'TV', Id = Id + 100000; "
        "INSERT INTO interface SELECT * FROM r; "
        "INSERT INTO comprobantes_consec (Comprobante, Sucursal, ValorInicial, ValorActual) VALUES ('TV', 1, 1, 1)")))
        << sql_->error().toStdString();
  }
};

TEST_F(ReparacionContable, TheListOfDocumentsWithoutPostingMatchesAnIndependentQuery) {
  // Each entry tests one condition. E1 has two items and must still be listed once; E2 falls on
  // the last second before the working date and is left out only for its voucher TX; E3 is at
  // midnight of the working date, already too late; E4 is a plain match.
  Preparar({QStringLiteral("INSERT INTO comprobantes (IdComprobante, Descripcion, Interface) VALUES "
                           "('ZN', 'No contable', 0), ('ZE', 'Entrada contable', -1)"),
            QStringLiteral("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp) VALUES ('TX', 'FV', 'X')"),
            QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Fecha, Mes, Puesto, "
                           "FormaPago, Transaccion) VALUES "
                           "('E1', 'ZE', 'E''1 {X}', '2024-03-01 08:00:00', '2403', 2, 2, NULL), "
                           "('E2', 'ZE', 'E2', '2024-03-14 23:59:59', '2403', 1, 1, 'TX'), "
                           "('E3', 'ZE', 'E3', '2024-03-15 00:00:00', '2403', 1, 1, NULL), "
                           "('E4', 'ZE', 'E4', '2024-02-01', '2402', 1, 1, NULL)"),
            QStringLiteral("INSERT INTO itemsentradas (IdEntrada, DocRelacionado, CodProducto, Cant) VALUES "
                           "('i1', 'E1', 'P', 1), ('i2', 'E1', 'P', 2), ('i3', 'E2', 'P', 1), ('i4', 'E3', 'P', 1), "
                           "('i5', 'E4', 'P', 1)")});
  Documento(QStringLiteral("V1"), QStringLiteral("FV"), QStringLiteral("2024-03-10"), 1);
  Documento(QStringLiteral("V2"), QStringLiteral("FV"), QStringLiteral("2024-03-10"), 2, false);  // no items
  Documento(QStringLiteral("V3"), QStringLiteral("FV"), QStringLiteral("2024-03-15 00:00:00"), 3);  // working date
  Documento(QStringLiteral("V4"), QStringLiteral("FV"), QStringLiteral("2024-03-11"), 4);
  Documento(QStringLiteral("V5"), QStringLiteral("FV"), QStringLiteral("2024-03-09"), 5);
  Documento(QStringLiteral("V6"), QStringLiteral("ZN"), QStringLiteral("2024-03-09"), 6);
  // Dated before the session's year, so the list must reach back past 1 January, and with an id
  // that breaks any statement that doesn't quote it.
  Documento(QStringLiteral("V'7;--"), QStringLiteral("FV"), QStringLiteral("2023-12-31"), 7);
  // V4 points to an existing voucher and drops out. V5 points to one that doesn't exist, so it
  // still counts as without posting although its column is filled.
  Preparar({QStringLiteral("UPDATE documentossalida SET Transaccion = 'TX' WHERE IdDocSal = 'V4'"),
            QStringLiteral("UPDATE documentossalida SET Transaccion = 'BORRADA' WHERE IdDocSal = 'V5'")});

  dialogos().openWith();
  Menu("mnuContabDSC");
  QStringList listados;
  // Keeps what follows the first separator: "01/03/2024 Pto. 2    FormaPago: 02 - ZE: E'1 {X}"
  // becomes "ZE: E'1 {X}", the same shape the query below builds.
  for (const QString& l : LineasLog()) listados << l.section(QStringLiteral(" - "), 1);
  // The test's own reading of "posted type, before the working date, with
  // items, without an existing voucher".
  const QString independiente = QStringLiteral(
      "SELECT CONCAT(d.TipoDocumento, ': ', d.NumeroDoc) FROM %1 d JOIN comprobantes c ON c.IdComprobante = "
      "d.TipoDocumento WHERE c.Interface <> 0 AND DATE(d.Fecha) < '2024-03-15' AND EXISTS (SELECT 1 FROM %2 i WHERE "
      "i.DocRelacionado = d.%3) AND NOT EXISTS (SELECT 1 FROM transacciones t WHERE t.IdTransaccion = d.Transaccion)");
  const QStringList esperado = sql_->rows(independiente.arg("documentosentrada", "itemsentradas", "IdDocEnt")) +
                               sql_->rows(independiente.arg("documentossalida", "itemssalidas", "IdDocSal"));
  // Compared as sets because the query has no ORDER BY. Sets hide repeated lines, which the exact
  // list in the next check catches.
  EXPECT_EQ(QSet<QString>(listados.begin(), listados.end()), QSet<QString>(esperado.begin(), esperado.end()));
  // Entries come before exits, each group by date: E4 of 1 February before E1 of 1 March, then
  // V'7;-- of 2023, V5 of 9 March and V1 of 10 March.
  EXPECT_EQ(listados, QStringList({"ZE: E4", "ZE: E'1 {X}", "FV: V'7;--", "FV: V5", "FV: V1"}))
      << listados.join(" / ").toStdString();
  EXPECT_TRUE(LineasLog().contains(QStringLiteral("01/03/2024 Pto. 2    FormaPago: 02 - ZE: E'1 {X}")))
      << LineasLog().join('\n').toStdString();

  // Nothing to list: the empty list is still shown.
  Preparar({QStringLiteral("DELETE FROM itemsentradas"), QStringLiteral("DELETE FROM itemssalidas")});
  dialogos().openWith();
  Menu("mnuContabDSC");
  EXPECT_TRUE(LineasLog().isEmpty());

  // Level 2 is refused; level 3 gets the list.
  SesionActual().NivelUsuario = 2;
  dialogos().answer(Answer::Ok, QStringLiteral("Usted no tiene privilegios suficientes para este procedimiento"));
  Menu("mnuContabDSC");
  SesionActual().NivelUsuario = 3;
  dialogos().openWith();
  Menu("mnuContabDSC");
}

TEST_F(ReparacionContable, TheDateRepairTakesTheDayBothNeighboursAgreeOnAndPostsAgain) {
  TipoTV();
  // Orden: a lone first one, one between agreeing neighbours, one between disagreeing ones.
  Documento(QStringLiteral("ANT"), QStringLiteral("TV"), QStringLiteral("2023-12-30"), 1);
  // The document before it, ANT, is dated 2023, outside the session year set in SetUp, so no
  // previous date is obtained and this one keeps its day.
  Documento(QStringLiteral("P'1"), QStringLiteral("TV"), QStringLiteral("2024-07-07"), 2);
  // A1 and B1 differ in time but share the day 2024-03-01, which is enough for them to agree on
  // M'1.
  Documento(QStringLiteral("A1"), QStringLiteral("TV"), QStringLiteral("2024-03-01 09:00:00"), 10);
  Documento(QStringLiteral("M'1"), QStringLiteral("TV"), QStringLiteral("2024-07-07"), 11);
  Documento(QStringLiteral("B1"), QStringLiteral("TV"), QStringLiteral("2024-03-01 17:30:00"), 12);
  // A2 and B2 are one day apart, so M2 between them must stay as it is.
  Documento(QStringLiteral("A2"), QStringLiteral("TV"), QStringLiteral("2024-04-01"), 20);
  Documento(QStringLiteral("M2"), QStringLiteral("TV"), QStringLiteral("2024-09-09"), 21);
  Documento(QStringLiteral("B2"), QStringLiteral("TV"), QStringLiteral("2024-04-02"), 22);
  Documento(QStringLiteral("FV9"), QStringLiteral("FV"), QStringLiteral("2024-04-01"), 23);
  // The repair works from these rows; Fecha stays NULL until a document gets its new day.
  Preparar({QStringLiteral("INSERT INTO docsalfechaerrada (Orden, IdDocSal, Fecha) VALUES "
                           "(2, 'P''1', NULL), (11, 'M''1', NULL), (21, 'M2', NULL)")});
  // One answer for three rows: only P'1 brings up a message, while M2 is passed over silently.
  dialogos().answer(Answer::Ok, QStringLiteral("No se puedo obtener La fecha Anterior"));
  Menu("mnuRevFechas");
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(FechaDe(QStringLiteral("P'1")), QStringLiteral("2024-07-07"));
  EXPECT_EQ(FechaDe(QStringLiteral("M'1")), QStringLiteral("2024-03-01"));
  // The voucher carries the repaired day, so the date has to be changed before the document is
  // posted.
  EXPECT_EQ(FechaComprobante(QStringLiteral("M'1")), QStringLiteral("2024-03-01"));
  EXPECT_EQ(FechaDe(QStringLiteral("M2")), QStringLiteral("2024-09-09"));
  EXPECT_EQ(FechaComprobante(QStringLiteral("M2")), QStringLiteral("<sin comprobante>"));
  // A repaired row stays in the list with its new day filled in; the other two keep NULL and can
  // be told apart by it.
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT Orden, IdDocSal, IFNULL(DATE(Fecha), 'NULL') FROM docsalfechaerrada ORDER BY Orden")),
            QStringList({"2|P'1|NULL", "11|M'1|2024-03-01", "21|M2|NULL"}));
  EXPECT_TRUE(SinTransaccionAbierta(*sql_, ed_));
}

// The repair of one document killed before each statement of its
// transaction, COMMIT included: the document and its row of the list take
// the new day together, or neither does (and nothing is said, as for any
// failed update).
TEST_F(ReparacionContable, EveryStepOfTheDateRepairIsBothOrNeither) {
  TipoTV();
  // Without items, so the repair posts nothing and the runs differ in nothing else.
  Documento(QStringLiteral("A1"), QStringLiteral("TV"), QStringLiteral("2024-03-01 09:00:00"), 10, false);
  Documento(QStringLiteral("M'1"), QStringLiteral("TV"), QStringLiteral("2024-07-07"), 11, false);
  Documento(QStringLiteral("B1"), QStringLiteral("TV"), QStringLiteral("2024-03-01 17:30:00"), 12, false);
  Preparar({QStringLiteral("INSERT INTO docsalfechaerrada (Orden, IdDocSal, Fecha) VALUES (11, 'M''1', NULL)")});
  zbt::test::TodoONada(
      *sql_, {.inicio = [&] {
                // Both tables are put back before a run, since one that gets through changes both
                // and would leave the next nothing to repair.
                Preparar({QStringLiteral("UPDATE documentossalida SET Fecha = '2024-07-07' WHERE IdDocSal = 'M''1'"),
                          QStringLiteral("UPDATE docsalfechaerrada SET Fecha = NULL")});
              },
              .estado = [&] {
                // Reads the full Fecha of all three documents, so a change to a neighbour or to a
                // time of day would show as well.
                return sql_->rows(QStringLiteral("SELECT IdDocSal, Fecha FROM documentossalida ORDER BY Orden")) +
                       sql_->rows(QStringLiteral("SELECT Orden, IdDocSal, IFNULL(Fecha, 'NULL') FROM docsalfechaerrada"));
              },
              .correr = [&](int, const zbt::test::Cortar& cortar) {
                // The cut is set on ed_ before the command starts; the state above is read through
                // sql_ instead.
                cortar(ed_);
                Menu("mnuRevFechas");
              }});
  // Shows that the repair did go through in the end; without this, runs that never changed
  // anything would also pass as "neither".
  EXPECT_EQ(FechaDe(QStringLiteral("M'1")), QStringLiteral("2024-03-01"));
}

TEST_F(ReparacionContable, PostingADocumentAgainTellsAnApprovedVoucher) {
  Documento(QStringLiteral("V1"), QStringLiteral("FV"), QStringLiteral("2024-03-10"), 1);
  Documento(QStringLiteral("V2"), QStringLiteral("FV"), QStringLiteral("2024-03-10"), 2);
  // The row carries only the key, so ContabDocum has to find the rest of the document itself.
  auto fila = [this](const QString& id) {
    return ed_.OpenRS(QStringLiteral("SELECT IdDocSal FROM documentossalida WHERE IdDocSal = ") + zbt::ado::ValorSQL(id));
  };
  // Lower case here and upper case below: the kind of document is accepted either way.
  ContabDocum(ed_, SesionCompartida(), fila(QStringLiteral("V1")), QStringLiteral("salidas"));
  EXPECT_EQ(FechaComprobante(QStringLiteral("V1")), QStringLiteral("2024-03-10"));
  const QStringList posteado = Estado();

  // Its voucher approved: the posting is refused and the question shown.
  Preparar({QStringLiteral("UPDATE transacciones SET Aprobado = -1")});
  dialogos().answer(Answer::No, QStringLiteral("Este documento ya esta Aprobado. No se puede reprocesar su Contabilizacion"));
  ContabDocum(ed_, SesionCompartida(), fila(QStringLiteral("V1")), QStringLiteral("SALIDAS"));
  EXPECT_EQ(dialogos().prompts().last().title, QStringLiteral("Documento Aprobado"));
  // The snapshot dates from before the approval, so this equality relies on Estado leaving the
  // Aprobado flag out.
  EXPECT_EQ(Estado(), posteado);

  // An approved document is left out by the posting view: nothing, silently.
  Preparar({QStringLiteral("UPDATE documentossalida SET Aprobado = -1 WHERE IdDocSal = 'V2'")});
  ContabDocum(ed_, SesionCompartida(), fila(QStringLiteral("V2")), QStringLiteral("SALIDAS"));
  // V2 was never posted, so an unchanged state means that no voucher was made for it.
  EXPECT_EQ(Estado(), posteado);
}

}  // namespace
