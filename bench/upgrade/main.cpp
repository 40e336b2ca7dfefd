// The 3.5.4 run on an old company database with 200,000 products (1,000
// barcodes shared by two) and 200,000 transactions (1,000 type and number
// pairs shared by two, one journal line each), against the mariadb client
// replaying on a twin database every statement the run sent (read from the
// server's general log): the same definitions, and the set-based forms the
// steps use for the barcodes and the renumbering. Prints both times and the
// ratio.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/scripts/ZbtUpdateBD.h"
#include "bench/support/Arranque.h"
#include "bench/support/EmpresaBench.h"
#include "bench/support/ServidorBench.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "tests/support/BaseDatosAntigua.h"

using zbt::ado::ZbtADO;
using zbt::bench::Ms;

namespace {

constexpr int kFilas = 200000;
constexpr int kCompartidas = 1000;  // barcodes and pairs held by two rows each

QStringList Volumen() {
  return {
      "SET FOREIGN_KEY_CHECKS = 0",
      QString("INSERT INTO productos (IdProd, NomProd, Marca, Referencia, CodBarras, Promocion, GrupoEM) SELECT "
              "CONCAT('P', seq), CONCAT('Producto ', seq), '', '', IF(seq <= %2, CONCAT('B', (seq + 1) DIV 2), "
              "CONCAT('C', seq)), IF(seq MOD 3 = 0, NULL, seq MOD 2), IF(seq MOD 7 = 0, 'COMPUTO', '') FROM seq_1_to_%1")
          .arg(kFilas)
          .arg(2 * kCompartidas),
      QString("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes) SELECT CONCAT('T', seq), "
              "'NC', IF(seq <= %2, (seq + 1) DIV 2, seq), '2026-01-15', '2601' FROM seq_1_to_%1")
          .arg(kFilas)
          .arg(2 * kCompartidas),
      QString("INSERT INTO diario (Asiento, CodTransaccion, Cuenta, Debito) SELECT CONCAT('A', seq), CONCAT('T', seq), "
              "'110505', seq MOD 1000 FROM seq_1_to_%1")
          .arg(kFilas),
      "SET FOREIGN_KEY_CHECKS = 1",
  };
}

bool CrearAntigua(ZbtADO& ed, const QString& base) {
  zbt::ado::ConexionPtr cn;
  OpcionesEmpresa opciones;
  opciones.anio = 2026;
  QStringList sentencias{QStringLiteral("SET FOREIGN_KEY_CHECKS = 0")};
  sentencias << zbt::test::SentenciasBaseAntigua() << Volumen();
  return zbt::bench::Preparar(ed, cn, QStringLiteral("mysql"), {}) && zbt::bench::EmpresaNueva(ed, base, opciones, sentencias);
}

}  // namespace

int main(int argc, char** argv) {
  zbt::bench::Arranque inicio(argc, argv);
  const QString base = QStringLiteral("zbt_bench_upgrade"), gemela = QStringLiteral("zbt_bench_upgrade_cli");
  ZbtADO ed, preparacion;
  if (!CrearAntigua(preparacion, gemela) || !CrearAntigua(ed, base)) return 1;
  Sesion sesion(&ed);
  sesion.NivelUsuario = 5;
  Programa().AnioBD = QStringLiteral("2026");
  Programa().VersionEjecutable = Programa().VersionBaseDatos = Programa().VersionFormularios =
      Programa().VersionReportes = QStringLiteral("3.5.5 ¬ 0 ¬");

  // Every statement of the run is written to the general log (a private server).
  for (const char* sql : {"SET GLOBAL log_output = 'TABLE'", "TRUNCATE TABLE mysql.general_log", "SET GLOBAL general_log = 1"})
    if (!preparacion.ExecuteSQL(QString::fromLatin1(sql))) return 1;
  ZbtUpdateBD u(ed, sesion);
  QElapsedTimer t;
  t.start();
  const bool ok = u.ActualizarVersion354(QStringLiteral("EJECUTABLE"), QStringLiteral("3.5.5"), false, {});
  const double msPrograma = Ms(t);
  preparacion.ExecuteSQL(QStringLiteral("SET GLOBAL general_log = 0"));
  if (!ok) {
    std::fprintf(stderr, "%s\n", qPrintable(u.InformeFalla()));
    return 2;
  }
  zbt::ado::FilasLeidas f;
  if (!preparacion.LeerFilas(QStringLiteral("SELECT CONVERT(argument USING utf8mb4) AS s FROM mysql.general_log WHERE "
                                            "thread_id = %1 AND command_type = 'Query'")
                                 .arg(ed.ConectionID()),
                             f))
    return 3;
  QString texto = QStringLiteral("DELIMITER ;;\n");
  for (size_t i = 0; i < f.filas.size(); ++i) texto += f.Valor(i, QStringLiteral("s")).toString() + QStringLiteral("\n;;\n");
  QTemporaryDir carpeta;
  QFile guion(carpeta.filePath(QStringLiteral("upgrade.sql")));
  if (!guion.open(QIODevice::WriteOnly)) return 4;
  guion.write(QByteArrayLiteral("SET NAMES utf8mb4;\nSET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION,NO_BACKSLASH_ESCAPES';\n") +
              texto.toUtf8());
  guion.close();
  const double msCliente = zbt::bench::Cliente(gemela, {}, guion.fileName(), {QStringLiteral("--force")});
  // Both databases end with the same numbers.
  const auto renumeradas = [&](const QString& b) {
    return preparacion.Formula(QStringLiteral("(SELECT COUNT(*) FROM `%1`.transacciones WHERE NumeroComp LIKE '%-R_')").arg(b)).toInt();
  };
  const bool igual = renumeradas(base) >= 2 * kCompartidas && renumeradas(base) == renumeradas(gemela);
  std::printf("statements: %d count\n", static_cast<int>(f.filas.size()));
  std::printf("client_replayed_renumbering: %s\n", igual ? "yes" : "no");
  std::printf("upgrade354_ms: %.1f ms\n", msPrograma);
  std::printf("upgrade354_mariadb_client_ms: %.1f ms\n", msCliente);
  std::printf("upgrade354_vs_client: %.2f ratio\n", msPrograma / msCliente);
  preparacion.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(base));
  preparacion.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(gemela));
  return msPrograma > 1.5 * msCliente ? 5 : 0;
}
