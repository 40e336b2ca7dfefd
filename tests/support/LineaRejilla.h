#pragma once
// A line typed into the new row of an editable grid as a user types it:
// the row added, each cell chosen and its text typed key by key (into the
// cell's editor once one opens, closed with Enter), then the row stored.
// Header only; the test program links the controls area.
#include <QCoreApplication>
#include <QTest>
#include <utility>
#include <vector>

#include "ZerbatSQL/controls/RejillaEsp.h"

namespace zbt::test {

// False when the grid refuses to store the row.
inline bool TeclearLinea(RejillaEsp& r, const std::vector<std::pair<int, QString>>& celdas) {
  r.BtRej_Click(0);
  const int fila = r.Celdas().Rows() - 1;
  for (const auto& [columna, texto] : celdas) {
    r.Rejilla()->setCurrentIndex(r.Celdas().index(fila - 1, columna));
    for (QChar ch : texto) {
      QWidget* w = r.EditorAbierto() ? static_cast<QWidget*>(r.EditorAbierto()) : r.Rejilla();
      QTest::keyClick(w, ch.toLatin1());
    }
    if (r.EditorAbierto()) QTest::keyClick(r.EditorAbierto(), Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  return r.Guardar(fila);
}

}  // namespace zbt::test
