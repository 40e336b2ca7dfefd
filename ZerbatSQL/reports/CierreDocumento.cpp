// What closes a printed document: the signature block in one of its four
// layouts, with the print stamp and the document's note, and the text of the
// numbering resolution the session's cash box uses for the document's type.
#include <cmath>

#include "ZbtReportes/modelo/ErrorReporte.h"
#include "ZbtReportes/modelo/cReporte.h"
#include "ZbtReportes/salida/cDocumento.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/reports/ZbtImpresora.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "platform/printing/Surface.h"
#include "platform/vb/Format.h"

namespace {
// Millimetres of the built-in layouts, in twips as the page stores them.
float mm(double n) { return static_cast<float>(n * 56.7); }

constexpr double kAltoFirmas = 1418;  // 25 mm, rounded to a whole twip
constexpr double kAltoNota = 1134;    // 20 mm
constexpr double kAnchoNota = 6237;   // 110 mm: the note of the receipt layout
const QString kGracias = QStringLiteral("::: Gracias por su compra :::");

// The two ends of a stroke, in twips and already offset by the margins.
struct Linea {
  double x1, y1, x2, y2;
};
// A null texto means that the entry is not printed; an empty text that is not null would still be
// sent to the document.
struct Leyenda {
  double x, y;
  QString texto;
};
}  // namespace

// Date and time are switched on separately. With the time alone the text starts with "Impreso",
// with both the time follows the date, and with neither the result is empty and no stamp appears.
QString ZbtImpresora::SelloImpresion(const QDateTime& ahora) const {
  QString sello;
  if (Rpt->FechaImpresion) sello = QStringLiteral("Impreso el ") + zbt::vb::Format(ahora.date(), QStringLiteral("dd/mmm/yyyy"));
  if (Rpt->HoraImpresion) {
    if (sello.isEmpty()) sello = QStringLiteral("Impreso");
    sello += QStringLiteral(" a las ") + zbt::vb::Format(ahora, QStringLiteral("hh:mm/ss AMPM"));
  }
  return sello;
}

void ZbtImpresora::ImprimirFirmas() {
  QString sello;
  intentar([&] { sello = SelloImpresion(QDateTime::currentDateTime()); });
  int estilo = 0;
  intentar([&] { estilo = Rpt->EstiloFirmas; });
  // Style 0, which also stands if the setting could not be read, and numbers above 4 print
  // nothing.
  if (estilo < 1 || estilo > 4) return;

  double L = 0, Ld = 0, R = 0;
  // Run once before the layouts and again by espacio, so that the margins are those of the page on
  // which the block lands.
  const auto medidas = [&] {
    intentar([&] { L = Rpt->MargenIzq; });
    intentar([&] { Ld = Doc->MIzq; });
    intentar([&] { R = obj().width() - Rpt->MargenDer; });
  };
  // Layouts 1 and 3 move to a new page when the block does not fit above
  // the bottom margin; the ending page keeps its footer.
  const auto espacio = [&](double H) {
    intentar([&] {
      if (H + yAct + Rpt->MargenInf <= obj().height()) return;
      PiePag();
      InsertarPagina(0);
    });
    medidas();
    xAct = L;
  };
  // Draws from xAct to the right margin, so xAct must stand at the left margin beforehand. It
  // leaves yAct where it was, and the lines and captions that follow count from the same top.
  const auto marco = [&](double H) {
    intentar([&] {
      double esquina = 10;
      Doc->Marco(obj().width() - xAct - Rpt->MargenDer, H, &esquina, xAct, yAct, 1, 0, 0, 1, 0);
    });
  };
  const auto lineas = [&](std::initializer_list<Linea> l) {
    for (const Linea& x : l) intentar([&] { Doc->ImprimirLinea(x.x1, x.y1, x.x2, x.y2, 1, 0, 0, 1, 0); });
  };
  const auto leyendas = [&](std::initializer_list<Leyenda> l) {
    for (const Leyenda& x : l)
      if (!x.texto.isNull()) intentar([&] { Doc->ImprimirTexto(x.texto, x.x, x.y, QStringLiteral("F1"), 8); });
  };
  // BucleReporte refreshes TextoNota before it moves to the next record, so a group closed later
  // still gets the note of its own last record.
  const auto nota = [&](const QString& titulo, double ancho) {
    intentar([&] {
      ImprimirParrafo(L + mm(2), yAct + mm(2), titulo + TextoNota, 0, ancho, 5, 1, QStringLiteral("F3"), 9);
    });
  };
  // The signing area of layouts 1 and 3; the stamp, when given, in its corner.
  const auto firmas = [&](const QString& estampa) {
    const double Y = yAct, H = kAltoFirmas;
    marco(H);
    lineas({{L + mm(102), Y, Ld + mm(102), Y + H},
            {R - mm(7), Y + H - mm(7), L + mm(109), Y + H - mm(7)},
            {L + mm(102), Y + mm(18), L, Y + mm(18)},
            {L + mm(51), Y + mm(18), Ld + mm(51), Y + H}});
    // An empty stamp is turned into a null one so that leyendas passes over it; layout 1 relies on
    // this by giving none.
    leyendas({{L + mm(5), Y + mm(1), estampa.isEmpty() ? QString() : estampa},
              {L + mm(106), Y + mm(2), QStringLiteral("Firma y Sello")},
              {L + mm(2), Y + mm(20), QStringLiteral("Elaborado por:")},
              {L + mm(53), Y + mm(20), QStringLiteral("Aprobado por:")},
              {L + mm(109), Y + mm(20), QStringLiteral("C.C. o NIT.")}});
  };

  // Layouts 2 and 4 do not call espacio, so their margins come from here, and they print on the
  // current page whatever room is left.
  medidas();
  switch (estilo) {
    case 1:
      espacio(kAltoFirmas);
      firmas({});
      break;
    case 2: {
      xAct = L;
      const double Y = yAct, H = kAltoNota;
      marco(H);
      lineas({{L + mm(115), Y, Ld + mm(115), Y + H}, {R - mm(5), Y + H - mm(6), L + mm(120), Y + H - mm(6)}});
      // The note starts 2 mm in and is 110 mm wide, ending at 112 mm, short of the divider at 115
      // mm.
      if (HayNota) nota(QStringLiteral("Nota: "), kAnchoNota);
      leyendas({{L + mm(120), Y + mm(2), QStringLiteral("Fecha:       ")},
                {L + mm(120), Y + mm(15), QStringLiteral("Recibido por:")}});
      break;
    }
    // The note box and the signing block ask for room separately, so the note may close one page
    // and the signatures open the next.
    case 3:
      if (HayNota) {
        espacio(kAltoNota);
        marco(kAltoNota);
        double ancho = 0;
        // Measured after espacio, which may have renewed L. Of the 6 mm taken off, 2 mm lie to the
        // left of the text and 4 mm to the right.
        intentar([&] { ancho = obj().width() - L - Rpt->MargenDer - mm(6); });
        nota(QStringLiteral("Observaciones: "), ancho);
        // Moves below the note box plus a gap of 2 mm: from 5000 to 6247.4. Without it the signing
        // block would be drawn over the note.
        yAct = kAltoNota + yAct + mm(2);
      }
      espacio(kAltoFirmas);
      firmas(sello);
      break;
    case 4: {
      xAct = L;
      const double Y = yAct;
      double centro = 0;
      intentar([&] { centro = (obj().width() - obj().textWidth(kGracias)) / 2; });
      lineas({{L + mm(5), Y + mm(10), L + mm(55), Y + mm(10)}});
      leyendas({{L + mm(5), Y + mm(11), QStringLiteral("Firma cliente:")},
                {L + mm(5), Y + mm(14), sello.isEmpty() ? QString() : sello},
                {centro, Y + mm(18), kGracias},
                {L, Y + 25 * 56.7, QStringLiteral(" ")}});
      break;
    }
    default:
      break;
  }
}

