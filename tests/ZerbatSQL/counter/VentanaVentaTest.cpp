// The counter order window on a scratch company with its own seller,
// customers, products, stock, photos and an open quotation: the opening
// (seller, price list, the user's boxes, the document to resume), the
// layout in twips, the staged first load with the catalogue's thumbnails,
// the photos, the stock and total read exactly, and what a drop on the
// code box looks up.
#include "VentanaVenta.h"

namespace {

// A stored resume text leads to an offer only when type, mode, id and owner all fit. These seven
// fail on one point each: another type, mode NUEVO, an empty id, a synchronised document, another
// seller's, an id with quotes inside, and an id with no row. Each must still open the window, just
// with no document.
TEST_F(VentanaVenta, ElDocumentoAnteriorSeOfreceSoloSiSigueSiendoDelVendedor) {
  const struct {
    QString texto;
    bool pregunta;
  } casos[] = {
      {TextoReanudar("FV", "01-7"), false},  {QStringLiteral("[GENERAL]\r\nTIPODOC = CT\r\nMODO = NUEVO\r\nIDDOC = 01-7"), false},
      {TextoReanudar("CT", ""), false},      {TextoReanudar("CT", "01-8"), false},  // synchronised
      {TextoReanudar("CT", "01-9"), false},  // another seller's
      {TextoReanudar("CT", "01-7' OR '1'='1"), false},  {TextoReanudar("CT", "NOEXISTE"), false},
  };
  // The text is stored before the window is created because the opening itself reads it. Abrir is
  // asked for a live window, not a cancelled one, so a wrong resume text may not stop the sale.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto.toStdString());
    Reanudar(c.texto);
    auto v = Abrir(false);
    ASSERT_TRUE(v && !v->Cancelado);
    EXPECT_TRUE(v->IdDocumento.isEmpty());
    EXPECT_TRUE(v->LblEnc[0]->text().isEmpty());
    EXPECT_EQ(v->lblDP->text(), "Referencia:\r\nUndEmp:\r\nPrecioVenta\r\nID:");
  }
  // Checked once after the loop, so it covers all seven openings: a question or an error box
  // raised by any of them would leave its text here.
  EXPECT_EQ(Textos(), QStringList()) << "none was asked";
}

// Both answers are tried on the same stored text, No first. The order matters: the second half
// works only if declining left the setting in place.
TEST_F(VentanaVenta, ContinuarLlenaElEncabezadoYElTotalNoLoDejaComoEstaba) {
  Reanudar(TextoReanudar("CT", "01-7"));
  // Answers are queued before Abrir because the question comes up during the opening, when the
  // test has no chance to reply.
  dialogos().answer(zbt::ui::Answer::No, "¿Desea continuar el documento anterior: CT # 7?");
  auto no = Abrir(false);
  ASSERT_TRUE(no && !no->Cancelado);
  EXPECT_TRUE(no->IdDocumento.isEmpty());
  EXPECT_FALSE(no->RsDocumento);
  // The setting's key is built from the server address, the active database and the seller, so a
  // document left open in one company is not offered in another.
  EXPECT_EQ(zbt::settings::GetSetting(kApp, "VENTA EN LINEA", ClaveReanudar(ed_.DireccionIP(), ed_.BaseDatosActiva(), "VEND1")),
            TextoReanudar("CT", "01-7"))
      << "the next opening asks again";

  // Yes fills the header from the document: its warehouse, its customer and that customer's price
  // list 4, which takes the place of the list the window would otherwise start with.
  dialogos().answer(zbt::ui::Answer::Yes, "¿Desea continuar el documento anterior: CT # 7?");
  auto si = Abrir(false);
  ASSERT_TRUE(si && !si->Cancelado);
  EXPECT_EQ(si->IdDocumento, "01-7");
  EXPECT_EQ(si->BodegaDoc, 1);
  EXPECT_EQ(si->ListaPrecios, 4) << "the customer's list";
  EXPECT_EQ(si->NombreCliente, "FERRETERIA 'EL [X]' ; --");
  EXPECT_EQ(si->LblEnc[0]->text(), "CT # 7");
  EXPECT_EQ(si->LblEnc[2]->text(), "FERRETERIA 'EL [X]' ; --");
  // 3.3333 × 1234.5678 × (1 − 0.1234) = 3607.371037528884, 0.0001 ×
  // 99999999.9999 × 0.9999 = 9998.999999990001 and 7 × 0.0003 = 0.0021 add up
  // to 13606.373137518885: to the amount's fourth decimal, then shown to the
  // second.
  EXPECT_EQ(si->SubTotal(), zbt::vb::Currency::fromString("13606.3731"));
  // Both checks are needed. Had each line been cut to four decimals before adding, the total would
  // be 3607.3710 + 9998.9999 + 0.0021 = 13606.3730, and the label would still read 13,606.37.
  EXPECT_EQ(si->LblEnc[3]->text(), "$ 13,606.37");
  ASSERT_TRUE(si->RsItems);
  EXPECT_EQ(si->RsItems->recordCount(), 3);
  EXPECT_EQ(si->RsItems->value(u"IdSalida").toString(), "I3") << "the items navigator stands on the last item";
}

