// The master-detail window as the forms editor (the definitions in
// formularios, their fields in the detail grid) and as the users form: the
// field rows filled from a table or a view, the definition and menu texts
// written and read back, and the server account of a saved user.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include "ClienteMariaDB.h"
#include "tests/ZerbatSQL/ContextoLanzador.h"
#include "ZerbatSQL/RegistroAreas.h"
#include "SesionEmpresa.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtApp/FuenteTablasADO.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/LectorTablas.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"

using zbt::ui::Answer;

namespace {

// Definition text for the editor window. The main section shows formularios and the secondary one
// campos, whose SQL takes the key of the shown form at @IdRS, so moving to another form changes
// the detail rows. Cmp0 is the key, which is why the tests compare campo(0) with the form they
// looked for, and IdComplemento = 4 is what the check on Opciones[4] rests on.
const QString kEditor = QStringLiteral(
    "[GENERAL]\nIdForm = ED01\nTitulo = Formularios\nFormPrg = frmMaestroDetalles\nIdComplemento = 4\n[FINSECCION]\n\n"
    "[SECCION1]\nObjetoSQL = formularios\nTipo_Obj_SQL = SQL\nTitulo = Formularios\nTabla = formularios\nLlave = IdForm\n"
    "VerFormPred = -1\nTieneDetalles = -1\nNomCampoPri = IdForm\nNomCampoSec = IdForm\n"
    "SQL = SELECT IdForm, ObjetoSQL, Modulo, Tipo_Obj_SQL, FormPRG, Titulo, Tabla, Llave, PrimerEnfoque, Llave1, Llave2, "
    "IdComplemento, SePuedeAgregar, SePuedeModificar, SePuedeEliminar, VerFormPred, TieneDetalles, NomDet, NomCampoPri, "
    "NomCampoSec, QueryST, Filtro, ContextoAyuda FROM formularios ORDER BY IdForm\n"
    "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ Posicion ¬ AnchoCmp ¬ Tipo ¬ Tabla ¬ Campo ¬ Origen\n"
    "Cmp0 = 0 ¬ IdForm ¬ Codigo ¬ N:1:1-20 ¬ 1500 ¬ Texto ¬ formularios ¬ IdForm ¬ Llave\n"
    "Cmp1 = 1 ¬ ObjetoSQL ¬ Objeto ¬ N:1:31-30 ¬ 3000 ¬ Texto ¬ formularios ¬ ObjetoSQL ¬ Index\n"
    "[FINSECCION]\n\n"
    "[SECCION2]\nObjetoSQL = campos\nTipo_Obj_SQL = SQL\nTitulo = Campos\nTabla = campos\nLlave = LlaveComb\nSepPar = @\n"
    "SQL = SELECT IdForm, LlaveComb, IndexC, NomCampo, Titulo FROM campos WHERE IdForm = @IdRS ORDER BY IndexC\n"
    "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ AnchoCmp ¬ Alin ¬ Tipo ¬ Tabla ¬ Campo ¬ Origen\n"
    "Cmp0 = 0 ¬ IdForm ¬ Form ¬ 0 ¬ 0 ¬ Texto ¬ campos ¬ IdForm ¬ Index\n"
    "Cmp1 = 1 ¬ LlaveComb ¬ Llave ¬ 2000 ¬ 0 ¬ Texto ¬ campos ¬ LlaveComb ¬ Llave\n"
    "Cmp2 = 2 ¬ IndexC ¬ Index ¬ 600 ¬ 1 ¬ Numero ¬ campos ¬ IndexC ¬ Index\n"
    "Cmp3 = 3 ¬ NomCampo ¬ Nombre ¬ 2000 ¬ 0 ¬ Texto ¬ campos ¬ NomCampo ¬ Index\n"
    "Cmp4 = 4 ¬ Titulo ¬ Titulo ¬ 2000 ¬ 0 ¬ Texto ¬ campos ¬ Titulo ¬ Index\n"
    "[FINSECCION]\n");

// Definition text for the users window, with one section and no details. The order of its fields
// gives campo(i) its meaning: 0 user, 1 name, 2 password, 3 level, 4 group, 5 Puesto. The tests
// type by those positions, so a field moved here sends their values to the wrong columns.
const QString kUsuarios = QStringLiteral(
    "[GENERAL]\nIdForm = 12_USUARIOS\nTitulo = Usuarios\nFormPrg = frmMaestroDetalles\n[FINSECCION]\n\n"
    "[SECCION1]\nObjetoSQL = usuarios\nTipo_Obj_SQL = SQL\nTitulo = Usuarios\nTabla = usuarios\nLlave = IdUsuario\n"
    "VerFormPred = -1\nNomCampoPri = IdUsuario\n"
    "SQL = SELECT IdUsuario, Nombre, Password, Nivel, GrupoUser, Puesto FROM usuarios ORDER BY IdUsuario\n"
    "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ Posicion ¬ AnchoCmp ¬ Tipo ¬ Tabla ¬ Campo ¬ Origen\n"
    "Cmp0 = 0 ¬ IdUsuario ¬ Usuario ¬ N:1:1-20 ¬ 1500 ¬ Texto ¬ usuarios ¬ IdUsuario ¬ Llave\n"
    "Cmp1 = 1 ¬ Nombre ¬ Nombre ¬ N:1:31-40 ¬ 3000 ¬ Texto ¬ usuarios ¬ Nombre ¬ Index\n"
    "Cmp2 = 2 ¬ Password ¬ Clave ¬ N:2:1-20 ¬ 1500 ¬ Password ¬ usuarios ¬ Password ¬ Index\n"
    "Cmp3 = 3 ¬ Nivel ¬ Nivel ¬ N:2:31-20 ¬ 600 ¬ Numero ¬ usuarios ¬ Nivel ¬ Index\n"
    "Cmp4 = 4 ¬ GrupoUser ¬ Grupo ¬ N:3:1-20 ¬ 1500 ¬ Texto ¬ usuarios ¬ GrupoUser ¬ Index\n"
    "Cmp5 = 5 ¬ Puesto ¬ Puesto ¬ N:3:31-20 ¬ 600 ¬ Numero ¬ usuarios ¬ Puesto ¬ Index\n"
    "[FINSECCION]\n");

}  // namespace

