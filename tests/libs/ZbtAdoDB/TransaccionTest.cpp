// Saves of several statements against another workstation: the transaction
// guard, deadlocks (the server throws the victim's whole transaction away)
// and lock waits that time out (only the statement is undone).
#include "libs/ZbtAdoDB/TransaccionADO.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "CerrojoPrueba.h"
#include "EntornoPrueba.h"

using namespace zbt::ado;
using zbt::test::scriptedDialogs;

namespace {

// A document is a header, its lines and the balances of two accounts it
// moves; two documents moving the same accounts in opposite order lock each
// other when they run at once.
const QStringList kTablasDocumentos{
    QStringLiteral("CREATE TABLE encabezados (IdDoc INT PRIMARY KEY, Nota TEXT) ENGINE=InnoDB"),
    QStringLiteral("CREATE TABLE renglones (IdDoc INT, Linea INT, Valor DECIMAL(19,4), PRIMARY KEY (IdDoc, Linea)) ENGINE=InnoDB"),
    QStringLiteral("CREATE TABLE saldos (Cuenta INT PRIMARY KEY, Saldo DECIMAL(19,4)) ENGINE=InnoDB"),
    QStringLiteral("INSERT INTO saldos VALUES (1, 0), (2, 0)"),
};

struct Documento {
  int id;
  int lineas;
  int primera, segunda;  // accounts, in the order the save locks them
};

// The statements of one save; entre() runs between the two balances.
bool Guardar(ZbtADO& ed, const Documento& d, const std::function<void()>& entre = {}) {
  if (!ed.ExecuteSQL(QStringLiteral("INSERT INTO encabezados VALUES (%1, 'linea 1\r\nlinea 2; -- fin')").arg(d.id))) return false;
  for (int i = 1; i <= d.lineas; ++i)
    if (!ed.ExecuteSQL(QStringLiteral("INSERT INTO renglones VALUES (%1, %2, 10.5)").arg(d.id).arg(i))) return false;
  if (!ed.ExecuteSQL(QStringLiteral("UPDATE saldos SET Saldo = Saldo + %1 WHERE Cuenta = %2").arg(d.id).arg(d.primera)))
    return false;
  if (entre) entre();
  return ed.ExecuteSQL(QStringLiteral("UPDATE saldos SET Saldo = Saldo + %1 WHERE Cuenta = %2").arg(d.id).arg(d.segunda));
}

class Transacciones : public zbt::test::PruebaConEntorno {
 protected:
  void SetUp() override {
    PruebaConEntorno::SetUp();
    if (!IsSkipped() && !HasFatalFailure()) zbt::test::Preparar(ed_, kTablasDocumentos);
  }

  // What a document left in the database: "headers|lines".
  QString Rastro(int id) {
    zbt::test::TestConnection c(*server_, db_->name());
    return c.scalar(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM encabezados WHERE IdDoc = %1), '|', "
                                   "(SELECT COUNT(*) FROM renglones WHERE IdDoc = %1))")
                        .arg(id))
        .value_or(QStringLiteral("?"));
  }
  QString Saldos() {
    zbt::test::TestConnection c(*server_, db_->name());
    return c.rows(QStringLiteral("SELECT Cuenta, Saldo FROM saldos ORDER BY Cuenta")).join(u' ');
  }

  // The other workstation saves a heavier document (so the server picks
  // ours as the deadlock's victim): it locks account 2, tells, and once our
  // save is inside its next statement (which asks for account 2, so it waits
  // on the server), asks for account 1. fin_ set (our save went on without
  // waiting) lets it go on at once.
  std::thread OtroPuesto(std::promise<void>& suPrimera, bool& guardado) {
    const unsigned long nuestra = ed_.CN()->IdServidor();
    return std::thread([this, &suPrimera, &guardado, nuestra] {
      ZbtADO otro;
      if (!zbt::test::Conectar(otro, *server_, db_->name())) return suPrimera.set_value();
      TransaccionADO t(otro);
      guardado = Guardar(otro, {2, 40, 2, 1}, [&] {
                   suPrimera.set_value();
                   zbt::test::CerrojoPrueba::EsperaSentencia(*server_, nuestra, fin_);
                 }) &&
                 t.Confirmar();
    });
  }

  std::atomic<bool> fin_{false};
};

