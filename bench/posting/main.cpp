// Posting a day of sales: 2,000 sales documents of the working date, three
// posting rules each, one in ten paid by two means, read from the day's
// posting view and posted one by one on one data environment. Beside it, the
// very statements the posting sent (both of its connections, from the
// server's general log) replayed by the mariadb client in one session, on the
// same data put back as it was.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include "ZerbatSQL/accounting/cContabilidad.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "bench/support/EmpresaBench.h"
#include "bench/support/RegistroServidor.h"
#include "bench/support/ServidorBench.h"

using zbt::ado::ZbtADO;
namespace bench = zbt::bench;

namespace {

constexpr int kDocumentos = 2000;
const QString kBase = QStringLiteral("zbt_bench_posting");

QStringList Documentos() {
  return {
      QStringLiteral("INSERT INTO formaspago (IdFormaPago, FormaPago, VariableFP, CuentaPUC, PermitirEn) VALUES "
                     "(4, 'TARJETA', 'TARJETA', '111005', 'ventas')"),
      QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Fecha, Mes, Puesto, CodTercero, "
                     "FormaPago, Plazo) SELECT CONCAT('B', LPAD(seq, 6, '0')), 'FV', seq, '2024-03-15 10:00:00', '2403', "
                     "0, CONCAT('C', seq MOD 50), IF(seq MOD 10 = 0, 3, 1), 0 FROM seq_1_to_%1")
          .arg(kDocumentos),
      QStringLiteral("INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, Cant, ValorUnit, IVA) SELECT "
                     "CONCAT('B', LPAD(seq, 6, '0'), '-', n), CONCAT('B', LPAD(seq, 6, '0')), n, n, 1000 + seq, "
                     "IF(n = 1, 0.19, 0) FROM seq_1_to_%1 JOIN (SELECT 1 n UNION SELECT 2) d")
          .arg(kDocumentos),
      // The split sales: 1 x 1000+seq at 19 % and 2 x 1000+seq, paid 1000 by card, the rest in cash.
      QStringLiteral("INSERT INTO documentossal_fp (ID, IdDoc, FormaPago, Valor) SELECT CONCAT('B', LPAD(seq, 6, '0'), "
                     "'-', f), CONCAT('B', LPAD(seq, 6, '0')), f, IF(f = 4, 1000, (1000 + seq) * 3.19 - 1000) FROM "
                     "seq_1_to_%1 JOIN (SELECT 1 f UNION SELECT 4) d WHERE seq MOD 10 = 0")
          .arg(kDocumentos),
  };
}

// What the posting wrote, undone, so the client replays on the same data.
// The counters go on: the environment still holds numbers it drew ahead.
const QStringList kDeshacer{
    QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"), QStringLiteral("DELETE FROM diario"),
    QStringLiteral("DELETE FROM transacciones"), QStringLiteral("UPDATE documentossalida SET Transaccion = NULL"),
    QStringLiteral("SET FOREIGN_KEY_CHECKS = 1")};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!bench::Preparar(ed, cn, QStringLiteral("mysql"), {}) ||
      !bench::EmpresaNueva(ed, kBase, OpcionesEmpresa{2024, false}, Documentos()))
    return 1;
  const auto sesion = std::make_shared<Sesion>(&ed);
  Sesion& s = *sesion;
  s.SucursalActiva = 1;
  s.CajaActiva = 1;
  s.MesActivo = QStringLiteral("2403");
  s.PrefijoDocumentos = QStringLiteral("B");
  s.FechaPrograma = QDate(2024, 3, 15);
  ZbtVistas vistas(s);
  auto vista = vistas.IdSql(ed, QStringLiteral("06ContabDS"), QStringLiteral("VISTA"));
  vista->setParametro(QStringLiteral("INCLUIR = NORMAL"));
  if (!vistas.ABRIR(ed, vista) || vista->Rs1->recordCount() != kDocumentos) {
    std::fprintf(stderr, "the day's view: %s\n", qPrintable(ed.LastErrorDesc()));
    return 1;
  }
  auto rs = vista->Rs1;

  ZbtADO registro;  // reads the server's log, outside it
  zbt::ado::ConexionPtr cnRegistro;
  bench::Preparar(registro, cnRegistro, kBase, {});

  cContabilidad c(ed, sesion);
  c.PREPARAR();
  int errores = 0;
  auto contabilizar = [&] {
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
      bool ok = true;
      c.ContabDoc(rs, QStringLiteral("SALIDAS"), ok, true);
      if (!ok || c.ErrorNum() != 0) ++errores;
    }
  };
  // Timed without the server's log; then run again, logged, for the statements.
  QElapsedTimer t;
  t.start();
  contabilizar();
  const double msPosteo = t.nsecsElapsed() / 1e6;
  const QString saldo = ed.Formula(QStringLiteral("(SELECT COUNT(*) FROM (SELECT CodTransaccion FROM diario GROUP BY "
                                                  "CodTransaccion HAVING SUM((Debito - Credito) * Cambio) <> 0) x)"))
                            .toString();
  const QString vales = ed.Formula(QStringLiteral("(SELECT COUNT(*) FROM transacciones WHERE Ok = -1)")).toString();
  for (const QString& sql : kDeshacer) ed.ExecuteSQL(sql);
  QTemporaryDir carpeta;
  const QString ruta = carpeta.filePath(QStringLiteral("sentencias.sql"));
  const long sentencias = bench::RegistrarSentencias(registro, ruta, [&] { contabilizar(); });
  for (const QString& sql : kDeshacer) ed.ExecuteSQL(sql);
  const double msCliente = bench::ClienteArchivo(kBase, ruta);

  std::printf("documents not posted: %d, unbalanced vouchers: %s, Ok vouchers: %s\n", errores, qPrintable(saldo),
              qPrintable(vales));
  std::printf("posting_ms: %.0f ms\n", msPosteo);
  std::printf("posting_client_replay_ms: %.0f ms\n", msCliente);
  std::printf("posting_documents_per_second: %.0f docs/s\n", kDocumentos * 1000.0 / msPosteo);
  std::printf("posting_statements_per_document: %.1f statements\n", double(sentencias) / kDocumentos);
  // The data environment's own cost per statement, for scale.
  QElapsedTimer tv;
  tv.start();
  for (int i = 0; i < 2000; ++i) ed.ExecuteSQL(QStringLiteral("DO 1"));
  const double msVacia = tv.nsecsElapsed() / 1e6 / 2000;
  tv.restart();
  for (int i = 0; i < 2000; ++i) ed.OpenRS(QStringLiteral("SELECT 1 x"));
  const double msLectura = tv.nsecsElapsed() / 1e6 / 2000;
  std::printf("posting_environment_statement_ms: %.3f ms (read %.3f ms)\n", msVacia, msLectura);
  std::printf("posting_vs_client: %.2f x\n", msPosteo / msCliente);
  registro.ExecuteSQL(QStringLiteral("DROP DATABASE ") + kBase);
  return errores == 0 ? 0 : 1;
}