// Fixture for both uses of the window. SetUp fills the definition tables and the global program
// state, Abrir builds a window from one of the texts above, Pulsar presses its buttons, and Campos
// and Ruta lead to what the window left in the tables and in the program folder.
class HerramientasTest : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("mdh"); }

  void SetUp() override {
    SesionEmpresa::SetUp();
    // A skip or fatal failure inside the base SetUp only leaves that function, so it is asked for
    // here, before the connection and the session are used.
    if (IsSkipped() || HasFatalFailure()) return;
    Sesion& s = SesionActual();
    s.UsuarioActivo = QStringLiteral("root");
    s.NivelUsuario = 5;
    s.MesActivo = QStringLiteral("2403");
    s.SucursalActiva = 1;
    s.FechaPrograma = ed_.FechaServer();
    // The old definitions are deleted so that the tests see only these. AUT1 and AUT2 give Tabla
    // in mixed case, a table and a view; AUT3 names a real table but no kind; AUT4 has SQL inside
    // its object name. C1215 leads to its secondary form C1215D through NomDet, which equals the
    // ObjetoSQL of C1215D. Its second field has a quoted title and a lookup over two lines, for
    // the export to cope with. The UPDATE comes last because it needs the C1215D field row.
    Preparar({"CREATE TABLE md_art (Codigo varchar(20) PRIMARY KEY, Nombre varchar(60), Precio decimal(12,2))",
              "CREATE VIEW md_vista_formas AS SELECT IdForm, Titulo FROM formularios",
              "CREATE VIEW md_vista_campos AS SELECT IdForm, NomCampo FROM campos",
              "DELETE FROM campos", "DELETE FROM formularios",
              "INSERT INTO formularios (IdForm, Titulo, Modulo, IdxSubMod, ObjetoSQL, Tipo_Obj_SQL, FormPRG, Tabla, Llave, "
              "TieneDetalles, NomDet, IdComplemento, Filtro, QueryST, NomCampoPri, NomCampoSec) VALUES "
              "('AUT1', 'Artículos', 1, 2, 'md_art', 'TABLE', 'frmMaestro', 'MD_Art', 'Codigo', 0, '', NULL, NULL, NULL, '', ''), "
              "('AUT2', 'Vista', 1, 3, 'md_vista_formas', 'VIEW', 'frmMaestro', 'Formularios', 'IdForm', 0, '', NULL, NULL, NULL, '', ''), "
              "('AUT3', 'Sin clase', 1, 4, 'md_art', '', 'frmMaestro', 'md_art', 'Codigo', 0, '', NULL, NULL, NULL, '', ''), "
              "('AUT4', 'Ajeno', 1, 5, 'md_art`; DROP TABLE md_art; --', 'TABLE', 'frmMaestro', 'x', 'x', 0, '', NULL, NULL, NULL, '', ''), "
              "('C1215', 'Configuración de formularios', 12, 1, 'md_vista_formas', 'VIEW', 'frmMaestroDetalles', 'formularios', "
              "'IdForm', -1, 'md_vista_campos', '4', NULL, 'SELECT 1', 'IdForm', 'IdForm'), "
              "('C1215D', 'Campos', 12, 2, 'md_vista_campos', 'VIEW', '', 'campos', 'LlaveComb', 0, '', NULL, NULL, NULL, '', '')",
              "INSERT INTO campos (IdForm, LlaveComb, IndexC, NomCampo, Titulo, Tipo, Tabla, Campo, Origen, Ancho, B_SQL) VALUES "
              "('C1215', 'C1215-IdForm', 0, 'IdForm', 'Código', 'Texto', 'formularios', 'IdForm', 'Llave', 1500, NULL), "
              "('C1215', 'C1215-Titulo', 1, 'Titulo', 'Título ''largo''', 'Texto', 'formularios', 'Titulo', 'Index', 4000, "
              "'SELECT Titulo\r\nFROM formularios'), "
              "('C1215D', 'C1215D-NomCampo', 0, 'NomCampo', 'Campo', 'Texto', 'campos', 'NomCampo', 'Llave', 2000, NULL)",
              "UPDATE campos SET IdxST = 1, EtiquetaST = 'Total', AnchoST = 1500, AnchoTitST = 800 WHERE LlaveComb = 'C1215D-NomCampo'"});
    // Files the window writes land below the test's own folder, and Ruta looks for them from the
    // same root.
    zbt::basic::sistemaArchivos().setRutaApp(carpeta_.filePath("programa"));
    RegistrarAreas();
    // A new object for each test, so a definition loaded by an earlier one is not carried over.
    Programa().Aplicacion = std::make_shared<zbt::app::cAplicacion>();
    // One menu row, 12.1.01 of module 12, opens C1215; the menu test expects that form listed
    // under 12.1.X.
    Programa().Aplicacion->setFormsRS(ed_.OpenRS("SELECT '12.1.01' AS IdItem, 'C1215' AS CodForm, 12 AS Modulo, 0 AS DistinguirTE"));
  }

  // Opens a window on a definition text. The definition goes into the application object first,
  // because the window is created by class name only and is not handed the text. A cancelled
  // window is reported as a failure but still returned, while a window of another class comes back
  // as null, so callers assert on the pointer before using it. The caller owns the result.
  std::unique_ptr<frmMaestroDetalles> Abrir(const QString& texto, const QString& codigo) {
    // The replace works in place, hence the copy. The texts above are written with plain LF and
    // reach the reader with CR LF.
    Programa().Aplicacion->setFormLoad(zbt::app::LeerDefinicionTexto(QString(texto).replace("\n", "\r\n"), codigo));
    auto* v = qobject_cast<frmMaestroDetalles*>(CrearVentana(QStringLiteral("frmMaestroDetalles"), zbt::test::ContextoLanzador(ed_)));
    EXPECT_TRUE(v && !v->Cancelado) << ed_.LastErrorDesc().toStdString();
    return std::unique_ptr<frmMaestroDetalles>(v);
  }
  // Puts the field rows of one form into a single string, columns joined by ':' and rows by a
  // space, in IndexC order. GROUP_CONCAT over no rows gives NULL, which IFNULL turns into an empty
  // string, so "no rows" stays distinct from the "?" of a query that gave no value. CONCAT_WS
  // leaves NULL columns out, so a column left unset makes its row shorter and the comparison
  // fails.
  std::string Campos(const QString& id) {
    return sql_->scalar("SELECT IFNULL(GROUP_CONCAT(CONCAT_WS(':', IndexC, NomCampo, Titulo, Campo, Tabla, Tipo, Origen, Estilo, "
                        "Ancho, LlaveComb) ORDER BY IndexC SEPARATOR ' '), '') FROM campos WHERE IdForm = " +
                        zbt::ado::ValorSQL(id))
        .value_or("?")
        .toStdString();
  }
  // A button of the shown option panel, pressed as the user does.
  static void Pulsar(frmMaestroDetalles& v, const QString& texto) {
    // The first button with this text is clicked, whether or not its panel is showing. Qt ignores
    // a click on a disabled button, so that case shows up only in what the test reads back
    // afterwards.
    for (QPushButton* b : v.findChildren<QPushButton*>())
      if (b->text() == texto) return b->click();
    ADD_FAILURE() << "no button " << texto.toStdString();
  }
  QString Ruta(const QString& relativa) const { return QDir(zbt::basic::sistemaArchivos().RutaApp()).filePath(relativa); }
};

