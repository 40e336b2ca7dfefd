// Fifty saves of an edited record on a 100,000-row master through the record
// toolbar (edit, change a field, save: the batch run in its transaction and
// the whole set read again to show the saved record), against OpenRS of the
// same set plus the same statements sent by hand, in the same run. Prints
// the time per save of each and their ratio.
#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "bench/support/Arranque.h"
#include "bench/support/ServidorBench.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/LectorDefinicion.h"

using zbt::ado::ZbtADO;
using zbt::bench::Ms;

namespace {

// Sets the rows inserted and is also the count expected of every read, so a set that comes back
// short ends the run instead of giving a good time.
constexpr int kFilas = 100000;
constexpr int kGuardados = 50;
const QString kBase = QStringLiteral("zbt_bench_save");
// Used both in the form's definition and in the direct OpenRS, so the two sides read the same set
// again.
const QString kSQL = QStringLiteral("SELECT * FROM maestro ORDER BY Codigo");

// Codes are padded to seven digits so that text order is also numeric order. Row 1 is 'P0000001',
// 'Producto numero 1', 'G1', 1.25, 2024-01-02, -1 and a null Nota; only every fifth row has a
// note.
QStringList Sentencias() {
  return {QStringLiteral("DROP TABLE IF EXISTS maestro"),
          QStringLiteral("CREATE TABLE maestro (Codigo VARCHAR(20) PRIMARY KEY, Nombre VARCHAR(60), Grupo VARCHAR(10), "
                         "Precio DECIMAL(19,4), Alta DATE, Activo TINYINT(1), Nota VARCHAR(100)) ENGINE=InnoDB"),
          QStringLiteral("INSERT INTO maestro SELECT CONCAT('P', LPAD(seq, 7, '0')), CONCAT('Producto numero ', seq), "
                         "CONCAT('G', seq MOD 13), seq * 1.25, '2024-01-01' + INTERVAL (seq MOD 365) DAY, "
                         "IF(seq MOD 2, -1, 0), IF(seq MOD 5, NULL, 'nota de prueba') FROM seq_1_to_%1")
              .arg(kFilas)};
}

// Builds in memory the form definition the toolbar works from. Each row of the list gives a
// field's name, type and role, and its position becomes the field's index: 1 is Nombre, the one
// the benchmark edits.
zbt::app::cFormularioPtr Definicion() {
  const char* campos[][3] = {{"Codigo", "Texto", "Llave"}, {"Nombre", "Texto", "Index"}, {"Grupo", "Texto", "Index"},
                             {"Precio", "Numero", "Index"}, {"Alta", "Fecha", "Index"},  {"Activo", "Logico", "Index"},
                             {"Nota", "Texto", "Index"}};
  QString texto = QStringLiteral(
      "[GENERAL]\r\nIdForm = BENCH\r\nTitulo = Maestro\r\n[FINSECCION]\r\n[SECCION1]\r\nObjetoSQL = maestro\r\n"
      "Tipo_Obj_SQL = SQL\r\nTabla = maestro\r\nLlave = Codigo\r\nVerFormPred = -1\r\nTieneDetalles = 0\r\nSQL = ");
  texto += kSQL + QStringLiteral(
                      "\r\nDefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ Posicion ¬ AnchoCmp ¬ Tipo ¬ Tabla ¬ Campo ¬ Origen\r\n");
  // The 7 must match the rows of the list. For i = 1 the line reads "Cmp1 = 1 ¬ Nombre ¬ Nombre ¬
  // N:2:1-40 ¬ 1500 ¬ Texto ¬ maestro ¬ Nombre ¬ Index", with its parts in the order DefCmp
  // announces.
  for (int i = 0; i < 7; ++i)
    texto += QStringLiteral("Cmp%1 = %1 ¬ %2 ¬ %2 ¬ N:%3:1-40 ¬ 1500 ¬ %4 ¬ maestro ¬ %2 ¬ %5\r\n")
                 .arg(i)
                 .arg(QString::fromLatin1(campos[i][0]))
                 .arg(i + 1)
                 .arg(QString::fromLatin1(campos[i][1]), QString::fromLatin1(campos[i][2]));
  texto += QStringLiteral("[FINSECCION]\r\n");
  return zbt::app::LeerDefinicionTexto(texto, QStringLiteral("BENCH"));
}

}  // namespace

int main(int argc, char** argv) {
  zbt::bench::Arranque inicio(argc, argv);
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!zbt::bench::Preparar(ed, cn, kBase, Sentencias())) return 1;
  // Must come before SesionCompartida and SesionActual are used below.
  IniciarSesion(&ed);

  QWidget ventana;
  // These widgets belong to ventana through their parents, so they are not deleted by hand. The
  // toolbar and the field matrix, declared later, are destroyed before them.
  auto* marco = new QWidget(&ventana);
  auto* modelo = new Campo(marco);
  MatrizCampos campos(modelo);
  BotonesStandard botones(&ventana);
  auto f = Definicion();
  if (!f) return 2;
  // The context, definition, fields and connection are all given to the toolbar before AbrirRS
  // opens the set.
  botones.RecibirContexto({SesionCompartida(), &ed, nullptr});
  botones.FrmCfg = f;
  botones.Formulario = f->CodForm;
  botones.TipSQL = f->SeccionM().TipoSQL;
  botones.SePuedeActualizar = true;
  botones.setCampoPrin(&campos);
  botones.setCONNECT(&ed);
  botones.AbrirRS(f->SeccionM().ObjetoSQL.toLower());
  if (botones.ErrorRS || botones.ConjuntoDatos()->recordCount() != kFilas) return 3;
  // The working date is the server's, so the edit asks no permission.
  SesionActual().FechaPrograma = ed.FechaServer();

  double totalBotones = 0, totalDirecto = 0;
  for (int i = 0; i < kGuardados; ++i) {
    // A different name each round makes every save a real change, and its quotes test that the
    // saved text is escaped.
    const QString nombre = QStringLiteral("Nombre '%1' guardado").arg(i);
    QElapsedTimer t;
    t.start();
    botones.cmdBD_Click(ComandoBarra::Editar);
    campos(1).setTexto(nombre);
    botones.cmdBD_Click(ComandoBarra::Guardar);
    totalBotones += Ms(t);
    // Checked after the time is taken: the edit must be closed, the field must show the saved name
    // and no warning may have appeared. Each failing step of main has its own exit code.
    if (botones.EsEditado() || campos(1).Texto().toString() != nombre || inicio.dialogos.avisos != 0) return 4;

    t.restart();
    const QString sql = QStringLiteral("UPDATE maestro SET Nombre = 'Directo %1'  WHERE Codigo = 'P0000001';").arg(i);
    // The same kind of work by hand: one UPDATE in its own transaction.
    if (!ed.BEGIN() || !ed.ExecuteSQL(sql) || !ed.COMMIT()) return 5;
    auto rs = ed.OpenRS(kSQL, 1, 3, false, true);
    // Finding the record counts in the time, because the toolbar also has to return to the saved
    // record after reading the set.
    if (!rs || rs->recordCount() != kFilas || !rs->find(QStringLiteral("Codigo = 'P0000001'"))) return 6;
    totalDirecto += Ms(t);
  }
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(kBase));
  std::printf("guardar_ms: %.1f ms\n", totalBotones / kGuardados);
  std::printf("openrs_y_sentencias_ms: %.1f ms\n", totalDirecto / kGuardados);
  // A ratio of the totals; above 1 the toolbar costs more than the bare statements and read.
  std::printf("guardar_vs_openrs: %.2f ratio\n", totalBotones / totalDirecto);
  return 0;
}
