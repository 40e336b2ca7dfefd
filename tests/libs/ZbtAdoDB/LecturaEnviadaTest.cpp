// A read sent ahead (EnviarRS, then RecibirRS) gives what OpenRS gives for
// the same statement: the same rows, the same error where the rows are read,
// the same reconnection or refusal when its connection is killed in flight.
#include "libs/ZbtAdoDB/ZbtADO.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <atomic>
#include <functional>
#include <future>
#include <thread>

#include "CerrojoPrueba.h"
#include "EntornoPrueba.h"
#include "Esperar.h"
#include "platform/recordset/RecordsetModel.h"

using namespace zbt::ado;
using zbt::recordset::RecordsetPtr;

namespace {

class LecturaEnviada : public zbt::test::PruebaConEntorno {
 protected:
  void SetUp() override {
    PruebaConEntorno::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    zbt::test::Preparar(ed_, {
        QStringLiteral("CREATE TABLE items (Id INT PRIMARY KEY, Texto TEXT, Monto DECIMAL(18,4), Cuando DATETIME(3), "
                       "Grande BIGINT UNSIGNED) ENGINE=InnoDB"),
        QStringLiteral("INSERT INTO items VALUES (1, 'dos\r\nlíneas; -- {X} [X] ''comillas''', 99999999999999.9999, "
                       "'2026-12-31 23:59:59.999', 18446744073709551615), (2, NULL, -0.0001, NULL, 0), (3, '', NULL, "
                       "'1000-01-01 00:00:00', NULL)"),
    });
  }

  // Every field's name and type, then every row's values with their types.
  static QStringList Contenido(const RecordsetPtr& rs) {
    if (!rs) return {QStringLiteral("(nada)")};
    QStringList out;
    for (const auto& f : rs->fields()) out << QStringLiteral("%1:%2").arg(f.name).arg(f.type);
    if (rs->recordCount() == 0) return out;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
      for (int k = 0; k < rs->fieldCount(); ++k)
        out << QStringLiteral("%1|%2").arg(QString::fromLatin1(rs->value(k).typeName()), rs->value(k).toString());
    return out;
  }

  // Rows of every kind, text with the system's own markers, none, many.
  static QStringList Sentencias() {
    return {
        QStringLiteral("SELECT * FROM items ORDER BY Id"),
        QStringLiteral("SELECT Id, Texto FROM items WHERE Texto = 'dos\r\nlíneas; -- {X} [X] ''comillas'''"),
        QStringLiteral("SELECT * FROM items WHERE Id > 9"),
        QStringLiteral("SELECT seq, CONCAT('fila ', seq) t, seq / 7 d FROM seq_1_to_20000"),
    };
  }

  struct Desenlace {
    QStringList contenido;
    long error = 0;
    QString descripcion;
  };

  Desenlace Enviada(const QString& sql, const std::function<void()>& entreMedias = {}) {
    ed_.EnviarRS(sql);
    if (entreMedias) entreMedias();
    const RecordsetPtr rs = ed_.RecibirRS();
    return {Contenido(rs), ed_.LastErrorNumber(), ed_.LastErrorDesc()};
  }
  Desenlace DeUnaVez(const QString& sql) {
    const RecordsetPtr rs = ed_.OpenRS(sql);
    return {Contenido(rs), ed_.LastErrorNumber(), ed_.LastErrorDesc()};
  }

  void Matar() {
    zbt::test::TestConnection otra(*server_);
    ASSERT_TRUE(otra.exec(QStringLiteral("KILL %1").arg(ed_.ConectionID())));
  }

