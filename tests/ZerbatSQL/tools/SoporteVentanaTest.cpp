// The support window end to end, opened by its command on a scratch company
// (first server) with the configuration database on the second server: the
// forms list by company type, export by double-click, files dropped on the
// list and on the tree, deletion through the bin after the supervisor's
// authorisation, and the report tree.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "ZerbatSQL/tools/SoporteTecnico.h"
#include "ZerbatSQL/tools/frmSoporte.h"
#include "PruebaSoporte.h"

using zbt::ui::Answer;


namespace {

// Fixture that opens the support window on known configuration rows and keeps it in v_. The
// helpers read its list and tree as plain text, so a test compares what the user would see, while
// Config() reads what was really stored.
class VentanaSoporte : public zbt::test::PruebaSoporte {
 protected:
  QString etiqueta() const override { return QStringLiteral("vsop"); }
  void SetUp() override {
    PruebaSoporte::SetUp();
    // Opening the window needs both databases, so nothing below may run after a base set-up that
    // skipped or failed.
    if (IsSkipped() || HasFatalFailure()) return;
    RegistrarVentanaSoporte();
    // These are the supervisor's name and password that the deletion tests type when the bin asks
    // for authorisation.
    Preparar({"UPDATE usuarios SET Password = PASSWORD('clave'), Nivel = 5 WHERE IdUsuario = 'root'"});
    // Menu and report tables are emptied first so that tree and counts depend on these rows alone.
    // The company counts as type 2: of the six-character form codes only 011012 is listed, 010103
    // is left out because its Usos is '1', and C0102, with DistinguirTE set, looks for reports of
    // RPTVTA2 instead of RPTVTA.
    Remoto({"DELETE FROM menu", "DELETE FROM menup", "DELETE FROM rpts350",
            "INSERT INTO forms350 (CodForm, Titulo, Fecha, Nota, form) VALUES "
            "('01101', 'Clientes', '2024-05-01', 'n1', '[GENERAL]\r\nTitulo=Clientes\r\nNota=n1'), "
            "('011011', 'Tipo uno', '2024-05-01', 'n', 'x'), ('011012', 'Tipo dos', '2024-05-01', 'n', 'y'), "
            "('01101X', 'Letra', '2024-05-01', 'n', 'z')",
            "INSERT INTO menu (IdItem, CodForm, Titulo, Tipo, NombreRpt) VALUES "
            "('01', NULL, 'Inventario', 'MOD', NULL), ('0101', NULL, 'Movimientos', 'TAB', NULL), "
            "('010101', 'C0101', 'Entradas', 'FRM', 'RPTINV'), ('010102', 'C0102', 'Ventas', 'rpt', 'RPTVTA'), "
            "('010103', 'C0103', 'Otro tipo', 'FRM', 'RPTOTRO')",
            "INSERT INTO menup (CodForm, DistinguirTE, Usos) VALUES ('C0101', 0, '1,2'), ('C0102', -1, '2'), "
            "('C0103', 0, '1')",
            "INSERT INTO rpts350 (ID, NombreBase, Titulo, rpt) VALUES ('R1', 'RPTINV', 'Kardex', "
            "'[GENERAL]\r\nNombreBase=RPTINV\r\nTituloMenu=Kardex ñ¬'), ('R2', 'RPTVTA2', 'Ventas del tipo', 'v'), "
            "('R3', 'RPTVTA', 'Sin tipo', 'w')"});
    mnuAct_Click(anfitrion_, ed_, 0, nombreConfiguracion());
    // Fatal, because v_ is taken from the first window shown and every test goes through it.
    ASSERT_EQ(anfitrion_.mostradas.size(), 1u);
    v_ = qobject_cast<frmSoporte*>(anfitrion_.mostradas[0].get());
    ASSERT_NE(v_, nullptr);
    v_->resize(900, 600);
    v_->show();
  }