// "Autollenar...": one field row per column of a table or a view; a kind the
// editor does not know, or a name the schema has not, inserts nothing.
TEST_F(HerramientasTest, AutofillWritesOneFieldRowPerColumn) {
  auto v = Abrir(kEditor, "ED01");
  ASSERT_TRUE(v);
  // isVisibleTo answers as if the window itself were shown, so the check does not depend on the
  // window being on screen.
  EXPECT_TRUE(v->Opciones[4]->isVisibleTo(v.get())) << "the definition's complement shows panel 4";
  // An empty aviso means that no message is expected after the question; filas is what Campos must
  // return once the button has been pressed.
  struct Caso {
    QString id;
    Answer respuesta;
    QString aviso;
    std::string filas;
  };
  // AUT1 is answered No first, so the empty result shows that refusing writes nothing, and then
  // Yes, which gives three rows for its three columns. The rows carry the form's Tabla in lower
  // case: MD_Art becomes md_art, and the view of AUT2 gives formularios rather than its own name.
  // Each LlaveComb is the form code, a hyphen and the column, as in AUT1-Codigo. AUT3 has the same
  // table as AUT1, so only its empty kind can be what stops it.
  const Caso casos[] = {
      {"AUT1", Answer::No, "", ""},
      {"AUT1", Answer::Yes, "",
       "0:Codigo:Codigo:Codigo:md_art:TEXTO:Index:NORMAL:2000:AUT1-Codigo 1:Nombre:Nombre:Nombre:md_art:TEXTO:Index:NORMAL:2000:AUT1-Nombre "
       "2:Precio:Precio:Precio:md_art:TEXTO:Index:NORMAL:2000:AUT1-Precio"},
      {"AUT2", Answer::Yes, "", "0:IdForm:IdForm:IdForm:formularios:TEXTO:Index:NORMAL:2000:AUT2-IdForm 1:Titulo:Titulo:Titulo:formularios:TEXTO:Index:NORMAL:2000:AUT2-Titulo"},
      {"AUT3", Answer::Yes, "", ""},
      {"AUT4", Answer::Yes, "No existe la tabla o vista", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.id.toStdString());
    // The button works on the shown form, so the record is looked up first and the assert stops
    // the test if another one is showing.
    v->Botones->BuscarPASU("IdForm = '" + c.id + "'", 0);
    ASSERT_EQ(v->campo(0).Texto().toString(), c.id);
    // The dialogs open inside the click, so their answers have to be queued before it, in the
    // order they appear: the question, then the warning.
    dialogos().answer(c.respuesta, "¿Está seguro de Insertar Nuevos Registros para este Formulario?");
    if (!c.aviso.isEmpty()) dialogos().answer(Answer::Ok, c.aviso);
    Pulsar(*v, "Autollenar...");
    EXPECT_EQ(Campos(c.id), c.filas);
    // The expected count comes from the expected text: two spaces between the AUT1 rows make 2 + 1
    // = 3. Empty text needs its own branch, as the same sum would give 1.
    const qint64 filas = c.filas.empty() ? 0 : qint64(std::count(c.filas.begin(), c.filas.end(), ' ')) + 1;
    ASSERT_TRUE(v->Botones->cr2());
    EXPECT_EQ(v->Botones->cr2()->recordCount(), filas) << "the new rows show in the detail grid";
  }
  // Nothing ever inserts into md_art, so 0 means that the table is there and empty; had the DROP
  // in AUT4's name run, there would be no count to read.
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM md_art").value_or("?"), "0") << "the table is still there";
}

