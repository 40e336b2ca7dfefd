// The manager opens "Facturacion" (menu "P&OS") in the real main window of the
// demo company: one window, the container chosen last proposed again after
// closing it, the close question from every way out, a new login without a
// container, and the costing workbook prepared from its first button.
#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "ProgramaDemo.h"
#include "ZerbatSQL/containers/EstadoFacturacion.h"
#include "ZerbatSQL/containers/frmFacturacionEsp.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "libs/ZbtModulo/cModulo.h"
#include "../../platform/workbook/PythonFixture.h"

using zbt::test::ProgramaDemo;
using zbt::ui::Answer;

namespace {

const QString kCerrar = QStringLiteral("Esta seguro(a) que desea cerrar esta ventana?");

// Replaces the container dialog with a lambda steered by the members: a test sets respuesta_
// before a click, and afterwards reads what the dialog proposed in propuestas_ and where its
// choices came from in origen_.
class FacturacionImp : public ProgramaDemo {
 protected:
  void SetUp() override {
    ProgramaDemo::SetUp();
    // A skip or a fatal failure in the base SetUp only returns from that function, so it has to be
    // asked for here before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    // The container dialog as the user answers it: what it proposed and
    // offered to pick from is kept; an empty answer cancels it.
    InstalarDialogoParametros([this](const PeticionParametros& p) {
      // Noted before the answer is looked at, so a cancelled dialog leaves its proposal in the
      // list too.
      propuestas_ << p.Parametros->Item(QStringLiteral("SALIDA")).ValorPred().toString();
      origen_ = p.Parametros->Item(QStringLiteral("SALIDA")).Origen;
      if (respuesta_.isEmpty()) return false;
      p.Parametros->Item(QStringLiteral("SALIDA")).setValor(respuesta_);
      return true;
    });
  }
  void TearDown() override {
    // The installed lambda holds a pointer to this fixture, so it is removed before the fixture
    // goes away.
    InstalarDialogoParametros({});
    ProgramaDemo::TearDown();
  }
  // Triggers the menu option and counts the matching child windows, so a second call also proves
  // that no duplicate was made. It returns null when none is found, and a count other than 1 is a
  // failure that does not stop the test, so callers check the pointer first.
  frmFacturacionEsp* Abrir() {
    principal_->Menu(QStringLiteral("mnuFacturacionEsp"))->trigger();
    QCoreApplication::processEvents();
    frmFacturacionEsp* v = nullptr;
    int n = 0;
    for (QWidget* w : Hijas())
      if (auto* f = qobject_cast<frmFacturacionEsp*>(w)) {
        v = f;
        ++n;
      }
    EXPECT_EQ(n, 1);
    return v;
  }
  bool Abierta() {
    // A window closed with deleteLater stays among the children until its deferred delete is
    // delivered; without this it would still count as open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : Hijas())
      if (qobject_cast<frmFacturacionEsp*>(w)) return true;
    return false;
  }
  QStringList propuestas_;
  QString origen_, respuesta_;
};

TEST_F(FacturacionImp, UnaVentanaQueRecuerdaLaSalidaYPreguntaAlCerrar) {
  Entrar("GERENTE");
  frmFacturacionEsp* v = Abrir();
  ASSERT_TRUE(v);
  EXPECT_EQ(v->windowTitle(), "Facturacion IMP");
  QStringList entradas;
  // The bar's entries are matched by window id, so other open windows do not disturb the
  // comparison.
  for (const auto& o : principal_->BarraM()->Opciones())
    if (o.ID == Principal::IdVentana(v)) entradas << o.Caption;
  EXPECT_EQ(entradas, QStringList{QString::fromUtf8("Facturación IMP")}) << "the bar of open windows writes it with its accent";
  EXPECT_EQ(v->tabs()->tabText(v->tabs()->currentIndex()), "Facturacion");
  for (QTreeWidget* l : {v->LstMarcas(), v->LstPrivAsig(), v->LstFV()}) EXPECT_EQ(l->topLevelItemCount(), 0);
  EXPECT_EQ(Abrir(), v) << "a second call shows the same window";

  // A container chosen, the file dialog cancelled: nothing else happens.
  respuesta_ = QStringLiteral("C-77; --");
  // The chosen name holds a semicolon and a comment mark, which have to come back unchanged in the
  // next proposal and in Estado().
  dialogos().cancelFile();
  QTest::mouseClick(v->CmdVincular(), Qt::LeftButton);
  EXPECT_EQ(origen_, "v_contenedores_proceso");

  // Escape asks; No keeps the window as it was.
  dialogos().answer(Answer::No, kCerrar);
  QTest::keyClick(v, Qt::Key_Escape);
  ASSERT_TRUE(Abierta());
  dialogos().answer(Answer::Yes, kCerrar);
  QTest::mouseClick(v->cmdSalir(), Qt::LeftButton);
  EXPECT_FALSE(Abierta());

  // Reopened, the dialog proposes the container chosen before; cancelled, it stays.
  v = Abrir();
  ASSERT_TRUE(v);
  respuesta_.clear();
  dialogos().cancelFile();
  QTest::mouseClick(v->CmdVincular(), Qt::LeftButton);
  // One entry for each dialog so far: empty the first time, then the container chosen before.
  EXPECT_EQ(propuestas_, QStringList({"", "C-77; --"}));
  EXPECT_EQ(v->Estado().SalidaActiva, "C-77; --");

  // Closing the main window asks for this window too; No keeps both.
  dialogos().answer(Answer::Yes, QStringLiteral("Salir del Sistema"));
  // The answers are queued in the order the questions come: the main window's first, then this
  // window's, whose No makes close() return false.
  dialogos().answer(Answer::No, kCerrar);
  EXPECT_FALSE(principal_->close());
  ASSERT_TRUE(Abierta());
  dialogos().answer(Answer::Yes, kCerrar);
  QTest::keyClick(v, Qt::Key_Escape);

  // Another login starts with no container.
  IniciarSesion(SesionActual().fmED);
  v = Abrir();
  ASSERT_TRUE(v);
  dialogos().cancelFile();
  respuesta_ = QStringLiteral("4501");
  QTest::mouseClick(v->CmdVincular(), Qt::LeftButton);
  // The list keeps growing through the test, so only its last entry belongs to this login.
  EXPECT_EQ(propuestas_.last(), "");
  dialogos().answer(Answer::Yes, kCerrar);
  QTest::keyClick(v, Qt::Key_Escape);
}

TEST_F(FacturacionImp, PreparaElLibroDelContenedorYLoAbre) {
  Entrar("GERENTE");
  const QString ruta = carpeta_.filePath(QStringLiteral("contenedor 4501.xlsx"));
  // The sheet has its header in row 1 and one product in row 2. The path travels as argv[1], so
  // the space in the file name needs no quoting inside the script.
  zbt::test::runPython(QStringLiteral("import sys, openpyxl\nwb = openpyxl.Workbook()\nc = wb.active\nc.title = 'COSTEO'\n"
                                      "c.append(['DESCRIPCION','MARCAPROD','REFERENCIA','POSICION','UNIDAD','COSTOUS','IVA',"
                                      "'CLIENTE','CATEGORIA'])\nc.append(['Producto nuevo', 'M', 'R', '0001', 'UND', 10, 0.19, "
                                      "'', 'GEN'])\nwb.save(sys.argv[1])"),
                       {ruta});
  frmFacturacionEsp* v = Abrir();
  ASSERT_TRUE(v);
  respuesta_ = QStringLiteral("4501");
  dialogos().openPath(ruta);
  dialogos().openWith();
  QTest::mouseClick(v->CmdVincular(), Qt::LeftButton);
  EXPECT_EQ(dialogos().openedWithProgram(), QStringList{ruta});
  const QJsonObject libro = zbt::test::dumpWithOpenpyxl(ruta);
  // The code is the container and the sheet row in four digits: 4501 and row 2 give 4501-0002.
  // Element 1 of a dumped cell is its value.
  EXPECT_EQ(libro["COSTEO"]["cells"]["N2"].toArray().at(1).toString(), "4501-0002");
  // The workbook was written with COSTEO alone, so Resumen was added by the preparation, ahead of
  // it.
  EXPECT_EQ(libro["_order"].toArray().first().toString(), "Resumen");
  // ZBT_CAPTURAS=<folder> keeps the screen after the run to look at.
  if (const QString capturas = qEnvironmentVariable("ZBT_CAPTURAS"); !capturas.isEmpty())
    principal_->grab().save(QDir(capturas).filePath("FacturacionImp.png"));
  dialogos().answer(Answer::Yes, kCerrar);
  QTest::keyClick(v, Qt::Key_Escape);
}

// The workbook the preparation completed is imported from the second
// button; cancelling the file dialog and typing the container shows its rows.
TEST_F(FacturacionImp, ImportaElLibroPreparadoYMuestraLaSalida) {
  Entrar("GERENTE");
  const QString ruta = carpeta_.filePath(QStringLiteral("contenedor 4501.xlsx"));
  // Resumen carries the container in B1 and the exchange rate in B2. The product texts hold an
  // apostrophe, an accent and braces, and the names and brands are compared letter by letter after
  // the import.
  zbt::test::runPython(
      QStringLiteral("import sys, openpyxl\nwb = openpyxl.Workbook()\nr = wb.active\nr.title = 'Resumen'\nr['B1'] = '4501'\n"
                     "r['B2'] = 3950.25\nc = wb.create_sheet('COSTEO')\n"
                     "c.append(['DESCRIPCION','MARCAPROD','REFERENCIA','POSICION','UNIDAD','COSTOUS','IVA','CLIENTE','CATEGORIA',"
                     "'CANT','COSTOBASE','GASTO','PRECIOVENTA'])\n"
                     "c.append([\"Linterna O'Brien\", 'Bogotá', 'L-1; --', '0001', 'UND', 10.5, 0.19, 'CV', 'GEN', 4, 0, 0, 85000])\n"
                     "c.append(['Cable {X}', 'Acme', '[X]', '0001', 'UND', 2.25, 0.19, 'CV', 'GEN', 100, 0, 0, 9000])\n"
                     "wb.save(sys.argv[1])"),
      {ruta});
  frmFacturacionEsp* v = Abrir();
  ASSERT_TRUE(v);
  respuesta_ = QStringLiteral("4501");
  dialogos().openPath(ruta);
  dialogos().openWith();
  // The preparation runs first, on the same file the import then reads.
  QTest::mouseClick(v->CmdVincular(), Qt::LeftButton);

  dialogos().openPath(ruta);
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  QTest::mouseClick(v->cmdImportarDatos(), Qt::LeftButton);
  EXPECT_EQ(Textos().last(), "Proceso terminado");
  // These are inner joins: an item is listed only if its product and its price row exist as well,
  // so a missing one shortens the list.
  const auto filas = sql_->rows(QStringLiteral("SELECT f.IDITEM, f.CodProducto, f.NomProd, f.Marca, f.TasaCambio, p.Origen, "
                                               "b.PrecioVenta01 FROM productos_facturacion f JOIN productos p ON p.IdProd = "
                                               "f.CodProducto JOIN preciob b ON b.CodProducto = p.IdProd WHERE f.Salida = '4501' ORDER BY 1"));
  // Sheet rows 2 and 3 give the two codes, the rate in B2 goes to both, and the prices come from
  // PRECIOVENTA. Decimals arrive as text with four places, so 85000 is written 85000.0000.
  EXPECT_EQ(filas.join(u'\n').toStdString(),
            "4501-0002|4501-0002|Linterna O'Brien|Bogotá|3950.2500|IMP|85000.0000\n"
            "4501-0003|4501-0003|Cable {X}|Acme|3950.2500|IMP|9000.0000");
  const QJsonObject libro = zbt::test::dumpWithOpenpyxl(ruta);
  const auto celda = [&](const char* ref) { return libro["COSTEO"]["cells"][QLatin1String(ref)].toArray().at(1).toString(); };
  EXPECT_EQ(celda("Q1"), "CODIGO");
  EXPECT_EQ(celda("Q2") + u' ' + celda("Q3"), "4501-0002 4501-0003") << "the codes reach the saved file";

  // The viewer: no file, the container typed.
  dialogos().cancelFile();
  // With the file dialog cancelled, the same button asks for the container instead, and the number
  // typed picks the rows to show.
  dialogos().type(QStringLiteral("4501"), QStringLiteral("Digite el numero de SALIDA"));
  QTest::mouseClick(v->cmdImportarDatos(), Qt::LeftButton);
  EXPECT_EQ(v->RejillaDoc()->Rejilla()->model()->rowCount(), 2);
  EXPECT_EQ(v->tabs()->currentIndex(), 0);
  EXPECT_EQ(v->Estado().TasaCambioSalida.toString(), "3950.25");
  if (const QString capturas = qEnvironmentVariable("ZBT_CAPTURAS"); !capturas.isEmpty())
    principal_->grab().save(QDir(capturas).filePath("FacturacionImpSalida.png"));
  dialogos().answer(Answer::Yes, kCerrar);
  QTest::keyClick(v, Qt::Key_Escape);
}

}  // namespace
