// The counter window's product look-up on the scratch company: a code, a
// barcode or a reference gives the product's own code, its price's whole
// part, its price code (the function made again when a company lacks it),
// its minimum price and its stock per point; and every way a code reaches
// it: Enter, the serial scanner on a pty pair, the search, the navigators,
// the catalogue list, and a photo's double click.
#include "VentanaVenta.h"

#include <QTableView>

#include "AnfitrionNulo.h"
#include "AnfitrionPuerto.h"
#include "ParPty.h"
#include "ZerbatSQL/counter/BusquedaVenta.h"
#include "ZerbatSQL/shell/LectorTramas.h"
#include "ZerbatSQL/shell/ConfRs232.h"
#include "ZerbatSQL/shell/PuertoSerial.h"
#include "platform/serial/PuertoSerie.h"
#include "platform/vb/Currency.h"

namespace {

using zbt::ui::Answer;

QString Moneda(const char* v) { return zbt::vb::Format(QVariant::fromValue(zbt::vb::Currency::fromString(v)), "Currency"); }

class BusquedaVenta : public VentanaVenta {
 protected:
  void SetUp() override {
    VentanaVenta::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({"UPDATE productos SET CodBarras = '7701234', UndEmpaque = 12 WHERE IdProd = 'ABCD'",
              "UPDATE productos SET Referencia = 'ref-9 ''{X}''' WHERE IdProd = 'XYZ'",
              "UPDATE preciob SET PrecioVenta01 = 2500.75 WHERE CodProducto = 'ABCD'",
              "UPDATE preciob SET PrecioVenta01 = -0.5 WHERE CodProducto = 'AB-1'",
              "UPDATE preciob SET PrecioVenta01 = 4500, PrecioVenta02 = 4000, PrecioVenta03 = 3500 WHERE CodProducto = 'XYZ'",
              "UPDATE preciob SET PrecioVenta01 = 7, PrecioVenta02 = 7, PrecioVenta03 = 7 WHERE CodProducto = 'SINFOTO'",
              "INSERT INTO costos (CodProducto, CostoVal) VALUES ('ABCD', 1234.5678)"});
  }
  std::unique_ptr<frmVentaEL> Ventana(AnfitrionVentanas* host = nullptr) {
    dialogos().answer(Answer::No, "No existe el directorio");
    auto v = Abrir(true, QSize(1200, 800), host);
    if (v) v->ListaPrecios = 1;
    return v;
  }
};

TEST_F(BusquedaVenta, UnCodigoDeBarrasOReferenciaDaElProductoConSuPrecioClaveYExistencias) {
  auto v = Ventana();
  ASSERT_TRUE(v && !v->Cancelado);
  sql_->exec("DROP FUNCTION ClaveCif");  // a company made before the price code came with it
  const struct {
    const char* codigo;
    const char* propio;
    const char* precio;
    const char* clave;
    const char* minimo;
  } casos[] = {{"7701234", "ABCD", "2500", "052000000", "1234.5678"},
               {"REF-9 '{X}'", "XYZ", "4500", "054004053", "0"},
               {"AB-1", "AB-1", "-1", "01-000000", "0"},
               {"SINFOTO", "SINFOTO", "7", "007007007", "0"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    QString codigo = c.codigo;
    EXPECT_TRUE(v->EstaEnLista(codigo));
    EXPECT_EQ(codigo, c.propio);
    EXPECT_EQ(v->txtCodigo->text(), c.propio);
    EXPECT_EQ(v->PrecioVentaProd, QString(c.precio).toDouble());
    EXPECT_EQ(v->LblDet[3]->text(), Moneda(c.precio));
    EXPECT_EQ(v->LblDet[4]->text(), c.clave);
    EXPECT_EQ(v->PrecioMinimo, zbt::vb::Currency::fromString(c.minimo));
  }
  EXPECT_EQ(*sql_->scalar("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() AND ROUTINE_NAME = 'ClaveCif'"), "1");

  QString codigo = "7701234";
  ASSERT_TRUE(v->EstaEnLista(codigo));
  EXPECT_EQ(v->LblNombreProd->text(), "MARTILLO");
  EXPECT_EQ(v->UndEmpaque, 12);
  EXPECT_EQ(v->LblDet[1]->text(), zbt::vb::Format(12, "Standard"));
  EXPECT_TRUE(v->Remate);
  // Stock at the active point 0 and at point 1: the grid, the local and the sum, exact.
  EXPECT_EQ(v->LblDet[2]->text(), zbt::vb::Format(QVariant::fromValue(*zbt::vb::Decimal::parse(QStringLiteral("9.9"))), "Standard"));
  EXPECT_EQ(v->ExistenciaGlobal, *zbt::vb::Decimal::parse(QStringLiteral("10.2")));
  auto* modelo = v->DGprod->model();
  ASSERT_EQ(modelo->rowCount(), 2);
  EXPECT_EQ(modelo->headerData(0, Qt::Horizontal).toString(), "Puesto");
  EXPECT_EQ(modelo->headerData(1, Qt::Horizontal).toString(), "Existencia");
  EXPECT_EQ(modelo->index(1, 0).data().toString(), "BODEGA NORTE");
  EXPECT_TRUE(v->DGprod->isColumnHidden(2) && v->DGprod->isColumnHidden(3));

  // Not found: the product on view stays, the minimum price is 0 again.
  for (const char* nada : {"NO' OR '1'='1", "", "%"}) {
    QString otro = nada;
    EXPECT_FALSE(v->EstaEnLista(otro)) << nada;
    EXPECT_EQ(v->LblNombreProd->text(), "MARTILLO");
    EXPECT_EQ(v->PrecioMinimo, zbt::vb::Currency());
  }
  // One code, two products: the barcode of one is the other's code.
  Preparar({"UPDATE productos SET CodBarras = 'ABCD' WHERE IdProd = 'XYZ'"});
  dialogos().answer(Answer::Ok, "Hay mas de 1 Articulo con el Mismo Codigo del Fabricante");
  codigo = "ABCD";
  EXPECT_FALSE(v->EstaEnLista(codigo));
  EXPECT_FALSE(dialogos().pending());
}

TEST_F(BusquedaVenta, EnterBuscaLoEscritoEnMayusculasYLaLineaMuestraSusCifras) {
  auto v = Ventana();
  ASSERT_TRUE(v && !v->Cancelado);
  v->txtCodigo->setFocus();
  QTest::keyClicks(v->txtCodigo, "ref-9 '{x}'");
  EXPECT_EQ(v->txtCodigo->text(), "REF-9 '{X}'");
  QTest::keyClick(v->txtCodigo, Qt::Key_Return);
  EXPECT_EQ(v->txtCodigo->text(), "XYZ");
  EXPECT_EQ(v->txtCodigo->selectedText(), "XYZ");
  v->txtCodigo->setText("NO HAY");
  v->LblItems[1]->setText("9");
  QTest::keyClick(v->txtCodigo, Qt::Key_Return);
  EXPECT_EQ(v->LblItems[1]->text(), "") << "a code not found clears the line's figures";

  // The open document's lines: each move shows its product and its figures.
  Preparar({"UPDATE itemssalidas SET CodProducto = 'BORRADO' WHERE IdSalida = 'I2'"});
  auto lista = zbt::test::ElegirEnLista(0);
  v->BarraH1_Click("BHEDITAR");
  ASSERT_EQ(v->IdDocumento, "01-7");
  v->RsItems->moveFirst();
  EXPECT_EQ(v->txtCodigo->text(), "ABCD");
  EXPECT_EQ(v->LblItems[1]->text(), zbt::vb::Format(QVariant::fromValue(*zbt::vb::Decimal::parse(QStringLiteral("3.3333"))), "Standard"));
  // (1 - 0.1234) × 1234.5678 and that × 3.3333.
  EXPECT_EQ(v->LblItems[2]->text(), Moneda("1082.2221"));
  EXPECT_EQ(v->LblItems[3]->text(), Moneda("3607.3709"));
  v->RsItems->moveNext();
  EXPECT_EQ(v->Estados().last(), "Parece que hay una inconsistencia con el código [BORRADO]");
  EXPECT_EQ(v->LblItems[1]->text(), zbt::vb::Format(QVariant::fromValue(*zbt::vb::Decimal::parse(QStringLiteral("3.3333"))), "Standard"))
      << "the line's figures stay";
}

TEST_F(BusquedaVenta, LaBusquedaEscapaLasPalabrasYLaListaLlevaAlProducto) {
  Preparar({"UPDATE productos SET NomProd = 'LIJA 100% O''HARA' WHERE IdProd = 'SINFOTO'"});
  auto v = Ventana();
  ASSERT_TRUE(v && !v->Cancelado);
  const struct {
    const char* texto;
    QStringList codigos;
  } casos[] = {{"*", {"AB-1", "SINFOTO", "ABCD", "XYZ"}},
               {"%", {"AB-1", "SINFOTO", "ABCD", "XYZ"}},
               {"", {"AB-1", "SINFOTO", "ABCD", "XYZ"}},
               {"100% o'hara", {"SINFOTO"}},
               {"mar*llo", {"ABCD"}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    v->txtCodigo->setText(c.texto);
    auto eleccion = zbt::test::ElegirEnLista(0);
    v->cmdBuscar_Click();
    ASSERT_TRUE(eleccion.vista().mostrada);
    QStringList codigos;
    for (const auto& f : eleccion.vista().filas) codigos << f[0];
    codigos.sort();
    QStringList esperados = c.codigos;
    esperados.sort();
    EXPECT_EQ(codigos, esperados);
  }
  // In the list the user finds the product by its name as they type: no
  // code holds "HARA", one name does.
  v->txtCodigo->setText("*");
  zbt::test::EnLista escribir([](OrigenFilas&, QTableView& rejilla) {
    QTest::keyClicks(&rejilla, "hara");
    QTest::keyClick(&rejilla, Qt::Key_Return);
  });
  v->cmdBuscar_Click();
  ASSERT_TRUE(escribir.vista().mostrada);
  EXPECT_TRUE(escribir.vista().titulo.endsWith("Buscando por: NombreProd")) << escribir.vista().titulo.toStdString();
  EXPECT_EQ(v->txtCodigo->text(), "SINFOTO");
  EXPECT_EQ(v->LblNombreProd->text(), "LIJA 100% O'HARA");

  v->txtCodigo->setText("PALABRA QUE NO ESTA");
  dialogos().answer(Answer::Ok, "No hay articulos que coincidan con el criterio de busqueda");
  v->cmdBuscar_Click();
  EXPECT_FALSE(dialogos().pending());

  // The catalogue list: a click on its third item shows that row's product.
  ASSERT_GE(v->ListView1->count(), 3);
  QListWidgetItem* tercero = v->ListView1->item(2);
  QTest::mouseClick(v->ListView1->viewport(), Qt::LeftButton, {}, v->ListView1->visualItemRect(tercero).center());
  EXPECT_EQ(v->RsCatalogo->absolutePosition(), 3);
  EXPECT_EQ(v->txtCodigo->text(), tercero->text());
  EXPECT_EQ(v->ListView1->currentItem(), tercero);
}

// The stock view's rows as a view may give them: the active point on two
// rows (the later one is its stock), a row without a point, a negative
// stock; the sum counts every row, exactly.
TEST_F(BusquedaVenta, DosFilasDeUnPuestoDejanLaUltimaYSumanTodas) {
  auto rs = ed_.OpenRS("SELECT 'MOSTRADOR' Nombre, 1.25 Existencia, 0 IdPuesto UNION ALL SELECT 'NORTE', 0.3, 1 "
                       "UNION ALL SELECT 'MOSTRADOR B', -0.05, 0 UNION ALL SELECT 'SIN PUESTO', 2, NULL",
                       1, 3, false, true);
  ASSERT_TRUE(rs);
  const struct {
    int puesto;
    const char* local;
  } casos[] = {{0, "-0.05"}, {1, "0.3"}, {7, "0"}};
  for (const auto& c : casos) {
    const SumaExistencias s = SumarExistencias(*rs, c.puesto);
    EXPECT_EQ(s.Local, *zbt::vb::Decimal::parse(QString(c.local))) << c.puesto;
    EXPECT_EQ(s.Global, *zbt::vb::Decimal::parse(QStringLiteral("3.5"))) << c.puesto;
  }
}

TEST(BusquedaVentaReglas, LaCondicionSeCortaEntrePalabras) {
  const ClausulasVenta vacia = ClausulasDe("");
  EXPECT_EQ(vacia.SW, "-1");
  EXPECT_EQ(vacia.CW, "");
  const QString larga = "uno dos tres cuatro cinco seis siete ocho nueve";
  const ClausulasVenta c = ClausulasDe(larga);
  EXPECT_GT(c.CW.size(), 205);
  EXPECT_LE(c.SW.size(), 200);
  EXPECT_TRUE(c.CW.mid(5).startsWith(c.SW));
  EXPECT_TRUE(c.SW.endsWith(")")) << "whole words only";
  EXPECT_EQ(ParteEntera(QVariant("2500.75")), 2500);
  EXPECT_EQ(ParteEntera(QVariant("-0.5")), -1);
  EXPECT_EQ(ParteEntera(QVariant()), 0);
}

// A scanner's frames whatever the polls cut: each row a sequence of polls
// and the codes each gives.
TEST(BusquedaVentaReglas, LasTramasDelEscanerSeCortanEnSuFin) {
  const struct {
    const char* prefijo;
    QStringList lecturas;
    QList<QStringList> codigos;
  } casos[] = {
      {"#", {"#A100\r"}, {{"A100"}}},
      {"#", {"#A1", "00\r"}, {{}, {"A100"}}},
      {"#", {"#A1\r#B2\r\n"}, {{"A1", "B2"}}},
      {"#", {"#A1\r#B", "2\r"}, {{"A1"}, {"B2"}}},
      {"#", {"#A100", ""}, {{}, {"A100"}}},
      {"#", {"A100\r", "#\r", ""}, {{}, {}, {}}},
      {"", {"A100\r", "", "B;--'\n"}, {{"A100"}, {}, {"B;--'"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.lecturas.join("|").toStdString());
    LectorTramas lector;
    for (int i = 0; i < c.lecturas.size(); ++i) EXPECT_EQ(lector.Leer(c.lecturas[i], c.prefijo), c.codigos[i]) << i;
  }
}

// The scanner on a pty pair: the code box with the focus opens the port
// for codes and polls it; whole frames, split ones and two at once.
TEST_F(BusquedaVenta, ElEscanerLeeTramasEnterasPartidasYJuntas) {
  zbt::test::ParPty par;
  ASSERT_TRUE(par.listo()) << "socat did not make the pty pair";
  zbt::settings::SaveSetting("ZerbatSQL", "Puertos", "COM3", par.programa());
  for (const auto& [clave, valor] : {std::pair{"Puerto", "COM3"}, {"UsarScannerSerrial", "-1"}, {"PrefijoScanner", "#"}})
    zbt::settings::SaveSetting("ZerbatSQL", "COM", clave, valor);
  zbt::test::AnfitrionPuerto host;
  ASSERT_TRUE(AplicarConfRs232(host.puerto, CargarConfRs232()));
  auto v = Ventana(&host);
  ASSERT_TRUE(v && !v->Cancelado);
  v->activateWindow();
  v->txtCodigo->setFocus();
  ASSERT_TRUE(zbt::test::Esperar([&] { return host.puerto.PortOpen(); }));
  ASSERT_TRUE(v->TMP->isActive());

  // The polls are the test's from here, each once its bytes wait at the
  // port: a frame is cut between two polls because the test says so.
  v->TMP->setInterval(zbt::test::ParPty::kSinSondeos);
  const auto sondeo = [&] { v->TMP_Timer(); };
  ASSERT_TRUE(par.enviarYSondear("#7701234\r", sondeo));
  EXPECT_EQ(v->txtCodigo->text(), "ABCD");
  ASSERT_TRUE(par.enviarYSondear("#AB", sondeo));
  EXPECT_EQ(v->txtCodigo->text(), "ABCD") << "half a frame waits for its end";
  ASSERT_TRUE(par.enviarYSondear("-1\r", sondeo));
  EXPECT_EQ(v->txtCodigo->text(), "AB-1");
  EXPECT_EQ(v->LblNombreProd->text(), "CINCEL");
  ASSERT_TRUE(par.enviarYSondear("#SINFOTO\r#XYZ\r", sondeo));
  EXPECT_EQ(v->txtCodigo->text(), "XYZ");
  ASSERT_TRUE(par.enviarYSondear("SINFOTO\r", sondeo));
  EXPECT_EQ(v->txtCodigo->text(), "XYZ") << "a reading without the prefix is dropped";
  // Half a frame, and then a poll that brings nothing: a scanner that sends
  // no end character, its code taken whole.
  ASSERT_TRUE(par.enviarYSondear("#AB-1", sondeo));
  EXPECT_EQ(v->txtCodigo->text(), "XYZ");
  v->TMP_Timer();
  EXPECT_EQ(v->txtCodigo->text(), "AB-1");

  v->cmdBuscar->setFocus();
  ASSERT_TRUE(zbt::test::Esperar([&] { return !host.puerto.PortOpen(); }));
  EXPECT_FALSE(v->TMP->isActive());
}

// The photo folder is listed once, and again when it changes: a photo
// copied in while the window is open shows at the next look-up, in any
// letter case, and one taken away is no longer offered.
TEST_F(BusquedaVenta, UnaFotoNuevaSeVeEnLaSiguienteBusqueda) {
  auto v = Ventana();
  ASSERT_TRUE(v && !v->Cancelado);
  ASSERT_TRUE(v->EstaEnLista(QStringLiteral("XYZ")));
  EXPECT_EQ(v->ImgProd[1]->property("Tag").toString(), "NONE");
  Foto("xyz-2.JPG");
  ASSERT_TRUE(v->EstaEnLista(QStringLiteral("XYZ")));
  EXPECT_TRUE(v->ImgProd[1]->property("Tag").toString().endsWith("xyz-2.JPG"));
  ASSERT_TRUE(QFile::remove(carpeta_.filePath("fotos/xyz-2.JPG")));
  ASSERT_TRUE(v->EstaEnLista(QStringLiteral("XYZ")));
  EXPECT_EQ(v->ImgProd[1]->property("Tag").toString(), "NONE");
}

TEST_F(BusquedaVenta, ElDobleClicAbreLaFotoYSinFotoNoHaceNada) {
  Foto("ABCD-1.jpg");
  auto v = Ventana();
  ASSERT_TRUE(v && !v->Cancelado);
  ASSERT_TRUE(v->EstaEnLista(QStringLiteral("ABCD")));
  ASSERT_TRUE(v->ImgProd[0]->property("Tag").toString().endsWith("ABCD-1.jpg"));
  v->ImgProd[1]->setProperty("Tag", "none");
  const auto antes = dialogos().prompts().size();
  v->ImgProd_DblClick(1);
  EXPECT_EQ(v->ImgProd[1]->property("Tag").toString(), "NONE");
  EXPECT_EQ(dialogos().prompts().size(), antes);
  dialogos().openWith(true);
  v->ImgProd_DblClick(0);
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(dialogos().openedWithProgram(), QStringList{v->ImgProd[0]->property("Tag").toString()});
}

}  // namespace
