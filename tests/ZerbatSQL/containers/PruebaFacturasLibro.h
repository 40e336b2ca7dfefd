#pragma once
// "Importar FV" on the import-invoicing window: container FV7 with goods of
// three customer brands bought through one purchase, and invoice workbooks
// written by openpyxl (dates, numbers and texts as a person types them),
// read back by openpyxl after the window saved them.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>

#include "../../platform/workbook/PythonFixture.h"
#include "PruebaFacturacionMarca.h"
#include "QtPrinters.h"

class PruebaFacturasLibro : public PruebaFacturacionMarca {
 protected:
  void SetUp() override {
    PruebaFacturacionMarca::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({QStringLiteral("INSERT INTO contenedores (Salida, Fecha, Puerto, Estado, TasaCambio) VALUES "
                             "('FV7', '2024-03-01', 'Cartagena', 'PROCESO', 3000)"),
              QStringLiteral("INSERT INTO comprobantes (IdComprobante, Descripcion, ManejaIVA, ManejaKardex) VALUES "
                             "('FV', 'FACTURA', -1, -1) ON DUPLICATE KEY UPDATE ManejaKardex = -1")});
    ventana_->Estado().SalidaActiva = QStringLiteral("FV7");
  }

 public:
  using PruebaFacturacionMarca::Textos;
  using zbt::test::SesionEmpresa::Textos;
  // The messages and questions shown, file dialogs left out.
  QStringList Avisos() {
    QStringList r;
    for (const auto& p : dialogos().prompts())
      if (p.kind == zbt::ui::PromptKind::Message) r << p.text;
    return r;
  }
  // Lines joined, for readable comparisons.
  static std::string J(const QStringList& l) { return l.join(u'\n').toStdString(); }
  // One goods row of FV7 with its reference, bought in the quantity given.
  struct Bien {
    const char* id;
    const char* marca;
    const char* producto;
    const char* referencia;
    const char* cant;
  };
  void Bienes(std::initializer_list<Bien> bienes) {
    Preparar({QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Fecha, CodTercero, "
                             "Contenedor) VALUES ('E-FV7', 'IM', '1', '2024-03-05', 'PR', 'FV7')")});
    int n = 0;
    for (const Bien& b : bienes)
      Preparar({QStringLiteral("INSERT INTO productos_facturacion (IDITEM, Salida, MarcaClt, CodProducto, NomProd, Marca, "
                               "Referencia, Cant, CantCajas, UndEmp, CostoUS, CostoBase, TasaCambio, IVA, Gasto, PrecioVenta) "
                               "VALUES (%1, 'FV7', %2, %3, 'Nombre', 'M', %4, %5, 0, 1, 0, 0, 3000, 0.19, 0, 1500.25)")
                    .arg(Q(U(b.id)), Q(U(b.marca)), Q(U(b.producto)), Q(U(b.referencia)), U(b.cant)),
                QStringLiteral("INSERT INTO itemsentradas (IdEntrada, DocRelacionado, CodProducto, Cant, IdItem) "
                               "VALUES (%1, 'E-FV7', %2, %3, %4)")
                    .arg(Q(QStringLiteral("E-FV7-%1").arg(++n)), Q(U(b.producto)), U(b.cant), Q(U(b.id)))});
  }

  // A workbook of sheets, each {name: {"A1": value}}; a value {"d": "2024-03-12"} is a date.
  QString Libro(const QString& nombre, const QList<QJsonArray>& lista) {
    QJsonArray hojas;
    for (const QJsonArray& h : lista) hojas.append(h);
    const QString ruta = carpeta_.filePath(nombre);
    zbt::test::runPython(QStringLiteral(R"py(
import sys, json, datetime, openpyxl
wb = openpyxl.Workbook()
wb.remove(wb.active)
for nombre, celdas in json.loads(sys.argv[2]):
    h = wb.create_sheet(nombre)
    for ref, v in celdas.items():
        h[ref] = datetime.datetime.strptime(v["d"], "%Y-%m-%d") if isinstance(v, dict) else v
wb.save(sys.argv[1])
)py"),
                         {ruta, QString::fromUtf8(QJsonDocument(hojas).toJson(QJsonDocument::Compact))});
    return ruta;
  }
  // The user types into the saved summary: {"C2": "FV-101", ...}.
  void Teclear(const QString& ruta, const QJsonObject& celdas) {
    zbt::test::runPython(QStringLiteral(R"py(
import sys, json, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
for ref, v in json.loads(sys.argv[2]).items():
    wb["Resumen"][ref] = v
wb.save(sys.argv[1])
)py"),
                         {ruta, QString::fromUtf8(QJsonDocument(celdas).toJson(QJsonDocument::Compact))});
  }
  // The summary's rows A to G as openpyxl reads them, one a line, "|" between cells.
  QStringList Resumen(const QString& ruta) {
    return QString::fromUtf8(zbt::test::runPython(QStringLiteral(R"py(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(",".join(wb.sheetnames))
for fila in wb["Resumen"].iter_rows(min_col=1, max_col=7, values_only=True):
    print("|".join("" if v is None else str(v) for v in fila))
)py"),
                                                        {ruta}))
        .trimmed()
        .split(u'\n');
  }

  // One invoice sheet in the built-in cell map: the id in J11, the date in
  // D15, lines from row 18 (quantity in A, reference in D).
  static QJsonArray Hoja(const QString& nombre, const QJsonValue& id, const QString& fecha,
                         const QList<QPair<QJsonValue, QString>>& lineas) {
    QJsonObject c;
    if (!id.isNull()) c[QStringLiteral("J11")] = id;
    c[QStringLiteral("D15")] = QJsonObject{{QStringLiteral("d"), fecha}};
    int fila = 18;
    for (const auto& [cant, ref] : lineas) {
      c[QStringLiteral("A%1").arg(fila)] = cant;
      c[QStringLiteral("D%1").arg(fila++)] = ref;
    }
    return {nombre, c};
  }

  // The file dialog answered with ruta; the run's other answers are queued
  // on what it returns, then ImportarFV() clicks the button.
  zbt::test::ScriptedDialogs& Archivo(const QString& ruta) { return dialogos().openPath(ruta); }
  void ImportarFV() { QTest::mouseClick(ventana_->ChameleonBtn1(), Qt::LeftButton); }
  // Documents and items written, one a line.
  QStringList Documentos() {
    return sql_->rows(QStringLiteral(
        "SELECT CONCAT_WS('|', d.TipoDocumento, d.NumeroDoc, DATE(d.Fecha), d.CodTercero, d.FormaPago, d.Mes, d.Puesto, "
        "d.Contenedor, i.CodProducto, i.Cant, i.ValorUnit, i.IVA, i.IdEnt, i.IdSalida = CONCAT(d.IdDocSal, '-', i.Orden)) "
        "FROM documentossalida d LEFT JOIN itemssalidas i ON i.DocRelacionado = d.IdDocSal "
        "WHERE d.TipoDocumento = 'FV' ORDER BY d.NumeroDoc, i.Orden"));
  }
};