TEST_F(VentanaVenta, UnClienteSinListaValidaTomaLaPredeterminada) {
  // The update gives 01-10 to VEND1 and marks it as not synchronised, the two conditions that keep
  // 01-9 and 01-8 from being offered in the first test. Without it no question would be asked.
  Preparar({"UPDATE documentossalida SET Vendedor = 'VEND1', Sincronizado = 0 WHERE IdDocSal = '01-10'"});
  Reanudar(TextoReanudar("CT", "01-10"));
  // Part of the question is enough to match it, here the document's type and number.
  dialogos().answer(zbt::ui::Answer::Yes, "CT # 10");
  auto v = Abrir(false);
  ASSERT_TRUE(v);
  // The customer's type doubles as the number of the price list. One that names no list falls back
  // to the default, 1, instead of leaving the window without prices.
  EXPECT_EQ(v->ListaPrecios, 1) << "TipoCliente 9 is no list";
  EXPECT_EQ(v->LblEnc[2]->text(), "SOLO");
  EXPECT_EQ(v->SubTotal(), zbt::vb::Currency()) << "a document without items totals 0";
}

TEST_F(VentanaVenta, LaListaDeParametrosSeAvisaYLaFormulaTomaSuValorPredeterminado) {
  // With the 03VENTAS row gone, the default list can only come from parametros and the formula
  // from nowhere, so each takes its own fallback: list 2 from the table, and the built-in formula.
  Preparar({"REPLACE INTO parametros (Variable, Modulo, Valor, Tipo) VALUES ('ListaPred', 3, '2', 'Texto')",
            "DELETE FROM configuracion WHERE Opcion = '03VENTAS'"});
  auto v = Abrir(false);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->ListaPred, "2");
  EXPECT_EQ(v->ListaPrecios, 2);
  EXPECT_EQ(v->FormulaCF, "ClaveCif(PrecioVenta01, PrecioVenta02, PrecioVenta03, 0, 0, 0)");
  // The whole list is compared, so the order counts too: the formula's notice comes before the
  // list's, and nothing else is reported. Both are status texts, and the opening goes on after
  // them.
  EXPECT_EQ(v->Estados(), (QStringList{"No se ha definido Formula para ClaveCif",
                                       "El parámetro << ListaPred >> debe definirse por variables de Entorno"}));
}

TEST_F(VentanaVenta, LasCasillasSeLeenDelUsuarioYUnDosLasAtenua) {
  // Three stored states are covered: 2 gives the greyed tick, 0 gives no tick, and chkCargarIni,
  // for which this test stores nothing, is expected unticked. They are saved before Abrir because
  // the boxes are set during the opening.
  zbt::settings::SaveSetting(kApp, "P0340", "SoloDetacados", "2");
  zbt::settings::SaveSetting(kApp, "P0340", "OcultarAgotados", "0");
  auto v = Abrir(false);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->ChkDestacados->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(v->ChkOcultarAgotados->checkState(), Qt::Unchecked);
  EXPECT_EQ(v->chkCargarIni->checkState(), Qt::Unchecked);
  // The click is stored at once, not when the window closes.
  v->ChkOcultarAgotados->click();
  EXPECT_EQ(zbt::settings::GetSetting(kApp, "P0340", "OcultarAgotados"), "1");
}

