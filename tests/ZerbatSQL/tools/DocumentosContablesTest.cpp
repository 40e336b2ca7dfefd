// The accounting documents workbook end to end: exported from scratch
// company A through its menu entry, read back with openpyxl, checked and
// posted into scratch company B, with failures of every kind in between.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "../../platform/workbook/PythonFixture.h"
#include "tests/support/AnfitrionNulo.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/shell/ComandosMenu.h"
#include "ZerbatSQL/tools/DocumentosContables.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "tests/support/SesionEmpresa.h"

using zbt::ui::Answer;

namespace {

using Anfitrion = zbt::test::AnfitrionNulo;

// The columns of the sheet "Datos" in the workbook's order.
const QStringList kColumnas = QStringLiteral(
    "IdTransaccion_Ori IdTransaccion TipoComprobante NumeroComp_Ori NumeroComp Fecha NumeroRef Concepto Conte "
    "Sucursal PreAprobado Aprobado CodTransaccion Asiento_Ori Asiento Cuenta NombreCuenta_Ori NombreCuenta_Des "
    "Concepto Base Debito Credito Cambio Tercero Nombre_Ori Nombre_Des CruzarCon EsPrincipal plazo Vendedor "
    "ListaPrecios Puesto CentroCostos VariableIC ConceptoGrp ConceptoGrl")
                                  .split(u' ');

const QString kConceptoLargo = QStringLiteral("Pago\r\nmarzo {X} [X]; -- 'q' \"d\"");

// Every sheet of a workbook as openpyxl reads it: {name: [[cell, ...], ...]},
// dates as ISO texts, characters escaped as "_xHHHH_" read as the
// spreadsheet reads them.
QJsonObject Hojas(const QString& ruta) {
  const QByteArray salida = zbt::test::runPython(QStringLiteral(R"(
import sys, json, re, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
def v(x): return re.sub('_x([0-9A-Fa-f]{4})_', lambda m: chr(int(m.group(1), 16)), x) if isinstance(x, str) else x
print(json.dumps({ws.title: [[v(c) for c in r] for r in ws.iter_rows(values_only=True)] for ws in wb.worksheets},
                 default=str))
)"),
                                                 {ruta});
  return QJsonDocument::fromJson(salida).object();
}

// Rows as one readable text for the assertions.
std::string Texto(const QStringList& filas) { return filas.join(QStringLiteral("\n")).toStdString(); }

QByteArray Suma(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

struct RechazoYCorte {
  const char* tabla;
  const char* restriccion;  // CHECK that refuses one row of that table
  const char* fila;         // the refused row, as the prompt names it
  int sentencia;            // statement of the transaction the kill lands on
};

class DocumentosContables : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("dcA"); }
  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sesion& s = SesionActual();
    s.NivelUsuario = 5;
    s.UsuarioActivo = QStringLiteral("root");
    s.SucursalActiva = 1;
    s.CajaActiva = -1;
    s.FechaPrograma = QDate(2026, 3, 20);
    s.MesActivo = QStringLiteral("2603");
    s.PrefijoDocumentos = QStringLiteral("ZB");
    FijarRutaApp(carpeta_.filePath(QStringLiteral("programa")));
    RegistrarComandosDocumentosContables();
    Preparar({
        QStringLiteral("INSERT INTO contribuyentes (NumeroDocu, Nombre, Apellido) VALUES ('800', 'ANA', 'RUIZ')"),
        QStringLiteral("INSERT INTO terceros (IdTercero, Nombre, Apellido, CodigoContrib) VALUES "
                       "('T1', 'Ana', 'Ruiz', '800'), ('O''B', 'O''Brien; -- {X}', NULL, NULL)"),
        QStringLiteral("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Concepto, Mes, "
                       "Sucursal, Anulado, NumeroRef, Ok) VALUES "
                       "('A-1', 'NC', '1-1', '2026-03-05', %1, '2603', 1, 0, 'R;1', -1), "
                       "('A-2', 'NC', '1-2', '2026-03-31 15:30:00', 'Segundo', '2603', 1, 0, '', -1), "
                       "('A-3', 'NC', '1-3', '2026-03-10', 'Anulado', '2603', 1, -1, '', -1), "
                       "('A-4', 'NC', '1-4', '2026-04-01', 'Abril', '2604', 1, 0, '', -1), "
                       "('A-5', 'CE', '1-1', '2026-03-06', 'Otro tipo', '2603', 1, 0, '', -1)")
            .arg(QStringLiteral("'Pago\r\nmarzo {X} [X]; -- ''q'' \"d\"'")),
        QStringLiteral("INSERT INTO diario (CodTransaccion, Asiento, Orden, Cuenta, Tercero, Debito, Credito, Cambio, "
                       "Concepto, Puesto) VALUES "
                       "('A-1', 'A-1-1', 1, '110505', 'T1', 1234567.8912, 0, 1, 'línea\r\nuno', 255), "
                       "('A-1', 'A-1-2', 2, '111005', 'O''B', 0, 1234567.8912, 1, '{X} [X]; --', 0), "
                       "('A-2', 'A-2-1', 1, '130505', '', 12345678901.2345, 0, 1, 'sin tercero', 0), "
                       "('A-2', 'A-2-2', 2, '999999', 'T1', 0, 100, 1, 'cuenta que falta', 0), "
                       "('A-2', 'A-2-3', 3, '110505', 'T1', 0, 12345678801.2345, 1, '', 0), "
                       "('A-3', 'A-3-1', 1, '110505', 'T1', 5, 5, 1, '', 0), "
                       "('A-4', 'A-4-1', 1, '110505', 'T1', 7, 7, 1, '', 0), "
                       "('A-5', 'A-5-1', 1, '110505', 'T1', 9, 9, 1, '', 0)"),
    });
    b_ = std::make_unique<zbt::test::CompanyDatabase>(*server_, QStringLiteral("dcB"));
    ASSERT_TRUE(b_->ok());
    ASSERT_TRUE(zbt::test::Conectar(edB_, *server_, b_->name()));
    sqlB_ = std::make_unique<zbt::test::TestConnection>(*server_, b_->name());
  }

  // Exports type NC of March 2026 through the menu entry into ruta.
  void Exportar(const QString& ruta, const QString& tipo = QStringLiteral("NC")) {
    dialogos()
        .type(tipo, QStringLiteral("TIPO"))
        .type(QStringLiteral("01/03/2026"), QStringLiteral("FechaINI"))
        .type(QStringLiteral("31/03/2026"), QStringLiteral("FechaFIN"))
        .answer(Answer::Yes, QStringLiteral("¿Acepta estos valores?"))
        .savePath(ruta)
        .openWith();
    ASSERT_TRUE(EjecutarComandoMenu(anfitrion_, QStringLiteral("mnuExpContabDocum")));
    ASSERT_TRUE(QFile::exists(ruta));
  }
  QString Exportado() {
    const QString ruta = carpeta_.filePath(QStringLiteral("contab.xlsx"));
    Exportar(ruta);
    return ruta;
  }
  // Opens the workbook for the import into B, answering the check question;
  // the test queues what follows.
  void Importar(const QString& ruta, bool validar) {
    dialogos().openPath(ruta).answer(validar ? Answer::Yes : Answer::No, QStringLiteral("¿Desea validar"));
  }
  void Correr() { mnuImpContabDoc_Click(edB_, SesionActual()); }
  // What the import may leave in B.
  QString EstadoB() {
    return sqlB_
        ->scalar(QStringLiteral(
            "SELECT CONCAT_WS(' # ', (SELECT GROUP_CONCAT(CONCAT_WS('|', IdTransaccion, NumeroComp) ORDER BY 1) FROM "
            "transacciones), (SELECT GROUP_CONCAT(Asiento ORDER BY 1) FROM diario), (SELECT COUNT(*) FROM documentos), "
            "(SELECT GROUP_CONCAT(ValorActual ORDER BY Comprobante) FROM comprobantes_consec))"))
        .value_or(QStringLiteral("<none>"));
  }
  // A workbook written by openpyxl: the export's sheet changed by a script
  // that receives the sheet as ws.
  QString Editado(const QString& ruta, const QString& cambio, const QString& salida) {
    zbt::test::runPython(QStringLiteral("import sys, openpyxl\nwb = openpyxl.load_workbook(sys.argv[1])\n"
                                        "ws = wb['Datos']\n") +
                             cambio + QStringLiteral("\nwb.save(sys.argv[2])\n"),
                         {ruta, salida});
    return salida;
  }
  // Kills edB_'s connection from another one just before the n-th statement
  // of its transaction (n = 0: never). The caller disconnects it when done.
  QMetaObject::Connection MatarEnSentencia(int n) {
    if (n == 0) return {};
    const QString id = edB_.ConectionID();
    // The transaction's BEGIN counts as its first statement (the transaction
    // is open only once the server took it).
    return QObject::connect(&edB_, &zbt::ado::ZbtADO::BeforeExecute,
                            [this, id, n, enTransaccion = 0](const QDateTime&, const QString& tipo) mutable {
                              if ((edB_.TransaccionIniciada() || tipo == QLatin1String("BEGIN")) && ++enTransaccion == n) {
                                zbt::test::TestConnection otra(*server_);
                                ASSERT_TRUE(otra.exec(QStringLiteral("KILL ") + id));
                              }
                            });
  }
  // A statement the server refuses in the middle of a posting is still named
  // by its own sheet row, and Abort leaves nothing; a connection killed at the
  // n-th statement of the transaction is offered to run the posting again,
  // which then posts every voucher once, each line under its own header.
  void RechazarYCortar(const RechazoYCorte& c) {
    const QString ruta = Exportado();
    const QString antes = EstadoB();
    const QByteArray suma = Suma(ruta);
    const QString tabla = QString::fromLatin1(c.tabla);
    const QString fila = QString::fromLatin1(c.fila);
    ASSERT_TRUE(sqlB_->exec(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT rechazo CHECK (%2)").arg(tabla, QString::fromLatin1(c.restriccion))));
    Importar(ruta, false);
    dialogos().choose(1, fila).choose(0, fila);
    Correr();
    EXPECT_EQ(EstadoB(), antes);
    EXPECT_EQ(Suma(ruta), suma);
    EXPECT_TRUE(SinTransaccionAbierta(*sql_, edB_));
    ASSERT_TRUE(sqlB_->exec(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT rechazo").arg(tabla)));

    const auto conexion = MatarEnSentencia(c.sentencia);
    Importar(ruta, false);
    dialogos()
        .choose(1, QStringLiteral("(fila 2 de la hoja)"))
        .answer(zbt::ui::Answer::Yes, zbt::ado::ZbtADO::PreguntaReconectar())
        .openWith();
    Correr();
    QObject::disconnect(conexion);
    EXPECT_EQ(sqlB_->scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(d.Cuenta, ':', t.NumeroComp) ORDER BY d.Orden) "
                                           "FROM diario d JOIN transacciones t ON t.IdTransaccion = d.CodTransaccion")),
              QStringLiteral("110505:%1,111005:%1,130505:%2,999999:%2,110505:%2").arg(NumeroB(1), NumeroB(2)));
    EXPECT_EQ(sqlB_->scalar(QStringLiteral("SELECT COUNT(*) FROM transacciones")), QStringLiteral("2"));
  }

  // The number B gives the n-th voucher of type NC (its counter holds the
  // last number given, 0 in a new company).
  QString NumeroB(int n) {
    zbt::ado::ZbtFuente f;
    f.setED(&edB_);
    f.setID(QStringLiteral("NC"));
    QString aviso;
    f.ConfigConsec(-1, 1, aviso);
    return f.Escribir(n);
  }

  Anfitrion anfitrion_;
  std::unique_ptr<zbt::test::CompanyDatabase> b_;
  std::unique_ptr<zbt::test::TestConnection> sqlB_;
  zbt::ado::ZbtADO edB_;
};

