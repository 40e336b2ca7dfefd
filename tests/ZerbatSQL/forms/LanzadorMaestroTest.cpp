// The master window as a user reaches it: a login on the demo company
// through the real login window, a menu row of a scratch module clicked in
// the launcher, and the window the definition names doing its work end to
// end: new, save, find, edit, print to PDF, delete and leave. The database
// is read back with the test's own connection.
#include <QApplication>
#include <QListWidget>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "Esperar.h"
#include "ZerbatSQL/RegistroAreas.h"
#include "PalabrasPdf.h"
#include "VentanaMaestro.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/ZbtButton.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/reports/DlgImpresora.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "ZerbatSQL/shell/TeclasAtajo.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "libs/ZbtModulo/cModulo.h"
#include "tests/ZerbatSQL/login/PruebaIngreso.h"
#include "tests/ZerbatSQL/reports/Apoyo.h"
#include "tests/ZerbatSQL/reports/RespuestaImpresion.h"

using zbt::ui::Answer;

namespace {

// The main window as the launcher sees it: it shows each window it is
// handed and keeps it, and it holds the report control.
class AnfitrionLanzador : public zbt::test::AnfitrionPrueba {
 public:
  // QPointer entries turn null when their window is destroyed, so the list can tell a closed
  // window from an open one and never holds a dangling pointer.
  QList<QPointer<QWidget>> mostradas;
  QMdiSubWindow* MostrarVentana(QWidget* v) override {
    // Closing must destroy the window: the test's last wait watches for its entry in the list to
    // become null.
    v->setAttribute(Qt::WA_DeleteOnClose);
    v->resize(1000, 700);
    v->show();
    mostradas << v;
    return nullptr;
  }
};

// Adds to the login fixture what the launcher needs before a module option can open a window: the
// application, the host, the registered areas and the shortcut letters.
class LanzadorMaestro : public PruebaIngreso {
 protected:
  void SetUp() override {
    PruebaIngreso::SetUp();
    // A skip or a fatal failure in the base only returns from the base's own SetUp, so it has to
    // be checked again here.
    if (IsSkipped() || HasFatalFailure()) return;
    AplicacionDelLanzador();
    Programa().Anfitrion = &host_;
    RegistrarAreas();
    // The main window loads the toolbar's shortcut letters as the program starts.
    CargarTeclasAtajo();
  }
  void TearDown() override {
    // Deletes windows a failed assertion left open, before the base tears down; for one already
    // closed the pointer is null and delete does nothing.
    for (const auto& v : host_.mostradas) delete v.data();
    // The program holds a bare pointer to a member of this fixture, so it is cleared before the
    // fixture dies.
    Programa().Anfitrion = nullptr;
    FijarImpresoraActual({});
    PruebaIngreso::TearDown();
  }

  AnfitrionLanzador host_;
};

}  // namespace

