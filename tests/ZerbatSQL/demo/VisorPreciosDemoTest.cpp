// The price checker as the demo company's manager meets it: "Visor de
// Precios" from the main window's menu, codes typed in lower case, by
// barcode, answered by two products (one's code, the other's barcode), unknown, without price, with cents,
// holding quotes and markers; the price-code function dropped and made
// again; the search by name; a photo enlarged and put back; Esc; and the
// menu asked again.
#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "ListaModal.h"
#include "ProgramaDemo.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/counter/LugarTwips.h"
#include "ZerbatSQL/counter/frmVisor.h"
#include "platform/vb/Format.h"

using zbt::test::ProgramaDemo;

namespace {

// Expected prices pass through the program's own formatter, so the cases hold whatever symbol,
// separators or decimals "Currency" gives.
QString Moneda(double v) { return zbt::vb::Format(v, "Currency"); }

// Goes through the whole list instead of stopping at the first match, so a second price checker is
// reported. EXPECT does not stop the test and the result may be null, so the caller has to assert
// it.
frmVisor* Visor(const QList<QWidget*>& hijas) {
  frmVisor* encontrado = nullptr;
  for (QWidget* h : hijas)
    if (auto* v = qobject_cast<frmVisor*>(h)) {
      EXPECT_FALSE(encontrado) << "one price checker at a time";
      encontrado = v;
    }
  return encontrado;
}

// Selecting everything first makes the typed text replace the previous code; Return then starts
// the look-up.
void Teclear(frmVisor& v, const QString& texto) {
  v.txtCodigo->setFocus();
  v.txtCodigo->selectAll();
  QTest::keyClicks(v.txtCodigo, texto);
  QTest::keyClick(v.txtCodigo, Qt::Key_Return);
}

}  // namespace

