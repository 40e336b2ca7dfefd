// The container workbooks against their floors on a new company: linking a
// 3,000-row costing sheet to a container of 3,000 shipment items beside an
// open and save of the same workbook; importing a 5,000-row linked sheet
// beside its REPLACE statements (taken from the server's general log) piped
// through the mariadb client; exporting 10,000 detail rows beside
// writeTables of the same rows. Each figure is the median of three rounds,
// the program and its floor taking turns, so that a busy machine weighs on
// both alike. Each ratio must stay at or under 1.5.
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include "ZerbatSQL/containers/LibrosContenedor.h"
#include "bench/support/Arranque.h"
#include "bench/support/EmpresaBench.h"
#include "bench/support/RegistroServidor.h"
#include "platform/workbook/Sheet.h"
#include "platform/workbook/TableExport.h"
#include "platform/workbook/Workbook.h"

using zbt::bench::Ms;
using zbt::workbook::Sheet;
using zbt::workbook::Workbook;

namespace {

constexpr int kItems = 3000;
constexpr int kImportadas = 5000;
constexpr int kExportadas = 10000;
constexpr int kRondas = 3;

QString Nombre(int n) { return QStringLiteral("Producto 'importado' %1").arg(n); }
QString Referencia(int n) { return QStringLiteral("R-%1; --").arg(n); }
QString Marca(int n) { return QStringLiteral("Marca %1").arg(n % 37); }

// The container K-1 with one shipment of kItems lines, one product each.
bool Contenedor(zbt::ado::ZbtADO& ed) {
  QStringList productos, items;
  for (int n = 1; n <= kItems; ++n) {
    productos << QStringLiteral("('P%1', '%2', '%3', '%4', 'GEN', 1)").arg(n).arg(QString(Nombre(n)).replace("'", "''"), Marca(n), Referencia(n));
    items << QStringLiteral("('SB1-%1', 'SB1', %1, 'P%1', 2, 6, 1.5)").arg(n);
  }
  return zbt::bench::Ejecutar(
      ed, {QStringLiteral("INSERT INTO terceros (IdTercero, Nombre, Codigo) VALUES ('BT1', 'Cliente', 'CU1')"),
           QStringLiteral("INSERT INTO contenedores (Salida, Fecha, Tipo, Estado) VALUES ('K-1', NOW(), 'COMPLETO', 'TRANSITO')"),
           QStringLiteral("INSERT INTO productos (IdProd, NomProd, Marca, Referencia, Categoria, UndComercial) VALUES ") + productos.join(','),
           QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Fecha, CodTercero, Contenedor) VALUES "
                          "('SB1', 'SB', '1', NOW(), 'BT1', 'K-1')"),
           QStringLiteral("INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, UndEmp, CostoUS) VALUES ") +
               items.join(',')});
}

bool Costeo(const QString& ruta) {
  Workbook libro;
  Sheet* c = libro.addSheet(zbt::workbook::SheetPosition::Last, QStringLiteral("COSTEO"));
  for (int k = 1; k <= 18; ++k) c->setValue(1, k, QStringLiteral("COL%1").arg(k));
  for (int n = 1; n <= kItems; ++n) {
    const int f = n + 2;
    c->setValue(f, 3, QStringLiteral("CU1"));
    c->setValue(f, 4, Referencia(n));
    c->setValue(f, 6, Nombre(n));
    c->setValue(f, 7, Marca(n));
    c->setValue(f, 8, 12.0);
  }
  return libro.saveAs(ruta);
}

bool Vinculado(const QString& ruta) {
  Workbook libro;
  Sheet* r = libro.addSheet(zbt::workbook::SheetPosition::Last, QStringLiteral("Resumen"));
  r->setValue(1, 2, QStringLiteral("K-1"));
  r->setValue(2, 2, 3950.25);
  Sheet* c = libro.addSheet(zbt::workbook::SheetPosition::Last, QStringLiteral("Costeo"));
  const char* const enlaces[] = {"IDITEM", "CODIGO", "CATEGORIA", "UNDCOMER", "IDSB"};
  for (int k = 0; k < 5; ++k) c->setValue(1, 19 + k, QString::fromLatin1(enlaces[k]));
  for (int f = 2; f <= kImportadas + 1; ++f) {
    const int n = (f - 2) % kItems + 1;
    const QVariantList fila = {QStringLiteral("'0001"), QStringLiteral("UND"), QStringLiteral("CU1"), Referencia(n), {}, Nombre(n), Marca(n),
                               double(1 + f % 50), QStringLiteral("1.234,5678"), {}, {}, {}, {}, {}, 1000.0 + f, {}, 0.19, {},
                               QStringLiteral("K-1-%1").arg(f, 4, 10, QLatin1Char('0')), QStringLiteral("P%1").arg(n), QStringLiteral("GEN"), 1.0};
    for (int k = 0; k < fila.size(); ++k)
      if (!fila[k].isNull()) c->setValue(f, k + 1, fila[k]);
  }
  return libro.saveAs(ruta);
}