TEST_F(VentanaVenta, ElGerenteSinVendedorYEscParaCerrar) {
  // Renaming the seller leaves the user without one, so the opening has to show the list of
  // sellers.
  Preparar({"UPDATE vendedores SET IdVendedor = 'VEND9' WHERE IdVendedor = 'VEND1'"});
  // Set up before Abrir, since the list appears during the opening. With -1 nothing is chosen from
  // it, and the window then opens as a price viewer with its option bar disabled instead of being
  // cancelled.
  const auto lista = zbt::test::ElegirEnLista(-1);
  dialogos().answer(zbt::ui::Answer::No, "No existe el directorio para fotos en miniatura");
  auto v = Abrir();
  ASSERT_TRUE(v);
  EXPECT_TRUE(lista.vista().mostrada);
  EXPECT_TRUE(v->SinVendedor);
  EXPECT_EQ(v->windowTitle(), "Visor de Precios");
  EXPECT_FALSE(v->BarraH1->isEnabled());
  // Escape in the code box asks before closing, and No keeps the window. The folder question came
  // earlier in this test, so the closing one is the last prompt.
  dialogos().answer(zbt::ui::Answer::No, "¿Realmente desea cerrar esta Ventana?");
  QTest::keyClick(v->txtCodigo, Qt::Key_Escape);
  EXPECT_TRUE(v->isVisible());
  EXPECT_EQ(dialogos().prompts().last().title, "Cerrar");
}

TEST_F(VentanaVenta, UnaConexionPerdidaCancelaLaVentana) {
  // The connection is closed before the window exists, so the opening is where the loss is
  // noticed.
  ed_.CerrarCN();
  dialogos().answer(zbt::ui::Answer::No, "Ha perdido conexión con el Servidor ¿desea reestablecerla?");
  auto v = Abrir(false);
  // The window object still comes back after the refusal; Cancelado and a false FormLoad are what
  // tell that it must not be used.
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->Cancelado);
  EXPECT_FALSE(Programa().Aplicacion->FormLoad()) << "the launcher unloads it";
}

TEST_F(VentanaVenta, JuntoAUnaTransaccionAbiertaTrabajaEnUnaConexionPropia) {
  // The transaction is opened on the shared connection first. The window must then pick another
  // one, or its own reads and writes would become part of work that the caller may still undo.
  ASSERT_TRUE(ed_.BEGIN());
  auto v = Abrir(false);
  ASSERT_TRUE(v && !v->Cancelado);
  EXPECT_NE(v->ED, &ed_);
  EXPECT_FALSE(v->ED->TransaccionIniciada());
  EXPECT_EQ(v->Vendedor, "VEND1") << "the window reads on its own connection";
  // The rollback comes after the window has opened, which shows that the opening neither ended the
  // caller's transaction nor spoiled its connection.
  EXPECT_TRUE(ed_.ROLLBACK());
}

