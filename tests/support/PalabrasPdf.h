#pragma once
// The words a PDF prints, with their page and place, as poppler's pdftotext
// reads them: what tests of printed reports compare with what was laid out.
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include "Esperar.h"

namespace zbt::test {

// The standard output of a program run to its end (as long as a loaded
// machine may take).
inline QString EjecutarPrograma(const QString& programa, const QStringList& argumentos) {
  QProcess p;
  p.start(programa, argumentos);
  p.waitForFinished(zbt::test::kEsperaMs);
  return QString::fromUtf8(p.readAllStandardOutput());
}

struct PalabraPdf {
  int pagina;
  QString texto;
  double x, y;  // top-left corner of the word's box, in points
  double x2 = 0, y2 = 0;  // its bottom-right corner
};

// Every word of the PDF; html is where pdftotext writes its layout.
inline QList<PalabraPdf> PalabrasPdf(const QString& pdf, const QString& html) {
  EjecutarPrograma(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), pdf, html});
  QFile f(html);
  f.open(QIODevice::ReadOnly);
  QXmlStreamReader xml(&f);
  QList<PalabraPdf> out;
  int pagina = 0;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("page")) ++pagina;
    if (xml.name() != QLatin1String("word")) continue;
    const double x = xml.attributes().value(QStringLiteral("xMin")).toDouble();
    const double y = xml.attributes().value(QStringLiteral("yMin")).toDouble();
    const double x2 = xml.attributes().value(QStringLiteral("xMax")).toDouble();
    const double y2 = xml.attributes().value(QStringLiteral("yMax")).toDouble();
    out.append({pagina, xml.readElementText(), x, y, x2, y2});
  }
  return out;
}

}  // namespace zbt::test