  static void Igual(const Desenlace& a, const Desenlace& b) {
    EXPECT_EQ(a.contenido, b.contenido);
    EXPECT_EQ(a.error, b.error);
    EXPECT_EQ(a.descripcion, b.descripcion);
  }
};

TEST_F(LecturaEnviada, RowsReadLaterAreTheRowsReadAtOnce) {
  for (const QString& sql : Sentencias()) {
    SCOPED_TRACE(sql.toStdString());
    const Desenlace deUnaVez = DeUnaVez(sql);
    EXPECT_NE(deUnaVez.contenido.value(0), QStringLiteral("(nada)"));
    Igual(Enviada(sql), deUnaVez);
    // Another statement in between first takes the sent one's rows off the
    // connection; they are still there to read, and its own answer is right.
    QVariant entre;
    Igual(Enviada(sql, [&] { entre = ed_.Formula(QStringLiteral("CONCAT('a', ';--')")); }), deUnaVez);
    EXPECT_EQ(entre.toString(), QStringLiteral("a;--"));
  }
  // A read sent and dropped leaves the connection in step.
  ed_.EnviarRS(QStringLiteral("SELECT seq FROM seq_1_to_20000"));
  ed_.DescartarRS();
  EXPECT_EQ(ed_.Formula(QStringLiteral("40 + 2")).toInt(), 42);
}

// A statement read on the worker that opens a connection ahead is held by
// the environment that takes the opening as a read sent ahead: the same
// rows, or the same error, as OpenRS right then; another statement first
// leaves it to read; one never taken goes with its opening.
TEST_F(LecturaEnviada, AReadWithTheOpeningIsReceivedAsOpenRsReadsIt) {
  const zbt::test::ServerConfig& s = *server_;
  const auto abrir = [&](const QString& sql) {
    return ZbtADO::AbrirAdelantada(kMySQL50, s.host, db_->name(), s.user, s.password, QString::number(s.port), sql);
  };
  const QStringList sentencias = Sentencias() << QStringLiteral("SELECT Falta FROM items");
  for (const QString& sql : sentencias) {
    for (const bool entreMedias : {false, true}) {
      SCOPED_TRACE(sql.toStdString() + (entreMedias ? " (a statement first)" : ""));
      const Desenlace deUnaVez = DeUnaVez(sql);
      const auto apertura = abrir(sql);
      ZbtADO propio;
      ConexionPtr cn;
      ASSERT_TRUE(propio.AbrirCN(cn, *apertura)) << propio.LastErrorDesc().toStdString();
      EXPECT_EQ(propio.EnviadaSinRecibir(), sql);
      if (entreMedias) EXPECT_EQ(propio.Formula(QStringLiteral("CONCAT('a', ';--')")).toString(), QStringLiteral("a;--"));
      const RecordsetPtr rs = propio.RecibirRS(2, 2);
      Igual({Contenido(rs), propio.LastErrorNumber(), propio.LastErrorDesc()}, deUnaVez);
      EXPECT_TRUE(propio.EnviadaSinRecibir().isEmpty());
      if (rs) EXPECT_EQ(rs->source(), sql);
    }
  }
  // The rows read ahead are an updatable recordset like OpenRS's.
  {
    ZbtADO propio;
    ConexionPtr cn;
    ASSERT_TRUE(propio.AbrirCN(cn, *abrir(QStringLiteral("SELECT Id, Texto FROM items WHERE Id = 2"))));
    const RecordsetPtr rs = propio.RecibirRS(2, 2);
    ASSERT_TRUE(rs);
    rs->setValue(1, QStringLiteral("it's; --"));
    rs->update();
    EXPECT_EQ(ed_.Formula(QStringLiteral("(SELECT Texto FROM items WHERE Id = 2)")).toString(), QStringLiteral("it's; --"));
  }
  // Never taken, or taken and never received: nothing is left behind.
  abrir(QStringLiteral("SELECT seq FROM seq_1_to_20000")).reset();
  {
    ZbtADO propio;
    ConexionPtr cn;
    ASSERT_TRUE(propio.AbrirCN(cn, *abrir(QStringLiteral("SELECT seq FROM seq_1_to_20000"))));
    EXPECT_EQ(propio.OpenRS(QStringLiteral("SELECT 40 + 2"))->value(0).toInt(), 42);
    propio.DescartarRS();
    EXPECT_EQ(propio.Formula(QStringLiteral("41 + 2")).toInt(), 43);
  }
  EXPECT_EQ(ed_.Formula(QStringLiteral("40 + 2")).toInt(), 42);
}

TEST_F(LecturaEnviada, AnErrorComesBackWhereTheRowsAreRead) {
  const QString sql = QStringLiteral("SELECT Falta FROM items");
  const Desenlace deUnaVez = DeUnaVez(sql);
  ASSERT_TRUE(EsCampoDesconocido(deUnaVez.error));
  ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("DO 1")));
  ed_.EnviarRS(sql);
  EXPECT_EQ(ed_.LastErrorNumber(), 0);
  const RecordsetPtr rs = ed_.RecibirRS();
  Igual({Contenido(rs), ed_.LastErrorNumber(), ed_.LastErrorDesc()}, deUnaVez);
  EXPECT_EQ(ed_.OpenRS(QStringLiteral("SELECT 1"))->value(0).toInt(), 1);
  // Nothing sent: the read says so.
  EXPECT_EQ(ed_.RecibirRS(), nullptr);
  EXPECT_NE(ed_.LastErrorNumber(), 0);
}

