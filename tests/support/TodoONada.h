#pragma once
// All or nothing at every step of a save. The save runs once undisturbed
// (run 0), which gives "everything" and counts the statements of its
// transaction (BEGIN not counted; every other one, COMMIT included, counted).
// Then it runs again from the same start once for each of them: on run k the
// connection of the data environment that saves is killed from the test's
// own connection just before the k-th statement reaches the server. After
// every run the state the save changes, read on the test's own connection,
// must be the one before the save (nothing) or everything; the server must
// hold no transaction open on the company database, and the environment
// that saved none either (SinTransaccionAbierta: asked of the server for its
// connection, whatever database it is on, and of the environment itself, so
// a BEGIN with nothing after it counts too). So the environment must outlive
// the run: a window made inside the run is kept until the run returns.
//
// Only the statements the saving environment runs inside its transaction
// are cut. The writes of a save that run outside it are not, and the state a
// test reads leaves out what they change by design (the saves of the suites
// were watched on the server for them):
// - the numbers drawn from the counters of internal keys (TablaConsec on the
//   "consecutivos" table: "Documentos", the documents', lines' and
//   vouchers' own counters), on the counter's own autocommit connection, so
//   a long save never blocks other workstations: a failed save leaves a gap
//   there, never a duplicate;
// - the row a new document registers in "documentos" (NuevoDoc), written
//   before the save's transaction begins and keyed by such a number;
// - what a window writes apart from the save it was asked for: the verdict a
//   voucher window stamps on the record it shows or leaves
//   (transacciones.Ok), the special permission a command registers the first
//   time it asks for it (permisos_especiales);
// - what a command prepares before its saves begin: the container
//   transfer's alignment of its documents' third parties (the same
//   statements again on every run), the renumbering's copy of the table in
//   the backup database (DDL, which no transaction holds);
// - what runs after the commit of a save that went through, which a cut run
//   never reaches: a sales document's lines' quantities by box and tax
//   rates, and the items a transfer copies from its exit into the entry it
//   has just committed, each written at once (a connection lost there
//   leaves the entry with the items copied so far; the next review copies
//   the rest).
//
//   TodoONada(*sql_, {.inicio = ..., .estado = ..., .correr = [&](int k, const Cortar& cortar) {
//     ...open what the save needs...; cortar(entorno);
//     ...queue the answers to the prompts run k brings (k > 0: a cut one)...; save;
//   }});
#include <gtest/gtest.h>

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include "EntornoPrueba.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

namespace zbt::test {

// Kills the connection of a data environment just before the k-th statement
// it runs inside a transaction (BEGIN not counted); with k 0 it only counts them.
class CorteEnSentencia {
 public:
  CorteEnSentencia(TestConnection& sql, ado::ZbtADO& ed, int k) : entorno_(&ed) {
    conexion_ = QObject::connect(&ed, &ado::ZbtADO::BeforeExecute, [this, &sql, &ed, k](const QDateTime&, const QString& tipo) {
      if (!sentencia_.isEmpty() || !ed.TransaccionIniciada() || tipo.startsWith(QLatin1String("BEGIN"), Qt::CaseInsensitive))
        return;
      if (++vistas_ != k) return;
      sentencia_ = tipo;
      sql.exec(QStringLiteral("KILL CONNECTION %1").arg(ed.CN()->IdServidor()));
    });
  }
  ~CorteEnSentencia() { QObject::disconnect(conexion_); }
  CorteEnSentencia(const CorteEnSentencia&) = delete;
  CorteEnSentencia& operator=(const CorteEnSentencia&) = delete;

  bool cortada() const { return !sentencia_.isEmpty(); }
  int vistas() const { return vistas_; }
  // The kind of the statement the connection was killed before.
  QString sentencia() const { return sentencia_; }
  // The environment whose statements are cut; null once it is gone.
  ado::ZbtADO* entorno() const { return entorno_.data(); }

