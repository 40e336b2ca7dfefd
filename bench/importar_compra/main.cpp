// A purchase's items read from a workbook through the documents window:
// "Importar..." of panel 1 clicked on a purchase with no items, a sheet of
// 5,000 rows (.xlsx, then .xls) named after the document, every row one
// item in one transaction. Against it, the same workbook read with the
// workbook library plus the statements the click sent, taken from the
// server's log and replayed by the mariadb client in one session. The
// median of three rounds of each is compared.
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/documents/MarcosOpciones.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "bench/support/Arranque.h"
#include "bench/support/EmpresaBench.h"
#include "bench/support/RegistroServidor.h"
#include "bench/support/SesionBench.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/text/Resources.h"
#include "platform/workbook/Sheet.h"
#include "platform/workbook/Workbook.h"

using zbt::ado::ZbtADO;
namespace bench = zbt::bench;

namespace {

const QString kBase = QStringLiteral("zbt_bench_importar_compra");
constexpr int kRondas = 3;
const int kFilas = bench::Env("ZBT_BENCH_FILAS", "5000").toInt();
const QString kItems = QStringLiteral("SELECT COUNT(*) FROM `%1`.itemsentradas WHERE DocRelacionado = 'F1'").arg(kBase);

QStringList Empresa() {
  return {QStringLiteral("INSERT INTO productos (IdProd, NomProd, Activo) SELECT CONCAT('P', LPAD(seq, 5, '0')), "
                         "CONCAT('Producto ''', seq, ''' {X}'), -1 FROM seq_1_to_%1")
              .arg(kFilas),
          QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc) VALUES ('F1', 'FC', '7')")};
}

// The cell of a row: the product, a quantity, a price with four decimals, a
// discount and a tax rate, as a supplier's sheet brings them.
QVariant Celda(int fila, int columna) {
  switch (columna) {
    case 0: return QStringLiteral("P%1").arg(fila, 5, 10, QLatin1Char('0'));
    case 1: return 1 + fila % 12;
    case 2: return 12.5 + (fila % 1000) / 16.0;
    case 3: return (fila % 4) * 0.05;
    default: return 0.19;
  }
}
const char* const kTitulos[] = {"CodProducto", "Cant", "ValorUnit", "DtoDir", "IVA"};

bool EscribirXlsx(const QString& ruta) {
  zbt::workbook::Workbook libro;
  libro.addSheet(zbt::workbook::SheetPosition::Last, QStringLiteral("Notas"));
  zbt::workbook::Sheet* hoja = libro.addSheet(zbt::workbook::SheetPosition::Last, QStringLiteral("fc7"));
  for (int c = 0; c < 5; ++c) hoja->setValue(1, c + 1, QString::fromLatin1(kTitulos[c]));
  for (int f = 1; f <= kFilas; ++f)
    for (int c = 0; c < 5; ++c) hoja->setValue(f + 1, c + 1, Celda(f, c));
  return libro.saveAs(ruta);
}

// The same sheet as an .xls, written by xlwt (the library writes no .xls).
bool EscribirXls(const QString& ruta) {
  const char* guion = R"py(
import sys, xlwt
ruta, filas = sys.argv[1], int(sys.argv[2])
wb = xlwt.Workbook(); wb.add_sheet("Notas"); h = wb.add_sheet("fc7")
for c, t in enumerate(["CodProducto", "Cant", "ValorUnit", "DtoDir", "IVA"]): h.write(0, c, t)
for f in range(1, filas + 1):
    for c, v in enumerate(["P%05d" % f, 1 + f % 12, 12.5 + (f % 1000) / 16.0, (f % 4) * 0.05, 0.19]): h.write(f, c, v)
wb.save(ruta)
)py";
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(guion), ruta, QString::number(kFilas)});
  return python.waitForFinished(120000) && python.exitCode() == 0;
}

// The dialogs of nobody at the keyboard, the workbook chosen in the open dialog.
class DialogosImportar : public bench::DialogosBench {
 public:
  QString libro;
  zbt::ui::FileResult openFile(const zbt::ui::FileRequest&) override { return {libro, 0}; }
};

double Importar(QPushButton* boton) {
  QElapsedTimer t;
  t.start();
  QTest::mouseClick(boton, Qt::LeftButton);
  return bench::Ms(t);
}

