// The master window's definition-bound extras on a scratch company: the
// margin boxes of "02_04 X" over the records grid and the grid's events, the
// product photos and the unit-conversion button of the catalogues, and the
// cursor in the definition's first field when the window first shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "Esperar.h"
#include "tests/ZerbatSQL/ContextoLanzador.h"
#include "VentanaMaestro.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "platform/ui/Twips.h"

using zbt::test::CampoDef;

namespace {


// Thirteen fields: the key, ten descriptions, the cost (11) and the sale (12).
std::vector<CampoDef> CamposMargen() {
  std::vector<CampoDef> c{{"Codigo", "Texto", "mae_margen", "Codigo", "Llave"}};
  for (int i = 1; i <= 10; ++i) c.push_back({QStringLiteral("D%1").arg(i), "Texto", "mae_margen", QStringLiteral("D%1").arg(i)});
  c.push_back({"Costo", "Numero", "mae_margen", "Costo"});
  c.push_back({"Venta", "Numero", "mae_margen", "Venta"});
  return c;
}

QString DefinicionMargen(const QString& codForm) {
  QStringList columnas{"Codigo"};
  for (int i = 1; i <= 10; ++i) columnas << QStringLiteral("D%1").arg(i);
  columnas << "Costo" << "Venta";
  QString t = zbt::test::DefinicionMaestro(codForm, "mae_margen", "mae_margen", "Codigo",
                                           "SELECT " + columnas.join(", ") + " FROM mae_margen ORDER BY Codigo", CamposMargen());
  t += QStringLiteral(
           "\r\n[SUBTOTALES]\r\nDefCmp= IdxST ¬ IndexC ¬ EtiquetaST ¬ AnchoTitST ¬ AnchoST ¬ OperacionST ¬ FormatoST\r\n"
           "ST0 = 0 ¬ 11 ¬ Costo ¬ 1600 ¬ 2000 ¬ 1 ¬ \r\nST1 = 1 ¬ 12 ¬ Venta ¬ 1600 ¬ 2000 ¬ 1 ¬ \r\n"
           "ST2 = 2 ¬ 12 ¬ Margen ¬ 1600 ¬ 2000 ¬ 125 ¬ \r\n[FINSECCION]\r\n");
  return t;
}

// The catalogue over the products table, its unit the third field.
QString DefinicionCatalogo() {
  return zbt::test::DefinicionMaestro(
      "C0105", "05PRODUCTOS", "productos", "IdProd", "SELECT IdProd, NomProd, UndComercial FROM productos ORDER BY NomProd",
      {{"IdProd", "Texto", "productos", "IdProd", "Llave"},
       {"NomProd", "Texto", "productos", "NomProd"},
       {"UndComercial", "Numero", "productos", "UndComercial"}});
}

class CatalogoMaestro : public zbt::test::SesionMaestro {
 protected:
  QString etiqueta() const override { return QStringLiteral("cat"); }

  std::unique_ptr<frmMaestro> Abrir(const QString& texto, const QString& codForm) {
    auto v = zbt::test::AbrirMaestro(texto, codForm, ed_);
    if (v) {
      v->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(v.get(), zbt::test::kEsperaMs));
    }
    return v;
  }
  // What the subtotal boxes show, "|" between them.
  static QString Cajas(const frmMaestro& v) {
    QStringList t;
    for (int i = 0; i < v.TxtST().Count(); ++i) t << v.TxtST()(i).txtCampo()->text().trimmed();
    return t.join(QLatin1Char('|'));
  }
};

