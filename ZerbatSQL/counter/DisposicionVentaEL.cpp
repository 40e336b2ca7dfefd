// The layout of the counter order window on every resize, in twips, and the
// staged load of its lists on the first one.
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/ZbtData.h"
#include "ZerbatSQL/counter/ExistenciasVenta.h"
#include "ZerbatSQL/counter/LugarTwips.h"
#include "ZerbatSQL/counter/frmVentaEL.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "libs/ZbtModulo/cModulo.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"

namespace {

// These four read a widget's geometry in twips at the moment of the call, so a step of the layout
// sees what the steps before it have just set.
int Ancho(const QWidget* w) { return frmVentaEL::Twips(w).width(); }
int Alto(const QWidget* w) { return frmVentaEL::Twips(w).height(); }
int Izq(const QWidget* w) { return frmVentaEL::Twips(w).left(); }
int Arriba(const QWidget* w) { return frmVentaEL::Twips(w).top(); }

}  // namespace

// Lays the window out from the outside in: side panels, then the bands of the right panel, then
// the frames in them, then the labels in the frames. An argument given as {} leaves that
// coordinate to MoverTwips.
void frmVentaEL::Form_Resize() {
  using zbt::ui::pixelsToTwips;
  const int altoInt = pixelsToTwips(height());
  const int anchoInt = pixelsToTwips(width());
  // The right panel starts after the left one only while that is visible; hidden, it gives its
  // width up, which is why VerCD_Click lays the window out again.
  const int borde = 30 + (PicIzq->isVisible() ? Ancho(PicIzq) : 0);
  // The order of the steps matters, as most of them measure widgets placed by earlier ones. PicM1,
  // for one, takes the height left between PicSup and PicM2, so both must already stand in place.
  const std::function<void()> pasos[] = {
      [&] { MoverTwips(PicIzq, 30, 30, {}, altoInt); },
      [&] { UbicarTwips(PicDer, borde, 30, anchoInt - borde, altoInt); },
      [&] { MoverTwips(ListView1, 60, 60, {}, Alto(PicIzq) - Alto(PicCD) - 120); },
      [&] { MoverTwips(PicCD, 0, Arriba(ListView1) + Alto(ListView1)); },
      [&] { MoverTwips(PicSup, 20, 20, Ancho(PicDer)); },
      [&] { MoverTwips(PicInf, 20, Alto(PicDer) - Alto(PicInf) - 120, Ancho(PicDer)); },
      [&] { MoverTwips(PicM2, 20, Arriba(PicInf) - Alto(PicM2), Ancho(PicDer)); },
      [&] { MoverTwips(PicM1, 20, Arriba(PicSup) + Alto(PicSup), Ancho(PicDer), Arriba(PicM2) - (Arriba(PicSup) + Alto(PicSup))); },
      [&] {
        // The photo frame follows the height of its band and is 1.2 times as wide as it is high. A
        // band 3060 high gives a frame of 3600 by 3000, set 60 from the right edge.
        const int alto = Alto(PicM1) - 60;
        const int ancho = int(alto * 1.2);
        MoverTwips(fraFotos, Ancho(PicDer) - ancho - 60, {}, ancho, alto);
      },
      [&] {
        // Four equal boxes, two by two, with 240 kept above them and 60 at the other sides. A
        // frame of 3600 by 3000 gives boxes of 1740 by 1350; the last one starts at 1800, 1590 and
        // ends at 3540, 2940.
        const int w = int((Ancho(fraFotos) - 120) * 0.5), h = int((Alto(fraFotos) - 300) * 0.5);
        UbicarTwips(ImgProd[0], 60, 240, w, h);
        UbicarTwips(ImgProd[1], w + 60, 240, w, h);
        UbicarTwips(ImgProd[2], 60, h + 240, w, h);
        UbicarTwips(ImgProd[3], w + 60, h + 240, w, h);
      },
      [&] {
        // BuscarFotos runs in a Paso of its own, apart from the step around it. The boxes are
        // recorded after it, as top, left, height and width, the order that Posicion.cajas is
        // filled in.
        Paso([this] { BuscarFotos(); });
        for (int i = 0; i < 4; ++i) {
          const QRect r = Twips(ImgProd[i]);
          Posicion.cajas[i] = {r.top(), r.left(), r.height(), r.width()};
        }
        // The area the four boxes cover together, from the same margins: 3480 by 2700 for a frame
        // of 3600 by 3000, twice a box each way.
        Posicion.anchoGrande = Ancho(fraFotos) - 120;
        Posicion.altoGrande = Alto(fraFotos) - 300;
      },
      [&] { MoverTwips(BarraH1, {}, {}, Ancho(PicDer) - Izq(BarraH1) - 400); },
      [&] { MoverTwips(FraMciaDisp, 60, 0, Ancho(PicDer) - Ancho(fraFotos) - 180); },
      [&] { MoverTwips(chkCargarIni, Ancho(FraMciaDisp) - 60 - Ancho(chkCargarIni), (Alto(FraMciaDisp) - Alto(chkCargarIni)) / 2); },
      [&] { MoverTwips(FraDescrip, 60, Alto(FraMciaDisp) + 120, Ancho(FraMciaDisp), Alto(fraFotos) - Alto(FraMciaDisp) - 120); },
      [&] { MoverTwips(LblNombreProd, 60, 200, Ancho(FraDescrip) - 120, Alto(FraDescrip) - 240); },
      [&] { MoverTwips(DataMciaDisp, Ancho(FraDescrip) / 2 - Ancho(DataMciaDisp) / 2, {}); },
      [&] {
        int x = 60;
        MoverTwips(FraEnc[0], x, {});
        x += Ancho(FraEnc[0]) + 60;
        MoverTwips(FraEnc[1], x, {});
        x += Ancho(FraEnc[1]) + 60;
        // Frame 3 is fixed to the right edge before frame 2 is sized, because frame 2 stretches
        // over what is left between frames 1 and 3.
        MoverTwips(FraEnc[3], Ancho(PicInf) - 120 - Ancho(FraEnc[3]), {});
        MoverTwips(FraEnc[2], x, {}, Izq(FraEnc[3]) - x - 60);
      },
      [&] {
        // Worked from right to left: frames 3, 2 and 1 keep their widths and stand 60 apart, and
        // frame 0 takes the rest from the left edge. Each one reads the left side of the frame
        // just placed.
        int x = Ancho(PicInf) - Ancho(FraItems[3]) - 120;
        MoverTwips(FraItems[3], x, {});
        x -= 60;
        MoverTwips(FraItems[2], x - Ancho(FraItems[2]), {});
        x = Izq(FraItems[2]) - 60;
        MoverTwips(FraItems[1], x - Ancho(FraItems[1]), {});
        x = Izq(FraItems[1]) - 60;
        MoverTwips(FraItems[0], 60, {}, x - 120);
      },
      [&] { MoverTwips(ZbtData1, (Ancho(FraItems[0]) - Ancho(ZbtData1)) / 2, {}); },
      [&] { MoverTwips(ZbtDataCD, (Ancho(PicCD) - Ancho(ZbtDataCD)) / 2, {}); },
      [&] {
        for (int i = 0; i < 4; ++i) MoverTwips(LblEnc[i], 60, {}, Ancho(FraEnc[i]) - 120);
        for (int i = 1; i < 4; ++i) MoverTwips(LblItems[i], 60, {}, Ancho(FraItems[i]) - 120);
      },
      [&] { MoverTwips(DGprod, Ancho(PicM2) - Ancho(DGprod) - 90, 0); },
      [&] { MoverTwips(FraDetalles, 60, 0, Ancho(PicM2) - Ancho(DGprod) - 180, Alto(PicM2)); },
      [&] {
        const int ancho = Ancho(FraDetalles);
        // Three columns of 40, 30 and 30 per cent, each less a gap of 60. For a width of 6000 they
        // are 2340, 1740 and 1740 wide, starting at 30, 2430 and 4230, and the last ends at 5970.
        const int anchos[] = {int(ancho * 0.4) - 60, int(ancho * 0.3) - 60, int(ancho * 0.3) - 60};
        for (int fila = 0; fila < 2; ++fila) {
          int x = 30;
          for (int col = 0; col < 3; ++col) {
            QWidget* f = FraDet[fila * 3 + col];
            // The first row is set at 30; the second keeps the top it already has, so only its
            // left side and width change.
            MoverTwips(f, x, fila == 0 ? 30 : Arriba(f), anchos[col]);
            x += anchos[col] + 60;
          }
        }
      },
      [&] {
        for (int i = 0; i < 6; ++i) MoverTwips(LblDet[i], 60, 200, Ancho(FraDet[i]) - 120, Alto(FraDet[i]) - 230);
      },
      [&] {
        const int top = Alto(FraDescrip) - Alto(LblDatosProd) - 300;
        MoverTwips(lblDP, {}, top);
        MoverTwips(LblDatosProd, Izq(lblDP) + Ancho(lblDP) + 60, top, Ancho(FraDescrip) - Ancho(lblDP) - 500);
      },
      [&] { BarraH1->Mostrar(); },
  };
  for (const auto& paso : pasos) Paso(paso);
  // The lists are loaded only once the first layout is complete; later resizes stop here.
  if (FirstResize) CargaEscalonada();
}

