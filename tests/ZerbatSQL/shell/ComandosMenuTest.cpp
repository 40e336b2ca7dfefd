#include <gtest/gtest.h>

#include "ParametrosGuionados.h"

#include <QAction>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "EntornoBD.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/shell/ComandosMenu.h"
#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "ZerbatSQL/shell/Principal.h"
#include "ZerbatSQL/shell/VentanaProvisional.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/serial/PuertoSerie.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/WindowFactory.h"
#include "ListaModal.h"

namespace {

// One opening as it was at that moment. The properties are copied, since the window itself may be
// gone when the test looks at them.
struct Apertura {
  QString clase;
  bool modal;
  QVariantMap propiedades;
};
// Shared because the menu commands create the windows themselves and the test never holds a
// pointer to them.
QList<Apertura> aperturas;

// Stands for every window the menus open and notes how it was opened.
class VentanaGrabada : public QDialog, public VentanaDeSesion {
 public:
  using QDialog::QDialog;
  // The data environment handed in is noted beside the properties.
  void RecibirContexto(const ContextoVentana& c) override { contexto_ = c; }
  // Returns at once without entering a modal loop, which would hold up the test. As the base exec
  // is not called, no show event follows and a modal opening leaves a single entry.
  int exec() override {
    aperturas << Apertura{objectName(), true, propiedades()};
    return Rejected;
  }
  QVariantMap propiedades() const {
    QVariantMap m;
    for (const QByteArray& n : dynamicPropertyNames()) m[QString::fromLatin1(n)] = property(n);
    // Stored as a plain QObject pointer so that a test can compare it with its own environment
    // object. The entry is absent when no context was handed in.
    if (contexto_.ED) m[QStringLiteral("ED")] = QVariant::fromValue(static_cast<QObject*>(contexto_.ED));
    return m;
  }
  ContextoVentana contexto_;

 protected:
  // Reached when a command shows the window without exec, which is what marks the opening as not
  // modal.
  void showEvent(QShowEvent* e) override {
    aperturas << Apertura{objectName(), false, propiedades()};
    QDialog::showEvent(e);
  }
};

class ComandosMenu_ : public EntornoBD {
 protected:
  void SetUp() override {
    EntornoBD::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    aperturas.clear();
    // The recorder does not set its own object name, so the class name the tests read has to be
    // given to it by whoever creates it.
    for (const QString& clase : VentanasDeMenus())
      zbt::ui::registerWindow(clase, [](QWidget* p) { return new VentanaGrabada(p); });
    principal_ = std::make_unique<Principal>();
    principal_->show();
  }
  // The main window goes first, while the environment it works with still exists. The parameter
  // dialog and the permission check are then put back, as a test may have installed ones that
  // refer to its own locals.
  void TearDown() override {
    principal_.reset();
    zbt::test::InstalarParametrosPorEntradas();
    InstalarAutorizacionMenu({});
    EntornoBD::TearDown();
  }
  void usuario(const QString& nombre, int nivel) {
    SesionActual().UsuarioActivo = nombre;
    SesionActual().NivelUsuario = static_cast<std::uint8_t>(nivel);
  }
  // The assertion leaves only this helper, so a missing entry fails the test but does not stop it.
  // Handlers run inside trigger, and results can be checked straight after the call.
  void clic(const char* entrada) {
    QAction* a = principal_->Menu(entrada);
    ASSERT_TRUE(a) << entrada;
    a->trigger();
  }
  std::unique_ptr<Principal> principal_;
};

}  // namespace