// Reading the workbook as the import does, the sheet's every cell taken.
double LeerLibro(const QString& ruta) {
  QElapsedTimer t;
  t.start();
  const auto libro = zbt::workbook::Workbook::open(ruta);
  long celdas = 0;
  if (zbt::workbook::Sheet* hoja = libro ? libro->findSheet(QStringLiteral("fc7")) : nullptr)
    for (int f = 1; f <= kFilas + 1; ++f)
      for (int c = 1; c <= 5; ++c) celdas += hoja->value(f, c).isNull() ? 0 : 1;
  if (celdas != (kFilas + 1) * 5) std::fprintf(stderr, "the workbook read %ld cells\n", celdas);
  return bench::Ms(t);
}

}  // namespace

int main(int argc, char** argv) {
  bench::Arranque arranque(argc, argv, zbt::ui::Answer::Ok);
  DialogosImportar dialogos;
  zbt::ui::installDialogs(&dialogos);
  ZbtADO registro;
  zbt::ado::ConexionPtr cnRegistro;
  if (!bench::Preparar(registro, cnRegistro, QStringLiteral("mysql"), {}) ||
      !bench::EmpresaNueva(registro, kBase, OpcionesEmpresa{}, Empresa()))
    return 1;
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!bench::Preparar(ed, cn, kBase, {})) return 1;
  Sesion* sesion = bench::SesionConParametros(ed);
  if (!sesion) return 1;
  sesion->UsuarioActivo = QStringLiteral("GERENTE");
  sesion->SucursalActiva = 1;
  RegistrarAreas();
  auto aplicacion = std::make_shared<zbt::app::cAplicacion>();
  auto f = zbt::app::LeerDefinicionTexto(zbt::text::readResourceText(QStringLiteral("FORMS02"), QStringLiteral("P0205")),
                                         QStringLiteral("P0205"));
  aplicacion->setFormLoad(f);
  auto* v = qobject_cast<frmDocumentosES*>(
      CrearVentana(QStringLiteral("frmDocumentosES"), ContextoVentana{SesionCompartida(), &ed, nullptr, aplicacion, f}));
  auto* boton = v ? qobject_cast<QPushButton*>(v->Marcos().Control(QStringLiteral("cmdImpFC"))) : nullptr;
  if (!boton || v->Botones->IdRS.toString() != QLatin1String("F1")) {
    std::fprintf(stderr, "the purchase's window did not open\n");
    return 1;
  }
  v->resize(1200, 800);
  v->show();

  QTemporaryDir dir;
  const QStringList vaciar{QStringLiteral("DELETE FROM `%1`.itemsentradas").arg(kBase)};
  const struct {
    const char* nombre;
    bool (*escribir)(const QString&);
  } libros[] = {{"xlsx", EscribirXlsx}, {"xls", EscribirXls}};
  int salida = 0;
  for (const auto& l : libros) {
    dialogos.libro = dir.filePath(QStringLiteral("compra.") + QString::fromLatin1(l.nombre));
    const QString guion = dir.filePath(QStringLiteral("sentencias_") + QString::fromLatin1(l.nombre) + QStringLiteral(".sql"));
    if (!l.escribir(dialogos.libro) || !bench::Ejecutar(registro, vaciar)) return 2;
    const long sentencias = bench::RegistrarSentencias(registro, guion, [&] { Importar(boton); });
    if (registro.Formula(kItems).toLongLong() != kFilas) {
      std::fprintf(stderr, "%s: imported %s items: %s\n", l.nombre, qPrintable(registro.Formula(kItems).toString()),
                   qPrintable(dialogos.ultimo));
      return 3;
    }
    std::vector<double> programa, referencia;
    for (int i = 0; i < kRondas; ++i) {
      bench::Ejecutar(registro, vaciar);
      programa.push_back(Importar(boton));
      if (registro.Formula(kItems).toLongLong() != kFilas) return 3;
      bench::Ejecutar(registro, vaciar);
      referencia.push_back(LeerLibro(dialogos.libro) + bench::ClienteArchivo(kBase, guion));
      if (registro.Formula(kItems).toLongLong() != kFilas) return 4;
    }
    const double p = bench::Mediana(programa), r = bench::Mediana(referencia);
    std::printf("%s_rows: %d\n", l.nombre, kFilas);
    std::printf("%s_statements: %ld\n", l.nombre, sentencias);
    std::printf("%s_import: %.0f ms\n", l.nombre, p);
    std::printf("%s_read_plus_client_replay: %.0f ms\n", l.nombre, r);
    std::printf("%s_ratio: %.2f\n", l.nombre, p / r);
    if (p / r > 1.5) salida = 6;
  }
  delete v;
  registro.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(kBase));
  return salida;
}
