// Importing a prepared container workbook: 5,000 goods rows naming 1,000
// products (the first row of each creates it with its companion rows, the
// other four bring it up to date), each row in its own transaction, on a new
// company. Timed from opening the file to the saved workbook, beside the same
// statements (read from the server's general log of the first run) piped
// through the mariadb client in one run, its start included, plus an open and
// save of the same workbook with the code column rewritten. Each run starts
// from the company as it was and a fresh copy of the file.
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include "ZerbatSQL/containers/EstadoFacturacion.h"
#include "ZerbatSQL/containers/ImportacionLibro.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "bench/support/Arranque.h"
#include "bench/support/EmpresaContenedores.h"
#include "bench/support/RegistroServidor.h"
#include "platform/workbook/Workbook.h"

using zbt::bench::Mediana;
using zbt::bench::Ms;

namespace {

constexpr int kFilas = 5000;
constexpr int kProductos = 1000;
constexpr int kVueltas = 3;

const char* const kTitulos[] = {"IDITEM", "CODIGO", "DESCRIPCION", "MARCAPROD", "REFERENCIA", "CLIENTE", "POSICION", "UNIDAD",
                                "UNDCOMERCIAL", "CATEGORIA", "IVA", "CODIGO_IVA", "CANT", "COSTOUS", "COSTOBASE", "GASTO",
                                "PRECIOVENTA"};
constexpr int kCodigo = 2;

bool EscribirLibro(const QString& ruta) {
  zbt::workbook::Workbook libro;
  zbt::workbook::Sheet* resumen = libro.addSheet(zbt::workbook::SheetPosition::Last, QStringLiteral("Resumen"));
  resumen->setValue(1, 2, QStringLiteral("B-1"));
  resumen->setValue(2, 2, 3950.25);
  zbt::workbook::Sheet* c = libro.addSheet(zbt::workbook::SheetPosition::Last, QStringLiteral("Costeo"));
  for (int i = 0; i < 17; ++i) c->setValue(1, i + 1, QString::fromLatin1(kTitulos[i]));
  for (int f = 2; f <= kFilas + 1; ++f) {
    const int p = (f - 2) % kProductos + 1;
    const QVariantList fila = {QStringLiteral("B-1-%1").arg(f), QString(), QStringLiteral("Producto 'importado' %1").arg(p),
                               QStringLiteral("Marca %1").arg(p % 37), QStringLiteral("R-%1; --").arg(p), QStringLiteral("CV"),
                               QStringLiteral("0001"), QStringLiteral("UND"), 1, QStringLiteral("GEN"), 0.19,
                               QStringLiteral("1"), 1 + f % 50, 1.5 + f % 100, 0.0, 0.25, 1000.0 + f};
    for (int i = 0; i < fila.size(); ++i)
      if (!fila[i].toString().isEmpty()) c->setValue(f, i + 1, fila[i]);
  }
  return libro.saveAs(ruta);
}

// The goods of the company as the import found them.
const QStringList kReponer = {
    QStringLiteral("DELETE FROM productos_facturacion"),
    QStringLiteral("DELETE FROM existencias WHERE CodProducto LIKE 'B-1-%'"),
    QStringLiteral("DELETE FROM costos WHERE CodProducto LIKE 'B-1-%'"),
    QStringLiteral("DELETE FROM preciob WHERE CodProducto LIKE 'B-1-%'"),
    QStringLiteral("DELETE FROM basepedidos WHERE CodProducto LIKE 'B-1-%'"),
    QStringLiteral("DELETE FROM productos WHERE IdProd LIKE 'B-1-%'"),
};

double AbrirYGuardar(const QString& ruta) {
  QElapsedTimer t;
  t.start();
  auto libro = zbt::workbook::Workbook::open(ruta);
  zbt::workbook::Sheet* c = libro ? libro->findSheet(QStringLiteral("Costeo")) : nullptr;
  if (!c) return -1;
  for (int f = 2; f <= kFilas + 1; ++f) c->setValue(f, kCodigo, c->value(f, 1));
  return libro->save() ? Ms(t) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  zbt::bench::Arranque inicio(argc, argv, zbt::ui::Answer::Yes);
  const QString base = QStringLiteral("zbt_bench_importar_libro");
  zbt::ado::ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  const auto sesion = zbt::bench::EmpresaContenedores(ed, cn, base);
  if (!sesion) return 1;
  QTemporaryDir carpeta;
  const QString modelo = carpeta.filePath(QStringLiteral("modelo.xlsx"));
  if (!EscribirLibro(modelo)) return 2;
  const QString guion = carpeta.filePath(QStringLiteral("sentencias.sql"));
  const QString conexion = ed.Formula(QStringLiteral("SELECT CONNECTION_ID()")).toString();
  const auto copia = [&](const QString& nombre) {
    const QString ruta = carpeta.filePath(nombre);
    QFile::remove(ruta);
    QFile::copy(modelo, ruta);
    return ruta;
  };

  std::vector<double> programa, cliente;
  for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
    if (!zbt::bench::Ejecutar(ed, kReponer)) return 3;
    EstadoFacturacion estado;
    const QString ruta = copia(QStringLiteral("costeo.xlsx"));
    ResultadoImportacion r;
    const auto importar = [&] {
      QElapsedTimer t;
      t.start();
      r = ImportarLibro(ed, *sesion, estado, ruta, {});
      programa.push_back(Ms(t));
    };
    // The first run's statements, from the server's general log, are the client's script.
    if (vuelta > 0) importar();
    else if (zbt::bench::RegistrarSentencias(ed, guion, importar, conexion) <= 0) return 4;
    const long filas = ed.Formula(QStringLiteral("SELECT COUNT(*) FROM productos_facturacion")).toLongLong();
    if (!r.guardado || !r.noGuardadas.isEmpty() || filas != kFilas) {
      std::fprintf(stderr, "importacion: %ld filas\n", filas);
      return 5;
    }
    if (!zbt::bench::Ejecutar(ed, kReponer)) return 3;
    const double libro = AbrirYGuardar(copia(QStringLiteral("cliente.xlsx")));
    if (libro < 0) return 6;
    cliente.push_back(zbt::bench::Cliente(base, {}, guion, {QStringLiteral("--force")}) + libro);
  }
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(base));

  const double razon = Mediana(programa) / Mediana(cliente);
  std::printf("rows: %d\n", kFilas);
  for (int i = 0; i < kVueltas; ++i) std::printf("run_%d: %.1f ms (client and workbook %.1f ms)\n", i + 1, programa[i], cliente[i]);
  std::printf("import_median: %.1f ms\n", Mediana(programa));
  std::printf("client_and_workbook_median: %.1f ms\n", Mediana(cliente));
  std::printf("ratio: %.2f\n", razon);
  return razon <= 1.5 ? 0 : 7;
}
