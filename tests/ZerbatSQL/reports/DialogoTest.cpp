// The print options on a scratch company: variants from the report folder
// and the report table, the PDF printer, the workbook choice, cancelling,
// and preferences kept per program version.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include "tests/support/QtPrinters.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/controls/ZbtButton.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/reports/DlgImpresora.h"
#include "ZerbatSQL/reports/RegistroReportes.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/printing/PrinterCatalog.h"
#include "tests/support/SesionEmpresa.h"
#include "tests/support/VentanaModal.h"

namespace zbt::test {
namespace {

// Stands in for the system's printers, so the tests do not depend on the machine. The list is
// public because a test may replace it before opening the dialog; the default name stays "Tirilla"
// even when the list no longer holds it.
class ImpresorasPrueba : public printing::PrinterCatalog {
 public:
  QStringList lista = {QStringLiteral("Laser Oficina"), QStringLiteral("pdfcreator"), QStringLiteral("Tirilla")};
  QStringList names() const override { return lista; }
  QString defaultName() const override { return QStringLiteral("Tirilla"); }
  std::unique_ptr<printing::Printer> open(const QString& name) const override {
    return std::make_unique<printing::RecordingPrinter>(name);
  }
};

// Gives the texts in row order, so that comparing with a list also checks the sorting.
QStringList Lineas(const QListWidget* l) {
  QStringList out;
  for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
  return out;
}

class DialogoTest : public SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("dlgi"); }
  void SetUp() override {
    SesionEmpresa::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // asked for here before the scratch company is used.
    if (IsSkipped() || HasFatalFailure()) return;
    basic::sistemaArchivos().setRutaApp(carpeta_.path());
    RegistrarVentanasReportes();
    Programa().NombreTablaReportes = QStringLiteral("rpts350");
    Programa().VersionPrograma = QStringLiteral("3.5.5");
    // The catalogue is installed by address and belongs to this fixture, so TearDown has to take
    // it out before the fixture is destroyed.
    printing::installPrinters(&impresoras_);
    FijarImpresoraActual({});
    QDir(carpeta_.path()).mkpath(QStringLiteral("Reportes"));
    // Factura and Factura2 are variants of one base name. FacturaCompra merely begins with the
    // same letters and must stay out of the list.
    archivo(QStringLiteral("Reportes/Factura.ini"), QStringLiteral("[General]\nTipoInforme=1\n"));
    archivo(QStringLiteral("Reportes/Factura2.ini"), QStringLiteral("[General]\nTituloMenu=Media carta\n"));
    archivo(QStringLiteral("Reportes/FacturaCompra.ini"), QStringLiteral("[General]\n"));
    // The rows test one rule each: 'factura2' repeats a file's name in another case, so its title
    // must not appear; 'Factura7' is a variant found only in the table; '../Factura9' carries a
    // path in its name; 'Remision' belongs to another base.
    Preparar({QStringLiteral("INSERT INTO rpts350 (ID, NombreBase, Titulo, rpt) VALUES "
                             "('factura2', 'Factura', 'Duplicada', '[General]'), "
                             "('Factura7', 'Factura', 'Carta; -- {X}', '[General]\\r\\nTipoInforme=2\\r\\nTitulo=O''Brien\\r\\n'), "
                             "('../Factura9', 'Factura', 'Fuera', '[General]'), "
                             "('Remision', 'Remision', 'Otra', '[General]')")});
  }
  // GoogleTest runs this even when SetUp returned early, so nothing here may rely on the report
  // set-up having been done.
  void TearDown() override {
    printing::installPrinters(nullptr);
    FijarImpresoraActual({});
    SesionEmpresa::TearDown();
  }
  // Prepares the dialog without running it modally. The base name has to be set before Cargar,
  // which fills the variant list from it; the tests then call Aceptar themselves.
  std::unique_ptr<DlgImpresora> Abrir(const QString& base, qint32 destino = 1) {
    auto d = std::make_unique<DlgImpresora>();
    d->RecibirContexto(ContextoDeSesion());
    d->NombreBase = base;
    d->Destino = destino;
    d->Cargar();
    return d;
  }
  // Selects by the visible text. Without a match the current row stays as it was, and if a text
  // came twice the last one would win.
  static void Seleccionar(QListWidget* l, const QString& texto) {
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->text() == texto) l->setCurrentRow(i);
  }

  ImpresorasPrueba impresoras_;
};

