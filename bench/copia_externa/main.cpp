// The copy of a configured table from the company's own tables ("LOCAL"):
// 100,000 source rows copied into an empty destination (every row inserted)
// and copied again (every row updated), each against the mariadb client
// replaying in one session the statements the copy's connection sent. The
// median of three rounds of each is compared.
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

#include "ZerbatSQL/data/ConexionSecundaria.h"
#include "ZerbatSQL/documents/CopiaExterna.h"
#include "bench/support/Arranque.h"
#include "bench/support/EmpresaBench.h"
#include "bench/support/RegistroServidor.h"
#include "bench/support/ServidorBench.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::ado::ZbtADO;
using zbt::bench::Ejecutar;

namespace {

const QString kBase = QStringLiteral("zbt_bench_copia_externa");
constexpr int kRondas = 3;
// ZBT_BENCH_FILAS gives a smaller source for a quick look.
const int kFilas = zbt::bench::Env("ZBT_BENCH_FILAS", "100000").toInt();

// The rows are made awkward on purpose for the copy: names carry quotes and braces, as in Cliente
// '1' {X}, and Valor is text with a decimal comma, 17,25 for seq 1017, bound for a decimal(12,2)
// column. Clearing sincronizar first leaves this pair of tables as the one configured copy.
QStringList Datos() {
  return {
    QStringLiteral("CREATE TABLE org_bench (Clave varchar(20) NOT NULL, Nombre varchar(60), Valor varchar(20), Monto decimal(19,4), "
                   "Orden int, PRIMARY KEY (Clave))"),
    QStringLiteral("CREATE TABLE dst_bench (Clave varchar(20) NOT NULL, Nombre varchar(60), Valor decimal(12,2), Monto decimal(19,4), "
                   "Orden int, PRIMARY KEY (Clave))"),
    QStringLiteral("INSERT INTO org_bench SELECT CONCAT('C', LPAD(seq, 6, '0')), CONCAT('Cliente ''', seq, ''' {X}'), "
                   "CONCAT(seq MOD 1000, ',25'), seq * 1234.5678, seq FROM seq_1_to_") + QString::number(kFilas),
    QStringLiteral("DELETE FROM sincronizar"),
    QStringLiteral("INSERT INTO sincronizar (Orden, OrigenAcces, TablaMySQL, NomLlave, IdxLlave, Incluir) VALUES "
                   "(1, 'org_bench', 'dst_bench', 'Clave', 0, -1)"),
  };
}

// A true return is not enough: the copy must also not be cancelled and must report inserted rows
// in its message, or the run is treated as failed.
bool Copiar(ZbtADO& ed) {
  auto local = ConexionADO::SobreEntorno(ed);
  QString resultado;
  bool cancel = false;
  return CopiarTablasConfiguradas(ed, *local, OrigenSincronizar::Consultas, resultado, cancel) && !cancel &&
         resultado.contains(QStringLiteral("Se insertaron"));
}

}  // namespace

int main(int argc, char** argv) {
  zbt::bench::Arranque inicio(argc, argv, zbt::ui::Answer::Ok);
  ZbtADO registro;
  zbt::ado::ConexionPtr cnRegistro;
  // Opened on the mysql schema because the company database does not exist yet; ed can connect to
  // it only after EmpresaNueva has made it.
  if (!zbt::bench::Preparar(registro, cnRegistro, QStringLiteral("mysql"), {})) return 1;
  if (!zbt::bench::EmpresaNueva(registro, kBase, OpcionesEmpresa{}, Datos())) return 2;
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!zbt::bench::Preparar(ed, cn, kBase, {})) return 1;
  const QStringList vaciar{QStringLiteral("DELETE FROM `%1`.dst_bench").arg(kBase)};

  QTemporaryDir dir;
  const QString primera = dir.filePath(QStringLiteral("primera.sql")), segunda = dir.filePath(QStringLiteral("segunda.sql"));
  // With the destination empty, the first recorded copy inserts every row. Nothing is emptied
  // before the second, which therefore finds them all and records the updates.
  if (!Ejecutar(registro, vaciar)) return 3;
  bool ok = true;
  // The connection id limits the record to what ed sends, leaving out registro's own statements.
  // Copiar stands before ok in the lambda so that it runs whatever ok holds, while an earlier
  // failure is still remembered.
  const long s1 = zbt::bench::RegistrarSentencias(registro, primera, [&] { ok = Copiar(ed) && ok; }, ed.ConectionID());
  const long s2 = zbt::bench::RegistrarSentencias(registro, segunda, [&] { ok = Copiar(ed) && ok; }, ed.ConectionID());
  // Counted after both copies, so it also shows that the second one updated the rows instead of
  // adding to them.
  const long copiadas = registro.Formula(QStringLiteral("SELECT COUNT(*) FROM `%1`.dst_bench").arg(kBase)).toLongLong();
  if (!ok || copiadas != kFilas) {
    std::fprintf(stderr, "copy failed (%ld rows)\n", copiadas);
    return 4;
  }

  std::vector<double> p1, c1, p2, c2;
  for (int i = 0; i < kRondas; ++i) {
    if (!Ejecutar(registro, vaciar)) return 3;
    QElapsedTimer t;
    t.start();
    if (!Copiar(ed)) return 4;
    p1.push_back(zbt::bench::Ms(t));
    t.restart();
    if (!Copiar(ed)) return 4;
    p2.push_back(zbt::bench::Ms(t));
    // The client needs the same starting points as the program: an empty table for the first
    // script, then the rows that script leaves behind for the second. Swapping the two replays
    // would change what each one measures.
    if (!Ejecutar(registro, vaciar)) return 3;
    c1.push_back(zbt::bench::ClienteArchivo(kBase, primera));
    c2.push_back(zbt::bench::ClienteArchivo(kBase, segunda));
  }
  registro.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(kBase));
  const double m1 = zbt::bench::Mediana(p1), r1 = zbt::bench::Mediana(c1);
  const double m2 = zbt::bench::Mediana(p2), r2 = zbt::bench::Mediana(c2);
  std::printf("source_rows: %d\n", kFilas);
  std::printf("statements_first: %ld\n", s1);
  std::printf("statements_again: %ld\n", s2);
  std::printf("first_copy: %.0f ms\n", m1);
  std::printf("first_copy_client_replay: %.0f ms\n", r1);
  std::printf("first_copy_ratio: %.2f\n", m1 / r1);
  std::printf("copy_again: %.0f ms\n", m2);
  std::printf("copy_again_client_replay: %.0f ms\n", r2);
  std::printf("copy_again_ratio: %.2f\n", m2 / r2);
  // Both medians must stay within one and a half times the client's: 6000 ms against 5000 ms is
  // 1.20 and passes, 8000 ms is 1.60 and ends with 6.
  return m1 / r1 <= 1.5 && m2 / r2 <= 1.5 ? 0 : 6;
}
