#include "libs/ZbtAdoDB/ZbtADO.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <thread>

#include "CorteServidor.h"
#include "libs/ZbtAdoDB/CerrojoADO.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "EntornoPrueba.h"
#include "Esperar.h"
#include "Reloj.h"
#include "ScriptedDialogs.h"

using namespace zbt::ado;
using zbt::test::scriptedDialogs;

namespace {

class EntornoADO : public zbt::test::PruebaConEntorno {
 protected:
  // An environment on the scratch database that reaches the server through the relay.
  bool PorRelevo(ZbtADO& ed, const zbt::test::CorteServidor& corte) {
    ConexionPtr cn;
    return ed.AbrirCN(cn, kMySQL50, QStringLiteral("127.0.0.1"), db_->name(), server_->user, server_->password,
                      QString::number(corte.Puerto()));
  }
  // Kills the environment's connection from another session.
  void Matar() {
    zbt::test::TestConnection otra(*server_);
    ASSERT_TRUE(otra.exec(QStringLiteral("KILL %1").arg(ed_.ConectionID())));
  }

};

TEST_F(EntornoADO, SessionRunsWithTheProgramsModeAndCharacterSet) {
  const QString modo = ed_.Formula(QStringLiteral("@@SESSION.sql_mode")).toString();
  EXPECT_TRUE(modo.contains(QStringLiteral("NO_BACKSLASH_ESCAPES")));
  EXPECT_FALSE(modo.contains(QStringLiteral("STRICT")));
  EXPECT_FALSE(modo.contains(QStringLiteral("ONLY_FULL_GROUP_BY")));
  EXPECT_EQ(ed_.Formula(QStringLiteral("@@character_set_connection")).toString(), QStringLiteral("utf8mb4"));
  EXPECT_EQ(ed_.BaseDatosActiva(), db_->name());
  // The server's own day, whatever the workstation's clock says.
  zbt::test::TestConnection sql(*server_);
  const QDate hoy = zbt::test::HoyEnServidor(sql);
  EXPECT_TRUE(zbt::test::EsHoyEnServidor(ed_.FechaServer(), hoy, sql));
  EXPECT_FALSE(ed_.ConectionID().isEmpty());
  EXPECT_EQ(ed_.DireccionIP(), server_->host);
}

TEST_F(EntornoADO, RowsAffectedAreExactAndCallResultsAreDrained) {
  zbt::test::Preparar(ed_, {
      QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, v INT)"),
      QStringLiteral("INSERT INTO t VALUES (1, 0), (2, 0), (3, 5)"),
      QStringLiteral("CREATE PROCEDURE dos()\r\nBEGIN\r\n  SELECT 1;\r\n  SELECT 2;\r\n  UPDATE t SET v = 7 WHERE id = 1;\r\nEND"),
  });
  struct Caso { QString sql; long filas; };
  const Caso casos[] = {
      {QStringLiteral("UPDATE t SET v = 5"), 3},          // matched rows, also the unchanged one
      {QStringLiteral("UPDATE t\r\nSET v = 6\r\nWHERE id > 1;"), 2},
      {QStringLiteral("DELETE FROM t WHERE id = 99"), 0},
      {QStringLiteral("CALL dos()"), 1},
  };
  for (const Caso& c : casos) {
    long filas = -1;
    EXPECT_TRUE(ed_.ExecuteSQL(c.sql, filas)) << ed_.LastErrorDesc().toStdString();
    EXPECT_EQ(filas, c.filas) << c.sql.toStdString();
  }
  // The connection is usable right after the CALL.
  EXPECT_EQ(ed_.Formula(QStringLiteral("SELECT v FROM t WHERE id = 1")).toInt(), 7);
}