// "ExportarTXT" writes the shown definition where the search finds it, in
// Windows-1252 with CR LF, and it reads back as the tables give it;
// "Generar Menu" lists every form.
TEST_F(HerramientasTest, DefinitionAndMenuTextsReadBackEqual) {
  auto v = Abrir(kEditor, "ED01");
  ASSERT_TRUE(v);
  v->Botones->BuscarPASU("IdForm = 'C1215'", 0);
  ASSERT_EQ(v->campo(0).Texto().toString(), "C1215");
  // The first export also has to create the folder and says so; the second one below queues no
  // such answer, because the folder is there by then.
  dialogos().answer(Answer::Ok, "Se ha creado la siguiente Ruta").openWith();
  Pulsar(*v, "ExportarTXT");
  // The folder is the Modulo of the form, 12, and the file name is its code.
  const QString ruta = Ruta("Forms/12/C1215.txt");
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
  const QByteArray bytes = f.readAll();
  // F3 is the single byte for ó in Windows-1252. UTF-8 would write C3 B3, and this search would
  // find nothing.
  EXPECT_TRUE(bytes.contains("Configuraci\xF3n")) << "Windows-1252";
  // Every CR LF contains one LF, so the two counts are equal only when no LF stands alone.
  EXPECT_EQ(bytes.count("\r\n"), bytes.count("\n")) << "every line ends CR LF";
  // SetUp stores this lookup with a real CR LF in the middle; kept as it is, it would break the
  // field's entry in two.
  EXPECT_TRUE(bytes.contains("SELECT Titulo FROM formularios")) << "a lookup over two lines is written on one";
  // Filtro is NULL in the table and is written as 0.
  EXPECT_TRUE(bytes.contains("Filtro                    = 0\r\n"));

  // The file and the tables are read by separate readers and compared with each other, so a
  // property that the export drops or alters shows up as a difference.
  const auto deArchivo = zbt::app::LeerDefinicionArchivo(ruta, "C1215");
  zbt::app::FuenteTablasADO fuente(&ed_);
  const auto deTablas = zbt::app::LeerDefinicionTablas(fuente, "C1215");
  ASSERT_TRUE(deArchivo && deTablas);
  EXPECT_EQ(deArchivo->IdComplemento, deTablas->IdComplemento);
  EXPECT_EQ(deArchivo->FormPrg, deTablas->FormPrg);
  EXPECT_EQ(deArchivo->SeccionM().ObjetoSQL, deTablas->SeccionM().ObjetoSQL);
  EXPECT_EQ(deArchivo->SeccionM().TablaPri, deTablas->SeccionM().TablaPri);
  EXPECT_EQ(deArchivo->SeccionM().TieneSub, deTablas->SeccionM().TieneSub);
  EXPECT_EQ(deArchivo->SeccionD().ObjetoSQL, deTablas->SeccionD().ObjetoSQL);
  for (int s : {1, 2}) {
    const auto& a = s == 1 ? deArchivo->SeccionM().Campos() : deArchivo->SeccionD().Campos();
    const auto& b = s == 1 ? deTablas->SeccionM().Campos() : deTablas->SeccionD().Campos();
    ASSERT_EQ(a.Count(), b.Count()) << s;
    // These collections count from 1. The assert on equal counts comes first so that each index
    // exists on both sides.
    for (int i = 1; i <= a.Count(); ++i) {
      SCOPED_TRACE(a.Item(i)->Nombre.toStdString());
      EXPECT_EQ(a.Item(i)->Nombre, b.Item(i)->Nombre);
      EXPECT_EQ(a.Item(i)->Titulo, b.Item(i)->Titulo);
      EXPECT_EQ(a.Item(i)->Tipo(), b.Item(i)->Tipo());
      EXPECT_EQ(a.Item(i)->AnchoCampo, b.Item(i)->AnchoCampo);
      EXPECT_EQ(a.Item(i)->Origen, b.Item(i)->Origen);
    }
  }
  // The UPDATE at the end of SetUp puts a subtotal on the field of C1215D. Only the number of
  // subtotals is compared, not their contents.
  EXPECT_EQ(deArchivo->ClnRsST.size(), deTablas->ClnRsST.size()) << "the subtotals come from the secondary form";
  dialogos().openWith();
  Pulsar(*v, "ExportarTXT");  // again: the same file, not appended to
  QFile otra(ruta);
  ASSERT_TRUE(otra.open(QIODevice::ReadOnly));
  EXPECT_EQ(otra.readAll(), bytes);

  dialogos().openWith();
  Pulsar(*v, "Generar Menu");
  QFile menu(Ruta("Menu.txt"));
  ASSERT_TRUE(menu.open(QIODevice::ReadOnly));
  const QStringList lineas = QString::fromLatin1(menu.readAll()).split("\r\n");
  // Three lines come before the list, and SetUp leaves six forms in formularios: 3 + 6 = 9.
  ASSERT_GE(lineas.size(), 9);
  EXPECT_EQ(lineas[1], "Menu principal...");
  EXPECT_TRUE(lineas[2].startsWith("Codigo")) << lineas[2].toStdString();
  // The space after the code keeps C1215D out of the match.
  EXPECT_EQ(lineas.filter("; C1215 ").size(), 1);
  // value(0) gives an empty string when nothing matched, so the test fails with a message instead
  // of reading past the end of the list.
  EXPECT_TRUE(lineas.filter("; C1215 ").value(0).startsWith(QString::fromUtf8("12.1.X; 3; Configuración de formularios; FRM")))
      << lineas.filter("; C1215 ").value(0).toStdString();
}