TEST_F(VentanaVenta, LaCargaEscalonadaHaceLasMiniaturasUnaVez) {
  // The number after the last hyphen is the photo's, so AB-1-3.jpg is photo 3 of product AB-1. The
  // catalogue takes photo 1 only, which is why three files give just two products with a photo.
  Foto("ABCD-1.jpg");
  Foto("XYZ-1.JPG", Qt::blue);  // found in any letter case
  Foto("AB-1-3.jpg");
  dialogos().answer(zbt::ui::Answer::Yes, "No existe el directorio para fotos en miniatura\n¿Desea crearlo ahora?");
  auto v = Abrir();
  ASSERT_TRUE(v);
  const QStringList estados = v->Estados();
  const QStringList etapas = {"Cargando Catálogo Dinámico", "Cargando imágenes", "Configurando panel izquierdo",
                              "Carga completa..."};
  // Other texts may come between the stages, so each is searched from where the previous one was
  // found. A stage that is missing gives -1, and one that came too early is not found either, so
  // both fail the comparison.
  int desde = 0;
  for (const QString& e : etapas) {
    const int i = estados.indexOf(e, desde);
    EXPECT_GE(i, desde) << e.toStdString();
    desde = i;
  }
  EXPECT_FALSE(estados.contains("Cargando mercancia disponible")) << "Cargar al inicio is not ticked";
  // The data control has no recordset at all when its stage was skipped, not an empty one.
  EXPECT_FALSE(v->DataMciaDisp->RecordSet());
  EXPECT_TRUE(estados.contains("Hay 4 productos en catálogo dinámico y 2 tienen foto"));
  EXPECT_TRUE(estados.contains("Cargando catalogo dinámico 1 de 4 << SIN FOTO >>")) << estados.join("|").toStdString();
  // Keys are an underscore, the product's code and -1. They carry no extension, so XYZ-1.JPG and a
  // file ending in .jpg would give the same key.
  EXPECT_EQ(v->ImageList1.Claves(), (QStringList{"_ABCD-1", "_XYZ-1"}));
  EXPECT_EQ(v->ListView1->count(), 4);
  // A thumbnail keeps its photo's file name, capitals included, but holds a BMP of 128 × 128. The
  // reader must go by the content, because the extension says otherwise.
  for (const char* nombre : {"ABCD-1.jpg", "XYZ-1.JPG"}) {
    QImageReader r(Miniaturas() + nombre);
    r.setDecideFormatFromContent(true);
    EXPECT_EQ(r.format(), "bmp") << nombre;
    EXPECT_EQ(r.size(), QSize(128, 128)) << nombre;
  }
  // Same object, not an equal one: moving in the catalogue through either moves both.
  EXPECT_EQ(v->ZbtDataCD->RecordSet(), v->RsCatalogo);

  // A second window only reads them: a thumbnail made once is kept.
  const QDateTime hecha = QFileInfo(Miniaturas() + "ABCD-1.jpg").lastModified();
  // Without its photo the thumbnail could not be made again, so an unchanged time and a count of 2
  // prove that the second window read the stored files.
  QFile::remove(carpeta_.filePath("fotos/ABCD-1.jpg"));
  // This ticks the box that loads the available goods at the start. The stage missing from the
  // first window must now run and leave its 4 rows in the data control.
  zbt::settings::SaveSetting(kApp, "P0340", "CargarDisponibleInicio", "1");
  auto otra = Abrir();
  ASSERT_TRUE(otra);
  EXPECT_EQ(QFileInfo(Miniaturas() + "ABCD-1.jpg").lastModified(), hecha);
  EXPECT_EQ(otra->ImageList1.Count(), 2);
  EXPECT_TRUE(otra->Estados().contains("Cargando mercancia disponible"));
  ASSERT_TRUE(otra->DataMciaDisp->RecordSet());
  EXPECT_EQ(otra->DataMciaDisp->RecordSet()->recordCount(), 4);
}

TEST_F(VentanaVenta, SinCarpetaDeMiniaturasElCatalogoSeListaSinFotos) {
  // A photo is there on purpose: the empty image list must come from the refused folder, not from
  // a lack of photos.
  Foto("ABCD-1.jpg");
  dialogos().answer(zbt::ui::Answer::No, "No existe el directorio para fotos en miniatura");
  auto v = Abrir();
  ASSERT_TRUE(v);
  EXPECT_EQ(v->ListView1->count(), 4) << "every product listed";
  EXPECT_EQ(v->ImageList1.Count(), 0);
  EXPECT_FALSE(QFileInfo::exists(Miniaturas()));
  // The load has to reach its closing text and report nothing after it, so the refusal skips the
  // pictures without cutting the later stages.
  EXPECT_EQ(v->Estados().indexOf("Carga completa..."), v->Estados().size() - 1);
}