TEST_F(DocumentosContables, TheExportWritesTheFourSheetsInTheWorkbookLayoutWithoutAnnulledVouchers) {
  const QString ruta = Exportado();
  EXPECT_EQ(dialogos().openedWithProgram(), QStringList{ruta});
  const QJsonObject hojas = Hojas(ruta);
  EXPECT_EQ(hojas.keys(), (QStringList{"Datos", "PUC", "contribuyentes", "terceros"}));
  const QJsonArray datos = hojas["Datos"].toArray();
  QStringList cabecera;
  for (const auto v : datos[0].toArray()) cabecera << v.toString();
  EXPECT_EQ(cabecera, kColumnas);
  // One row per line of A-1 and A-2, by date, number and line order.
  const char* const lineas[][4] = {{"A-1", "A-1-1", "110505", "T1"},  {"A-1", "A-1-2", "111005", "O'B"},
                                   {"A-2", "A-2-1", "130505", ""},    {"A-2", "A-2-2", "999999", "T1"},
                                   {"A-2", "A-2-3", "110505", "T1"}};
  ASSERT_EQ(datos.size(), 6);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const QJsonArray fila = datos[i + 1].toArray();
    EXPECT_EQ(fila[0].toString(), QLatin1String(lineas[i][0]));
    EXPECT_EQ(fila[13].toString(), QLatin1String(lineas[i][1]));
    EXPECT_EQ(fila[15].toString(), QLatin1String(lineas[i][2]));
    EXPECT_EQ(fila[23].toString(), QLatin1String(lineas[i][3]));
    for (const auto& [col, marca] : {std::pair{1, "@IDTRAN"}, {4, "@NUMCOMP"}, {12, "@IDTRAN"}, {14, "@ASIENTO"}})
      EXPECT_EQ(fila[col].toString(), QLatin1String(marca));
  }
  EXPECT_EQ(datos[1].toArray()[7].toString(), kConceptoLargo);
  EXPECT_EQ(datos[1].toArray()[18].toString(), QStringLiteral("línea\r\nuno"));
  EXPECT_EQ(datos[3].toArray()[5].toString(), QStringLiteral("2026-03-31 15:30:00"));
  EXPECT_EQ(datos[1].toArray()[20].toDouble(), 1234567.8912);
  EXPECT_EQ(datos[3].toArray()[20].toDouble(), 12345678901.2345);
  EXPECT_EQ(datos[2].toArray()[24].toString(), QStringLiteral("O'Brien; -- {X}"));
  EXPECT_TRUE(datos[3].toArray()[24].isNull());
  // Only T1 has a taxpayer; the missing account gives a row of empty values.
  EXPECT_EQ(hojas["contribuyentes"].toArray().size(), 2);
  EXPECT_EQ(hojas["terceros"].toArray().size(), 3);
  const QJsonArray puc = hojas["PUC"].toArray();
  ASSERT_EQ(puc.size(), 5);
  EXPECT_TRUE(puc[1].toArray()[0].isNull());
  // A type without vouchers gives the sheet Datos alone, with its header.
  const QString vacio = carpeta_.filePath(QStringLiteral("vacio.xlsx"));
  Exportar(vacio, QStringLiteral("ZZ"));
  EXPECT_EQ(Hojas(vacio).keys(), QStringList{"Datos"});
}

