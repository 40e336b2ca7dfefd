// The points export on a scratch company: the file read back by Python's csv
// module as the points programme reads it, the customers without a proper
// code, and each way the command ends early.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include "Esperar.h"
#include "ZerbatSQL/accounting/ExportacionPuntos.h"
#include "tests/support/SesionEmpresa.h"

namespace zbt::test {
namespace {

// Sales (TV) and quotations (OS) of 10 to 15 March 2024 with point-earning
// products, and what the export must leave out: an excluded sale, an invoice
// (FV), a product without points, a sale of the 16th. Customers: C8 with a
// full code and a comma and quotes in its name, C4 with a four-character code
// in two rows, CN without code over two lines, CL with a long name.
const QStringList kDatos = {
    "INSERT INTO terceros (IdTercero, Nombre, Apellido, Codigo) VALUES "
    "('C8', 'Pérez, Hnos \"La 14\"', 'S.A.S.', '12345678'), ('C4', 'Ana', 'Gil; -- {X}', 'A-12'), "
    "('CN', 'Luis\r\nAlberto', 'Mesa [X]', NULL), ('CL', 'Ñandú', 'Ramírez', '99887766554433')",
    "INSERT INTO productos (IdProd, NomProd, Puntos) VALUES ('P1', 'Taladro', 5), ('P2', 'Broca', 1), ('P0', 'Bolsa', 0)",
    "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Fecha, Mes, Puesto, CodTercero, Excluir) VALUES "
    "('D1', 'TV', 'T-1', '2024-03-10 00:00:00', '2403', 0, 'C8', 0), "
    "('D2', 'TV', 'T-2', '2024-03-12 09:30:00', '2403', 0, 'C4', 0), "
    "('D3', 'OS', 'O-3', '2024-03-15 23:59:59', '2403', 0, 'C4', 0), "
    "('D4', 'TV', 'T-4', '2024-03-14 10:00:00', '2403', 0, 'CN', 0), "
    "('D5', 'TV', 'T-5', '2024-03-13 10:00:00', '2403', 0, 'CL', 0), "
    "('X1', 'TV', 'T-6', '2024-03-13 10:00:00', '2403', 0, 'C8', -1), "
    "('X2', 'FV', 'F-7', '2024-03-13 10:00:00', '2403', 0, 'C8', 0), "
    "('X3', 'TV', 'T-8', '2024-03-16 00:00:00', '2403', 0, 'C8', 0)",
    "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant) VALUES "
    "('D1-1', 'D1', 1, 'P1', 2.5), ('D1-2', 'D1', 2, 'P0', 1), ('D2-1', 'D2', 1, 'P2', 12345678901.1234), "
    "('D3-1', 'D3', 1, 'P1', 1), ('D4-1', 'D4', 1, 'P2', 0.0001), ('D5-1', 'D5', 1, 'P1', 3), "
    "('X1-1', 'X1', 1, 'P1', 1), ('X2-1', 'X2', 1, 'P1', 1), ('X3-1', 'X3', 1, 'P1', 1)",
};

// The rows the file must hold, by the test's own SQL: quantities with every
// digit the server keeps.
const char* kEsperadas =
    "SELECT IFNULL(t.Codigo, ''), d.CodTercero, CONCAT(t.Nombre, ' ', t.Apellido), i.CodProducto, "
    "CAST(i.Cant AS CHAR), DATE_FORMAT(d.Fecha, '%Y%m%d'), d.NumeroDoc "
    "FROM documentossalida d JOIN terceros t ON t.IdTercero = d.CodTercero "
    "JOIN itemssalidas i ON i.DocRelacionado = d.IdDocSal JOIN productos p ON p.IdProd = i.CodProducto "
    "WHERE d.IdDocSal LIKE 'D%' AND p.Puntos > 0";

// The file as Python's csv module reads it in Windows-1252, each row's
// fields joined by "|".
QStringList LeerCsv(const QString& ruta) {
  QProcess py;
  py.start(QStringLiteral("/usr/bin/python3"),
           {QStringLiteral("-c"), QStringLiteral("import csv, json, sys\n"
                                                 "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                                                 "    print(json.dumps(list(csv.reader(f))))\n"),
            ruta});
  py.waitForFinished(zbt::test::kEsperaMs);
  EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
  QStringList filas;
  for (const QJsonValue& fila : QJsonDocument::fromJson(py.readAllStandardOutput()).array()) {
    QStringList campos;
    for (const QJsonValue& c : fila.toArray()) campos << c.toString();
    filas << campos.join(QLatin1Char('|'));
  }
  return filas;
}

class ExportacionPuntosTest : public SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("pts"); }
  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar(kDatos);
  }
  QString Destino() const { return carpeta_.filePath(QStringLiteral("puntos.csv")); }
};

