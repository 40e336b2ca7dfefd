// The cost of one statement: an empty statement (DO 1), a one-row read and a
// one-row INSERT, run by the data environment on the interface thread, by the
// data environment on a thread of its own (the statement runs where it is
// asked for), and by a plain Connector/C loop in the same process, each on
// its own connection to the same server. Rounds interleaved, the best round
// of each kept, so a busy machine costs every path alike.
#include <QApplication>
#include <QElapsedTimer>

#include <mysql.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>

#include "bench/support/ServidorBench.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"

using zbt::ado::ZbtADO;
namespace bench = zbt::bench;

namespace {

constexpr int kVeces = 2000;
constexpr int kRondas = 5;
const QString kBase = QStringLiteral("zbt_bench_sentencias");

struct Sentencia {
  const char* nombre;
  const char* sql;
  bool lectura;
};

const Sentencia kSentencias[] = {
    {"do", "DO 1", false},
    {"read", "SELECT Nombre, Valor, Fecha FROM prueba WHERE Id = 7", true},
    {"insert", "INSERT INTO escritura (Nombre, Valor) VALUES ('abc', 12.5)", false},
};

// A plain client loop: the statement, its result read and freed.
struct ClienteC {
  MYSQL* m = mysql_init(nullptr);
  bool Abrir() {
    const QByteArray h = bench::Env("ZBT_DB_HOST", "127.0.0.1").toUtf8(), u = bench::Env("ZBT_DB_USER", "root").toUtf8(),
                     p = bench::Env("ZBT_DB_PASSWORD").toUtf8(), b = kBase.toUtf8();
    return mysql_real_connect(m, h.constData(), u.constData(), p.constData(), b.constData(),
                              bench::Env("ZBT_DB_PORT", "3306").toUInt(), nullptr, CLIENT_MULTI_RESULTS) != nullptr;
  }
  void Correr(const Sentencia& s) {
    mysql_real_query(m, s.sql, std::strlen(s.sql));
    if (MYSQL_RES* r = mysql_store_result(m)) mysql_free_result(r);
  }
  ~ClienteC() { mysql_close(m); }
};

void CorrerED(ZbtADO& ed, const Sentencia& s) {
  if (s.lectura) {
    zbt::ado::FilasLeidas f;
    ed.LeerFilas(QString::fromLatin1(s.sql), f);
  } else {
    ed.ExecuteSQL(QString::fromLatin1(s.sql));
  }
}

// Microseconds per statement of kVeces runs.
double Medir(const std::function<void()>& una) {
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < kVeces; ++i) una();
  return t.nsecsElapsed() / 1e3 / kVeces;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!bench::Preparar(ed, cn, kBase,
                       {QStringLiteral("DROP TABLE IF EXISTS prueba, escritura"),
                        QStringLiteral("CREATE TABLE prueba (Id INT PRIMARY KEY, Nombre VARCHAR(40), Valor DECIMAL(19,4), "
                                       "Fecha DATETIME) ENGINE=InnoDB"),
                        QStringLiteral("INSERT INTO prueba SELECT seq, CONCAT('fila ', seq), seq * 1.5, NOW() FROM "
                                       "seq_1_to_100"),
                        QStringLiteral("CREATE TABLE escritura (Id INT AUTO_INCREMENT PRIMARY KEY, Nombre VARCHAR(40), "
                                       "Valor DECIMAL(19,4)) ENGINE=InnoDB")}))
    return 1;
  ZbtADO edHilo;
  zbt::ado::ConexionPtr cnHilo;
  if (!bench::Preparar(edHilo, cnHilo, kBase, {})) return 1;
  ClienteC c;
  if (!c.Abrir()) return 1;

  for (const Sentencia& s : kSentencias) {
    double interfaz = 1e18, hilo = 1e18, cliente = 1e18;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
      interfaz = std::min(interfaz, Medir([&] { CorrerED(ed, s); }));
      double enHilo = 0;
      std::thread([&] { enHilo = Medir([&] { CorrerED(edHilo, s); }); }).join();
      hilo = std::min(hilo, enHilo);
      cliente = std::min(cliente, Medir([&] { c.Correr(s); }));
    }
    std::printf("statement_%s_interface_us: %.1f us\n", s.nombre, interfaz);
    std::printf("statement_%s_own_thread_us: %.1f us\n", s.nombre, hilo);
    std::printf("statement_%s_connector_us: %.1f us\n", s.nombre, cliente);
    std::printf("statement_%s_interface_vs_connector: %.2f x\n", s.nombre, interfaz / cliente);
  }
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(kBase));
  return 0;
}
