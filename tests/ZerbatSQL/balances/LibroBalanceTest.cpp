// The balance workbooks through the real master window "Saldos de Cuentas":
// templates made by the program (its built-in one), by openpyxl and by xlwt
// (.xls); every copy read back by openpyxl. Account names carry the
// system's own markers and a second line; a foreign-currency account, the
// valued inventory account and a credit account with a debit balance.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "ListaModal.h"
#include "PruebaBalances.h"
#include "tests/platform/workbook/PythonFixture.h"
#include "ZerbatSQL/accounting/PanelSaldosCuentas.h"

using zbt::ui::Answer;

namespace {

const QString kNombre = QString::fromUtf8("Caja 'menor' {X} [X]; --\nsegunda línea");
const QString kListo = QStringLiteral("La plantilla es un libro de Excel 97-2003");

// Every sheet of a workbook as openpyxl reads it: cell -> value (formulas as
// written), and the print areas.
const QString kLeer = QStringLiteral(R"py(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = {"_hojas": wb.sheetnames}
for ws in wb.worksheets:
    out[ws.title] = {c.coordinate: c.value for row in ws.iter_rows() for c in row if c.value is not None}
    out[ws.title]["_area"] = str(ws.print_area) if ws.print_area else ""
print(json.dumps(out))
)py");

// An openpyxl template: the balance sheet named "Cuadre" in mixed case,
// the marker in A51 (the last row it may be in), a sheet of notes nobody
// writes, and formulas over the accounts.
const QString kPlantillaOpenpyxl = QStringLiteral(R"py(
import sys, openpyxl
wb = openpyxl.Workbook()
n = wb.active; n.title = "Notas"; n["A1"] = "Notas del contador"; n["B2"] = 12.5; n["C3"] = "=B2*2"
c = wb.create_sheet("Cuadre"); c["A1"] = "CUADRE"; c["A51"] = "<<inventario>>"; c["B51"] = "Tasa"; c["E60"] = "=SUM(G53:G58)"
c.print_area = "A1:I60"
t = wb.create_sheet("TASAS"); t["F1"] = "Nota de tasas"
s = wb.create_sheet("SaldosCuentas"); s["A1"] = "Saldos"; s["A2"] = "Codigo"; s["J3"] = "=SUM(C:C)-SUM(D:D)"
wb.save(sys.argv[1])
)py");

// Templates the export takes as outdated or without a stock summary.
const QString kPlantillasRaras = QStringLiteral(R"py(
import sys, openpyxl, xlwt
def libro(ruta, hojas, marca):
    wb = openpyxl.Workbook(); wb.remove(wb.active)
    for h in hojas:
        ws = wb.create_sheet(h); ws["A1"] = h
        if marca and h == "BALANCE": ws[marca] = "<<INVENTARIO>>"
    wb.save(ruta)
d = sys.argv[1]
libro(d + "/SinBalance.xlsx", ["SaldosCuentas", "TASAS"], None)
libro(d + "/SinTasas.xlsx", ["BALANCE", "SaldosCuentas"], "A20")
libro(d + "/Marca52.xlsx", ["BALANCE", "TASAS", "SaldosCuentas"], "A52")
libro(d + "/Marca15.xlsx", ["BALANCE", "TASAS", "SaldosCuentas"], "A15")
x = xlwt.Workbook()
for h in ["BALANCE", "TASAS", "SaldosCuentas"]:
    ws = x.add_sheet(h); ws.write(0, 0, h)
    if h == "BALANCE": ws.write(19, 0, "<<INVENTARIO>>")
x.save(d + "/Viejo.xls")
)py");

class LibroBalance : public zbt::test::PruebaBalances {
 protected:
  void SetUp() override {
    PruebaBalances::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({
        "INSERT INTO subcuentas (IdSubcuenta, Subcuenta, Naturaleza, Moneda, TasaCambio) VALUES ('110510', 'CAJA MENOR', 'DEBITO', 1, 1), "
        "('221010', 'PROVEEDORES USD', 'CREDITO', 2, 3999.8765), ('233595', 'OTRAS', 'CREDITO', NULL, 1)",
        "INSERT INTO puc (Codigo, SubCta, Descripcion, Visible, NaturalezaCta, Resumen) VALUES "
        "('110510', '110510', '" + QString(kNombre).replace("'", "''") + "', -1, 'DEBITO', 0), "
        "('221010', '221010', 'PROVEEDORES USD', -1, 'CREDITO', 0), ('233595', '233595', 'OTRAS', -1, 'CREDITO', 0)",
        "UPDATE origenes SET CambioVI = 4000.1234 WHERE IdOrigen = 'IMP'",
        "INSERT INTO productos (IdProd, NomProd, Origen) VALUES ('P1', 'UNO', 'IMP'), ('P2', 'DOS', 'NAL'), ('P3', 'TRES', 'IMP')",
        "INSERT INTO costos (CodProducto, CostoVal) VALUES ('P1', 2.5), ('P2', 100), ('P3', 7.25)",
        "INSERT INTO existencias (Puesto, Mes, CodProducto, EntraPAP, SalidPAP) VALUES (1, '2401', 'P1', 10, 0), "
        "(1, '2402', 'P2', 4, 0), (1, '2403', 'P3', 2, 1)",
        "INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes, Anulado) VALUES "
        "('T1', 'NC', 1, '2024-03-05', '2403', 0), ('T0', 'NC', 2, '2023-12-05', '2312', 0)",
        // The year's movements give the window's columns; the dollar
        // account also has last year's, which its ledger balance counts.
        "INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Debito, Credito, Cambio) VALUES "
        "('T1', 'T1-1', '110510', 1000, 0, 1), ('T1', 'T1-2', '110510', 0, 250.55, 1), ('T1', 'T1-3', '221010', 0, 100, 4000), "
        "('T1', 'T1-4', '233595', 80, 0, 1), ('T1', 'T1-5', '143505', 5, 0, 1), ('T0', 'T0-1', '221010', 0, 50, 3900)",
    });
  }

