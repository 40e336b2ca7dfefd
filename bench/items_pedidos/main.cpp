// Saving one line of a customer order of 1,000 lines in the order item
// dialog, opened by the documents window: the Save command as the user
// presses it (the counter, the statement, the document's subtotals and its
// items read again), beside the same statements (taken from the server's
// log of one save) run by the mariadb client. Each round saves the line 15
// times through the dialog and 15 times through the client, taking turns,
// and takes the line away again between saves with the bench's own
// statement, so the order keeps its length; three rounds.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>

#include "ZerbatSQL/items/FrmItemsPC.h"
#include "bench/support/Arranque.h"
#include "bench/support/DialogoItemsBench.h"
#include "bench/support/EmpresaBench.h"
#include "bench/support/RegistroServidor.h"
#include "bench/support/SesionBench.h"

using zbt::ado::ZbtADO;
namespace bench = zbt::bench;

namespace {

constexpr int kVeces = 15;
constexpr int kRondas = 3;
const QString kBase = QStringLiteral("zbt_bench_items_pedidos");
const QString kMes = QStringLiteral("2603");
const QString kQuitar = QStringLiteral("DELETE FROM itemssalidas WHERE Orden < 100000");

QStringList Empresa() {
  return {
      QStringLiteral("INSERT INTO productos (IdProd, NomProd, Marca, Referencia, CodBarras, UndEmpaque, Activo) SELECT "
                     "CONCAT('P', LPAD(seq, 6, '0')), CONCAT('PRODUCTO ', seq), 'MARCA', '', CONCAT('770', LPAD(seq, 9, '0')), 12, -1 "
                     "FROM seq_1_to_2000"),
      QStringLiteral("INSERT INTO preciob (CodProducto, PrecioVenta01) SELECT CONCAT('P', LPAD(seq, 6, '0')), 590 FROM seq_1_to_2000"),
      QStringLiteral("INSERT INTO terceros (IdTercero, Nombre) VALUES ('900100', 'CLIENTE')"),
      QStringLiteral("INSERT INTO clientes (IdCliente, Plazo, TipoCliente) VALUES ('900100', 0, 1)"),
      QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, FormaPago, Mes, Puesto) VALUES "
                     "('01-9', 'PD', '9', '900100', 1, '%1', 0)")
          .arg(kMes),
      // 999 lines: the line saved is the 1,000th.
      QStringLiteral("INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, UndEmp) "
                     "SELECT CONCAT('01-9-', seq + 100000), '01-9', seq + 100000, CONCAT('P', LPAD(seq, 6, '0')), 1, 590, 12 "
                     "FROM seq_1_to_999"),
  };
}

double GuardarDialogo(FrmItemsPC& d, int i) {
  d.cmdBD_Click(4);
  d.txtCodigo->setText(QStringLiteral("P%1").arg(1000 + i, 6, 10, QLatin1Char('0')));
  d.EstaEnLista(d.txtCodigo->text(), {});
  d.txtCampo[1]->setText(QStringLiteral("2"));
  d.txtCampo[2]->setText(QStringLiteral("590"));
  QElapsedTimer t;
  t.start();
  d.cmdBD_Click(7);
  const double ms = bench::Ms(t);
  if (d.EnNuevo) std::fprintf(stderr, "line not saved\n");
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  bench::Arranque arranque(argc, argv, zbt::ui::Answer::Yes);
  ZbtADO ed, registro;
  zbt::ado::ConexionPtr cn, cnRegistro;
  if (!bench::Preparar(ed, cn, QStringLiteral("mysql"), {}) ||
      !bench::EmpresaNueva(ed, kBase, OpcionesEmpresa{2026, false}, Empresa()) ||
      !bench::Preparar(registro, cnRegistro, kBase, {}))
    return 1;
  Sesion* sesion = bench::SesionConParametros(ed);
  if (!sesion) return 1;
  bench::UsuarioGerente(*sesion, kMes);

  QTemporaryDir carpeta;
  const QString guion = carpeta.filePath(QStringLiteral("guardar.sql"));
  double dialogo = 0, cliente = 0;
  long sentencias = 0;
  const bool abierto = bench::EnDialogoItems<FrmItemsPC>(ed, QStringLiteral("FORMS03"), QStringLiteral("P0320"), [&](FrmItemsPC& d) {
    // The statements of one save, as the server took them.
    sentencias = bench::RegistrarSentencias(registro, guion, [&] { GuardarDialogo(d, 999); });
    registro.ExecuteSQL(kQuitar);
    std::vector<double> msDialogo, msCliente;
    for (int r = 0; r < kRondas; ++r)
      for (int i = 0; i < kVeces; ++i) {
        msDialogo.push_back(GuardarDialogo(d, i));
        registro.ExecuteSQL(kQuitar);
        msCliente.push_back(bench::ClienteArchivo(kBase, guion));
        registro.ExecuteSQL(kQuitar);
      }
    dialogo = bench::Mediana(msDialogo);
    cliente = bench::Mediana(msCliente);
    d.cmdBD_Click(8);
  });
  if (!abierto) return 1;

  std::printf("items_pedidos_sentencias: %ld\n", sentencias);
  std::printf("items_pedidos_guardar_linea_1000: %.2f ms\n", dialogo);
  std::printf("items_pedidos_cliente_mariadb: %.2f ms\n", cliente);
  std::printf("items_pedidos_dialogo_sobre_cliente: %.2f x\n", dialogo / cliente);
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(kBase));
  return 0;
}