void frmVentaEL::CargaEscalonada() {
  // Cleared before any events are processed: a resize handled by processEvents would come back
  // through Form_Resize and start a second load inside this one.
  FirstResize = false;
  QCoreApplication::processEvents();
  // Each stage is on the status bar before its work starts, so the person
  // sees how far the opening has come.
  const auto etapa = [this](const QString& texto) {
    Estado(texto);
    // Lets the status bar repaint but holds back keys and clicks, so the person cannot act on
    // lists that are half loaded.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  // This list is loaded at the opening only if the box is ticked; the catalogue below is loaded
  // either way.
  if (chkCargarIni->isChecked()) {
    etapa(QStringLiteral("Cargando mercancia disponible"));
    Paso([this] {
      auto rs = AbrirListaExis(false, true, QString());
      DataMciaDisp->setRecordSet(rs);
      if (rs && rs->recordCount() > 0) rs->moveFirst();
    });
  }
  etapa(QStringLiteral("Cargando Catálogo Dinámico"));
  // Must come before the next two stages, since both the thumbnails and the left list are read
  // from RsCatalogo. The list in turn needs the thumbnails, because it takes its icons from
  // ImageList1.
  Paso([this] { RsCatalogo = AbrirListaExisOld(true, true, QString()); });
  etapa(QStringLiteral("Cargando imágenes"));
  Paso([this] { CargarImagenes(false); });
  etapa(QStringLiteral("Configurando panel izquierdo"));
  Paso([this] { LlenarListaCatalogo(); });
  ZbtDataCD->setRecordSet(RsCatalogo);
  Estado(QStringLiteral("Carga completa..."));
}

void frmVentaEL::VerCD_Click() {
  MoverTwips(VerCD, {}, {}, 500);
  // The button's caption is the only record of the panel's state: ">>" means hidden, so a click
  // shows the panel and turns the caption to "<<".
  const bool mostrar = VerCD->text() == QLatin1String(">>");
  PicIzq->setVisible(mostrar);
  VerCD->setText(mostrar ? QStringLiteral("<<") : QStringLiteral(">>"));
  Form_Resize();
}

void frmVentaEL::CargarImagenes(bool ForzarCopia) {
  // The separator is added to the program's shared setting itself, so it stays there for later
  // readers; either kind of slash is accepted, so it isn't added twice.
  if (!Programa().CarpetaFotos.endsWith(QLatin1Char('\\')) && !Programa().CarpetaFotos.endsWith(QLatin1Char('/')))
    Programa().CarpetaFotos += QLatin1Char('\\');
  if (!RsCatalogo) return;
  // One thumbnail folder per database, under the program's own folder, so equal product codes in
  // two companies don't share a picture.
  CarpetaMiniaturas = zbt::basic::sistemaArchivos().RutaApp() + QLatin1Char('/') + ED->BaseDatosActiva() +
                      QStringLiteral("/FotosMini/");
  CargaImagenes c;
  c.carpetaFotos = CarpetaConSeparador(Programa().CarpetaFotos);
  c.carpetaMiniaturas = CarpetaMiniaturas;
  c.ancho = AnchoMiniatura;
  c.alto = AltoMiniatura;
  // Asked through a callback, so the loader can run without knowing about windows; any answer but
  // Yes counts as a refusal.
  c.crearCarpeta = [] {
    return zbt::ui::message(QStringLiteral("No existe el directorio para fotos en miniatura\n¿Desea crearlo ahora?"),
                            zbt::ui::Buttons::YesNo, zbt::ui::Icon::None,
                            QStringLiteral("Catalogo Dinamico")) == zbt::ui::Answer::Yes;
  };
  c.estado = [this](const QString& t) { Estado(t); };
  ::CargarImagenes(*RsCatalogo, ForzarCopia, c, ImageList1);
}

// One column, the catalogue's first field; a product's thumbnail as its icon.
void frmVentaEL::LlenarListaCatalogo() {
  ListView1->clear();
  if (!RsCatalogo || RsCatalogo->fieldCount() == 0) return;
  // With no thumbnails loaded, the keys are left empty and no row is looked up for an icon.
  const bool conImagenes = ImageList1.Count() > 0;
  const QString campo = CampoCodigo(*RsCatalogo);
  ListView1->setIconSize(QSize(AnchoMiniatura / 4, AltoMiniatura / 4));
  // Thousands of rows: inserted at once and laid out when the list is drawn.
  ListView1->setUniformItemSizes(true);
  // Texts and icons are gathered apart because the items exist only after addItems. An icon is
  // noted with the number of texts so far, which is the row its own text is about to take.
  QStringList textos;
  QList<std::pair<int, QString>> iconos;
  for (; !RsCatalogo->eof(); RsCatalogo->moveNext()) {
    // The key of a product's first picture: code A10 gives "_A10-1". It is built from the code
    // field, while the visible text is the first field, and the two need not be the same.
    const QString clave = conImagenes ? QStringLiteral("_") + RsCatalogo->value(campo).toString() + QStringLiteral("-1") : QString();
    if (!clave.isEmpty() && ExisteImagen(clave)) iconos.append({int(textos.size()), clave});
    textos << RsCatalogo->value(0).toString();
  }
  ListView1->addItems(textos);
  for (const auto& [fila, clave] : iconos) ListView1->item(fila)->setIcon(QIcon(QPixmap::fromImage(ImageList1.Imagen(clave))));
}

// The two unnamed parameters have no effect here. A missing view is thrown as a VbError instead of
// returning null, so callers need to run this where that is caught.
zbt::recordset::RecordsetPtr frmVentaEL::AbrirListaExis(bool SoloDes, bool, const QString&) {
  ZbtVistaPtr v = Vistas().IdSql(*ED, QStringLiteral("03ExistenciasGlbVL"), QStringLiteral("VISTA"));
  if (!v) throw zbt::vb::VbError(5, QStringLiteral("No existe la vista 03ExistenciasGlbVL"));
  // The view's flags use Visual Basic's numbers for a Boolean, -1 for true and 0 for false.
  FijarParametro(v, QStringLiteral("SoloPromocion"), SoloDes ? -1 : 0);
  Vistas().GenerarSQL(*ED, v);
  if (Programa().EnDepuracion) MostrarTexto(v->StrSQL);
  return ED->OpenRS(v->StrSQL, 1, 3, false, true);
}

zbt::recordset::RecordsetPtr frmVentaEL::AbrirListaExisOld(bool SoloDes, bool OcultarAgo, const QString&) {
  ZbtVistaPtr v = Vistas().IdSql(*ED, QStringLiteral("03ExistenciasGlbVentasCD"), QStringLiteral("VISTA"));
  if (!v) throw zbt::vb::VbError(5, QStringLiteral("No existe la vista 03ExistenciasGlbVentasCD"));
  // The catalogue is opened without search words: -1 for ClausulaSW is the same stand-alone
  // condition that ClausulasVenta uses when there are none. Only the two flags and the price list
  // vary between calls.
  const std::pair<const char*, QVariant> valores[] = {{"SoloDestacados", SoloDes ? -1 : 0},
                                                     {"OcultarAgotados", OcultarAgo ? -1 : 0},
                                                     {"ClausulaSW", -1},
                                                     {"ClausulaCW", QString()},
                                                     {"ClausWHERE", QString()},
                                                     {"TC", int(ListaPrecios)}};
  // The parameters have to be set before GenerarSQL, which writes the statement that is then read
  // from StrSQL.
  for (const auto& [nombre, valor] : valores) FijarParametro(v, QString::fromLatin1(nombre), valor);
  Vistas().GenerarSQL(*ED, v);
  if (Programa().EnDepuracion) MostrarTexto(v->StrSQL);
  return ED->OpenRS(v->StrSQL, 1, 3, false, true);
}