  QJsonObject Leer(const QString& ruta) { return QJsonDocument::fromJson(zbt::test::runPython(kLeer, {ruta})).object(); }

  // Exports the template at that row of the list into destino.
  void Exportar(frmMaestro& v, int fila, const QString& destino, const QString& esperado = {}) {
    auto lista = zbt::test::ElegirEnLista(fila);
    dialogos().savePath(destino);
    if (!esperado.isEmpty()) dialogos().answer(Answer::Ok, esperado);
    dialogos().openWith();
    Clic(v, "cmdBalance0");
    ASSERT_TRUE(lista.vista().mostrada);
  }
  zbt::test::Prompt UltimoGuardar() {
    for (qsizetype i = dialogos().prompts().size() - 1; i >= 0; --i)
      if (dialogos().prompts()[i].kind == zbt::ui::PromptKind::SaveFile) return dialogos().prompts()[i];
    return {};
  }
  // Row r of "SaldosCuentas" from A to H, "|" between cells.
  static std::string Fila(const QJsonObject& hoja, int r) {
    QStringList celdas;
    for (const char* c : {"A", "B", "C", "D", "E", "F", "G", "H"}) celdas << hoja.value(QString::fromLatin1(c) + QString::number(r)).toVariant().toString();
    return celdas.join(u'|').toStdString();
  }
  // The row of an account code in "SaldosCuentas", 0 when absent.
  static int FilaDe(const QJsonObject& hoja, const QString& codigo) {
    for (int r = 3; r < 2000; ++r)
      if (hoja.value(QStringLiteral("A%1").arg(r)).toString() == codigo) return r;
    return 0;
  }
};

// The built-in template ("Nueva plantilla") and an openpyxl one, each
// filled: every loaded account from row 3 in the window's order, its
// balance on the side of its nature, the stock summary under the marker,
// the imports rate with its stored digits, the rates of the
// foreign-currency sub-accounts; whatever the export does not name stays
// as the template has it.
TEST_F(LibroBalance, ExportFillsACopyOfEachTemplate) {
  auto v = Pantalla("C0620");
  ASSERT_TRUE(v && !v->Cancelado);
  const qint64 cuentas = v->Botones->ConjuntoDatos()->recordCount();
  ASSERT_GT(cuentas, 5);

  dialogos().type("Balance", "Digite un nombre para esta Plantilla").openWith();
  Clic(*v, "cmdBalance1");
  EXPECT_EQ(dialogos().prompts().first().defaultValue, "Balance") << "the first template";
  const QString carpeta = EnPrograma("Plantillas/Balances");
  ASSERT_TRUE(QFile::exists(carpeta + "/Balance.xlsx"));
  EXPECT_EQ(dialogos().openedWithProgram().value(0), carpeta + "/Balance.xlsx") << "opened for editing";
  zbt::test::runPython(kPlantillaOpenpyxl, {carpeta + "/Contador.xlsx"});

  struct Caso {
    int fila;  // in the list, by name
    QString plantilla, hojaBalance;
    int marca;
  } casos[] = {{0, "Balance", "BALANCE", 18}, {1, "Contador", "Cuadre", 51}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.plantilla.toStdString());
    const QString destino = EnPrograma(c.plantilla + "_copia.xlsx");
    Exportar(*v, c.fila, destino);
    const auto pedido = UltimoGuardar();
    EXPECT_EQ(pedido.title.toStdString(), "Exportar Balance a MS Excel");
    EXPECT_EQ(pedido.text.toStdString(), "Excel 2007-2013 (*.xlsx)|*.xlsx");
    EXPECT_EQ(pedido.defaultValue.toStdString(), EnPrograma(c.plantilla + SesionActual().FechaPrograma.toString("_yyyy_MM_dd")).toStdString())
        << "proposed in the program folder by the working date";
    EXPECT_EQ(dialogos().openedWithProgram().last(), destino);
    const QJsonObject antes = Leer(carpeta + "/" + c.plantilla + ".xlsx"), despues = Leer(destino);
    const QJsonObject saldos = despues["SaldosCuentas"].toObject(), balance = despues[c.hojaBalance].toObject();
    const QJsonObject tasas = despues["TASAS"].toObject();

    EXPECT_EQ(despues["_hojas"], antes["_hojas"]);
    EXPECT_NE(Fila(saldos, cuentas + 2), "|||||||");
    EXPECT_EQ(Fila(saldos, cuentas + 3), "|||||||") << "one row per account";
    const struct {
      const char* codigo;
      std::string fila;
    } esperadas[] = {
        {"110510", "110510|" + kNombre.toStdString() + "|749.45|0|1|110510|1105|11"},
        {"143505", "143505|INVENTARIO - CIERRE DE RESULTADOS|432.25|0|1|143505|1435|14"},  // the valued stock, not its 5
        {"221010", "221010|PROVEEDORES USD|0|150|2|221010|2210|22"},  // the ledger's balance, last year's too
        {"233595", "233595|OTRAS|0|-80|2|233595|2335|23"},  // a credit account keeps its side
    };
    for (const auto& e : esperadas) {
      const int r = FilaDe(saldos, e.codigo);
      ASSERT_GT(r, 0) << e.codigo;
      EXPECT_EQ(Fila(saldos, r), e.fila);
      EXPECT_TRUE(saldos[QStringLiteral("E%1").arg(r)].isString()) << "the prefixes are texts";
    }
    EXPECT_EQ(saldos["A3"].toString().toStdString(), v->Botones->ConjuntoDatos()->valueAt(0, 0).toString().toStdString())
        << "the window's first account";
    EXPECT_EQ(saldos["A1"], antes["SaldosCuentas"].toObject()["A1"]);
    EXPECT_EQ(saldos["A2"], antes["SaldosCuentas"].toObject()["A2"]);

    // The stock summary: imported then national, from marker + 2.
    const int m = c.marca;
    auto celda = [&](const char* col, int r) { return balance[QString::fromLatin1(col) + QString::number(r)].toVariant().toString().toStdString(); };
    auto unir = [](std::initializer_list<std::string> v) {
      std::string t;
      for (const auto& x : v) t += (t.empty() ? "" : "|") + x;
      return t;
    };
    EXPECT_EQ(celda("C", m), "4000.1234") << "the imports rate with its digits";
    EXPECT_EQ(unir({celda("B", m + 2), celda("C", m + 2), celda("D", m + 2), celda("E", m + 2), celda("G", m + 2), celda("H", m + 2)}),
              "IMP|IMPORTADO|11||32.25|4000.1234");
    EXPECT_EQ(unir({celda("B", m + 3), celda("C", m + 3), celda("D", m + 3), celda("G", m + 3)}), "NAL|NACIONAL|4|400");
    EXPECT_EQ(celda("B", m + 4), "") << "two origins";
    EXPECT_EQ(celda("A", m + 2), "") << "column A is not written";

    EXPECT_EQ(QStringList({tasas["A1"].toString(), tasas["B1"].toString(), tasas["C1"].toString(), tasas["D1"].toString()}).join("|").toStdString(),
              "Codigo|NombreCuenta|Naturaleza|TasaCambio");
    EXPECT_EQ(QStringList({tasas["A2"].toString(), tasas["B2"].toString(), tasas["C2"].toString(), tasas["D2"].toVariant().toString()}).join("|").toStdString(),
              "221010|PROVEEDORES USD|CREDITO|3999.8765");
    EXPECT_FALSE(tasas.contains("A3")) << "one foreign-currency sub-account";

    // What the export does not name is the template's.
    for (const QString& hoja : antes["_hojas"].toVariant().toStringList()) {
      const QJsonObject a = antes[hoja].toObject(), d = despues[hoja].toObject();
      for (auto it = a.begin(); it != a.end(); ++it) {
        const bool escrita = (hoja == "SaldosCuentas" && it.key() != "_area" && it.key().mid(1).toInt() >= 3 && it.key().size() <= 5 && it.key()[0] <= 'H') ||
                             (hoja == "TASAS" && it.key()[0] <= 'D') || (hoja == c.hojaBalance && it.key() == "C" + QString::number(m));
        if (!escrita)
          EXPECT_EQ(d[it.key()].toVariant().toString().toStdString(), it.value().toVariant().toString().toStdString())
              << hoja.toStdString() << "!" << it.key().toStdString();
      }
    }
    EXPECT_FALSE(balance["_area"].toString().isEmpty()) << "the print area stays";
  }
}