// Killed while the statement is in flight: outside a transaction the read
// reconnects and runs it again, as OpenRS does; inside one it fails as lost,
// and the transaction's rows are gone with it.
TEST_F(LecturaEnviada, AConnectionKilledInFlightEndsAsOpenRsWouldEnd) {
  const QString sql = QStringLiteral("SELECT Id, Texto FROM items WHERE SLEEP(0.2) = 0 ORDER BY Id");
  for (const bool enTransaccion : {false, true}) {
    std::vector<Desenlace> desenlaces;
    std::vector<int> reconexiones;
    for (const bool enviada : {false, true}) {
      SCOPED_TRACE(std::string(enTransaccion ? "in a transaction, " : "") + (enviada ? "sent ahead" : "at once"));
      int n = 0;
      const auto conexion = QObject::connect(&ed_, &ZbtADO::Reconexion, [&](ConexionPtr) { ++n; });
      if (enTransaccion) {
        ASSERT_TRUE(ed_.BEGIN());
        ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("INSERT INTO items (Id) VALUES (7)")));
      }
      // The kill lands once the statement is on its way: sent ahead, it is
      // sent before the kill; run at once, it is killed first and found lost
      // when it is run.
      if (enviada) ed_.EnviarRS(sql);
      Matar();
      desenlaces.push_back(enviada ? Desenlace{Contenido(ed_.RecibirRS()), ed_.LastErrorNumber(), ed_.LastErrorDesc()}
                                   : DeUnaVez(sql));
      QObject::disconnect(conexion);
      reconexiones.push_back(n);
      if (enTransaccion) {
        EXPECT_TRUE(EsConexionPerdida(desenlaces.back().error)) << desenlaces.back().descripcion.toStdString();
        zbt::test::scriptedDialogs().answer(zbt::ui::Answer::Yes);
        ASSERT_TRUE(ed_.ReAbrirCN());
        EXPECT_EQ(ed_.Formula(QStringLiteral("(SELECT COUNT(*) FROM items WHERE Id = 7)")).toInt(), 0);
        EXPECT_TRUE(zbt::test::SinTransaccionAbierta(*server_, ed_));
      } else {
        EXPECT_EQ(desenlaces.back().contenido.size(), 2 + 2 * 3);
      }
    }
    Igual(desenlaces[1], desenlaces[0]);
    EXPECT_EQ(reconexiones[0], enTransaccion ? 0 : 1);
    EXPECT_EQ(reconexiones[1], reconexiones[0]);
  }
}

// The read is sent and the caller goes on at once; taking it waits for the
// server while the windows turn, and what comes back belongs to the windows'
// thread, ready for a grid, with its text as stored.
TEST_F(LecturaEnviada, TakingAReadWaitsWithTheWindowsTurningAndGivesARecordsetForTheGrid) {
  zbt::test::TestConnection sql(*server_);
  zbt::test::CerrojoPrueba cerrojo(sql);
  // The statement cannot end while the test holds the lock: the test lets
  // it go from a timer, once the server holds the statement there, so a
  // send that waited for the answer would never see the timer tick.
  ed_.EnviarRS(QStringLiteral("SELECT Id, Texto, %1 AS Paso FROM items ORDER BY Id").arg(cerrojo.Esperar()));
  const unsigned long conexion = ed_.CN()->IdServidor();
  int tics = 0, ticsRetenida = 0;
  QTimer tictac;
  QObject::connect(&tictac, &QTimer::timeout, [&] {
    ++tics;
    if (ticsRetenida < 3 && cerrojo.Retiene(conexion) && ++ticsRetenida == 3) cerrojo.Soltar();
  });
  tictac.start(5);
  const RecordsetPtr rs = ed_.RecibirRS(2, 2);
  tictac.stop();
  ASSERT_TRUE(rs) << ed_.LastErrorDesc().toStdString();
  EXPECT_EQ(ticsRetenida, 3) << "the windows turned while the server held the read";
  EXPECT_EQ(rs->value(u"Paso").toInt(), 2) << "the read went through the lock once the test let it go";
  EXPECT_EQ(rs->thread(), QThread::currentThread());
  EXPECT_EQ(rs->recordCount(), 3);
  EXPECT_EQ(rs->value(1).toString(), QStringLiteral("dos\r\nlíneas; -- {X} [X] 'comillas'"));
  zbt::recordset::RecordsetModel modelo(rs, false);
  EXPECT_EQ(modelo.rowCount(), 3);
  rs->moveLast();
  EXPECT_EQ(rs->value(0).toInt(), 3);
}

