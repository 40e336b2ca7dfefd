// A journal of 1,000,000 rows (table diario), one run of each:
//   dump: our SQL dump against mariadb-dump --single-transaction (time, size,
//         peak memory of the writing process);
//   load: dbRestore of our dump against the mariadb client loading it;
//   folder: our backup folder plus its restore under a new name against
//         mariadb-dump piped into the mariadb client.
// Peak memory of the tools is read by python3 from their resource usage;
// ours is the process's own high-water mark, taken before and after.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include "ZerbatSQL/backup/RespaldoSQL.h"
#include "ZerbatSQL/backup/ZbtBackUP.h"
#include "ZerbatSQL/backup/ZbtRestore.h"
#include "bench/support/DialogosBench.h"
#include "bench/support/ServidorBench.h"

using zbt::bench::Env;

namespace {

// The copy restored later takes its name from this one, "bench_respaldo_copia"; both databases are
// dropped at the end.
const QString kBase = QStringLiteral("bench_respaldo");

// Reads the VmHWM line of the process status: from "VmHWM:   123456 kB" it cuts the six characters
// of the label and keeps 123456. The result is -1 if the file cannot be opened or has no such
// line.
long PicoPropioKb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& l : f.readAll().split('\n'))
    if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}

// --no-defaults must come first, because the MariaDB tools accept it only as their first option;
// so this list goes right after the program's name. The password is left out: Shell passes it in
// the environment.
QStringList Servidor() {
  return {QStringLiteral("--no-defaults"), QStringLiteral("-h") + Env("ZBT_DB_HOST", "127.0.0.1"),
          QStringLiteral("-P") + Env("ZBT_DB_PORT", "3306"), QStringLiteral("-u") + Env("ZBT_DB_USER", "root")};
}

// Runs a shell line with the password in its environment; milliseconds, and
// the peak memory of its children in kB.
double Shell(const QString& linea, long& picoKb) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("MYSQL_PWD"), Env("ZBT_DB_PASSWORD"));
  p.setProcessEnvironment(env);
  QElapsedTimer t;
  t.start();
  // The shell line travels as an argument of its own, so it needs no quoting inside the script.
  // check=True makes python3 end with an error when the line fails. The figure printed is that of
  // the largest single child, not a sum: for two programs joined by a pipe it is the bigger one.
  p.start(QStringLiteral("python3"),
          {QStringLiteral("-c"), QStringLiteral("import resource, subprocess, sys\n"
                                                "subprocess.run(sys.argv[1], shell=True, check=True)\n"
                                                "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)"),
           linea});
  // Waits without a time limit, as a load of a million rows can far exceed the 30 seconds Qt waits
  // by default.
  p.waitForFinished(-1);
  // Includes the start of python3 and of the shell, a small constant beside runs of this size.
  const double ms = t.nsecsElapsed() / 1e6;
  // If the line failed, python3 printed no number and the peak becomes 0. The time is returned all
  // the same, with the error on stderr.
  picoKb = p.readAllStandardOutput().trimmed().toLong();
  if (p.exitCode() != 0) std::fprintf(stderr, "%s\n%s\n", qPrintable(linea), p.readAllStandardError().constData());
  return ms;
}