TEST_F(Transacciones, TheDeadlockVictimKeepsNothingAndNoLaterStatementRunsInsideItsLostTransaction) {
  std::promise<void> suPrimera;
  bool otroGuardado = false;
  ASSERT_TRUE(ed_.BEGIN());
  std::thread otro;
  const bool ok = Guardar(ed_, {1, 1, 1, 2}, [&] {
    otro = OtroPuesto(suPrimera, otroGuardado);
    suPrimera.get_future().wait();
  });
  fin_ = true;
  otro.join();
  EXPECT_FALSE(ok);
  ASSERT_TRUE(EsBloqueoMutuo(ed_.LastErrorNumber())) << ed_.LastErrorNumber() << " " << ed_.LastErrorDesc().toStdString();
  EXPECT_TRUE(otroGuardado);
  EXPECT_TRUE(ed_.TransaccionPerdida());
  EXPECT_TRUE(ed_.TransaccionIniciada()) << "the lost transaction must still be ended";
  // The server would run these in a new transaction of its own; the environment refuses them.
  EXPECT_FALSE(ed_.ExecuteSQL(QStringLiteral("INSERT INTO encabezados VALUES (9, 'despues')")));
  EXPECT_TRUE(EsBloqueoMutuo(ed_.LastErrorNumber()));
  EXPECT_FALSE(ed_.ExecuteSQL(QStringLiteral("SELECT 1/*IGNOREERROR*/"))) << "a lost transaction is never an expected error";
  EXPECT_FALSE(ed_.OpenRS(QStringLiteral("SELECT * FROM saldos")));
  {
    TransaccionADO anidada(ed_);
    EXPECT_FALSE(anidada.Iniciada());
  }
  EXPECT_FALSE(ed_.COMMIT());
  EXPECT_TRUE(EsBloqueoMutuo(ed_.LastErrorNumber()));
  EXPECT_TRUE(SinTransaccionAbierta(*server_, ed_));
  EXPECT_EQ(Rastro(1), QStringLiteral("0|0"));
  EXPECT_EQ(Rastro(9), QStringLiteral("0|0"));
  EXPECT_EQ(Rastro(2), QStringLiteral("1|40"));
  EXPECT_EQ(Saldos(), QStringLiteral("1|2.0000 2|2.0000"));
  // The environment is usable again.
  ASSERT_TRUE(ed_.BEGIN());
  EXPECT_TRUE(ed_.ExecuteSQL(QStringLiteral("INSERT INTO encabezados VALUES (3, '')")));
  EXPECT_TRUE(ed_.COMMIT());
  EXPECT_EQ(Rastro(3), QStringLiteral("1|0"));
}

TEST_F(Transacciones, TheVictimsSaveRunsAgainWholeOrIsAbandonedWhole) {
  struct Caso {
    int eleccion;  // 0 abandon, 1 run again
    QString rastro, saldos;
  } casos[] = {
      {0, QStringLiteral("0|0"), QStringLiteral("1|2.0000 2|2.0000")},
      {1, QStringLiteral("1|3"), QStringLiteral("1|3.0000 2|3.0000")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.eleccion);
    zbt::test::Preparar(ed_, {QStringLiteral("DELETE FROM encabezados"), QStringLiteral("DELETE FROM renglones"),
                              QStringLiteral("UPDATE saldos SET Saldo = 0")});
    scriptedDialogs().reset();
    scriptedDialogs().choose(c.eleccion, zbt::ui::lostTransactionText());
    std::promise<void> suPrimera;
    bool otroGuardado = false;
    std::thread otro;
    int corridas = 0;
    const bool guardado = GuardarTodoOnada(ed_, [&] {
      ++corridas;
      return Guardar(ed_, {1, 3, 1, 2}, [&] {
        if (otro.joinable()) return;
        otro = OtroPuesto(suPrimera, otroGuardado);
        suPrimera.get_future().wait();
      });
    });
    fin_ = true;
    otro.join();
    fin_ = false;
    EXPECT_EQ(guardado, c.eleccion == 1);
    EXPECT_EQ(corridas, 1 + c.eleccion);
    EXPECT_TRUE(otroGuardado);
    EXPECT_FALSE(scriptedDialogs().pending());
    ASSERT_EQ(scriptedDialogs().prompts().size(), 1);
    EXPECT_EQ(scriptedDialogs().prompts().last().title, QStringLiteral("Error inesperado"));
    EXPECT_EQ(scriptedDialogs().prompts().last().buttons, zbt::ui::lostTransactionButtons());
    EXPECT_TRUE(SinTransaccionAbierta(*server_, ed_));
    EXPECT_EQ(Rastro(1), c.rastro);
    EXPECT_EQ(Rastro(2), QStringLiteral("1|40"));
    EXPECT_EQ(Saldos(), c.saldos);
  }
}

