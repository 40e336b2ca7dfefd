// The editable grid's workbook import: a sheet of 10,000 rows of 15 columns
// imported through the grid into its table in one transaction (one look-up
// and one write per row, as the import's key mode does), beside the floor of
// the same rows written as CSV and read by LOAD DATA LOCAL INFILE through the
// mariadb client in the same run, and beside the workbook read plus the same
// rows sent by the client as one INSERT each (the import may never be slower
// than that); and the filter panel's condition and a sort
// applied in memory over 50,000 rows (target: 100 ms each, the grid's reload
// included).
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

#include "ZerbatSQL/contexto/OperadoresFiltro.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "bench/support/Arranque.h"
#include "bench/support/DialogosBench.h"
#include "bench/support/ServidorBench.h"
#include "libs/ZbtApp/ZbtRutinas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/workbook/Workbook.h"

using zbt::ado::ZbtADO;
using zbt::bench::Ms;

namespace {

constexpr int kFilas = 10000;
constexpr int kColumnas = 15;
constexpr int kFilasFiltro = 50000;

// Column c of the table: 0 the key, then texts, amounts, dates and whole numbers.
struct Columna {
  const char* tipo;
  const char* sql;
};
Columna DeColumna(int c) {
  if (c == 0) return {"TEXTO", "VARCHAR(20) PRIMARY KEY"};
  if (c <= 5) return {"TEXTO", "VARCHAR(60)"};
  if (c <= 10) return {"NUMERO", "DECIMAL(14,2)"};
  if (c <= 12) return {"FECHA", "DATE"};
  return {"NUMERO", "INT"};
}
QString Nombre(int c) { return c == 0 ? QStringLiteral("Codigo") : QStringLiteral("c%1").arg(c); }

QVariant Valor(int fila, int c) {
  if (c == 0) return QStringLiteral("K%1").arg(fila);
  if (c <= 5) return QStringLiteral("texto %1 de O'Neil; -- %2").arg(fila).arg(c);
  if (c <= 10) return fila * 1.25 + c;
  if (c <= 12) return QDateTime(QDate(2024, 1, 1).addDays(fila % 365), QTime());
  return fila * c;
}

// The dialogs of an unattended import: the workbook chosen, every message answered.
class DialogosImportar : public zbt::bench::DialogosBench {
 public:
  QString libro;
  zbt::ui::FileResult openFile(const zbt::ui::FileRequest&) override { return {libro, 0}; }
  int personal(const zbt::ui::PersonalRequest&) override { return 1; }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  DialogosImportar dialogos;
  zbt::ui::installDialogs(&dialogos);
  const QString base = QStringLiteral("zbt_bench_grid_import");
  QStringList columnas;
  for (int c = 0; c < kColumnas; ++c) columnas << Nombre(c) + QLatin1Char(' ') + QString::fromLatin1(DeColumna(c).sql);
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!zbt::bench::Preparar(ed, cn, base,
                            {QStringLiteral("DROP TABLE IF EXISTS imp"), QStringLiteral("CREATE TABLE imp (%1)").arg(columnas.join(", ")),
                             QStringLiteral("DROP TABLE IF EXISTS filas"),
                             QStringLiteral("CREATE TABLE filas (id INT PRIMARY KEY, nombre VARCHAR(40), valor DECIMAL(12,2))"),
                             QStringLiteral("INSERT INTO filas SELECT seq, CONCAT('nombre ', seq MOD 997), seq MOD 1000 + 0.5 "
                                            "FROM seq_1_to_%1")
                                 .arg(kFilasFiltro)}))
    return 1;
  const auto sesion = std::make_shared<Sesion>(&ed);
  sesion->NivelUsuario = 5;
  CargarOperadoresFiltro();

  // The workbook and the same rows as CSV.
  QTemporaryDir dir;
  dialogos.libro = dir.filePath(QStringLiteral("imp.xlsx"));
  const QString csv = dir.filePath(QStringLiteral("imp.csv"));
  const QString inserciones = dir.filePath(QStringLiteral("imp.sql"));
  {
    QFile g(inserciones);
    if (!g.open(QIODevice::WriteOnly)) return 2;
    QTextStream sql(&g);
    sql << "START TRANSACTION;\n";
    zbt::workbook::Workbook libro;
    zbt::workbook::Sheet* hoja = libro.addSheet(zbt::workbook::SheetPosition::Last, QStringLiteral("imp"));
    QFile f(csv);
    if (!f.open(QIODevice::WriteOnly)) return 2;
    QTextStream out(&f);
    for (int c = 0; c < kColumnas; ++c) hoja->setValue(1, c + 1, Nombre(c));
    for (int r = 1; r <= kFilas; ++r) {
      QStringList linea, literales;
      for (int c = 0; c < kColumnas; ++c) {
        const QVariant v = Valor(r, c);
        hoja->setValue(r + 1, c + 1, v);
        QString t = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date().toString(Qt::ISODate) : v.toString();
        literales << QLatin1Char('\'') + QString(t).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
        linea << QLatin1Char('"') + t.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
      }
      out << linea.join(QLatin1Char(',')) << '\n';
      sql << "INSERT INTO imp VALUES (" << literales.join(QLatin1Char(',')) << ");\n";
    }
    sql << "COMMIT;\n";
    if (!libro.saveAs(dialogos.libro)) return 3;
  }

