// AprobarDoc and AprobarMes on one month of 200,000 item lines and 50,000
// journal lines, run by the script engine on the data environment, against the
// same statements sent by the mariadb client in one transaction. Each run
// recomputes the whole month, so every run does the same work; the best of
// three of each, interleaved, after one warm-up. Prints the times and the ratios.
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/scripts/Scripts.h"
#include "bench/support/EmpresaBench.h"
#include "bench/support/ServidorBench.h"

using zbt::ado::ZbtADO;

namespace {

constexpr int kDocumentos = 4000;         // 2,000 entries and 2,000 exits
constexpr int kItemsPorDocumento = 50;    // 200,000 item lines
constexpr int kTransacciones = 10000;
constexpr int kLineasPorTransaccion = 5;  // 50,000 journal lines

// Branch 2 with points 4 and 5; every document and transaction in month 2603.
QStringList Mes() {
  const int mitad = kDocumentos / 2;
  return {
      "SET FOREIGN_KEY_CHECKS = 0",
      "REPLACE INTO sucursales (IdSucursal, Nombre) VALUES (2, 'Centro')",
      "REPLACE INTO puestos (IdPuesto, Nombre, Sucursal) VALUES (4, 'Caja 4', 2), (5, 'Caja 5', 2)",
      "REPLACE INTO comprobantes (IdComprobante, ManejaKardex, IncluirVI, ManejaPendientes) VALUES "
      "('K1', -1, -1, 0), ('K2', -1, 0, -1), ('CC', 0, 0, 0)",
      "INSERT INTO productos (IdProd, NomProd) SELECT CONCAT('P', seq), CONCAT('Producto ', seq) FROM seq_1_to_2000",
      QString("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Fecha, Mes, Puesto) "
              "SELECT CONCAT('E', seq), IF(seq MOD 2, 'K1', 'K2'), seq, '2026-03-01' + INTERVAL seq MOD 28 DAY, "
              "'2603', 4 + seq MOD 2 FROM seq_1_to_%1").arg(mitad),
      QString("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Fecha, Mes, Puesto) "
              "SELECT CONCAT('S', seq), 'K1', seq, '2026-03-01' + INTERVAL seq MOD 28 DAY, '2603', 4 + seq MOD 2 "
              "FROM seq_1_to_%1").arg(mitad),
      QString("INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, Cant, Recibido) "
              "SELECT CONCAT('E', d.seq, '-', i.seq), CONCAT('E', d.seq), i.seq, "
              "CONCAT('P', 1 + (d.seq * 31 + i.seq) MOD 2000), 1 + i.seq MOD 7, i.seq MOD 5 "
              "FROM seq_1_to_%1 d JOIN seq_1_to_%2 i").arg(mitad).arg(kItemsPorDocumento),
      QString("INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, Entregado) "
              "SELECT CONCAT('S', d.seq, '-', i.seq), CONCAT('S', d.seq), i.seq, "
              "CONCAT('P', 1 + (d.seq * 17 + i.seq) MOD 2000), 1 + i.seq MOD 3, 0 "
              "FROM seq_1_to_%1 d JOIN seq_1_to_%2 i").arg(mitad).arg(kItemsPorDocumento),
      QString("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes, Sucursal, Documento, Ok) "
              "SELECT CONCAT('T', seq), 'CC', seq, '2026-03-01' + INTERVAL seq MOD 28 DAY, '2603', 2, "
              "IF(seq <= %2, CONCAT('E', seq), ''), -1 FROM seq_1_to_%1").arg(kTransacciones).arg(mitad),
      // Four debit lines and one credit line that balances them.
      QString("INSERT INTO diario (Asiento, CodTransaccion, Cuenta, Debito, Credito, Cambio) "
              "SELECT CONCAT('T', t.seq, '-', l.seq), CONCAT('T', t.seq), CONCAT('1105', LPAD(1 + (t.seq + l.seq) MOD 60, 2, '0')), "
              "IF(l.seq < 5, 10.25 * l.seq, 0), IF(l.seq = 5, 102.5, 0), 1 "
              "FROM seq_1_to_%1 t JOIN seq_1_to_%2 l").arg(kTransacciones).arg(kLineasPorTransaccion),
      "SET FOREIGN_KEY_CHECKS = 1",
  };
}

struct Corrida {
  const char* nombre;
  QStringList valores;
};

// The statements of one generated run, as the client gets them: one transaction.
QString TextoCliente(const Script& s) {
  QStringList partes{QStringLiteral("START TRANSACTION")};
  for (const auto& st : s.Sentencias) partes << st.texto.trimmed().chopped(st.texto.trimmed().endsWith(';') ? 1 : 0);
  partes << QStringLiteral("COMMIT");
  return partes.join(QStringLiteral(";\n")) + QStringLiteral(";");
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString base = QStringLiteral("zbt_bench_approval");
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  OpcionesEmpresa opciones;
  opciones.anio = 2026;
  if (!zbt::bench::Preparar(ed, cn, QStringLiteral("mysql"), {}) || !zbt::bench::EmpresaNueva(ed, base, opciones, Mes()))
    return 1;
  Sesion sesion(&ed);
  sesion.SucursalActiva = 2;
  sesion.MesActivo = QStringLiteral("2603");

  const Corrida corridas[] = {
      // The month first: the document's run then recomputes a month that is
      // wholly pre-approved.
      {"aprobarmes", {"ACCION = AP", "SW = -1"}},
      {"aprobardoc", {"IDDOC = E1", "ACCION = AP", "SW = -1"}},
  };
  Scripts motor(sesion);
  int fallo = 0;
  for (const auto& c : corridas) {
    auto s = motor.IdScr(c.nombre == QLatin1String("aprobardoc") ? "AprobarDoc" : "AprobarMes", "RES", "");
    for (const auto& v : c.valores) s->setParametro(v);
    if (!s->Ok || !motor.GenerarSQL(*s)) return 2;
    const QString cliente = TextoCliente(*s);
    double mejorMotor = 1e18, mejorCliente = 1e18;
    for (int vuelta = 0; vuelta < 4; ++vuelta) {
      bool ok = false;
      QElapsedTimer t;
      t.start();
      const QString informe = s->Ejecutar(ed, ok);
      const double ms = t.nsecsElapsed() / 1e6;
      if (!ok) {
        std::fprintf(stderr, "%s\n%d %s\n", qPrintable(informe), int(ed.LastErrorNumber()), qPrintable(ed.LastErrorDesc()));
        return 3;
      }
      const double msCliente = zbt::bench::Cliente(base, cliente);
      if (vuelta == 0) continue;  // warm-up
      mejorMotor = std::min(mejorMotor, ms);
      mejorCliente = std::min(mejorCliente, msCliente);
    }
    std::printf("%s_ms: %.1f ms\n", c.nombre, mejorMotor);
    std::printf("%s_mariadb_client_ms: %.1f ms\n", c.nombre, mejorCliente);
    std::printf("%s_vs_client: %.2f ratio\n", c.nombre, mejorMotor / mejorCliente);
    if (mejorMotor > 1.2 * mejorCliente) fallo = 4;
  }
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(base));
  return fallo;
}
