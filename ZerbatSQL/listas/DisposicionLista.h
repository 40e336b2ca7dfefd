#pragma once
// The pick list's columns and sizes in twips, apart from the widgets: the
// width list "800;4000" read as the window always read it, the grid's height
// by its rows, each column's display format and alignment by its type, and
// the text a cell shows.
#include <QString>
#include <QVariant>
#include <QVector>
#include <Qt>

// What the width list gives the grid's first columns.
struct AnchosColumnas {
  // Per column from 0 (at most the first eleven): its width, and whether it is hidden.
  QVector<int> ancho;
  QVector<bool> oculta;
  int total = 0;   // the widths added up
  int NumCol = 0;  // entries of the list: bounds the search column's move to the right
};

// Digits build the width of the current entry, ";" closes it (a 0 closed so
// hides its column), anything else is ignored. The entry after the last ";"
// sets its column's width even when 0, without hiding it; the columns after
// the list, up to the eleventh, are hidden. Entries past the eleventh are
// not read. columnas: how many columns the grid has.
AnchosColumnas LeerAnchosColumnas(const QString& AncColS, int columnas);

// 250 twips a row plus 200, counting at most 16 rows, so the window stays
// on the screen whatever the number of rows.
int AltoRejilla(qint64 filas);

// How a column shows its values: a format of platform/vb's Format ("" for
// the value's own text) and an alignment.
struct FormatoColumna {
  QString formato;
  Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter;
};

// By the field's type code: amounts "Standard" to the right, doubles
// "###,###" to the right, everything else to the left as it is; a field
// whose name begins with "FECHA" in any case shows "Medium Date", centred.
FormatoColumna FormatoPorTipo(const QString& nombre, int tipo);

// The text a cell shows: Null as "", otherwise the value under the format.
QString TextoCelda(const QVariant& valor, const QString& formato = QString());
