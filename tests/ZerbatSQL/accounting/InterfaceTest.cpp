// The posting screen as a person uses it, offscreen on a day of entry and
// exit documents: a run started from its button lists the day in the grid
// and posts it, the pre-approval buttons answer level 5 only, the fiscal
// summary goes to the PDF printer whole or one document per page with Esc
// between documents, and Esc closes the window once nothing runs.
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "PruebaDia.h"
#include "ZerbatSQL/accounting/frmInterface.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/controls/ZbtButton.h"
#include "ZerbatSQL/reports/DlgImpresora.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "ZerbatSQL/reports/RegistroReportes.h"
#include "platform/ui/StatusBar.h"
#include "tests/ZerbatSQL/reports/Apoyo.h"
#include "tests/support/PalabrasPdf.h"
#include "tests/support/VentanaModal.h"

namespace {

using zbt::ui::Answer;

class Interface : public zbt::test::PruebaDia {
 protected:
  void SetUp() override {
    PruebaDia::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SesionActual().NivelUsuario = 5;
    PrepararInformes();
    ventana_ = std::make_unique<frmInterface>();
    ContextoVentana contexto = ContextoDeSesion();
    contexto.anfitrion = &host_;
    ventana_->RecibirContexto(contexto);
    ventana_->show();
  }
  void TearDown() override {
    ventana_.reset();
    zbt::ui::setStatusSink({});
    FijarImpresoraActual({});
    PruebaDia::TearDown();
  }

  void Clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
  // The document numbers of the grid's rows.
  QStringList Listados() const {
    const CeldasRejilla& c = ventana_->RejillaDoc()->Celdas();
    QStringList out;
    for (int f = 1; f < c.Rows(); ++f) out << c.TextMatrix(f, 3);
    return out;
  }
  // The print options answered as a person does: the variant with that
  // title, then "Imprimir".
  void ElegirVariante(const QString& titulo) {
    eleccion_ = std::make_unique<zbt::test::AlMostrarse<DlgImpresora>>([titulo](DlgImpresora& d) {
      for (int i = 0; i < d.CmbFormato->count(); ++i)
        if (d.CmbFormato->item(i)->text() == titulo) d.CmbFormato->setCurrentRow(i);
      QTest::mouseClick(d.cmdAceptar[1], Qt::LeftButton);
    });
  }
  // The PDFs written: each as the document numbers it prints and its pages.
  QStringList Impresos() const {
    QStringList out;
    const QDir pdf(carpeta_.filePath(QStringLiteral("PDF")));
    for (const QFileInfo& f : pdf.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
      QStringList numeros;
      for (const auto& p : zbt::test::PalabrasPdf(f.filePath(), carpeta_.filePath(QStringLiteral("p.html"))))
        if (p.texto == QLatin1String("101") || p.texto == QLatin1String("102")) numeros << p.texto;
      const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                         .match(zbt::test::EjecutarPrograma(QStringLiteral("pdfinfo"), {f.filePath()}));
      out << numeros.join(QLatin1Char(',')) + QLatin1Char('/') + m.captured(1);
    }
    out.sort();
    return out;
  }

  zbt::test::AnfitrionPrueba host_;
  std::unique_ptr<frmInterface> ventana_;
  std::unique_ptr<zbt::test::AlMostrarse<DlgImpresora>> eleccion_;
};

TEST_F(Interface, ElBotonListaElDiaEnLaRejillaYLoContabiliza) {
  dialogos().answer(Answer::Yes, "Desea Contabilizar Estos Documentos");
  dialogos().answer(Answer::No, "Proceso Terminado");
  Clic(ventana_->cmdContab(1));
  EXPECT_EQ(Listados(), (QStringList{"101", "102"}));
  EXPECT_EQ(Vouchers(GrupoDocumentos::Salidas),
            (QStringList{"V1|FV|101|0.0000000000", "V2|FV|102|0.0000000000", "V9|-|-|-"}));
  EXPECT_EQ(ventana_->RsDocumentos->recordCount(), 2);

  // Without level 5 the permission asks for a supervisor; giving none posts nothing.
  dialogos().reset();
  SesionActual().NivelUsuario = 4;
  dialogos().type("", "Usuario:");
  Clic(ventana_->cmdContab(0));
  EXPECT_EQ(Vouchers(GrupoDocumentos::Entradas), (QStringList{"E1|-|-|-", "E2|-|-|-", "E9|-|-|-"}));
  EXPECT_EQ(dialogos().prompts().size(), 1) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Listados(), (QStringList{"101", "102"}));
}

