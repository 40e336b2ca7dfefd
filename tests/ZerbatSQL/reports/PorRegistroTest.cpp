// One report per record of the audit-tape view on a scratch company, to the
// PDF printer: a page for each sales document of the day, Esc answered both
// ways between records, and the definitions the loop refuses.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/reports/ImpresionPorRegistro.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "platform/ui/StatusBar.h"
#include "tests/ZerbatSQL/reports/ReporteEmpresa.h"
#include "tests/support/PalabrasPdf.h"

namespace zbt::test {
namespace {

// Three sales of the working date (one annulled, a customer whose name holds
// the program's markers over two lines), a purchase and a sale of the day
// before that the tape leaves out.
const QStringList kVentas = {
    "INSERT INTO terceros (IdTercero, Nombre, Apellido, Codigo) VALUES ('C1', 'O''Brien {X} [X];', 'Ruiz -- \"La 14\"', "
    "'12345678'), ('C2', 'Ana\r\nMaria', 'Gil', NULL)",
    "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Fecha, Mes, Puesto, CodTercero, Anulado) VALUES "
    "('V1', 'FV', 'FV-7001', '2024-03-15 08:05:00', '2403', 0, 'C1', 0), "
    "('V2', 'FV', 'FV-7002', '2024-03-15 23:59:59', '2403', 0, 'C2', 0), "
    "('V3', 'RM', 'RM-7003', '2024-03-15 12:00:00', '2403', 0, 'C2', -1), "
    "('V4', 'FV', 'FV-6999', '2024-03-14 18:00:00', '2403', 0, 'C1', 0)",
    "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Fecha, Mes, Puesto, CodTercero) VALUES "
    "('E1', 'FC', 'FC-1', '2024-03-15 09:00:00', '2403', 0, 'C1')",
    "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, Cant, ValorUnit, IVA) VALUES "
    "('V1-1', 'V1', 1, 3, 1000.50, 0.19), ('V2-1', 'V2', 1, 1, 99999999.99, 0), ('V3-1', 'V3', 1, 2, 10, 0.19)",
};

class PorRegistroTest : public ReporteEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("preg"); }
  void SetUp() override {
    ReporteEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SesionActual().FechaPrograma = QDate(2024, 3, 15);
    Programa().NombreTablaReportes = QStringLiteral("rpts350");
    Preparar(kVentas);
  }
  void TearDown() override {
    ui::setStatusSink({});
    ReporteEmpresa::TearDown();
  }

  // The per-record variant as the print options leave it: copied from the
  // report table into "TMP".
  OpcionesImpresion Variante() {
    EXPECT_FALSE(ExportarDefinicion(QStringLiteral("03ResumenFiscal1"), QStringLiteral("RPT"), QStringLiteral("TMP"),
                                    QStringLiteral("ini"))
                     .isEmpty());
    return {.Destino = 1, .NombreRpt = QStringLiteral("03ResumenFiscal1"), .TipoInforme = 9, .FolderRpt = QStringLiteral("TMP")};
  }

  // The PDFs written, each as the document number it prints and its page
  // count, in the order of the numbers.
  QStringList Impresos() const {
    QDir pdf(carpeta_.filePath(QStringLiteral("PDF")));
    QStringList out;
    for (const QFileInfo& f : pdf.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
      QString numero;
      for (const PalabraPdf& p : PalabrasPdf(f.filePath(), carpeta_.filePath(QStringLiteral("p.html"))))
        if (p.texto.contains(QRegularExpression(QStringLiteral("^(FV|RM)-\\d+$")))) numero += p.texto;
      const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                         .match(EjecutarPrograma(QStringLiteral("pdfinfo"), {f.filePath()}));
      out << numero + QLatin1Char('/') + m.captured(1);
    }
    out.sort();
    return out;
  }
};

TEST_F(PorRegistroTest, CadaDocumentoDeVentaDelDiaSaleEnSuPropiaPagina) {
  ImpresionPorRegistro impresion(SesionActual(), host_);
  EXPECT_EQ(impresion.Imprimir(Variante(), QStringLiteral("02_TirillaAuditoria")), 3);
  EXPECT_FALSE(impresion.Imprimiendo());
  // The annulled one too, stamped.
  EXPECT_EQ(Impresos(), (QStringList{"FV-7001/1", "FV-7002/1", "RM-7003/1"}));
  EXPECT_EQ(Textos(), QStringList());
  // ZBT_CAPTURAS=<folder> keeps the pages to look at.
  if (const QString capturas = qEnvironmentVariable("ZBT_CAPTURAS"); !capturas.isEmpty())
    for (const QFileInfo& f : QDir(carpeta_.filePath(QStringLiteral("PDF"))).entryInfoList(QDir::Files))
      QFile::copy(f.filePath(), QDir(capturas).filePath(QStringLiteral("PorRegistro ") + f.fileName()));
}

