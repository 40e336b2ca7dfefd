// What a user meets when a command is not for him, in the real main window
// on the demo company: every refusal says why (the scripted dialogs hold the
// exact texts), refuses before anything is read or written, and the exit
// command of the "Sistema" menu closes the session.
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

#include "ProgramaDemo.h"
#include "ZerbatSQL/backup/FrmBackUP.h"
#include "ZerbatSQL/backup/RegistroBackup.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/tools/HerramientasPrincipal.h"
#include "ZerbatSQL/tools/RegistroMantenimiento.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtModulo/cModulo.h"

using zbt::ui::Answer;

namespace {

const QString kCrear = QStringLiteral("Usted no tiene permiso para crear registros en este formulario.");
const QString kModificar = QStringLiteral("Usted no tiene permiso para modificar registros en este formulario.");
const QString kEliminar = QStringLiteral("Usted no tiene permiso para eliminar registros en este formulario.");
const QString kNivel5 = QStringLiteral("Esta opción es solo para usuarios de nivel 5.");

class Rechazos : public zbt::test::ProgramaDemo {
 protected:
  QString etiqueta() const override { return QStringLiteral("rch"); }
  void SetUp() override {
    // The maintenance and backup entries join the menus before the main window is built.
    RegistrarComandosHerramientas();
    RegistrarComandosMantenimiento();
    RegistrarVentanasBackup();
    ProgramaDemo::SetUp();
  }
  // Clicks the launcher's option and gives the master window it opened.
  frmMaestro* Abrir(const QString& idItem) {
    const QList<QWidget*> antes = Hijas();
    for (int k = 1; zbt::modulo::cModulo* panel = Menu()->ModuloN(k); ++k)
      for (int tab = 1; tab <= 3; ++tab) {
        const auto opciones = panel->Opciones(tab);
        for (int i = 0; i < opciones.size(); ++i)
          if (opciones[i].ID == idItem) panel->EnviarClick(i + 1, tab);
      }
    for (QWidget* w : Hijas())
      if (!antes.contains(w)) return qobject_cast<frmMaestro*>(w);
    return nullptr;
  }
  QString Contar(const QString& tabla) { return *sql_->scalar(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(tabla)); }
  // The number of files under the program folder's backups.
  qsizetype Respaldos() const {
    QDir d(QDir(RutaApp()).filePath(QStringLiteral("BackUPs")));
    return d.exists() ? d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size() : 0;
  }
};

}  // namespace

// VENDEDOR reads products and may add customers: every other record command
// he reaches, by the greyed button or by its Ctrl key, is told and changes
// nothing; the button that his rights leave him still works.
TEST_F(Rechazos, ElVendedorLeePorQueNoPuedeCrearModificarNiEliminar) {
  Entrar(QStringLiteral("VENDEDOR"));
  struct Caso {
    const char* entrada;
    const char* tabla;
    ComandoBarra boton;
    Qt::Key tecla;  // its Ctrl letter; Qt::Key_unknown when the case has none
    QString texto;
  } casos[] = {
      {"01.2.05", "productos", ComandoBarra::Nuevo, Qt::Key_N, kCrear},
      {"01.2.05", "productos", ComandoBarra::Editar, Qt::Key_E, kModificar},
      {"01.2.05", "productos", ComandoBarra::Eliminar, Qt::Key_unknown, kEliminar},
      {"08.2.05", "terceros", ComandoBarra::Editar, Qt::Key_E, kModificar},
      {"08.2.05", "terceros", ComandoBarra::Eliminar, Qt::Key_unknown, kEliminar},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.entrada) + " " + std::to_string(Posicion(c.boton)));
    frmMaestro* v = Abrir(QString::fromLatin1(c.entrada));
    ASSERT_TRUE(v && !v->Cancelado);
    QToolButton* boton = v->Botones->cmdBD(c.boton);
    EXPECT_FALSE(boton->isEnabled()) << "a refused command looks refused";
    const QString antes = Contar(QString::fromLatin1(c.tabla));
    const QString clave = v->campo(0).Texto().toString();
    dialogos().answer(Answer::Ok, c.texto);
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_FALSE(dialogos().pending()) << "the greyed button tells why";
    EXPECT_EQ(dialogos().prompts().last().title, QStringLiteral("Acceso denegado"));
    if (c.tecla != Qt::Key_unknown) {
      dialogos().answer(Answer::Ok, c.texto);
      QTest::keyClick(v, c.tecla, Qt::ControlModifier);
      EXPECT_FALSE(dialogos().pending()) << "its key tells the same";
    }
    EXPECT_FALSE(v->Botones->EsNuevo() || v->Botones->EsEditado());
    EXPECT_EQ(Contar(QString::fromLatin1(c.tabla)), antes);
    EXPECT_EQ(v->campo(0).Texto().toString(), clave);
    v->parentWidget()->close();
  }
  // What his rights allow goes on without a word.
  frmMaestro* clientes = Abrir(QStringLiteral("08.2.05"));
  ASSERT_TRUE(clientes);
  QTest::mouseClick(clientes->Botones->cmdBD(ComandoBarra::Nuevo), Qt::LeftButton);
  EXPECT_TRUE(clientes->Botones->EsNuevo());
  QTest::mouseClick(clientes->Botones->cmdBD(ComandoBarra::Cancelar), Qt::LeftButton);
  EXPECT_FALSE(clientes->Botones->EsNuevo());
}