TEST_F(EntornoADO, ObtenerDatoInItsForms) {
  zbt::test::Preparar(ed_, {QStringLiteral("CREATE TABLE puestos (IdPuesto INT PRIMARY KEY, Nombre VARCHAR(30), Activo BIT(1))"),
                            QStringLiteral("INSERT INTO puestos VALUES (1, 'Centro', 1), (2, NULL, NULL)")});
  struct Caso { QString tabla, llave, valor, campo, sep; QVariant defecto; QString esperado; };
  const Caso casos[] = {
      {QStringLiteral("puestos"), QStringLiteral("IdPuesto"), QStringLiteral("1"), QStringLiteral("Nombre"), {}, QStringLiteral("-"), QStringLiteral("Centro")},
      {QStringLiteral("puestos"), QStringLiteral("IdPuesto"), QStringLiteral("1"), QStringLiteral("Nombre"), QStringLiteral("'"), QStringLiteral("-"), QStringLiteral("Centro")},
      {QStringLiteral("puestos"), QStringLiteral("IdPuesto"), QStringLiteral("9"), QStringLiteral("Nombre"), {}, QStringLiteral("-"), QStringLiteral("-")},
      {QStringLiteral("puestos"), QStringLiteral("IdPuesto"), QStringLiteral("2"), QStringLiteral("Nombre"), {}, QStringLiteral("-"), QStringLiteral("-")},
      {QStringLiteral("puestos"), QStringLiteral("IdPuesto"), {}, QStringLiteral("Nombre"), {}, QStringLiteral("-"), QStringLiteral("-")},
      {QStringLiteral("puestos"), QStringLiteral("IdPuesto"), QStringLiteral("1"), QStringLiteral("Falta"), {}, QStringLiteral("-"), QStringLiteral("ERROR")},
      {QStringLiteral("SELECT Nombre, IdPuesto FROM puestos ORDER BY IdPuesto DESC"), {}, {}, QStringLiteral("IdPuesto"), {}, 0, QStringLiteral("2")},
      {QStringLiteral("SELECT Nombre, IdPuesto FROM puestos;"), QStringLiteral("IdPuesto"), QStringLiteral("1"), QStringLiteral("Nombre"), {}, 0, QStringLiteral("Centro")},
      {QStringLiteral("puestos"), QStringLiteral("IdPuesto"), QStringLiteral("1 OR 1=1"), QStringLiteral("Nombre"), {}, QStringLiteral("-"), QStringLiteral("-")},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(ed_.ObtenerDato(c.tabla, c.llave, c.valor, c.campo, c.sep, c.defecto).toString(), c.esperado)
        << c.tabla.toStdString() << " " << c.valor.toStdString() << " " << c.campo.toStdString();
  EXPECT_EQ(ed_.Formula(QStringLiteral("2 * 21")).toInt(), 42);
  EXPECT_TRUE(ed_.ExisteTabla(QStringLiteral("PUESTOS")));
  EXPECT_TRUE(ed_.ExisteCampo(QStringLiteral("puestos"), QStringLiteral("nombre")));
  EXPECT_FALSE(ed_.ExisteCampo(QStringLiteral("puestos"), QStringLiteral("Falta")));
  EXPECT_TRUE(ed_.ExisteBD(db_->name()));
  EXPECT_FALSE(ed_.ExisteBD(db_->name() + QStringLiteral("x")));
}

TEST_F(EntornoADO, ClosedMonthsBlockChangesAndTheEnvironmentMayConnectAgain) {
  zbt::test::Preparar(ed_, {QStringLiteral("CREATE TABLE meses (IdMes CHAR(4) PRIMARY KEY, Mes VARCHAR(20), Estado CHAR(1))"),
                            QStringLiteral("INSERT INTO meses VALUES ('2401', 'Enero 2024', 'A'), ('2402', 'Febrero 2024', 'C'), "
                                           "('2403', 'Marzo 2024', NULL)")});
  struct Caso { QString mes; bool bloquea; QString desc; };
  const Caso casos[] = {{QStringLiteral("2401"), false, {}},
                        {QStringLiteral("2402"), true, QStringLiteral("El Mes Febrero 2024 ya esta cerrado")},
                        {QStringLiteral("2403"), true, QStringLiteral("El Mes Marzo 2024 ya esta cerrado")},
                        {QStringLiteral("2499"), false, {}}};
  for (const Caso& c : casos) {
    QString codigo, desc;
    EXPECT_EQ(ed_.DependenciaMes(QStringLiteral("documentossalida"), c.mes, codigo, desc), c.bloquea) << c.mes.toStdString();
    EXPECT_EQ(desc, c.desc);
    EXPECT_EQ(codigo, c.bloquea ? QStringLiteral("0001") : QString());
  }
  const QString antes = ed_.ConectionID();
  ASSERT_TRUE(zbt::test::Conectar(ed_, *server_, QStringLiteral("mysql")));
  EXPECT_NE(ed_.ConectionID(), antes);
  EXPECT_EQ(ed_.BaseDatosActiva(), QStringLiteral("mysql"));
  ConexionPtr cn;
  EXPECT_FALSE(ed_.AbrirCN(cn, 3, server_->host, {}, server_->user, QStringLiteral("mala"), QString::number(server_->port)));
  EXPECT_EQ(ed_.BaseDatosActiva(), QStringLiteral("mysql"));  // a failed attempt keeps the connection it had
  EXPECT_TRUE(ed_.ExecuteSQL(QStringLiteral("SELECT 1")));
}

TEST_F(EntornoADO, OneTransactionAtATime) {
  zbt::test::Preparar(ed_, {QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY) ENGINE=InnoDB")});
  scriptedDialogs().answer(zbt::ui::Answer::Ok, "No hay una transaccion iniciada");
  EXPECT_FALSE(ed_.COMMIT());
  ASSERT_TRUE(ed_.BEGIN());
  EXPECT_TRUE(ed_.TransaccionIniciada());
  scriptedDialogs().answer(
      zbt::ui::Answer::Ok,
      "Ya hay una transaccion Iniciada, Si esta esperando que un proceso termine abra otro formulario");
  EXPECT_FALSE(ed_.BEGIN());
  ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("INSERT INTO t VALUES (1)")));
  EXPECT_TRUE(ed_.ROLLBACK());
  EXPECT_TRUE(SinTransaccionAbierta(*server_, ed_));
  ASSERT_TRUE(ed_.BEGIN());
  ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("INSERT INTO t VALUES (2)")));
  EXPECT_TRUE(ed_.COMMIT());
  EXPECT_EQ(ed_.Formula(QStringLiteral("SELECT GROUP_CONCAT(id) FROM t")).toString(), QStringLiteral("2"));
}

