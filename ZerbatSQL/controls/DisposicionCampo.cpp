/*
 * Computes where the parts of a field control go, in twips, without touching a widget. Every step
 * works on what the earlier ones left in T, X, D and the parts, so the order of calls changes the
 * result. The three width steps and Estilo also set W, each from its own sum, and the last one
 * called decides it; TipoDatos and Multilinea leave W alone.
 */
#include "ZerbatSQL/controls/DisposicionCampo.h"

using P = ParteCampo;

DisposicionCampo::DisposicionCampo() {
  (*this)[P::lblCampo] = {60, 40, 2000, 300, true};
  (*this)[P::shaCampo] = {2120, 0, 3000, 360, true};
  (*this)[P::txtCampo] = {2240, 40, 2760, 300, true};
  (*this)[P::txtCampoML] = {2235, 40, 1920, 300, false};
  (*this)[P::Casilla] = {2200, 40, 250, 250, false};
  (*this)[P::cmdBuscar] = {5160, 0, 375, 375, false};
  (*this)[P::ShaST] = {0, 0, 5175, 360, false};
  (*this)[P::lblDes] = {5535, 45, 3645, 300, true};
  // T, X and D are still 0 here, so W starts at 400 whatever widths the parts have.
  W = T + X + D + 400;
}

void DisposicionCampo::AnchoTit(int v, bool nulo) {
  T = nulo ? 0 : v;
  (*this)[P::lblCampo].Width = T;
  auto& sha = (*this)[P::shaCampo];
  // The parts to the right follow the title: with T = 2000 the frame goes to 2120, the text box to
  // 2240, the multi-line box to 2540 and, for a frame 3000 wide, the description to 5180. The
  // search button is not moved; Estilo does that.
  sha.Left = (*this)[P::lblCampo].Width + 120;
  (*this)[P::txtCampo].Left = sha.Left + 120;
  (*this)[P::txtCampoML].Left = (*this)[P::txtCampo].Left + 300;
  (*this)[P::lblDes].Left = sha.Left + sha.Width + 60;
  W = sha.Width + (*this)[P::lblCampo].Width + (*this)[P::lblDes].Width + 400;
}

// nulo wins over valido. The box widths start from 0 on each call: X = 3000 gives 2760 and 2100, X
// = 700 gives 460 and 0, and X = 300 or less leaves both at 0.
void DisposicionCampo::AnchoTxt(int v, bool nulo, bool valido) {
  if (nulo) X = 0;
  else if (valido) X = v;
  (*this)[P::shaCampo].Width = X > 0 ? X : 0;
  (*this)[P::txtCampo].Width = 0;
  (*this)[P::txtCampoML].Width = 0;
  if (X > 300) {
    (*this)[P::txtCampo].Width = X - 240;
    // A negative width is refused: below 900 the multi-line box keeps 0.
    if (X - 900 >= 0) (*this)[P::txtCampoML].Width = X - 900;
  }
  W = T + X + D + 400;
}

void DisposicionCampo::AnchoDes(int v) {
  D = v;
  // A positive width does not show it again; the standard layout does.
  if (v <= 0) (*this)[P::lblDes].Visible = false;
  (*this)[P::lblDes].Width = D;
  W = T + X + D + 400;
}

