// Opening a document of 2,000 detail lines in the master-detail window, as
// the launcher opens it: the window created by class name on its own
// connection, shown, up to its first record in the fields and its lines in
// the detail grid. Beside it, the master and detail statements of the same
// definition alone through OpenRS in the same run. Medians of several runs,
// interleaved. And, as the floor of any window of that content, a bare Qt
// window of the same size with the same six labelled boxes and a plain table
// view over the same 2,000 lines already read (no connection, no toolbar, no
// definition), shown the same way. The opening inside the main window is
// also told in its three steps: the widgets made, the data opened into them
// (own connection, master record, detail lines), and the showing with its
// first paint.
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/contexto/ConexionPropia.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/shell/TeclasAtajo.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "bench/support/Arranque.h"
#include "bench/support/ServidorBench.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/WindowFactory.h"

using zbt::ado::ZbtADO;
using zbt::bench::Mediana;
using zbt::bench::Ms;

namespace {

constexpr int kLineas = 2000;
constexpr int kVueltas = 11;
const QString kBase = QStringLiteral("zbt_bench_masterdetail");
const QString kMaestro =
    QStringLiteral("SELECT IdDoc, Tercero, Concepto, Fecha, Total, Activo FROM documentos ORDER BY IdDoc");
const QString kDetalle = QStringLiteral(
    "SELECT IdDoc, Renglon, Producto, Cantidad, Valor, Nota FROM renglones WHERE IdDoc = @IdRS ORDER BY Renglon");

QStringList Sentencias() {
  return {QStringLiteral("DROP TABLE IF EXISTS documentos, renglones"),
          QStringLiteral("CREATE TABLE documentos (IdDoc VARCHAR(20) PRIMARY KEY, Tercero VARCHAR(60), Concepto TEXT, "
                         "Fecha DATETIME, Total DECIMAL(14,2), Activo TINYINT(1)) ENGINE=InnoDB"),
          QStringLiteral("CREATE TABLE renglones (IdDoc VARCHAR(20), Renglon VARCHAR(30) PRIMARY KEY, Producto VARCHAR(60), "
                         "Cantidad DECIMAL(12,3), Valor DECIMAL(14,2), Nota VARCHAR(100), KEY (IdDoc)) ENGINE=InnoDB"),
          // The document opened first, and two more behind it.
          QStringLiteral("INSERT INTO documentos VALUES ('D-0001', 'Tercero ''uno''', CONCAT('Concepto; -- [X] {X}', CHAR(13, 10), 'segunda linea'), "
                         "'2024-03-01 08:00:00', 123456.78, -1), ('D-0002', 'dos', 'dos', '2024-03-02', 5, 0), "
                         "('D-0003', 'tres', NULL, '2024-03-03', 7, 0)"),
          QStringLiteral("INSERT INTO renglones SELECT 'D-0001', CONCAT('D-0001-', LPAD(seq, 5, '0')), CONCAT('Producto ', seq), "
                         "seq MOD 7 + 1, seq MOD 100 + 0.25, IF(seq MOD 3, NULL, 'nota') FROM seq_1_to_%1")
              .arg(kLineas),
          QStringLiteral("INSERT INTO renglones VALUES ('D-0002', 'D-0002-1', 'x', 1, 1, NULL), ('D-0003', 'D-0003-1', 'y', 1, 1, NULL)")};
}

QString Definicion() {
  return QStringLiteral(
             "[GENERAL]\nIdForm = MDBENCH\nTitulo = Documentos\nFormPrg = frmMaestroDetalles\n[FINSECCION]\n\n"
             "[SECCION1]\nObjetoSQL = documentos\nTipo_Obj_SQL = SQL\nTitulo = Documentos\nTabla = documentos\n"
             "Llave = IdDoc\nVerFormPred = -1\nTieneDetalles = -1\nNomCampoPri = IdDoc\nNomCampoSec = IdDoc\n"
             "SQL = %1\n"
             "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ Posicion ¬ AnchoCmp ¬ Tipo ¬ Tabla ¬ Campo ¬ Origen ¬ Alto\n"
             "Cmp0 = 0 ¬ IdDoc ¬ Documento ¬ N:1:1-20 ¬ 1500 ¬ Texto ¬ documentos ¬ IdDoc ¬ Llave ¬ 0\n"
             "Cmp1 = 1 ¬ Tercero ¬ Tercero ¬ N:1:31-40 ¬ 4000 ¬ Texto ¬ documentos ¬ Tercero ¬ Index ¬ 0\n"
             "Cmp2 = 2 ¬ Concepto ¬ Concepto ¬ N:2:1-60 ¬ 5000 ¬ TextoML ¬ documentos ¬ Concepto ¬ Index ¬ 720\n"
             "Cmp3 = 3 ¬ Fecha ¬ Fecha ¬ N:3:1-20 ¬ 1500 ¬ Fecha ¬ documentos ¬ Fecha ¬ Index ¬ 0\n"
             "Cmp4 = 4 ¬ Total ¬ Total ¬ N:3:31-20 ¬ 1500 ¬ Numero ¬ documentos ¬ Total ¬ Index ¬ 0\n"
             "Cmp5 = 5 ¬ Activo ¬ Activo ¬ N:4:1-20 ¬ 600 ¬ Logico ¬ documentos ¬ Activo ¬ Index ¬ 0\n"
             "[FINSECCION]\n\n"
             "[SECCION2]\nObjetoSQL = renglones\nTipo_Obj_SQL = SQL\nTitulo = Renglones\nTabla = renglones\nLlave = Renglon\n"
             "SepPar = @\nSQL = %2\n"
             "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ AnchoCmp ¬ Alin ¬ Tipo ¬ Tabla ¬ Campo ¬ Origen\n"
             "Cmp0 = 0 ¬ IdDoc ¬ Documento ¬ 0 ¬ 0 ¬ Texto ¬ renglones ¬ IdDoc ¬ Index\n"
             "Cmp1 = 1 ¬ Renglon ¬ Renglon ¬ 1500 ¬ 0 ¬ Texto ¬ renglones ¬ Renglon ¬ Llave\n"
             "Cmp2 = 2 ¬ Producto ¬ Producto ¬ 3000 ¬ 0 ¬ Texto ¬ renglones ¬ Producto ¬ Index\n"
             "Cmp3 = 3 ¬ Cantidad ¬ Cantidad ¬ 1200 ¬ 1 ¬ Numero ¬ renglones ¬ Cantidad ¬ Index\n"
             "Cmp4 = 4 ¬ Valor ¬ Valor ¬ 1500 ¬ 1 ¬ Numero ¬ renglones ¬ Valor ¬ Index\n"
             "Cmp5 = 5 ¬ Nota ¬ Nota ¬ 3000 ¬ 0 ¬ Texto ¬ renglones ¬ Nota ¬ Index\n"
             "[FINSECCION]\n")
      .arg(kMaestro, kDetalle)
      .replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

// The steps of one opening, in milliseconds.
struct Pasos {
  double widgets = 0, datos = 0, mostrar = 0;
};

// The window from its creation to its first record and filled grid shown;
// -1 when the window did not open or showed something else. Created as
// CrearVentana creates it (its own connection started on a worker, the class
// by name, then the connection and the context handed in), each half timed.
double AbrirVentana(const ContextoVentana& contexto, QMdiArea* principal, Pasos* pasos = nullptr) {
  auto f = zbt::app::LeerDefinicionTexto(Definicion(), QStringLiteral("MDBENCH"));
  if (!f) return -1;
  const QString clase = QStringLiteral("frmMaestroDetalles");
  const ContextoVentana propio{contexto.sesion, contexto.ED, nullptr, contexto.aplicacion, f};
  QElapsedTimer t;
  t.start();
  contexto.aplicacion->setFormLoad(f);
  const auto conexion = AdelantarConexionDe(clase, propio);
  if (!conexion) return -1;
  std::unique_ptr<QWidget> w(zbt::ui::createWindow(clase, nullptr));
  const double creada = Ms(t);
  auto* v = qobject_cast<frmMaestroDetalles*>(w.get());
  if (!v) return -1;
  v->RecibirConexionAdelantada(conexion);
  v->RecibirContexto(propio);
  const double abierta = Ms(t);
  if (v->Cancelado) return -1;
  if (principal) {
    QMdiSubWindow* marco = principal->addSubWindow(v);
    w.release();
    marco->setAttribute(Qt::WA_DeleteOnClose);
    marco->resize(1000, 700);
    marco->show();
    QCoreApplication::processEvents();
  } else {
    v->resize(1000, 700);
    v->show();
    if (!QTest::qWaitForWindowExposed(v)) return -1;
    QCoreApplication::processEvents();
  }
  const double ms = Ms(t);
  if (pasos) *pasos = {creada, abierta - creada, ms - abierta};
  const RejillaEsp& r = *v->RejillaEsp2;
  const bool primero = v->campo(0).Texto().toString() == QLatin1String("D-0001");
  const bool lineas = r.Celdas().FilasCargadas() == kLineas &&
                      r.Celdas().TextMatrix(kLineas, 2) == QStringLiteral("D-0001-%1").arg(kLineas, 5, 10, QLatin1Char('0'));
  if (!primero || !lineas) {
    std::fprintf(stderr, "first record %d, lines %d\n", int(primero), r.Celdas().FilasCargadas());
    return -1;
  }
  if (principal) {
    v->parentWidget()->close();
    QCoreApplication::processEvents();
  } else {
    v->close();
  }
  return ms;
}

// The same definition's master and detail statements alone, rows read.
double Consultas(ZbtADO& ed) {
  QElapsedTimer t;
  t.start();
  auto m = ed.OpenRS(kMaestro, 2, 2, false, true);
  if (!m || m->recordCount() != 3) return -1;
  QString detalle = kDetalle;
  detalle.replace(QStringLiteral("@IdRS"), QStringLiteral("'D-0001'"));
  auto d = ed.OpenRS(detalle, 2, 2, false, true);
  if (!d || d->recordCount() != kLineas) return -1;
  return Ms(t);
}

// The lines as the bare table shows them, read and turned into text before
// any timer starts.
class LineasLeidas : public QAbstractTableModel {
 public:
  LineasLeidas(const std::vector<QString>* celdas, int columnas) : celdas_(celdas), columnas_(columnas) {}
  int rowCount(const QModelIndex&) const override { return int(celdas_->size()) / columnas_; }
  int columnCount(const QModelIndex&) const override { return columnas_; }
  QVariant data(const QModelIndex& i, int rol) const override {
    if (rol != Qt::DisplayRole) return {};
    return (*celdas_)[size_t(i.row() * columnas_ + i.column())];
  }

 private:
  const std::vector<QString>* celdas_;
  int columnas_;
};

// The bare window from its creation to its first paint in the main window.
double AbrirDesnuda(QMdiArea* principal, const QStringList& primero, const std::vector<QString>& celdas) {
  QElapsedTimer t;
  t.start();
  auto* w = new QWidget;
  for (int i = 0; i < primero.size(); ++i) {
    auto* etiqueta = new QLabel(QStringLiteral("Campo %1:").arg(i), w);
    etiqueta->setGeometry(10, 10 + i * 30, 110, 25);
    auto* caja = new QLineEdit(primero[i], w);
    caja->setGeometry(130, 10 + i * 30, 300, 25);
  }
  auto* tabla = new QTableView(w);
  tabla->setGeometry(10, 200, 960, 460);
  tabla->verticalHeader()->hide();
  auto* modelo = new LineasLeidas(&celdas, 6);
  modelo->setParent(tabla);
  tabla->setModel(modelo);
  QMdiSubWindow* marco = principal->addSubWindow(w);
  marco->setAttribute(Qt::WA_DeleteOnClose);
  marco->resize(1000, 700);
  marco->show();
  QCoreApplication::processEvents();
  const double ms = Ms(t);
  marco->close();
  QCoreApplication::processEvents();
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  zbt::bench::Arranque inicio(argc, argv);
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!zbt::bench::Preparar(ed, cn, kBase, Sentencias())) return 1;
  const auto sesion = std::make_shared<Sesion>(&ed);
  Sesion& s = *sesion;
  s.UsuarioActivo = QStringLiteral("GERENTE");
  s.PuestoActivo = 1;
  s.SucursalActiva = 1;
  s.FechaPrograma = ed.FechaServer();
  RegistrarAreas();
  CargarTeclasAtajo();
  const ContextoVentana contexto{sesion, &ed, nullptr, std::make_shared<zbt::app::cAplicacion>(), nullptr};
  // The launcher shows the window inside the main window; the same window
  // alone on the screen pays for a surface of its own at every opening.
  QMdiArea principal;
  principal.resize(1100, 800);
  principal.show();
  if (!QTest::qWaitForWindowExposed(&principal)) return 2;
  if (AbrirVentana(contexto, &principal) < 0 || AbrirVentana(contexto, nullptr) < 0) return 2;  // a first opening warms the caches
  // What the bare window shows, read once.
  QStringList primero;
  std::vector<QString> celdas;
  {
    auto m = ed.OpenRS(kMaestro, 2, 2, false, true);
    QString detalle = kDetalle;
    detalle.replace(QStringLiteral("@IdRS"), QStringLiteral("'D-0001'"));
    auto d = ed.OpenRS(detalle, 2, 2, false, true);
    if (!m || !d) return 3;
    for (int c = 0; c < 6; ++c) primero << m->value(c).toString();
    for (d->moveFirst(); !d->eof(); d->moveNext())
      for (int c = 0; c < 6; ++c) celdas.push_back(d->value(c).toString());
  }
  AbrirDesnuda(&principal, primero, celdas);
  std::vector<double> ventana, suelta, consultas, desnuda, widgets, datos, mostrar;
  for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
    const double c = Consultas(ed);
    if (c < 0) return 3;
    consultas.push_back(c);
    Pasos p;
    const double v = AbrirVentana(contexto, &principal, &p);
    widgets.push_back(p.widgets);
    datos.push_back(p.datos);
    mostrar.push_back(p.mostrar);
    const double s = AbrirVentana(contexto, nullptr);
    if (v < 0 || s < 0) return 4;
    desnuda.push_back(AbrirDesnuda(&principal, primero, celdas));
    ventana.push_back(v);
    suelta.push_back(s);
  }
  if (inicio.dialogos.avisos) std::fprintf(stderr, "prompts: %d (last: %s)\n", inicio.dialogos.avisos, qPrintable(inicio.dialogos.ultimo));
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(kBase));
  const double mv = Mediana(ventana), mc = Mediana(consultas);
  std::printf("masterdetail_open_2000_lines: %.4f s\n", mv / 1000);
  std::printf("masterdetail_openrs_master_detail: %.4f s\n", mc / 1000);
  std::printf("masterdetail_open_vs_openrs: %.2f ratio\n", mv / mc);
  std::printf("masterdetail_open_alone_2000_lines: %.4f s\n", Mediana(suelta) / 1000);
  std::printf("masterdetail_open_alone_vs_openrs: %.2f ratio\n", Mediana(suelta) / mc);
  std::printf("masterdetail_bare_qt_window_floor: %.4f s\n", Mediana(desnuda) / 1000);
  std::printf("masterdetail_bare_qt_window_vs_openrs: %.2f ratio\n", Mediana(desnuda) / mc);
  std::printf("masterdetail_open_vs_bare_qt_window: %.2f ratio\n", mv / Mediana(desnuda));
  std::printf("masterdetail_step_widgets: %.4f s\n", Mediana(widgets) / 1000);
  std::printf("masterdetail_step_data: %.4f s\n", Mediana(datos) / 1000);
  std::printf("masterdetail_step_show: %.4f s\n", Mediana(mostrar) / 1000);
  return 0;
}