TEST_F(EntornoADO, BeforeAndAfterExecuteComeInPairsAlsoOnFailure) {
  QStringList eventos;
  QDateTime inicio, fin;
  QTime duracion;
  QObject::connect(&ed_, &ZbtADO::BeforeExecute, [&](const QDateTime& hora, const QString& hilo) {
    eventos << "B:" + hilo;
    inicio = hora;
  });
  QObject::connect(&ed_, &ZbtADO::AfterExecute, [&](const QDateTime& hora, const QTime& d, const QString& hilo) {
    eventos << "A:" + hilo;
    fin = hora;
    duracion = d;
  });
  ed_.ExecuteSQL(QStringLiteral("SELECT 1"));
  ed_.ExecuteSQL(QStringLiteral("UPDATE no_existe SET x = 1"));
  EXPECT_EQ(eventos, (QStringList{"B:SELECT", "A:SELECT", "B:UPDATE", "A:UPDATE"}));

  // The kind is the first word after blanks and line ends; the end is the
  // start plus the time the statement took, both as the local clock reads.
  eventos.clear();
  const QDateTime antes = QDateTime::currentDateTime();
  ed_.ExecuteSQL(QStringLiteral("\r\n\t do_ SLEEP(0.3)"));
  ed_.ExecuteSQL(QStringLiteral("\r\n\t do SLEEP(0.3)"));
  EXPECT_EQ(eventos, (QStringList{"B:DO_", "A:DO_", "B:DO", "A:DO"}));
  EXPECT_GE(inicio, antes);
  EXPECT_GE(QTime(0, 0).msecsTo(duracion), 300);
  EXPECT_EQ(inicio.msecsTo(fin), QTime(0, 0).msecsTo(duracion));
  EXPECT_LE(fin, QDateTime::currentDateTime());
  EXPECT_EQ(fin.timeSpec(), Qt::LocalTime);
}

TEST_F(EntornoADO, AKillBetweenStatementsIsALostConnectionAndReAbrirCNRestoresTheSession) {
  zbt::test::Preparar(ed_, {QStringLiteral("SET @FechaPrg = '2024/03/05', @MesACT = '2403'"),
                            QStringLiteral("SET @TipEmp = 2"),
                            QStringLiteral("SET @TipEmp = 3"),
                            QStringLiteral("SET SESSION sql_mode = 'NO_BACKSLASH_ESCAPES'")});
  const QString antes = ed_.ConectionID();
  Matar();
  int perdidas = 0;
  QObject::connect(&ed_, &ZbtADO::ConexionOut, [&](ConexionPtr) { ++perdidas; });
  EXPECT_FALSE(ed_.ExecuteSQL(QStringLiteral("SELECT @TipEmp")));
  EXPECT_TRUE(EsConexionPerdida(ed_.LastErrorNumber())) << ed_.LastErrorNumber();
  EXPECT_EQ(perdidas, 0);  // never inside the failing call
  QCoreApplication::processEvents();
  EXPECT_EQ(perdidas, 1);
  scriptedDialogs().answer(zbt::ui::Answer::Yes, QStringLiteral("¿Desea reconectar?"));
  ASSERT_TRUE(ed_.ReAbrirCN()) << ed_.LastErrorDesc().toStdString();
  EXPECT_NE(ed_.ConectionID(), antes);
  EXPECT_EQ(ed_.Formula(QStringLiteral("CONCAT(@FechaPrg, '|', @MesACT, '|', @TipEmp)")).toString(),
            QStringLiteral("2024/03/05|2403|3"));
  EXPECT_EQ(ed_.Formula(QStringLiteral("@@SESSION.sql_mode")).toString(), QStringLiteral("NO_BACKSLASH_ESCAPES"));
  EXPECT_EQ(ed_.BaseDatosActiva(), db_->name());
  // A live connection reopens at once, without asking.
  EXPECT_TRUE(ed_.ReAbrirCN());
}