TEST_F(DocumentosContables, TheImportPostsEveryVoucherWithNewNumbersAndWritesThemBack) {
  const QString ruta = Exportado();
  Importar(ruta, false);
  dialogos().openWith();
  Correr();
  EXPECT_EQ(dialogos().openedWithProgram().last(), ruta);

  const QString n1 = NumeroB(1), n2 = NumeroB(2);
  EXPECT_EQ(Texto(sqlB_->rows(QStringLiteral("SELECT IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes, Orden, Auto, Ok, "
                                       "Concepto, NumeroRef FROM transacciones ORDER BY Orden"))),
            Texto((QStringList{"ZB-1|NC|" + n1 + "|2026-03-05 00:00:00|2603|1|-1|0|" + kConceptoLargo + "|R;1",
                         "ZB-2|NC|" + n2 + "|2026-03-31 15:30:00|2603|2|-1|0|Segundo|"})));
  EXPECT_EQ(Texto(sqlB_->rows(QStringLiteral("SELECT CodTransaccion, Asiento, Orden, Cuenta, Tercero, Debito, Credito, "
                                       "Concepto, Puesto FROM diario ORDER BY Orden"))),
            Texto((QStringList{"ZB-1|ZB-1-1|1|110505|T1|1234567.8912|0.0000|línea\r\nuno|255",
                         "ZB-1|ZB-1-2|2|111005|O'B|0.0000|1234567.8912|{X} [X]; --|0",
                         "ZB-2|ZB-2-3|3|130505||12345678901.2345|0.0000|sin tercero|0",
                         "ZB-2|ZB-2-4|4|999999|T1|0.0000|100.0000|cuenta que falta|0",
                         "ZB-2|ZB-2-5|5|110505|T1|0.0000|12345678801.2345||0"})));
  const QString sumas = QStringLiteral("SELECT CONCAT(SUM(d.Debito), '/', SUM(d.Credito)) FROM diario d JOIN "
                                       "transacciones t ON t.IdTransaccion = d.CodTransaccion WHERE t.TipoComprobante "
                                       "= 'NC' AND t.Fecha < '2026-04-01' AND NOT t.Anulado");
  EXPECT_EQ(sqlB_->scalar(sumas), sql_->scalar(sumas));

  // The saved workbook shows what was posted in place of the placeholders.
  const QJsonArray datos = Hojas(ruta)["Datos"].toArray();
  const QString esperado[][4] = {{"ZB-1", n1, "ZB-1", "ZB-1-1"}, {"ZB-1", n1, "ZB-1", "ZB-1-2"},
                                 {"ZB-2", n2, "ZB-2", "ZB-2-3"}, {"ZB-2", n2, "ZB-2", "ZB-2-4"},
                                 {"ZB-2", n2, "ZB-2", "ZB-2-5"}};
  for (int i = 0; i < 5; ++i) {
    const QJsonArray fila = datos[i + 1].toArray();
    EXPECT_EQ((QStringList{fila[1].toString(), fila[4].toVariant().toString(), fila[12].toString(), fila[14].toString()}),
              (QStringList{esperado[i][0], esperado[i][1], esperado[i][2], esperado[i][3]}))
        << i;
  }
}