TEST_F(ComandosMenu_, EachCommandOpensItsWindowForTheUsersItAdmitsAndTellsTheOthersWhy) {
  // The level passed in is the one the command asks for and not the user's own: ana passes for
  // msnEnvRecCam at level 0, while luis is turned away at level 5 because of his name.
  InstalarAutorizacionMenu(
      [](const Sesion& s, const QString& codigo, int nivel) { return codigo == "12_200" && nivel == 5 && s.UsuarioActivo == "ana"; });
  const char* const kNivel4 = "Esta opción es solo para usuarios de nivel 4 o 5.";
  const char* const kNivel5 = "Esta opción es solo para usuarios de nivel 5.";
  const char* const kRoot = "Esta opción es solo para el usuario root.";
  const char* const kRootNivel5 = "Esta opción es solo para el usuario root o usuarios de nivel 5.";
  struct Caso {
    const char* entrada;
    const char* usuario;
    int nivel;
    const char* ventana;  // "" when the user gets nothing
    bool modal;
    // Rows that leave this out expect no message at all. The mnuInternet rows open nothing and
    // also say nothing.
    const char* rechazo = "";  // what a refused user reads
  } casos[] = {
      {"mnuConte", "ana", 3, "", false, kNivel4},
      {"mnuConte", "ana", 4, "frmContenedor", false},
      {"Usuarios", "ana", 0, "frmUsuarios", false},
      {"mnuCambiarPassword", "ana", 0, "DlgPassword", true},
      {"msnEnvRecCam", "ana", 0, "FrmSincronizar", true},
      {"nmuMail", "ana", 0, "frmMail", true},
      // A copy of the whole company: the highest level only.
      {"mnuBackUp", "ana", 1, "", true, kNivel5},
      {"mnuBackUp", "ana", 4, "", true, kNivel5},
      {"mnuBackUp", "ana", 5, "DialogoBackUP", true},
      {"mnuRestore", "ana", 4, "", true, kRootNivel5},
      {"mnuRestore", "ana", 5, "FrmBackUP", true},
      {"mnuRestore", "Root", 0, "FrmBackUP", true},
      {"mnuSincro", "ana", 0, "dlgSincro", true},
      {"mnuEditorSQL", "ana", 5, "", false, kRoot},
      {"mnuEditorSQL", "Root", 0, "frmClienteSQL", false},
      {"mnuVisor", "ana", 0, "frmVisor", false},
      {"mnuFacturacionEsp", "ana", 0, "frmFacturacionEsp", false},
      {"MnuCfgRS232", "ana", 4, "", true, kNivel5},
      {"MnuCfgRS232", "ana", 5, "FrmConfigRS232", true},
      {"mnuInternet(0)", "ana", 5, "", false},
      {"mnuInternet(1)", "ana", 5, "", false},
  };
  for (const auto& c : casos) {
    aperturas.clear();
    usuario(c.usuario, c.nivel);
    const QString que = QString("%1 %2/%3").arg(c.entrada, c.usuario).arg(c.nivel);
    if (*c.rechazo) dialogos().answer(zbt::ui::Answer::Ok, QString::fromUtf8(c.rechazo));
    clic(c.entrada);
    // No scripted answer may be left over, which proves that the refusal was really shown.
    EXPECT_FALSE(dialogos().pending()) << que.toStdString();
    if (*c.rechazo) EXPECT_EQ(dialogos().prompts().last().title, "Acceso denegado") << que.toStdString();
    if (!*c.ventana) {
      EXPECT_TRUE(aperturas.isEmpty()) << que.toStdString();
      continue;
    }
    // Exactly one entry: a command that opened its window twice would fail here.
    ASSERT_EQ(aperturas.size(), 1) << que.toStdString();
    EXPECT_EQ(aperturas[0].clase, c.ventana) << que.toStdString();
    EXPECT_EQ(aperturas[0].modal, c.modal) << que.toStdString();
  }
  // The last row left ana at level 5 in the session, and that is what lets mnuRestore and
  // MnuCfgRS232 open below.
  Programa().NombreBaseDatos = "demo";
  aperturas.clear();
  clic("mnuRestore");
  ASSERT_EQ(aperturas.size(), 1);
  EXPECT_EQ(aperturas[0].propiedades["Accion"].toString(), "RESTAURAR");
  EXPECT_EQ(aperturas[0].propiedades["FileNameBD"].toString(), "demo");
  // The window must get the very environment object of the fixture, not another one on the same
  // database.
  EXPECT_EQ(aperturas[0].propiedades["ED"].value<QObject*>(), &ed_);
  aperturas.clear();
  clic("MnuCfgRS232");
  EXPECT_EQ(aperturas[0].propiedades["MSCOM"].value<QObject*>(), principal_->MSCOM());

  usuario("luis", 5);
  aperturas.clear();
  clic("msnEnvRecCam");
  EXPECT_TRUE(aperturas.isEmpty()) << "a refused permission opens nothing";
  // The five are those opened without exec: frmContenedor, frmUsuarios, frmClienteSQL, frmVisor
  // and frmFacturacionEsp. Modal windows never become subwindows of the desktop.
  EXPECT_EQ(principal_->Escritorio()->subWindowList().size(), 5) << "the windows shown beside the others";
}

TEST_F(ComandosMenu_, TheEnvironmentVariablesEditorGetsTheConfigurationRows) {
  // The table is emptied first so that the count of 2 further down is exact.
  zbt::test::Preparar(ed_, {"DELETE FROM configuracion",
                            "INSERT INTO configuracion (Opcion, datos) VALUES ('CodProd', 'x'), ('REDONDEAR', 'y')"});
  usuario("ana", 4);
  dialogos().answer(zbt::ui::Answer::Ok, "Esta opción es solo para el usuario root o usuarios de nivel 5.");
  clic("mnuRTF");
  EXPECT_TRUE(aperturas.isEmpty());
  usuario("ana", 5);
  clic("mnuRTF");
  ASSERT_EQ(aperturas.size(), 1);
  EXPECT_EQ(aperturas[0].clase, "FrmRTF");
  // The editor works on any table, so it is told which field is the key and which one holds the
  // text.
  EXPECT_EQ(aperturas[0].propiedades["NombreCampoLlave"].toString(), "Opcion");
  EXPECT_EQ(aperturas[0].propiedades["NombreCampoRtf"].toString(), "datos");
  const auto rs = aperturas[0].propiedades["DataSet"].value<zbt::recordset::RecordsetPtr>();
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->recordCount(), 2);
  EXPECT_NE(rs->lockType(), 1) << "the rows are editable";
}

