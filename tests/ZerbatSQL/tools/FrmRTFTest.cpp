// The definition text editor on the company's configuration rows and on a
// definitions table: browsing and the caption, editing and saving texts that
// hold the system's own markers, new rows through the parameter dialog, a
// refused write, two workstations on one row, a connection lost before the
// save, and the close question.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/tools/FrmRTF.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/WindowFactory.h"
#include "tests/support/SesionEmpresa.h"

using zbt::ui::Answer;

namespace {

// Texts a definition really holds: lines, markers, quotes, comments.
const QString kTextoDefinicion = QStringLiteral(
    "[GENERAL]\r\nTitulo=Año ¬ 'fiscal'\r\nSQL=SELECT * FROM t WHERE a = '{X}' AND b = [X]; -- fin\r\n\"comillas\"");

class EditorDefiniciones : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("rtf"); }

  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    RegistrarVentanaFrmRTF();
    zbt::ui::setStatusSink([this](const QString& t, int panel) { estado_ << QString::number(panel) + ":" + t; });
    // The editor works over the test's own rows: the company's own report
    // definitions are taken out of its way.
    Preparar({QStringLiteral("DELETE FROM configuracion"), QStringLiteral("DELETE FROM rpts350"),
              QStringLiteral("INSERT INTO configuracion (Opcion, datos) VALUES ('01INVENTARIO', 'uno'), "
                             "('CodProd', 'dos\r\nlíneas'), ('REDONDEAR', 'tres'), ('00CERO', 'cuatro')")});
  }
  void TearDown() override {
    ventana_.reset();
    zbt::ui::setStatusSink({});
    SesionEmpresa::TearDown();
  }

  // The editor as the menu opens it: key, text column, then the data set.
  FrmRTF* Abrir(const QString& sql, const QString& llave, const QString& texto) {
    ventana_.reset(static_cast<FrmRTF*>(CrearVentana(QStringLiteral("FrmRTF"), ContextoDeSesion())));
    EXPECT_NE(ventana_, nullptr);
    ventana_->setProperty("NombreCampoLlave", llave);
    ventana_->setProperty("NombreCampoRtf", texto);
    ventana_->setProperty("DataSet", QVariant::fromValue(ed_.OpenRS(sql, 3, 2, false, true)));
    ventana_->show();
    return ventana_.get();
  }
  FrmRTF* AbrirConfiguracion() {
    return Abrir(QStringLiteral("SELECT * FROM configuracion /*WHERE Opcion = 'CodProd'*/ ORDER BY Opcion"),
                 QStringLiteral("Opcion"), QStringLiteral("datos"));
  }
  void Clic(int boton) { ventana_->cmdBD(boton)->click(); }
  bool Editando() const {
    return !ventana_->doc()->isReadOnly() && ventana_->cmdBD(FrmRTF::kGuardar)->isEnabled() &&
           ventana_->cmdBD(FrmRTF::kCancelar)->isEnabled() && !ventana_->cmdBD(FrmRTF::kNuevo)->isEnabled() &&
           !ventana_->cmdBD(FrmRTF::kEditar)->isEnabled();
  }
  bool Consultando() const {
    return ventana_->doc()->isReadOnly() && !ventana_->cmdBD(FrmRTF::kGuardar)->isEnabled() &&
           !ventana_->cmdBD(FrmRTF::kCancelar)->isEnabled() && ventana_->cmdBD(FrmRTF::kNuevo)->isEnabled() &&
           ventana_->cmdBD(FrmRTF::kEditar)->isEnabled();
  }
  QString Texto() const { return ventana_->doc()->toPlainText(); }
  // The stored bytes of a text, for comparisons that no conversion can blur.
  QString Hex(const QString& sql) { return sql_->scalar(sql).value_or(QStringLiteral("<ninguna>")); }

  std::unique_ptr<FrmRTF> ventana_;
  QStringList estado_;
};