// Ends without a database name, so callers append a space, the database and, where needed, the
// redirection.
QString Cliente() { return QStringLiteral("mariadb ") + Servidor().join(u' '); }

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Handed over by address, so it must outlive whatever may open a dialog. Being declared before
  // the connection and the backup objects, it is destroyed after them.
  zbt::bench::DialogosBench dialogos;
  zbt::ui::installDialogs(&dialogos);
  QTemporaryDir carpeta;
  zbt::ado::ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  // The rows come from MariaDB's sequence tables, with no data file. Row 1 gets CodTransaccion
  // 'CG-0', Cuenta '11051', Debito 1.2345 and Mes '1702'. Detalle holds quotes and an ñ, so the
  // dump has to escape text and keep its character set through the reload.
  const QStringList tabla = {
      QStringLiteral("DROP TABLE IF EXISTS diario"),
      QStringLiteral("CREATE TABLE diario (Asiento int NOT NULL AUTO_INCREMENT PRIMARY KEY, CodTransaccion varchar(30) "
                     "NOT NULL, Cuenta varchar(12) NOT NULL DEFAULT '', Fecha datetime, Debito decimal(19,4) NOT NULL "
                     "DEFAULT 0, Credito decimal(19,4) NOT NULL DEFAULT 0, Tercero varchar(20) DEFAULT '', Detalle "
                     "varchar(100) DEFAULT '', Mes varchar(4), Revisado tinyint(1) DEFAULT 0, KEY Cuenta (Cuenta)) "
                     "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"),
      QStringLiteral("INSERT INTO diario SELECT seq, CONCAT('CG-', seq DIV 4), CONCAT('1105', seq MOD 97), "
                     "'2017-01-01' + INTERVAL (seq MOD 365) DAY + INTERVAL (seq MOD 86400) SECOND, (seq MOD 1000) * 1.2345, "
                     "0, CONCAT('T', seq MOD 5000), CONCAT('Pago de la factura ', seq, ' de ''cliente'' ñ'), "
                     "CONCAT('17', LPAD(seq MOD 12 + 1, 2, '0')), seq MOD 2 FROM seq_1_to_1000000"),
  };
  if (!zbt::bench::Preparar(ed, cn, kBase, tabla)) return 1;
  long pico = 0;

  // Dump.
  const QString nuestro = carpeta.filePath(QStringLiteral("nuestro.sql"));
  // The high-water mark never goes down, so it already includes Qt and the preparation; what the
  // dump added is the later reading minus this one. The dump therefore has to be measured before
  // the restore and the backup, which could raise the mark.
  const long antes = PicoPropioKb();
  QElapsedTimer t;
  t.start();
  QString error;
  // The callback discards the texts it receives. On failure the reason comes back in error and the
  // run stops, as there would be no file to measure or load.
  if (!EscribirVolcadoSQL(ed, nuestro, {false, true, true}, [](const QString&) {}, error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  // Taken before the status file is read, so that reading does not count.
  const double msNuestro = t.nsecsElapsed() / 1e6;
  const long picoNuestro = PicoPropioKb();
  const QString suyo = carpeta.filePath(QStringLiteral("suyo.sql"));
  // Each call to Shell overwrites pico; the peak printed below is this dump's, so it must be
  // printed before the next call.
  const double msSuyo = Shell(QStringLiteral("mariadb-dump ") + Servidor().join(u' ') +
                                  QStringLiteral(" --single-transaction ") + kBase + QStringLiteral(" diario > ") + suyo,
                              pico);
  // Ours divided by theirs: 3000 ms against 2500 ms prints 1.20 x, and a value under 1 means ours
  // was faster.
  std::printf("volcado ZerbatSQL: %.0f ms\nvolcado mariadb-dump: %.0f ms\nvolcado razon: %.2f x\n", msNuestro, msSuyo,
              msNuestro / msSuyo);
  std::printf("volcado ZerbatSQL tamano: %lld bytes\nvolcado mariadb-dump tamano: %lld bytes\n",
              QFileInfo(nuestro).size(), QFileInfo(suyo).size());
  std::printf("volcado ZerbatSQL memoria pico: %ld kB (antes %ld kB)\nvolcado mariadb-dump memoria pico: %ld kB\n",
              picoNuestro, antes, pico);

  // Load of our dump.
  cBackUp bk;
  bk.setCN(&ed);
  t.restart();
  if (!bk.dbRestore(nuestro)) return 1;
  const double msRestaurar = t.nsecsElapsed() / 1e6;
  // The client loads the very file dbRestore has just loaded, so the two times differ in the
  // loader and not in the SQL.
  const double msCliente = Shell(Cliente() + u' ' + kBase + QStringLiteral(" < ") + nuestro, pico);
  std::printf("dbRestore: %.0f ms\nmariadb < volcado: %.0f ms\ncarga razon: %.2f x\n", msRestaurar, msCliente,
              msRestaurar / msCliente);

  // Backup folder and its restore against a dump piped into the client.
  const QString copia = kBase + QStringLiteral("_copia");
  // Removes a copy left by an earlier run before the clock restarts, so the restore finds the new
  // name free.
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE IF EXISTS ") + copia);
  t.restart();
  ZbtBackUP carpetaBK;
  carpetaBK.RutaBackUPs = carpeta.filePath(QStringLiteral("bk")) + u'/';
  carpetaBK.NombreBK = QStringLiteral("b");
  carpetaBK.ED = &ed;
  carpetaBK.dbBackup(true, true, true, false, false, false, false);
  // dbBackup is judged by its error code, where empty means success; without a finished backup
  // there is nothing to restore.
  if (!carpetaBK.CodigoError().isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(carpetaBK.DescripcionError()));
    return 1;
  }
  // The clock is not restarted here: with 4000 ms now and 9000 ms after the restore, the restore
  // took 5000 ms. The total is what compares with the pipe, which also dumps and loads.
  const double msRespaldo = t.nsecsElapsed() / 1e6;
  ZbtRestore rst;
  rst.ED = &ed;
  QString ruta = QDir(carpetaBK.Carpeta()).filePath(ZbtBackUP::NombreScript());
  QString nombre = copia;
  // Each option has a variable of its own, so a change made to one through a reference would not
  // reach the others.
  bool no = false, si = true, a = si, b = si, c = si, d = si, e = si, f = si;
  rst.Restore(ruta, no, nombre, si, a, b, c, d, e, f);
  const double msCarpeta = t.nsecsElapsed() / 1e6;
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE IF EXISTS ") + copia);
  // A dump of one table without --databases carries no CREATE DATABASE, so the client needs the
  // empty database to exist. Both statements stay outside the pipe's time, which Shell measures by
  // itself.
  ed.ExecuteSQL(QStringLiteral("CREATE DATABASE ") + copia);
  const double msTubo = Shell(QStringLiteral("mariadb-dump ") + Servidor().join(u' ') + QStringLiteral(" --single-transaction ") +
                                  kBase + QStringLiteral(" diario | ") + Cliente() + u' ' + copia,
                              pico);
  std::printf("respaldo carpeta: %.0f ms\nrespaldo mas restauracion: %.0f ms\nmariadb-dump | mariadb: %.0f ms\n"
              "carpeta razon: %.2f x\n",
              msRespaldo, msCarpeta, msTubo, msCarpeta / msTubo);
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE IF EXISTS ") + copia);
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE IF EXISTS ") + kBase);
  return 0;
}