TEST_F(DialogoTest, ListsFileAndTableVariantsSortedAndPicksTheVirtualPrinter) {
  auto d = Abrir(QStringLiteral("Factura"));
  // The table row of a file's name is the file; FacturaCompra is another base name.
  EXPECT_EQ(Lineas(d->CmbFormato), (QStringList{QStringLiteral("Fuera"), QStringLiteral("Estandar"),
                                                QStringLiteral("Media carta"), QStringLiteral("Carta; -- {X}")}));
  EXPECT_EQ(Lineas(d->ListPrinters), impresoras_.lista);
  // The virtual printer and the selected one are separate: "pdfcreator" is found at index 1 while
  // the selection rests on the default, "Tirilla".
  EXPECT_EQ(d->IdxIV, 1);
  EXPECT_EQ(d->ListPrinters->currentItem()->text(), QStringLiteral("Tirilla"));
  EXPECT_EQ(d->txtStatus->toPlainText(), QStringLiteral("La impresora Virtual esta lista..."));
  if (qEnvironmentVariableIsSet("ZBT_GUARDAR_PAGINAS")) {
    d->show();
    d->grab().save(qEnvironmentVariable("ZBT_GUARDAR_PAGINAS") + QStringLiteral("/DlgImpresora.png"));
  }

  // A table row goes to TMP when accepted; the PDF button prints to the virtual printer.
  Seleccionar(d->CmbFormato, QStringLiteral("Carta; -- {X}"));
  // Button 2 overrides the selected "Tirilla" with the virtual printer. The name Factura7 is the
  // row's ID, and type 2 comes from the TipoInforme line inside the row's text.
  d->Aceptar(2);
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(d->NomImpresora, QStringLiteral("pdfcreator"));
  EXPECT_EQ(d->Destino, 1);
  EXPECT_EQ(d->FolderRpt, QStringLiteral("TMP"));
  EXPECT_EQ(d->NombreRpt, QStringLiteral("Factura7"));
  EXPECT_EQ(d->TipoInforme, 2);
  EXPECT_EQ(NombreImpresoraActual(), QStringLiteral("pdfcreator"));
  EXPECT_TRUE(QFile::exists(carpeta_.filePath(QStringLiteral("TMP/Factura7.ini"))));
}

TEST_F(DialogoTest, ARowWhoseNameLeavesItsFolderIsNotAccepted) {
  auto d = Abrir(QStringLiteral("Factura"));
  Seleccionar(d->CmbFormato, QStringLiteral("Fuera"));
  // A printer is selected so that its absence cannot be the reason for the refusal. An empty
  // NomImpresora is how the dialog shows that nothing was accepted.
  d->ListPrinters->setCurrentRow(0);
  d->Aceptar(0);
  EXPECT_TRUE(d->NomImpresora.isEmpty());
  // Written under TMP, '../Factura9' would climb one level and land here, in the program folder
  // itself.
  EXPECT_FALSE(QFile::exists(carpeta_.filePath(QStringLiteral("Factura9.ini"))));
}

