// The balance the credit control of a sale reads for its client, over a
// ledger of 2,000,000 journal lines of 10,000 clients: both shapes of the
// query (a new document, and an edited one that takes off its own posting)
// for 300 clients, run by the program and, the same statements from one
// script, by the mariadb client (its start included), five rounds, the
// median kept. The plan of the query
// must use the index on diario.Tercero.
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

#include "ZerbatSQL/documents/PlanCartera.h"
#include "bench/support/Arranque.h"
#include "bench/support/EmpresaBench.h"
#include "bench/support/ServidorBench.h"
#include "bench/support/Turnos.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::ado::ZbtADO;

namespace {

const QString kBase = QStringLiteral("zbt_bench_credito");
constexpr int kClientes = 10000, kConsultas = 300, kRondas = 5;

// 200,000 approved sales and receipts of 10 lines each: the client's
// receivable line and the counter lines, every client with about 200 lines.
const QStringList kLibro{
    QStringLiteral("INSERT INTO terceros (IdTercero, Nombre) SELECT CONCAT('C', LPAD(seq, 5, '0')), CONCAT('Cliente ', seq) "
                   "FROM seq_1_to_%1").arg(kClientes),
    QStringLiteral("INSERT INTO clientes (IdCliente, Plazo, Cupo) SELECT CONCAT('C', LPAD(seq, 5, '0')), 30, 1000000 FROM "
                   "seq_1_to_%1").arg(kClientes),
    QStringLiteral("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes, Ok, Anulado) SELECT "
                   "CONCAT('T-', seq), IF(seq MOD 4 = 0, 'RC', 'FV'), seq, '2026-06-30' - INTERVAL seq MOD 180 DAY, '2606', "
                   "IF(seq MOD 50 = 0, 0, -1), IF(seq MOD 97 = 0, -1, 0) FROM seq_1_to_200000"),
    QStringLiteral("ANALYZE TABLE diario, transacciones, puc, subcuentas"),
};

// The journal in four parts of 500,000 lines (one transaction each).
QStringList Diario() {
  QStringList partes;
  for (int parte = 0; parte < 4; ++parte)
    partes << QStringLiteral("INSERT INTO diario (CodTransaccion, Asiento, Orden, Cuenta, Tercero, Debito, Credito, Cambio) "
                             "SELECT CONCAT('T-', 1 + n DIV 10), CONCAT('T-', 1 + n DIV 10, '-', n MOD 10), n MOD 10, "
                             "ELT(1 + n MOD 5, '130505', '413536', '130505', '240801', '110505'), "
                             "CONCAT('C', LPAD(1 + (n * 7919) MOD %1, 5, '0')), IF(n MOD 2, 1000 + n MOD 9000, 0), "
                             "IF(n MOD 2, 0, 500 + n MOD 7000), 1 FROM (SELECT seq + %2 n FROM seq_0_to_499999) s")
                  .arg(kClientes)
                  .arg(parte * 500000);
  return partes;
}

QString Cliente(int i) { return QStringLiteral("C%1").arg(1 + (i * 37) % kClientes, 5, 10, QLatin1Char('0')); }

// The query of client i in the shape asked for.
QString Consulta(int i, bool nuevo) {
  DocumentoCredito doc;
  doc.TablaPri = QStringLiteral("documentossalida");
  doc.esNuevo = nuevo;
  doc.tipoDoc = QStringLiteral("FV");
  doc.numero = CampoCabecera{0, QString::number(10 + i * 4)};
  return ConsultaSaldoCartera(Cliente(i), doc);
}

// The program's time for every query of a shape, each row read.
double Programa(ZbtADO& ed, bool nuevo, double& suma) {
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < kConsultas; ++i) {
    const auto rs = ed.OpenRS(Consulta(i, nuevo));
    if (rs && rs->recordCount() > 0) {
      rs->moveFirst();
      suma += rs->value(u"Saldo").toDouble();
    }
  }
  return zbt::bench::Ms(t);
}

double Cliente(const QString& guion) { return zbt::bench::Cliente(kBase, {}, guion); }

// The key the server's plan uses on the journal (d).
QString LlaveDiario(ZbtADO& ed, bool nuevo) {
  const auto rs = ed.OpenRS(QStringLiteral("EXPLAIN ") + Consulta(0, nuevo));
  if (!rs) return QStringLiteral("<error>");
  QStringList llaves;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext())
    if (rs->value(u"table").toString() == QLatin1String("d")) llaves << rs->value(u"key").toString();
  return llaves.join(QLatin1Char(','));
}

}  // namespace

int main(int argc, char** argv) {
  zbt::bench::Arranque inicio(argc, argv);
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  double segundosCarga = 0;
  if (!zbt::bench::EmpresaCargada(ed, cn, kBase, OpcionesEmpresa{}, kLibro.mid(0, 3) + Diario() + kLibro.mid(3), &segundosCarga))
    return 2;
  const long lineas = ed.Formula(QStringLiteral("SELECT COUNT(*) FROM diario")).toLongLong();

  QTemporaryDir dir;
  double razon[2] = {}, programa[2] = {}, cliente[2] = {};
  QString llave[2];
  int salida = 0;
  for (const bool nuevo : {true, false}) {
    const int k = nuevo ? 0 : 1;
    const QString guion = dir.filePath(QStringLiteral("saldo%1.sql").arg(k));
    QStringList consultas;
    for (int i = 0; i < kConsultas; ++i) consultas << Consulta(i, nuevo);
    if (!zbt::bench::EscribirGuion(guion, consultas)) return 3;
    double suma = 0;
    const zbt::bench::Turnos t =
        zbt::bench::EnTurnos(kRondas, [&] { return Programa(ed, nuevo, suma); }, [&] { return Cliente(guion); });
    programa[k] = t.Programa();
    cliente[k] = t.Cliente();
    razon[k] = t.Razon();
    llave[k] = LlaveDiario(ed, nuevo);
    if (razon[k] > 1.2) salida = 5;
    if (!llave[k].split(QLatin1Char(',')).contains(QStringLiteral("Tercero"))) salida = 6;
  }
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(kBase));

  std::printf("journal_lines: %ld\n", lineas);
  std::printf("clients: %d\n", kClientes);
  std::printf("load: %.1f s\n", segundosCarga);
  const char* formas[] = {"new", "edited"};
  for (int k = 0; k < 2; ++k) {
    std::printf("explain_key_%s: %s\n", formas[k], qPrintable(llave[k]));
    std::printf("program_%s: %.3f ms per query\n", formas[k], programa[k] / kConsultas);
    std::printf("client_%s: %.3f ms per query\n", formas[k], cliente[k] / kConsultas);
    std::printf("ratio_%s: %.2f\n", formas[k], razon[k]);
  }
  return salida;
}
