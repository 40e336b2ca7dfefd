// The configuration download's copy of a forms table of 5,000 long texts
// from a configuration database on the benchmark's server into an empty
// company table, in one
// transaction, beside mariadb-dump of the same table piped into mariadb, in
// the same run (both clients' start included). Before every timed run the
// company table is emptied untimed.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ZerbatSQL/sync/SincMenu.h"
#include "bench/support/Arranque.h"
#include "bench/support/ServidorBench.h"

using zbt::ado::ZbtADO;
using zbt::bench::Env;
using zbt::bench::Mediana;
using zbt::bench::Ms;

namespace {

// Prepares the same table in two databases, full in the configuration one and empty in the company
// one, then alternates two ways of copying it: SincMenu inside the program and Volcado through the
// command line clients. SincMenu's copy is checked against the source before the dump runs. The
// exit code tells where a run stopped, and the final ratio of medians decides between success and
// failure.
constexpr int kFilas = 5000;
constexpr int kVueltas = 3;
const QString kCfg = QStringLiteral("zbt_bench_desc_cfg");
const QString kEmpresa = QStringLiteral("zbt_bench_desc_emp");

QStringList Tabla() {
  return {QStringLiteral("DROP TABLE IF EXISTS forms350"),
          QStringLiteral("CREATE TABLE forms350 (CodForm varchar(20) NOT NULL, Titulo varchar(30) DEFAULT '', Fecha "
                         "timestamp NULL DEFAULT NULL, Nota varchar(255) DEFAULT NULL, form longtext, FechaMin date "
                         "DEFAULT NULL, Sinc tinyint(1) DEFAULT '0', PRIMARY KEY (CodForm)) ENGINE=InnoDB DEFAULT "
                         "CHARSET=utf8mb4")};
}

// The texts carry quotes, braces, semicolons, comment marks and CR LF line ends, which a copy with
// faulty quoting would cut or change. Row 7 gets the key F7 and the title Forma '7'.
QStringList Configuracion() {
  return Tabla() + QStringList{QStringLiteral(
                       "INSERT INTO forms350 (CodForm, Titulo, Fecha, Nota, form, FechaMin, Sinc) SELECT CONCAT('F', seq), "
                       "CONCAT('Forma ''', seq, ''''), '2009-01-31 10:00:00', 'nota; -- [X]', "
                       "REPEAT(CONCAT('[SECCION', seq, ']\r\nCampo = {X} valor ''uno''; -- [X]\r\n[FINSECCION]\r\n'), "
                       "60), '2009-01-01', 0 FROM seq_1_to_%1").arg(kFilas)};
}

double Volcado() {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Both clients in the pipe inherit the password from the environment, which keeps it out of the
  // command line.
  env.insert(QStringLiteral("MYSQL_PWD"), Env("ZBT_DB_PASSWORD"));
  p.setProcessEnvironment(env);
  const QString comunes = QStringLiteral("--no-defaults -P%1 -u%2 ").arg(Env("ZBT_DB_PORT", "3306"), Env("ZBT_DB_USER", "root"));
  const QString orden = QStringLiteral("mariadb-dump ") + comunes + QStringLiteral("-h") +
                        Env("ZBT_DB_HOST", "127.0.0.1") + QLatin1Char(' ') + kCfg +
                        QStringLiteral(" forms350 | mariadb ") + comunes + QStringLiteral("-h") +
                        Env("ZBT_DB_HOST", "127.0.0.1") + QLatin1Char(' ') + kEmpresa;
  QElapsedTimer t;
  t.start();
  // Without pipefail the shell would report just the exit code of mariadb, and a failed dump
  // feeding it nothing could pass for a fast copy.
  p.start(QStringLiteral("bash"), {QStringLiteral("-o"), QStringLiteral("pipefail"), QStringLiteral("-c"), orden});
  p.waitForFinished(-1);
  const double ms = Ms(t);
  return p.exitCode() == 0 ? ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
  zbt::bench::Arranque inicio(argc, argv, zbt::ui::Answer::Yes);
  ZbtADO cfg, empresa;
  zbt::ado::ConexionPtr cnCfg, cnEmpresa;
  if (!zbt::bench::Preparar(cfg, cnCfg, kCfg, Configuracion()) || !zbt::bench::Preparar(empresa, cnEmpresa, kEmpresa, Tabla()))
    return 1;

  std::vector<double> copia, cliente;
  for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
    if (!empresa.ExecuteSQL(QStringLiteral("DELETE FROM forms350"))) return 2;
    {
      SincMenu sm;
      // The _L fields point at the company database and the _R fields at the configuration one,
      // both on the same server.
      sm.Host_L = Env("ZBT_DB_HOST", "127.0.0.1");
      sm.NombreBD_L = kEmpresa;
      sm.Usuario_L = sm.Usuario_R = Env("ZBT_DB_USER", "root");
      sm.PassWord_L = sm.PassWord_R = Env("ZBT_DB_PASSWORD");
      sm.Host_R = sm.Host_L;
      sm.NombreBD_R = kCfg;
      sm.Puerto = Env("ZBT_DB_PORT", "3306");
      if (!sm.Conectar() || !sm.PrepararEstructura(QStringLiteral("forms350"))) return 2;
      QElapsedTimer t;
      t.start();
      QString fuente, resumen;
      // Connecting and PrepararEstructura stay outside the clock, while the transaction's start
      // and commit are inside it.
      sm.BEGIN();
      if (!sm.Sincronizar(QStringLiteral("forms350"), QStringLiteral("CodForm"), fuente, resumen) || !sm.COMMIT()) return 3;
      copia.push_back(Ms(t));
    }
    // Joins on the key and compares the long text, so a missing or altered form lowers the count
    // below 5000 and ends the run with code 4.
    const QVariant iguales = empresa.Formula(
        QStringLiteral("SELECT COUNT(*) FROM forms350 e JOIN `%1`.forms350 c USING (CodForm) WHERE e.form = c.form").arg(kCfg));
    if (iguales.toInt() != kFilas) {
      std::fprintf(stderr, "the copy left %d equal rows\n", iguales.toInt());
      return 4;
    }
    if (!empresa.ExecuteSQL(QStringLiteral("DELETE FROM forms350"))) return 2;
    // By default mariadb-dump also writes DROP TABLE and CREATE TABLE, so this figure includes
    // making the table again, and the next round empties the table made here.
    const double ms = Volcado();
    if (ms < 0) return 5;
    cliente.push_back(ms);
  }
  empresa.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(kEmpresa));
  empresa.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(kCfg));

  const double r = Mediana(copia) / Mediana(cliente);
  std::printf("rows: %d forms of %d characters\n", kFilas, 60 * 70);
  std::printf("copy_median: %.1f ms\n", Mediana(copia));
  std::printf("dump_pipe_median: %.1f ms\n", Mediana(cliente));
  std::printf("ratio: %.2f\n", r);
  // The copy may take up to twice the dump's time: 800 ms against 400 ms passes, 900 ms gives 2.25
  // and exit code 6. Both databases are already dropped by then.
  return r <= 2.0 ? 0 : 6;
}
