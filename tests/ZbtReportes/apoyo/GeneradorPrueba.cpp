/*
 * Prepares an output document and writes a grouped product listing into it. documentoBase supplies
 * fonts, header, margins and a first page; generar then adds the logo, the printer and the record
 * set before it draws, and leaves the page count and the cancel state in the Generacion it was
 * given.
 */
#include "tests/ZbtReportes/apoyo/GeneradorPrueba.h"

#include <QImage>
#include <QPainter>

#include "ZbtReportes/vista/VistaDocumento.h"
#include "tests/ZbtReportes/apoyo/RegistrosPrueba.h"

namespace zbt::report::prueba {

std::shared_ptr<cDocumento> documentoBase(const QString& titulo) {
  auto doc = std::make_shared<cDocumento>();
  VistaDocumento::acompanar(*doc);  // as the report control does for every new document
  auto fuentes = std::make_shared<Fuentes>();
  fuentes->Add(QStringLiteral("F1; Arial; Normal; TrueType"));
  fuentes->Add(QStringLiteral("F2; Arial; Bold; TrueType"));
  fuentes->Add(QStringLiteral("F4; Arial; Normal; TrueType"));
  doc->Fonts = fuentes;
  auto encabezado = std::make_shared<EncPie>();
  encabezado->Add(QStringLiteral("{Titulo}; 2; 0; ; 0; 0; F2; 14"), QStringLiteral("E1"),
                  QStringLiteral("TEXTO; ALIN; ANCHO; FORMATO; POSX; POSY; FUENTE; TAMAÑO"));
  encabezado->Add(QStringLiteral("@LINEA"), QStringLiteral("E2"), QStringLiteral("TEXTO"));
  doc->EncP = encabezado;
  doc->Titulo = titulo;
  // There are 56.7 units to the millimetre, so 15 gives 850.5 and the 25 of the top margin gives
  // 1417.5.
  doc->MIzq = doc->MDer = doc->MInf = 15 * 56.7;
  doc->MSup = 25 * 56.7;
  doc->VerEncab = true;
  doc->Numeracion = true;
  doc->EstiloEncabezado = 0;
  doc->FuenteSize = 10;
  doc->getPaginas().Add();
  return doc;
}

namespace {
QImage logo() {
  QImage imagen(60, 60, QImage::Format_RGB32);
  imagen.fill(Qt::white);
  QPainter p(&imagen);
  p.setBrush(Qt::darkBlue);
  p.drawEllipse(5, 5, 50, 50);
  return imagen;
}
}  // namespace

void generar(cDocumento& doc, const std::shared_ptr<printing::Printer>& impresora, Generacion& g) {
  doc.CargarImagen(logo(), QStringLiteral("Logo"));
  doc.PrepararSalida(impresora, g.destino, g.registros);
  // A single row whose field name matches the {Titulo} of the first header line.
  doc.setRsRpt(std::make_shared<RegistrosPrueba>(QStringList{QStringLiteral("Titulo")},
                                                 QList<QVariantList>{{doc.Titulo}}));
  doc.Lienzo();
  // Read after Lienzo, this is where the body starts on the first page; each new page goes back to
  // it.
  const double arriba = doc.CurrentY();
  const double limite = impresora->height() - doc.MInf;
  const double x = doc.MIzq;
  const double derecha = impresora->width() - doc.MDer;
  for (int i = 1; i <= g.registros; ++i) {
    // With groups of 10, records 1, 11 and 21 open groups 1, 2 and 3. The group size must not be
    // zero, as it divides here.
    if ((i - 1) % g.registrosPorGrupo == 0) {
      const int grupo = (i - 1) / g.registrosPorGrupo + 1;
      doc.ImprimirTexto(QStringLiteral("Grupo %1").arg(grupo), x, doc.CurrentY(), QStringLiteral("F2"), 11);
      doc.AddOutline(QStringLiteral("G%1").arg(grupo), QStringLiteral("Grupo %1").arg(grupo));
    }
    // Kept so that the amount lands on the same line as the product, whatever the first text does
    // to CurrentY.
    const double y = doc.CurrentY();
    doc.ImprimirTexto(QStringLiteral("Producto %1").arg(i), x + 283.5, y, QStringLiteral("F1"), 10);
    doc.ImprimirTexto(QString::number(i * 1250), x + 6000, y, QStringLiteral("F1"), 10);
    if (i % g.registrosPorGrupo == 0) {
      // The rule lies half a millimetre below the last line, and the next group starts 2
      // millimetres below it.
      doc.ImprimirLinea(x, doc.CurrentY() + 28.35, derecha, doc.CurrentY() + 28.35);
      doc.setCurrentY(doc.CurrentY() + 113.4);
    }
    // The break comes 400 units, about 7 millimetres, before the bottom margin. The last record
    // never causes one, so the report does not end on an empty page.
    if (doc.CurrentY() > limite - 400 && i < g.registros) {
      doc.AddPage();
      doc.setCurrentY(arriba);
    }
    doc.StatusCarga(i, g.cancelado);
    if (g.cancelado) break;
  }
  // Also reached after a cancelled run, so the load is closed and the pages are counted in both
  // cases.
  doc.StatusCarga(g.registros, g.cancelado, true);
  g.paginas = doc.getPaginas().Count();
}

}  // namespace zbt::report::prueba
