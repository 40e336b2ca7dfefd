// The accounts of a balance workbook: 5,000 accounts written into a copy of
// the built-in template and saved in place (only the parts touched are
// rewritten), beside the same cells written into a new workbook and saved
// with saveAs. The accounts carry their nature and currency, so no account
// asks the database anything: what is timed is the workbook work.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include "ZerbatSQL/accounting/LibroBalance.h"
#include "bench/support/Arranque.h"
#include "ZerbatSQL/contexto/Recursos.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/data/CrearRsLista.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/workbook/Workbook.h"

namespace {

constexpr int kCuentas = 5000;
constexpr int kVeces = 5;

zbt::recordset::RecordsetPtr Cuentas() {
  auto rs = CrearRsLista(QStringLiteral("Codigo TEXTO; Descripcion TEXTO; NaturalezaCta TEXTO; Moneda NUMERO; Debitos NUMERO; "
                                        "Creditos NUMERO; SaldoDeb NUMERO; SaldoCre NUMERO"),
                         QString());
  for (int i = 0; i < kCuentas; ++i) {
    rs->addNew();
    const double saldo = 1000.25 + i;
    const QVariant valores[] = {QStringLiteral("%1").arg(110505 + i * 7, 8, 10, QLatin1Char('0')),
                                QStringLiteral("CUENTA %1 'de prueba'").arg(i),
                                i % 2 ? QStringLiteral("CREDITO") : QStringLiteral("DEBITO"), 1, saldo, 0.0, saldo, -saldo};
    for (int c = 0; c < 8; ++c) rs->setValue(c, valores[c]);
    rs->update();
  }
  rs->updateBatch();
  return rs;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir carpeta;
  QByteArray plantilla;
  if (!carpeta.isValid() || !LeerRecursoBytes(plantilla, QStringLiteral("balance"), QStringLiteral("PLANTILLAS"))) return 1;
  const QString rutaPlantilla = carpeta.filePath(QStringLiteral("Balance.xlsx"));
  QFile f(rutaPlantilla);
  if (!f.open(QIODevice::WriteOnly) || f.write(plantilla) != plantilla.size()) return 1;
  f.close();
  zbt::ado::ZbtADO ed;  // never connected: the accounts ask nothing
  Sesion s(&ed);
  const auto cuentas = Cuentas();

  std::vector<double> enPlantilla, nuevo;
  for (int vez = 0; vez < kVeces; ++vez) {
    QElapsedTimer t;
    t.start();
    const QString copia = carpeta.filePath(QStringLiteral("copia.xlsx"));
    QFile::remove(copia);
    QFile::copy(rutaPlantilla, copia);
    auto libro = zbt::workbook::Workbook::open(copia);
    if (!libro) return 1;
    EscribirSaldosCuentas(ed, s, cuentas->clone(), *libro->findSheet(QStringLiteral("SaldosCuentas")));
    if (!libro->save()) return 1;
    enPlantilla.push_back(t.nsecsElapsed() / 1e9);

    t.restart();
    zbt::workbook::Workbook otro;
    EscribirSaldosCuentas(ed, s, cuentas->clone(), *otro.addSheet(zbt::workbook::SheetPosition::Last, QStringLiteral("SaldosCuentas")));
    if (!otro.saveAs(carpeta.filePath(QStringLiteral("nuevo.xlsx")))) return 1;
    nuevo.push_back(t.nsecsElapsed() / 1e9);
  }
  const double a = zbt::bench::Mediana(enPlantilla), b = zbt::bench::Mediana(nuevo);
  std::printf("accounts: %d, runs: %d (medians)\n", kCuentas, kVeces);
  std::printf("balance_template_s: %.3f s\n", a);
  std::printf("balance_new_workbook_s: %.3f s\n", b);
  std::printf("balance_vs_new: %.2f x\n", a / b);
  return 0;
}