// Templates the export cannot fill whole, and an .xls one: each case's
// messages, and what the copy holds.
TEST_F(LibroBalance, OutdatedAndOldTemplates) {
  const QString carpeta = EnPrograma("Plantillas/Balances");
  ASSERT_TRUE(QDir().mkpath(carpeta));
  zbt::test::runPython(kPlantillasRaras, {carpeta});
  auto v = Pantalla("C0620");
  ASSERT_TRUE(v && !v->Cancelado);
  const QString desactualizada = QString::fromUtf8("Parece que está usando una plantilla de Balance desactualizada");
  // The list by name: Marca15, Marca52, SinBalance, SinTasas, Viejo.
  const struct {
    int fila;
    const char* destino;
    QString mensaje;
    bool saldos;       // "SaldosCuentas" filled
    QString marcaEn;   // the cell that must hold the imports rate, "" none
    bool tasas;
    bool avisoEstado;  // the outdated template told on the status bar
  } casos[] = {
      {0, "m15.xlsx", {}, true, {}, true, false},
      {1, "m52.xlsx", {}, true, {}, true, false},
      {2, "sb.xlsx", desactualizada, false, {}, false, false},
      {3, "st.xlsx", {}, true, "C20", false, true},
      {4, "viejo.xlsx", kListo, true, "C20", true, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.destino);
    estado_.clear();
    const QString destino = EnPrograma(c.destino);
    Exportar(*v, c.fila, destino, c.mensaje);
    EXPECT_EQ(dialogos().openedWithProgram().last(), destino);
    const QJsonObject libro = Leer(destino);
    EXPECT_EQ(libro["SaldosCuentas"].toObject().contains("A3"), c.saldos);
    EXPECT_EQ(libro["TASAS"].toObject().contains("A2"), c.tasas);
    EXPECT_EQ(estado_.contains(desactualizada), c.avisoEstado);
    const QJsonObject balance = libro["BALANCE"].toObject();
    for (const QString& celda : {QStringLiteral("C15"), QStringLiteral("C52"), QStringLiteral("C20")})
      EXPECT_EQ(balance.contains(celda), celda == c.marcaEn) << celda.toStdString();
  }
  EXPECT_EQ(UltimoGuardar().text.toStdString(), "Excel 2007-2013 (*.xlsx)|*.xlsx")
      << "an .xls template is offered as .xlsx";
  EXPECT_FALSE(QFile::exists(EnPrograma("viejo.xls")));
}

