#pragma once
// Drives the pick-list window (OrigenFilas) that the code under test opens
// modally, as a user does: arm a watch before the call, and once the window
// shows, what it shows is noted and the action runs on it (keys through
// QTest on its grid). The watch ends with its object, so a list that never
// opens is told by vista().mostrada.
//
//   auto lista = zbt::test::ElegirEnLista(1);   // the second row, with Enter
//   EXPECT_TRUE(ElegirVendedor(ed_, SesionActual(), codigo, ""));
//   EXPECT_TRUE(lista.vista().mostrada);
#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "ZerbatSQL/listas/DisposicionLista.h"
#include "ZerbatSQL/listas/OrigenFilas.h"

namespace zbt::test {

// The pick list as it opened.
struct ListaVista {
  bool mostrada = false;
  QString titulo;            // its caption
  QString sql;               // the statement of its rows ("" for none)
  QStringList columnas;      // field names
  QList<QStringList> filas;  // every row's values as text, Null as ""
  int filaActual = -1;       // the current row
  QString estado;            // the status line
  QString Tag;
};

class EnLista {
 public:
  using Accion = std::function<void(OrigenFilas& ventana, QTableView& rejilla)>;

  explicit EnLista(Accion accion) : vista_(std::make_shared<ListaVista>()), reloj_(std::make_unique<QTimer>()) {
    reloj_->setInterval(5);
    QObject::connect(reloj_.get(), &QTimer::timeout, [vista = vista_, accion, reloj = reloj_.get()] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* lista = qobject_cast<OrigenFilas*>(w);
        if (!lista || !lista->isVisible()) continue;
        reloj->stop();
        Anotar(*lista, *vista);
        lista->grdOrigen()->setFocus();
        accion(*lista, *lista->grdOrigen());
        return;
      }
    });
    reloj_->start();
  }
  EnLista(EnLista&&) = default;

  const ListaVista& vista() const { return *vista_; }

 private:
  static void Anotar(OrigenFilas& w, ListaVista& v) {
    v.mostrada = true;
    v.titulo = w.windowTitle();
    v.estado = w.LblEstado()->text();
    v.Tag = w.Tag;
    if (!w.datOrigen || !w.datOrigen->isOpen()) return;
    auto& rs = *w.datOrigen;
    v.sql = rs.source();
    for (const auto& f : rs.fields()) v.columnas << f.name;
    for (qint64 r = 0; r < rs.recordCount(); ++r) {
      QStringList fila;
      for (int c = 0; c < rs.fieldCount(); ++c) fila << TextoCelda(rs.valueAt(r, c));
      v.filas << fila;
    }
    v.filaActual = int(rs.currentIndex());
  }

  std::shared_ptr<ListaVista> vista_;
  std::unique_ptr<QTimer> reloj_;
};

// The row (from 0, among the rows shown) chosen with Enter; -1 gives up with Escape.
inline EnLista ElegirEnLista(int fila) {
  return EnLista([fila](OrigenFilas&, QTableView& rejilla) {
    if (fila < 0) {
      QTest::keyClick(&rejilla, Qt::Key_Escape);
      return;
    }
    const int col = std::max(rejilla.currentIndex().column(), 0);
    rejilla.setCurrentIndex(rejilla.model()->index(fila, col));
    QTest::keyClick(&rejilla, Qt::Key_Return);
  });
}

}  // namespace zbt::test