double AbrirYGuardar(const QString& ruta) {
  QElapsedTimer t;
  t.start();
  auto libro = Workbook::open(ruta);
  Sheet* c = libro ? libro->findSheet(QStringLiteral("COSTEO")) : nullptr;
  if (!c) return -1;
  c->setValue(1, 1, c->value(1, 1));
  return libro->save() ? Ms(t) : -1;
}

const char* const kDetalle[] = {"IdCliente", "IdProveedor", "NomCliente", "Proveedor", "Contenedor", "FechaSal", "MarcaCliente", "Referencia",
                                "CantCajas", "UndEmp", "UnidadComercial", "NombreFiscal", "Marca", "CostoUS", "M1", "M2", "M3", "NomProd",
                                "codproducto", "Piezas", "IdSalida"};

// kExportadas rows from a cross join of digits (no recursion limit).
QString ConsultaDetalle() {
  return QStringLiteral(
             "SELECT CONCAT('C', i DIV 500) IdCliente, 'PR' IdProveedor, CONCAT('Cliente ', i DIV 500) NomCliente, 'Proveedor' Proveedor, "
             "'K-2' Contenedor, CURDATE() FechaSal, 'CU1' MarcaCliente, CONCAT('R-', i) Referencia, i MOD 7 CantCajas, 12.0 UndEmp, "
             "'UND' UnidadComercial, CONCAT(' fiscal ', i) NombreFiscal, 'Marca' Marca, 8.5 CostoUS, 10 M1, 20 M2, 30 M3, "
             "CONCAT('producto ', i) NomProd, CONCAT('p', i) codproducto, NULL Piezas, CONCAT('SB-', i) IdSalida "
             "FROM (SELECT a.d + 10 * b.d + 100 * c.d + 1000 * e.d + 1 AS i FROM %1 a, %1 b, %1 c, %1 e) n WHERE i <= %2 ORDER BY i")
      .arg(QStringLiteral("(SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5 "
                          "UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9)"))
      .arg(kExportadas);
}

double Tablas(const zbt::recordset::RecordsetPtr& rs, const QString& ruta) {
  QElapsedTimer t;
  t.start();
  zbt::workbook::Table tabla;
  tabla.sheetName = QStringLiteral("FACTURA");
  for (const char* c : kDetalle) tabla.columns << zbt::workbook::TableColumn{QString::fromLatin1(c), zbt::workbook::ColumnKind::Text, {}};
  auto copia = rs->clone();
  copia->moveFirst();
  tabla.nextRow = [&](QVariantList& fila) {
    if (copia->eof()) return false;
    fila.clear();
    for (int k = 0; k < copia->fieldCount(); ++k) fila << copia->value(k);
    copia->moveNext();
    return true;
  };
  return zbt::workbook::writeTables(ruta, {tabla}) ? Ms(t) : -1;
}

// The medians of the rounds, each round timing the program, then its floor
// (a negative time is a failure, which ends the rounds).
template <typename Programa, typename Piso>
bool Rondas(Programa programa, Piso piso, double& tPrograma, double& tPiso) {
  std::vector<double> a, b;
  for (int k = 0; k < kRondas; ++k) {
    a.push_back(programa(k));
    b.push_back(piso(k));
    if (a.back() < 0 || b.back() < 0) return false;
  }
  tPrograma = zbt::bench::Mediana(a);
  tPiso = zbt::bench::Mediana(b);
  return true;
}

void Informe(const char* que, double programa, double piso, bool& bien) {
  const double razon = programa / piso;
  std::printf("%s: %.1f ms against %.1f ms, ratio %.2f\n", que, programa, piso, razon);
  bien = bien && razon <= 1.5;
}

}  // namespace