TEST_F(VentanaVenta, ElLimiteDeMilFotosSeNotaEnElMilUno) {
  QDir().mkpath(Miniaturas());
  QImage mini(2, 2, QImage::Format_RGB32);
  mini.fill(Qt::green);
  // The thumbnails are written ready-made, as BMP under a .jpg name like the window's own, and
  // tiny to keep the test quick. No photos are created, so the loader has only these to read.
  for (int i = 1; i <= 1001; ++i) ASSERT_TRUE(mini.save(Miniaturas() + QStringLiteral("P%1-1.jpg").arg(i), "BMP"));
  // A MariaDB sequence table supplies the codes P1 to P1001 without adding a thousand products to
  // the company.
  auto rs = ed_.OpenRS("SELECT CONCAT('P', seq) Codigo FROM seq_1_to_1001");
  ASSERT_TRUE(rs);
  CargaImagenes c;
  c.carpetaFotos = CarpetaConSeparador(carpeta_.filePath("fotos"));
  c.carpetaMiniaturas = Miniaturas();
  QStringList estados;
  // The loader reports through this callback, so it can run here without a window.
  c.estado = [&](const QString& t) { estados << t; };
  ListaImagenes lista;
  CargarImagenes(*rs, false, c, lista);
  EXPECT_EQ(lista.Count(), 1000);
  EXPECT_FALSE(lista.Existe("_P1001-1"));
  // Each product adds one text and the list counts from 0, so index 999 is product 1000, the last
  // one with a picture, and index 1000 is the first over the limit. The loop still runs to the
  // end: 1001 products are counted, 1000 with a photo.
  EXPECT_EQ(estados.at(999), "Cargando catalogo dinámico 1000 de 1001 << FotoMini >>");
  EXPECT_EQ(estados.at(1000), "Cargando catalogo dinámico 1001 de 1001 << SUPERO LIMITE DE FOTOS >>");
  EXPECT_EQ(estados.last(), "Hay 1001 productos en catálogo dinámico y 1000 tienen foto");
  EXPECT_EQ(rs->value(u"Codigo").toString(), "P1") << "left on its first row";
}

TEST_F(VentanaVenta, FotosUnoYTresSeAmplianYSeRestauran) {
  Foto("XYZ-1.jpg");
  Foto("xyz-3.JPG", Qt::blue);
  dialogos().answer(zbt::ui::Answer::No, "No existe el directorio");
  auto v = Abrir();
  ASSERT_TRUE(v);
  // The spaces around the code must be trimmed before the file names are built, or neither photo
  // would be found.
  v->txtCodigo->setText("  XYZ ");
  v->BuscarFotos();
  // Box n - 1 shows photo n, so photos 1 and 3 fill boxes 0 and 2. The Tag holds the file's path,
  // or NONE for a box without one; the two files also differ in letter case from each other.
  const QStringList tags = {v->ImgProd[0]->property("Tag").toString(), v->ImgProd[1]->property("Tag").toString(),
                            v->ImgProd[2]->property("Tag").toString(), v->ImgProd[3]->property("Tag").toString()};
  EXPECT_TRUE(tags[0].endsWith("XYZ-1.jpg"));
  EXPECT_EQ(tags[1], "NONE");
  EXPECT_TRUE(tags[2].endsWith("xyz-3.JPG"));
  EXPECT_EQ(tags[3], "NONE");
  EXPECT_FALSE(v->ImgProd[2]->pixmap().isNull());
  EXPECT_TRUE(v->ImgProd[1]->pixmap().isNull());

  // The tile's place is kept before the first click, because the second click has to bring back
  // exactly this rectangle.
  const QRect mosaico = frmVentaEL::Twips(v->ImgProd[2]);
  QTest::mouseClick(v->ImgProd[2], Qt::LeftButton);
  EXPECT_EQ(frmVentaEL::Twips(v->ImgProd[2]), QRect(60, 240, v->Posicion.anchoGrande, v->Posicion.altoGrande));
  // Each click also stores the style, so the setting follows what is on screen: SOLOUNA while one
  // photo is large, MOSAICO once the tiles are back.
  EXPECT_EQ(zbt::settings::GetSetting(kApp, "P0340", "EstiloFotos"), "SOLOUNA");
  QTest::mouseClick(v->ImgProd[2], Qt::LeftButton);
  EXPECT_EQ(frmVentaEL::Twips(v->ImgProd[2]), mosaico);
  EXPECT_EQ(zbt::settings::GetSetting(kApp, "P0340", "EstiloFotos"), "MOSAICO");
  const QRect vacia = frmVentaEL::Twips(v->ImgProd[1]);
  QTest::mouseClick(v->ImgProd[1], Qt::LeftButton);
  EXPECT_EQ(frmVentaEL::Twips(v->ImgProd[1]), vacia) << "a box without photo only comes to the front";
}

