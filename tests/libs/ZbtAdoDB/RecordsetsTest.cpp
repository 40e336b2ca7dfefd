/*
 * Runs recordsets opened through ed_ against real InnoDB tables and checks both what they read and
 * what they write back. The fixture creates and fills the tables before each test, so expected
 * strings start from the same three products. Tests edit rows through the set, then read the table
 * again by a separate query, because the set's own values would not prove that anything was
 * stored. The second argument of OpenRS is the lock type, which decides whether edits are refused,
 * written by update() or held for updateBatch().
 */
#include "libs/ZbtAdoDB/ZbtADO.h"

#include <gtest/gtest.h>

#include "EntornoPrueba.h"
#include "platform/recordset/AdoTypes.h"
#include "platform/recordset/RecordsetError.h"

using namespace zbt::ado;
using zbt::recordset::RecordsetError;

namespace {

class Recordsets : public zbt::test::PruebaConEntorno {
 protected:
  void SetUp() override {
    PruebaConEntorno::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so without this
    // check the tables would be prepared on an environment that may not be connected.
    if (IsSkipped() || HasFatalFailure()) return;
    zbt::test::Preparar(ed_, {
        QStringLiteral("CREATE TABLE productos (IdProd VARCHAR(20) PRIMARY KEY, NomProd VARCHAR(50), Precio DECIMAL(12,2), "
                       "Alta DATE, Activo TINYINT(1) DEFAULT -1, UNIQUE KEY nombre (NomProd)) ENGINE=InnoDB"),
        QStringLiteral("CREATE TABLE notas (Id INT AUTO_INCREMENT PRIMARY KEY, Texto TEXT) ENGINE=InnoDB"),
        QStringLiteral("INSERT INTO productos VALUES ('P1', 'Tornillo', 10.5, '2024-01-31', -1), ('P2', 'Tuerca', NULL, NULL, 0), "
                       "('P3', 'Arandela', 3, '2024-02-01', -1)"),
    });
  }
  // Gives the whole table as one string, rows joined by commas in key order. CONCAT_WS drops NULL
  // arguments, so IFNULL keeps a missing price visible: P2 reads "P2:Tuerca:N", not "P2:Tuerca".
  QString Tabla() {
    return ed_.Formula(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', IdProd, NomProd, IFNULL(Precio, 'N')) ORDER BY IdProd) FROM productos"))
        .toString();
  }
};

TEST_F(Recordsets, ReadOnlyStaticSetsHaveExactCountsAndAdoTypes) {
  auto rs = ed_.OpenRS(QStringLiteral("SELECT IdProd, Precio, Alta, Activo FROM productos ORDER BY IdProd"), 1, 3, false, true);
  ASSERT_TRUE(rs) << ed_.LastErrorDesc().toStdString();
  EXPECT_EQ(rs->recordCount(), 3);
  EXPECT_EQ(rs->absolutePosition(), 1);
  // The column is IdProd; field names are found whatever their case.
  EXPECT_EQ(rs->value(u"idprod").toString(), QStringLiteral("P1"));
  EXPECT_EQ(rs->fields()[0].type, zbt::recordset::adVarChar);
  EXPECT_EQ(rs->fields()[1].type, zbt::recordset::adNumeric);
  EXPECT_EQ(rs->fields()[2].type, zbt::recordset::adDBDate);
  EXPECT_EQ(rs->value(u"Alta").toDate(), QDate(2024, 1, 31));
  rs->moveNext();
  EXPECT_EQ(rs->value(u"IdProd").toString(), QStringLiteral("P2"));
  EXPECT_FALSE(rs->value(u"Precio").isValid()) << rs->value(u"Precio").toString().toStdString();  // Null
  EXPECT_THROW(rs->setValue(u"Precio", 1), RecordsetError);
  // A failed open returns null instead of throwing, and the reason stays in the environment's last
  // error.
  EXPECT_EQ(ed_.OpenRS(QStringLiteral("SELECT Falta FROM productos")), nullptr);
  EXPECT_TRUE(EsCampoDesconocido(ed_.LastErrorNumber()));
  long n = 0;
  auto show = ed_.ExecuteRS(QStringLiteral("SHOW TABLES"), n);
  ASSERT_TRUE(show);
  // The two tables made in SetUp.
  EXPECT_EQ(n, 2);
}

TEST_F(Recordsets, UpdatableSetsWriteEachRowToItsTableByKey) {
  auto rs = ed_.OpenRS(QStringLiteral("SELECT * FROM productos ORDER BY IdProd"), 3, 2, false, true);
  ASSERT_TRUE(rs);
  rs->setValue(u"NomProd", QStringLiteral("Tornillo 'fino'"));
  rs->update();
  rs->moveNext();
  // Removes P2, the row after the one just renamed; the delete has no update() of its own.
  rs->deleteRecord();
  rs->addNew();
  rs->setValue(u"IdProd", QStringLiteral("P9"));
  rs->setValue(u"NomProd", QStringLiteral("Clavo"));
  rs->setValue(u"Precio", 1.25);
  rs->update();
  EXPECT_EQ(Tabla(), QStringLiteral("P1:Tornillo 'fino':10.50,P3:Arandela:3.00,P9:Clavo:1.25"));
  // A duplicate is refused and nothing is written.
  rs->addNew();
  // P8 is a free key, so the refusal comes from the unique index on NomProd: P9 already holds
  // "Clavo".
  rs->setValue(u"IdProd", QStringLiteral("P8"));
  rs->setValue(u"NomProd", QStringLiteral("Clavo"));
  EXPECT_THROW(rs->update(), RecordsetError);
  rs->cancelUpdate();
  EXPECT_TRUE(SinTransaccionAbierta(*server_, ed_));
  // A row someone else removed meanwhile is refused, not silently lost.
  rs->moveFirst();
  ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("DELETE FROM productos WHERE IdProd = 'P1'")));
  // The DELETE went round the recordset, which still shows P1 as its current row.
  rs->setValue(u"Precio", 99);
  EXPECT_THROW(rs->update(), RecordsetError);
  // Auto-increment keys come back into the new row.
  auto notas = ed_.OpenRS(QStringLiteral("SELECT * FROM notas"), 2, 2, false, true);
  ASSERT_TRUE(notas);
  notas->addNew();
  notas->setValue(u"Texto", QStringLiteral("hola"));
  notas->update();
  EXPECT_EQ(notas->value(u"Id").toInt(), 1);
}