// A level-4 user saved through the users form gets his own account with
// rights on the company database only, and can log in with it.
TEST_F(HerramientasTest, SavedUserGetsItsAccountOnTheCompanyDatabaseOnly) {
  // The account steps work through this second connection, opened on the mysql database, so it has
  // to be in place before the save.
  Programa().ADOUsuarios = std::make_shared<zbt::ado::ZbtADO>();
  ASSERT_TRUE(zbt::test::Conectar(*Programa().ADOUsuarios, *server_, QStringLiteral("mysql")));
  // Accounts belong to the whole server and not to the scratch company, so the name must not meet
  // one from another run.
  const QString nombre = QStringLiteral("md") + zbt::test::uniqueName(QString()).right(6);
  // The quote, the semicolon, the comment dashes and the braces must all reach the account as
  // plain characters, or the login below fails.
  const QString clave = QStringLiteral("Cl'a;--{X}");
  auto v = Abrir(kUsuarios, "12_USUARIOS");
  ASSERT_TRUE(v);
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  ASSERT_TRUE(v->Botones->EsNuevo());
  const QString valores[] = {nombre, "Jefe 'uno'", clave, "4", "CONTADORES", "1"};
  for (int i = 0; i < 6; ++i) v->campo(i).setTexto(valores[i]);
  dialogos().answer(Answer::Ok, "Este usuario no Existe en MySQL, Se Creara a Continuacion");
  dialogos().answer(Answer::Ok, "Se agrego el Usuario << " + nombre);
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_FALSE(v->Botones->EsNuevo());
  const QString permisos = sql_->rows("SHOW GRANTS FOR " + zbt::ado::ValorSQL(nombre) + "@'%'").join("\n");
  // A copy of the server settings with the new user's own login, so the client connects as him and
  // server_ keeps its own user.
  zbt::test::ServerConfig s = *server_;
  s.user = nombre;
  s.password = clave;
  const auto cliente = zbt::test::correrHerramienta(s, "mariadb", {"-N", "-e", "SELECT COUNT(*) FROM usuarios", db_->name()});
  const bool entro = cliente.ok;
  const QString salida = QString::fromUtf8(cliente.salida) + cliente.error;
  // Dropping the company would leave the account on the server, so it is removed once the grants
  // and the login result are held in variables, and before the checks.
  sql_->exec(sentenciaEliminarCuenta(nombre));
  EXPECT_TRUE(entro) << salida.toStdString();
  EXPECT_TRUE(permisos.contains("ON `" + db_->name() + "`.*")) << permisos.toStdString();
  // USAGE on *.* grants no rights and is how the server lists the bare account. Any real global
  // right would be listed under another name and fail the check, as would a right on another
  // database.
  for (const QString& linea : permisos.split("\n"))
    if (!linea.startsWith("GRANT USAGE ON *.*")) EXPECT_TRUE(linea.contains("ON `" + db_->name() + "`")) << linea.toStdString();
}