// Each dialog is destroyed before the next one opens, so what the second shows was read back from
// storage and not kept in a widget.
TEST_F(DialogoTest, PreferencesArePerVersionAndTheNumberingPerVariant) {
  {
    auto d = Abrir(QStringLiteral("Factura"));
    Seleccionar(d->ListPrinters, QStringLiteral("Laser Oficina"));
    Seleccionar(d->CmbFormato, QStringLiteral("Media carta"));
    d->ChkEnumItems->setChecked(true);  // stored at once for this variant
    d->Predeterminar();
  }
  {
    auto d = Abrir(QStringLiteral("Factura"));
    EXPECT_EQ(d->ListPrinters->currentItem()->text(), QStringLiteral("Laser Oficina"));
    EXPECT_EQ(d->CmbFormato->currentItem()->text(), QStringLiteral("Media carta"));
    EXPECT_TRUE(d->ChkEnumItems->isChecked());
    Seleccionar(d->CmbFormato, QStringLiteral("Estandar"));
    EXPECT_FALSE(d->ChkEnumItems->isChecked());
  }
  Programa().VersionPrograma = QStringLiteral("3.5.6");
  auto d = Abrir(QStringLiteral("Factura"));
  // Under the new version the stored "Media carta", the third row, is not found, and the selection
  // falls back to the first row.
  EXPECT_EQ(d->CmbFormato->currentRow(), 0);
  EXPECT_FALSE(d->ChkEnumItems->isChecked());
}

TEST_F(DialogoTest, ModalCallReturnsTheChoiceOrNothing) {
  struct Caso {
    const char* nombre;
    int boton;  // -1 cancel
    bool resultado;
    qint32 destino;
    bool libro;
  };
  // The destination starts at 1 in each case, so only the preview button, index 0, is seen to
  // change it. Button 3 keeps it and sets the workbook flag instead.
  const Caso casos[] = {{"vista", 0, true, 0, false}, {"libro", 3, true, 1, true}, {"cancelar", -1, false, 1, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The dialog loads its variants before it shows, and its queries keep the
    // events going meanwhile: the answer waits until the dialog is shown.
    zbt::test::AlMostrarse<DlgImpresora> usuario([&](DlgImpresora& d) {
      Seleccionar(d.CmbFormato, QStringLiteral("Estandar"));
      QWidget* boton = c.boton < 0 ? static_cast<QWidget*>(d.CmdCancelar) : d.cmdAceptar[c.boton];
      QTest::mouseClick(boton, Qt::LeftButton);
    });
    qint32 destino = 1;
    // The marker text tells a cancelled call, which must leave the caller's name alone, from one
    // that wrote a name.
    QString nombre = QStringLiteral("sin cambio"), carpeta;
    quint8 tipo = 0;
    bool libro = false, enumerar = false;
    EXPECT_EQ(DialogoImpresion(ContextoDeSesion(), destino, QStringLiteral("Factura"), nombre, tipo, carpeta, {}, libro, enumerar), c.resultado);
    EXPECT_EQ(destino, c.destino);
    EXPECT_EQ(libro, c.libro);
    if (c.resultado) {
      EXPECT_EQ(nombre, QStringLiteral("Factura"));
      EXPECT_EQ(carpeta, QStringLiteral("REPORTES"));
      EXPECT_EQ(tipo, 1);
    } else {
      EXPECT_EQ(nombre, QStringLiteral("sin cambio"));
    }
  }
}

TEST_F(DialogoTest, NoDefinitionAndNoVirtualPrinterAreTold) {
  // The list has to change before Abrir, since the dialog looks for the virtual printer while it
  // is being prepared. "Pedido" has neither a file nor a table row.
  impresoras_.lista = {QStringLiteral("Laser Oficina")};
  auto d = Abrir(QStringLiteral("Pedido"), 0);
  EXPECT_EQ(Lineas(d->CmbFormato), QStringList{QStringLiteral("No Existe Informe")});
  EXPECT_EQ(d->txtStatus->toPlainText(),
            QStringLiteral("No se ha Intalado una Impresora Virtual - La Vista Preliminar no esta diponible..."));
  // isHidden is asked because isVisible is false for every child of a dialog that was never shown,
  // and would prove nothing.
  EXPECT_TRUE(d->cmdAceptar[1]->isHidden());
  d->Aceptar(0);
  // The status box shows the CR LF of its text as one line break.
  EXPECT_EQ(d->txtStatus->toPlainText(), QStringLiteral("No se encontro el Archivo de reporte: \n") +
                                             carpeta_.filePath(QStringLiteral("Reportes/Pedido.ini")));
  EXPECT_TRUE(d->NomImpresora.isEmpty());
}

}  // namespace
}  // namespace zbt::test