// An export edited by openpyxl: values typed over placeholders, an
// unbalanced voucher in the middle, an empty date, an amount typed as text,
// and the blank-row rule: one blank row is passed over, four end the sheet.
TEST_F(DocumentosContables, AnEditedWorkbookKeepsTypedValuesMarksUnbalancedVouchersAndStopsAtFourBlankRows) {
  const QString ruta = Editado(Exportado(), QStringLiteral(R"(
ws['B2'] = 'MAN-1'; ws['B3'] = 'MAN-1'; ws['E2'] = "77'7"; ws['E3'] = "77'7"; ws['O3'] = 'MAN-1-b'
ws['F4'] = None; ws['U4'] = '12345678901.2346'
rows = [list(r) for r in ws.iter_rows(min_row=2, max_row=2, values_only=True)]
ws.insert_rows(4)
last = [c.value for c in ws[6]]
for i in range(4): ws.insert_rows(8)
for c, v in enumerate(last, 1): ws.cell(row=12, column=c, value=v)
ws.cell(row=12, column=1, value='A-9')
)"),
                                 carpeta_.filePath(QStringLiteral("editado.xlsx")));
  Importar(ruta, false);
  dialogos()
      .answer(Answer::Ok, QStringLiteral("El comprobante NC: ") + NumeroB(1) +
                              QStringLiteral(". Está descuadrado\r\nSe guardó como TRANSACCION TEMPORAL"))
      .openWith();
  Correr();
  EXPECT_EQ(Texto(sqlB_->rows(QStringLiteral("SELECT IdTransaccion, NumeroComp, Fecha, Mes, Orden, Ok FROM transacciones "
                                       "ORDER BY IdTransaccion"))),
            Texto((QStringList{"MAN-1|77'7|2026-03-05 00:00:00|2603|0|0",
                         "ZB-1|" + NumeroB(1) + "|2026-03-20 00:00:00|2603|1|0"})));
  EXPECT_EQ(Texto(sqlB_->rows(QStringLiteral("SELECT CodTransaccion, Asiento, Debito, Credito FROM diario ORDER BY Orden, Asiento"))),
            Texto((QStringList{"MAN-1|MAN-1-b|0.0000|1234567.8912", "MAN-1|MAN-1-1|1234567.8912|0.0000",
                         "ZB-1|ZB-1-2|12345678901.2346|0.0000", "ZB-1|ZB-1-3|0.0000|100.0000",
                         "ZB-1|ZB-1-4|0.0000|12345678801.2345"})));
  const QJsonArray datos = Hojas(ruta)["Datos"].toArray();
  EXPECT_EQ(datos[1].toArray()[1].toString(), QStringLiteral("MAN-1"));
  EXPECT_EQ(datos[2].toArray()[14].toString(), QStringLiteral("MAN-1-b"));
  EXPECT_EQ(datos[11].toArray()[1].toString(), QStringLiteral("@IDTRAN"));  // past the four blank rows
  // Numbers are drawn ahead in blocks, never for rows past the end of the
  // sheet: each counter stands at the last number the posting gave.
  EXPECT_EQ(Texto(sqlB_->rows(QStringLiteral(
                "SELECT c.Tabla, c.Consecutivo = (CASE c.Tabla WHEN 'diario' THEN (SELECT MAX(Orden) FROM diario) "
                "WHEN 'transacciones' THEN (SELECT MAX(Orden) FROM transacciones) ELSE (SELECT MAX(Orden) FROM "
                "documentos) END) FROM consecutivos c WHERE c.Tabla IN ('diario', 'transacciones', 'Documentos') "
                "ORDER BY c.Tabla"))),
            Texto((QStringList{"diario|1", "Documentos|1", "transacciones|1"})));
}