 private:
  QPointer<ado::ZbtADO> entorno_;
  QMetaObject::Connection conexion_;
  int vistas_ = 0;
  QString sentencia_;
};

// Transactions the server holds open on the test connection's database, but
// the test's own and those of connections already killed (the server is
// undoing them).
// InnoDB serves INNODB_TRX from a snapshot it renews only when it is older
// than a tenth of a second, so a transaction just committed can still be
// listed: only one still there once the snapshot has been renewed is open.
inline QStringList TransaccionesAbiertas(TestConnection& sql) {
  const QString consulta = QStringLiteral(
      "SELECT CONCAT_WS(' ', t.trx_mysql_thread_id, t.trx_state, t.trx_rows_modified, IFNULL(t.trx_query, '')) "
      "FROM information_schema.INNODB_TRX t JOIN information_schema.PROCESSLIST p ON p.ID = t.trx_mysql_thread_id "
      "WHERE p.DB = DATABASE() AND p.ID <> CONNECTION_ID() AND p.COMMAND <> 'Killed' AND t.trx_state <> 'ROLLING BACK'");
  QStringList abiertas = sql.rows(consulta);
  // A killed connection's transaction stays listed as running until the
  // server starts undoing it: on a loaded machine that takes longer.
  for (int intento = 0; !abiertas.isEmpty() && intento < 10; ++intento) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    abiertas = sql.rows(consulta);
  }
  return abiertas;
}

using Cortar = std::function<void(ado::ZbtADO&)>;

struct PasosGuardar {
  // Puts the database back where every run starts, with the test's own SQL.
  std::function<void()> inicio;
  // The state the save changes, read on the test's own connection; columns
  // that differ from run to run by design (numbers drawn apart from the
  // save) are left out.
  std::function<QStringList()> estado;
  // One run of the save: calls cortar with the environment that saves once
  // that exists and before the save starts, queues the answers to the
  // prompts run k brings (0 undisturbed, else cut), and saves.
  std::function<void(int k, const Cortar& cortar)> correr;
};

// Runs the save undisturbed, then once cut before each statement of its
// transaction; answers how many statements it counted.
inline int TodoONada(TestConnection& sql, const PasosGuardar& pasos) {
  // One run: its cut, and the state it left with no transaction open.
  const auto correr = [&](int k) {
    std::unique_ptr<CorteEnSentencia> corte;
    pasos.correr(k, [&](ado::ZbtADO& ed) { corte = std::make_unique<CorteEnSentencia>(sql, ed, k); });
    EXPECT_TRUE(corte) << "the run never named the environment that saves";
    EXPECT_FALSE(scriptedDialogs().pending()) << "a prompt the run was to bring did not come";
    const QStringList abiertas = TransaccionesAbiertas(sql);
    EXPECT_TRUE(abiertas.isEmpty()) << "open after the run: " << abiertas.join(QStringLiteral("; ")).toStdString();
    if (corte && corte->entorno())
      EXPECT_TRUE(SinTransaccionAbierta(sql, *corte->entorno())) << "on the environment that saved";
    else if (corte)
      ADD_FAILURE() << "the environment that saved was gone before the run's end: keep its window until the run returns";
    return std::make_pair(std::move(corte), pasos.estado());
  };
  pasos.inicio();
  const QStringList antes = pasos.estado();
  int total = 0;
  QStringList todo;
  {
    SCOPED_TRACE("the undisturbed run");
    auto [corte, estado] = correr(0);
    if (!corte) return 0;
    total = corte->vistas();
    todo = estado;
  }
  EXPECT_GT(total, 0) << "the save ran no statement inside a transaction";
  EXPECT_NE(todo, antes) << "the undisturbed save changed nothing";
  for (int k = 1; k <= total; ++k) {
    SCOPED_TRACE(QStringLiteral("killed before statement %1 of %2").arg(k).arg(total).toStdString());
    pasos.inicio();
    EXPECT_EQ(pasos.estado(), antes) << "the start was not put back";
    auto [corte, estado] = correr(k);
    if (!corte) return total;
    EXPECT_TRUE(corte->cortada()) << "the run ended after " << corte->vistas() << " statements";
    EXPECT_TRUE(estado == antes || estado == todo)
        << "the save left part of it (cut before " << corte->sentencia().toStdString() << "):\n  "
        << estado.join(QStringLiteral("\n  ")).toStdString() << "\nnothing was:\n  "
        << antes.join(QStringLiteral("\n  ")).toStdString() << "\neverything is:\n  "
        << todo.join(QStringLiteral("\n  ")).toStdString();
  }
  return total;
}

}  // namespace zbt::test
