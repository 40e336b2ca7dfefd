// The field control's layout in twips: widths, styles, data types and the
// multi-line field, read from the control itself.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QImage>
#include <QPixmap>

#include "ZerbatSQL/controls/Campo.h"
#include "platform/ui/Twips.h"

namespace {

using P = ParteCampo;

// With title 2000, value 3000 and description 4000 the positions add up from the left. The frame
// starts at 2000 + 120, the text box at 2000 + 240 with 3000 - 240 of width, and the multi-line
// box at 2000 + 540 with 3000 - 900. The search button sits at 5000 + 180, the description at 5000
// + 615, and the whole control takes 9000 + 640.
TEST(DisposicionCampo, LosPredeterminadosDanElDisenoEstandar) {
  Campo c;
  c.AplicarPredeterminados();
  const auto& d = c.Disposicion();
  EXPECT_EQ(d[P::lblCampo].Width, 2000);
  EXPECT_EQ(d[P::shaCampo].Left, 2120);
  EXPECT_EQ(d[P::shaCampo].Width, 3000);
  EXPECT_EQ(d[P::txtCampo].Left, 2240);
  EXPECT_EQ(d[P::txtCampo].Width, 2760);
  EXPECT_EQ(d[P::txtCampoML].Left, 2540);
  EXPECT_EQ(d[P::txtCampoML].Width, 2100);
  EXPECT_EQ(d[P::cmdBuscar].Left, 5180);
  EXPECT_EQ(d[P::lblDes].Left, 5615);
  EXPECT_TRUE(d[P::lblDes].Visible);
  EXPECT_EQ(c.AnchoControl(), 9640);
}

TEST(DisposicionCampo, AnchosEnSusLimites) {
  Campo c;
  // An empty variant counts as a title width of 0, so only the fixed offsets 120, 240 and 540
  // remain.
  c.setAnchoTit(QVariant());
  EXPECT_EQ(c.Disposicion()[P::shaCampo].Left, 120);
  EXPECT_EQ(c.Disposicion()[P::txtCampo].Left, 240);
  EXPECT_EQ(c.Disposicion()[P::txtCampoML].Left, 540);

  // Here x is the value width being set. The text box is 0 up to 300 and x - 240 above it, so 300
  // gives 0 and not 60, while 301 gives 61. The multi-line box is x - 900, held at 0 where that
  // would be negative, as with 899.
  struct Caso { int x; int marco, texto, multilinea; } casos[] = {
      {300, 300, 0, 0}, {0, 0, 0, 0}, {301, 301, 61, 0}, {899, 899, 659, 0}, {900, 900, 660, 0}, {3000, 3000, 2760, 2100}};
  for (const auto& k : casos) {
    c.setAnchoTxt(k.x);
    EXPECT_EQ(c.Disposicion()[P::shaCampo].Width, k.marco) << k.x;
    EXPECT_EQ(c.Disposicion()[P::txtCampo].Width, k.texto) << k.x;
    EXPECT_EQ(c.Disposicion()[P::txtCampoML].Width, k.multilinea) << k.x;
  }
  // A text that is not a number keeps the value width and lays out again from it.
  c.setAnchoTxt(QStringLiteral("ancho"));
  // The 3000 is the last width the loop set, so a case added at the end of the table changes this
  // figure and the next.
  EXPECT_EQ(c.AnchoTxt(), 3000);
  // Title and description are 0 here, and the margin added to the three widths is 400, not the 640
  // of the standard style.
  EXPECT_EQ(c.AnchoControl(), 0 + 3000 + 0 + 400);

  c.setAnchoDes(0);
  EXPECT_FALSE(c.Disposicion()[P::lblDes].Visible);
  c.setAnchoDes(1500);
  EXPECT_FALSE(c.Disposicion()[P::lblDes].Visible) << "a positive width does not show it again";
  c.setEstilo(QStringLiteral("Normal"));
  EXPECT_TRUE(c.Disposicion()[P::lblDes].Visible);
}

// Each style after the standard configuration: title 1400, value 2500, description 2000.
TEST(DisposicionCampo, CadaEstilo) {
  struct Caso {
    QString estilo;
    // The expected AnchoControl. For SubTotal, 4080 is 1400 + 120 + 2500 + 60, and its text box
    // starts at 1400 + 120 = 1520 because it has no frame to sit inside.
    int W;
    int txtLeft;
    bool titulo, marco, texto, descripcion, subtotal;
  } casos[] = {
      {"Normal", 1400 + 2500 + 2000 + 640, 1640, true, true, true, true, false},
      {"", 1400 + 2500 + 2000 + 640, 1640, true, true, true, true, false},
      {"otro", 1400 + 2500 + 2000 + 640, 1640, true, true, true, true, false},
      {"NUMERACION", 2500 + 120, 180, false, false, true, false, false},
      {"Etiqueta", 2500 + 120, 180, false, false, true, false, false},
      {"TITULOTEXTO", 1400 + 2500, 1640, true, true, true, false, false},
      {"SubTotal", 4080, 1520, true, false, true, true, true},
      {"DESCRIPCION", 2000 + 120, 1640, false, false, false, true, false},
  };
  for (const auto& k : casos) {
    Campo c;
    c.setAnchoTit(1400);
    c.setAnchoTxt(2500);
    c.setAnchoDes(2000);
    // Normal goes first so that whatever a style leaves alone has a known value: DESCRIPCION hides
    // the text box, yet its Left is still the 1640 that Normal gave it.
    c.setEstilo(QStringLiteral("Normal"));
    c.setEstilo(k.estilo);
    const auto& d = c.Disposicion();
    SCOPED_TRACE(k.estilo.toStdString());
    // The name reads back exactly as it was set, although styles match in any letter case and an
    // empty or unknown one is laid out as Normal.
    EXPECT_EQ(c.Estilo(), k.estilo);
    EXPECT_EQ(c.AnchoControl(), k.W);
    EXPECT_EQ(d[P::txtCampo].Left, k.txtLeft);
    EXPECT_EQ(d[P::lblCampo].Visible, k.titulo);
    EXPECT_EQ(d[P::shaCampo].Visible, k.marco);
    EXPECT_EQ(d[P::txtCampo].Visible, k.texto);
    EXPECT_EQ(d[P::lblDes].Visible, k.descripcion);
    EXPECT_EQ(d[P::ShaST].Visible, k.subtotal);
    if (k.subtotal) {
      EXPECT_EQ(d[P::ShaST].Width, 4080);
      EXPECT_EQ(d[P::ShaST].Height, 500);
      // The right alignment comes with the style here, since no data type is set in this loop.
      EXPECT_EQ(c.Alineacion(), 1);
    }
  }
}

TEST(DisposicionCampo, TextoDescripcionNoCambiaNada) {
  Campo c;
  c.AplicarPredeterminados();
  // A copy by value, so the style change below cannot alter what it is compared with.
  const DisposicionCampo antes = c.Disposicion();
  c.setEstilo(QStringLiteral("TextoDescripcion"));
  // Cuenta serves as the number of parts, so a part added before it in the enum is compared too.
  for (int i = 0; i < static_cast<int>(P::Cuenta); ++i)
    EXPECT_EQ(c.Disposicion()[P(i)], antes[P(i)]) << i;
  EXPECT_EQ(c.AnchoControl(), antes.W);
}

TEST(DisposicionCampo, TiposDeDatosYMultilinea) {
  Campo c;
  c.AplicarPredeterminados();
  c.setTipoDatos(QStringLiteral("logico"));
  // Unlike the style, the data type is kept in upper case.
  EXPECT_EQ(c.TipoDatos(), "LOGICO");
  EXPECT_TRUE(c.Disposicion()[P::Casilla].Visible);
  EXPECT_FALSE(c.Disposicion()[P::txtCampo].Visible);
  EXPECT_EQ(c.Disposicion()[P::Casilla].Left, 2120 + 100);
  // The frame shrinks from 3000 to 450 around the checkbox that replaces the text box.
  EXPECT_EQ(c.Disposicion()[P::shaCampo].Width, 450);
  EXPECT_EQ(c.AnchoControl(), 9640) << "the type leaves the width as it was";

  Campo n;
  n.setTipoDatos(QStringLiteral("numero"));
  EXPECT_EQ(n.Alineacion(), 1);
  n.setTipoDatos(QStringLiteral("TEXTO"));
  EXPECT_EQ(n.Alineacion(), 1) << "right alignment stays when the type changes";

  Campo m;
  m.AplicarPredeterminados();
  m.Multilinea(1200);
  EXPECT_EQ(m.TipoDatos(), "TEXTOML");
  EXPECT_TRUE(m.EsMultilinea);
  EXPECT_EQ(m.Disposicion()[P::txtCampoML].Top, 200);
  // The box is the given height less 360, here 1200 - 360. That makes 360 the smallest height
  // accepted, leaving a box of 0; the 300 tried below would leave -60 and throws instead.
  EXPECT_EQ(m.Disposicion()[P::txtCampoML].Height, 840);
  EXPECT_EQ(m.Disposicion()[P::shaCampo].Height, 1200);
  EXPECT_FALSE(m.Disposicion()[P::txtCampo].Visible);
  // The standard layout on a multi-line field hides both boxes until the type runs again.
  m.setEstilo(QStringLiteral("Normal"));
  EXPECT_FALSE(m.Disposicion()[P::txtCampoML].Visible);
  EXPECT_FALSE(m.Disposicion()[P::txtCampo].Visible);

  Campo r;
  r.Multilinea(360);
  EXPECT_EQ(r.Disposicion()[P::txtCampoML].Height, 0);
  Campo f;
  EXPECT_THROW(f.Multilinea(300), std::invalid_argument);
}

TEST(DisposicionCampo, MiembrosDeTexto) {
  Campo c;
  EXPECT_FALSE(c.VisibleTitulo());
  EXPECT_FALSE(c.Locked());
  c.setTitulo(QString());
  EXPECT_EQ(c.Titulo(), "");
  c.setFormatoCampo(QStringLiteral("password"));
  EXPECT_EQ(c.Formato, "PASSWORD");
  c.setFormatoCampo(QStringLiteral("ucase"));
  EXPECT_EQ(c.txtCampo()->echoMode(), QLineEdit::Password) << "masking stays on";
  c.setValorAnterior(QStringLiteral("x"));
  EXPECT_EQ(c.ValorAnterior(), "x");
}

}  // namespace