TEST_F(Transacciones, ALockWaitTimeoutUndoesOnlyTheStatementAndTheSaveGoesOn) {
  ZbtADO otro;
  ASSERT_TRUE(zbt::test::Conectar(otro, *server_, db_->name()));
  ASSERT_TRUE(otro.BEGIN());
  ASSERT_TRUE(otro.ExecuteSQL(QStringLiteral("UPDATE saldos SET Saldo = 7 WHERE Cuenta = 2")));
  zbt::test::Preparar(ed_, {QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1")});
  TransaccionADO t(ed_);
  ASSERT_TRUE(t.Iniciada());
  EXPECT_FALSE(Guardar(ed_, {1, 2, 1, 2}));
  EXPECT_TRUE(EsEsperaBloqueoAgotada(ed_.LastErrorNumber())) << ed_.LastErrorNumber();
  EXPECT_FALSE(ed_.TransaccionPerdida());
  EXPECT_TRUE(ed_.TransaccionIniciada());
  ASSERT_TRUE(otro.ROLLBACK());
  EXPECT_TRUE(ed_.ExecuteSQL(QStringLiteral("UPDATE saldos SET Saldo = Saldo + 1 WHERE Cuenta = 2")));
  EXPECT_TRUE(t.Confirmar());
  EXPECT_EQ(Rastro(1), QStringLiteral("1|2"));
  EXPECT_EQ(Saldos(), QStringLiteral("1|1.0000 2|1.0000"));
}

TEST_F(Transacciones, TheGuardRollsBackOnEveryOtherWayOutAndNestsAsASavepoint) {
  {
    TransaccionADO t(ed_);
    ASSERT_TRUE(t.Iniciada());
    EXPECT_TRUE(t.Propia());
    ASSERT_TRUE(Guardar(ed_, {1, 2, 1, 2}));
    EXPECT_FALSE(ed_.ExecuteSQL(QStringLiteral("INSERT INTO encabezados VALUES (1, 'otra vez')")));
  }
  EXPECT_TRUE(EsClavePrimariaDuplicada(ed_.LastErrorNumber())) << "the rollback keeps the error that stopped the save";
  EXPECT_TRUE(SinTransaccionAbierta(*server_, ed_));
  EXPECT_EQ(Rastro(1), QStringLiteral("0|0"));

  // Nested: the inner guard's failure leaves the outer work; the outer guard decides.
  {
    TransaccionADO fuera(ed_);
    ASSERT_TRUE(Guardar(ed_, {1, 1, 1, 2}));
    {
      TransaccionADO dentro(ed_);
      ASSERT_TRUE(dentro.Iniciada());
      EXPECT_FALSE(dentro.Propia());
      ASSERT_TRUE(Guardar(ed_, {2, 2, 1, 2}));
    }
    EXPECT_TRUE(ed_.TransaccionIniciada());
    {
      TransaccionADO dentro(ed_);
      ASSERT_TRUE(Guardar(ed_, {3, 1, 2, 1}));
      EXPECT_TRUE(dentro.Confirmar());
    }
    EXPECT_TRUE(fuera.Confirmar());
  }
  EXPECT_EQ(Rastro(1), QStringLiteral("1|1"));
  EXPECT_EQ(Rastro(2), QStringLiteral("0|0"));
  EXPECT_EQ(Rastro(3), QStringLiteral("1|1"));
  EXPECT_EQ(Saldos(), QStringLiteral("1|4.0000 2|4.0000"));

  // A statement the server commits by itself ends what the guard stood for.
  TransaccionADO t(ed_);
  ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("CREATE TABLE aparte (x INT)")));
  EXPECT_FALSE(t.Confirmar());
  EXPECT_TRUE(SinTransaccionAbierta(*server_, ed_));
}

}  // namespace