// A user of level 2 raised to level 4 through the users form: the mail
// profile the shared accounts could write while he was theirs (its server
// above all) is emptied once the save is committed, and the administrator
// is told to set it again; a profile nobody raised keeps its own.
TEST_F(HerramientasTest, RaisedUserLosesTheMailProfileTheLevelsCouldWrite) {
  Programa().ADOUsuarios = std::make_shared<zbt::ado::ZbtADO>();
  ASSERT_TRUE(zbt::test::Conectar(*Programa().ADOUsuarios, *server_, QStringLiteral("mysql")));
  const QString nombre = QStringLiteral("mdp") + zbt::test::uniqueName(QString()).right(6);
  const QString id = zbt::ado::ValorSQL(nombre);
  // Both users start at level 2 with a filled mail profile. Only the first is raised; mdq_otro is
  // there to show that the clearing touches no other row.
  Preparar({"INSERT INTO usuarios (IdUsuario, Nombre, Password, Nivel, GrupoUser, Puesto) VALUES (" + id +
                ", 'Auxiliar', PASSWORD('clave'), 2, 'CONTADORES', 1), ('mdq_otro', 'Otro', PASSWORD('x'), 2, 'CONTADORES', 1)",
            "INSERT INTO perfiles_correo (IdPerfil, Servidor, Puerto, Usuario, Clave, `SSL`, RequiereAut) VALUES (" + id +
                ", '127.0.0.1', 2525, 'cajero@demo', '6A6B', 0, -1), ('mdq_otro', '127.0.0.1', 2525, 'otro@demo', '6A6B', 0, -1)"});
  auto v = Abrir(kUsuarios, "12_USUARIOS");
  ASSERT_TRUE(v);
  // find moves the recordset to the user and Mostrar brings that record into the boxes, so that
  // Editar works on him.
  ASSERT_TRUE(v->Botones->ConjuntoDatos()->find("IdUsuario = '" + nombre + "'"));
  v->Botones->Mostrar();
  v->Botones->cmdBD_Click(ComandoBarra::Editar);
  // This is the password the row was inserted with, typed again and saved together with the change
  // from level 2 to 4.
  v->campo(2).setTexto(QStringLiteral("clave"));
  v->campo(3).setTexto(QStringLiteral("4"));
  dialogos().answer(Answer::Ok, QString::fromUtf8("se borraron su servidor, puerto, cuenta y clave"));
  // His stored password the shared accounts could write too: no account is
  // made from it here.
  dialogos().answer(Answer::Ok, QString::fromUtf8("No se creó la cuenta del usuario << ") + nombre);
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  // CONCAT_WS leaves NULLs out, so IFNULL marks an empty port with '-' and the other values keep
  // their places.
  const QString perfil = "SELECT CONCAT_WS('|', Servidor, IFNULL(Puerto, '-'), Usuario, Clave, `SSL`) FROM perfiles_correo WHERE IdPerfil = ";
  const QString suyo = Valor(perfil + id), otro = Valor(perfil + "'mdq_otro'");
  const QString nivel = Valor("SELECT Nivel FROM usuarios WHERE IdUsuario = " + id);
  sql_->exec(sentenciaEliminarCuenta(nombre));
  // Nothing left pending means that both queued messages were really shown.
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(nivel, "4");
  // Read by position: empty server, NULL port, empty user, empty password, SSL -1. The empty ones
  // are empty strings, since NULLs would have taken their separators with them.
  EXPECT_EQ(suyo, "|-|||-1");
  EXPECT_EQ(otro, "127.0.0.1|2525|otro@demo|6A6B|0");
}

