/*
 * Keeps the program's chosen printer name and turns paper codes into page sizes in twips. The name
 * is resolved at each call, so a change of the system default shows until one is fixed.
 * PaginaDeDefinicion applies the per-printer rules first and looks the code up last.
 */
#include "ZerbatSQL/reports/PaginaImpresora.h"

#include <QPageSize>
#include <cmath>

#include "platform/printing/PrinterCatalog.h"

namespace {
QString& actual() {
  static QString nombre;
  return nombre;
}
constexpr double kTwipsMm = 56.7;
constexpr int kPapelPropio = 256;
}  // namespace

QString NombreImpresoraActual() {
  // Fixing an empty name therefore goes back to the system's default.
  return actual().isEmpty() ? zbt::printing::printers().defaultName() : actual();
}

void FijarImpresoraActual(const QString& nombre) { actual() = nombre; }

std::shared_ptr<zbt::printing::Printer> AbrirImpresoraActual() {
  return std::shared_ptr<zbt::printing::Printer>(zbt::printing::printers().open(NombreImpresoraActual()));
}

std::optional<PaginaPapel> PapelDeCodigo(int codigo) {
  const QPageSize::PageSizeId id = QPageSize::id(codigo);
  if (id == QPageSize::Custom) return std::nullopt;
  const QSizeF puntos = QPageSize::size(id, QPageSize::Point);
  // A point is 20 twips: A4, 595 x 842 points, gives 11900 x 16840. The smaller side becomes the
  // width, so sizes defined lying down come out upright too.
  const double a = std::round(puntos.width() * 20), b = std::round(puntos.height() * 20);
  return PaginaPapel{std::min(a, b), std::max(a, b), codigo};
}

bool EsHorizontal(const QString& orientacion) {
  const QString o = orientacion.trimmed().toUpper();
  return o == QLatin1String("HORIZONTAL") || o == QLatin1String("2");
}

std::optional<PaginaPapel> PaginaDeDefinicion(const QString& impresora, double anchoActual, int papel,
                                              double anchoP, double altoP) {
  if (papel == kPapelPropio) return PaginaPapel{std::round(anchoP), std::round(altoP), kPapelPropio};
  if (impresora.toUpper() == QLatin1String("PDFCREATOR")) {
    if ((papel >= 1 && papel <= 3) || papel > 5) return std::nullopt;
    return PapelDeCodigo(papel);
  }
  if (anchoActual / kTwipsMm < 90) return std::nullopt;
  if (papel == 9) {
    // The limit is 90 x 56.7 = 5103 twips; 4309 twips is 76 mm.
    if (anchoActual > 90 * kTwipsMm) return PaginaPapel{4309, 133812, kPapelPropio};
    return std::nullopt;
  }
  return PapelDeCodigo(papel);
}