// The commands that read or change the whole database, and the SQL editor,
// refuse a level-1 user with their reason before they open, read or write
// anything: no window, no file, no copy.
TEST_F(Rechazos, LosComandosDeTodaLaBaseRechazanAlVendedorAntesDeTocarNada) {
  Entrar(QStringLiteral("VENDEDOR"));
  const QString copias = QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = 'bk_%1'")
                             .arg(db_->name());
  const struct {
    const char* entrada;
    QString texto;
  } casos[] = {
      {"mnuBackUp", kNivel5},
      {"mnuRestore", QStringLiteral("Esta opción es solo para el usuario root o usuarios de nivel 5.")},
      {"mnuBackUpConfig", kNivel5},
      {"MnuProcedimientos", kNivel5},
      {"mnuEditorSQL", QStringLiteral("Esta opción es solo para el usuario root.")},
      {"mnuExecuteScript", QStringLiteral("Usted no está autorizado para ejecutar Scripts.")},
      {"mnuEventos", kNivel5},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.entrada);
    QAction* entrada = principal_->Menu(QString::fromLatin1(c.entrada));
    ASSERT_TRUE(entrada);
    dialogos().answer(Answer::Ok, c.texto);
    entrada->trigger();
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(Hijas().size(), 1) << "no window opened";
    EXPECT_FALSE(QApplication::activeModalWidget());
  }
  EXPECT_EQ(Respaldos(), 0) << "no backup file was written";
  EXPECT_EQ(*sql_->scalar(copias), "0") << "no configuration copy was made";

  // The backup window itself, whoever opens it, refuses the same user before
  // it asks for a file.
  std::unique_ptr<QWidget> w(CrearVentana(QStringLiteral("DialogoBackUP"), ContextoDeSesion(), principal_.get()));
  auto* backup = qobject_cast<FrmBackUP*>(w.get());
  ASSERT_TRUE(backup);
  dialogos().answer(Answer::Ok, kNivel5);
  QTest::mouseClick(backup->CmdGenerar, Qt::LeftButton);
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(Respaldos(), 0);
}

// "Salir" of the "Sistema" menu is the exit command: "Volver" leaves the
// session as it is; "Cerrar la Sesion" closes its windows and goes back to
// the login, and the status bar names no user.
TEST_F(Rechazos, SalirDelMenuSistemaCierraLaSesion) {
  Entrar(QStringLiteral("GERENTE"));
  ASSERT_TRUE(Abrir(QStringLiteral("01.2.05")));
  EXPECT_TRUE(principal_->Panel(3)->text().startsWith(QStringLiteral("GERENTE@")));
  const struct {
    int boton;
    bool sesion;
  } casos[] = {{2, true}, {1, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.boton);
    dialogos().choose(c.boton, QStringLiteral("¿Que desea hacer?"));
    principal_->Menu(QStringLiteral("mnuSalir"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(dialogos().prompts().last().title, QStringLiteral("Salir del Sistema..."));
    EXPECT_EQ(Menu()->CaraSesion(), c.sesion);
    EXPECT_EQ(Hijas().size(), c.sesion ? 2 : 1);
    EXPECT_EQ(principal_->Menu(QStringLiteral("mnuSistema"))->isVisible(), c.sesion);
    for (int panel : {2, 3, 4})
      EXPECT_EQ(principal_->Panel(panel)->text().isEmpty(), !c.sesion) << panel;
  }
}
