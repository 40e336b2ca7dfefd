// The option panels of the documents window on screen (offscreen): one frame
// per panel, shown one at a time, each button answering with its own name
// and index.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "QtPrinters.h"
#include "ZerbatSQL/documents/MarcosOpciones.h"
#include "ZerbatSQL/documents/PanelesDocumentos.h"
#include "platform/ui/Twips.h"

namespace {

// Builds MarcosOpciones over a bare parent widget in each test and drives it through its callback,
// its lookups by name and index, and Mostrar. The expected buttons come from the table that
// PanelesDocumentos returns, so the table and the widgets are checked against each other. The
// parent is declared before the frames, so the frames object is destroyed first.
TEST(MarcosOpciones, CadaBotonRespondeConSuNombreYSuIndice) {
  QWidget banda;
  QStringList pulsados;
  MarcosOpciones marcos(&banda, [&](const QString& nombre, int indice) { pulsados << nombre + ":" + QString::number(indice); });
  ASSERT_EQ(marcos.Count(), 11);
  banda.resize(1200, 400);
  banda.show();
  QStringList esperados;
  for (const PanelDocumentos& p : PanelesDocumentos())
    for (const ControlPanel& c : p.controles) {
      if (c.tipo != TipoControlPanel::Boton) continue;
      SCOPED_TRACE(c.nombre);
      // The name goes in upper case while the callback must answer with the table's own spelling,
      // so the lookup has to ignore case without losing it.
      auto* b = qobject_cast<QPushButton*>(marcos.Control(QString::fromLatin1(c.nombre).toUpper(), c.indice));
      ASSERT_TRUE(b);
      EXPECT_EQ(b->text(), QString::fromUtf8(c.texto));
      // click() does nothing on a disabled button, and cmdAutoLlenar 1 starts disabled: its press
      // would be missing from the list.
      b->setEnabled(true);
      b->click();
      esperados << QString::fromLatin1(c.nombre) + ":" + QString::number(c.indice);
    }
  EXPECT_EQ(pulsados, esperados);
  EXPECT_EQ(marcos.Control("NoEsControl"), nullptr);
  // The name exists with indexes 0 and 1; an index that does not must give null, not a neighbour.
  EXPECT_EQ(marcos.Control("cmdROS", 3), nullptr);
}

TEST(MarcosOpciones, ComoSeConstruyenLosControles) {
  QWidget banda;
  MarcosOpciones marcos(&banda, [](const QString&, int) {});
  EXPECT_EQ(marcos.Marco(0)->title(), "0 - Salidas Mcia");
  EXPECT_EQ(marcos.Marco(10)->title(), "10 - Pedidos Prov");
  EXPECT_FALSE(marcos.Control("cmdAutoLlenar", 1)->isEnabled()) << "disabled from the start";
  EXPECT_TRUE(marcos.Control("cmdAutoLlenar", 0)->isEnabled());
  // The parent is never shown here, so isVisible() would be false everywhere; isHidden() still
  // tells the buttons apart.
  EXPECT_TRUE(marcos.Control("cmdROS", 0)->isHidden()) << "kept off its panel";
  EXPECT_FALSE(marcos.Control("cmdROS", 1)->isHidden());
  auto* caja = qobject_cast<QLineEdit*>(marcos.Control("PtoSal"));
  ASSERT_TRUE(caja);
  QString titulo;
  for (QLabel* l : marcos.Marco(3)->findChildren<QLabel*>())
    if (l->buddy() == caja) titulo = l->text();
  EXPECT_EQ(titulo, "Sale de:");
  auto* estado = qobject_cast<QLabel*>(marcos.Control("LblEstadoTR"));
  ASSERT_TRUE(estado);
  EXPECT_EQ(estado->text(), "No se ha efectuado");
}

TEST(MarcosOpciones, SeMuestraUnPanelALaVez) {
  QWidget banda;
  MarcosOpciones marcos(&banda, [](const QString&, int) {});
  banda.resize(1200, 400);
  banda.show();
  const auto visibles = [&] {
    QList<int> v;
    for (int i = 0; i < marcos.Count(); ++i)
      if (marcos.Marco(i)->isVisible()) v << i;
    return v;
  };
  EXPECT_EQ(visibles(), QList<int>());
  const struct {
    int idx;
    // Each row starts from the state the previous one left: 3 must hide 10, and 11, 255 and -1,
    // outside 0 to 10, must leave nothing shown.
    QList<int> visibles;
  } casos[] = {{10, {10}}, {3, {3}}, {0, {0}}, {11, {}}, {255, {}}, {-1, {}}, {5, {5}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.idx);
    marcos.Mostrar(c.idx);
    EXPECT_EQ(visibles(), c.visibles);
  }
  QGroupBox* m = marcos.Marco(5);
  EXPECT_TRUE(m->title().isEmpty());
  EXPECT_TRUE(m->isFlat());
  const QRect esperado = zbt::ui::twipsRect(240, 60, 0, 2055);
  EXPECT_EQ(m->pos(), esperado.topLeft());
  EXPECT_EQ(m->height(), esperado.height());
  // Ancho may change the width only; the height stays the one converted from twips.
  marcos.Ancho(700);
  EXPECT_EQ(m->width(), 700);
  EXPECT_EQ(m->height(), esperado.height());
}

}  // namespace