TEST_F(EntornoADO, AKillInMidStatementIsALostConnectionAndNoTransactionRemains) {
  ASSERT_TRUE(ed_.BEGIN());
  const QString id = ed_.ConectionID();
  std::thread asesino([&] {
    QThread::msleep(300);
    zbt::test::TestConnection otra(*server_);
    otra.exec(QStringLiteral("KILL %1").arg(id));
  });
  // Longer than a loaded machine takes to start the thread: the kill comes first.
  EXPECT_FALSE(ed_.ExecuteSQL(QStringLiteral("SELECT SLEEP(120)")));
  asesino.join();
  EXPECT_TRUE(EsConexionPerdida(ed_.LastErrorNumber())) << ed_.LastErrorNumber() << " " << ed_.LastErrorDesc().toStdString();
  EXPECT_TRUE(SinTransaccionAbierta(*server_, ed_));
  scriptedDialogs().answer(zbt::ui::Answer::Yes);
  ASSERT_TRUE(ed_.ReAbrirCN());
  EXPECT_TRUE(ed_.BEGIN());
  EXPECT_TRUE(ed_.ROLLBACK());
}

// The server stopped and started again while the connection was idle: the
// BEGIN that finds the connection gone opens it again quietly, with the
// session's variables, and the transaction opens on the new connection; no
// lost connection is announced and nothing is refused afterwards. With the
// server still away BEGIN fails and no transaction counts as open or cut,
// so once the server is back the next statement opens the connection again.
TEST_F(EntornoADO, UnBeginQueEncuentraLaConexionPerdidaReconectaComoUnaLectura) {
  zbt::test::CorteServidor corte(server_->host, server_->port);
  ASSERT_NE(corte.Puerto(), 0u);
  ZbtADO ed;
  ASSERT_TRUE(PorRelevo(ed, corte)) << ed.LastErrorDesc().toStdString();
  zbt::test::Preparar(ed, {QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, v VARCHAR(10))"), QStringLiteral("SET @x = 'a''b'")});
  int reconexiones = 0, perdidas = 0;
  QObject::connect(&ed, &ZbtADO::Reconexion, [&](ConexionPtr) { ++reconexiones; });
  QObject::connect(&ed, &ZbtADO::ConexionOut, [&](ConexionPtr) { ++perdidas; });
  const auto filas = [&] { return zbt::test::TestConnection(*server_, db_->name()).rows(QStringLiteral("SELECT id, v FROM t ORDER BY id")); };

  corte.Cortar();
  corte.Reanudar();
  ASSERT_TRUE(ed.BEGIN()) << ed.LastErrorDesc().toStdString();
  EXPECT_TRUE(ed.TransaccionIniciada());
  EXPECT_EQ(reconexiones, 1);
  EXPECT_TRUE(ed.ExecuteSQL(QStringLiteral("INSERT INTO t VALUES (1, @x)"))) << ed.LastErrorDesc().toStdString();
  EXPECT_TRUE(filas().isEmpty()) << "inside the transaction until its commit";
  ASSERT_TRUE(ed.COMMIT()) << ed.LastErrorDesc().toStdString();
  EXPECT_EQ(filas(), QStringList{"1|a'b"});

  corte.Cortar();
  EXPECT_FALSE(ed.BEGIN());
  EXPECT_TRUE(EsConexionPerdida(ed.LastErrorNumber())) << ed.LastErrorNumber();
  EXPECT_FALSE(ed.TransaccionIniciada());
  EXPECT_FALSE(ed.TransaccionCortada());
  corte.Reanudar();
  EXPECT_TRUE(ed.ExecuteSQL(QStringLiteral("INSERT INTO t VALUES (2, @x)"))) << ed.LastErrorDesc().toStdString();
  EXPECT_EQ(filas(), (QStringList{"1|a'b", "2|a'b"}));
  QCoreApplication::processEvents();
  EXPECT_EQ(perdidas, 1) << "announced only when the server was away";
  EXPECT_FALSE(scriptedDialogs().pending());
}

// The relay the outage tests cut keeps its port while cut: no other program
// can take it meanwhile (a port given up and bound again was lost so, by
// chance, and the test then ran against no server at all), and a connection
// made meanwhile is refused at once.
TEST_F(EntornoADO, ElRelevoCortadoConservaSuPuerto) {
  zbt::test::CorteServidor corte(server_->host, server_->port);
  ASSERT_NE(corte.Puerto(), 0u);
  const auto otroLoToma = [&] {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    int si = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(corte.Puerto()));
    ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    const bool tomado = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(s, 1) == 0;
    ::close(s);
    return tomado;
  };
  ZbtADO ed;
  corte.Cortar();
  EXPECT_FALSE(otroLoToma());
  EXPECT_FALSE(PorRelevo(ed, corte));
  corte.Reanudar();
  EXPECT_TRUE(PorRelevo(ed, corte)) << ed.LastErrorDesc().toStdString();
}

