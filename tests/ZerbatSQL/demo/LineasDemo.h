#pragma once
// The demo company's documents as their lines are worked from the launcher:
// a launcher option opened on its last document, and the document's lines
// read back with the test's own SQL.
#include <QCoreApplication>

#include "ProgramaDemo.h"
#include "PruebaDemo.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"

namespace zbt::test {

class LineasDemo : public ProgramaDemo {
 protected:
  // The launcher's option of that title (not its report), on its last
  // document; nothing when no window of documents opened.
  frmDocumentosES* AbrirUltimo(const QString& titulo) {
    const QList<QWidget*> antes = Hijas();
    for (const OpcionLanzador& o : OpcionesDe(*Menu()))
      if (o.titulo == titulo && !o.reporte) Menu()->ModuloN(o.panel)->EnviarClick(o.indice, o.tab);
    QCoreApplication::processEvents();
    frmDocumentosES* v = nullptr;
    for (QWidget* h : Hijas())
      if (!antes.contains(h)) v = qobject_cast<frmDocumentosES*>(h);
    if (v) v->Botones->cmdBD_Click(ComandoBarra::Ultimo);
    return v;
  }
  // The sale lines of document id in their order, each its columns joined
  // by spaces (an SQL list such as "CodProducto, CAST(Cant AS DOUBLE)").
  QString Lineas(const QString& columnas, const QString& id) {
    return sql_->rows("SELECT CONCAT_WS(' ', " + columnas + ") FROM itemssalidas WHERE DocRelacionado = " +
                      zbt::ado::ValorSQL(id) + " ORDER BY Orden")
        .join(" | ");
  }
};

}  // namespace zbt::test