// A read the environment would refuse is refused as OpenRS refuses it; one
// still on its way when its environment ends is waited for and leaves no
// session behind.
TEST_F(LecturaEnviada, AReadRefusedOrLeftOnItsWayEndsAsTheEnvironmentSays) {
  const QString sql = QStringLiteral("SELECT Id, Texto FROM items ORDER BY Id");
  ASSERT_TRUE(ed_.BEGIN());
  ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("INSERT INTO items (Id) VALUES (7)")));
  Matar();
  EXPECT_FALSE(ed_.ExecuteSQL(QStringLiteral("INSERT INTO items (Id) VALUES (8)")));
  const Desenlace rechazada = DeUnaVez(sql);
  EXPECT_TRUE(EsConexionPerdida(rechazada.error)) << rechazada.descripcion.toStdString();
  Igual(Enviada(sql), rechazada);
  zbt::test::scriptedDialogs().answer(zbt::ui::Answer::Yes);
  ASSERT_TRUE(ed_.ReAbrirCN());

  // The read on its way waits on a lock another thread holds and lets go
  // once the server holds the read there: the environment's end, which
  // cannot turn the windows, returns only after that.
  unsigned long id = 0;
  std::promise<unsigned long> conexion;
  std::promise<QString> esperar;
  std::atomic<bool> fin{false}, soltado{false};
  std::thread dueño([&] {
    zbt::test::TestConnection suya(*server_);
    zbt::test::CerrojoPrueba cerrojo(suya);
    esperar.set_value(cerrojo.Esperar());
    if (!zbt::test::CerrojoPrueba::EsperaEn(*server_, conexion.get_future().get(), fin)) return;
    soltado = true;
    cerrojo.Soltar();
  });
  {
    ZbtADO otro;
    const bool conectado = zbt::test::Conectar(otro, *server_, db_->name());
    EXPECT_TRUE(conectado);
    id = conectado ? otro.CN()->IdServidor() : 0;
    conexion.set_value(id);
    otro.EnviarRS(QStringLiteral("SELECT Id, %1 FROM items WHERE Id = 1").arg(esperar.get_future().get()));
  }
  EXPECT_TRUE(soltado) << "the read on its way is waited for";
  fin = true;
  dueño.join();
  // The server drops a session a moment after its client has closed it.
  zbt::test::TestConnection prueba(*server_);
  const QString sesiones = QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1").arg(id);
  QString quedan;
  EXPECT_TRUE(zbt::test::Esperar([&] {
    quedan = prueba.scalar(sesiones).value_or(QString());
    return quedan == QLatin1String("0");
  })) << "sessions left: " << quedan.toStdString();
}

// A write sent ahead (EnviarSQL, then RecibirSQL) answers what ExecuteSQL
// answers, in its place: a statement run meanwhile sees it done, a failing one
// gives ExecuteSQL's error and leaves the transaction open, one killed in
// flight is lost with the transaction.
TEST_F(LecturaEnviada, AWriteSentAheadAnswersAsExecuteSqlWould) {
  ASSERT_TRUE(ed_.BEGIN());
  ed_.EnviarSQL(QStringLiteral("INSERT INTO items (Id, Texto) VALUES (8, 'a;-- {X}\r\nb ''c''')"));
  EXPECT_EQ(ed_.LastErrorNumber(), 0);
  EXPECT_EQ(ed_.Formula(QStringLiteral("SELECT Texto FROM items WHERE Id = 8")).toString(),
            QStringLiteral("a;-- {X}\r\nb 'c'"));
  EXPECT_TRUE(ed_.RecibirSQL());
  EXPECT_EQ(ed_.LastErrorNumber(), 0);

  const QString repetida = QStringLiteral("INSERT INTO items (Id) VALUES (1)");
  EXPECT_FALSE(ed_.ExecuteSQL(repetida));
  const long error = ed_.LastErrorNumber();
  const QString descripcion = ed_.LastErrorDesc();
  ASSERT_NE(error, 0);
  ed_.EnviarSQL(repetida);
  EXPECT_FALSE(ed_.RecibirSQL());
  EXPECT_EQ(ed_.LastErrorNumber(), error);
  EXPECT_EQ(ed_.LastErrorDesc(), descripcion);
  EXPECT_TRUE(ed_.TransaccionIniciada());
  // Nothing sent: the answer says so.
  EXPECT_FALSE(ed_.RecibirSQL());
  EXPECT_NE(ed_.LastErrorNumber(), 0);

  ed_.EnviarSQL(QStringLiteral("INSERT INTO items (Id) SELECT 9 FROM DUAL WHERE SLEEP(0.2) = 0"));
  Matar();
  EXPECT_FALSE(ed_.RecibirSQL());
  EXPECT_TRUE(EsConexionPerdida(ed_.LastErrorNumber())) << ed_.LastErrorDesc().toStdString();
  zbt::test::scriptedDialogs().answer(zbt::ui::Answer::Yes);
  ASSERT_TRUE(ed_.ReAbrirCN());
  EXPECT_EQ(ed_.Formula(QStringLiteral("(SELECT COUNT(*) FROM items WHERE Id > 3)")).toInt(), 0);
  EXPECT_TRUE(zbt::test::SinTransaccionAbierta(*server_, ed_));

  // A write sent and dropped is done and leaves the connection in step.
  ed_.EnviarSQL(QStringLiteral("INSERT INTO items (Id) VALUES (10)"));
  ed_.DescartarRS();
  EXPECT_EQ(ed_.Formula(QStringLiteral("(SELECT COUNT(*) FROM items WHERE Id = 10)")).toInt(), 1);
}

}  // namespace