TEST_F(ComandosMenu_, AStandInSaysWhatIsMissing) {
  zbt::ui::registerWindow("frmMail", [](QWidget* p) { return new VentanaProvisional("frmMail", p); });
  dialogos().answer(zbt::ui::Answer::Ok, "La ventana frmMail no está instalada");
  clic("nmuMail");
  zbt::ui::registerWindow("frmVisor", [](QWidget* p) { return new VentanaProvisional("frmVisor", p); });
  clic("mnuVisor");
  ASSERT_EQ(principal_->Escritorio()->subWindowList().size(), 1);
  EXPECT_EQ(principal_->Escritorio()->subWindowList()[0]->widget()->windowTitle(), "frmVisor");
}

TEST_F(ComandosMenu_, DebugSwitchOnAndOff) {
  // Set by hand before the switch, because the two directions differ: switching on must not touch
  // the property, and switching off must clear it.
  principal_->ZbtPrinterCOM1()->setProperty("ModoDepuracion", true);
  dialogos().answer(zbt::ui::Answer::Ok, "Ha Entrado Modo Depuracion, \rEste modo está previsto para uso excluesivo "
                                         "de Soporte Tecnico\r\rPuede volver a Modo Normal Desmarcando la Casilla "
                                         "Depuracion en el Menu Sistema");
  clic("mnuDepurar");
  EXPECT_TRUE(Programa().EnDepuracion);
  EXPECT_TRUE(principal_->Menu("mnuDepurar")->isChecked());
  EXPECT_TRUE(principal_->ZbtPrinterCOM1()->property("ModoDepuracion").toBool()) << "switching on leaves the report control";
  EXPECT_EQ(dialogos().prompts().last().title, "Soporte Tecnico");
  EXPECT_EQ(principal_->Menu("mnuDepurar")->shortcut(), QKeySequence("Alt+Backspace"));

  // Other windows' debug buttons go through the same command.
  dialogos().answer(zbt::ui::Answer::Ok, "Bienvenido Modo Normal");
  // Takes the same path as the menu entry, so the mark in the menu and the program flag have to
  // follow although the action was not clicked.
  zbt::ui::toggleDebugMode();
  EXPECT_FALSE(Programa().EnDepuracion);
  EXPECT_FALSE(principal_->Menu("mnuDepurar")->isChecked());
  EXPECT_FALSE(principal_->ZbtPrinterCOM1()->property("ModoDepuracion").toBool());
}

TEST_F(ComandosMenu_, ConfigurationModeOnlyForRootOrTheHighestLevel) {
  usuario("ana", 4);
  dialogos().answer(zbt::ui::Answer::Ok, "Esta opción es solo para el usuario root o usuarios de nivel 5.");
  clic("mnuModoConfig");
  EXPECT_FALSE(Programa().ModoConfiguracion);
  // A checkable action flips its own mark when it is triggered, so a refused command has to put
  // the mark back.
  EXPECT_FALSE(principal_->Menu("mnuModoConfig")->isChecked());

  // The name root is accepted in whatever mix of capitals, and the level then does not matter.
  usuario("rOOt", 0);
  dialogos().answer(zbt::ui::Answer::Ok, "Ha Entrado en un Modo Especial de Configuracion");
  clic("mnuModoConfig");
  EXPECT_TRUE(Programa().ModoConfiguracion);
  EXPECT_TRUE(principal_->Menu("mnuModoConfig")->isChecked());
  // The mode belongs to the program and not to the user who switched it on: ana at level 5 can end
  // what root began.
  usuario("ana", 5);
  dialogos().answer(zbt::ui::Answer::Ok, "Se ha Deshabilitado el Modo de Configuracion");
  clic("mnuModoConfig");
  EXPECT_FALSE(Programa().ModoConfiguracion);
}

