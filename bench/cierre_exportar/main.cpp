// The year close's data export to another server: 200,000 third parties and
// 50,000 products with their costs, copied by the close's row copy (the other
// server reached by its address, as a close to another server is), beside
// mariadb-dump of the same two tables piped into the mariadb client there, in
// the same run. Before each timed copy the destination tables are emptied,
// untimed.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>

#include "ZerbatSQL/backup/cCrearBD.h"
#include "ZerbatSQL/basedatos/ObjetosBaseDatos.h"
#include "bench/support/Arranque.h"
#include "bench/support/DialogosBench.h"
#include "bench/support/ServidorBench.h"

using zbt::ado::ZbtADO;
using zbt::bench::Env;
using zbt::bench::Mediana;
using zbt::bench::Ms;

namespace {

// Fills a source database, then in each round empties the destination, times the close's export,
// checks the row count, drops both destination tables and times the dump pipe, which creates them
// again. The next round's TRUNCATE therefore relies on the tables the dump left behind. Both
// copies start from the same source rows, and the two medians end in one ratio. A wrong count ends
// the program with 1 before any figure is printed.
const QString kOrigen = QStringLiteral("zbt_bench_cierre_2010");
const QString kDestino = QStringLiteral("zbt_bench_cierre_2011");
constexpr int kTerceros = 200000;
constexpr int kProductos = 50000;
constexpr int kVueltas = 2;

QStringList Tablas() {
  // The foreign key check goes off first and stays off for that connection, so the two tables can
  // be dropped and created without the tables their keys may refer to.
  return {QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"), QStringLiteral("DROP TABLE IF EXISTS terceros, productos"),
          SentenciaTablaEsquema(QStringLiteral("terceros")), SentenciaTablaEsquema(QStringLiteral("productos"))};
}

QStringList Datos() {
  // The space after each remainder sign matters: arg() takes a percent sign followed by a digit as
  // a place marker, and only %1 is meant as one. Row 200, for example, gets type 1 + 200 % 3 = 3,
  // the address 'Calle 0 # 6' and an entry time of 08:00 plus 200 minutes, 11:20.
  return {QStringLiteral("INSERT INTO terceros (IdTercero, TipoTercero, Nombre, Apellido, CodigoContrib, Direccion, Barrio, "
                         "Ciudad, Telefono, Email, FechaNac, FechaIngreso) SELECT CONCAT('T', seq), 1 + seq % 3, "
                         "CONCAT('Nombre ', seq), CONCAT('O''Apellido ', seq), CONCAT('9', seq), CONCAT('Calle ', seq % 200, "
                         "' # ', seq % 97), 'Centro', 'Medellín', CONCAT('604', seq), CONCAT('t', seq, '@correo.co'), "
                         "'1980-01-01' + INTERVAL (seq % 9000) DAY, '2010-01-01 08:00:00' + INTERVAL seq MINUTE "
                         "FROM seq_1_to_%1")
              .arg(kTerceros),
          QStringLiteral("INSERT INTO productos (IdProd, NomProd, Marca, Referencia, CodBarras, CostoIMP, Gasto, CostoNAL, "
                         "ExistTmp, CodigoSP) SELECT CONCAT('P', seq), CONCAT('Producto ', seq), 'ACME', CONCAT('R-', seq), "
                         "CONCAT('77', seq), seq * 1.1234567, seq % 1000 / 7, seq * 2.5 + 0.0001, seq % 50, '0001' "
                         "FROM seq_1_to_%1")
              .arg(kProductos)};
}

// Milliseconds of mariadb-dump of both tables piped into mariadb on the
// destination database.
double DumpACliente() {
  QProcess dump, cliente;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The password travels in the environment of both processes, which keeps it off their command
  // lines.
  env.insert(QStringLiteral("MYSQL_PWD"), Env("ZBT_DB_PASSWORD"));
  dump.setProcessEnvironment(env);
  cliente.setProcessEnvironment(env);
  // --no-defaults has to be the first argument of either program, so this shared list is put ahead
  // of the others.
  const QStringList conexion = {QStringLiteral("--no-defaults"), QStringLiteral("-h") + Env("ZBT_DB_HOST", "127.0.0.1"),
                                QStringLiteral("-P") + Env("ZBT_DB_PORT", "3306"), QStringLiteral("-u") + Env("ZBT_DB_USER", "root")};
  // The pipe has to be set up before either process starts.
  dump.setStandardOutputProcess(&cliente);
  cliente.setStandardOutputFile(QProcess::nullDevice());
  QElapsedTimer t;
  t.start();
  dump.start(QStringLiteral("mariadb-dump"),
             conexion + QStringList{QStringLiteral("--single-transaction"), kOrigen, QStringLiteral("terceros"),
                                    QStringLiteral("productos")});
  cliente.start(QStringLiteral("mariadb"), conexion + QStringList{kDestino});
  // -1 waits without a time limit. The client is waited for second, as it reads until the dump
  // closes its end of the pipe.
  dump.waitForFinished(-1);
  cliente.waitForFinished(-1);
  return Ms(t);
}

}  // namespace

