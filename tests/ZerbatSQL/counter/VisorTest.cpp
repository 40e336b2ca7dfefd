// The price checker on a scratch company: its opening's price list and
// price-code formula, a code read by the scanner on a pty pair, and its
// barcode labels printed to the PDF printer and read back by a barcode
// reader.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTimer>

#include "Esperar.h"
#include "AnfitrionPuerto.h"
#include "AjustesAislados.h"
#include "ParPty.h"
#include "VentanaVenta.h"
#include "ZerbatSQL/counter/frmVisor.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "tests/ZerbatSQL/reports/Apoyo.h"
#include "tests/ZerbatSQL/reports/EnImpresion.h"
#include "tests/support/PalabrasPdf.h"
#include "libs/ZbtAdoDB/Comillas.h"

namespace {

class Visor : public VentanaVenta {
 protected:
  std::unique_ptr<frmVisor> AbrirVisor(AnfitrionVentanas* anfitrion = nullptr) {
    auto* v = qobject_cast<frmVisor*>(CrearVentana(QStringLiteral("frmVisor"), zbt::test::ContextoLanzador(ed_, anfitrion)));
    EXPECT_TRUE(v);
    if (!v) return nullptr;
    v->setAttribute(Qt::WA_DeleteOnClose, false);
    v->resize(1100, 700);
    v->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(v, zbt::test::kEsperaMs));
    return std::unique_ptr<frmVisor>(v);
  }
};