TEST_F(EditorDefiniciones, BrowsingShowsEachRowsTextAndTakesTheCaptionFromItsKey) {
  AbrirConfiguracion();
  EXPECT_TRUE(Consultando());
  EXPECT_EQ(ventana_->windowTitle(), "00CERO") << "two zeros are no module number";
  EXPECT_EQ(Texto(), "cuatro");
  struct Paso {
    int boton;
    const char* titulo;
    const char* texto;
  };
  // Ordered 00CERO, 01INVENTARIO, CodProd, REDONDEAR.
  const Paso pasos[] = {
      {FrmRTF::kAnterior, "00CERO", "cuatro"},      // on the first row: no move, the text reloaded
      {FrmRTF::kSiguiente, "INVENTARIO", "uno"},
      {FrmRTF::kUltimo, "REDONDEAR", "tres"},
      {FrmRTF::kSiguiente, "REDONDEAR", "tres"},    // on the last row: no move
      {FrmRTF::kAnterior, "CodProd", "dos\nlíneas"},
      {FrmRTF::kPrimero, "00CERO", "cuatro"},
  };
  for (const Paso& p : pasos) {
    SCOPED_TRACE(p.boton);
    Clic(p.boton);
    EXPECT_EQ(ventana_->windowTitle(), QString::fromUtf8(p.titulo));
    EXPECT_EQ(Texto(), QString::fromUtf8(p.texto));
    EXPECT_TRUE(Consultando());
  }
  // A browse during an edit gives the typed text up.
  Clic(FrmRTF::kEditar);
  ventana_->doc()->setPlainText(QStringLiteral("tecleado"));
  Clic(FrmRTF::kSiguiente);
  EXPECT_EQ(Texto(), "uno");
  EXPECT_TRUE(Consultando());
  EXPECT_EQ(Hex("SELECT datos FROM configuracion WHERE Opcion = '00CERO'"), "cuatro");
}

TEST_F(EditorDefiniciones, ASavedTextReachesTheRowByteForByteAndCancelPutsTheOldOneBack) {
  AbrirConfiguracion();
  Clic(FrmRTF::kSiguiente);
  Clic(FrmRTF::kEditar);
  EXPECT_TRUE(Editando());
  ventana_->doc()->setPlainText(QStringLiteral("borrador"));
  Clic(FrmRTF::kCancelar);
  EXPECT_EQ(Texto(), "uno");
  EXPECT_TRUE(Consultando());
  EXPECT_EQ(Hex("SELECT datos FROM configuracion WHERE Opcion = '01INVENTARIO'"), "uno");

  Clic(FrmRTF::kEditar);
  ventana_->doc()->setPlainText(kTextoDefinicion);
  Clic(FrmRTF::kGuardar);
  EXPECT_TRUE(Consultando());
  // The editor keeps line feeds; the row takes exactly what it shows.
  QString esperado = kTextoDefinicion;
  esperado.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  EXPECT_EQ(Hex("SELECT HEX(datos) FROM configuracion WHERE Opcion = '01INVENTARIO'"),
            QString::fromLatin1(esperado.toUtf8().toHex().toUpper()));
  EXPECT_EQ(Hex("SELECT COUNT(*) FROM configuracion"), "4");
  // Cancel after a save goes back to the saved text.
  Clic(FrmRTF::kEditar);
  ventana_->doc()->setPlainText(QStringLiteral("otro"));
  Clic(FrmRTF::kCancelar);
  EXPECT_EQ(Texto(), esperado);
}

TEST_F(EditorDefiniciones, SavingWritesOnlyTheTextSoAnotherWorkstationsChangeToTheRowStays) {
  Preparar({"INSERT INTO rpts350 (ID, NombreBase, Titulo, Fecha, rpt) VALUES ('R1', 'BASE', 'Viejo', "
            "'2024-01-01', 'texto viejo')"});
  Abrir(QStringLiteral("SELECT * FROM rpts350 ORDER BY ID"), QStringLiteral("ID"), QStringLiteral("rpt"));
  Clic(FrmRTF::kEditar);
  auto otro = OtroEntorno();
  ASSERT_TRUE(otro->ExecuteSQL(QStringLiteral("UPDATE rpts350 SET Titulo = 'Otro puesto' WHERE ID = 'R1'")));
  ventana_->doc()->setPlainText(QStringLiteral("texto nuevo"));
  Clic(FrmRTF::kGuardar);
  EXPECT_TRUE(Consultando());
  EXPECT_EQ(Hex("SELECT CONCAT(Titulo, '|', rpt) FROM rpts350 WHERE ID = 'R1'"), "Otro puesto|texto nuevo");
}

