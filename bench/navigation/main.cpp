// The record toolbar moving through a master-detail definition: 1,000
// "Registro Siguiente" over masters of 20 detail lines each, every move
// showing the record, binding its detail rows and filling its subtotal
// boxes from the subtotal query. Beside it, the detail and subtotal queries
// of the same records alone through OpenRS in the same run.
#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "bench/support/ServidorBench.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/LectorDefinicion.h"

using zbt::ado::ZbtADO;

namespace {

// Times a record toolbar stepping through a master-detail form and, as a yardstick, the detail and
// subtotal queries of the same records sent straight through the data environment. The server is
// first filled with one master more than there are moves, since opening already stands on the
// first record. Both sides run on one connection and take turns, and each keeps its fastest round.
// A negative time means the expected rows were not there and ends the program with an exit code of
// its own.
constexpr int kMovimientos = 1000;
constexpr int kLineas = 20;
const QString kBase = QStringLiteral("zbt_bench_navigation");
// Consultas sends this same select list with the key written in, so a change here has to be made
// there too or the two sides stop doing equal work.
const QString kSubtotales =
    QStringLiteral("SELECT 0, SUM(Cantidad), SUM(Cantidad * Valor) FROM lineas WHERE Pedido = |'IDRS'|");

// The statements depend on their order: the drop clears tables left by a run that ended early,
// then come the tables, then the rows. The seq_1_to_N tables come from MariaDB's Sequence engine.
QStringList Sentencias() {
  return {QStringLiteral("DROP TABLE IF EXISTS pedidos, lineas"),
          QStringLiteral("CREATE TABLE pedidos (Pedido VARCHAR(20) PRIMARY KEY, Cliente VARCHAR(60), Fecha DATETIME, "
                         "Total DECIMAL(14,2), Activo TINYINT(1), Nota VARCHAR(100)) ENGINE=InnoDB"),
          QStringLiteral("CREATE TABLE lineas (Linea INT PRIMARY KEY, Pedido VARCHAR(20), Producto VARCHAR(60), "
                         "Cantidad DECIMAL(12,3), Valor DECIMAL(14,2), KEY (Pedido)) ENGINE=InnoDB"),
          QStringLiteral("INSERT INTO pedidos SELECT CONCAT('P', LPAD(seq, 6, '0')), CONCAT('Cliente ', seq), "
                         "'2024-01-01 08:00:00' + INTERVAL seq MINUTE, seq * 1.5, IF(seq MOD 2, -1, 0), "
                         "IF(seq MOD 3, NULL, 'nota') FROM seq_1_to_%1")
              .arg(kMovimientos + 1),
          QStringLiteral("INSERT INTO lineas SELECT seq, CONCAT('P', LPAD((seq - 1) DIV %1 + 1, 6, '0')), "
                         "CONCAT('Producto ', seq), seq MOD 7 + 1, seq MOD 100 + 0.25 FROM seq_1_to_%2")
              .arg(kLineas)
              .arg((kMovimientos + 1) * kLineas)};
}

// Parses a two-section definition, pedidos as master and lineas as detail, and then sets the
// subtotal fields directly on the result. Gives back null when the text does not parse, which
// Navegar turns into -1.
zbt::app::cFormularioPtr Definicion() {
  const QString texto = QStringLiteral(
      "[GENERAL]\r\nIdForm = BENCH\r\nTitulo = Pedidos\r\n[FINSECCION]\r\n"
      "[SECCION1]\r\nObjetoSQL = pedidos\r\nTipo_Obj_SQL = SQL\r\nTabla = pedidos\r\nLlave = Pedido\r\n"
      "VerFormPred = -1\r\nTieneDetalles = -1\r\nNomCampoPri = Pedido\r\nNomCampoSec = Pedido\r\n"
      "SQL = SELECT * FROM pedidos ORDER BY Pedido\r\n"
      "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ Posicion ¬ AnchoCmp ¬ Tipo ¬ Origen\r\n"
      "Cmp0 = 0 ¬ Pedido ¬ Pedido ¬ N:1:1-20 ¬ 1500 ¬ Texto ¬ Llave\r\n"
      "Cmp1 = 1 ¬ Cliente ¬ Cliente ¬ N:1:31-40 ¬ 4000 ¬ Texto ¬ Index\r\n"
      "Cmp2 = 2 ¬ Fecha ¬ Fecha ¬ N:2:1-20 ¬ 1500 ¬ Fecha ¬ Index\r\n"
      "Cmp3 = 3 ¬ Total ¬ Total ¬ N:2:31-20 ¬ 1500 ¬ Numero ¬ Index\r\n"
      "Cmp4 = 4 ¬ Activo ¬ Activo ¬ N:3:1-20 ¬ 600 ¬ Logico ¬ Index\r\n"
      "Cmp5 = 5 ¬ Nota ¬ Nota ¬ N:3:31-40 ¬ 4000 ¬ Texto ¬ Index\r\n[FINSECCION]\r\n"
      "[SECCION2]\r\nObjetoSQL = lineas\r\nTipo_Obj_SQL = lineas\r\nTabla = lineas\r\nLlave = Linea\r\n"
      "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ AnchoCmp ¬ Tipo ¬ Origen\r\n"
      "Cmp0 = 0 ¬ Linea ¬ Linea ¬ 600 ¬ Numero ¬ Llave\r\nCmp1 = 1 ¬ Pedido ¬ Pedido ¬ 0 ¬ Texto ¬ Index\r\n"
      "Cmp2 = 2 ¬ Producto ¬ Producto ¬ 3000 ¬ Texto ¬ Index\r\nCmp3 = 3 ¬ Cantidad ¬ Cantidad ¬ 1200 ¬ Numero ¬ Index\r\n"
      "Cmp4 = 4 ¬ Valor ¬ Valor ¬ 1500 ¬ Numero ¬ Index\r\n[FINSECCION]\r\n");
  auto f = zbt::app::LeerDefinicionTexto(texto, QStringLiteral("BENCH"));
  if (!f) return f;
  f->QueryST = kSubtotales;
  f->TieneST = true;
  f->ClnRsST = {{0, 3, QStringLiteral("Cantidad"), 900, 1200, 1, {}}, {1, 4, QStringLiteral("Valor"), 900, 1200, 1, {}}};
  return f;
}

// The toolbar's 1,000 moves; -1 when a record or its detail did not show.
double Navegar(ZbtADO& ed) {
  // Declared first so that it is destroyed last, after the toolbar and the field arrays that were
  // given its child widgets.
  QWidget ventana;
  auto* marco = new QWidget(&ventana);
  auto* modelo = new Campo(marco);
  MatrizCampos campos(modelo);
  auto* caja = new Campo(&ventana);
  MatrizCampos cajas(caja);
  BotonesStandard botones(&ventana);
  auto f = Definicion();
  if (!f) return -1;
  botones.RecibirContexto({SesionCompartida(), &ed, nullptr});
  botones.FrmCfg = f;
  botones.Formulario = f->CodForm;
  botones.TipSQL = f->SeccionM().TipoSQL;
  botones.setCampoPrin(&campos);
  botones.setCampoSubT(&cajas);
  botones.setCONNECT(&ed);
  // The context, definition, field arrays and connection are all set before this opening, and the
  // clock starts only after it, so the set-up is not counted.
  botones.AbrirRS(f->SeccionM().ObjetoSQL.toLower());
  if (botones.ErrorRS) return -1;
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < kMovimientos; ++i) botones.cmdBD_Click(ComandoBarra::Siguiente);
  const double ms = t.nsecsElapsed() / 1e6;
  // From P000001, 1,000 moves must end on P001001; any other key means a move was lost.
  const bool ultimo = campos(0).Texto().toString() == QStringLiteral("P%1").arg(kMovimientos + 1, 6, 10, QLatin1Char('0'));
  // The last record must also have its 20 detail rows and one box for each of the two ClnRsST
  // entries.
  if (!ultimo || !botones.cr2() || botones.cr2()->recordCount() != kLineas || cajas.Count() != 2) return -1;
  return ms;
}