// Each opening is a new login's: the module's settings are read afresh.
TEST_F(Visor, LaAperturaTomaLaListaYLaFormulaConSusAvisos) {
  const QString formula = "ClaveCif(PrecioVenta02, PrecioVenta01, PrecioVenta03, 0, 0, 0)";
  const QString predeterminada = "ClaveCif(PrecioVenta01, PrecioVenta02, PrecioVenta03, 0, 0, 0)";
  const struct {
    const char* nombre;
    QString bloque;      // the 03VENTAS settings ("" for no row)
    QString parametro;   // parametros' ListaPred ("" for none)
    QString generar;     // parametros' generarclave ("" for none)
    QString lista, formula, clave;
    QStringList estados;
  } casos[] = {
      {"nada configurado", "", "", "", "1", predeterminada, "1", {"No se ha definido Formula para ClaveCif"}},
      {"lista 7 en el modulo", "[CONFIG]\r\nDEFCMP = Valor ¬ Tipo\r\nListaPred = 7 ¬ Numero\r\nFormulaCF = " + formula + " ¬ TEXTO\r\n[FINSECCION]\r\n", "", "0",
       "1", formula, "0", {"La << Lista de Precios >> predeterminada no es válida"}},
      {"lista 3 en parametros", "", "3", "", "3", predeterminada, "1",
       {"No se ha definido Formula para ClaveCif", "El parámetro << ListaPred >> debe definirse por variables de Entorno"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Preparar({"DELETE FROM configuracion WHERE Opcion = '03VENTAS'",
              "DELETE FROM parametros WHERE Variable IN ('ListaPred', 'generarclave')"});
    if (!c.bloque.isEmpty())
      Preparar({"INSERT INTO configuracion (Opcion, datos) VALUES ('03VENTAS', " + zbt::ado::ValorSQL(c.bloque) + ")"});
    if (!c.parametro.isEmpty())
      Preparar({"INSERT INTO parametros (Variable, Modulo, Valor, Tipo) VALUES ('ListaPred', 3, '" + c.parametro + "', 'Texto')"});
    if (!c.generar.isEmpty())
      Preparar({"INSERT INTO parametros (Variable, Modulo, Valor, Tipo) VALUES ('generarclave', 3, '" + c.generar + "', 'Texto')"});
    IniciarSesion(&ed_).MesActivo = QStringLiteral("2603");
    auto v = AbrirVisor();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->ListaPred, c.lista);
    EXPECT_EQ(v->FormulaCF, c.formula);
    EXPECT_EQ(v->GenerarClave, c.clave);
    EXPECT_EQ(v->Estados(), c.estados);
    EXPECT_TRUE(v->txtCodigo->isEnabled());
    EXPECT_FALSE(v->txtCodigo->isReadOnly());
  }
}

// The scanner's frame, with the prefix and a carriage return, puts its code
// into the box and looks it up; a frame without the prefix is only shown.
TEST_F(Visor, ElScannerConPrefijoPoneElCodigoYLoBusca) {
  zbt::test::AjustesAislados ajustes;
  zbt::test::ParPty par;
  ASSERT_TRUE(par.listo());
  zbt::settings::SaveSetting(kApp, "Puertos", "COM3", par.programa());
  zbt::test::AnfitrionPuerto host;
  ConfRs232 conf;
  conf.Puerto = "COM3";
  ASSERT_TRUE(AplicarConfRs232(host.puerto, conf));
  Programa().CfgUsarScanner = true;
  Programa().CfgPrefijoScanner = "AB";
  Preparar({"INSERT INTO productos (IdProd, NomProd, Marca, Referencia, Categoria, Activo) VALUES "
            "('7709876543210', 'TALADRO ''{X}'' [X]; --', '', '', 'HER', -1)",
            "INSERT INTO preciob (CodProducto, PrecioVenta01, PrecioVenta02, PrecioVenta03) VALUES ('7709876543210', 250000, 0, 0)"});
  auto v = AbrirVisor(&host);
  ASSERT_TRUE(v);
  v->activateWindow();
  v->txtCodigo->setFocus();
  ASSERT_TRUE(zbt::test::Esperar([&] { return v->TMP->isActive(); }));
  ASSERT_TRUE(host.puerto.PortOpen());
  // The polls are the test's from here, each once its bytes wait at the
  // port: a frame is cut between two polls because the test says so.
  v->TMP->setInterval(zbt::test::ParPty::kSinSondeos);
  const auto sondeo = [&] { v->TMP_Timer(); };
  ASSERT_TRUE(par.enviarYSondear("ZZ123\r", sondeo));
  EXPECT_TRUE(v->txtCodigo->text().isEmpty()) << "a frame without the prefix is dropped";
  // A frame cut between two polls is joined before it is read.
  ASSERT_TRUE(par.enviarYSondear("AB77098", sondeo));
  EXPECT_TRUE(v->txtCodigo->text().isEmpty()) << "half a frame waits for its end";
  ASSERT_TRUE(par.enviarYSondear("76543210\r", sondeo));
  EXPECT_EQ(v->txtCodigo->text(), "7709876543210");
  ASSERT_TRUE(zbt::test::Esperar([&] { return v->Lbl[0]->text() == QString("TALADRO '{X}' [X]; --"); }))
      << v->Lbl[0]->text().toStdString();
  EXPECT_EQ(v->Lbl[2]->text(), zbt::vb::Format(250000, "Currency"));
  EXPECT_EQ(v->Lbl[3]->text(), "052000000");
  v->DGprod->setFocus();
  ASSERT_TRUE(zbt::test::Esperar([&] { return !host.puerto.PortOpen(); }));
  EXPECT_FALSE(v->TMP->isActive()) << "the scanner listens only while the code box has the focus";
}

// A key or a tick that arrives while a look-up is running (the server
// answering, the photos loading) starts no look-up inside it: the code that
// two products answer would otherwise ask its question in the middle.
TEST_F(Visor, NingunaBusquedaEmpiezaMientrasOtraCorre) {
  Preparar({"INSERT INTO productos (IdProd, NomProd, Marca, Referencia, CodBarras, Categoria, Activo) VALUES "
            "('DOBLE', 'UNO', '', '', NULL, 'HER', -1), ('DOS2', 'OTRO', '', '', 'DOBLE', 'HER', -1)"});
  Foto("ABCD-1.jpg");
  auto v = AbrirVisor();
  ASSERT_TRUE(v);
  bool llego = false;
  QTimer::singleShot(0, v.get(), [&] {
    llego = true;
    v->txtCodigo->setText("DOBLE");
    v->txtCodigo_Enter();
  });
  v->txtCodigo->setText("ABCD");
  QTest::keyClick(v->txtCodigo, Qt::Key_Return);
  EXPECT_TRUE(llego) << "the key arrived while the look-up ran";
  EXPECT_EQ(v->Lbl[0]->text(), "MARTILLO");
  EXPECT_TRUE(dialogos().prompts().isEmpty()) << "no second look-up asked anything";
}

// The labels of the code on screen: a closed print dialog prints nothing;
// an empty box prints one label per active product (Todos), whose bars a
// barcode reader reads back from the PDF page as the product's code.
TEST_F(Visor, LasEtiquetasSeImprimenYSeLeenComoCodigosDeBarras) {
  Programa().NombreTablaReportes = "rpts350";
  FijarImpresoraActual("PDFCreator");
  zbt::test::AnfitrionPrueba host;
  auto v = AbrirVisor(&host);
  ASSERT_TRUE(v);
  const QDir pdf(carpeta_.filePath("app/PDF"));
  const auto impresos = [&] { return pdf.entryList({"*.pdf"}, QDir::Files); };
  {
    zbt::test::EnImpresion cerrar(false);
    v->cmdImprimir->click();
    EXPECT_TRUE(cerrar.mostrada);
  }
  EXPECT_TRUE(impresos().isEmpty()) << "a closed print dialog prints nothing";
  {
    zbt::test::EnImpresion imprimir(true);
    v->cmdImprimir->click();
    EXPECT_TRUE(imprimir.mostrada);
  }
  ASSERT_EQ(impresos().size(), 1);
  const QString png = carpeta_.filePath("etiquetas");
  zbt::test::EjecutarPrograma("pdftoppm", {"-r", "300", "-gray", "-png", "-f", "1", "-l", "1", pdf.filePath(impresos().first()), png});
  const QStringList pngs = QDir(carpeta_.path()).entryList({"etiquetas*.png"}, QDir::Files);
  ASSERT_EQ(pngs.size(), 1);
  const QString leido = zbt::test::EjecutarPrograma("zbarimg", {"-q", "--raw", carpeta_.filePath(pngs.first())});
  QSet<QString> codigos;
  for (const QString& l : leido.split('\n', Qt::SkipEmptyParts)) codigos << l.trimmed();
  EXPECT_EQ(codigos, (QSet<QString>{"ABCD", "AB-1", "XYZ", "SINFOTO", "AGOTADO"})) << leido.toStdString();
  QStringList palabras;
  for (const auto& p : zbt::test::PalabrasPdf(pdf.filePath(impresos().first()), carpeta_.filePath("p.html"))) palabras << p.texto;
  EXPECT_TRUE(palabras.contains("MARTILLO")) << palabras.join(' ').toStdString();
  FijarImpresoraActual({});
}

}  // namespace