namespace {

// The seven styles side by side as a window shows them, each field as wide as
// its layout says; with ZBT_CAPTURAS naming a folder the picture is kept
// there (campo_estilos.png) to be looked at.
TEST(DisposicionCampo, LosSieteEstilosEnUnaVentana) {
  QWidget ventana;
  ventana.setAutoFillBackground(true);
  // The width in twips each style gives the standard widths (title 2000,
  // value 3000, description 4000): the three and 640; the title and the
  // value; unchanged; the description and 120; the value and 120 (twice);
  // the frame's place (2120), the value and 60; the data type moves nothing.
  struct Fila { QString estilo, tipo, titulo, valor; int ancho; } filas[] = {
      {"Normal", "TEXTO", "Cliente", "C-001 {X} [X]; -- 'a'", 9640}, {"TituloTexto", "NUMERO", "Cantidad", "1234,5", 5000},
      {"TextoDescripcion", "TEXTO", "Producto", "AB12", 9640},       {"Descripcion", "TEXTO", "Nota", "", 4120},
      {"Numeracion", "TEXTO", "Número", "000123", 3120},             {"Etiqueta", "TEXTO", "Etiqueta", "FACTURA", 3120},
      {"Subtotal", "NUMERO", "Subtotal", "1.234.567,89", 5180},      {"Normal", "LOGICO", "Activo", "-1", 9640},
  };
  int arriba = 10, ancho = 0;
  for (const auto& f : filas) {
    // The window is the parent and deletes the fields when it goes out of scope.
    auto* c = new Campo(&ventana);
    c->AplicarPredeterminados();
    if (f.titulo == QLatin1String("Cliente")) {
      c->FormaGenerar = QStringLiteral("ESCOGER");
      c->CargarBus(0, QStringLiteral("LISTA"), QStringLiteral("C-001,C-002"), 0, {}, 1, 0, false, false);
    }
    c->setTitulo(f.titulo);
    c->setVisibleTitulo(true);
    c->setVisibleDescripcion(true);
    c->setDescripcion(QStringLiteral("Descripción de ") + f.titulo);
    // The style is set before the data type, because a standard layout applied afterwards can undo
    // what the type showed, as the multi-line case above proves.
    c->setEstilo(f.estilo);
    c->setTipoDatos(f.tipo);
    // The subtotal's background shape is 500 twips high, so the field is given the same height.
    if (f.estilo == QLatin1String("Subtotal")) c->resize(c->width(), zbt::ui::twipsToPixels(500));
    c->setTexto(f.valor);
    // A field without a lookup empties its description at every change; the host describes it after.
    c->setDescrip(QStringLiteral("Descripción de ") + f.titulo);
    c->move(10, arriba);
    EXPECT_EQ(c->AnchoControl(), f.ancho) << f.estilo.toStdString();
    EXPECT_EQ(c->width(), zbt::ui::twipsToPixels(f.ancho)) << f.estilo.toStdString();
    // The height is read after the resize above, so the taller subtotal row does not overlap the
    // next one.
    arriba += c->height() + (f.estilo == QLatin1String("Subtotal") ? 20 : 8);
    // The 20 covers the 10 pixels at the left, where each field is placed, and as much at the
    // right.
    ancho = std::max(ancho, c->width() + 20);
  }
  auto* ml = new Campo(&ventana);
  ml->AplicarPredeterminados();
  ml->setTitulo(QStringLiteral("Observaciones"));
  // Normal has to come before Multilinea; the other way round both boxes would end up hidden.
  ml->setEstilo(QStringLiteral("Normal"));
  ml->resize(ml->width(), zbt::ui::twipsToPixels(1080));
  ml->Multilinea(1080);
  ml->setTexto(QStringLiteral("Primera línea\r\nsegunda línea"));
  ml->move(10, arriba);
  arriba += ml->height() + 10;
  ventana.resize(ancho, arriba);
  QImage imagen = ventana.grab().toImage();
  // On a scaled screen the grab holds device pixels, so the window's size is multiplied by the
  // ratio before comparing.
  EXPECT_EQ(imagen.size(), ventana.size() * imagen.devicePixelRatio());
  // The folder must already exist, as saving an image does not create it. The picture is doubled
  // in size only for the saved copy.
  if (const QString carpeta = qEnvironmentVariable("ZBT_CAPTURAS"); !carpeta.isEmpty()) {
    EXPECT_TRUE(imagen.scaled(imagen.size() * 2).save(carpeta + QStringLiteral("/campo_estilos.png")));
  }
}

}  // namespace
