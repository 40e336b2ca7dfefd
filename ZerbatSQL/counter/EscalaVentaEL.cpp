// The counter order window's sizes for the screen it opens on: a few fixed
// sizes, and on any screen other than the design's 1024 × 728 its texts,
// labels and frames scaled, then the controls whose places hang on others.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <cmath>
#include <map>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/controls/ZbtData.h"
#include "ZerbatSQL/counter/LugarTwips.h"
#include "ZerbatSQL/counter/frmVentaEL.h"
#include "libs/ZbtModulo/cModulo.h"
#include "platform/ui/Twips.h"

namespace {


int Por(int twips, float factor) { return int(twips * factor); }

void EscalarLetra(QWidget* w, float factor) {
  QFont f = w->font();
  f.setPointSizeF(f.pointSizeF() * factor);
  w->setFont(f);
}

// The bars, the toolbar and the lists draw their own parts: what they hold
// is not the window's to scale.
bool DentroDeCompuesto(const QWidget* w, const QWidget* ventana) {
  for (const QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
    if (qobject_cast<const ZbtData*>(p) || qobject_cast<const zbt::modulo::cModulo*>(p) ||
        qobject_cast<const QAbstractItemView*>(p))
      return true;
  return false;
}

}  // namespace

void frmVentaEL::Escalar() {
  const float x = Programa().EscalaPantallaX > 0 ? Programa().EscalaPantallaX : 1.0f;
  const float y = Programa().EscalaPantallaY > 0 ? Programa().EscalaPantallaY : 1.0f;
  MoverTwips(PicIzq, {}, {}, zbt::ui::pixelsToTwips(AnchoMiniatura) + 1900);
  MoverTwips(ListView1, {}, {}, Twips(PicIzq).width() - 120);
  MoverTwips(DGprod, {}, {}, Por(2600, x));
  const bool diseño = x == 1.0f && y == 1.0f;
  if (!diseño) EscalarControles(x, y);
  MoverTwips(BarraH1, {}, {}, {}, Por(800, y));
  BarraH1->setMaxAlto(zbt::ui::twipsToPixels(int(std::lround(600 * y))));
  if (!diseño) EscalarDependientes(x, y);
  // Its options are at most MaxAlto high: the bar ends with its band
  // rather than reach under the band below.
  const QRect barra = Twips(BarraH1);
  MoverTwips(BarraH1, {}, {}, {}, std::min(barra.height(), Twips(PicSup).height() - barra.top()));
}

// Every text box and label: letters, height and top by Y; every frame also
// its width by X. No control moves sideways. Each size is taken from the
// design before any is changed, so a label does not grow again with the
// frame that holds it; what such a frame holds of another kind keeps the
// design's letters.
void frmVentaEL::EscalarControles(float x, float y) {
  std::map<QWidget*, QFont> letras;
  QList<QWidget*> escalados;
  for (QWidget* w : findChildren<QWidget*>()) {
    letras[w] = w->font();
    const bool caja = qobject_cast<QLineEdit*>(w) || qobject_cast<QLabel*>(w);
    const bool foto = std::find(ImgProd.begin(), ImgProd.end(), w) != ImgProd.end();
    if ((caja || qobject_cast<QGroupBox*>(w)) && !foto && !DentroDeCompuesto(w, this)) escalados << w;
  }
  for (QWidget* w : escalados) {
    const QRect r = Twips(w);
    const bool marco = qobject_cast<QGroupBox*>(w) != nullptr;
    QFont f = letras[w];
    f.setPointSizeF(f.pointSizeF() * y);
    w->setFont(f);
    UbicarTwips(w, r.left(), Por(r.top(), y), marco ? Por(r.width(), x) : r.width(), Por(r.height(), y));
  }
  for (QWidget* w : escalados)
    for (QWidget* hijo : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (!escalados.contains(hijo)) {
        // Named, not inherited: the design's letters stay with it.
        QFont f = letras[hijo];
        f.setPointSizeF(f.pointSizeF());
        hijo->setFont(f);
      }
}

// The controls whose sizes follow the code box's frame or their own frames.
void frmVentaEL::EscalarDependientes(float x, float y) {
  EscalarLetra(ListView1, y);
  MoverTwips(PicCD, {}, {}, Twips(PicIzq).width(), Por(Twips(PicCD).height(), y));
  const QRect sha = Twips(ShaCodigo);
  MoverTwips(ShaCodigo, {}, {}, Por(sha.width(), x), Por(sha.height(), y));
  const QRect codigo = Twips(ShaCodigo);
  MoverTwips(txtCodigo, codigo.left() + 60, codigo.top() + 10, Por(Twips(txtCodigo).width(), x));
  MoverTwips(cmdBuscar, codigo.left() + codigo.width() + 30, {}, Por(Twips(cmdBuscar).width(), x),
        Por(Twips(cmdBuscar).height(), y));
  // The grown search button keeps the option bar after it, not under it.
  const QRect buscar = Twips(cmdBuscar);
  MoverTwips(BarraH1, buscar.left() + buscar.width() + 20, {});
  for (QCheckBox* c : {ChkOcultarAgotados, ChkDestacados})
    MoverTwips(c, {}, codigo.top() + codigo.height() + 30, {}, Por(Twips(c).height(), y));
  MoverTwips(PicSup, {}, {}, {}, Twips(ChkDestacados).top() + Twips(ChkDestacados).height());
  MoverTwips(DGprod, {}, {}, {}, Por(Twips(DGprod).height(), y));
  EscalarLetra(DGprod, y);
  for (QWidget* banda : {PicInf, PicM2}) MoverTwips(banda, {}, {}, {}, Por(Twips(banda).height(), y));
  for (ZbtData* barra : {ZbtData1, ZbtDataCD, DataMciaDisp}) barra->setFactorEscala(x);
  MoverTwips(DataMciaDisp, {}, 180, {}, Twips(FraMciaDisp).height() - 300);
  MoverTwips(ZbtData1, {}, 120, {}, Twips(FraItems[0]).height() - 300);
}