TEST_F(ExportacionPuntosTest, ElArchivoTraeLasFilasDelPeriodoYAvisaLosClientesSinCodigo) {
  dialogos().savePath(Destino()).answer(ui::Answer::Ok);
  ExportarVentasPuntos(ed_, QDate(2024, 3, 10), QDate(2024, 3, 15));

  QStringList leidas = LeerCsv(Destino());
  QStringList esperadas = sql_->rows(QString::fromLatin1(kEsperadas));
  leidas.sort();
  esperadas.sort();
  EXPECT_EQ(leidas, esperadas);
  ASSERT_EQ(esperadas.size(), 5);

  // Every line ends in CR LF; the name with a comma is one quoted field; a
  // Windows-1252 letter is one byte.
  QFile f(Destino());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_EQ(bytes.count("\r\n"), 6);  // five rows, one of them with a name over two lines
  EXPECT_TRUE(bytes.contains("12345678,C8,\"P\xe9rez, Hnos \"\"La 14\"\" S.A.S.\",P1,2.5000,20240310,T-1\r\n"));

  // Each customer once (in the order the rows came); the long code is no fault.
  const QList<Prompt>& p = dialogos().prompts();
  ASSERT_EQ(p.size(), 2);
  EXPECT_EQ(p[0].kind, ui::PromptKind::SaveFile);
  EXPECT_EQ(p[0].title, QStringLiteral("Destino - Seleccione el archivo de destino"));
  EXPECT_EQ(p[0].text, QStringLiteral("Archivos de Datos (*.csv)|*.csv|Archivos de Excel (*.xls)|*.xls|Todos los archivos (*.*)|*.*"));
  const QString corto = QStringLiteral("Ana Gil; -- {X} <<  A-12 >>");
  const QString sinCodigo = QStringLiteral("Luis\r\nAlberto Mesa [X]");
  const QString titulo = QStringLiteral("Los Siguientes Clientes no tienen Codigo o esta errado\r\n\r\n");
  EXPECT_TRUE(p[1].text == titulo + corto + "\r\n" + sinCodigo || p[1].text == titulo + sinCodigo + "\r\n" + corto)
      << p[1].text.toStdString();
  EXPECT_EQ(dialogos().openedWithProgram(), QStringList());
}

TEST_F(ExportacionPuntosTest, CadaFormaDeTerminarAntesDiceLoSuyoONada) {
  Preparar({"UPDATE terceros SET Codigo = '00000000' WHERE IdTercero IN ('C4', 'CN')"});
  const QString noEscribible = carpeta_.filePath(QStringLiteral("no existe/puntos.csv"));
  const struct {
    const char* caso;
    QDate inicial, final;
    QString destino;  // the file chosen; "-" when no file may be asked
    QStringList textos;
    bool abierto;
  } casos[] = {
      {"every code right: the file opens", {2024, 3, 10}, {2024, 3, 15}, Destino(), {}, true},
      {"an empty period asks for no file", {2024, 3, 1}, {2024, 3, 9}, "-", {}, false},
      {"a reversed period", {2024, 3, 15}, {2024, 3, 10}, "-",
       {"La << Fecha Inicial >> no puede ser mayor que la << Fecha Final >>"}, false},
      {"no file chosen", {2024, 3, 10}, {2024, 3, 15}, "", {}, false},
      {"a destination that cannot be written", {2024, 3, 10}, {2024, 3, 15}, noEscribible,
       {"No se pudo escribir el archivo << " + QDir::toNativeSeparators(noEscribible) +
        " >>: revise que la carpeta exista y que se pueda escribir en ella"},
       false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    dialogos().reset();
    QFile::remove(Destino());
    if (c.destino != QLatin1String("-")) {
      if (c.destino.isEmpty()) dialogos().cancelFile(ui::PromptKind::SaveFile);
      else dialogos().savePath(c.destino);
    }
    for (int i = 0; i < c.textos.size(); ++i) dialogos().answer(ui::Answer::Ok);
    if (c.abierto) dialogos().openWith();
    ExportarVentasPuntos(ed_, c.inicial, c.final);
    QStringList mensajes;
    for (const Prompt& p : dialogos().prompts())
      if (p.kind == ui::PromptKind::Message) mensajes << p.text;
    EXPECT_EQ(mensajes, c.textos);
    EXPECT_EQ(dialogos().openedWithProgram(), c.abierto ? QStringList{Destino()} : QStringList());
    EXPECT_EQ(QFile::exists(Destino()), c.abierto);
    EXPECT_FALSE(QFile::exists(noEscribible));
  }
}

// The command asks the period through the special permission: both dates
// start at the working date; declining the values exports nothing.
TEST_F(ExportacionPuntosTest, ElPermisoPideElPeriodoYSinElNoSeExportaNada) {
  SesionActual().NivelUsuario = 5;
  SesionActual().FechaPrograma = QDate(2024, 3, 15);
  dialogos().type("10/03/2024", "Fecha Inicial").type("15/03/2024", "Fecha Final").answer(ui::Answer::Yes);
  dialogos().savePath(Destino()).answer(ui::Answer::Ok, "Los Siguientes Clientes");
  ExportarPuntos(SesionActual());
  const QList<Prompt>& p = dialogos().prompts();
  ASSERT_GE(p.size(), 2);
  EXPECT_EQ(p[0].defaultValue, "2024-03-15");
  EXPECT_EQ(p[1].defaultValue, "2024-03-15");
  EXPECT_EQ(LeerCsv(Destino()).size(), 5);

  dialogos().reset();
  QFile::remove(Destino());
  dialogos().type("10/03/2024", "Fecha Inicial").type("15/03/2024", "Fecha Final").answer(ui::Answer::No);
  ExportarPuntos(SesionActual());
  EXPECT_FALSE(QFile::exists(Destino()));
  EXPECT_EQ(dialogos().prompts().size(), 3);
}

}  // namespace
}  // namespace zbt::test
