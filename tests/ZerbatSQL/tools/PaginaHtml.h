/*
 * Runs python3 on a saved page and turns the JSON it prints into plain structures that a test can
 * compare. The embedded script walks the tags once and prints one object with titles, rows and
 * texts, which LeerPagina copies member by member. A timeout or a nonzero exit code is recorded as
 * a test failure, but the function still returns; output that is not JSON then gives empty lists.
 */
#pragma once
// A written page as python3's HTML parser reads it: the column titles, and
// per table row its cells' texts, the alignment of each cell and the picture
// link with its alternative text; and the texts outside the table.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include "Esperar.h"

namespace zbt::test {

// alineacion gets one entry per div met inside a cell, so it matches celdas by index only while
// every cell holds exactly one div.
struct FilaPagina {
  QStringList celdas;
  QStringList alineacion;
  QString imagen, alterna;
};

struct PaginaLeida {
  QStringList titulos;
  QList<FilaPagina> filas;
  QStringList textos;
};

inline PaginaLeida LeerPagina(const QString& ruta) {
  // cur, cell and th are None outside their element, and that decides where a piece of text goes.
  // A row without td cells, such as the heading row, is dropped. Reading as ASCII makes a page
  // with any other byte end the script with an error.
  static const char* kLector = R"(
import sys, json
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(s):
        super().__init__(convert_charrefs=True)
        s.rows, s.titles, s.texts, s.cur, s.cell, s.th = [], [], [], None, None, None
    def handle_starttag(s, tag, attrs):
        a = dict(attrs)
        if tag == 'tr': s.cur = {'cells': [], 'align': [], 'img': None, 'alt': None}
        elif tag == 'td': s.cell = ''
        elif tag == 'th': s.th = ''
        elif tag == 'img' and s.cur is not None: s.cur['img'], s.cur['alt'] = a.get('src'), a.get('alt')
        elif tag == 'div' and s.cell is not None: s.cur['align'].append(a.get('align'))
    def handle_endtag(s, tag):
        if tag == 'td' and s.cell is not None: s.cur['cells'].append(s.cell); s.cell = None
        elif tag == 'th' and s.th is not None: s.titles.append(s.th); s.th = None
        elif tag == 'tr' and s.cur is not None:
            if s.cur['cells']: s.rows.append(s.cur)
            s.cur = None
    def handle_data(s, d):
        if s.cell is not None: s.cell += d
        elif s.th is not None: s.th += d
        elif d.strip(): s.texts.append(d)
p = P()
p.feed(open(sys.argv[1], encoding='ascii', newline='').read())
p.close()
print(json.dumps({'titles': p.titles, 'rows': p.rows, 'texts': p.texts}))
)";
  QProcess python;
  python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(kLector), ruta});
  EXPECT_TRUE(python.waitForFinished(zbt::test::kEsperaMs));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const QJsonObject o = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
  PaginaLeida p;
  for (const auto& t : o.value(QStringLiteral("titles")).toArray()) p.titulos << t.toString();
  for (const auto& t : o.value(QStringLiteral("texts")).toArray()) p.textos << t.toString();
  for (const auto& r : o.value(QStringLiteral("rows")).toArray()) {
    const QJsonObject f = r.toObject();
    FilaPagina fila;
    for (const auto& c : f.value(QStringLiteral("cells")).toArray()) fila.celdas << c.toString();
    for (const auto& c : f.value(QStringLiteral("align")).toArray()) fila.alineacion << c.toString();
    // A row without a picture carries null here, which toString() turns into an empty text.
    fila.imagen = f.value(QStringLiteral("img")).toString();
    fila.alterna = f.value(QStringLiteral("alt")).toString();
    p.filas << fila;
  }
  return p;
}

}  // namespace zbt::test
