#pragma once
// The printer side of a print job: which printer is the program's current one
// (the print options choose it; the system's default until then), and the
// page a report definition asks of it (orientation and paper code).
#include <QString>
#include <memory>
#include <optional>

namespace zbt::printing {
class Printer;
}

QString NombreImpresoraActual();
void FijarImpresoraActual(const QString& nombre);
// The current printer, ready for a job; null when there is none.
std::shared_ptr<zbt::printing::Printer> AbrirImpresoraActual();

// The page a printer ends up with: size in twips, already turned for the
// orientation, and the paper code applied (256 a size of its own).
struct PaginaPapel {
  double ancho = 0;
  double alto = 0;
  int codigo = 0;
};

// Paper codes are the platform's (1 letter, 5 legal, 9 A4, ...); the size in
// twips, upright; nothing for a code it does not know.
std::optional<PaginaPapel> PapelDeCodigo(int codigo);

// The definition's rules for the paper, given the printer's name and its page
// width now (twips): custom size (256) with both measures, the PDF printer
// applying only codes 4 and 5, a printer under 90 mm wide keeping its paper,
// code 9 on a wide printer becoming the 76 mm roll. Nothing when the paper
// stays as it is. Orientation "HORIZONTAL" or "2" turns the page.
std::optional<PaginaPapel> PaginaDeDefinicion(const QString& impresora, double anchoActual, int papel,
                                              double anchoP, double altoP);
bool EsHorizontal(const QString& orientacion);