TEST_F(EditorDefiniciones, ANewRowTakesTheTypedColumnsAlsoAfterTheTextColumn) {
  Preparar({"INSERT INTO rpts350 (ID, NombreBase, Titulo, Fecha, rpt) VALUES ('R1', 'BASE', 'Uno', "
            "'2024-01-01', 'uno')"});
  Abrir(QStringLiteral("SELECT * FROM rpts350 ORDER BY ID"), QStringLiteral("ID"), QStringLiteral("rpt"));
  // Cancelled dialog: nothing added, values forgotten.
  dialogos().type("R2").type("B").type("T").type("01/02/2024").type("03/04/2024").answer(Answer::No);
  Clic(FrmRTF::kNuevo);
  EXPECT_TRUE(Consultando());
  EXPECT_EQ(Texto(), "uno");
  // A blank key adds nothing and says nothing.
  dialogos().type(" ").type("B").type("T").type("01/02/2024").type("03/04/2024").answer(Answer::Yes);
  Clic(FrmRTF::kNuevo);
  EXPECT_TRUE(Consultando());
  // A key and a title holding the system's markers.
  dialogos().type("R'2;--").type("BASE2").type("{X} [X]").type("01/02/2024").type("03/04/2024").answer(Answer::Yes);
  Clic(FrmRTF::kNuevo);
  EXPECT_TRUE(Editando());
  EXPECT_EQ(Texto(), "");
  EXPECT_EQ(ventana_->LlaveActual(), "R'2;--");
  ventana_->doc()->setPlainText(QStringLiteral("[GENERAL]\nNombreBase=BASE2"));
  Clic(FrmRTF::kGuardar);
  EXPECT_TRUE(Consultando());
  EXPECT_EQ(Hex("SELECT CONCAT_WS('|', ID, NombreBase, Titulo, DATE(Fecha), rpt, FechaMin) FROM rpts350 WHERE ID <> 'R1'"),
            "R'2;--|BASE2|{X} [X]|2024-02-01|[GENERAL]\nNombreBase=BASE2|2024-04-03");
  // The accepted values are offered again at the next new row.
  dialogos().type("R3", "ID").type("BASE2").type("{X} [X]").type("01/02/2024").type("03/04/2024").answer(Answer::Yes);
  Clic(FrmRTF::kNuevo);
  const auto& ofrecidos = dialogos().prompts();
  EXPECT_EQ(ofrecidos[ofrecidos.size() - 5].defaultValue, "BASE2");
  // Cancel drops the unsaved row and goes back to the row before it.
  Clic(FrmRTF::kCancelar);
  EXPECT_TRUE(Consultando());
  EXPECT_EQ(Texto(), "");
  EXPECT_EQ(ventana_->DataSet()->recordCount(), 2);
  EXPECT_EQ(Hex("SELECT COUNT(*) FROM rpts350"), "2");
}

TEST_F(EditorDefiniciones, ARefusedSaveIsToldAndTheEditStaysWithItsText) {
  Preparar({"INSERT INTO forms350 (CodForm, Titulo, form) VALUES ('01101', 'Uno', 'uno')"});
  Abrir(QStringLiteral("SELECT * FROM forms350 ORDER BY CodForm"), QStringLiteral("CodForm"), QStringLiteral("form"));
  // Another workstation takes the key between the dialog and the save.
  dialogos().type("01102").type("Dos").type("01/02/2024").type("nota").type("03/04/2024").type("0").answer(Answer::Yes);
  Clic(FrmRTF::kNuevo);
  ASSERT_TRUE(Editando());
  Preparar({"INSERT INTO forms350 (CodForm, Titulo, form) VALUES ('01102', 'Ajeno', 'ajeno')"});
  ventana_->doc()->setPlainText(QStringLiteral("mi texto"));
  dialogos().answer(Answer::Ok, QStringLiteral("Entrada duplicada '01102'"));
  Clic(FrmRTF::kGuardar);
  EXPECT_TRUE(Editando());
  EXPECT_EQ(Texto(), "mi texto");
  EXPECT_EQ(Hex("SELECT form FROM forms350 WHERE CodForm = '01102'"), "ajeno");
  Clic(FrmRTF::kCancelar);
  EXPECT_TRUE(Consultando());
  EXPECT_EQ(ventana_->DataSet()->recordCount(), 1);
}

