// Saving a line in the counter-sales item dialog, opened over a sale ticket
// by the documents window: the Save command as the user presses it (the
// line's rules, its statement, the document's subtotals recomputed and its
// items read again). The save of line 10 and of line 300 of a ticket, each
// measured over 15 saves of that line (the line is taken away again between
// them with the test's own statement, so the document keeps its length), in
// three rounds that take turns between the two lengths, so a change of the
// machine's load in the run falls on both.
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

#include <cstdio>

#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/items/FrmItemsCT.h"
#include "ZerbatSQL/sesion/ParametrosGenerales.h"
#include "bench/support/Arranque.h"
#include "bench/support/DialogoItemsBench.h"
#include "bench/support/EmpresaBench.h"
#include "bench/support/SesionBench.h"

using zbt::ado::ZbtADO;
namespace bench = zbt::bench;

namespace {

constexpr int kVeces = 15;
constexpr int kRondas = 3;
const QString kBase = QStringLiteral("zbt_bench_items_guardar");
const QString kMes = QStringLiteral("2603");

QStringList Empresa() {
  return {
      QStringLiteral("UPDATE comprobantes SET ManejaIVA = -1 WHERE IdComprobante = 'TV'"),
      QStringLiteral("UPDATE parametros SET Valor = '0.1' WHERE Variable IN ('MAXDESNAL', 'MAXDESIMP')"),
      QStringLiteral("INSERT INTO productos (IdProd, NomProd, Marca, Referencia, CodBarras, IVA, Activo) SELECT "
                     "CONCAT('P', LPAD(seq, 6, '0')), CONCAT('PRODUCTO ', seq), 'MARCA', '', CONCAT('770', LPAD(seq, 9, '0')), 1, -1 "
                     "FROM seq_1_to_20000"),
      QStringLiteral("INSERT INTO preciob (CodProducto, PrecioVenta01) SELECT CONCAT('P', LPAD(seq, 6, '0')), 100 FROM seq_1_to_20000"),
      QStringLiteral("INSERT INTO costos (CodProducto, CostoVal) SELECT CONCAT('P', LPAD(seq, 6, '0')), 50 FROM seq_1_to_20000"),
      QStringLiteral("INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP) SELECT 0, '%1', "
                     "CONCAT('P', LPAD(seq, 6, '0')), 1000, 0 FROM seq_1_to_20000")
          .arg(kMes),
      QStringLiteral("INSERT INTO terceros (IdTercero, Nombre) VALUES ('900100', 'CLIENTE')"),
      QStringLiteral("INSERT INTO clientes (IdCliente, Plazo, TipoCliente) VALUES ('900100', 0, 1)"),
      QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, FormaPago, Mes, Puesto) VALUES "
                     "('01-9', 'TV', '9', '900100', 1, '%1', 0)")
          .arg(kMes),
  };
}

// The ticket's first lines - 1 lines, from the test's own statement.
QString Lineas(int n) {
  return QStringLiteral("INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir, IVA) "
                        "SELECT CONCAT('01-9-', seq + 100000), '01-9', seq + 100000, CONCAT('P', LPAD(seq, 6, '0')), 1, 100, 0, 0.19 "
                        "FROM seq_1_to_%1")
      .arg(n);
}

// kVeces saves of line n of the ticket, in the dialog up, added to ms.
void Guardar(FrmItemsCT& d, ZbtADO& ed, int n, std::vector<double>& ms) {
  ed.ExecuteSQL(QStringLiteral("DELETE FROM itemssalidas"));
  if (n > 1) ed.ExecuteSQL(Lineas(n - 1));
  for (int i = 0; i < kVeces; ++i) {
    d.cmdBD_Click(6);
    d.cmdBD_Click(4);
    d.txtCodigo->setText(QStringLiteral("P%1").arg(n + 1000 + i, 6, 10, QLatin1Char('0')));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(d.txtCodigo, &enter);
    d.Campos[2]->setTexto(QStringLiteral("2"));
    d.Campos[3]->setTexto(QStringLiteral("100"));
    QElapsedTimer t;
    t.start();
    d.cmdBD_Click(7);
    ms.push_back(bench::Ms(t));
    if (d.ItemNuevo) std::fprintf(stderr, "line %d not saved\n", n);
    ed.ExecuteSQL(QStringLiteral("DELETE FROM itemssalidas WHERE Orden < 100000"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::Arranque arranque(argc, argv, zbt::ui::Answer::Yes);
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!bench::Preparar(ed, cn, QStringLiteral("mysql"), {}) ||
      !bench::EmpresaNueva(ed, kBase, OpcionesEmpresa{2026, false}, Empresa()))
    return 1;
  // The company's parameters as a login reads them, then the user at work.
  Sesion* sesion = bench::SesionConParametros(ed);
  if (!sesion) return 1;
  bench::UsuarioGerente(*sesion, kMes);
  sesion->RegimenEmpresa = QStringLiteral("COMUN");

  double linea10 = 0, linea300 = 0;
  const bool abierto = bench::EnDialogoItems<FrmItemsCT>(ed, QStringLiteral("FORMS03"), QStringLiteral("P0315"), [&](FrmItemsCT& d) {
    std::vector<double> ms10, ms300;
    for (int r = 0; r < kRondas; ++r) {
      Guardar(d, ed, 10, ms10);
      Guardar(d, ed, 300, ms300);
    }
    linea10 = bench::Mediana(ms10);
    linea300 = bench::Mediana(ms300);
    d.cmdBD_Click(6);
    d.cmdBD_Click(8);
  });
  if (!abierto) return 1;

  std::printf("items_guardar_linea_10: %.2f ms\n", linea10);
  std::printf("items_guardar_linea_300: %.2f ms\n", linea300);
  std::printf("items_guardar_300_sobre_10: %.2f x\n", linea300 / linea10);
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(kBase));
  return 0;
}
