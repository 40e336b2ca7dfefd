// The record toolbar opening a master definition over 100,000 rows, up to
// its first record shown in the field controls, against OpenRS of the same
// statement in the same run. Prints both times and their ratio.
#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "bench/support/ServidorBench.h"
#include "libs/ZbtApp/LectorDefinicion.h"

using zbt::ado::ZbtADO;

namespace {

// The load and both row checks use this count, so changing it here keeps them in step.
constexpr int kFilas = 100000;
const QString kBase = QStringLiteral("zbt_bench_toolbar");
// One text for both sides: Definicion puts it in the definition and main hands it to OpenRS. The
// order by Codigo is what makes P0000001 the first record that AbrirConBotones expects.
const QString kSQL = QStringLiteral("SELECT * FROM maestro ORDER BY Codigo");

// The master rows: ten columns of every kind a master form shows.
QStringList Sentencias() {
  // The drop comes first because Preparar keeps a database that already exists, and a table left
  // in it would make the CREATE fail. Codes are padded to seven digits so that text order is
  // number order: seq 1 gives P0000001, seq 100000 gives P0100000.
  return {QStringLiteral("DROP TABLE IF EXISTS maestro"),
          QStringLiteral("CREATE TABLE maestro (Codigo VARCHAR(20) PRIMARY KEY, Nombre VARCHAR(60), Grupo VARCHAR(10), "
                         "Precio DECIMAL(19,4), Costo DOUBLE, Alta DATE, Activo TINYINT(1), Nota VARCHAR(100), "
                         "Existencia DECIMAL(12,2), Mes CHAR(4)) ENGINE=InnoDB"),
          QStringLiteral("INSERT INTO maestro SELECT CONCAT('P', LPAD(seq, 7, '0')), CONCAT('Producto numero ', seq), "
                         "CONCAT('G', seq MOD 13), seq * 1.25, seq / 7, '2024-01-01' + INTERVAL (seq MOD 365) DAY, "
                         "IF(seq MOD 2, -1, 0), IF(seq MOD 5, NULL, 'nota de prueba'), seq MOD 100 + 0.5, '2401' "
                         "FROM seq_1_to_%1")
              .arg(kFilas)};
}

zbt::app::cFormularioPtr Definicion() {
  // Name, type and width of each field, in the order of the table's columns. Codigo has to stay
  // first: row 0 is the one written as the key, and field 0 is the one checked after opening.
  const char* campos[][3] = {{"Codigo", "Texto", "1500"},  {"Nombre", "Texto", "4000"}, {"Grupo", "Texto", "800"},
                             {"Precio", "Numero", "1500"}, {"Costo", "Numero", "1500"}, {"Alta", "Fecha", "1200"},
                             {"Activo", "Logico", "600"},  {"Nota", "Texto", "4000"},   {"Existencia", "Numero", "1200"},
                             {"Mes", "Texto", "600"}};
  QString texto = QStringLiteral(
      "[GENERAL]\r\nIdForm = BENCH\r\nTitulo = Maestro\r\n[FINSECCION]\r\n[SECCION1]\r\nObjetoSQL = maestro\r\n"
      "Tipo_Obj_SQL = SQL\r\nTabla = maestro\r\nLlave = Codigo\r\nVerFormPred = -1\r\nTieneDetalles = 0\r\nSQL = ");
  texto += kSQL + QStringLiteral("\r\nDefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ Posicion ¬ AnchoCmp ¬ Tipo ¬ Origen\r\n");
  // The bound is the number of rows in campos. For i = 0 the line reads "Cmp0 = 0 ¬ Codigo ¬
  // Codigo ¬ N:1:1-40 ¬ 1500 ¬ Texto ¬ Llave"; from i = 1 on the last part is Index.
  for (int i = 0; i < 10; ++i)
    texto += QStringLiteral("Cmp%1 = %1 ¬ %2 ¬ %2 ¬ N:%3:1-40 ¬ %4 ¬ %5 ¬ %6\r\n")
                 .arg(i)
                 .arg(QString::fromLatin1(campos[i][0]))
                 .arg(i + 1)
                 .arg(QString::fromLatin1(campos[i][2]), QString::fromLatin1(campos[i][1]),
                      QString::fromLatin1(i == 0 ? "Llave" : "Index"));
  texto += QStringLiteral("[FINSECCION]\r\n");
  return zbt::app::LeerDefinicionTexto(texto, QStringLiteral("BENCH"));
}

// One open as a master window makes it; the time up to the first record shown.
double AbrirConBotones(ZbtADO& ed) {
  // Declared first, so destroyed last: the toolbar and the field matrix go before the window and
  // the widgets it owns.
  QWidget ventana;
  auto* marco = new QWidget(&ventana);
  auto* modelo = new Campo(marco);
  MatrizCampos campos(modelo);
  BotonesStandard botones(&ventana);
  auto f = Definicion();
  // The definition is read before the clock starts, so its parsing is not in the figure. -1 stands
  // for failure, as a time cannot be negative.
  if (!f) return -1;
  QElapsedTimer t;
  t.start();
  botones.RecibirContexto({SesionCompartida(), &ed, nullptr});
  botones.FrmCfg = f;
  botones.Formulario = f->CodForm;
  botones.TipSQL = f->SeccionM().TipoSQL;
  botones.setCampoPrin(&campos);
  botones.AbrirRS(f->SeccionM().ObjetoSQL.toLower());
  const double ms = t.nsecsElapsed() / 1e6;
  // Checked after the clock is read, so the checks cost nothing in the figure. The text of field 0
  // proves that the record reached the controls, not just that the rows were read.
  if (botones.ErrorRS || botones.ConjuntoDatos()->recordCount() != kFilas || campos(0).Texto().toString() != "P0000001")
    return -1;
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  // Set before QApplication is built, since that is when Qt picks its platform; offscreen needs no
  // display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!zbt::bench::Preparar(ed, cn, kBase, Sentencias())) return 1;
  IniciarSesion(&ed);
  // Far above any real time, so the first round replaces both.
  double mejorBotones = 1e18, mejorOpenRS = 1e18;
  for (int vuelta = 0; vuelta < 5; ++vuelta) {  // the best of five of each, interleaved
    QElapsedTimer t;
    t.start();
    auto rs = ed.OpenRS(kSQL + QStringLiteral(" ;"), 2, 2, false, true);
    const double ms = t.nsecsElapsed() / 1e6;
    if (!rs || rs->recordCount() != kFilas) return 2;
    mejorOpenRS = std::min(mejorOpenRS, ms);
    const double b = AbrirConBotones(ed);
    if (b < 0) return 3;
    mejorBotones = std::min(mejorBotones, b);
  }
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(kBase));
  std::printf("abrirrs_ms: %.1f ms\n", mejorBotones);
  std::printf("openrs_ms: %.1f ms\n", mejorOpenRS);
  // The two bests may come from different rounds. 150 ms against 120 ms prints 1.25: the toolbar
  // adds a quarter to the plain read.
  std::printf("abrirrs_vs_openrs: %.2f ratio\n", mejorBotones / mejorOpenRS);
  return 0;
}