// A user of level 2 whose stored password the shared accounts set (they
// write the rows of levels 0 to 3, and their passwords ship with the
// program) raised to level 4 through the users form, with the password box
// left or typed in: no server account is made from the stored digest, and
// the administrator is told to give him one in the users window.
TEST_F(HerramientasTest, RaisedUserGetsNoAccountFromAPasswordTheLevelsCouldWrite) {
  Programa().ADOUsuarios = std::make_shared<zbt::ado::ZbtADO>();
  ASSERT_TRUE(zbt::test::Conectar(*Programa().ADOUsuarios, *server_, QStringLiteral("mysql")));
  const QString plantada = QStringLiteral("atacante;--'x");
  // The empty string stands for a password box left alone. Each pass makes a user with a new name,
  // because the row of the first pass is still in the table during the second.
  for (const QString& tecleada : {QString(), QStringLiteral("Propia{X}")}) {
    SCOPED_TRACE(tecleada.isEmpty() ? "password box left" : "password typed");
    const QString nombre = QStringLiteral("mda") + zbt::test::uniqueName(QString()).right(6);
    const QString id = zbt::ado::ValorSQL(nombre);
    Preparar({"INSERT INTO usuarios (IdUsuario, Nombre, Password, Nivel, GrupoUser, Puesto) VALUES (" + id + ", 'Auxiliar', PASSWORD(" +
              zbt::ado::ValorSQL(plantada) + "), 2, 'CONTADORES', 1)"});
    auto v = Abrir(kUsuarios, "12_USUARIOS");
    ASSERT_TRUE(v);
    ASSERT_TRUE(v->Botones->ConjuntoDatos()->find("IdUsuario = '" + nombre + "'"));
    v->Botones->Mostrar();
    v->Botones->cmdBD_Click(ComandoBarra::Editar);
    if (!tecleada.isEmpty()) v->campo(2).setTexto(tecleada);
    v->campo(3).setTexto(QStringLiteral("4"));
    dialogos().answer(Answer::Ok, QString::fromUtf8("No se creó la cuenta del usuario << ") + nombre);
    v->Botones->cmdBD_Click(ComandoBarra::Guardar);
    const QString nivel = Valor("SELECT Nivel FROM usuarios WHERE IdUsuario = " + id);
    zbt::test::ServerConfig s = *server_;
    s.user = nombre;
    s.password = plantada;
    const bool conPlantada = zbt::test::correrHerramienta(s, "mariadb", {"-N", "-e", "SELECT 1", db_->name()}).ok;
    // Read before the account is dropped below. The result is compared as an optional, so a lookup
    // that gives no answer fails too instead of passing for "no account".
    const auto cuenta = ExisteCuentaServidor(*Programa().ADOUsuarios, nombre);
    sql_->exec(sentenciaEliminarCuenta(nombre));
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(nivel, "4");
    EXPECT_FALSE(conPlantada);
    EXPECT_EQ(cuenta, std::optional<bool>(false));
  }
}