TEST_F(VentanaVenta, LaDisposicionSigueElAnchoYElAltoEnTwips) {
  dialogos().answer(zbt::ui::Answer::No, "No existe el directorio");
  auto v = Abrir();
  ASSERT_TRUE(v);
  for (const QSize tamaño : {QSize(1200, 800), QSize(900, 640)}) {
    v->resize(tamaño);
    QCoreApplication::processEvents();
    // Sizes are compared in twips, the unit the layout is computed in. At 15 twips to the pixel,
    // 1200 pixels are 18000 twips, so PicDer is 17970 wide.
    const int ancho = zbt::ui::pixelsToTwips(tamaño.width()), alto = zbt::ui::pixelsToTwips(tamaño.height());
    const auto tw = [](QWidget* w) { return frmVentaEL::Twips(w); };
    SCOPED_TRACE(tamaño.width());
    EXPECT_EQ(tw(v->PicDer), QRect(30, 30, ancho - 30, alto));
    // The bands are placed from both ends: PicInf hangs 120 above the bottom, PicM2 rests on it,
    // PicM1 starts under PicSup, and the photo frame takes its height from PicM1.
    EXPECT_EQ(tw(v->PicInf).top(), alto - tw(v->PicInf).height() - 120);
    EXPECT_EQ(tw(v->PicM2).top(), tw(v->PicInf).top() - tw(v->PicM2).height());
    EXPECT_EQ(tw(v->PicM1).top(), 20 + tw(v->PicSup).height());
    EXPECT_EQ(tw(v->fraFotos).height(), tw(v->PicM1).height() - 60);
    // The width follows the height and drops the fraction: 3001 high gives 3601.2, so 3601. The
    // left edge is then counted back from the right side, which is why height, width and left must
    // be set in that order.
    EXPECT_EQ(tw(v->fraFotos).width(), int(tw(v->fraFotos).height() * 1.2));
    EXPECT_EQ(tw(v->fraFotos).left(), tw(v->PicDer).width() - tw(v->fraFotos).width() - 60);
    // These frames are anchored to the right: the last one is placed first and its neighbour
    // stretches to meet it, leaving 60 between them here and 120 between the two item frames.
    EXPECT_EQ(tw(v->FraEnc[3]).left(), tw(v->PicInf).width() - 120 - tw(v->FraEnc[3]).width());
    EXPECT_EQ(tw(v->FraEnc[2]).left() + tw(v->FraEnc[2]).width(), tw(v->FraEnc[3]).left() - 60);
    EXPECT_EQ(tw(v->FraItems[0]).left() + tw(v->FraItems[0]).width(), tw(v->FraItems[1]).left() - 120);
    // Truncated before the gap is taken off: of 10000 twips, 40 % less 60 is 3940.
    EXPECT_EQ(tw(v->FraDet[0]).width(), int(tw(v->FraDetalles).width() * 0.4) - 60);
    EXPECT_EQ(tw(v->FraDet[4]).left(), tw(v->FraDet[3]).left() + tw(v->FraDet[3]).width() + 60);
  }
  // Too low for its bands: the steps that cannot be done are skipped, silently.
  const QRect fotos = frmVentaEL::Twips(v->fraFotos);
  // 500 twips are some 33 pixels, less than the bands need. The photo frame must keep the height
  // it had at 900 × 640, the loop's last size, rather than take a negative one.
  v->resize(900, zbt::ui::twipsToPixels(500));
  QCoreApplication::processEvents();
  EXPECT_EQ(frmVentaEL::Twips(v->fraFotos).height(), fotos.height());

  // The left panel pushes the right one and gives the room back.
  v->resize(1200, 800);
  const QRect derecha = frmVentaEL::Twips(v->PicDer);
  v->VerCD->click();
  EXPECT_TRUE(v->PicIzq->isVisible());
  EXPECT_EQ(v->VerCD->text(), "<<");
  EXPECT_EQ(frmVentaEL::Twips(v->VerCD).width(), 500);
  // The right panel moves and shrinks by the same amount, so its right edge stays put: a left
  // panel of 4000 puts it at 4030 and makes it 4000 narrower.
  EXPECT_EQ(frmVentaEL::Twips(v->PicDer).left(), 30 + frmVentaEL::Twips(v->PicIzq).width());
  EXPECT_EQ(frmVentaEL::Twips(v->PicDer).width(), derecha.width() - frmVentaEL::Twips(v->PicIzq).width());
  v->VerCD->click();
  EXPECT_EQ(v->VerCD->text(), ">>");
  EXPECT_EQ(frmVentaEL::Twips(v->PicDer), derecha);
  // This also covers the window that was too low: an error box from a skipped step would be a
  // second text.
  EXPECT_EQ(Textos().size(), 1) << "only the folder question";
}