  // The grid over the section of table imp.
  auto frm = std::make_shared<zbt::app::cFormulario>();
  frm->CodForm = frm->ID = QStringLiteral("IMP");
  zbt::app::cSeccion& s = frm->SeccionM();
  s.TablaPri = QStringLiteral("imp");
  s.LlaveUnica = QStringLiteral("Codigo");
  s.Campos().setIdForm(frm->CodForm);
  s.Campos().Tbls().Add(QStringLiteral("imp"), QStringLiteral("Codigo"), QStringLiteral("'"));
  for (int c = 0; c < kColumnas; ++c) {
    auto campo = std::make_shared<zbt::app::cCampo>();
    campo->Index = int16_t(c);
    campo->Nombre = Nombre(c);
    campo->setTipo(QString::fromLatin1(DeColumna(c).tipo));
    campo->TipoEnum = zbt::app::ZbtRutinas::MyTipo(campo->Tipo());
    campo->TablaAct = QStringLiteral("imp");
    campo->CampoAct = campo->Nombre;
    s.Campos().Add(campo, frm->CodForm + "-" + campo->Nombre);
  }
  RejillaEsp rej;
  rej.FrmCfg = frm;
  rej.EsPrincipal = true;
  rej.SecCfg = frm->SeccionMPtr();
  rej.cmps = rej.SecCfg->CamposPtr();
  rej.RecibirContexto({sesion, &ed, nullptr});
  rej.setEntornoDatos(ed);
  auto rs = ed.OpenRS(QStringLiteral("SELECT * FROM imp"));
  rej.Cargar(rs);

  QElapsedTimer t;
  t.start();
  rej.BtImp_Click();
  const double importar = Ms(t);
  const QString importadas = ed.Formula(QStringLiteral("(SELECT COUNT(*) FROM imp)")).toString();
  if (importadas != QString::number(kFilas)) {
    std::fprintf(stderr, "imported %s rows: %s\n", qPrintable(importadas), qPrintable(dialogos.ultimo));
    return 4;
  }

  // The floor: the same rows through LOAD DATA LOCAL INFILE.
  ed.ExecuteSQL(QStringLiteral("TRUNCATE TABLE imp"));
  QProcess cliente;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("MYSQL_PWD"), zbt::bench::Env("ZBT_DB_PASSWORD"));
  cliente.setProcessEnvironment(env);
  t.restart();
  cliente.start(QStringLiteral("mariadb"),
                {QStringLiteral("--no-defaults"), QStringLiteral("--local-infile=1"),
                 QStringLiteral("-h") + zbt::bench::Env("ZBT_DB_HOST", "127.0.0.1"),
                 QStringLiteral("-P") + zbt::bench::Env("ZBT_DB_PORT", "3306"),
                 QStringLiteral("-u") + zbt::bench::Env("ZBT_DB_USER", "root"), base, QStringLiteral("-e"),
                 QStringLiteral("START TRANSACTION; LOAD DATA LOCAL INFILE '%1' INTO TABLE imp FIELDS TERMINATED BY ',' "
                                "OPTIONALLY ENCLOSED BY '\"'; COMMIT;")
                     .arg(csv)});
  cliente.waitForFinished(-1);
  const double cargaCsv = Ms(t);
  if (ed.Formula(QStringLiteral("(SELECT COUNT(*) FROM imp)")).toString() != QString::number(kFilas)) {
    std::fprintf(stderr, "LOAD DATA: %s\n", cliente.readAllStandardError().constData());
    return 5;
  }

  // The other floor: the workbook read, and the same rows as one INSERT each
  // through the client.
  ed.ExecuteSQL(QStringLiteral("TRUNCATE TABLE imp"));
  t.restart();
  if (!zbt::workbook::Workbook::open(dialogos.libro)) return 6;
  const double leerLibro = Ms(t);
  const double clienteInserts = zbt::bench::Cliente(base, {}, inserciones);
  if (ed.Formula(QStringLiteral("(SELECT COUNT(*) FROM imp)")).toString() != QString::number(kFilas)) return 7;

  // Filter and sort in memory over 50,000 rows, each with the grid's reload.
  RejillaEsp filtro;
  auto filas = ed.OpenRS(QStringLiteral("SELECT * FROM filas"));
  filtro.Cargar(filas);
  filtro.show();
  filtro.Rejilla()->setCurrentIndex(filtro.Celdas().index(0, 2));
  filtro.cmdFiltros_Click();
  filtro.CmbCamposFil()->setCurrentRow(2);
  filtro.CmbCamposFil_Click();
  filtro.Valor()->setText(QStringLiteral("500"));
  filtro.ListaOperadores()->setCurrentRow(0);
  t.restart();
  filtro.CmdFiltrarEsp_Click();
  const double filtrar = Ms(t);
  const int visibles = filtro.Celdas().Rows() - 1;
  filtro.CmdQuitarFil_Click();
  filtro.Rejilla()->setCurrentIndex(filtro.Celdas().index(0, 1));
  t.restart();
  filtro.BtSup_Click(1);
  const double ordenar = Ms(t);

  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(base));
  std::printf("import_xlsx_10000x15_one_transaction: %.1f ms\n", importar);
  std::printf("load_data_local_infile_csv_10000x15: %.1f ms\n", cargaCsv);
  std::printf("import_vs_load_data: %.1f ratio\n", importar / cargaCsv);
  std::printf("read_workbook_plus_client_inserts_10000x15: %.1f ms (%.1f + %.1f)\n", leerLibro + clienteInserts, leerLibro,
              clienteInserts);
  std::printf("import_vs_read_plus_client_inserts: %.2f ratio\n", importar / (leerLibro + clienteInserts));
  std::printf("filter_50000_rows: %.1f ms (%d rows pass)\n", filtrar, visibles);
  std::printf("sort_50000_rows: %.1f ms\n", ordenar);
  return 0;
}