// A level-4 user deleted through the users form takes the users window's
// step for his account: asked whether to drop it from the server too; kept
// there, it loses every right on this company (a manager deleted from it no
// longer opens it with the mariadb client); dropped, it is gone.
TEST_F(HerramientasTest, DeletedUserLosesTheCompanyOnTheServer) {
  Programa().ADOUsuarios = std::make_shared<zbt::ado::ZbtADO>();
  ASSERT_TRUE(zbt::test::Conectar(*Programa().ADOUsuarios, *server_, QStringLiteral("mysql")));
  // Each pass creates, saves and deletes a user of its own, and only the answer about the server
  // account differs.
  for (const Answer respuesta : {Answer::No, Answer::Yes}) {
    SCOPED_TRACE(respuesta == Answer::Yes ? "dropped from the server" : "kept on the server");
    const QString nombre = QStringLiteral("mdb") + zbt::test::uniqueName(QString()).right(6);
    auto v = Abrir(kUsuarios, "12_USUARIOS");
    ASSERT_TRUE(v);
    v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
    const QString valores[] = {nombre, "Jefe", "clave", "4", "CONTADORES", "1"};
    for (int i = 0; i < 6; ++i) v->campo(i).setTexto(valores[i]);
    dialogos().answer(Answer::Ok, "Este usuario no Existe en MySQL, Se Creara a Continuacion");
    dialogos().answer(Answer::Ok, "Se agrego el Usuario << " + nombre);
    v->Botones->cmdBD_Click(ComandoBarra::Guardar);
    ASSERT_EQ(Valor("SELECT COUNT(*) FROM usuarios WHERE IdUsuario = " + zbt::ado::ValorSQL(nombre)), "1");
    // The delete acts on the shown record, so the user just saved is looked up and shown first.
    ASSERT_TRUE(v->Botones->ConjuntoDatos()->find("IdUsuario = '" + nombre + "'"));
    v->Botones->Mostrar();
    dialogos().answer(Answer::Yes, "Esta seguro que desea eliminar el Registro Altual");
    dialogos().answer(respuesta, QString::fromUtf8("¿Desea eliminarlo tambien del Servidor"));
    v->Botones->cmdBD_Click(ComandoBarra::Eliminar);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM usuarios WHERE IdUsuario = " + zbt::ado::ValorSQL(nombre)), "0");
    zbt::test::ServerConfig s = *server_;
    s.user = nombre;
    // The same password the account was created with, so in the pass that keeps the account a
    // refused login comes from the lost rights and not from a wrong password.
    s.password = QStringLiteral("clave");
    const auto cliente = zbt::test::correrHerramienta(s, "mariadb", {"-N", "-e", "SELECT COUNT(*) FROM usuarios", db_->name()});
    // Both the login attempt and this count have to come before the cleanup, which would make
    // either answer look as if the window had dropped the account.
    const QString cuenta = Valor("SELECT COUNT(*) FROM mysql.user WHERE User = " + zbt::ado::ValorSQL(nombre));
    sql_->exec(sentenciaEliminarCuenta(nombre));
    EXPECT_FALSE(cliente.ok) << "the deleted user still opens the company: " << cliente.salida.toStdString();
    EXPECT_EQ(cuenta, respuesta == Answer::Yes ? "0" : "1");
  }
}
