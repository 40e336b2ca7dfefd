// The container browser of the real main window, as GERENTE meets it on the
// demo company: found by the beginning of the code ("%" and "_" are letters
// of a code), its document groups listed and sorted, the rows of the sales
// representative in blue, the transfer run with its log shown, the
// container's report printed to the PDF printer, and the menu showing the
// living window again.
#include <QAction>
#include <QDir>
#include <QTreeWidget>

#include "tests/ZerbatSQL/demo/ProgramaDemo.h"
#include "ZerbatSQL/containers/frmContenedor.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "ZerbatSQL/reports/RegistroReportes.h"
#include "libs/ZbtModulo/cModulo.h"
#include "tests/ZerbatSQL/reports/EnImpresion.h"
#include "tests/support/PalabrasPdf.h"

namespace zbt::test {
namespace {

class ContenedoresDemo : public ProgramaDemo {
 protected:
  void SetUp() override {
    ProgramaDemo::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    RegistrarVentanasReportes();  // the print options, as the start-up registers them
    // Codes holding the search's own wildcards, and a shipment of the sales
    // representative (the blue rows).
    Preparar({"INSERT INTO contenedores (Salida, Fecha, Tipo, TasaCambio, PtoDestino) VALUES ('A%1', NOW(), 'COMPLETO', 1, 1), "
              "('A_2', NOW(), 'COMPLETO', 1, 1), ('AX3', NOW(), 'COMPLETO', 1, 1)",
              "INSERT INTO terceros (IdTercero, Nombre, Codigo) VALUES ('REP', 'Representante de ventas', 'REP')",
              "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Fecha, CodTercero, Tercero2, Contenedor, "
              "Puesto, Orden) VALUES ('DEMO-SB-0009', 'SB', '9', NOW(), '43222111C', 'REP', 'IMP-2401', 0, 0)",
              "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, UndEmp, CostoUS, M1, M2, M3) "
              "VALUES ('DEMO-SB-0009-1', 'DEMO-SB-0009', 1, 'HER001', 2, 6, 8.5, 30, 20, 15)"});
  }
  frmContenedor* Abrir() {
    QAction* menu = principal_->Menu(QStringLiteral("mnuConte"));
    EXPECT_TRUE(menu);
    if (!menu) return nullptr;
    menu->trigger();
    QList<frmContenedor*> abiertas;
    for (QWidget* w : Hijas())
      if (auto* v = qobject_cast<frmContenedor*>(w)) abiertas << v;
    EXPECT_EQ(abiertas.size(), 1);
    return abiertas.value(0);
  }
  QStringList Buscar(frmContenedor& v, const QString& texto) {
    v.txtConte->clear();
    QTest::keyClicks(v.txtConte, texto);
    QTest::keyClick(v.txtConte, Qt::Key_Return);
    QStringList codigos;
    QTreeWidgetItem* raiz = v.tv->topLevelItem(0);
    for (int i = 0; i < raiz->childCount(); ++i) codigos << raiz->child(i)->text(0);
    return codigos;
  }
  QTreeWidgetItem* Grupo(frmContenedor& v, const QString& conte, const QString& grupo) {
    QTreeWidgetItem* raiz = v.tv->topLevelItem(0);
    for (int i = 0; i < raiz->childCount(); ++i)
      if (raiz->child(i)->text(0) == conte)
        for (int j = 0; j < raiz->child(i)->childCount(); ++j)
          if (raiz->child(i)->child(j)->text(0) == grupo) return raiz->child(i)->child(j);
    return nullptr;
  }
  // The list's rows: the first column, and "*" for a blue one.
  static QStringList Filas(const QTreeWidget& lista) {
    QStringList f;
    for (int i = 0; i < lista.topLevelItemCount(); ++i) {
      const QTreeWidgetItem* it = lista.topLevelItem(i);
      f << it->text(0) + QLatin1Char(' ') + it->text(1) +
               (it->foreground(0).color() == QColor(Qt::blue) ? QStringLiteral(" *") : QString());
    }
    return f;
  }
};

TEST_F(ContenedoresDemo, BuscaListaTrasladaEImprime) {
  Entrar(QStringLiteral("GERENTE"));
  frmContenedor* v = Abrir();
  ASSERT_TRUE(v);
  EXPECT_EQ(v->windowTitle(), "Contenedor");

  // The search is a prefix of the code as typed: "%" and "_" match only themselves.
  const struct {
    const char* texto;
    QStringList codigos;
  } busquedas[] = {{"A%", {"A%1"}}, {"A_", {"A_2"}}, {"A", {"A%1", "AX3", "A_2"}}, {"ZZ", {}}, {"imp-240", {"IMP-2401", "IMP-2402"}}};
  for (const auto& b : busquedas) {
    const QStringList hallados = Buscar(*v, QString::fromLatin1(b.texto));
    EXPECT_EQ(hallados, b.codigos) << b.texto << ": " << hallados.join('|').toStdString();
  }
  EXPECT_EQ(v->txtConte->text(), "IMP-240");

  // The shipments, the representative's in blue.
  v->NodoClick(Grupo(*v, "IMP-2401", "GuiasEnv"));
  EXPECT_EQ(v->Contenedor().IdConte(), "IMP-2401");
  EXPECT_EQ(Filas(*v->Lista).size(), 3);
  EXPECT_EQ(Filas(*v->Lista).filter(" *"), QStringList{"SB 9 *"});

  // Trasladar: the TR entries made, the log opened with its program.
  dialogos().answer(ui::Answer::Ok, "Proceso terminado").openWith(true);
  v->OpcionBarra(QStringLiteral("Trasladar"));
  ASSERT_EQ(dialogos().openedWithProgram().size(), 1);
  EXPECT_TRUE(dialogos().openedWithProgram().first().contains("SALIDA_IMP-2401"));
  v->NodoClick(Grupo(*v, "IMP-2401", "Traslados"));
  // The shipment ordered first (the representative's) took the first number.
  QStringList traslados = Filas(*v->Lista);
  traslados.sort();
  EXPECT_EQ(traslados, (QStringList{"TR 1 *", "TR 2", "TR 3"}));

  // Imprimir: the container's report on the PDF printer.
  FijarImpresoraActual(QStringLiteral("PDFCreator"));
  const QDir pdfs(QDir(RutaApp()).filePath(QStringLiteral("PDF")));
  const QStringList antes = pdfs.entryList({QStringLiteral("*.pdf")});
  {
    EnImpresion impresion(true);
    v->OpcionBarra(QStringLiteral("Imprimir"));
    EXPECT_TRUE(impresion.mostrada);
  }
  FijarImpresoraActual({});
  QStringList nuevos = pdfs.entryList({QStringLiteral("*.pdf")});
  for (const QString& a : antes) nuevos.removeAll(a);
  ASSERT_EQ(nuevos.size(), 1) << Textos().join(" | ").toStdString();
  const QString texto = EjecutarPrograma(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfs.filePath(nuevos.first()), "-"});
  for (const char* palabra : {"Contenedor (comercial)", "IMP-2401", "BUENAVENTURA", "3,950.00"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(palabra))) << palabra << "\n" << texto.toStdString();

  // The menu again: the same window, still on its container.
  EXPECT_EQ(Abrir(), v);
  EXPECT_EQ(v->Contenedor().IdConte(), "IMP-2401");
}

}  // namespace
}  // namespace zbt::test