// "02_04 X" shows the cost, the sale and the margin over the cost of the
// records grid; a cost of 0 gives a margin of 0 and no division. Other
// definitions with subtotals show the boxes without the margin, and a
// definition without subtotals keeps them hidden.
TEST_F(CatalogoMaestro, MarginBoxesFollowTheRecordsGrid) {
  Preparar({"CREATE TABLE mae_margen (Codigo varchar(20) PRIMARY KEY, D1 varchar(20), D2 varchar(20), D3 varchar(20), "
            "D4 varchar(20), D5 varchar(20), D6 varchar(20), D7 varchar(20), D8 varchar(20), D9 varchar(20), "
            "D10 varchar(20), Costo decimal(14,2), Venta decimal(14,2))"});
  struct Caso {
    const char* filas;  // rows as "code cost sale|..."
    const char* cajas;
  };
  const Caso casos[] = {
      {"A;--1 600 100|B{X} 400 150", "$ 1,000.00|$ 250.00|25.00%"},
      {"A 0 100", "$ 0.00|$ 100.00|0.00%"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.filas);
    Preparar({"DELETE FROM mae_margen"});
    for (const QString& fila : QString::fromUtf8(c.filas).split(QLatin1Char('|'))) {
      const QStringList p = fila.split(QLatin1Char(' '));
      Preparar({QStringLiteral("INSERT INTO mae_margen (Codigo, D1, Costo, Venta) VALUES (%1, 'multi\\nlinea', %2, %3)")
                    .arg(zbt::ado::ValorSQL(p[0]), p[1], p[2])});
    }
    auto v = Abrir(DefinicionMargen("02_04 X"), "02_04 X");
    ASSERT_TRUE(v && !v->Cancelado);
    EXPECT_TRUE(v->fraST->isVisible());
    const Campo& primera = v->TxtST()(0);
    EXPECT_EQ(primera.AnchoTit(), 1600);
    EXPECT_EQ(primera.AnchoTxt(), 2000);
    EXPECT_EQ(primera.Alineacion(), 1);
    v->Botones->cmdBD_Click(ComandoBarra::CambiarVista);
    EXPECT_TRUE(v->RejillaEsp1->isVisible());
    EXPECT_EQ(Cajas(*v), QString::fromUtf8(c.cajas));
  }

  // The same boxes without the margin rule: the grid's own figures.
  auto otra = Abrir(DefinicionMargen("02_05"), "02_05");
  ASSERT_TRUE(otra && !otra->Cancelado);
  otra->Botones->cmdBD_Click(ComandoBarra::CambiarVista);
  EXPECT_FALSE(Cajas(*otra).contains(QLatin1Char('%'))) << Cajas(*otra).toStdString();

  auto sin = Abrir(zbt::test::DefinicionMaestro("02_06", "mae_margen", "mae_margen", "Codigo",
                                                "SELECT Codigo, D1 FROM mae_margen",
                                                {{"Codigo", "Texto", "mae_margen", "Codigo", "Llave"},
                                                 {"D1", "Texto", "mae_margen", "D1"}}),
                   "02_06");
  ASSERT_TRUE(sin && !sin->Cancelado);
  sin->Botones->cmdBD_Click(ComandoBarra::CambiarVista);
  EXPECT_FALSE(sin->fraST->isVisible());
}

// A row saved in the records grid recomputes the boxes; an import through
// the grid re-reads the records, so rows another workstation wrote show.
TEST_F(CatalogoMaestro, GridEventsRefreshTotalsAndRecords) {
  Preparar({"CREATE TABLE mae_margen (Codigo varchar(20) PRIMARY KEY, D1 varchar(20), D2 varchar(20), D3 varchar(20), "
            "D4 varchar(20), D5 varchar(20), D6 varchar(20), D7 varchar(20), D8 varchar(20), D9 varchar(20), "
            "D10 varchar(20), Costo decimal(14,2), Venta decimal(14,2))",
            "INSERT INTO mae_margen (Codigo, Costo, Venta) VALUES ('A', 10, 20)"});
  auto v = Abrir(DefinicionMargen("02_05"), "02_05");
  ASSERT_TRUE(v && !v->Cancelado);
  v->Botones->cmdBD_Click(ComandoBarra::CambiarVista);
  v->TxtST()(0).setTexto(QStringLiteral("{X}"));
  emit v->RejillaEsp1->ItemsModificados();
  EXPECT_EQ(Cajas(*v), "10|20|2") << "cost, sale and their ratio from the grid";

  Preparar({"INSERT INTO mae_margen (Codigo, Costo, Venta) VALUES ('B''2', 5, 5)"});
  emit v->RejillaEsp1->DespuesDeImportar();
  EXPECT_EQ(v->Botones->ConjuntoDatos()->recordCount(), 2);
}

// The first showing puts the cursor in the definition's first field (its
// text box, or its note box for a multi-line field); a first field past the
// last one moves nothing. Either way it happens once.
TEST_F(CatalogoMaestro, FirstShowingPutsTheCursorInTheFirstField) {
  Preparar({"CREATE TABLE mae_primero (Codigo varchar(20) PRIMARY KEY, Nombre varchar(40), Nota text)",
            "INSERT INTO mae_primero VALUES ('P1', 'Uno', 'linea 1\\nlinea 2')"});
  const std::vector<CampoDef> campos{{"Codigo", "Texto", "mae_primero", "Codigo", "Llave"},
                                     {"Nombre", "Texto", "mae_primero", "Nombre"},
                                     {"Nota", "TextoML", "mae_primero", "Nota"}};
  for (int primero : {1, 2, 9}) {
    SCOPED_TRACE(primero);
    QString t = zbt::test::DefinicionMaestro("MAE07", "mae_primero", "mae_primero", "Codigo",
                                             "SELECT Codigo, Nombre, Nota FROM mae_primero", campos);
    t.replace("NomCampoPri = Codigo\r\n", QStringLiteral("NomCampoPri = Codigo\r\nPrimerEnfoque = %1\r\n").arg(primero));
    auto f = zbt::app::LeerDefinicionTexto(t, "MAE07");
    ASSERT_TRUE(f);
    Programa().Aplicacion->setFormLoad(f);
    std::unique_ptr<QWidget> w(CrearVentana(QStringLiteral("frmMaestro"), zbt::test::ContextoLanzador(ed_)));
    auto* v = qobject_cast<frmMaestro*>(w.get());
    ASSERT_TRUE(v && !v->Cancelado);
    EXPECT_TRUE(v->FirstActivate);
    v->show();
    v->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v, zbt::test::kEsperaMs));
    ASSERT_TRUE(zbt::test::Esperar([&] { return !v->FirstActivate; }));
    if (primero == 1) EXPECT_EQ(QApplication::focusWidget(), v->campo(1).txtCampo());
    if (primero == 2) EXPECT_EQ(QApplication::focusWidget(), v->campo(2).txtCampoML());
  }
}