TEST_F(PorRegistroTest, EscEntreRegistrosPreguntaYSiguePorLaRespuesta) {
  const struct {
    const char* caso;
    ui::Answer respuesta;
    QStringList impresos;
  } casos[] = {
      {"Yes stops before the next record", ui::Answer::Yes, {"FV-7001/1", "FV-7002/1"}},
      {"No goes on", ui::Answer::No, {"FV-7001/1", "FV-7002/1", "RM-7003/1"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    QDir(carpeta_.filePath(QStringLiteral("PDF"))).removeRecursively();
    ImpresionPorRegistro impresion(SesionActual(), host_);
    // The key comes while the second record is being printed.
    ui::setStatusSink([&](const QString& texto, int) {
      if (texto == QLatin1String("Impromiendo Reg. 2 de 3")) impresion.Cancelar();
    });
    dialogos().answer(c.respuesta, QStringLiteral("¿Está seguro(a) que desea Cancelar la Impresion?"));
    impresion.Imprimir(Variante(), QStringLiteral("02_TirillaAuditoria"));
    EXPECT_FALSE(impresion.Imprimiendo());
    EXPECT_FALSE(impresion.CancelacionPedida());
    EXPECT_EQ(Impresos(), c.impresos);
    EXPECT_FALSE(dialogos().pending());
    dialogos().reset();
  }
}

TEST_F(PorRegistroTest, LoQueNoSeImprimeRegistroARegistroLoDiceONoHaceNada) {
  Reporte(QStringLiteral("Registro1"), QStringLiteral("[General]\nTipoInforme=1\n"));
  Reporte(QStringLiteral("Registro5"), QStringLiteral("[General]\nTipoInforme=5\n"));
  const struct {
    const char* caso;
    QString variante;
    QString texto;  // the one prompt, answered with respuesta; none when empty
    ui::Answer respuesta;
  } casos[] = {
      {"a source that is no catalogue view", "[General]\nTipoInforme=9\nReporte=Registro0\nTipoOrigen=SQL\n",
       "Esta opcion esta en desarrollo", ui::Answer::Ok},
      {"a strip printed record by record", "[General]\nTipoInforme=9\nReporte=Registro1\nTipoOrigen=vista\n",
       "Esta Opcion esta en Desarrollo", ui::Answer::Ok},
      {"a record kind nobody prints", "[General]\nTipoInforme=9\nReporte=Registro5\nTipoOrigen=VISTA\n", {},
       ui::Answer::Ok},
      {"a record report outside its folder", "[General]\nTipoInforme=9\nReporte=../Registro1\nTipoOrigen=VISTA\n",
       "Ocurrio el error 52: Nombre o número de archivo incorrecto: ../Registro1", ui::Answer::Abort},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    dialogos().reset();
    Reporte(QStringLiteral("Variante9"), c.variante);
    if (!c.texto.isEmpty()) dialogos().answer(c.respuesta);
    ImpresionPorRegistro impresion(SesionActual(), host_);
    EXPECT_EQ(impresion.Imprimir({.NombreRpt = QStringLiteral("Variante9"), .FolderRpt = QStringLiteral("Reportes")},
                                 QStringLiteral("02_TirillaAuditoria")),
              0);
    EXPECT_EQ(Textos(), c.texto.isEmpty() ? QStringList() : QStringList{c.texto});
    EXPECT_FALSE(QDir(carpeta_.filePath(QStringLiteral("PDF"))).exists());
  }
  // A day without sales prints nothing and says nothing.
  dialogos().reset();
  SesionActual().FechaPrograma = QDate(2024, 3, 16);
  ImpresionPorRegistro impresion(SesionActual(), host_);
  EXPECT_EQ(impresion.Imprimir(Variante(), QStringLiteral("02_TirillaAuditoria")), 0);
  EXPECT_EQ(Textos(), QStringList());
}

}  // namespace
}  // namespace zbt::test
