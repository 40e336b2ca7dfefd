// The demo company's document workbooks from the launcher: the manager
// imports a purchase's items from a sheet written by openpyxl (panel 1) and
// exports the packing list of the demo's entry (panel 2), read back with
// openpyxl; the items read back with the test's own SQL.
#include <QCoreApplication>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "../../platform/workbook/PythonFixture.h"
#include "ProgramaDemo.h"
#include "PruebaDemo.h"
#include "ZerbatSQL/documents/MarcosOpciones.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"

using zbt::test::OpcionLanzador;
using zbt::test::ProgramaDemo;
using zbt::ui::Answer;

namespace {

// Clicks the launcher's form option of that caption.
void Elegir(FrmMenu& menu, const QString& titulo) {
  // A report can carry the same title as a form, so the title alone does not settle which option
  // is clicked.
  for (const OpcionLanzador& o : zbt::test::OpcionesDe(menu))
    if (o.titulo == titulo && !o.reporte) {
      menu.ModuloN(o.panel)->EnviarClick(o.indice, o.tab);
      // Runs the events the click queued, so that the window is already among the program's
      // children when the caller looks for it.
      QCoreApplication::processEvents();
      return;
    }
  // Not fatal by itself: the caller goes on, finds no new window and stops at its own assertion.
  ADD_FAILURE() << "no option " << titulo.toStdString();
}

// The assertion leaves only this helper, not the test; with no click made, the prompts queued for
// it stay pending and the caller's check fails as well.
void Clic(frmDocumentosES& v, const char* boton) {
  auto* b = qobject_cast<QPushButton*>(v.Marcos().Control(QString::fromLatin1(boton)));
  ASSERT_TRUE(b && b->isVisible()) << boton;
  QTest::mouseClick(b, Qt::LeftButton);
}

}  // namespace

TEST_F(ProgramaDemo, ElGerenteImportaItemsDeUnaCompraYExportaUnaListaDeEmpaque) {
  Entrar("GERENTE");
  const auto abrir = [&](const QString& titulo) -> frmDocumentosES* {
    // The new window is told by comparing the children before and after the click. A child of
    // another type comes back as null through the cast.
    const QList<QWidget*> antes = Hijas();
    Elegir(*Menu(), titulo);
    for (QWidget* h : Hijas())
      if (!antes.contains(h)) return qobject_cast<frmDocumentosES*>(h);
    return nullptr;
  };
  QTemporaryDir carpeta;
  frmDocumentosES* compra = abrir(QStringLiteral("Facturas de Compra"));
  ASSERT_TRUE(compra) << "the option opens the documents window";
  ASSERT_TRUE(compra->Marcos().Marco(1)->isVisible());
  const QString id = compra->Botones->IdRS.toString();
  // The sheet bears the document's type and number, so FC and 9 give FC9. The script titles it in
  // lower case, fc9, and heads a column "cant", so the import also meets names whose case differs
  // from the program's.
  const QString hoja = compra->Botones->Field("TipoDocumento", {}).toString() + compra->Botones->Field("NumeroDoc", {}).toString();
  const QString libro = carpeta.filePath("compra.xlsx");
  zbt::test::runPython(QStringLiteral("import sys, openpyxl\nwb = openpyxl.Workbook(); h = wb.active; h.title = sys.argv[2].lower()\n"
                                      "h.append(['CodProducto', 'cant', 'ValorUnit'])\nh.append(['HER001', 3, 34000.5])\n"
                                      "h.append(['ELE001', 12, 4200])\nwb.save(sys.argv[1])\n"),
                       {libro, hoja});
  const long antes = sql_->scalar("SELECT COUNT(*) FROM itemsentradas WHERE DocRelacionado = '" + id + "'")->toLong();
  // The question is answered in advance only when the document has lines; otherwise the answer
  // would be left over and fail the pending check.
  if (antes > 0) dialogos().choose(1, "Este documento ya tiene Items.");
  dialogos().openPath(libro);
  Clic(*compra, "cmdImpFC");
  EXPECT_FALSE(dialogos().pending());
  // Multiplying by 1e0 turns a decimal into a double, so 3.0000 reads as 3. The last column is 1
  // when IdEntrada is the document's id, a dash and Orden. A further line of either product would
  // lengthen the list and fail.
  EXPECT_EQ(sql_->rows("SELECT CONCAT_WS('|', CodProducto, Cant * 1e0, ValorUnit * 1e0, IdEntrada = CONCAT(DocRelacionado, '-', Orden)) "
                       "FROM itemsentradas WHERE DocRelacionado = '" + id + "' AND CodProducto IN ('HER001', 'ELE001') ORDER BY Orden"),
            QStringList({"HER001|3|34000.5|1", "ELE001|12|4200|1"}));

  frmDocumentosES* entrada = abrir(QStringLiteral("Entradas de Mercancia"));
  ASSERT_TRUE(entrada);
  ASSERT_TRUE(entrada->Marcos().Marco(2)->isVisible());
  const QString lista = carpeta.filePath("lista.xlsx");
  // Both answers are queued before the click, because the export asks for them while the click is
  // still running.
  dialogos().savePath(lista);
  dialogos().openWith();
  Clic(*entrada, "Bt5_1");
  EXPECT_FALSE(dialogos().pending());
  const QJsonObject leido = zbt::test::dumpWithOpenpyxl(lista);
  // In each cell's array the value is at position 1. A missing cell reads as an empty text or 0,
  // so the checks fail without a crash.
  const QJsonObject c = leido[QStringLiteral("FACTURA")][QStringLiteral("cells")].toObject();
  EXPECT_EQ(c["A10"].toArray().at(1).toString(), "CANT");
  EXPECT_EQ(c["J11"].toArray().at(1).toString(), "Destornillador de pala");
  EXPECT_EQ(c["H11"].toArray().at(1).toString(), "Truper");
  EXPECT_EQ(c["A11"].toArray().at(1).toDouble(), 24);
  EXPECT_EQ(c["F11"].toArray().at(1).toDouble(), 1.625);
}