// A connection the environment knows closed (its reopening failed while
// the server was away) is opened again quietly by the next statement, read
// or write, once the server is back, outside a transaction: nothing of that
// statement reached the server, so it runs once, with the session's
// variables. Inside a transaction nothing reopens it; after CerrarCN it
// stays closed.
TEST_F(EntornoADO, AClosedConnectionIsOpenedAgainQuietlyOutsideATransaction) {
  zbt::test::CorteServidor corte(server_->host, server_->port);
  ASSERT_NE(corte.Puerto(), 0u);
  ZbtADO ed;
  ASSERT_TRUE(PorRelevo(ed, corte)) << ed.LastErrorDesc().toStdString();
  zbt::test::Preparar(ed, {QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY)"), QStringLiteral("SET @x = 'a''b'")});
  int reconexiones = 0;
  QObject::connect(&ed, &ZbtADO::Reconexion, [&](ConexionPtr) { ++reconexiones; });
  const auto filas = [&] { return zbt::test::TestConnection(*server_, db_->name()).rows(QStringLiteral("SELECT id FROM t ORDER BY id")); };

  corte.Cortar();
  EXPECT_FALSE(ed.Formula(QStringLiteral("1")).isValid()) << "the read finds the server away and cannot reopen";
  EXPECT_FALSE(ed.CN()->Abierta());
  EXPECT_FALSE(ed.ExecuteSQL(QStringLiteral("INSERT INTO t VALUES (1)")));
  EXPECT_EQ(ed.LastErrorNumber(), kSinConexion);
  corte.Reanudar();
  EXPECT_TRUE(ed.ExecuteSQL(QStringLiteral("INSERT INTO t VALUES (2)"))) << ed.LastErrorDesc().toStdString();
  EXPECT_EQ(reconexiones, 1);
  EXPECT_EQ(ed.Formula(QStringLiteral("@x")).toString(), QStringLiteral("a'b"));
  EXPECT_EQ(filas(), QStringList{"2"});

  ASSERT_TRUE(ed.BEGIN());
  EXPECT_TRUE(ed.ExecuteSQL(QStringLiteral("INSERT INTO t VALUES (3)")));
  corte.Cortar();
  EXPECT_FALSE(ed.ExecuteSQL(QStringLiteral("INSERT INTO t VALUES (4)")));
  corte.Reanudar();
  EXPECT_FALSE(ed.ExecuteSQL(QStringLiteral("INSERT INTO t VALUES (5)")));
  EXPECT_EQ(ed.LastErrorDesc(), ZbtADO::MensajeCortadaEnTransaccion());
  EXPECT_EQ(reconexiones, 1) << "nothing reopened inside the transaction";
  ed.ROLLBACK();
  EXPECT_FALSE(ed.TransaccionIniciada());
  EXPECT_EQ(filas(), QStringList{"2"}) << "the server undid the transaction with the connection";

  ed.CerrarCN();
  EXPECT_FALSE(ed.ExecuteSQL(QStringLiteral("INSERT INTO t VALUES (6)")));
  EXPECT_EQ(ed.LastErrorNumber(), kSinConexion);
  EXPECT_EQ(reconexiones, 1);
  EXPECT_FALSE(scriptedDialogs().pending());
}

// A named lock the session holds goes with its connection: while one is
// held a lost connection is not opened again quietly, and every statement
// after the loss (a read, a write, a BEGIN) is refused with a lost-connection
// number and the lock's message, so nothing is written without it, which
// another session takes meanwhile. Once every lock taken is let go (the
// inner one first), the environment works as with no lock: a read reopens. A lock let go with
// the connection whole is given back to the server at once.
TEST_F(EntornoADO, UnCerrojoTomadoNoDejaReabrirEnSilencio) {
  zbt::test::CorteServidor corte(server_->host, server_->port);
  ASSERT_NE(corte.Puerto(), 0u);
  ZbtADO ed;
  ASSERT_TRUE(PorRelevo(ed, corte)) << ed.LastErrorDesc().toStdString();
  zbt::test::Preparar(ed, {QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY)")});
  int reconexiones = 0;
  QObject::connect(&ed, &ZbtADO::Reconexion, [&](ConexionPtr) { ++reconexiones; });
  zbt::test::TestConnection otra(*server_, db_->name());
  const QString nombre = QStringLiteral("CONCAT('zbt.prueba.', DATABASE(), '''; --')");
  const QString interior = QStringLiteral("CONCAT('zbt.interior.', DATABASE())");
  const auto libre = [&](const QString& n) { return otra.scalar(QStringLiteral("SELECT IS_FREE_LOCK(%1)").arg(n)); };

  {
    CerrojoADO cerrojo(ed, nombre);
    ASSERT_TRUE(cerrojo.Tomar(0)) << ed.LastErrorDesc().toStdString();
    EXPECT_EQ(libre(nombre), "0");
  }
  EXPECT_EQ(libre(nombre), "1") << "let go on the server with the connection whole";

  {
    CerrojoADO cerrojo(ed, nombre);
    ASSERT_TRUE(cerrojo.Tomar(0));
    {
      CerrojoADO otro(ed, interior);
      ASSERT_TRUE(otro.Tomar(0));
      corte.Cortar();
      corte.Reanudar();
      EXPECT_EQ(otra.scalar(QStringLiteral("SELECT GET_LOCK(%1, 5)").arg(nombre)), "1") << "another session takes it meanwhile";
      const std::function<bool()> pasos[] = {
          [&] { return ed.ExecuteSQL(QStringLiteral("INSERT INTO t VALUES (1)")); },
          [&] { return ed.Formula(QStringLiteral("1")).isValid(); },
          [&] { return ed.BEGIN(); },
          [&] { return ed.ExecuteSQL(QStringLiteral("INSERT INTO t VALUES (2)")); },
      };
      for (const auto& paso : pasos) {
        EXPECT_FALSE(paso());
        EXPECT_TRUE(EsConexionPerdida(ed.LastErrorNumber())) << ed.LastErrorNumber();
        EXPECT_EQ(ed.LastErrorDesc(), ZbtADO::MensajeCerrojoPerdido());
      }
      EXPECT_TRUE(ed.CerrojoPerdido());
      EXPECT_FALSE(ed.TransaccionIniciada());
    }
    EXPECT_TRUE(ed.CerrojoPerdido()) << "the outer lock is still the flow's";
    EXPECT_FALSE(ed.ExecuteSQL(QStringLiteral("INSERT INTO t VALUES (3)")));
    EXPECT_EQ(ed.LastErrorDesc(), ZbtADO::MensajeCerrojoPerdido());
  }
  EXPECT_EQ(reconexiones, 0);
  EXPECT_FALSE(ed.CerrojoPerdido());
  // As with no lock: a read opens the connection again by itself.
  EXPECT_EQ(ed.Formula(QStringLiteral("1")).toString(), "1") << ed.LastErrorDesc().toStdString();
  EXPECT_EQ(reconexiones, 1);
  EXPECT_TRUE(ed.ExecuteSQL(QStringLiteral("INSERT INTO t VALUES (4)"))) << ed.LastErrorDesc().toStdString();
  EXPECT_EQ(otra.rows(QStringLiteral("SELECT id FROM t ORDER BY id")), QStringList{"4"});
  EXPECT_EQ(otra.scalar(QStringLiteral("SELECT IS_USED_LOCK(%1) = CONNECTION_ID()").arg(nombre)), "1")
      << "the other session's lock was not touched by the let-go";
  EXPECT_FALSE(scriptedDialogs().pending());
}

// The connection went under a guard's transaction (or under a savepoint
// nested in it, whose guard then ended): until that guard ends, nothing
// nested in it begins anew on a connection opened quietly, where it would
// commit on its own: a nested guard, an all-or-nothing script run, a save
// under its own guard, a plain BEGIN and a read are each refused with a
// lost-connection number. Once the guard ended (its rollback), a BEGIN opens
// the connection again by itself and commits only its own work.
TEST_F(EntornoADO, UnaTransaccionCortadaNoDejaEmpezarOtraHastaQueSuGuardaTermina) {
  zbt::test::CorteServidor corte(server_->host, server_->port);
  ASSERT_NE(corte.Puerto(), 0u);
  ZbtADO ed;
  ASSERT_TRUE(PorRelevo(ed, corte)) << ed.LastErrorDesc().toStdString();
  zbt::test::Preparar(ed, {QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, v VARCHAR(20))")});
  int reconexiones = 0;
  QObject::connect(&ed, &ZbtADO::Reconexion, [&](ConexionPtr) { ++reconexiones; });
  zbt::test::TestConnection otra(*server_, db_->name());
  const auto rechazado = [&](bool ok, const char* paso) {
    EXPECT_FALSE(ok) << paso;
    EXPECT_TRUE(EsConexionPerdida(ed.LastErrorNumber())) << paso << ": " << ed.LastErrorNumber();
  };
  const QString insertar = QStringLiteral("INSERT INTO t VALUES (%1, 'a''b; -- {X}')");
  int id = 0;
  for (const bool bajoPunto : {false, true}) {
    SCOPED_TRACE(bajoPunto ? "cut under a nested guard's savepoint" : "cut under the guard");
    {
      TransaccionADO guarda(ed);
      ASSERT_TRUE(guarda.Iniciada()) << ed.LastErrorDesc().toStdString();
      ASSERT_TRUE(ed.ExecuteSQL(insertar.arg(++id)));
      {
        std::optional<TransaccionADO> punto;
        if (bajoPunto) ASSERT_TRUE(punto.emplace(ed).Iniciada());
        corte.Cortar();
        corte.Reanudar();
        rechazado(ed.ExecuteSQL(insertar.arg(++id)), "the statement that met the loss");
      }
      {
        TransaccionADO anidada(ed);
        rechazado(anidada.Iniciada(), "a nested guard");
      }
      bool hecho = true;
      const QString guion = insertar.arg(id + 1) + QStringLiteral(";\r\n") + insertar.arg(id + 2) + QLatin1Char(';');
      id += 2;
      ed.ExecuteScript({}, guion, hecho, true);
      rechazado(hecho, "an all-or-nothing script");
      rechazado(GuardarTodoOnada(ed, [&] { return ed.ExecuteSQL(insertar.arg(++id)); }), "a save under its own guard");
      rechazado(ed.BEGIN(), "a plain BEGIN");
      rechazado(ed.Formula(QStringLiteral("1")).isValid(), "a read");
      EXPECT_EQ(reconexiones, bajoPunto ? 1 : 0) << "nothing opened the connection again quietly";
    }
    EXPECT_FALSE(ed.TransaccionCortada()) << "ended with its guard";
    {
      TransaccionADO nueva(ed);
      ASSERT_TRUE(nueva.Iniciada()) << ed.LastErrorDesc().toStdString();
      ASSERT_TRUE(ed.ExecuteSQL(insertar.arg(bajoPunto ? 102 : 101)));
      ASSERT_TRUE(nueva.Confirmar()) << ed.LastErrorDesc().toStdString();
    }
    EXPECT_EQ(reconexiones, bajoPunto ? 2 : 1);
  }
  EXPECT_EQ(otra.rows(QStringLiteral("SELECT CONCAT(id, '|', v) FROM t ORDER BY id")),
            (QStringList{QStringLiteral("101|a'b; -- {X}"), QStringLiteral("102|a'b; -- {X}")}))
      << "only the work begun after each guard ended";
  EXPECT_FALSE(scriptedDialogs().pending());
}

// One loss of the connection under a transaction is told once, whichever
// way the transaction is then ended: the program runs the login again on
// each telling. The statement that met the loss tells it; the end (a
// guard's rollback or commit, a nested guard's and its caller's, a plain
// ROLLBACK of a BEGIN's owner) sends nothing on the dead connection and
// tells nothing more, with the server away or back. Once the server is
// back a read opens the connection again quietly, the work goes on there,
// and the next loss is told again.
TEST_F(EntornoADO, UnaPerdidaBajoUnaTransaccionSeAvisaUnaVez) {
  zbt::test::CorteServidor corte(server_->host, server_->port);
  ASSERT_NE(corte.Puerto(), 0u);
  ZbtADO ed;
  ASSERT_TRUE(PorRelevo(ed, corte)) << ed.LastErrorDesc().toStdString();
  zbt::test::Preparar(ed, {QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, v VARCHAR(20))")});
  int perdidas = 0;
  QObject::connect(&ed, &ZbtADO::ConexionOut, [&](ConexionPtr) { ++perdidas; });
  const QString insertar = QStringLiteral("INSERT INTO t VALUES (%1, 'a''b; -- {X}')");
  int id = 0;
  const auto cortar = [&](bool vuelve) {
    corte.Cortar();
    if (vuelve) corte.Reanudar();
    EXPECT_FALSE(ed.ExecuteSQL(insertar.arg(++id))) << "the statement that met the loss";
    EXPECT_TRUE(EsConexionPerdida(ed.LastErrorNumber())) << ed.LastErrorNumber();
  };
  const struct {
    const char* como;
    std::function<void(bool)> terminar;
  } kFinales[] = {
      {"the guard's rollback",
       [&](bool vuelve) {
         TransaccionADO guarda(ed);
         ASSERT_TRUE(guarda.Iniciada());
         cortar(vuelve);
       }},
      {"the guard's commit",
       [&](bool vuelve) {
         TransaccionADO guarda(ed);
         ASSERT_TRUE(guarda.Iniciada());
         cortar(vuelve);
         EXPECT_FALSE(guarda.Confirmar());
       }},
      {"a nested guard's rollback, then its caller's",
       [&](bool vuelve) {
         TransaccionADO guarda(ed);
         ASSERT_TRUE(guarda.Iniciada());
         TransaccionADO punto(ed);
         ASSERT_TRUE(punto.Iniciada());
         cortar(vuelve);
       }},
      {"a plain ROLLBACK",
       [&](bool vuelve) {
         ASSERT_TRUE(ed.BEGIN());
         cortar(vuelve);
         ed.ROLLBACK();
       }},
  };
  for (const bool vuelve : {true, false}) {
    for (const auto& f : kFinales) {
      SCOPED_TRACE(std::string(f.como) + (vuelve ? ", the server back" : ", the server away"));
      perdidas = 0;
      f.terminar(vuelve);
      EXPECT_FALSE(ed.TransaccionIniciada());
      QCoreApplication::processEvents();
      EXPECT_EQ(perdidas, 1) << "one loss, told once";
      corte.Reanudar();
      EXPECT_EQ(ed.Formula(QStringLiteral("1")).toString(), "1") << ed.LastErrorDesc().toStdString();
      EXPECT_TRUE(ed.ExecuteSQL(insertar.arg(++id))) << ed.LastErrorDesc().toStdString();
      QCoreApplication::processEvents();
      EXPECT_EQ(perdidas, 1) << "opened again quietly";
    }
  }
  EXPECT_EQ(zbt::test::TestConnection(*server_, db_->name()).scalar(QStringLiteral("SELECT COUNT(*) FROM t")), "8")
      << "only the statements after each loss";
  EXPECT_FALSE(scriptedDialogs().pending());
}

TEST_F(EntornoADO, ReadsReconnectByThemselvesOutsideATransaction) {
  int reconexiones = 0;
  QObject::connect(&ed_, &ZbtADO::Reconexion, [&](ConexionPtr) { ++reconexiones; });
  zbt::test::Preparar(ed_, {QStringLiteral("SET @x = 5")});
  Matar();
  EXPECT_EQ(ed_.Formula(QStringLiteral("@x")).toInt(), 5);
  EXPECT_EQ(reconexiones, 1);
  // The id follows the new session, so it can be told apart (and killed) again.
  EXPECT_EQ(ed_.ConectionID(), ed_.Formula(QStringLiteral("CONNECTION_ID()")).toString());
}

}  // namespace

// A connection opened ahead (on a worker while the caller works) is taken as
// AbrirCN opens it: the same refusals with the same texts, the same session
// (mode, database, its own server id); taken once; one never taken leaves
// no session behind on the server.
TEST_F(EntornoADO, AConnectionOpenedAheadIsTakenAsAbrirCNOpensIt) {
  const zbt::test::ServerConfig& s = *server_;
  struct Caso {
    QString base, clave;
    bool abre;
  };
  const Caso casos[] = {
      {db_->name(), s.password, true},
      {QStringLiteral("no_existe_ahead"), s.password, false},
      {db_->name(), QStringLiteral("mala'; -- {X} [X]"), false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.base.toStdString() + " / " + c.clave.toStdString());
    ZbtADO directo, adelantado;
    ConexionPtr cn1, cn2;
    const bool abrio = directo.AbrirCN(cn1, kMySQL50, s.host, c.base, s.user, c.clave, QString::number(s.port));
    const auto apertura = ZbtADO::AbrirAdelantada(kMySQL50, s.host, c.base, s.user, c.clave, QString::number(s.port));
    ASSERT_TRUE(apertura);
    EXPECT_EQ(adelantado.AbrirCN(cn2, *apertura), abrio);
    EXPECT_EQ(abrio, c.abre);
    EXPECT_EQ(adelantado.LastErrorNumber(), directo.LastErrorNumber());
    EXPECT_EQ(adelantado.LastErrorDesc(), directo.LastErrorDesc());
    ASSERT_TRUE(cn2);
    if (!abrio) continue;
    EXPECT_EQ(adelantado.CN(), cn2);
    EXPECT_EQ(adelantado.BaseDatosActiva(), directo.BaseDatosActiva());
    EXPECT_EQ(adelantado.ConectionID(), adelantado.Formula(QStringLiteral("CONNECTION_ID()")).toString());
    EXPECT_NE(adelantado.ConectionID(), directo.ConectionID());
    EXPECT_EQ(adelantado.Formula(QStringLiteral("@@SESSION.sql_mode")).toString(),
              directo.Formula(QStringLiteral("@@SESSION.sql_mode")).toString());
    zbt::test::TestConnection sql(s);
    const QDate hoy = zbt::test::HoyEnServidor(sql);
    EXPECT_TRUE(zbt::test::EsHoyEnServidor(adelantado.FechaServer(), hoy, sql));
    ZbtADO otro;
    ConexionPtr cn3;
    EXPECT_FALSE(otro.AbrirCN(cn3, *apertura)) << "one opening, one taker";
    EXPECT_TRUE(adelantado.ExecuteSQL(QStringLiteral("SET @x = 'a''b'")));
  }

  // Let go untaken: its session ends on the server, leaving the fixture's own alone.
  zbt::test::TestConnection sql(s);
  const QString cuenta =
      QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = '%1'").arg(db_->name());
  const auto soloLaPropia = [&] {
    return zbt::test::Esperar([&] { return sql.scalar(cuenta).value_or("?") == QLatin1String("1"); });
  };
  ASSERT_TRUE(soloLaPropia());
  ZbtADO::AbrirAdelantada(kMySQL50, s.host, db_->name(), s.user, s.password, QString::number(s.port)).reset();
  EXPECT_TRUE(soloLaPropia());
}