// The same records' detail and subtotal queries alone.
double Consultas(ZbtADO& ed) {
  QElapsedTimer t;
  t.start();
  // Starts at 2 because the toolbar's first timed move goes to the second master; 2 to 1,001 is
  // again 1,000 records.
  for (int i = 2; i <= kMovimientos + 1; ++i) {
    const QString llave = zbt::ado::ValorSQL(QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')));
    auto d = ed.OpenRS(QStringLiteral("SELECT * FROM lineas WHERE Pedido = ") + llave + QStringLiteral(";"), 2, 2, false, true);
    long filas = 0;
    auto s = ed.ExecuteRS(QStringLiteral("SELECT 0, SUM(Cantidad), SUM(Cantidad * Valor) FROM lineas WHERE Pedido = ") + llave,
                          filas);
    if (!d || d->recordCount() != kLineas || !s) return -1;
  }
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin when QApplication is built, so this has to come before it; no
  // display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!zbt::bench::Preparar(ed, cn, kBase, Sentencias())) return 1;
  // Has to precede Navegar, which hands SesionCompartida() to the toolbar.
  IniciarSesion(&ed);
  double mejorBotones = 1e18, mejorConsultas = 1e18;
  for (int vuelta = 0; vuelta < 3; ++vuelta) {  // the best of three of each, interleaved
    const double c = Consultas(ed);
    if (c < 0) return 2;
    mejorConsultas = std::min(mejorConsultas, c);
    const double b = Navegar(ed);
    if (b < 0) return 3;
    mejorBotones = std::min(mejorBotones, b);
  }
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(kBase));
  std::printf("siguiente_ms_por_movimiento: %.2f ms\n", mejorBotones / kMovimientos);
  std::printf("consultas_ms_por_registro: %.2f ms\n", mejorConsultas / kMovimientos);
  // Toolbar time over bare query time: 2,000 ms against 1,600 ms prints 1.25, a quarter on top of
  // the queries.
  std::printf("siguiente_vs_consultas: %.2f ratio\n", mejorBotones / mejorConsultas);
  return 0;
}