TEST_F(LanzadorMaestro, OpenedFromTheLauncherItWorksEndToEnd) {
  // The order of these rows fixes the indexes used below: campo(0) is Codigo, the key, campo(1) is
  // Nombre and campo(2) is Nota.
  const QString definicion = zbt::test::DefinicionMaestro(
      "T9921", "MAE_E2E", "mae_e2e", "Codigo", "SELECT Codigo, Nombre, Nota FROM mae_e2e ORDER BY Codigo",
      {{"Codigo", "Texto", "mae_e2e", "Codigo", "Llave"},
       {"Nombre", "TextoSL", "mae_e2e", "Nombre"},
       {"Nota", "TextoML", "mae_e2e", "Nota", "Index", "NULL"}});
  // The code T9921 ties the menu option, its menup entry, the user's privileges and the stored
  // definition together. All of it goes in before the login further down.
  Preparar({"CREATE TABLE mae_e2e (Codigo varchar(20) NOT NULL PRIMARY KEY, Nombre varchar(80), Nota text)",
            "INSERT INTO mae_e2e VALUES ('A-1', 'Primero', NULL)",
            "INSERT INTO menu (IdItem, CodForm, Titulo, Tipo, NombreRpt, Replica) VALUES "
            "('99', NULL, 'Pruebas', 'MOD', NULL, 0), ('99.2', NULL, 'Opciones', 'TAB', NULL, 0), "
            "('99.2.01', 'T9921', 'Clientes E2E', 'FRM', 'Clientes9', 0)",
            "INSERT INTO menup (CodForm, Titulo, NombreRpt, VerEnMenu, DistinguirTE, Usos, PriAdd, PriEdit, PriDelete) "
            "VALUES ('T9921', 'Clientes E2E', 'Clientes9', 1, 0, '0,1,2,3', -1, -1, -1)",
            "INSERT INTO privilegios (CodUser, CodForm, Ver, PriInsertar, PriEditar, PriEliminar, Filtro) VALUES "
            "('GERENTE', 'T9921', -1, -1, -1, -1, '*')",
            "INSERT INTO forms350 (CodForm, form) VALUES ('T9921', " + zbt::ado::ValorSQL(definicion) + ")"});
  QDir(carpeta_.path()).mkpath("Reportes");
  // The file name matches the NombreRpt of the menu rows, and Campo2 prints Nombre, the text later
  // looked for in the PDF.
  archivo("Reportes/Clientes9.ini",
          "[General]\nVersion=3.5\nTitulo=Clientes\nPapel=1\nOrientacion=Vertical\nIzq=15\nDer=15\nSup=20\nInf=20\n"
          "Fuente=Arial\nTamaño=10\nVerPie=Falso\nTipoInforme=1\nNumeroDeSecciones=1\nOrigenDatos=RS1\n"
          "\n[Fuentes]\nFuente1=F1; Arial; Normal; TrueType\n"
          "[Seccion1]\nEstilo=1\nEtiquetas=2\nCampo1=Codigo; Codigo; 0; 60; ; ; 0; 0\n"
          "Campo2=Nombre; Nombre; 0; 150; ; ; 0; 10\n");
  FijarImpresoraActual("PDFCreator");
  Ingresar("GERENTE", "gerente");
  ASSERT_TRUE(ventana_->Ok);

  // The option of the scratch module, clicked as the user does.
  bool elegida = false;
  // ModuloN gives null past the last module, which ends the loop. The options list counts from 0
  // but EnviarClick from 1, so a caption found at index 0 is clicked as 1. Once elegida is set,
  // the inner loop does nothing for the remaining modules.
  for (int k = 1; zbt::modulo::cModulo* panel = ventana_->ModuloN(k); ++k) {
    const auto opciones = panel->Opciones(2);
    for (int i = 0; i < opciones.size() && !elegida; ++i)
      if (opciones[i].Caption == QLatin1String("Clientes E2E")) {
        panel->EnviarClick(i + 1, 2);
        elegida = true;
      }
  }
  ASSERT_TRUE(elegida);
  ASSERT_EQ(host_.mostradas.size(), 1);
  auto* v = qobject_cast<frmMaestro*>(host_.mostradas[0].data());
  ASSERT_TRUE(v) << "the launcher opens the master window the definition names";
  ASSERT_TRUE(QTest::qWaitForWindowExposed(v, zbt::test::kEsperaMs));
  v->activateWindow();
  // Qt matches shortcuts and keyboard focus against the active window, so the test waits for
  // activation before it sends keys.
  ASSERT_TRUE(QTest::qWaitForWindowActive(v, zbt::test::kEsperaMs));
  EXPECT_EQ(v->windowTitle(), "Maestro T9921");
  EXPECT_EQ(v->campo(0).Texto().toString(), "A-1");
  // CONCAT_WS skips NULL arguments, so IFNULL makes an empty note visible: the seeded row reads
  // "Primero|<null>". A key with no row gives "<ninguna>".
  auto fila = [&](const QString& codigo) {
    return sql_->scalar("SELECT CONCAT_WS('|', Nombre, IFNULL(Nota, '<null>')) FROM mae_e2e WHERE Codigo = " +
                        zbt::ado::ValorSQL(codigo))
        .value_or("<ninguna>")
        .toStdString();
  };

  // The quote, semicolon, comment marker and braces check that the key survives saving, searching,
  // editing and deleting as plain text; an unescaped quote would end the SQL literal early.
  const QString codigo = QStringLiteral("O'Neil;--{X}");
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  ASSERT_TRUE(v->Botones->EsNuevo());
  v->campo(0).setTexto(codigo);
  v->campo(1).setTexto(QStringLiteral("Nombre [X] {NUMDOC}"));
  v->campo(2).setTexto(QString::fromUtf8("línea 1\r\n'línea 2'; --"));
  if (const QByteArray carpeta = qgetenv("ZBT_CAPTURAS"); !carpeta.isEmpty())
    v->grab().save(QDir(QString::fromLocal8Bit(carpeta)).filePath(QStringLiteral("frmMaestroLanzador.png")));
  // Saves from the keyboard with the key sent to a field's box, while the later edit saves through
  // the toolbar command.
  QTest::keyClick(v->campo(1).txtCampo(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_FALSE(v->Botones->EsNuevo());
  EXPECT_EQ(fila(codigo), QString::fromUtf8("Nombre [X] {NUMDOC}|línea 1\r\n'línea 2'; --").toStdString());

  // Moves off the new record first, so the search that follows has to change the record shown to
  // pass.
  v->Botones->cmdBD_Click(ComandoBarra::Primero);
  EXPECT_EQ(v->campo(0).Texto().toString(), "A-1");
  v->Botones->BuscarPASU(QStringLiteral("Codigo = ") + zbt::ado::ValorSQL(codigo), 0);
  EXPECT_EQ(v->campo(0).Texto().toString(), codigo);
  v->Botones->cmdBD_Click(ComandoBarra::Editar);
  ASSERT_TRUE(v->Botones->EsEditado());
  v->campo(1).setTexto(QStringLiteral("Editado"));
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  // "Editado|" is 8 characters, so only the name is compared and the multi-line note is left out.
  EXPECT_EQ(fila(codigo).substr(0, 8), "Editado|");

  // Printing hands the records to the report, which writes its PDF.
  {
    // The responder must exist before the print command runs, and the braces end its life before
    // the PDF folder is read.
    zbt::test::RespuestaImpresion usuario(true);
    v->Botones->cmdBD_Click(ComandoBarra::Imprimir);
  }
  const QDir pdf(carpeta_.filePath("PDF"));
  const QStringList archivos = pdf.entryList({"*.pdf"}, QDir::Files);
  ASSERT_EQ(archivos.size(), 1);
  // The "-" sends the extracted text to standard output. Finding "Editado" shows that the report
  // printed the saved edit, not the first name.
  EXPECT_TRUE(zbt::test::EjecutarPrograma("pdftotext", {pdf.filePath(archivos.first()), "-"}).contains("Editado"));

  // The answer is queued before the click, since the prompt comes up while the command is still
  // running.
  dialogos().answer(Answer::Yes, "Esta seguro que desea eliminar el Registro");
  v->Botones->cmdBD_Click(ComandoBarra::Eliminar);
  EXPECT_EQ(fila(codigo), "<ninguna>");
  // The other row must remain, which shows that the delete was limited to the current key.
  EXPECT_EQ(fila("A-1"), "Primero|<null>");

  dialogos().choose(1, QString::fromUtf8("¿Que desea hacer?"));
  QTest::keyClick(v, Qt::Key_Escape);
  // Qt defers the deletion of a window closed this way until events are processed, so the test
  // polls instead of checking at once. From here on v must not be used.
  ASSERT_TRUE(zbt::test::Esperar([&] { return host_.mostradas[0].isNull(); }));
}