int main(int argc, char** argv) {
  zbt::bench::Arranque inicio(argc, argv, zbt::ui::Answer::Yes);
  const QString base = QStringLiteral("zbt_bench_libros_conte");
  zbt::ado::ZbtADO ed, registro;
  zbt::ado::ConexionPtr cn, cnRegistro;
  if (!zbt::bench::Preparar(ed, cn, QStringLiteral("mysql"), {}) || !zbt::bench::EmpresaNueva(ed, base, {2026, false}) ||
      !zbt::bench::Preparar(registro, cnRegistro, base, {}) || !Contenedor(ed))
    return 1;
  QTemporaryDir carpeta;
  bool bien = true;

  const QString costeo = carpeta.filePath(QStringLiteral("costeo.xlsx")), previo = carpeta.filePath(QStringLiteral("previo.xlsx"));
  if (!Costeo(costeo) || !QFile::copy(costeo, previo)) return 2;
  // Each round links, and opens and saves, a copy of its own: a linked
  // workbook is left as it is by a second link.
  const auto copia = [&](const char* que, int k) {
    const QString ruta = carpeta.filePath(QStringLiteral("%1%2.xlsx").arg(QLatin1String(que)).arg(k));
    return QFile::copy(costeo, ruta) ? ruta : QString();
  };
  // One open and save, and one link, untimed, so neither timed run pays what
  // the first use of its own paths in a process costs (the link grows the
  // sheet, which the bare open and save never does).
  if (AbrirYGuardar(previo) < 0) return 2;
  if (const QString ruta = copia("calentar", 0);
      ruta.isEmpty() || VincularLibroCosteo(ed, QStringLiteral("K-1"), QStringLiteral("K-1"), ruta).isEmpty())
    return 2;
  double vincular = 0, abrir = 0;
  const auto enlazar = [&](int k) {
    const QString ruta = copia("enlace", k);
    QElapsedTimer t;
    t.start();
    if (ruta.isEmpty() || VincularLibroCosteo(ed, QStringLiteral("K-1"), QStringLiteral("K-1"), ruta).isEmpty()) return -1.0;
    const double ms = Ms(t);
    const auto enlazado = Workbook::open(ruta);
    const bool bien = enlazado && enlazado->findSheet(QStringLiteral("COSTEO"))->text(kItems + 2, 23) == QStringLiteral("SB1-%1").arg(kItems);
    return bien ? ms : -1.0;
  };
  const auto piso = [&](int k) {
    const QString ruta = copia("piso", k);
    return ruta.isEmpty() ? -1.0 : AbrirYGuardar(ruta);
  };
  if (!Rondas(enlazar, piso, vincular, abrir)) return 3;
  Informe("link 3000 rows", vincular, abrir, bien);

  const QString vinculado = carpeta.filePath(QStringLiteral("vinculado.xlsx")), guion = carpeta.filePath(QStringLiteral("guion.sql"));
  if (!Vinculado(vinculado)) return 4;
  zbt::bench::RegistrarSentencias(registro, guion, [&] { ImportarDatosCosteo(ed, vinculado); });
  // A rerun of the import replaces the same rows by key, as the statements do.
  double importar = 0, cliente = 0;
  const auto importacion = [&](int) {
    QElapsedTimer t;
    t.start();
    const ResultadoImportacionCosteo r = ImportarDatosCosteo(ed, vinculado);
    const double ms = Ms(t);
    return r.guardadas == kImportadas && r.fallidas.empty() ? ms : -1.0;
  };
  if (!Rondas(importacion, [&](int) { return zbt::bench::ClienteArchivo(base, guion); }, importar, cliente)) return 5;
  Informe("import 5000 rows", importar, cliente, bien);

  DatosExportacion d;
  d.texto[0] = QStringLiteral("K-2");
  d.detalle = ed.OpenRS(ConsultaDetalle(), 1, 3);
  if (!d.detalle || d.detalle->recordCount() != kExportadas) return 6;
  double exportar = 0, tablas = 0;
  const auto exportacion = [&](int k) {
    QElapsedTimer t;
    t.start();
    const auto libro = PrepararExportacion(ed, d);
    if (!libro || !libro->GuardarComo(carpeta.filePath(QStringLiteral("salida%1.xlsx").arg(k)))) return -1.0;
    return Ms(t);
  };
  const auto escritura = [&](int k) { return Tablas(d.detalle, carpeta.filePath(QStringLiteral("tablas%1.xlsx").arg(k))); };
  if (!Rondas(exportacion, escritura, exportar, tablas)) return 6;
  Informe("export 10000 rows", exportar, tablas, bien);

  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(base));
  return bien ? 0 : 7;
}