// The catalogue shows the photos named by the product's code, found in any
// letter case in the photo folder; a missing photo leaves its image empty,
// and a code naming a path reaches no file outside the folder. A click
// enlarges a photo, a second one puts it back; a double click covers the
// field frame.
TEST_F(CatalogoMaestro, CataloguePhotosFollowTheProductShown) {
  QTemporaryDir raiz;
  QDir(raiz.path()).mkpath("Imagenes");
  Programa().CarpetaFotos = raiz.filePath("Imagenes");
  QImage foto(40, 30, QImage::Format_RGB32);
  foto.fill(Qt::red);
  ASSERT_TRUE(foto.save(raiz.filePath("Imagenes/p-1-1.JPG"), "JPG"));
  ASSERT_TRUE(foto.save(raiz.filePath("Imagenes/P-1-3.jpg"), "JPG"));
  // A photo beside the folder, which a code with ".." would name.
  ASSERT_TRUE(foto.save(raiz.filePath("X-1.jpg"), "JPG"));
  Preparar({"DELETE FROM productos",
            "INSERT INTO productos (IdProd, NomProd, UndComercial) VALUES ('P-1', 'A con fotos', 1), "
            "('../X', 'B fuera de la carpeta', 1), ('Q;--2', 'C sin fotos', 1)"});
  auto v = Abrir(DefinicionCatalogo(), "C0105");
  ASSERT_TRUE(v && !v->Cancelado);
  EXPECT_TRUE(v->fraFotos->isVisible());
  auto etiquetas = [&] {
    QString t;
    for (QLabel* img : v->ImgProd) t += img->property("Tag").toString() == "IMG" ? QLatin1Char('F') : QLatin1Char('-');
    return t.toStdString();
  };
  EXPECT_EQ(v->campo(0).Texto().toString(), "P-1");
  EXPECT_EQ(etiquetas(), "F-F-");
  const QRect casa = v->ImgProd[0]->geometry();
  QTest::mouseClick(v->ImgProd[0], Qt::LeftButton);
  EXPECT_EQ(v->ImgProd[0]->width(), zbt::ui::twipsToPixels(5400));
  QTest::mouseClick(v->ImgProd[0], Qt::LeftButton);
  EXPECT_EQ(v->ImgProd[0]->geometry(), casa);
  QTest::mouseDClick(v->ImgProd[2], Qt::LeftButton);
  EXPECT_EQ(v->fraFotos->geometry(), QRect(QPoint(0, 0), v->Marco->size()));
  QTest::mouseClick(v->ImgProd[2], Qt::LeftButton);
  EXPECT_EQ(v->ImgProd[2]->width(), zbt::ui::twipsToPixels(5400));

  v->Botones->cmdBD_Click(ComandoBarra::Siguiente);
  EXPECT_EQ(v->campo(0).Texto().toString(), "../X");
  EXPECT_EQ(etiquetas(), "----");
  v->Botones->cmdBD_Click(ComandoBarra::Siguiente);
  EXPECT_EQ(etiquetas(), "----");
}

// The conversion button is open only for a product whose commercial unit
// holds more than one piece (and is not unit 1), and closed for every
// product when the units cannot be read.
TEST_F(CatalogoMaestro, UnitConversionFollowsTheProductsUnit) {
  Preparar({"DELETE FROM productos", "DELETE FROM unidadescom",
            "INSERT INTO unidadescom (IdUnidad, Descripcion, Piezas) VALUES (1, 'Unidad', 6), (12, 'Caja x12', 12), "
            "(13, 'Par ''suelto''', 1)",
            "INSERT INTO productos (IdProd, NomProd, UndComercial) VALUES ('A', 'A caja', 12), ('B', 'B par', 13), "
            "('C', 'C unidad', 1)"});
  auto v = Abrir(DefinicionCatalogo(), "C0105");
  ASSERT_TRUE(v && !v->Cancelado);
  ASSERT_TRUE(v->cmdConvertirUnd);
  std::string abiertos;
  for (int i = 0; i < 3; ++i) {
    abiertos += v->cmdConvertirUnd->isEnabled() ? '1' : '0';
    v->Botones->cmdBD_Click(ComandoBarra::Siguiente);
  }
  EXPECT_EQ(abiertos, "100");

  Preparar({"RENAME TABLE unidadescom TO unidadescom_fuera"});
  auto sinUnidades = Abrir(DefinicionCatalogo(), "C0105");
  Preparar({"RENAME TABLE unidadescom_fuera TO unidadescom"});
  ASSERT_TRUE(sinUnidades && !sinUnidades->Cancelado);
  EXPECT_EQ(sinUnidades->campo(0).Texto().toString(), "A");
  EXPECT_FALSE(sinUnidades->cmdConvertirUnd->isEnabled());
}

}  // namespace