  // Gives code, title and note in the order shown; column 2 is left out of the comparison.
  QStringList Lista() const {
    QStringList t;
    for (int i = 0; i < v_->LstForms()->topLevelItemCount(); ++i) {
      const auto* it = v_->LstForms()->topLevelItem(i);
      t << it->text(0) + "|" + it->text(1) + "|" + it->text(3);
    }
    return t;
  }
  // Double-click and bin both act on the current item, so it is set here. The assertion returns
  // from this helper only, not from the test that called it.
  void Seleccionar(const QString& codigo) {
    const auto items = v_->LstForms()->findItems(codigo, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    v_->LstForms()->setCurrentItem(items[0]);
  }
  // Files dropped from the file manager onto a view, as Qt delivers them.
  void Soltar(QWidget* destino, const QStringList& rutas) {
    // sendEvent delivers at once, so this local object outlives both events that point to it, and
    // dialogs raised by the drop must already have their answers. Callers pass the viewport, which
    // is where Qt's item views receive drops.
    QMimeData datos;
    QList<QUrl> urls;
    for (const QString& r : rutas) urls << QUrl::fromLocalFile(r);
    datos.setUrls(urls);
    QDragEnterEvent entra(QPoint(10, 10), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(destino, &entra);
    QDropEvent e(QPointF(10, 10), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(destino, &e);
  }
  QStringList Hijos(const QString& clave) const {
    QStringList t;
    // An unknown key gives no node and so an empty list, which fails the comparison instead of
    // crashing.
    const QTreeWidgetItem* n = v_->ObtenerNodo(clave);
    for (int i = 0; n && i < n->childCount(); ++i) t << frmSoporte::ClaveNodo(n->child(i)) + "=" + n->child(i)->text(0);
    return t;
  }
  frmSoporte* v_ = nullptr;
};

TEST_F(VentanaSoporte, TheFormsListFollowsTheCompanyTypeAndADoubleClickWritesTheDefinition) {
  EXPECT_EQ(Lista(), (QStringList{"01101|Clientes|n1", "011012|Tipo dos|n"}));
  Seleccionar("01101");
  dialogos().openWith(true);
  // The signal is emitted directly, which spares the test from working out the row's position for
  // a mouse event.
  emit v_->LstForms()->itemDoubleClicked(v_->LstForms()->currentItem(), 0);
  const QString ruta = QDir(RutaApp()).filePath("FormsBD/11/01101.txt");
  EXPECT_EQ(dialogos().openedWithProgram(), QStringList{ruta});
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("[GENERAL]\r\nTitulo=Clientes\r\nNota=n1"));
}

TEST_F(VentanaSoporte, DroppedFilesInsertOrReplaceRowsAndStopAtOneWithoutItsVariables) {
  const QStringList rutas = {archivo("0101Z.txt", "[GENERAL]\nTitulo=O'Neil\nNota=nota; --\n"),
                             archivo("01101.txt", "[GENERAL]\nTitulo=Clientes nuevos\nNota={X}\n"),
                             archivo("01107.txt", "[GENERAL]\nTitulo=sin nota\n"),
                             archivo("01108.txt", "[GENERAL]\nTitulo=nunca\nNota=n\n")};
  dialogos().answer(Answer::Ok, QStringLiteral("Es necesario definir las Variables Titulo y Nota en la Seccion General"));
  Soltar(v_->LstForms()->viewport(), rutas);
  // 0101Z stands last although its code sorts before 01101: a new row is added at the end of the
  // list, while a replaced row is updated in its place.
  EXPECT_EQ(Lista(), (QStringList{"01101|Clientes nuevos|{X}", "011012|Tipo dos|n", "0101Z|O'Neil|nota; --"}));
  EXPECT_EQ(Config("SELECT CONCAT(Titulo, '|', Nota) FROM forms350 WHERE CodForm = '0101Z'"), "O'Neil|nota; --");
  EXPECT_EQ(Config("SELECT COUNT(*) FROM forms350 WHERE CodForm IN ('01107', '01108')"), "0");

  // After dragging the bin, files dropped on the list are not stored.
  v_->IniciarArrastre(frmSoporte::kPapelera);
  dialogos().answer(Answer::Ok, QStringLiteral("La opcion de Deshacer Eleminar esta en desarrolo"));
  // This file is complete and would have been stored by an ordinary drop, so its absence is due to
  // the marker left by the bin.
  Soltar(v_->LstForms()->viewport(), {rutas[3]});
  EXPECT_EQ(Config("SELECT COUNT(*) FROM forms350 WHERE CodForm = '01108'"), "0");
}

// A title longer than its column keeps is stored cut, and the user is told
// what the row keeps: thirty characters of a form's title, sixty of a
// report's; a title that fits says nothing.
TEST_F(VentanaSoporte, ATitleLongerThanItsColumnIsWarnedOfAndStoredCut) {
  const QString largo = QString::fromUtf8("Órdenes de compra 'ñ' {X} [X]; -- del año");  // 41 characters
  // The limit counts characters, not bytes: the text takes 44 bytes in UTF-8 but is reported as
  // 41, and the cut falls just after "[X];".
  dialogos().answer(Answer::Ok, QString::fromUtf8("El título de la definición << 0101L >> tiene 41 caracteres; solo se "
                                                  "guardan los primeros 30: << Órdenes de compra 'ñ' {X} [X]; >>"));
  // The second title is exactly 30 characters long, the edge at which no warning may appear; one
  // answer is queued for the two files.
  Soltar(v_->LstForms()->viewport(), {archivo("0101L.txt", "[GENERAL]\nTitulo=" + largo + "\nNota=n\n"),
                                      archivo("0101M.txt", "[GENERAL]\nTitulo=" + largo.left(30) + "\nNota=n\n")});
  // Nothing left pending proves that the warning was really shown and used its answer.
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(Config("SELECT GROUP_CONCAT(Titulo ORDER BY CodForm SEPARATOR '|') FROM forms350 WHERE CodForm IN ('0101L', '0101M')"),
            largo.left(30) + "|" + largo.left(30));

  // The report tree is on the second tab, so it is brought forward before files are dropped on it.
  v_->SstAct()->setCurrentIndex(1);
  const QString informe = largo + QStringLiteral(" y el resumen de ventas del mes");  // 72 characters
  dialogos().answer(Answer::Ok, QString::fromUtf8("<< R11 >> tiene 72 caracteres; solo se guardan los primeros 60"));
  Soltar(v_->tv()->viewport(), {archivo("R11.ini", "[GENERAL]\nNombreBase=RPTINV\nTituloMenu=" + informe + "\n")});
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(Config("SELECT Titulo FROM rpts350 WHERE ID = 'R11'"), informe.left(60));
}

TEST_F(VentanaSoporte, TheBinDeletesAFormOnlyWhenTheSupervisorAuthorises) {
  Seleccionar("011012");
  v_->IniciarArrastre(frmSoporte::kLista);
  dialogos().type("", "Si esta seguro que desea Eliminar el Form << 011012 >>");
  v_->picPapelera_OLEDragDrop();
  // A refused attempt also clears the marker, so a later drop needs a new IniciarArrastre;
  // otherwise a stray drop could delete the row still selected.
  EXPECT_TRUE(v_->OrigenArrastre().isEmpty());
  EXPECT_EQ(Config("SELECT COUNT(*) FROM forms350 WHERE CodForm = '011012'"), "1");
  EXPECT_EQ(Lista().size(), 2);
  // Without a marker from the list the bin does nothing.
  v_->picPapelera_OLEDragDrop();
  v_->IniciarArrastre(frmSoporte::kLista);
  dialogos().type("root").type("clave");
  v_->picPapelera_OLEDragDrop();
  EXPECT_EQ(Config("SELECT COUNT(*) FROM forms350 WHERE CodForm = '011012'"), "0");
  EXPECT_EQ(Lista(), QStringList{"01101|Clientes|n1"});
}

TEST_F(VentanaSoporte, TheReportTreeNestsModuleTabItemAndReportAndTakesDroppedFiles) {
  v_->SstAct()->setCurrentIndex(1);
  EXPECT_EQ(Hijos("Root"), QStringList{"M01=Inventario"});
  EXPECT_EQ(Hijos("M01"), QStringList{"T0101=Movimientos"});
  // The item of another company type is left out; the per-type item lists its typed reports.
  EXPECT_EQ(Hijos("T0101"), (QStringList{"F010101=Entradas", "F010102=Ventas"}));
  // A report node's key is its item's key followed by the report's ID, so F010101 and R1 give
  // F010101R1.
  EXPECT_EQ(Hijos("F010101"), QStringList{"F010101R1=Kardex"});
  // R3 belongs to RPTVTA without the type and is not listed here, though it stays in the table.
  EXPECT_EQ(Hijos("F010102"), QStringList{"F010102R2=Ventas del tipo"});

  v_->tv()->setCurrentItem(v_->ObtenerNodo("F010101R1"));
  dialogos().openWith(true);
  v_->tv_DblClick();
  const QString ini = QDir(RutaApp()).filePath("ReportesBD/R1.ini");
  EXPECT_EQ(dialogos().openedWithProgram(), QStringList{ini});
  // Exported then dropped back: stored unchanged, the node keeps its place.
  const QString antes = Config("SELECT HEX(rpt) FROM rpts350 WHERE ID = 'R1'");
  // The three files cover a report already stored, a new one without TituloMenu and one whose base
  // name no menu item uses.
  Soltar(v_->tv()->viewport(), {ini, archivo("R'9.ini", "[GENERAL]\nNombreBase=RPTINV\n"),
                                archivo("R10.ini", "[GENERAL]\nNombreBase=DESCONOCIDO\nTituloMenu=Suelto\n")});
  EXPECT_EQ(Config("SELECT HEX(rpt) FROM rpts350 WHERE ID = 'R1'"), antes);
  // R1 now shows the TituloMenu of its text instead of the title column it was inserted with, and
  // R'9 gets the fallback title. R10 is stored but has no item to hang from.
  EXPECT_EQ(Hijos("F010101"), (QStringList{"F010101R1=Kardex ñ¬", "F010101R'9=Estandard"}));
  EXPECT_EQ(Config("SELECT CONCAT(NombreBase, '|', Titulo) FROM rpts350 WHERE ID = 'R10'"), "DESCONOCIDO|Suelto");
  EXPECT_EQ(v_->ObtenerNodo("F010101R10"), nullptr);

  // A module node on the bin deletes nothing; a report node asks first.
  v_->tv()->setCurrentItem(v_->ObtenerNodo("M01"));
  v_->IniciarArrastre(frmSoporte::kArbol);
  // No answer is queued for this drop, since a module node must not even lead to the question.
  v_->picPapelera_OLEDragDrop();
  v_->tv()->setCurrentItem(v_->ObtenerNodo("F010101R'9"));
  v_->IniciarArrastre(frmSoporte::kArbol);
  dialogos().type("root", "Si esta seguro que desea Eliminar el Reporte << R'9 >>").type("clave");
  v_->picPapelera_OLEDragDrop();
  EXPECT_EQ(Config("SELECT COUNT(*) FROM rpts350 WHERE ID = 'R''9'"), "0");
  EXPECT_EQ(v_->ObtenerNodo("F010101R'9"), nullptr);
  // R1, R2, R3 and R10 remain, so the deletion by a key with a quote touched one row.
  EXPECT_EQ(Config("SELECT COUNT(*) FROM rpts350"), "4");

  // Pictures are saved only when the variable names a folder; nothing is asserted on them. The
  // branches are opened first so that the reports can be seen.
  if (const QByteArray carpeta = qgetenv("ZBT_CAPTURAS"); !carpeta.isEmpty()) {
    v_->ObtenerNodo("Root")->setExpanded(true);
    v_->ObtenerNodo("M01")->setExpanded(true);
    v_->ObtenerNodo("T0101")->setExpanded(true);
    v_->ObtenerNodo("F010101")->setExpanded(true);
    v_->grab().save(QDir(QString::fromLocal8Bit(carpeta)).filePath("soporte_reportes.png"));
    v_->SstAct()->setCurrentIndex(0);
    v_->grab().save(QDir(QString::fromLocal8Bit(carpeta)).filePath("soporte_formularios.png"));
  }
}

TEST_F(VentanaSoporte, WithoutAConnectionTheWindowSaysSoAndStaysEmpty) {
  // Cleared so that index 0 is the window opened next. v_ still refers to the earlier one, so the
  // rest works through v alone.
  anfitrion_.mostradas.clear();
  zbt::settings::SaveSetting(QStringLiteral("ZerbatSQL"), QStringLiteral("CuentasServidor"), cuenta_, QStringLiteral("mala"));
  dialogos().answer(Answer::Ok, QStringLiteral("No se pudo establecer conexion con"));
  mnuAct_Click(anfitrion_, ed_, 0, nombreConfiguracion());
  // A failed connection does not stop the window from opening; it is shown empty and gives its own
  // message after the command's.
  ASSERT_EQ(anfitrion_.mostradas.size(), 1u);
  auto* v = qobject_cast<frmSoporte*>(anfitrion_.mostradas[0].get());
  dialogos().answer(Answer::Ok, QStringLiteral("No se ha establecido conexion com"));
  v->show();
  EXPECT_EQ(v->LstForms()->topLevelItemCount(), 0);
  v->SstAct()->setCurrentIndex(1);
  // The tree still has one top node without a connection, so code that walks it cannot take a top
  // node as proof that data was read.
  EXPECT_EQ(v->tv()->topLevelItemCount(), 1);
}

}  // namespace
