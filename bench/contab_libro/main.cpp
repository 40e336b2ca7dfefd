// The accounting documents workbook at volume: the export of 50,000 journal
// lines (5,000 vouchers) through its menu command, and the posting of a
// workbook of 20,000 lines (2,000 vouchers) into another company, beside the
// mariadb client running the same header and line INSERTs from one script
// (one transaction, its start included) in the same run.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/tools/DocumentosContables.h"
#include "bench/support/Arranque.h"
#include "bench/support/EmpresaBench.h"
#include "bench/support/DialogosBench.h"
#include "bench/support/ServidorBench.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/recordset/RowRange.h"

using zbt::ado::ZbtADO;
using zbt::bench::Mediana;
using zbt::bench::Ms;

namespace {

// Builds company A with generated vouchers, exports its NC vouchers in timed rounds, then exports
// the CE vouchers once as the workbook to import. Each import round empties company B and posts a
// copy of that workbook; after the first, the rows posted in B are written out as a script, which
// the client runs every round against the bare tables of C. The menu commands are passed no file
// or type: main sets archivo and tipoExportado before a call, and the installed dialogs hand them
// over. In a completed run the import ratio alone decides the exit code.
constexpr int kLineasPorComprobante = 10;
constexpr int kComprobantesExport = 5000;
constexpr int kComprobantesImport = 2000;
constexpr int kVueltas = 3;

// Nobody at the keyboard: the files are named beforehand, the check is
// declined so the workbook is posted.
class DialogosLibro : public zbt::bench::DialogosBench {
 public:
  DialogosLibro() : DialogosBench(zbt::ui::Answer::No) {}
  // The path given back to both the open and the save request; main has to set it before each
  // command.
  QString archivo;
  zbt::ui::FileResult openFile(const zbt::ui::FileRequest&) override { return {archivo}; }
  zbt::ui::FileResult saveFile(const zbt::ui::FileRequest&) override { return {archivo}; }
};

// Read by the parameter dialog each time it is asked, so a new value takes effect with the next
// command.
QString tipoExportado;

bool Empresa(ZbtADO& ed, zbt::ado::ConexionPtr& cn, const QString& base) {
  return zbt::bench::Preparar(ed, cn, QStringLiteral("mysql"), {}) && zbt::bench::EmpresaNueva(ed, base, {2026, false});
}

// Vouchers of a type, each of lines that balance in pairs.
QStringList Comprobantes(const QString& tipo, int cuantos) {
  const QString t = QStringLiteral("'%1'").arg(tipo);
  return {QStringLiteral("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Concepto, Mes, "
                         "Sucursal, NumeroRef) SELECT CONCAT(%1, '-', seq), %1, seq, '2026-03-01' + INTERVAL (seq % 28) DAY, "
                         "CONCAT('Comprobante ', seq, ' {X}; --'), '2603', 1, seq FROM seq_1_to_%2")
              .arg(t)
              .arg(cuantos),
          QStringLiteral("INSERT INTO diario (CodTransaccion, Asiento, Orden, Cuenta, Tercero, Debito, Credito, Concepto) "
                         "SELECT CONCAT(%1, '-', v.seq), CONCAT(%1, '-', v.seq, '-', l.seq), l.seq, "
                         "IF(l.seq % 2, '110505', '111005'), 'T1', IF(l.seq % 2, 1000.25 + l.seq, 0), "
                         "IF(l.seq % 2, 0, 999.25 + l.seq), CONCAT('Linea ', l.seq) FROM seq_1_to_%2 v, seq_1_to_%3 l")
              .arg(t)
              .arg(cuantos)
              .arg(kLineasPorComprobante)};
}

// The rows the posting wrote, as INSERT statements the client runs.
bool Guion(ZbtADO& ed, const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // This sql_mode leaves strict mode out, and BEGIN puts all the INSERTs in one transaction, so
  // the client does not commit line by line.
  f.write("SET sql_mode = 'NO_ENGINE_SUBSTITUTION';\nBEGIN;\n");
  // Headers come before the lines that refer to them. The column lists are split below on a comma
  // and one space, so they have to keep that separator.
  const struct {
    const char* tabla;
    const char* columnas;
  } tablas[] = {
      {"transacciones", "IdTransaccion, TipoComprobante, NumeroComp, Fecha, NumeroRef, Concepto, Conte, Sucursal, "
                        "PreAprobado, Aprobado, Auto, Mes, Orden"},
      {"diario", "CodTransaccion, Asiento, Orden, Cuenta, Concepto, Base, Debito, Credito, Cambio, Tercero, CruzarCon, "
                 "EsPrincipal, Plazo, Vendedor, ListaPrecios, Puesto, CentroCostos, VariableIC, ConceptoGrp, ConceptoGrl, Conte, Fecha"},
  };
  for (const auto& t : tablas) {
    const QString columnas = QLatin1String(t.columnas);
    QStringList valores;
    // QUOTE turns a null into the word NULL. CONCAT_WS skips null arguments, so without it a value
    // would vanish and the rest would shift against the column list. It also escapes quotes inside
    // the texts.
    for (const QString& c : columnas.split(QStringLiteral(", "))) valores << QStringLiteral("QUOTE(%1)").arg(c);
    const auto rs = ed.OpenRS(QStringLiteral("SELECT CONCAT('INSERT INTO %1 (%2) VALUES (', CONCAT_WS(', ', %3), ');') "
                                             "FROM %1")
                                  .arg(QLatin1String(t.tabla), columnas, valores.join(QStringLiteral(", "))));
    if (!rs) return false;
    for (auto& fila : zbt::recordset::eachRow(*rs)) f.write(fila.value(0).toString().toUtf8() + '\n');
  }
  f.write("COMMIT;\n");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  DialogosLibro dialogos;
  zbt::ui::installDialogs(&dialogos);
  // Returning true accepts the dialog. The generated dates run from 1 to 28 March, since seq % 28
  // adds 0 to 27 days, so this range takes in all the vouchers of the type.
  InstalarDialogoParametros([](const PeticionParametros& p) {
    p.Parametros->Item(QStringLiteral("TIPO")).setValor(tipoExportado);
    p.Parametros->Item(QStringLiteral("FechaINI")).setValor(QDate(2026, 3, 1));
    p.Parametros->Item(QStringLiteral("FechaFIN")).setValor(QDate(2026, 3, 31));
    return true;
  });
  QTemporaryDir carpeta;
  const QString baseA = QStringLiteral("zbt_bench_contab_a"), baseB = QStringLiteral("zbt_bench_contab_b"),
                baseC = QStringLiteral("zbt_bench_contab_c");
  ZbtADO edA, edB;
  zbt::ado::ConexionPtr cnA, cnB;
  if (!Empresa(edA, cnA, baseA) || !Empresa(edB, cnB, baseB)) return 1;
  for (const QString& sql : Comprobantes(QStringLiteral("NC"), kComprobantesExport) +
                                Comprobantes(QStringLiteral("CE"), kComprobantesImport) +
                                QStringList{QStringLiteral("INSERT INTO terceros (IdTercero, Nombre) VALUES ('T1', 'Uno')")})
    if (!edA.ExecuteSQL(sql)) return std::fprintf(stderr, "%s\n", qPrintable(edA.LastErrorDesc())), 2;
  // LIKE copies columns and indexes but no foreign keys, and takes the unqualified tables from B,
  // the database edB is on. C thus needs no master rows for the client's INSERTs.
  if (!edB.ExecuteSQL(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(baseC)) ||
      !edB.ExecuteSQL(QStringLiteral("CREATE DATABASE `%1`").arg(baseC)) ||
      !edB.ExecuteSQL(QStringLiteral("CREATE TABLE `%1`.transacciones LIKE transacciones").arg(baseC)) ||
      !edB.ExecuteSQL(QStringLiteral("CREATE TABLE `%1`.diario LIKE diario").arg(baseC)))
    return 2;

  Sesion& s = IniciarSesion(&edA);
  s.UsuarioActivo = QStringLiteral("root");
  s.NivelUsuario = 5;
  s.SucursalActiva = 1;
  s.CajaActiva = -1;
  s.FechaPrograma = QDate(2026, 3, 20);
  s.MesActivo = QStringLiteral("2603");
  s.PrefijoDocumentos = QStringLiteral("BN");

  // The export, timed from the command to the written file.
  std::vector<double> exportacion;
  for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
    tipoExportado = QStringLiteral("NC");
    // A new name each round, so the check for the file below cannot be met by an earlier export.
    dialogos.archivo = carpeta.filePath(QStringLiteral("nc%1.xlsx").arg(vuelta));
    QElapsedTimer t;
    t.start();
    mnuExpContabDocum_Click(edA, s);
    exportacion.push_back(Ms(t));
    if (!QFile::exists(dialogos.archivo)) return std::fprintf(stderr, "export: %s\n", qPrintable(dialogos.ultimo)), 3;
  }
  tipoExportado = QStringLiteral("CE");
  const QString libro = carpeta.filePath(QStringLiteral("ce.xlsx"));
  dialogos.archivo = libro;
  mnuExpContabDocum_Click(edA, s);