TEST_F(EditorDefiniciones, ASaveAfterTheConnectionWasLostReconnectsAndWritesOnce) {
  AbrirConfiguracion();
  Clic(FrmRTF::kEditar);
  ventana_->doc()->setPlainText(QStringLiteral("tras el corte"));
  ASSERT_TRUE(sql_->exec(QStringLiteral("KILL ") + ed_.ConectionID()));
  // The save's BEGIN finds the connection gone and opens it again quietly, as
  // a read does (nothing of the save had run): written once, nothing asked.
  Clic(FrmRTF::kGuardar);
  EXPECT_TRUE(Consultando()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Hex("SELECT datos FROM configuracion WHERE Opcion = '00CERO'"), "tras el corte");
  EXPECT_EQ(Hex("SELECT COUNT(*) FROM configuracion"), "4");
}

TEST_F(EditorDefiniciones, ClosingAsksOnlyInAnEditAndHonoursTheAnswer) {
  struct Caso {
    const char* nombre;
    bool editar;
    int respuesta;  // -1: no question expected
    bool cierra;
    const char* guardado;
  };
  const Caso casos[] = {
      {"browse", false, -1, true, "cuatro"},
      {"Guardar", true, 0, true, "cambiado"},
      {"Descartar", true, 1, true, "cuatro"},
      {"Volver", true, 2, false, "cuatro"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Preparar({"UPDATE configuracion SET datos = 'cuatro' WHERE Opcion = '00CERO'"});
    AbrirConfiguracion();
    if (c.editar) {
      Clic(FrmRTF::kEditar);
      ventana_->doc()->setPlainText(QStringLiteral("cambiado"));
      dialogos().choose(c.respuesta, QStringLiteral("Hay cambios sin guardar"));
    }
    EXPECT_EQ(ventana_->close(), c.cierra);
    if (c.editar) {
      const auto& p = dialogos().prompts().last();
      EXPECT_EQ(p.title, QStringLiteral("¿Que desea hacer"));
      EXPECT_EQ(p.buttons, QStringLiteral("Guardar;Descartar;Volver"));
    }
    EXPECT_EQ(Hex("SELECT datos FROM configuracion WHERE Opcion = '00CERO'"), QString::fromUtf8(c.guardado));
    if (!c.cierra) EXPECT_TRUE(Editando());
  }
}

TEST_F(EditorDefiniciones, WithoutRowsOrWithoutADataSetTheEditorSaysSoAndOpensEmpty) {
  Abrir(QStringLiteral("SELECT * FROM forms350 WHERE CodForm = 'C1215-2'"), QStringLiteral("CodForm"),
        QStringLiteral("form"));
  EXPECT_TRUE(estado_.contains("1:No hay registros para mostrar"));
  EXPECT_EQ(ventana_->windowTitle(), "Variables del Sistema");
  Clic(FrmRTF::kNuevo);
  Clic(FrmRTF::kGuardar);
  EXPECT_TRUE(Consultando());
  EXPECT_EQ(Texto(), "");

  dialogos().answer(Answer::Ok, QStringLiteral("No se pudo abrir el DataSet"));
  Abrir(QStringLiteral("SELECT * FROM tabla_que_no_existe"), QStringLiteral("ID"), QStringLiteral("rpt"));
  for (int b : {0, 1, 2, 3, 4, 5, 6, 7, 14, 15}) Clic(b);
  EXPECT_TRUE(Consultando());
}

TEST_F(EditorDefiniciones, TheFontCommandTakesOnlyTheFaceName) {
  AbrirConfiguracion();
  QFont antes = ventana_->doc()->font();
  QFont elegida(QStringLiteral("Liberation Mono"), 31);
  elegida.setBold(true);
  dialogos().font(elegida);
  ventana_->Command1()->click();
  EXPECT_EQ(ventana_->doc()->font().family(), "Liberation Mono");
  EXPECT_EQ(ventana_->doc()->font().pointSize(), antes.pointSize());
  EXPECT_FALSE(ventana_->doc()->font().bold());
  dialogos().cancelFile(zbt::ui::PromptKind::Font);
  ventana_->Command1()->click();
  EXPECT_EQ(ventana_->doc()->font().family(), "Liberation Mono");
}

}  // namespace