// Prints at yAct and leaves it below the last line, which is why the callers in BucleReporte run
// it before ImprimirFirmas. A failed query or a missing resolution is told through Mensaje and
// prints nothing.
void ZbtImpresora::mImprimirResolucion(int NS) {
  const zbt::report::cSeccion& S = Seccion(NS);
  if (!S.ImprimirResolucion) return;
  // Reached only when the section asks for the resolution, so reports without one may run with no
  // FuenteDoc.
  if (!FuenteDoc) throw zbt::report::ErrorReporte(91, QStringLiteral("Variable de objeto no establecida (FuenteDoc)"));
  if (!FuenteDoc->ManejaResoluciones()) return;
  const QString tipo = rsDatos->value(QStringLiteral("TipoDocumento")).toString();
  // The resolution must match the document's type and be assigned to the active cash box through
  // cajas_res. A null type is compared as empty text.
  const QString sql = QStringLiteral(
                          "SELECT r.* FROM resoluciones r JOIN cajas_res cr ON r.ID = cr.CodRes WHERE r.TipDoc = %1 "
                          "AND cr.CodCaja = %2;")
                          .arg(zbt::ado::ValorSQL(tipo.isNull() ? QStringLiteral("") : tipo))
                          .arg(sesion_.CajaActiva);
  const auto rs = ed_.OpenRS(sql, 1, 3, false, true);
  if (!rs) {
    Mensaje(QStringLiteral("Ocurrio un error mientras consultaba la tabla [resoluciones]"));
    return;
  }
  if (rs->recordCount() == 0) {
    Mensaje(QStringLiteral("No se puede Imprimir Resolucion"));
    return;
  }
  QStringList lineas;
  for (const char* columna : {"ResolucionL1", "ResolucionL2", "ResolucionL3"}) {
    const QVariant v = rs->value(QString::fromLatin1(columna));
    lineas << (v.isValid() && !v.isNull() ? v.toString() : QString());
  }
  obj().setFontSize(8);
  // A placeholder is the column's name between braces, in any letter case;
  // one whose column is Null (or that names no column) stays as written.
  const auto& campos = rs->fields();
  // Columns are applied in their order on the same lines, so a value that itself contains the
  // placeholder of a later column gets that one filled in too.
  for (int c = 0; c < campos.size(); ++c) {
    const QVariant v = rs->value(c);
    if (!v.isValid() || v.isNull()) continue;
    const QString marca = QLatin1Char('{') + campos[c].name + QLatin1Char('}');
    const QString valor = zbt::vb::Format(v);
    for (QString& linea : lineas) linea.replace(marca, valor, Qt::CaseInsensitive);
  }
  for (const QString& linea : lineas) {
    // An empty or Null line is passed over before yAct moves, so it leaves no gap.
    if (linea.isEmpty()) continue;
    ImprimirParrafo(Rpt->MargenIzq, yAct, linea, 2, S.Ancho, 10, 0, {}, 8);
    yAct = Doc->CurrentY() + PasoLinea;
  }
}