TEST_F(ComandosMenu_, PriceLookupByKeywordAndPriceList) {
  zbt::test::Preparar(ed_, {"CREATE TABLE precios (Codigo VARCHAR(10), NombreProd VARCHAR(40), Lista INT, Precio DECIMAL(12,2))",
                            "INSERT INTO precios (Codigo, NombreProd, Lista, Precio) VALUES ('P1', 'MESA ROJA', 1, 100), "
                            "('P2', 'MESA AZUL', 1, 90), ('P1', 'MESA ROJA', 2, 95)"});
  QList<PeticionVista> pedidas;
  // Plays the part of the view builder: it notes the request and answers with a query on the small
  // price table.
  InstalarGeneradorVistas([&](zbt::ado::ZbtADO&, const PeticionVista& p) -> std::optional<QString> {
    pedidas << p;
    // Takes all that follows the first equals sign of the second entry, which is the WHERE clause.
    // With no keyword it is empty, and 1=1 keeps the AND that comes after it valid.
    const QString donde = p.ParametrosSiExisten.value(1).section('=', 1).trimmed();
    return "SELECT Codigo, NombreProd, Precio FROM precios " + (donde.isEmpty() ? QString("WHERE 1=1") : donde) +
           " AND Lista = " + p.Parametros.value(0).section('=', 1).trimmed();
  });
  struct Caso {
    QString palabra;
    int lista;
    // True for lists 6 and 0, which are not accepted: the user is told and list 1 is used. List 2
    // goes through as typed.
    bool corrige;
    // What the two clause parameters must hold. Each word of the keyword becomes its own LIKE
    // condition, joined by "and", so "roja mesa" finds MESA ROJA in spite of the order. A percent
    // sign typed by the user is escaped with "!", so "100%" looks for a real percent sign and
    // finds nothing. Without a keyword they are "-1" and empty.
    QString sw, cw;
    int filas;  // -1: nothing found
  } casos[] = {
      {"roja mesa", 6, true, " (NombreProd LIKE '%roja%' ESCAPE '!') and (NombreProd LIKE '%mesa%' ESCAPE '!')",
       "WHERE (NombreProd LIKE '%roja%' ESCAPE '!') and (NombreProd LIKE '%mesa%' ESCAPE '!')", 1},
      {"", 2, false, "-1", "", 1},
      {"100%", 0, true, " (NombreProd LIKE '%100!%%' ESCAPE '!')", "WHERE (NombreProd LIKE '%100!%%' ESCAPE '!')", -1},
  };
  for (const auto& c : casos) {
    pedidas.clear();
    // Fills in the parameters as a user would and accepts. Values are written directly, so the
    // capitals format of the dialog does not apply and "roja" reaches the clause in small letters.
    InstalarDialogoParametros([&](const PeticionParametros& pet) {
      auto& p = *pet.Parametros;
      EXPECT_EQ(p.Item("ListaPrecios").Origen, "tiposcliente");
      EXPECT_EQ(p.Item("PalabraClave").Formato, "UCASE");
      p.Item("PalabraClave").setValor(c.palabra);
      p.Item("ListaPrecios").setValor(c.lista);
      return true;
    });
    if (c.corrige) dialogos().answer(zbt::ui::Answer::Ok, "La Lista Digitada no es correcta se usará Lista1");
    // Filled only when a list is expected. It lives until the end of this pass, so it is in place
    // when the command shows the list.
    std::optional<zbt::test::EnLista> lista;
    if (c.filas < 0)
      dialogos().answer(zbt::ui::Answer::Ok, "No hay articulos que coincidan con el criterio de busqueda");
    else
      lista.emplace(zbt::test::ElegirEnLista(-1));
    clic("mnuPrecios");
    ASSERT_EQ(pedidas.size(), 1);
    EXPECT_EQ(pedidas[0].IdVista, "03ExistenciasGlbVentas");
    // The corrected list number must reach the view, not the one typed: 6 and 0 both arrive as "TC
    // = 1".
    EXPECT_EQ(pedidas[0].Parametros, QStringList{"TC = " + QString::number(c.corrige ? 1 : c.lista)});
    EXPECT_EQ(pedidas[0].ParametrosSiExisten,
              (QStringList{"ClausulaSW = " + c.sw, "ClausulaCW = " + c.cw, "ClausWHERE = " + c.cw}));
    if (c.filas < 0) EXPECT_EQ(dialogos().prompts().last().title, "Intente con otro codigo");
  }
  InstalarDialogoParametros([](const PeticionParametros&) { return false; });
  pedidas.clear();
  clic("mnuPrecios");
  EXPECT_TRUE(pedidas.isEmpty()) << "a declined dialog ends the lookup";
}

TEST_F(ComandosMenu_, TheCalculatorCommandStartsAtZero) {
  zbt::ui::registerWindow("frmCalculadora", [](QWidget* p) { return new CalculadoraProvisional(p); });
  dialogos().type("12.5");
  clic("mnuCalc");
  EXPECT_EQ(dialogos().prompts().last().text, "Valor:");
  // The proposed value shows that the command hands over zero. The typed 12.5 then comes back in
  // the status text.
  EXPECT_EQ(dialogos().prompts().last().defaultValue, "0");
  EXPECT_EQ(estado_.last(), "1:Resultado: 12.5");
}