TEST_F(VentanaVenta, LasExistenciasSonExactasPorPuestoOEnTodos) {
  auto v = Abrir(false);
  ASSERT_TRUE(v);
  const struct {
    const char* codigo;
    const char* ambito;
    std::uint8_t puesto;
    // The scope is read in any letter case, and an unknown one counts as GLOBAL, where the
    // position is ignored: 9.9 + 0.3 = 10.2. A code without stock, or one with quotes inside,
    // gives 0.
    const char* existencia;
  } casos[] = {{"ABCD", "LOCAL", 0, "9.9"}, {"ABCD", "local", 1, "0.3"}, {"ABCD", "GLOBAL", 1, "10.2"},
               {"ABCD", "otro", 0, "10.2"}, {"AGOTADO", "LOCAL", 0, "0"},   {"NO' OR '1'='1", "GLOBAL", 0, "0"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.codigo) + " " + c.ambito);
    // The comparison is exact, without tolerance. As doubles 9.9 + 0.3 would give
    // 10.200000000000001 and fail.
    EXPECT_EQ(v->fExist(c.codigo, c.ambito, c.puesto), *zbt::vb::Decimal::parse(QString::fromLatin1(c.existencia)));
  }
  EXPECT_EQ(Textos(), QStringList()) << "no product without stock rows is told";
}

TEST_F(VentanaVenta, SoltarArchivosBuscaSusProductosEnOrden) {
  Foto("ABCD-1.jpg");
  dialogos().answer(zbt::ui::Answer::No, "No existe el directorio");
  auto v = Abrir();
  ASSERT_TRUE(v);
  // Calls the drop handler directly with the file addresses. Only ABCD-1.jpg exists on disk, so
  // the other drops show that the code is taken from the name alone.
  const auto soltar = [&](const QStringList& nombres) {
    QMimeData datos;
    QList<QUrl> urls;
    for (const QString& n : nombres) urls << QUrl::fromLocalFile(carpeta_.filePath("fotos/" + n));
    datos.setUrls(urls);
    v->txtCodigo_OLEDragDrop(datos);
  };
  soltar({"ABCD-1.jpg"});
  EXPECT_EQ(v->txtCodigo->text(), "ABCD");
  EXPECT_EQ(v->LblNombreProd->text(), "MARTILLO");
  EXPECT_TRUE(v->ImgProd[0]->property("Tag").toString().endsWith("ABCD-1.jpg"));
  // The name can be read as photo 1 of AB or as product AB-1; the product must win, although
  // ABCD-1.jpg above loses its ending.
  soltar({"AB-1.jpg"});
  EXPECT_EQ(v->txtCodigo->text(), "AB-1");
  EXPECT_EQ(v->LblNombreProd->text(), "CINCEL");
  soltar({"XYZ-2.jpg", "ABCD-4.jpg", "SINFOTO-1.jpg"});
  EXPECT_EQ(v->txtCodigo->text(), "SINFOTO") << "the last file's product is shown";
  EXPECT_EQ(v->LblNombreProd->text(), "LIJA");
  EXPECT_TRUE(v->OrigenArrastre.isEmpty());

  // A row dragged from the catalogue brings its code as plain text, and the mark tells the handler
  // so. It must be cleared by the drop, or the next one would be taken for a catalogue row too.
  v->OrigenArrastre = "CATALOGO";
  QMimeData fila;
  fila.setText("XYZ");
  v->txtCodigo_OLEDragDrop(fila);
  EXPECT_EQ(v->LblNombreProd->text(), "SERRUCHO");
  EXPECT_TRUE(v->OrigenArrastre.isEmpty());
}