TEST_F(DocumentosContables, ANumberLeftOfTheTypeRollsEverythingBack) {
  const QString ruta = Editado(Exportado(), QStringLiteral("for r in range(1, ws.max_row + 1):\n"
                                                           "    a, b = ws.cell(r, 3).value, ws.cell(r, 5).value\n"
                                                           "    ws.cell(r, 3).value, ws.cell(r, 5).value = b, a"),
                              carpeta_.filePath(QStringLiteral("orden.xlsx")));
  const QString antes = EstadoB();
  const QByteArray suma = Suma(ruta);
  Importar(ruta, false);
  dialogos().answer(Answer::Ok, QStringLiteral("TipoComprobante debe estar antes de NumeroComp"));
  Correr();
  EXPECT_EQ(EstadoB(), antes);
  EXPECT_EQ(Suma(ruta), suma);
  EXPECT_TRUE(SinTransaccionAbierta(*sql_, edB_));
}

// Each failure leaves no row of the import in B, no number used, the
// workbook as it was, and no transaction open on the environment.
TEST_F(DocumentosContables, AFailedInsertAKilledConnectionOrAbortLeavesNothing) {
  const QString ruta = Exportado();
  const QString antes = EstadoB();
  const QByteArray suma = Suma(ruta);
  const struct Caso {
    const char* nombre;
    const char* trigger;  // fails its table's insert number @n of the session
    int matar;            // kills the connection before that statement of the transaction
  } casos[] = {
      {"header insert", "BEFORE INSERT ON transacciones FOR EACH ROW BEGIN SET @n = IFNULL(@n, 0) + 1; IF @n >= 2 THEN "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla {X}; --'; END IF; END", 0},
      {"line insert", "BEFORE INSERT ON diario FOR EACH ROW BEGIN SET @n = IFNULL(@n, 0) + 1; IF @n >= 4 THEN "
                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla [X]'; END IF; END", 0},
      {"kill", nullptr, 5},
      {"kill at the end", nullptr, 14},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    if (c.trigger) {
      ASSERT_TRUE(sqlB_->exec(QStringLiteral("CREATE TRIGGER falla ") + QLatin1String(c.trigger)));
    }
    ASSERT_TRUE(edB_.ExecuteSQL(QStringLiteral("SET @n = 0")));
    const auto conexion = MatarEnSentencia(c.matar);
    Importar(ruta, false);
    if (c.trigger)
      dialogos().choose(1, QStringLiteral("de la hoja)")).choose(0, QStringLiteral("falla"));
    else
      dialogos().choose(0, QStringLiteral("de la hoja)"));
    Correr();
    QObject::disconnect(conexion);
    EXPECT_EQ(EstadoB(), antes);
    EXPECT_EQ(Suma(ruta), suma);
    EXPECT_TRUE(SinTransaccionAbierta(*sql_, edB_));
    if (c.trigger) {
      ASSERT_TRUE(sqlB_->exec(QStringLiteral("DROP TRIGGER falla")));
    }
    if (c.matar) {
      dialogos().answer(Answer::Yes, QStringLiteral("reconectar"));
      ASSERT_TRUE(edB_.ReAbrirCN());
    }
  }
  // A failure that goes away on Retry, and a kill answered by running the
  // posting again, both end with every voucher posted once.
  ASSERT_TRUE(sqlB_->exec(QStringLiteral(
      "CREATE TRIGGER falla BEFORE INSERT ON diario FOR EACH ROW BEGIN SET @n = IFNULL(@n, 0) + 1; IF @n = 3 THEN "
      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'una vez'; END IF; END")));
  ASSERT_TRUE(edB_.ExecuteSQL(QStringLiteral("SET @n = 0")));
  Importar(ruta, false);
  dialogos().choose(1, QStringLiteral("una vez")).openWith();
  Correr();
  EXPECT_EQ(sqlB_->scalar(QStringLiteral("SELECT GROUP_CONCAT(Cuenta ORDER BY Orden) FROM diario")),
            QStringLiteral("110505,111005,130505,999999,110505"));
  EXPECT_EQ(Texto(sqlB_->rows(QStringLiteral("SELECT NumeroComp FROM transacciones ORDER BY NumeroComp"))),
            Texto((QStringList{NumeroB(1), NumeroB(2)})));
}

// The lines of a voucher go to the server in one statement: a bad line in
// the middle of one (the fourth line, row 5) is named by its row. The first
// voucher's two lines are the eleventh statement of the transaction, after
// the draws, the document and the header.
TEST_F(DocumentosContables, ALineOfABatchIsNamedByItsRowAndALostBatchCanRunAgain) {
  RechazarYCortar({"diario", "Cuenta <> '999999'", "(fila 5 de la hoja)", 11});
}

// A voucher's header goes out while its lines are read: one the server
// refuses (the second voucher, row 4) is named before anything else is
// written. The first header's answer is the tenth statement.
TEST_F(DocumentosContables, AHeaderSentAheadIsNamedByItsRowAndAKillOnItsWayCanRunAgain) {
  RechazarYCortar({"transacciones", "Concepto <> 'Segundo'", "(fila 4 de la hoja)", 10});
}

TEST_F(DocumentosContables, ALostConnectionCanRunThePostingAgainFromItsStart) {
  const QString ruta = Exportado();
  const auto conexion = MatarEnSentencia(6);
  Importar(ruta, false);
  // The lost connection is not reopened behind the failed pass: the user is
  // asked before the posting starts over.
  dialogos()
      .choose(1, QStringLiteral("de la hoja)"))
      .answer(zbt::ui::Answer::Yes, zbt::ado::ZbtADO::PreguntaReconectar())
      .openWith();
  Correr();
  QObject::disconnect(conexion);
  EXPECT_EQ(Texto(sqlB_->rows(QStringLiteral("SELECT NumeroComp FROM transacciones ORDER BY NumeroComp"))),
            Texto((QStringList{NumeroB(1), NumeroB(2)})));
  EXPECT_EQ(sqlB_->scalar(QStringLiteral("SELECT COUNT(*) FROM diario")), QStringLiteral("5"));
  EXPECT_EQ(Hojas(ruta)["Datos"].toArray()[1].toArray()[4].toVariant().toString(), NumeroB(1));
}

// The check fills the two name columns of a copy under the program folder's
// TMP: names of B, "NO EXISTE" for unknown or empty codes, a code holding an
// apostrophe found as it is; the user's file stays byte for byte.
TEST_F(DocumentosContables, TheCheckWritesTheNamesIntoACopyAndLeavesTheFileAlone) {
  ASSERT_TRUE(sqlB_->exec(QStringLiteral("INSERT INTO terceros (IdTercero, Nombre, Apellido) VALUES "
                                         "('O''B', 'Otro; -- {X}', NULL), ('T1', 'Ana', 'Ruiz B')")));
  const QString ruta = Editado(Exportado(), QStringLiteral("ws.insert_rows(3)\nws['P1'] = 'cuenta'"),
                               carpeta_.filePath(QStringLiteral("revisar.xlsx")));
  const QByteArray suma = Suma(ruta);
  const QString antes = EstadoB();
  Importar(ruta, true);
  dialogos().openWith();
  Correr();
  const QString copia = RutaApp() + QStringLiteral("/TMP/revisar.xlsx");
  EXPECT_EQ(dialogos().openedWithProgram().last(), copia);
  EXPECT_EQ(Suma(ruta), suma);
  EXPECT_EQ(EstadoB(), antes);
  const QJsonArray datos = Hojas(copia)["Datos"].toArray();
  const QString esperado[][2] = {{"CAJA GENERAL", "Ana Ruiz B"}, {"NO EXISTE", "NO EXISTE"},
                                 {"BANCOS NACIONALES", "Otro; -- {X}"}, {"CLIENTES NACIONALES", "NO EXISTE"},
                                 {"NO EXISTE", "Ana Ruiz B"}, {"CAJA GENERAL", "Ana Ruiz B"}};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ((QStringList{datos[i + 1].toArray()[17].toString(), datos[i + 1].toArray()[25].toString()}),
              (QStringList{esperado[i][0], esperado[i][1]}))
        << i;
}

TEST_F(DocumentosContables, AWorkbookTheImportCannotReadEndsWithItsMessage) {
  const QString exportado = Exportado();
  const struct Caso {
    const char* archivo;
    const char* cambio;
    const char* mensaje;
    bool preguntar;
  } casos[] = {
      {"sinhoja.xlsx", "ws.title = 'Otra'", "Ocurrió un error abriendo la hoja [datos] del Libro de Excel", false},
      {"cabecera.xlsx", "ws.delete_rows(2, 10)", "No hay datos para importar", false},
      {"sinclave.xlsx", "ws['R1'] = 'Otra'", "No es posible revisar porque faltan campos clave en el Archivo Origen", true},
  };
  const QString antes = EstadoB();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.archivo);
    const QString ruta = Editado(exportado, QString::fromUtf8(c.cambio), carpeta_.filePath(QLatin1String(c.archivo)));
    dialogos().openPath(ruta);
    if (c.preguntar) dialogos().answer(Answer::Yes, QStringLiteral("¿Desea validar"));
    dialogos().answer(Answer::Ok, QString::fromUtf8(c.mensaje));
    Correr();
  }
  dialogos().cancelFile();
  Correr();
  EXPECT_EQ(EstadoB(), antes);
}

}  // namespace
