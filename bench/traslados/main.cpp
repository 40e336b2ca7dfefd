// The four queries of the transfers' audit ("Revisar Traslados") over
// 250,000 exit-transfer items and 250,000 entry-transfer items (25,000
// transfers of 10 items; some entries short, doubled or unpaired), run by
// the program and, the same text from one script, by the mariadb client
// (its start included), three rounds each going first in turn, the median
// kept. The plans must reach the items through the indexes on IdSal and
// DocRelacionado.
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

#include "ZerbatSQL/documents/Traslados.h"
#include "bench/support/Arranque.h"
#include "bench/support/EmpresaBench.h"
#include "bench/support/ServidorBench.h"
#include "bench/support/Turnos.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::ado::ZbtADO;

namespace {

const QString kBase = QStringLiteral("zbt_bench_traslados");
constexpr int kTraslados = 25000, kRondas = 3;

const QStringList kDatos{
    QStringLiteral("INSERT INTO productos (IdProd, NomProd) SELECT CONCAT('P', seq), CONCAT('Producto ', seq) FROM seq_1_to_100"),
    QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Fecha, Puesto, Orden) SELECT "
                   "CONCAT('S-', seq), 'TS', seq, '2026-01-01' + INTERVAL seq MOD 300 DAY, seq MOD 3, seq FROM seq_1_to_%1")
        .arg(kTraslados),
    QStringLiteral("INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit) SELECT "
                   "CONCAT('S-', d.seq, '-', i.seq), CONCAT('S-', d.seq), i.seq, CONCAT('P', 1 + (d.seq + i.seq) MOD 100), "
                   "1 + i.seq, 100 FROM seq_1_to_%1 d JOIN seq_1_to_10 i")
        .arg(kTraslados),
    // Every 50th transfer never taken in; every 40th entry without its pair row.
    QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Fecha, Puesto) SELECT CONCAT('E-', seq), "
                   "'TE', seq, '2026-01-01' + INTERVAL seq MOD 300 DAY, (seq + 1) MOD 3 FROM seq_1_to_%1 WHERE seq MOD 50 <> 0")
        .arg(kTraslados),
    QStringLiteral("INSERT INTO traslados (IdDocSal, IdDocEnt, IdPuestoSal, IdPuestoEnt) SELECT CONCAT('S-', seq), "
                   "CONCAT('E-', seq), seq MOD 3, (seq + 1) MOD 3 FROM seq_1_to_%1 WHERE seq MOD 50 <> 0 AND seq MOD 40 <> 0")
        .arg(kTraslados),
    // Item 10 of every 70th entry doubled, item 9 of every 90th pointing nowhere.
    QStringLiteral("INSERT INTO itemsentradas (IdEntrada, DocRelacionado, CodProducto, Cant, ValorUnit, IdSal) SELECT "
                   "CONCAT('E-', d.seq, '-', i.seq), CONCAT('E-', d.seq), CONCAT('P', 1 + (d.seq + LEAST(i.seq, 10)) MOD 100), "
                   "1 + i.seq, 100, IF(i.seq = 9 AND d.seq MOD 90 = 0, 'NADA', CONCAT('S-', d.seq, '-', LEAST(i.seq, 10))) "
                   "FROM seq_1_to_%1 d JOIN seq_1_to_11 i WHERE d.seq MOD 50 <> 0 AND (i.seq <= 10 OR d.seq MOD 70 = 0)")
        .arg(kTraslados),
    QStringLiteral("ANALYZE TABLE documentossalida, itemssalidas, documentosentrada, itemsentradas, traslados"),
};

double Programa(ZbtADO& ed, const QString& sql, long& filas) {
  QElapsedTimer t;
  t.start();
  zbt::ado::FilasLeidas f;
  ed.LeerFilas(sql, f);
  filas = long(f.filas.size());
  return zbt::bench::Ms(t);
}

// The keys the plan uses on the item tables.
QString Llaves(ZbtADO& ed, const QString& sql) {
  zbt::ado::FilasLeidas f;
  if (!ed.LeerFilas(QStringLiteral("EXPLAIN ") + sql, f)) return QStringLiteral("<error>");
  QStringList llaves;
  for (size_t r = 0; r < f.filas.size(); ++r) {
    const QString k = f.Valor(r, QStringLiteral("key")).toString();
    if (!k.isEmpty() && !llaves.contains(k)) llaves << k;
  }
  return llaves.join(QLatin1Char(','));
}

}  // namespace

int main(int argc, char** argv) {
  zbt::bench::Arranque inicio(argc, argv);
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  double segundosCarga = 0;
  if (!zbt::bench::EmpresaCargada(ed, cn, kBase, OpcionesEmpresa{}, kDatos, &segundosCarga)) return 2;
  const long items = ed.Formula(QStringLiteral("(SELECT COUNT(*) FROM itemssalidas) + (SELECT COUNT(*) FROM itemsentradas)"))
                         .toLongLong();
  const QStringList consultas = ConsultasAuditoriaTraslados();
  QTemporaryDir dir;
  int salida = 0;
  std::printf("items: %ld\nload: %.1f s\n", items, segundosCarga);
  for (int q = 0; q < consultas.size(); ++q) {
    const QString guion = dir.filePath(QStringLiteral("q%1.sql").arg(q));
    if (!zbt::bench::EscribirGuion(guion, {consultas[q]})) return 3;
    long filas = 0;
    const zbt::bench::Turnos t = zbt::bench::EnTurnos(
        kRondas, [&] { return Programa(ed, consultas[q], filas); }, [&] { return zbt::bench::Cliente(kBase, {}, guion); });
    const QString llaves = Llaves(ed, consultas[q]);
    if (t.Razon() > 1.2) salida = 5;
    std::printf("query%d_rows: %ld\nquery%d_explain_keys: %s\nquery%d_program: %.1f ms\nquery%d_client: %.1f ms\nquery%d_ratio: %.2f\n",
                q + 1, filas, q + 1, qPrintable(llaves), q + 1, t.Programa(), q + 1, t.Cliente(), q + 1, t.Razon());
  }
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(kBase));
  return salida;
}