// The templates folder: made when missing, names proposed from the count,
// a name in use asked again, "Modificar plantilla" opens the chosen file,
// and with no template the export offers to make one.
TEST_F(LibroBalance, TemplatesFolderAndNames) {
  EXPECT_EQ(NombrePlantillaPropuesto(0), "Balance");
  EXPECT_EQ(NombrePlantillaPropuesto(3), "Balance03");
  EXPECT_EQ(NombrePlantillaPropuesto(104), "Balance04");
  auto v = Pantalla("C0620");
  ASSERT_TRUE(v && !v->Cancelado);
  const QString carpeta = EnPrograma("Plantillas/Balances");
  ASSERT_FALSE(QDir(carpeta).exists());
  dialogos().answer(Answer::No, "No hay plantillas de Balance");
  Clic(*v, "cmdBalance0");
  EXPECT_TRUE(QDir(carpeta).exists()) << "made on the first click";

  dialogos().answer(Answer::Yes, "No hay plantillas de Balance").type("Balance").openWith();
  Clic(*v, "cmdBalance2");
  for (const char* n : {"b.XLSX", "c.xlsm"}) QFile::copy(carpeta + "/Balance.xlsx", carpeta + "/" + n);
  QFile(carpeta + "/nota.txt").open(QIODevice::WriteOnly);
  const auto lista = ListaPlantillasBalance(carpeta);
  QStringList filas;
  for (lista->moveFirst(); !lista->eof(); lista->moveNext())
    filas << lista->value(0).toString() + ":" + lista->value(1).toString() + ":" + lista->value(2).toString();
  EXPECT_EQ(filas, (QStringList{"b:Excel 2007-2013:XLSX", "Balance:Excel 2007-2013:xlsx", "c:Excel ?:xlsm"}));

  dialogos().type("Balance", "Digite un nombre").type("a/b", "Ya existe una plantilla con el nombre: Balance").type("", "Digite otro nombre");
  Clic(*v, "cmdBalance1");
  EXPECT_EQ(dialogos().prompts()[dialogos().prompts().size() - 3].defaultValue.toStdString(), "Balance03");

  auto elegir = zbt::test::ElegirEnLista(2);
  dialogos().openWith();
  Clic(*v, "cmdBalance2");
  EXPECT_EQ(dialogos().openedWithProgram().last(), carpeta + "/c.xlsm");
  auto ninguna = zbt::test::ElegirEnLista(-1);
  const int abiertos = dialogos().openedWithProgram().size();
  Clic(*v, "cmdBalance0");
  EXPECT_EQ(dialogos().openedWithProgram().size(), abiertos) << "no template chosen, nothing done";
}

}  // namespace
