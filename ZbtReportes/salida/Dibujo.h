#pragma once
// Turning display lists into ink or pixels: one page of a document, one list,
// and the fitting of the preview picture to the page's proportions.
#include "ZbtReportes/salida/ListaObjetos.h"
#include "platform/printing/ImageSurface.h"
#include "platform/printing/Surface.h"

namespace zbt::report {

class cDocumento;

// The fixed credit line the host's generator asks for with an angled marker.
extern const QString kLineaCredito;

// Draws page `pagina`: the repeated-first list, the page's body rows, the
// repeated-last list. On a picture the target is cleared first and an escala
// of 0 becomes 1 (written back); on a printer the scale is 1.
void DibujarPagina(cDocumento& doc, printing::Surface* target, int pagina, double& escala);
// Replays every row of a list (the visible ones when it is filtered).
void DibujarObjetos(cDocumento& doc, const ListaPtr& lista, printing::Surface* target, double& escala, int pagina,
                    bool reemplazarMarcas);
// Sizes the picture to the printer page's proportions, maps the page onto it
// and returns the factor font sizes are multiplied by on it.
double CalcularEscala(printing::ImageSurface& picture, const printing::Surface& impresora);

// A line in the given pen; styles above 6 draw a double line 24 twips apart.
void trazarLinea(printing::Surface& s, double x1, double y1, double x2, double y2, int drawWidth, int drawStyle);

}  // namespace zbt::report