TEST_F(ProgramaDemo, ElGerenteConsultaPreciosEnElVisor) {
  // QImage::save does not create folders, so the folder has to exist first.
  QDir().mkpath(carpeta_.filePath("fotos"));
  QImage foto(80, 60, QImage::Format_RGB32);
  foto.fill(Qt::blue);
  ASSERT_TRUE(foto.save(carpeta_.filePath("fotos/her002-1.JPG"), "JPG"));
  // DOBLE is one product's code and another's barcode, so one typed text finds two. SINPRECIO gets
  // no row in preciob, and CIF has three different prices so that each part of its key can be told
  // apart.
  Preparar({"INSERT INTO productos (IdProd, NomProd, Marca, Referencia, CodBarras, Categoria, Activo) VALUES "
            "('DOBLE', 'UNO', '', '', NULL, 'HER', -1), ('DOS2', 'OTRO', '', '', 'DOBLE', 'HER', -1), "
            "('SINPRECIO', 'SIN PRECIO', '', '', NULL, 'HER', -1), ('CARO', 'CARO', '', '', NULL, 'HER', -1), "
            "('CIF', 'CLAVE', '', '', NULL, 'HER', -1), ('Q''1', 'TUERCA ''O'' {X} [X]; --', '', '', NULL, 'HER', -1)",
            "INSERT INTO preciob (CodProducto, PrecioVenta01, PrecioVenta02, PrecioVenta03) VALUES "
            "('CARO', 5678.99, 0, 0), ('CIF', 12500, 45, 7), ('Q''1', 100, 0, 0)"});
  Entrar("GERENTE");
  Programa().CarpetaFotos = carpeta_.filePath("fotos");
  principal_->Menu("mnuVisor")->trigger();
  QCoreApplication::processEvents();
  frmVisor* v = Visor(Hijas());
  ASSERT_TRUE(v) << Textos().join(" | ").toStdString();
  EXPECT_EQ(v->windowTitle(), "Visor de Precios");
  EXPECT_EQ(v->ListaPred, "1");
  EXPECT_EQ(v->Estados(), QStringList{"No se ha definido Formula para ClaveCif"});

  struct Caso {
    const char* nombre;
    QString antes;  // the test's own SQL first
    QString tecleado;
    QString caja, nombreProd, precio, clave;
    QString mensaje;  // the box the look-up shows
  };
  // The keys follow from the prices: digits reversed, leading zeros dropped, three places for each
  // price. 12500, 45 and 7 give 521, 054 and 007; 5678 reversed is 8765, of which 765 stays. The
  // price 5678.99 is shown as 5678, cut and not rounded. The order matters, because one window
  // serves all the cases and some check what the case before left behind.
  const Caso casos[] = {
      {"minusculas", {}, "her001", "HER001", "MARTILLO UNA 16 OZ STANLEY 51-163", Moneda(59900), "995025000", {}},
      {"codigo de barras", {}, "7700000000028", "HER002", "DESTORNILLADOR PALA 1/4 TRUPER DP-14", Moneda(11900), "911099000", {}},
      {"dos productos", {}, "doble", "DOBLE", "", "", "", "Hay mas de 1 Articulo con el Mismo Codigo del Fabricante"},
      {"no existe", {}, "no{x}existe", "NO{X}EXISTE", "", "", "", {}},
      {"sin precio", {}, "sinprecio", "SINPRECIO", "SIN PRECIO", Moneda(0), "", {}},
      {"centavos", {}, "caro", "CARO", "CARO", Moneda(5678), "765000000", {}},
      {"sin la funcion", "DROP FUNCTION ClaveCif", "cif", "CIF", "CLAVE", Moneda(12500), "521054007", {}},
      {"comillas y marcas", {}, "q'1", "Q'1", "TUERCA 'O' {X} [X]; --", Moneda(100), "001000000", {}},
  };
  // Row count of the grid after the previous case, -1 while it has no model.
  int filasGrilla = -1;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    if (!c.antes.isEmpty()) Preparar({c.antes});
    // The answer is queued before typing because the box appears while Return is being handled.
    if (!c.mensaje.isEmpty()) dialogos().answer(zbt::ui::Answer::Ok, c.mensaje);
    Teclear(*v, c.tecleado);
    EXPECT_EQ(v->txtCodigo->text(), c.caja);
    EXPECT_EQ(v->txtCodigo->selectedText(), c.caja) << "the next code replaces it";
    EXPECT_EQ(v->Lbl[0]->text(), c.nombreProd);
    EXPECT_EQ(v->Lbl[2]->text(), c.precio);
    EXPECT_EQ(v->Lbl[3]->text(), c.clave);
    // An empty expected name marks a failed look-up, either two matches or none.
    if (c.nombreProd.isEmpty()) {
      EXPECT_TRUE(v->Lbl[1]->text().isEmpty());
      if (!c.mensaje.isEmpty()) {
        // The model is used here without a null test, so a case with a message has to follow one
        // that filled the grid.
        EXPECT_EQ(v->DGprod->model()->rowCount(), filasGrilla) << "the grid keeps the last product";
      }
      // This proves something only because HER002, which has a photo, was looked up earlier.
      EXPECT_NE(v->ImgProd[0]->property("Tag").toString(), "NONE") << "a failed look-up keeps the photos";
    } else {
      EXPECT_FALSE(v->Lbl[1]->text().isEmpty());
    }
    filasGrilla = v->DGprod->model() ? v->DGprod->model()->rowCount() : -1;
    if (c.caja == "HER002") {
      EXPECT_TRUE(v->ImgProd[0]->property("Tag").toString().endsWith("her002-1.JPG"));
    }
  }
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() "
                         "AND ROUTINE_NAME = 'ClaveCif'"),
            "1")
      << "the look-up made the function again";

  // A photo box is enlarged over the mosaic and put back by two clicks.
  Teclear(*v, "her002");
  // HER002 was looked up again just before, as the last case has no photo of its own. The same
  // click toggles the box: 2650 twips wide, then 5400, then 2650 again.
  QTest::mouseClick(v->ImgProd[0], Qt::LeftButton);
  EXPECT_EQ(LugarTwips(v->ImgProd[0]).width(), 5400);
  QTest::mouseClick(v->ImgProd[0], Qt::LeftButton);
  EXPECT_EQ(LugarTwips(v->ImgProd[0]).width(), 2650);

  // "*" offers every active product; the one chosen is looked up.
  {
    // The choice is set up before the click that opens the list. Rows count from 0, so 2 picks the
    // third.
    const auto lista = zbt::test::ElegirEnLista(2);
    v->txtCodigo->setText("*");
    QTest::mouseClick(v->cmdBuscar, Qt::LeftButton);
    ASSERT_TRUE(lista.vista().mostrada);
    EXPECT_EQ(QString::number(lista.vista().filas.size()), sql_->scalar("SELECT COUNT(*) FROM productos WHERE Activo <> 0"));
    EXPECT_EQ(v->txtCodigo->text(), lista.vista().filas[2][0]);
    EXPECT_EQ(v->Lbl[0]->text(), lista.vista().filas[2][1]);
  }
  // Words with quotes and the system's markers match only themselves.
  {
    const auto lista = zbt::test::ElegirEnLista(0);
    // Typed in lower case, it still finds the name holding 'O' {X}, and that product alone.
    v->txtCodigo->setText("o' {x}");
    QTest::mouseClick(v->cmdBuscar, Qt::LeftButton);
    ASSERT_TRUE(lista.vista().mostrada);
    ASSERT_EQ(lista.vista().filas.size(), 1);
    EXPECT_EQ(v->txtCodigo->text(), "Q'1");
  }
  dialogos().answer(zbt::ui::Answer::Ok, "No hay articulos que coincidan con el criterio de busqueda");
  v->txtCodigo->setText("100%");
  QTest::mouseClick(v->cmdBuscar, Qt::LeftButton);
  EXPECT_EQ(dialogos().prompts().last().title, "Intente con otro codigo");

  dialogos().answer(zbt::ui::Answer::No, "¿Realmente desea cerrar esta Ventana?");
  QTest::keyClick(v->txtCodigo, Qt::Key_Escape);
  EXPECT_TRUE(Hijas().contains(v)) << "No keeps the window";
  // The second trigger must give back the same pointer, not just another window of the same type.
  principal_->Menu("mnuVisor")->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(Visor(Hijas()), v) << "the menu shows the living window";
  EXPECT_EQ(v->txtCodigo->text(), "100%") << "nothing of it is lost";
}