int main(int argc, char** argv) {
  // Set ahead of QApplication, which picks its platform plugin when constructed; a platform chosen
  // by the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  zbt::bench::DialogosBench siATodo(zbt::ui::Answer::Yes);
  zbt::ui::installDialogs(&siATodo);

  ZbtADO origen, destino;
  zbt::ado::ConexionPtr cnO, cnD;
  if (!zbt::bench::Preparar(origen, cnO, kOrigen, Tablas() + Datos()) ||
      !zbt::bench::Preparar(destino, cnD, kDestino, Tablas()))
    return 1;

  std::vector<double> nuestro, cliente;
  for (int i = 0; i < kVueltas; ++i) {
    destino.ExecuteSQL(QStringLiteral("TRUNCATE terceros"));
    destino.ExecuteSQL(QStringLiteral("TRUNCATE productos"));
    cCrearBD cierre;
    cierre.ED_Origen = &origen;
    cierre.Usuario = Env("ZBT_DB_USER", "root");
    cierre.PassWord = Env("ZBT_DB_PASSWORD");
    cierre.Puerto = Env("ZBT_DB_PORT", "3306");
    // Another name for the same server: the close copies row by row, as it
    // does towards another server.
    cierre.IPmaster = QStringLiteral("servidor-del-año");
    cierre.IPdestino = Env("ZBT_DB_HOST", "127.0.0.1");
    cierre.NombreBdMaster = kOrigen;
    cierre.setNombreNuevaBD(kDestino);
    QElapsedTimer t;
    t.start();
    cierre.ExportarDatos(false, true);
    nuestro.push_back(Ms(t));
    const QString filas = destino.Formula(QStringLiteral("SELECT (SELECT COUNT(*) FROM terceros) + (SELECT COUNT(*) FROM productos)")).toString();
    if (filas.toInt() != kTerceros + kProductos) {
      std::fprintf(stderr, "copied %s rows\n", qPrintable(filas));
      return 1;
    }
    // The dump brings its own CREATE TABLE statements, so the pipe's time includes creating the
    // tables, while the export found them ready.
    destino.ExecuteSQL(QStringLiteral("DROP TABLE terceros, productos"));
    cliente.push_back(DumpACliente());
    if (destino.Formula(QStringLiteral("SELECT COUNT(*) FROM terceros")).toInt() != kTerceros) return 1;
  }
  origen.ExecuteSQL(QStringLiteral("DROP DATABASE ") + kOrigen);
  origen.ExecuteSQL(QStringLiteral("DROP DATABASE ") + kDestino);
  const double a = Mediana(nuestro), b = Mediana(cliente);
  std::printf("export_ms: %.0f ms\nmariadb_dump_pipe_ms: %.0f ms\nratio: %.2f x\n", a, b, a / b);
  return 0;
}