// TEXTODESCRIPCION keeps every place as it stands, and a name not listed gets the standard layout
// of the last branch. Since that branch reads the frame's width, TipoDatos has to run before it
// for a check box's narrow frame to count.
void DisposicionCampo::Estilo(const QString& nombre, zbt::ado::TipoValor tipoDatos) {
  auto& lbl = (*this)[P::lblCampo];
  auto& sha = (*this)[P::shaCampo];
  auto& txt = (*this)[P::txtCampo];
  auto& ml = (*this)[P::txtCampoML];
  auto& btn = (*this)[P::cmdBuscar];
  auto& st = (*this)[P::ShaST];
  auto& des = (*this)[P::lblDes];
  const QString n = nombre.toUpper();
  if (n == "NUMERACION" || n == "ETIQUETA") {
    sha.Visible = false;
    des.Visible = false;
    lbl.Visible = false;
    sha.Left = 60;
    txt.Left = sha.Left + 120;
    ml.Left = txt.Left + 300;
    W = sha.Left + X + 60;
  } else if (n == "TITULOTEXTO") {
    des.Visible = false;
    W = T + X;
  } else if (n == "SUBTOTAL") {
    sha.Visible = false;
    lbl.Visible = true;
    st.Visible = true;
    st.Height = 500;
    txt.Visible = true;
    txt.Left = lbl.Width + 120;
    ml.Left = txt.Left + 300;
    // The frame is hidden but its Left still counts: at 2120 with X = 3000, W is 5180, and the
    // subtotal shape is stretched over all of it.
    W = sha.Left + X + 60;
    st.Width = W;
  } else if (n == "TEXTODESCRIPCION") {
  } else if (n == "DESCRIPCION") {
    lbl.Visible = false;
    sha.Visible = false;
    txt.Visible = false;
    des.Visible = true;
    des.Left = 60;
    st.Visible = false;
    W = des.Width + 120;
  } else {
    lbl.Visible = true;
    sha.Visible = true;
    sha.Left = lbl.Width + 120;
    // Tells whether the description leaves room for the search button. With the frame at 2120 and
    // 3000 wide the button goes to 5180, and the description to 5615 with the button or 5240
    // without it.
    bool botonOcupa = true;
    if (tipoDatos == zbt::ado::TipoValor::Logico) {
      txt.Visible = false;
      ml.Visible = false;
      btn.Visible = false;
      botonOcupa = false;
    } else if (tipoDatos == zbt::ado::TipoValor::TextoML) {
      ml.Visible = false;
      ml.Left = txt.Left + 300;
      botonOcupa = false;
    } else {
      txt.Visible = true;
      txt.Left = sha.Left + 120;
    }
    des.Visible = D > 0;
    btn.Left = sha.Left + sha.Width + 60;
    des.Left = botonOcupa ? btn.Left + btn.Width + 60 : btn.Left + 60;
    st.Visible = false;
    W = lbl.Width + sha.Width + des.Width + 640;
  }
}

void DisposicionCampo::TipoDatos(zbt::ado::TipoValor tipo) {
  auto& sha = (*this)[P::shaCampo];
  if (tipo == zbt::ado::TipoValor::Logico) {
    sha.Left = (*this)[P::lblCampo].Width + 120;
    (*this)[P::txtCampo].Visible = false;
    (*this)[P::txtCampoML].Visible = false;
    (*this)[P::Casilla].Visible = true;
    (*this)[P::Casilla].Left = sha.Left + 100;
    // X keeps its value, so a later AnchoTxt widens the frame again.
    sha.Width = 450;
  } else if (tipo == zbt::ado::TipoValor::TextoML) {
    (*this)[P::txtCampo].Visible = false;
    (*this)[P::Casilla].Visible = false;
    (*this)[P::txtCampoML].Visible = true;
  } else {
    (*this)[P::txtCampo].Visible = true;
    (*this)[P::Casilla].Visible = false;
  }
}

bool DisposicionCampo::Multilinea(int alto) {
  auto& ml = (*this)[P::txtCampoML];
  (*this)[P::txtCampo].Visible = false;
  ml.Visible = true;
  ml.Top = (*this)[P::txtCampo].Top + 160;
  // The height is cut to 16 bits: 1000 gives 640, while 33128 wraps to -32768 and is refused. On
  // refusal the boxes are already swapped, but both heights stay as they were.
  const int h = static_cast<int16_t>(alto - 360);
  if (h < 0) return false;
  ml.Height = h;
  (*this)[P::shaCampo].Height = alto;
  return true;
}