// A person at a counter sees every control whole on the screens the window
// meets: the design's 1024 wide, the common 1280 × 900 and a full-HD one,
// each with its scale and the room a maximised window has inside the main
// window, with a document and a product on view, the left panel shut and open.
TEST_F(VentanaVenta, NadaSeCortaEnLasPantallasDeUso) {
  Reanudar(TextoReanudar("CT", "01-7"));
  // A long name with a line break, quotes and brackets, to strain the labels that show it.
  Preparar({"UPDATE productos SET NomProd = 'MARTILLO DE UÑA ''{X}'' [X]; -- CABO DE MADERA\nDE 16 ONZAS' WHERE IdProd = 'ABCD'"});
  const struct {
    QSize pantalla, ventana;
  } pantallas[] = {{{1024, 768}, {1024, 672}}, {{1280, 900}, {1280, 804}}, {{1920, 1080}, {1920, 984}}};
  // Each opening asks again about the document and the folder, so both answers are queued anew on
  // every turn.
  for (const auto& p : pantallas) {
    SCOPED_TRACE(p.pantalla.width());
    // The scale is set before Abrir so that the window is built with it. 1920 wide gives 1.875 and
    // 1080 high about 1.48, so the two axes do not grow alike. Each window is 96 pixels lower than
    // its screen.
    Programa().EscalaPantallaX = p.pantalla.width() / 1024.0f;
    Programa().EscalaPantallaY = p.pantalla.height() / 728.0f;
    dialogos().answer(zbt::ui::Answer::Yes, "¿Desea continuar el documento anterior: CT # 7?");
    dialogos().answer(zbt::ui::Answer::No, "No existe el directorio");
    auto v = Abrir(true, p.ventana);
    ASSERT_TRUE(v && !v->Cancelado);
    v->txtCodigo->setText("ABCD");
    ASSERT_TRUE(v->EstaEnLista("ABCD"));
    // Wide amounts are written straight into the labels, to test their room without needing an
    // item that produces such figures.
    v->LblItems[1]->setText("3.3333");
    v->LblItems[2]->setText(zbt::vb::Format(QVariant::fromValue(zbt::vb::Currency::fromString("1234567.8912")), "Currency"));
    v->LblItems[3]->setText(zbt::vb::Format(QVariant::fromValue(zbt::vb::Currency::fromString("99999999.9999")), "Currency"));
    // Shut comes first because the button only toggles: one click on the second turn opens the
    // panel.
    for (const bool panel : {false, true}) {
      if (panel) v->VerCD->click();
      QCoreApplication::processEvents();
      // The cut controls are joined into one text and compared with an empty one, so a failure
      // prints which they are.
      EXPECT_EQ(zbt::test::Recortes(*v).join("\n").toStdString(), "") << (panel ? "left panel open" : "left panel shut");
      EXPECT_FALSE(v->cmdBuscar->geometry().intersects(v->BarraH1->geometry())) << "the search button stays clear of the option bar";
    }
  }
}

}  // namespace