TEST_F(Interface, LaPreAprobacionSoloRespondeAlNivelCinco) {
  const QString marcas = "SELECT GROUP_CONCAT(CONCAT(IdDocSal, '=', PreAprobado) ORDER BY 1) FROM documentossalida";
  // Level 4: neither the panel nor the buttons react.
  SesionActual().NivelUsuario = 4;
  Clic(ventana_->Picture1());
  Clic(ventana_->cmdAP(0));
  Clic(ventana_->cmdAP(1));
  EXPECT_EQ(ventana_->cmdAP(0)->property("Caption").toString(), "PreAprobar Dia");
  EXPECT_TRUE(dialogos().prompts().isEmpty());

  SesionActual().NivelUsuario = 5;
  Clic(ventana_->Picture1());
  EXPECT_EQ(ventana_->cmdAP(0)->property("Caption").toString(), "Revertir PreAprobado");
  Clic(ventana_->Picture1());
  EXPECT_EQ(ventana_->cmdAP(0)->property("Caption").toString(), "PreAprobar Dia");

  dialogos().answer(Answer::Ok, "Opcion en desarrollo");
  Clic(ventana_->cmdAP(1));
  EXPECT_EQ(sql_->scalar(marcas), "V1=0,V2=0,V9=0");

  dialogos().type("0", "TodoElMes").answer(Answer::Yes, "¿Acepta estos valores?");
  dialogos().answer(Answer::Ok, "Se han PreAprobado correctamente los Documentos del dia 15/03/2024");
  Clic(ventana_->cmdAP(0));
  EXPECT_EQ(sql_->scalar(marcas), "V1=-1,V2=-1,V9=0");

  Clic(ventana_->Picture1());
  dialogos().type("0", "TodoElMes").answer(Answer::Yes, "¿Acepta estos valores?");
  dialogos().answer(Answer::Ok, "Se han Revertido PreAprobado correctamente los Documentos del dia 15/03/2024");
  Clic(ventana_->cmdAP(0));
  EXPECT_EQ(sql_->scalar(marcas), "V1=0,V2=0,V9=0");
}

// "PreAprobar Dia" cancelled in its parameter dialog changes nothing and
// says no failure: only the status bar tells the cancel.
TEST_F(Interface, PreAprobarCanceladoNoSeCuentaComoFalla) {
  const QString marcas = "SELECT GROUP_CONCAT(CONCAT(IdDocSal, '=', PreAprobado) ORDER BY 1) FROM documentossalida";
  QStringList estado;
  zbt::ui::setStatusSink([&](const QString& t, int) { estado << t; });
  dialogos().type("0", "TodoElMes").answer(Answer::No, "¿Acepta estos valores?");
  Clic(ventana_->cmdAP(0));
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(dialogos().prompts().size(), 2) << Textos().join(" | ").toStdString();
  EXPECT_EQ(sql_->scalar(marcas), "V1=0,V2=0,V9=0");
  ASSERT_FALSE(estado.isEmpty());
  EXPECT_EQ(estado.last(), "Operacion cancelada");
}

TEST_F(Interface, ElResumenFiscalSaleEnteroOUnDocumentoPorPagina) {
  ElegirVariante("Resumen Fiscal del Dia");
  Clic(ventana_->cmdInformes());
  EXPECT_EQ(Impresos(), QStringList{"101,102/1"});
  EXPECT_TRUE(eleccion_->mostrada());

  QDir(carpeta_.filePath("PDF")).removeRecursively();
  ElegirVariante("Resumen Fiscal por Documento");
  Clic(ventana_->cmdInformes());
  EXPECT_EQ(Impresos(), (QStringList{"101/1", "102/1"}));
  EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
}

// Esc pressed while the first document prints: asked before the second.
TEST_F(Interface, EscEntreDocumentosPreguntaYDespuesCierraLaVentana) {
  const struct {
    const char* caso;
    Answer respuesta;
    QStringList impresos;
  } casos[] = {
      {"Yes stops before the next document", Answer::Yes, {"101/1"}},
      {"No goes on", Answer::No, {"101/1", "102/1"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    dialogos().reset();
    QDir(carpeta_.filePath("PDF")).removeRecursively();
    // The window is not closed under the print either.
    zbt::ui::setStatusSink([this](const QString& texto, int) {
      if (texto != QLatin1String("Impromiendo Reg. 1 de 2")) return;
      QTest::keyClick(ventana_->RejillaDoc(), Qt::Key_Escape);
      EXPECT_FALSE(ventana_->close());
    });
    dialogos().answer(c.respuesta, "¿Está seguro(a) que desea Cancelar la Impresion?");
    ElegirVariante("Resumen Fiscal por Documento");
    Clic(ventana_->cmdInformes());
    EXPECT_EQ(Impresos(), c.impresos);
    EXPECT_FALSE(ventana_->Imprimiendo());
    EXPECT_TRUE(ventana_->isVisible());
  }
  zbt::ui::setStatusSink({});
  QTest::keyClick(ventana_.get(), Qt::Key_Escape);
  EXPECT_FALSE(ventana_->isVisible());
}

}  // namespace
