#pragma once
// The demo company's documents as their lines are worked from the launcher:
// a launcher option opened on its last document, its fields and its lines
// grid reached as a person reaches them, and the document's lines read back
// with the test's own SQL.
#include <QCoreApplication>
#include <QTableView>

#include "ProgramaDemo.h"
#include "PruebaDemo.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "tests/ZerbatSQL/digitacion/Persona.h"

namespace zbt::test {

// The grid's columns of the sale invoice's lines.
enum { kProducto = 3, kCantidad = 5 };

// A click on a cell of the lines grid (row from 1, as the grid counts; the
// column is the field's position).
inline void ClicCelda(RejillaEsp& r, int fila, int columna) {
  QTableView* t = r.Rejilla();
  const QModelIndex i = r.Celdas().index(fila - 1, columna);
  t->scrollTo(i);
  persona::Clic(t->viewport(), t->visualRect(i).center());
}

// The position of the document's field of that name.
inline int Indice(frmDocumentosES& v, const QString& nombre) {
  for (int i = 0; i < v.Campos().Count(); ++i)
    if (v.campo(i).NombreCampo.compare(nombre, Qt::CaseInsensitive) == 0) return i;
  ADD_FAILURE() << "no field " << nombre.toStdString();
  return 0;
}

// The third party typed into his box of a new document, with Enter.
inline void DigitarTercero(frmDocumentosES& v, const QString& tercero) {
  persona::Clic(persona::Caja(v.campo(Indice(v, "CodTercero"))));
  persona::Escribir(tercero);
  persona::Tecla(Qt::Key_Return);
}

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