  // The posting, each run on a fresh copy of the exported workbook and an
  // emptied company B; then the client on the same INSERTs.
  std::vector<double> importacion, cliente;
  const QString guion = carpeta.filePath(QStringLiteral("inserts.sql"));
  for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
    // Journal lines go before their headers, and the consecutives return to 0 so that each round
    // numbers from the same point.
    for (const char* sql : {"DELETE FROM diario", "DELETE FROM transacciones", "DELETE FROM documentos",
                            "UPDATE comprobantes_consec SET ValorActual = 0"})
      if (!edB.ExecuteSQL(QLatin1String(sql))) return 4;
    dialogos.archivo = carpeta.filePath(QStringLiteral("importar%1.xlsx").arg(vuelta));
    QFile::copy(libro, dialogos.archivo);
    QElapsedTimer t;
    t.start();
    mnuImpContabDoc_Click(edB, s);
    importacion.push_back(Ms(t));
    const QVariant lineas = edB.Formula(QStringLiteral("SELECT COUNT(*) FROM diario"));
    // 2000 vouchers of 10 lines make 20000; a partial posting ends the run, since its time would
    // not compare with the client's.
    if (lineas.toInt() != kComprobantesImport * kLineasPorComprobante)
      return std::fprintf(stderr, "import: %s lines; %s\n", qPrintable(lineas.toString()), qPrintable(dialogos.ultimo)), 5;
    // The script is written once, from the rows the first round posted and before the next round
    // deletes them; later rounds reuse it.
    if (vuelta == 0 && !Guion(edB, guion)) return 6;
    for (const char* tabla : {"diario", "transacciones"})
      if (!edB.ExecuteSQL(QStringLiteral("DELETE FROM `%1`.%2").arg(baseC, QLatin1String(tabla)))) return 4;
    cliente.push_back(zbt::bench::Cliente(baseC, {}, guion));
  }
  for (const QString& base : {baseA, baseB, baseC}) edB.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(base));

  const double exp = Mediana(exportacion) / 1000, imp = Mediana(importacion) / 1000, cli = Mediana(cliente) / 1000;
  const int lineasExp = kComprobantesExport * kLineasPorComprobante, lineasImp = kComprobantesImport * kLineasPorComprobante;
  std::printf("export_lines: %d\n", lineasExp);
  std::printf("export_median: %.2f s\n", exp);
  std::printf("export_rate: %.0f rows/s\n", lineasExp / exp);
  std::printf("import_lines: %d\n", lineasImp);
  std::printf("import_median: %.2f s\n", imp);
  std::printf("import_rate: %.0f rows/s\n", lineasImp / imp);
  std::printf("client_inserts_median: %.2f s\n", cli);
  std::printf("import_ratio: %.2f\n", imp / cli);
  // An import of 4.5 s against 1.8 s for the client gives 2.5 and ends with 0; above 3 the code is
  // 7.
  return imp / cli <= 3 ? 0 : 7;
}
