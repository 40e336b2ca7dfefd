// The synchronisation window as the menu command opens it, offscreen: the
// node list, a run with its buttons disabled and Esc answered Yes stopping it
// after the row in progress, the next run finishing it, and the requests
// walked with "n de m".
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/sync/FrmSincronizar.h"
#include "ZerbatSQL/sync/RegistroSync.h"
#include "tests/ZerbatSQL/sync/PruebaSincro.h"

namespace zbt::test {
namespace {

using ui::Answer;

// Drives the synchronisation window with real mouse and key events, then compares the rows of both
// databases. Its single test is one long sequence in which each stage needs what the one before
// left: the stopped run leaves a row written but unmarked, the next run asks about that row and
// completes the copy, and the requests then delete rows which that copy put on the node.
class VentanaSincronizar : public PruebaSincro {
 protected:
  // The windows must be registered before CrearVentana can find one by its class name. A window of
  // another class makes the cast null, which fails the expectation and returns an empty pointer,
  // so callers assert on the result before using it. The pointer returned owns the window.
  std::unique_ptr<FrmSincronizar> Abrir() {
    RegistrarVentanasSync();
    auto* w = qobject_cast<FrmSincronizar*>(CrearVentana(QStringLiteral("FrmSincronizar"), ContextoDeSesion()));
    EXPECT_TRUE(w) << "the menu's window class is the synchronisation window";
    if (w) w->show();
    return std::unique_ptr<FrmSincronizar>(w);
  }
  static QList<bool> Activos(const FrmSincronizar& w) {
    return {w.cmdRevSol->isEnabled(), w.cmdRevInt->isEnabled(), w.cmdSincC->isEnabled(), w.cmdExec->isEnabled(),
            w.cmdCerrar->isEnabled()};
  }
};

TEST_F(VentanaSincronizar, CorridaConEscYSolicitudes) {
  Preparar({QStringLiteral("INSERT INTO puestos (IdPuesto, Nombre, Sucursal, IP_NODO, NombreBD) VALUES "
                           "(3, 'BODEGA SUR', 1, '127.0.0.9', 'ninguna')"),
            QStringLiteral("INSERT INTO sinc_prueba (Codigo, Nombre, Momento, Valor) VALUES "
                           "('A1', 'uno', '2026-01-01 10:00:00', 1.5), ('A2', 'dos\r\n[X]', NULL, -2), "
                           "('A3', 'tres {X}', '2026-12-31 23:59:59', 0), ('A4', 'cuatro', NULL, 4)")});
  auto w = Abrir();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Sincronizar Datos"));
  ASSERT_EQ(w->cmbNodos->count(), 2);
  EXPECT_EQ(w->cmbNodos->itemText(0), QStringLiteral("BODEGA SUR"));
  EXPECT_EQ(w->lblNODO->text(), QStringLiteral("BODEGA SUR"));
  EXPECT_TRUE(w->fraInformacion->isVisible());
  EXPECT_FALSE(w->fraSolicitudes->isVisible());
  // The fourth value is cmdExec, which stays off until a review has brought up requests to carry
  // out.
  EXPECT_EQ(Activos(*w), (QList<bool>{true, true, true, false, true}));
  // Esc with no run in progress asks nothing and closes nothing.
  QTest::keyClick(w.get(), Qt::Key_Escape);
  EXPECT_TRUE(w->isVisible());
  // Index 1 is the node behind nodoSql_. The node added above sorts first, so without this change
  // the run would go to an address and database made up for the list.
  w->cmbNodos->setCurrentIndex(1);
  EXPECT_EQ(w->lblNODO->text(), QStringLiteral("BODEGA NORTE"));

  // A run stopped by Esc after the second row: that row is written and not marked.
  QList<QList<bool>> durante;
  // The signal arrives while the click on cmdSincC is still being handled, so the buttons are read
  // in mid-run and Esc reaches a window that is busy.
  auto conexion = QObject::connect(w->oSinc(), &cSincro::ItemGrupo, [&](long n) {
    durante << Activos(*w);
    if (n == 2) QTest::keyClick(w.get(), Qt::Key_Escape);
  });
  // Both answers are queued before the click, because the dialogs open and close inside it.
  dialogos().answer(Answer::Yes, QStringLiteral("Enviar y Recibir Cambios"))
      .answer(Answer::Yes, QStringLiteral("¿Desea cancelar el proceso de Sincronizacion?"));
  QTest::mouseClick(w->cmdSincC, Qt::LeftButton);
  // Left connected, the handler would press Esc again at the second row of the next run.
  QObject::disconnect(conexion);
  // Two entries mean that rows 1 and 2 were reported and row 3 was never started.
  EXPECT_EQ(durante, (QList<QList<bool>>{{false, false, false, false, false}, {false, false, false, false, false}}));
  EXPECT_EQ(Activos(*w), (QList<bool>{true, true, true, false, true}));
  EXPECT_FALSE(w->oSinc()->Cancelar);
  EXPECT_EQ(nodoSql_->rows(QStringLiteral("SELECT Codigo FROM sinc_prueba ORDER BY Codigo")),
            (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
  // A2 is on the node but still marked N, so the next run meets it again.
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT CONCAT(Codigo, Sinc) FROM sinc_prueba ORDER BY Codigo")),
            (QStringList{QStringLiteral("A1S"), QStringLiteral("A2N"), QStringLiteral("A3N"), QStringLiteral("A4N")}));

  // The next run asks about the row already there and finishes.
  dialogos().answer(Answer::Yes, QStringLiteral("Enviar y Recibir Cambios"))
      .answer(Answer::Yes, QStringLiteral("¿Desea reemplazar el Registro?"));
  // Only A2 needs an answer: A1 is already marked S, while A3 and A4 are not yet on the node.
  QTest::mouseClick(w->cmdSincC, Qt::LeftButton);
  EXPECT_EQ(Filas(*nodoSql_, QStringLiteral("sinc_prueba")), Filas(*sql_, QStringLiteral("sinc_prueba")));
  EXPECT_TRUE(w->lblState->isVisible());
  EXPECT_EQ(w->lblState->text(), QStringLiteral("Proceso terminado."));
  if (const QString capturas = qEnvironmentVariable("ZBT_CAPTURAS"); !capturas.isEmpty())
    w->grab().save(QDir(capturas).filePath("FrmSincronizar_corrida.png"));

  // Two requests of the node, walked and carried out.
  ASSERT_TRUE(nodoSql_->exec(QStringLiteral(
      "INSERT INTO sincronizar_re (Tabla, vCampoLlave, ValorLlave, UsuarioLocal, Explicacion, Accion) VALUES "
      "('sinc_prueba', 'Codigo', 'A1', 'CAJERO', 'Repetido', 'ELIMINAR'), "
      "('sinc_prueba', 'Codigo', 'A3', 'VENDEDOR', 'Mal digitado;\r\nsegunda linea', 'ELIMINAR')")));
  QTest::mouseClick(w->cmdMR[2], Qt::LeftButton);  // nothing before a review
  EXPECT_TRUE(w->txtReg->toPlainText().isEmpty());
  QTest::mouseClick(w->cmdRevSol, Qt::LeftButton);
  EXPECT_TRUE(w->fraSolicitudes->isVisible());
  EXPECT_TRUE(w->cmdExec->isEnabled());
  EXPECT_TRUE(w->txtReg->toPlainText().startsWith(QStringLiteral("El Usuario: CAJERO Solicita ELIMINAR")));
  // The position is blank after the review and is first written by a move.
  EXPECT_EQ(w->txtStatus->text(), QString());
  QTest::mouseClick(w->cmdMR[3], Qt::LeftButton);
  EXPECT_EQ(w->txtStatus->text(), QStringLiteral("2 de 2"));
  // The stored CR LF comes back from the text box as a single line feed.
  EXPECT_TRUE(w->txtReg->toPlainText().endsWith(QStringLiteral("Mal digitado;\nsegunda linea")));
  if (const QString capturas = qEnvironmentVariable("ZBT_CAPTURAS"); !capturas.isEmpty())
    w->grab().save(QDir(capturas).filePath("FrmSincronizar_solicitudes.png"));
  QTest::mouseClick(w->cmdMR[0], Qt::LeftButton);
  EXPECT_EQ(w->txtStatus->text(), QStringLiteral("1 de 2"));
  QTest::mouseClick(w->cmdExec, Qt::LeftButton);
  // The request carried out leaves the list, so "1 de 2" becomes "1 de 1" and the second request
  // is now the first.
  EXPECT_EQ(w->txtStatus->text(), QStringLiteral("1 de 1"));
  EXPECT_TRUE(w->txtReg->toPlainText().startsWith(QStringLiteral("El Usuario: VENDEDOR")));
  QTest::mouseClick(w->cmdExec, Qt::LeftButton);
  EXPECT_TRUE(w->txtReg->toPlainText().isEmpty());
  for (TestConnection* c : {sql_.get(), nodoSql_.get()})
    EXPECT_EQ(c->rows(QStringLiteral("SELECT Codigo FROM sinc_prueba ORDER BY Codigo")),
              (QStringList{QStringLiteral("A2"), QStringLiteral("A4")}));
  // DISTINCT folds equal rows, so one result shows that both requests ended with the same state
  // and user.
  EXPECT_EQ(nodoSql_->rows(QStringLiteral("SELECT DISTINCT CONCAT(Estado, ' ', UsuarioRemoto) FROM sincronizar_re")),
            QStringList{QStringLiteral("APROBADO GERENTE")});

  QTest::mouseClick(w->cmdCerrar, Qt::LeftButton);
  EXPECT_FALSE(w->isVisible());
}

}  // namespace
}  // namespace zbt::test
