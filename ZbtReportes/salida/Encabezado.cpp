// The page header and report footer layout of the output document, and the
// text block both use. The layout draws nothing itself: it records its texts,
// rules, frame and logos into the repeated-first list RsEP, drawn on every
// page, and leaves CurrentY on the first free line below the header.
#include <QDateTime>

#include "ZbtReportes/modelo/Ajustes.h"
#include "ZbtReportes/modelo/ErrorReporte.h"
#include "ZbtReportes/modelo/mDeclaraciones.h"
#include "ZbtReportes/salida/cDocumento.h"
#include "platform/vb/Format.h"

namespace zbt::report {

namespace {

// Lengths in twips: 1440 per inch / 25.4 gives 56.7 to the millimetre, and the other constants are
// multiples of that.
constexpr double kMedioMm = 28.35;
constexpr double kUnMm = 56.7;
constexpr double kDosMm = 113.4;
constexpr double kTresMm = 170.1;
constexpr double kCuatroMm = 226.8;
constexpr double kCincoMm = 283.5;

constexpr int kIzq = static_cast<int>(AlinType::Izq);
constexpr int kDer = static_cast<int>(AlinType::Der);
constexpr int kCen = static_cast<int>(AlinType::Cen);
constexpr int kNoCortar = static_cast<int>(CutType::NoCortar);
constexpr int kPorLetra = static_cast<int>(CutType::PorLetra);

enum class TipoItem { Logo, Logo02, Linea, MarcoEmpresa, Texto };

TipoItem tipoItem(const QString& texto, bool encabezado) {
  static const std::pair<const char*, TipoItem> tabla[] = {
      {"@LOGO", TipoItem::Logo}, {"@LOGO02", TipoItem::Logo02}, {"@LINEA", TipoItem::Linea}, {"@MARCO", TipoItem::MarcoEmpresa}};
  // The marker must be the whole text, blanks and letter case aside: " @linea " is a rule, while
  // "@LINEA 2" is printed as text.
  const QString clave = texto.trimmed().toUpper();
  for (const auto& [nombre, tipo] : tabla) {
    if (clave == QLatin1String(nombre)) {
      // The report footer knows only rules; every other marker is text there.
      if (encabezado || tipo == TipoItem::Linea) return tipo;
    }
  }
  return TipoItem::Texto;
}

QString textoFecha(bool conHora) {
  // The clock is read once, so the date and the time belong to the same moment.
  const QDateTime ahora = QDateTime::currentDateTime();
  QString t = QStringLiteral("Impreso el dia ") + vb::formatDate(ahora, QStringLiteral("Medium Date"));
  if (conHora) t += QStringLiteral(" a las ") + vb::formatDate(ahora, QStringLiteral("Long Time"));
  return t;
}

}  // namespace

// Reads one company value and raises when there is none (91 without a recordset, 94 for a missing
// or Null value), which stops the layout that asked for it.
QString cDocumento::campoEmpresa(const QString& campo) const {
  const std::shared_ptr<Registros>& rs = ajustes().RsVariablesPrg;
  if (!rs) throw ErrorReporte(91, QStringLiteral("Variable de objeto no establecida (RsVariablesPrg)"));
  const QVariant valor = rs->valor(campo);
  if (!valor.isValid() || valor.isNull()) throw ErrorReporte(94, QStringLiteral("Uso no valido de Null (%1)").arg(campo));
  return valor.toString();
}

// Cuts the text letter by letter, not at words, into lines that fit `ancho`, and records each
// through ImprimirTexto. `p` counts the characters taken so far. With an `ancho` of 0 or less the
// text is recorded whole at `x`, whatever the alignment. The font set on `s` stays set afterwards,
// and callers rely on that to measure the line height.
void cDocumento::ImprimirBloqueTexto(double x, double y, const QString& texto, printing::Surface& s, int alin,
                                     double ancho, bool multilinea, int cortar, QString claveFuente, int size,
                                     ListaPtr* rsObj, const QString& variable, bool configuracion) {
  if (claveFuente.size() < 2) claveFuente = QStringLiteral("F1");
  if (!Fonts) throw ErrorReporte(91, QStringLiteral("Variable de objeto no establecida (Fonts)"));
  const cFont& f = *Fonts->Item(claveFuente);
  s.setFontName(f.Nombre);
  s.setFontBold(f.FontBold);
  s.setFontItalic(f.FontItalic);
  // With size 0 the surface keeps the size of whatever was laid out before, and that size is what
  // gets recorded.
  if (size > 0) s.setFontSize(size);
  const int largo = static_cast<int>(texto.size());
  const double alturaA = s.textHeight(QStringLiteral("A"));
  int p = 0;
  double arriba = y;
  double xLinea = x;
  for (bool ultima = false; !ultima;) {
    QString linea;
    if (ancho > 0) {
      double w = 0;
      for (;;) {
        // Advancing before the width test takes at least one character per line, so the loop ends
        // even when the column is narrower than a letter.
        ++p;
        if (p <= largo) linea += texto[p - 1];
        while (!linea.isEmpty() && linea.front() == QLatin1Char(' ')) linea.remove(0, 1);
        w = s.textWidth(linea);
        // The line ends when the next character would reach the limit. With ancho 1000, a line of
        // 930 and a next letter of 80, 930 >= 920 breaks, and that letter opens the next line.
        const double siguiente = p < largo ? s.textWidth(QString(texto[p])) : 0;
        if (p >= largo || w >= ancho - siguiente) break;
      }
      ultima = p >= largo;
      if (!multilinea) {
        ultima = true;
        // The whole text is kept, but `w` remains the width of the part that fitted, and the
        // alignment below uses that.
        if (cortar == static_cast<int>(CutType::NoCortar)) linea = texto;
      }
      if (alin == static_cast<int>(AlinType::Izq)) {
        xLinea = x;
      } else if (alin == static_cast<int>(AlinType::Der)) {
        // With x 100, ancho 1000 and w 300, a right-aligned line starts at 800 and a centred one
        // at 450.
        xLinea = x + ancho - w;
      } else if (alin == static_cast<int>(AlinType::Cen)) {
        xLinea = x + (ancho - w) / 2;
      }
    } else {
      linea = texto;
      xLinea = x;
      ultima = true;
    }
    s.currentX = xLinea;
    // NewPosY follows the line being recorded; disenoItems reads it afterwards to learn how far
    // down the block went.
    NewPosY = arriba;
    ImprimirTexto(QVariant(linea.trimmed()), xLinea, arriba, claveFuente, size > 0 ? size : s.fontSize(), rsObj,
                  variable, configuracion, 0);
    if (multilinea) arriba += alturaA;
  }
}

// Common start of both layouts: the cursor 2 mm down and a plain 10 point font. Text widths are
// measured on this canvas, so the layout cannot run without one.
printing::Surface& cDocumento::iniciarDiseno() {
  printing::Surface* lienzo = Lienzo();
  if (!lienzo) throw ErrorReporte(91, QStringLiteral("Variable de objeto no establecida (Lienzo)"));
  NewPosY = kDosMm;
  lienzo->setFontSize(10);
  lienzo->setFontBold(false);
  return *lienzo;
}

// The rounded frame of the company block, across the page above the margin.
void cDocumento::marcoEmpresa(printing::Surface& s) {
  double esquina = 10;
  Marco(s.width() - MIzq - MDer, MSup - kDosMm, &esquina, MIzq, kDosMm, 1, 0, 0, 1, 0, &RsEP, true);
}

// One line of the company block: font "F4", never wrapped, kept whole.
void cDocumento::lineaEmpresa(printing::Surface& s, double x, double y, const QString& texto, int alin, double ancho,
                              int size) {
  ImprimirBloqueTexto(x, y, texto, s, alin, ancho, false, kNoCortar, QStringLiteral("F4"), size, &RsEP, {}, true);
}

void cDocumento::ConfigurarEncabezado() {
  printing::Surface& s = iniciarDiseno();
  double bajo = 0;
  if (!VerEncab) {
    // A hidden header still closes the layout: the cursor ends at 113.4 + 56.7 = 170.1 and the
    // document's font size is restored.
    cerrarEncabezado(s, bajo);
    return;
  }
  const QString fecha = textoFecha(HoraImpresion);
  // Needed even when the date is not printed, because the page number starts at the same x.
  const double xFecha = s.width() - MIzq - s.textWidth(fecha) - kCincoMm;
  if (FechaImpresion) {
    // When the date is wider than MIzq plus 1 mm this width is negative, and the block then writes
    // the text whole at xFecha.
    ImprimirBloqueTexto(xFecha, kTresMm, fecha, s, kIzq, MIzq - s.textWidth(fecha) + kUnMm, false, kNoCortar,
                        QStringLiteral("F1"), 10, &RsEP, {}, true);
  }
  if (Numeracion) {
    // The markers stay in the recorded text and are filled in as each page is drawn, since one
    // list serves every page.
    QString numero = QStringLiteral("Pag. {Pag} ");
    if (TipoOUT != TipoDestino::DirectoImpresora) numero += QStringLiteral(" de {Pags}");
    ImprimirBloqueTexto(xFecha, MSup - kCincoMm, numero, s, kDer, 2835, false, kNoCortar, QStringLiteral("F1"), 10,
                        &RsEP, QStringLiteral("NUMERACION"), true);
  }
  // The logo is a square as high as the margin less 4 mm: an MSup of 1700 gives 1473.2. Without a
  // logo the 0 moves the company texts to the left.
  const double logo = ajustes().LogoOk ? MSup - kCuatroMm : 0;
  if (EstiloEncabezado == 0) {
    bajo = NewPosY;
    if (EncP) disenoItems(*EncP, s, true, bajo);
  } else {
    bloqueEmpresa(s, logo, logo);
  }
  reglasEncabezado(s);
  cerrarEncabezado(s, bajo);
}

void cDocumento::reglasEncabezado(printing::Surface& s) {
  // The gap comes before the style test, so every style gets it, while only style 1 gets the
  // double rule.
  NewPosY += kDosMm;
  if (EstiloEncabezado != 1) return;
  const double y = NewPosY;
  const double derecha = s.width() - MIzq - MDer;
  ImprimirLinea(MIzq, y, derecha, y, 1, 0, 0, 1, 0, &RsEP, true);
  ImprimirLinea(MIzq, y + kMedioMm, derecha, y + kMedioMm, 1, 0, 0, 1, 0, &RsEP, true);
}

void cDocumento::cerrarEncabezado(printing::Surface& s, double bajo) {
  // The end is at least 1 mm below the cursor and not above `bajo`: 1000 with a bajo of 1200 gives
  // 1200, with a bajo of 1030 it gives 1056.7.
  NewPosY = std::max(NewPosY + kUnMm, bajo);
  s.setFontSize(FuenteSize);
  s.setFontBold(false);
}

// Lays out the lines of a header or footer definition in their order. NewPosY is the height for an
// item without its own, and `bajo` is the lowest point the texts have reached, so changing the
// order of items can move them.
void cDocumento::disenoItems(const EncPie& items, printing::Surface& s, bool encabezado, double& bajo) {
  for (int i = 1; i <= items.Count(); ++i) {
    const cCmp& item = *items.Item(i);
    if (item.Texto.isEmpty()) continue;
    // A 0 in the definition means "not given": the width becomes the space between the margins and
    // the height the current cursor.
    const double wi = item.Ancho != 0 ? item.Ancho : s.width() - MIzq - MDer;
    const double y = item.Posy != 0 ? item.Posy : NewPosY;
    const double x = MIzq + item.PosX;
    switch (tipoItem(item.Texto, encabezado)) {
      case TipoItem::Logo:
      case TipoItem::Logo02: {
        // Leaves the switch only, so without a logo the item is skipped and the cursor stays.
        if (!ajustes().LogoOk) break;
        const bool segundo = tipoItem(item.Texto, encabezado) == TipoItem::Logo02;
        double w = item.Ancho, h = item.Alto;
        if (segundo) {
          if (w == 0) w = 6237;
          if (h == 0) h = 850.5;
        } else {
          // The height is settled first because a missing width copies it: an Alto of 600 without
          // Ancho gives 600 x 600.
          if (h == 0) h = MSup - kCuatroMm;
          if (w == 0) w = h;
        }
        const double izquierda = item.PosX == 0 ? MIzq + kUnMm : MIzq + item.PosX;
        const double arriba = item.Posy == 0 ? kTresMm : item.Posy;
        ImprimirImagen(segundo ? QStringLiteral("Logo02") : QStringLiteral("Logo"), izquierda, arriba, h, w, 0, 1, 0,
                       &RsEP, true);
        // Both positions go to the logo's top, so that the texts that follow are placed beside it
        // and not below it.
        NewPosY = arriba;
        bajo = arriba;
        break;
      }
      case TipoItem::Linea:
        // A rule does not move the cursor; a next item without its own height starts level with
        // it.
        ImprimirLinea(MIzq, y, MIzq + wi, y, 1, 0, 0, 1, 0, &RsEP, true);
        break;
      case TipoItem::MarcoEmpresa: {
        marcoEmpresa(s);
        NewPosY = MSup;
        break;
      }
      case TipoItem::Texto:
        // Fields are replaced now, from the record that is current during the layout, so every
        // page shows the same values.
        ImprimirBloqueTexto(x, y, SustituirCamposTexto(item.Texto, rsRpt_.get()), s, item.Alin, wi, true, kPorLetra,
                            item.Font, static_cast<int>(item.Size), &RsEP, {}, true);
        // A text placed higher up by its own Posy does not pull the cursor back up.
        bajo = std::max(bajo, NewPosY);
        NewPosY = bajo;
        break;
    }
  }
  NewPosY = bajo;
}

void cDocumento::bloqueEmpresa(printing::Surface& s, double anchoLogo, double altoLogo) {
  const double xc = anchoLogo + MIzq + kDosMm;
  ImprimirImagen(QStringLiteral("Logo"), MIzq + kUnMm, kTresMm, altoLogo, anchoLogo, 0, 1, 0, &RsEP, true);
  marcoEmpresa(s);
  lineaEmpresa(s, xc, kTresMm, campoEmpresa(QStringLiteral("Establecimiento")), kIzq, 6804, 15);
  // Must follow the line above, which leaves its 15 point font on the surface; h2 is measured the
  // same way at 12 points. Moving either changes the spacing.
  const double h1 = s.textHeight(QStringLiteral("A"));
  lineaEmpresa(s, xc, kDosMm + h1, campoEmpresa(QStringLiteral("Empresa")), kIzq, 6804, 12);
  const double h2 = s.textHeight(QStringLiteral("A"));
  lineaEmpresa(s, xc, kTresMm + 2 * h2, campoEmpresa(QStringLiteral("Nit")), kIzq, 5670, 12);
  // The title shares the row of the Nit, centred in the width that the logo leaves.
  lineaEmpresa(s, xc, kTresMm + 2 * h2, Titulo, kCen, s.width() - MIzq - MDer - anchoLogo, 16);
}

// Uses the same start, rules and closing as the header. EstiloFirmas other than 0 gives the fixed
// company block, otherwise the PieR items are laid out if there are any; the double rule still
// depends on EstiloEncabezado.
void cDocumento::ConfigurarPieRpt() {
  printing::Surface& s = iniciarDiseno();
  double bajo = 0;
  if (EstiloFirmas != 0) {
    const double x = MIzq + kDosMm;
    marcoEmpresa(s);
    lineaEmpresa(s, x, kTresMm, campoEmpresa(QStringLiteral("Empresa")), kIzq, 6804, 15);
    const double h1 = s.textHeight(QStringLiteral("A"));
    lineaEmpresa(s, x, kTresMm + h1, campoEmpresa(QStringLiteral("Nit")), kIzq, 5670, 12);
    const double h2 = s.textHeight(QStringLiteral("A"));
    lineaEmpresa(s, x, kTresMm + 2 * h2, Titulo, kCen, s.width() - MIzq - MDer, 16);
  } else if (PieR) {
    bajo = NewPosY;
    disenoItems(*PieR, s, false, bajo);
  }
  reglasEncabezado(s);
  cerrarEncabezado(s, bajo);
}

}  // namespace zbt::report