// A table without a key is written back by its whole row. Its zero dates
// (read as Null) and a time beyond a day are found again by the text the
// server stored: row after row, edit after edit, in either lock type, after
// a cancelled batch, and for a delete.
TEST_F(Recordsets, AKeylessRowWithAZeroDateIsFoundByWhatTheServerStored) {
  zbt::test::Preparar(ed_, {
      QStringLiteral("CREATE TABLE bitacora (Fecha DATE NOT NULL DEFAULT '0000-00-00', Hora DATETIME, Duracion TIME, "
                     "Nota VARCHAR(40), Texto TEXT) ENGINE=InnoDB"),
      QStringLiteral("INSERT INTO bitacora VALUES ('0000-00-00', '0000-00-00 00:00:00', '838:59:59', 'a', 'l1\r\nl2'), "
                     "('0000-00-00', '0000-00-00 00:00:00', '-01:00:00', 'b', NULL), "
                     "('2024-02-29', NULL, '00:00:00', 'c', '')"),
  });
  // A second connection reads the stored text, zero dates included, which the recordset would give
  // as Null.
  zbt::test::TestConnection sql(*server_, db_->name());
  const auto tabla = [&] {
    return sql.rows(QStringLiteral("SELECT Fecha, Hora, Duracion, Nota FROM bitacora ORDER BY Nota")).join(QLatin1Char(' '));
  };
  const auto abrir = [&](int bloqueo) {
    auto rs = ed_.OpenRS(QStringLiteral("SELECT * FROM bitacora ORDER BY Nota"), bloqueo, 2, false, true);
    EXPECT_TRUE(rs) << ed_.LastErrorDesc().toStdString();
    return rs;
  };
  // The quote, braces, semicolon and dashes would break a statement that pasted or split the text
  // carelessly.
  const QString nota = QStringLiteral("a'1 {X}; --");

  auto rs = abrir(3);
  ASSERT_TRUE(rs);
  rs->setValue(u"Nota", nota);
  rs->update();
  // The search must use the note written by the previous update; 'a' is no longer in the table.
  rs->setValue(u"Nota", QStringLiteral("a2"));  // the same row again: its zero dates still find it
  rs->update();
  rs->moveNext();
  // Row b also has a NULL Texto and a negative time, and both must match when the row is sought by
  // all its columns.
  rs->setValue(u"Fecha", QDate(2024, 3, 15));
  rs->update();
  EXPECT_EQ(tabla(), QStringLiteral("0000-00-00|0000-00-00 00:00:00|838:59:59|a2 "
                                    "2024-03-15|0000-00-00 00:00:00|-01:00:00|b 2024-02-29|NULL|00:00:00|c"));

  rs = abrir(4);
  ASSERT_TRUE(rs);
  rs->setValue(u"Fecha", QDate(2020, 1, 1));
  rs->cancelBatch();  // the zero date comes back with its text
  rs->setValue(u"Nota", nota);
  rs->setValue(u"Hora", QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
  // Moving on keeps the first row's edits pending, so the batch carries one update and one delete.
  rs->moveNext();
  rs->deleteRecord();
  rs->updateBatch();
  EXPECT_EQ(tabla(), QStringLiteral("0000-00-00|2024-01-02 03:04:05|838:59:59|a'1 {X}; -- 2024-02-29|NULL|00:00:00|c"));
}

TEST_F(Recordsets, UpdateBatchIsAllOrNothing) {
  auto rs = ed_.OpenRS(QStringLiteral("SELECT IdProd, NomProd FROM productos ORDER BY IdProd"), 4, 3, false, true);
  ASSERT_TRUE(rs);
  rs->setValue(u"NomProd", QStringLiteral("Uno"));
  rs->moveNext();
  // P3 keeps "Arandela", so P2's change breaks the unique index after P1's valid one; P1 must stay
  // "Tornillo" too.
  rs->setValue(u"NomProd", QStringLiteral("Arandela"));  // duplicates the third row's name
  rs->moveNext();
  EXPECT_THROW(rs->updateBatch(), RecordsetError);
  EXPECT_EQ(Tabla(), QStringLiteral("P1:Tornillo:10.50,P2:Tuerca:N,P3:Arandela:3.00"));
  EXPECT_TRUE(SinTransaccionAbierta(*server_, ed_));
  rs->moveFirst();
  rs->moveNext();
  // The failed batch left its edits pending. Correcting P2 is enough: the next updateBatch() also
  // writes P1's "Uno", which is not set again.
  rs->setValue(u"NomProd", QStringLiteral("Dos"));
  rs->updateBatch();
  EXPECT_EQ(Tabla(), QStringLiteral("P1:Uno:10.50,P2:Dos:N,P3:Arandela:3.00"));
  // Requery reads the table again.
  ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("INSERT INTO productos (IdProd, NomProd) VALUES ('P4', 'Cuatro')")));
  rs->requery();
  EXPECT_EQ(rs->recordCount(), 4);
}

}  // namespace
