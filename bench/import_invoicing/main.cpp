// Preparing the costing workbook of a container: 5,000 costing rows naming
// 1,000 products (every one known, so no question is asked), 20 customers,
// 5 subheadings. Timed from opening the file to the saved workbook, beside
// the same look-ups piped through the mariadb client in one run (its own
// start included) plus an open and save of the same workbook with the same
// cells rewritten with their own values. Each run starts from a fresh copy
// of the file.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include "ZerbatSQL/containers/PasoPreparacion.h"
#include "ZerbatSQL/containers/PreparacionLibro.h"
#include "bench/support/Arranque.h"
#include "bench/support/ServidorBench.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "platform/workbook/Workbook.h"

using zbt::ado::ValorSQL;
using zbt::bench::Mediana;
using zbt::bench::Ms;

namespace {

// Rows are numbered from 2 to kFilas + 1 throughout, because row 1 of the sheet holds the
// headings.
constexpr int kFilas = 5000;
constexpr int kProductos = 1000;
constexpr int kVueltas = 3;

// Run in order by Preparar: the drop comes first so that tables left in the database do not make
// the CREATE statements fail, and the inserts follow the tables they fill. PorIVA is a DECIMAL, so
// 0.19 is stored exactly and the look-up by PorIva = 0.19 finds its row. The seq_1_to_N names are
// MariaDB's sequence tables, which supply the numbers without a loop here.
const QStringList kTablas{
    QStringLiteral("DROP TABLE IF EXISTS productos, categorias, unidadescom, tarifas, terceros, clientes, subpartidas"),
    QStringLiteral("CREATE TABLE productos (IdProd VARCHAR(15) NOT NULL PRIMARY KEY, NomProd VARCHAR(120) NOT NULL DEFAULT '', "
                   "Marca VARCHAR(50) NOT NULL DEFAULT '', Referencia VARCHAR(50) NOT NULL DEFAULT '', Categoria VARCHAR(5), "
                   "UndComercial INT, IVA TINYINT UNSIGNED, KEY NomProd (NomProd)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"),
    QStringLiteral("CREATE TABLE categorias (IdCategoria VARCHAR(5) NOT NULL PRIMARY KEY, Descripcion VARCHAR(60), "
                   "ManejaExistencias TINYINT(1) DEFAULT -1) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"),
    QStringLiteral("CREATE TABLE unidadescom (IdUnidad INT NOT NULL PRIMARY KEY, Descripcion VARCHAR(40), Abreviatura "
                   "VARCHAR(6), Piezas DECIMAL(12,4) DEFAULT 1) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"),
    QStringLiteral("CREATE TABLE tarifas (IdTar TINYINT UNSIGNED NOT NULL PRIMARY KEY, Descripcion VARCHAR(40), PorIVA "
                   "DECIMAL(7,4)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"),
    QStringLiteral("CREATE TABLE terceros (IdTercero VARCHAR(20) NOT NULL PRIMARY KEY, Nombre VARCHAR(60), Apellido VARCHAR(60), "
                   "CodMunicipio VARCHAR(8), Direccion VARCHAR(80), Barrio VARCHAR(40), Telefono VARCHAR(30), TipoTercero "
                   "TINYINT) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"),
    QStringLiteral("CREATE TABLE clientes (IdCliente VARCHAR(20) NOT NULL PRIMARY KEY, TipoCliente TINYINT, Vendedor "
                   "VARCHAR(20)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"),
    QStringLiteral("CREATE TABLE subpartidas (Codigo VARCHAR(15) NOT NULL PRIMARY KEY, Grupo VARCHAR(200), Arancel DOUBLE, Iva "
                   "DOUBLE) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"),
    QStringLiteral("INSERT INTO categorias VALUES ('GEN', 'GENERAL', -1)"),
    QStringLiteral("INSERT INTO unidadescom VALUES (1, 'UNIDAD', 'UND', 1)"),
    QStringLiteral("INSERT INTO tarifas VALUES (1, 'IVA GENERAL', 0.19)"),
    QStringLiteral("INSERT INTO productos SELECT CONCAT('P', seq), CONCAT('Producto ', seq), CONCAT('Marca ', seq MOD 37), "
                   "CONCAT('R-', seq), 'GEN', 1, 1 FROM seq_1_to_%1")
        .arg(kProductos),
    QStringLiteral("INSERT INTO terceros (IdTercero, Nombre) SELECT CONCAT('C', seq), CONCAT('Cliente ', seq) FROM seq_1_to_20"),
    QStringLiteral("INSERT INTO clientes (IdCliente, TipoCliente) SELECT CONCAT('C', seq), 1 FROM seq_1_to_20"),
    QStringLiteral("INSERT INTO subpartidas SELECT CONCAT('00', seq), CONCAT('Grupo ', seq), 0.1, 0.19 FROM seq_1_to_5"),
};

// The order is the column order of the sheet, counted from 1: UNIDAD is column 5 and IDITEM column
// 14. EscribirLibro fills columns 1 to 9 and AbrirYGuardar picks columns by number, so moving a
// heading means changing both.
const char* const kTitulos[] = {"DESCRIPCION", "MARCAPROD", "REFERENCIA", "POSICION", "UNIDAD", "COSTOUS", "IVA", "CLIENTE",
                                "CATEGORIA", "NOMBRE_CATEGORIA", "CODIGO_IVA", "UNDCOMERCIAL", "CODIGO", "IDITEM"};

// Maps a sheet row to a product number from 1 to kProductos. Row 2 gives 3, row 999 gives 1000,
// row 1000 wraps to 1 and row 5001 gives 2, so the 5,000 consecutive rows name each product five
// times.
int Producto(int fila) { return fila % kProductos + 1; }

bool EscribirLibro(const QString& ruta) {
  zbt::workbook::Workbook libro;
  // The exit named here, B-1, is the same one main passes to PrepararLibro.
  zbt::workbook::Sheet* resumen = libro.addSheet(zbt::workbook::SheetPosition::Last, QStringLiteral("Resumen"));
  resumen->setValue(1, 1, QStringLiteral("SALIDA: "));
  resumen->setValue(1, 2, QStringLiteral("B-1"));
  zbt::workbook::Sheet* c = libro.addSheet(zbt::workbook::SheetPosition::Last, QStringLiteral("COSTEO"));
  // The 14 is the length of kTitulos; a heading added or removed there has to change this bound
  // too.
  for (int i = 0; i < 14; ++i) c->setValue(1, i + 1, QString::fromLatin1(kTitulos[i]));
  for (int f = 2; f <= kFilas + 1; ++f) {
    // Name, brand and reference have to be built exactly as the INSERT into productos builds them,
    // or the product would not be known. Product 38, for instance, is "Producto 38", "Marca 1" (38
    // % 37) and "R-38" on both sides.
    const int p = Producto(f);
    c->setValue(f, 1, QStringLiteral("Producto %1").arg(p));
    c->setValue(f, 2, QStringLiteral("Marca %1").arg(p % 37));
    c->setValue(f, 3, QStringLiteral("R-%1").arg(p));
    // Gives 001 to 005, the codes inserted in subpartidas; row 2 gets 003. It is written as text,
    // which keeps the leading zeros.
    c->setValue(f, 4, QStringLiteral("00%1").arg(f % 5 + 1));
    c->setValue(f, 5, QStringLiteral("UND"));
    c->setValue(f, 6, 1.5 + f % 100);
    c->setValue(f, 7, 0.19);
    // Gives C1 to C20, the customers inserted in terceros and clientes.
    c->setValue(f, 8, QStringLiteral("C%1").arg(f % 20 + 1));
    c->setValue(f, 9, QStringLiteral("GEN"));
  }
  return libro.saveAs(ruta);
}

// What the step asks of the database, as the mariadb client runs it.
QString Consultas() {
  // Unit, category and tax rate have the same value in every row, so each is looked up once.
  QStringList s{QStringLiteral("SELECT IdUnidad FROM unidadescom WHERE Abreviatura = 'UND'"),
                QStringLiteral("SELECT Descripcion FROM categorias WHERE IdCategoria = 'GEN'"),
                QStringLiteral("SELECT IdTar FROM tarifas WHERE PorIva = 0.19")};
  // One statement per row, not per product, so each product is asked for five times. With the
  // fixed look-ups, the customers and the subheadings the script comes to 3 + 5,000 + 2 + 20 + 5 =
  // 5,030 statements.
  for (int f = 2; f <= kFilas + 1; ++f) {
    const int p = Producto(f);
    // These three texts must match what EscribirLibro puts in columns 1 to 3 of the same row.
    s << ConsultaProductoCosteo(QStringLiteral("Producto %1").arg(p), QStringLiteral("Marca %1").arg(p % 37),
                                QStringLiteral("R-%1").arg(p));
  }
  s << QStringLiteral("SELECT * FROM categorias WHERE IdCategoria = 'GEN'")
    << QStringLiteral("SELECT * FROM unidadescom WHERE IdUnidad = '1'");
  for (int i = 1; i <= 20; ++i)
    s << QStringLiteral("SELECT t.IdTercero, t.Nombre, t.Apellido, t.CodMunicipio, t.Direccion, t.Barrio, t.Telefono, "
                        "t.TipoTercero, c.IdCliente, c.TipoCliente, c.Vendedor FROM terceros t LEFT JOIN clientes c ON "
                        "t.IdTercero = c.IdCliente WHERE IdTercero = %1")
             .arg(ValorSQL(QStringLiteral("C%1").arg(i)));
  // The quotes are part of this text, while in the customer statement above %1 stands bare and
  // ValorSQL has to supply them.
  for (int i = 1; i <= 5; ++i) s << QStringLiteral("SELECT * FROM subpartidas WHERE Codigo = '00%1'").arg(i);
  return s.join(QStringLiteral(";\n")) + QLatin1Char(';');
}

// The workbook opened and saved with the cells the step writes rewritten
// with their own values, so both sides read and write the same file.
double AbrirYGuardar(const QString& ruta) {
  QElapsedTimer t;
  t.start();
  auto libro = zbt::workbook::Workbook::open(ruta);
  zbt::workbook::Sheet* c = libro ? libro->findSheet(QStringLiteral("COSTEO")) : nullptr;
  // A negative result marks failure, which no measured time can be; main stops on it.
  if (!c) return -1;
  // Eight columns in 5,000 rows, 40,000 writes. Columns 5, 7 and 9 hold data in the model, while
  // 10 to 14 have only a heading.
  for (int f = 2; f <= kFilas + 1; ++f)
    for (int col : {5, 7, 9, 10, 11, 12, 13, 14}) c->setValue(f, col, c->value(f, col));
  // The clock is read after save() returns, so the time covers opening, rewriting and saving.
  return libro->save() ? Ms(t) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  zbt::bench::Arranque inicio(argc, argv, zbt::ui::Answer::Yes);
  const QString base = QStringLiteral("zbt_bench_import_invoicing");
  zbt::ado::ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  // Each stage has its own exit code: 1 the database, 2 the model workbook or the script, 3 the
  // preparation, 4 the comparison workbook, 5 a ratio over the limit.
  if (!zbt::bench::Preparar(ed, cn, base, kTablas)) return 1;
  // The directory and everything in it, the model, the script and the copies, are removed when
  // main returns.
  QTemporaryDir carpeta;
  const QString modelo = carpeta.filePath(QStringLiteral("modelo.xlsx"));
  if (!EscribirLibro(modelo)) return 2;
  const QString guion = carpeta.filePath(QStringLiteral("consultas.sql"));
  {
    // The inner block closes the file, and so flushes it, before the client is given the script.
    QFile f(guion);
    if (!f.open(QIODevice::WriteOnly)) return 2;
    f.write(Consultas().toUtf8());
  }
  // QFile::copy does not overwrite, so the copy left by the previous round has to be removed
  // first.
  const auto copia = [&](const QString& nombre) {
    const QString ruta = carpeta.filePath(nombre);
    QFile::remove(ruta);
    QFile::copy(modelo, ruta);
    return ruta;
  };

  std::vector<double> programa, cliente;
  for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
    // Copied before the clock starts, so the copying is not counted.
    const QString ruta = copia(QStringLiteral("costeo.xlsx"));
    QElapsedTimer t;
    t.start();
    const ResultadoPreparacion r = PrepararLibro(ed, QStringLiteral("B-1"), ruta, {});
    programa.push_back(Ms(t));
    if (!r.procesado || !r.guardado) {
      std::fprintf(stderr, "preparacion: no terminada\n");
      return 3;
    }
    // The copy is made while the argument is evaluated, before AbrirYGuardar starts its own clock,
    // so it is left out of this side's time as well.
    const double libro = AbrirYGuardar(copia(QStringLiteral("cliente.xlsx")));
    if (libro < 0) return 4;
    // Both vectors gain one entry per round, so the same index in each is the same round when they
    // are printed.
    cliente.push_back(zbt::bench::Cliente(base, {}, guion) + libro);
  }
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(base));

  // A ratio of the two medians, not a median of the rounds' ratios, so the two values may come
  // from different rounds. Medians of 300 ms and 250 ms would give 1.20.
  const double razon = Mediana(programa) / Mediana(cliente);
  std::printf("rows: %d\n", kFilas);
  for (int i = 0; i < kVueltas; ++i) std::printf("run_%d: %.1f ms (client and workbook %.1f ms)\n", i + 1, programa[i], cliente[i]);
  std::printf("preparation_median: %.1f ms\n", Mediana(programa));
  std::printf("client_and_workbook_median: %.1f ms\n", Mediana(cliente));
  std::printf("ratio: %.2f\n", razon);
  // The limit is inclusive: exactly 1.5 still passes. The figures are printed before this, so a
  // run over the limit reports them too.
  return razon <= 1.5 ? 0 : 5;
}
