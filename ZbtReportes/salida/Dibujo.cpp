/*
 * Replays recorded display lists onto a printer or a preview picture. DibujarPagina draws the RsEP
 * list, the body rows filtered to one page and then RsPP; DibujarObjetos walks a list and
 * trazarFila picks the drawing call from the row's type. Coordinates go through unscaled, because
 * CalcularEscala maps the whole page onto the picture; only font sizes are multiplied by the
 * factor it returns.
 */
#include "ZbtReportes/salida/Dibujo.h"

#include <cmath>

#include "ZbtReportes/modelo/ErrorReporte.h"
#include "ZbtReportes/salida/cDocumento.h"

namespace zbt::report {

const QString kLineaCredito = QStringLiteral("Generado con ZbtReport - ZerbatSQL");

void trazarLinea(printing::Surface& s, double x1, double y1, double x2, double y2, int drawWidth, int drawStyle) {
  s.drawWidth = drawWidth;
  // Style 8, for example, gives two lines of style 2, one 12 twips above the given position and
  // one 12 below; style 6 is still a single line.
  if (drawStyle > 6) {
    s.drawStyle = drawStyle - 6;
    s.line(x1, y1 - 12, x2, y2 - 12);
    s.line(x1, y1 + 12, x2, y2 + 12);
  } else {
    s.drawStyle = drawStyle;
    s.line(x1, y1, x2, y2);
  }
}

namespace {

// 30 twips in pixels of the printer the document prints on, halves to even.
int alturaCredito(const cDocumento& doc, const printing::Surface& target) {
  // At 12 twips per pixel, 30 / 12 = 2.5 is rounded to 2 and returned as -2.
  const double twipsPorPixel = doc.PrinterOut() ? doc.PrinterOut()->twipsPerPixelY() : target.twipsPerPixelY();
  return -static_cast<int>(std::nearbyint(30.0 / twipsPorPixel));
}

void trazarTexto(cDocumento& doc, const FilaObjeto& fila, printing::Surface& s, double escala, int pagina,
                 bool reemplazar) {
  s.currentX = fila.X1.value_or(0);
  s.currentY = fila.Y1.value_or(0);
  if (!doc.Fonts) throw ErrorReporte(91, QStringLiteral("Variable de objeto no establecida (Fonts)"));
  const cFont& f = *doc.Fonts->Item(fila.Font);
  s.setFontName(f.Nombre);
  s.setFontBold(f.FontBold);
  s.setFontItalic(f.FontItalic);
  s.setFontSize(fila.Size.value_or(0) * escala);
  // The markers are replaced in a copy, so the recorded row keeps them for the next page.
  QString texto = fila.Dato;
  if (reemplazar) {
    texto.replace(QLatin1String("{Pag}"), QString::number(pagina));
    texto.replace(QLatin1String("{Pags}"), QString::number(doc.getPaginas().Count()));
  }
  // A row with an angle prints the credit line at a fixed pixel position; its own text and
  // coordinates are not used.
  if (fila.Angulo.value_or(0) == 0) {
    s.print(texto);
    return;
  }
  // The credit line is written in device pixels, whatever the user scale.
  s.deviceText(10, 1000, alturaCredito(doc, s), fila.Angulo.value_or(0), kLineaCredito);
}

// Types match in any letter case. A row of another type, or a picture row whose key is not found,
// draws nothing and raises nothing.
void trazarFila(cDocumento& doc, const FilaObjeto& fila, printing::Surface& s, double escala, int pagina,
                bool reemplazar) {
  const QString tipo = fila.Tipo.toUpper();
  if (tipo == QLatin1String("TEXTO")) {
    trazarTexto(doc, fila, s, escala, pagina, reemplazar);
  } else if (tipo == QLatin1String("LINE")) {
    trazarLinea(s, fila.X1.value_or(0), fila.Y1.value_or(0), fila.X2.value_or(0), fila.Y2.value_or(0),
                fila.DrawWidth.value_or(1), fila.DrawStyle.value_or(0));
  } else if (tipo == QLatin1String("CIRCLE")) {
    s.circle(fila.X1.value_or(0), fila.Y1.value_or(0), fila.Radio.value_or(0), fila.X2.value_or(0),
             fila.Y2.value_or(0));
  } else if (tipo == QLatin1String("IMAGEN")) {
    if (const Imagen* imagen = doc.getImagenes().Item(fila.Dato)) {
      s.paintPicture(imagen->StdImagen, fila.X1.value_or(0), fila.Y1.value_or(0), fila.X2.value_or(0),
                     fila.Y2.value_or(0));
    }
  }
}

}  // namespace

void DibujarObjetos(cDocumento& doc, const ListaPtr& lista, printing::Surface* target, double& escala, int pagina,
                    bool reemplazarMarcas) {
  // Tested before the target, so a null target raises only when there is something to draw.
  if (!lista || lista->count() == 0) return;
  if (!target) throw ErrorReporte(91, QStringLiteral("Variable de objeto no establecida (destino)"));
  for (int i = 0; i < lista->count(); ++i) trazarFila(doc, lista->fila(i), *target, escala, pagina, reemplazarMarcas);
}

void DibujarPagina(cDocumento& doc, printing::Surface* target, int pagina, double& escala) {
  if (!target) throw ErrorReporte(91, QStringLiteral("Variable de objeto no establecida (destino)"));
  double factor = 1;
  if (!target->isPrinter()) {
    target->cls();
    if (escala == 0) escala = 1;
    factor = escala;
  }
  DibujarObjetos(doc, doc.RsEP, target, factor, pagina, true);
  const ListaPtr cuerpo = doc.getPaginas().RsObjetos;
  if (cuerpo) {
    // count() obeys the filter, so one left on an empty page would give 0 here and the new page
    // would never be selected.
    cuerpo->setFilter({});
    if (cuerpo->count() > 0) cuerpo->setFilter(QStringLiteral("Pagina = %1").arg(pagina));
    // Markers are not replaced in body rows: a data text that contains "{Pag}" prints as it
    // stands.
    DibujarObjetos(doc, cuerpo, target, factor, pagina, false);
  }
  DibujarObjetos(doc, doc.RsPP, target, factor, pagina, true);
}

double CalcularEscala(printing::ImageSurface& picture, const printing::Surface& impresora) {
  const double a = std::round(impresora.width());
  const double b = std::round(impresora.height());
  picture.setScaleTwips();
  const double fy = picture.height() / b;
  const double fx = picture.width() / a;
  double factor;
  // The smaller ratio wins, so the whole page fits. For a page of 12000 x 15000 and a picture of
  // 6000 x 5000, fx is 0.5 and fy 0.333: the picture becomes 4000 wide and a 12 point font is set
  // at 4.
  if (fy < fx) {
    factor = fy;
    picture.resize(a * fy, picture.height());
  } else {
    factor = fx;
    picture.resize(picture.width(), b * fx);
  }
  picture.setUserScale(0, 0, a, b);
  picture.setFontName(impresora.fontName());
  picture.setFontSize(impresora.fontSize() * factor);
  picture.foreColor = impresora.foreColor;
  picture.cls();
  return factor;
}

}  // namespace zbt::report
