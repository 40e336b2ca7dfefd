/*
 * Checks how a form definition is found, copied to a file, prepared with parameters and opened as
 * a window, against a company database and a temporary program folder. The fixture fills a
 * definitions table, and the tests add folder files, session values and a launcher row, then call
 * the same handlers the application library calls. Dialogs are answered in advance: a test queues
 * the expected message with its answer, or the list row to pick, before the call that will show
 * it. Session, program and connection are shared state, so the order of the assignments inside a
 * test decides which source or branch is reached.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>

#include "EntornoBD.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "ZerbatSQL/contexto/Recursos.h"
#include "libs/ZbtApp/FilaDatos.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/WindowFactory.h"
#include "ListaModal.h"

namespace {

// The user's launcher row, holding only the row filter.
class FilaUsuario : public zbt::app::FilasMenu {
 public:
  explicit FilaUsuario(const QString& filtro) { fila_.poner("FiltroUF", filtro); }
  // Each search succeeds, so the row filter given to the constructor applies whatever form code is
  // looked up.
  bool buscarItem(const QString&) override { return true; }
  const zbt::app::FilaDatos* actual() const override { return &fila_; }

 private:
  zbt::app::FilaLista fila_;
};

// Gives the tests a definitions table with three cases: a code with text, a code whose text is
// Null, and a code that carries a company type suffix.
class Definiciones : public EntornoBD {
 protected:
  void SetUp() override {
    EntornoBD::SetUp();
    // A skip or a fatal failure in the base set-up returns only from that function, so it has to
    // be asked here before the connection is used.
    if (IsSkipped() || HasFatalFailure()) return;
    Programa().NombreTablaForms = "formsdef";
    zbt::test::Preparar(ed_, {"CREATE TABLE formsdef (CodForm VARCHAR(20) PRIMARY KEY, form TEXT)",
                              "INSERT INTO formsdef (CodForm, form) VALUES "
                              "('Z9901', '[GENERAL]\r\nIdForm = Z9901\r\n[FINSECCION]'), ('Z9902', NULL), "
                              "('C1215-2', 'de la tabla')"});
  }
  // Debug mode is switched off first, because a test that stops halfway would otherwise leave it
  // on for the next one.
  void TearDown() override {
    zbt::ui::setDebugMode(false);
    EntornoBD::TearDown();
  }
  // Returns the path of the file that holds the definition found, or an empty text when the lookup
  // leaves the definition to the library. With distinguir the company type becomes part of the
  // code searched.
  QString buscar(const QString& codigo, bool distinguir = false) {
    zbt::app::BuscarConfArgs a;
    a.CodForm = codigo;
    a.DistinguirTipoEmp = distinguir;
    AppZbtWE_BuscarConf(a);
    return a.FileName;
  }
  static QString leer(const QString& ruta) {
    QFile f(ruta);
    // The marker for a file that can't be opened keeps a missing definition apart from an empty
    // one.
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString("<sin archivo>");
  }
  void archivoForms(const QString& modulo, const QString& nombre, const QByteArray& texto) {
    const QString carpeta = RutaApp() + "/Forms/" + modulo;
    QDir().mkpath(carpeta);
    QFile f(carpeta + "/" + nombre + ".txt");
    // A failed assertion leaves only this helper, not the test that called it. The file is closed
    // when f goes out of scope, so its text is complete on disk before the test looks it up.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
  }
};

}  // namespace

// Puts the same code in several sources with different texts, so that the text read back tells
// which source won.
TEST_F(Definiciones, TheFourSourcesAreTriedInOrder) {
  archivoForms("12", "C1215", "de la carpeta");
  archivoForms("12", "C1215-2", "tipo 2 de la carpeta");
  QByteArray recurso;
  // The resource is read directly to have the expected bytes; they are compared in Latin-1, one
  // byte per character.
  ASSERT_TRUE(LeerRecursoBytes(recurso, "C1215", "FORMS12"));

  // The odd capitals show that the user name is compared without regard to case.
  SesionActual().UsuarioActivo = "rOOt";
  EXPECT_EQ(leer(buscar("C1215")), "de la carpeta") << "root reads the Forms folder first";
  SesionActual().UsuarioActivo = "ana";
  EXPECT_EQ(leer(buscar("C1215")).toLatin1(), recurso) << "anyone else the program's resources";
  EXPECT_EQ(leer(buscar("Z9901")), "[GENERAL]\r\nIdForm = Z9901\r\n[FINSECCION]") << "then the definitions table";
  EXPECT_EQ(buscar("Z9902"), "") << "a Null text sends the library to its tables";
  EXPECT_EQ(buscar("Q0000"), "");

  // The company type names the definition in every source; the module stays.
  SesionActual().CodTipoEmpresa = 2;
  // With company type 2 the code C1215 is searched as C1215-2. For this user the folder copy
  // doesn't count and no resource has that name, so the row of formsdef answers.
  EXPECT_EQ(leer(buscar("C1215", true)), "de la tabla") << "no resource C1215-2: the table";
  SesionActual().UsuarioActivo = "ROOT";
  // The table holds C1215-2 too, but for root the folder comes before it.
  EXPECT_EQ(leer(buscar("C1215", true)), "tipo 2 de la carpeta");

  // The name reaches the table only as a quoted value.
  SesionActual().UsuarioActivo = "ana";
  EXPECT_EQ(buscar("X' OR '1'='1"), "");

  // While debugging, the lookup tells in a message where it takes the definition from. One code
  // that is in no source and one that is in the resources bring out the two messages.
  zbt::ui::setDebugMode(true);
  dialogos().answer(zbt::ui::Answer::Ok, "Buscara la configuracion en la Base de Datos como BD");
  EXPECT_EQ(buscar("Q0000"), "");
  dialogos().answer(zbt::ui::Answer::Ok, "Esta tomando la configuracion del Archivo de Recursos");
  buscar("C1215");
}

// The second argument chooses the table and the text column, in any mix of capitals; the third is
// the folder under the program folder and the fourth the extension. A code without a row and an
// unknown kind both give an empty path.
TEST_F(Definiciones, StoredDefinitionsAreCopiedOutByKind) {
  Programa().NombreTablaReportes = "rptdef";
  Programa().NombreTablaVistas = "visdef";
  zbt::test::Preparar(ed_, {"CREATE TABLE rptdef (ID VARCHAR(20), rpt TEXT)",
                            "INSERT INTO rptdef (ID, rpt) VALUES ('R1', 'reporte')",
                            "CREATE TABLE visdef (Titulo VARCHAR(20), vista TEXT)",
                            "INSERT INTO visdef (Titulo, vista) VALUES ('V1', 'vista')"});
  const QString r = ExportarDefinicion("R1", "rpt", "Reportes", "ini");
  // Both paths are normalised, so a doubled or differently written separator doesn't fail the
  // comparison.
  EXPECT_EQ(QDir::cleanPath(r), QDir::cleanPath(RutaApp() + "/Reportes/R1.ini"));
  EXPECT_EQ(leer(r), "reporte");
  EXPECT_EQ(leer(ExportarDefinicion("V1", "VISTA", "TMP", "txt")), "vista");
  EXPECT_EQ(leer(ExportarDefinicion("Z9901", "Form", "TMP", "txt")).left(9), "[GENERAL]");
  EXPECT_EQ(ExportarDefinicion("R2", "RPT", "Reportes", "ini"), "");
  EXPECT_EQ(ExportarDefinicion("R1", "OTRO", "Reportes", "ini"), "");
}

// Preparation turns the text of StrParametros into the parameter collection. Names the session
// knows are filled and locked, a plain parameter waits for the user, and one with a source table
// is asked through a pick list and also sets the form's filter.
TEST_F(Definiciones, PreparationBindsSessionValuesAndAsksPickListParameters) {
  zbt::test::Preparar(ed_, {"CREATE TABLE vendedores2 (CODIGO VARCHAR(5), Nombre VARCHAR(20))",
                            "INSERT INTO vendedores2 (CODIGO, Nombre) VALUES ('01', 'ANA'), ('02', 'LUIS'), ('03', 'EVA')"});
  SesionActual().FechaPrograma = QDate(2026, 3, 15);
  SesionActual().MesActivo = "2603";
  SesionActual().PuestoActivo = 4;
  Programa().Aplicacion = std::make_shared<zbt::app::cAplicacion>();

  // Session placeholders and a plain parameter.
  auto f = std::make_shared<zbt::app::cFormulario>();
  // Commas separate the parameters and the blanks around them don't count. FECHA and MES take the
  // session's date and month; Vendedor has a name and a type but no source, so it stays unlocked.
  f->StrParametros = "FECHA, MES ,Vendedor NUMERO";
  zbt::app::FormPrevArgs a{f, false};
  AppZbtWE_FormPrev(a);
  ASSERT_FALSE(a.Cancelar);
  ASSERT_EQ(f->prmts->Count(), 3);
  EXPECT_EQ(f->prmts->Item(1).Nombre, "Fecha");
  EXPECT_TRUE(f->prmts->Item(1).Locked);
  EXPECT_EQ(f->prmts->Item(1).Valor().toDate(), QDate(2026, 3, 15));
  EXPECT_EQ(f->prmts->Item(1).TAG, "FECHA");
  EXPECT_EQ(f->prmts->Item(2).Nombre, "Mes");
  EXPECT_EQ(f->prmts->Item(2).Valor().toString(), "2603");
  EXPECT_EQ(f->prmts->Item(3).Nombre, "Vendedor");
  EXPECT_EQ(f->prmts->Item(3).Tipo(), "NUMERO");
  EXPECT_FALSE(f->prmts->Item(3).Locked);
  // No parameter came from a pick list, so there is no field to filter by.
  EXPECT_EQ(f->CampoWhere, "");
  EXPECT_EQ(f->ValorWhere, "");

  // A refresh takes the session's new values; other plain parameters are not accepted.
  SesionActual().MesActivo = "2604";
  // Ok is set by hand so that the second preparation has something to clear.
  f->prmts->Item(3).Ok = true;
  AppZbtWE_FormPrev(a);
  EXPECT_EQ(f->prmts->Item(2).Valor().toString(), "2604");
  EXPECT_FALSE(f->prmts->Item(3).Ok);

  // A pick-list parameter within the user's row filter.
  struct Caso {
    QString filtro;
    int fila;
    QString valor;
  } casos[] = {{"'01','03'", 1, "03"}, {"*", 1, "02"}};
  // The row index counts from 0 within the filtered list. The filter '01','03' leaves two rows and
  // index 1 is 03; with * the three rows stay and index 1 is 02.
  for (const auto& c : casos) {
    Programa().Aplicacion->setFormsRS(std::make_shared<FilaUsuario>(c.filtro));
    auto g = std::make_shared<zbt::app::cFormulario>();
    // CodVen is the form's field and TEXTO its type; vendedores2 is the table listed and codigo
    // its key column. The last word ends up in TAG, in capitals.
    g->StrParametros = "CodVen TEXTO x vendedores2 codigo vendedor";
    zbt::app::FormPrevArgs b{g, false};
    // The choice must be in place before the call, because the list is modal and the handler
    // doesn't return until it closes.
    auto lista = zbt::test::ElegirEnLista(c.fila);
    AppZbtWE_FormPrev(b);
    ASSERT_FALSE(b.Cancelar) << c.filtro.toStdString();
    const QString esperado = c.filtro == "*" ? "SELECT * FROM vendedores2 " : "SELECT * FROM vendedores2 WHERE CODIGO IN('01','03') ";
    EXPECT_EQ(lista.vista().sql, esperado);
    EXPECT_EQ(g->prmts->Item(1).Valor().toString(), c.valor);
    EXPECT_TRUE(g->prmts->Item(1).Locked);
    EXPECT_EQ(g->prmts->Item(1).TAG, "VENDEDOR");
    EXPECT_EQ(g->CampoWhere, "CodVen");
    EXPECT_EQ(g->ValorWhere, c.valor);
    // CampoWhere names the form's field, while this filter names the key column of the listed
    // table, in capitals.
    EXPECT_EQ(g->FiltroWhere, " WHERE CODIGO = '" + c.valor + "'");
  }
}

// The two sources hold different values, 07 in the definition's own statement and 01 in the table,
// so the value chosen shows which was read. The same arguments are prepared three times: first
// load, refresh and a cancelled list.
TEST_F(Definiciones, TheDefinitionsOwnStatementFirstTheTableOnRefresh) {
  zbt::test::Preparar(ed_, {"CREATE TABLE vendedores2 (CODIGO VARCHAR(5))", "INSERT INTO vendedores2 (CODIGO) VALUES ('01')"});
  Programa().Aplicacion = std::make_shared<zbt::app::cAplicacion>();
  Programa().Aplicacion->setFormsRS(std::make_shared<FilaUsuario>("*"));
  auto f = zbt::app::LeerDefinicionTexto("[GENERAL]\r\nIdForm = Z1\r\n[FINSECCION]\r\n[SQLDEF]\r\n"
                                         "vendedores2 = SELECT '07' CODIGO\r\n[FINSECCION]\r\n", "Z1");
  ASSERT_TRUE(f);
  // Confirms that the section was parsed; without this entry the first list would come from the
  // table and the test would prove nothing about the order.
  ASSERT_EQ(f->SqlDef().ValorClave("vendedores2"), "SELECT '07' CODIGO");
  f->StrParametros = "CodVen TEXTO x vendedores2 CODIGO";
  zbt::app::FormPrevArgs a{f, false};
  {
    auto lista = zbt::test::ElegirEnLista(0);
    AppZbtWE_FormPrev(a);
    // The statement is wrapped as a derived table, which needs an alias, here z. The comparison is
    // exact, trailing blanks included.
    EXPECT_EQ(lista.vista().sql, "SELECT * FROM (SELECT '07' CODIGO)z  ");
  }
  EXPECT_EQ(f->ValorWhere, "07");
  {
    auto lista = zbt::test::ElegirEnLista(0);
    AppZbtWE_FormPrev(a);
    // The parameters already exist from the first pass, so this one counts as a refresh and goes
    // to the table.
    EXPECT_EQ(lista.vista().sql, "SELECT * FROM vendedores2 ");
  }
  EXPECT_EQ(f->ValorWhere, "01");

  // A cancelled choice cancels and sets nothing.
  auto cancelada = zbt::test::ElegirEnLista(-1);
  // Reset by hand, so that a true value afterwards comes from this call.
  a.Cancelar = false;
  AppZbtWE_FormPrev(a);
  EXPECT_TRUE(a.Cancelar);
  EXPECT_EQ(f->ValorWhere, "01");
}

// An empty row filter means the user was given none and the form is refused, whereas * means no
// limit. In the second case the source is neither a table nor an entry of the definition's
// statements.
TEST_F(Definiciones, PreparationRefusals) {
  Programa().Aplicacion = std::make_shared<zbt::app::cAplicacion>();
  struct Caso {
    QString filtro, parametros, mensaje;
  } casos[] = {
      {"", "CodVen TEXTO x vendedores CODIGO", "Este formulario requiere Filtros para cada Usuario y Su cuenta no los tiene"},
      {"*", "CodVen TEXTO x noexiste CODIGO", "La Vista [noexiste] No esta Definida en la Seccion SqlDef"},
  };
  for (const auto& c : casos) {
    Programa().Aplicacion->setFormsRS(std::make_shared<FilaUsuario>(c.filtro));
    auto f = std::make_shared<zbt::app::cFormulario>();
    f->StrParametros = c.parametros;
    // A value set beforehand shows that a refusal leaves the form's filter as it was.
    f->FiltroWhere = "antes";
    zbt::app::FormPrevArgs a{f, false};
    dialogos().answer(zbt::ui::Answer::Ok, c.mensaje);
    AppZbtWE_FormPrev(a);
    EXPECT_TRUE(a.Cancelar);
    EXPECT_EQ(f->FiltroWhere, "antes");
  }
}

namespace {
// A new-record window that hands back the value it was told to.
class NuevoRegistro : public QDialog {
 public:
  // Static because the window factory builds the dialog inside the call, and the test never holds
  // the instance.
  static inline QString devolver;
  static inline int abiertas = 0;
  using QDialog::QDialog;
  // Returns at once instead of running an event loop, which would wait for a user. The value
  // travels back in a property, so the opener needs no knowledge of this class.
  int exec() override {
    ++abiertas;
    setProperty("VrDevuelto", devolver);
    return Accepted;
  }
};
}  // namespace

// Follows the result and the two in-out arguments, class and value, through successive openings.
// The result is true when a dialog hands back a value that isn't empty; otherwise the value keeps
// what it had.
TEST_F(Definiciones, OpenNROpensTheNewRecordWindowModally) {
  zbt::ui::registerWindow("FrmNR", [](QWidget* p) { return new NuevoRegistro(p); });
  // A plain widget rather than a dialog, for the case of a window that is opened but returns no
  // value.
  zbt::ui::registerWindow("frmOtra", [](QWidget* p) { return new QWidget(p); });
  Programa().Aplicacion = std::make_shared<zbt::app::cAplicacion>();
  ConectarAplicacion(*Programa().Aplicacion);
  // A definition without window class, where root keeps its own.
  SesionActual().UsuarioActivo = "root";
  QByteArray sinClase;
  ASSERT_TRUE(LeerRecursoBytes(sinClase, "TMP001", "FORMS01"));
  // Stored in the Forms folder because root, the active user here, reads that source first.
  archivoForms("99", "Z9903", sinClase);

  // The caller's class replaces the definition's own.
  QString clase = "FrmNR", valor = "sin cambio";
  NuevoRegistro::devolver = "P-77";
  EXPECT_TRUE(OpenNR("C1215", clase, valor, 1, "x"));
  EXPECT_EQ(valor, "P-77");
  EXPECT_EQ(NuevoRegistro::abiertas, 1);
  EXPECT_EQ(Programa().Aplicacion->FormLoad()->ModoApertura, 1);
  EXPECT_EQ(Programa().Aplicacion->FormLoad()->ValorInicial, "x");

  NuevoRegistro::devolver = "";
  // The dialog is accepted as before, but its empty value makes the call report failure.
  EXPECT_FALSE(OpenNR("C1215", clase, valor, 1, ""));
  EXPECT_EQ(valor, "P-77") << "nothing handed back leaves the value";

  clase = "";
  dialogos().answer(zbt::ui::Answer::Ok, "No se ha establecido correctamente la Valriable FormPRG");
  EXPECT_FALSE(OpenNR("Z9903", clase, valor));
  zbt::ui::setDebugMode(true);
  // No answer is queued for this call, since no message is expected.
  EXPECT_FALSE(OpenNR("Z9903", clase, valor)) << "quiet while debugging";
  zbt::ui::setDebugMode(false);

  clase = "frmOtra";
  EXPECT_FALSE(OpenNR("Z9903", clase, valor));
  EXPECT_EQ(valor, "P-77");
  clase = "";
  Programa().Aplicacion->RemoveForm("C1215");
  zbt::ui::registerWindow("frmMaestroDetalles", [](QWidget* p) { return new QWidget(p); });
  EXPECT_FALSE(OpenNR("C1215", clase, valor)) << "the definition's class opens beside the others";
  // With an empty class the definition's own is used, and its name comes back through the
  // argument.
  EXPECT_EQ(clase, "frmMaestroDetalles");

  // A code that is in no source gives two messages, the second from the opener once loading has
  // failed.
  dialogos().answer(zbt::ui::Answer::Ok, "El formulario << Q0000 >> No esta definido");
  dialogos().answer(zbt::ui::Answer::Ok, "No se cargo el Formulario");
  clase = "FrmNR";
  EXPECT_FALSE(OpenNR("Q0000", clase, valor));
  // Counts the two openings of C1215 with FrmNR; the last call named that class too, but failed
  // before creating a window.
  EXPECT_EQ(NuevoRegistro::abiertas, 2);
}

// Goes through the four outcomes: live connection, offer declined, reconnection achieved and
// reconnection failed. Cancel is what stops the library from loading a form.
TEST_F(Definiciones, ALostConnectionIsOfferedBackBeforeLoading) {
  zbt::app::VerificarConexionArgs vivo;
  AppZbtWE_VerificarConexion(vivo);
  EXPECT_FALSE(vivo.Cancel) << "a live connection asks nothing";

  ed_.CerrarCN();
  dialogos().answer(zbt::ui::Answer::No, "Ha perdido conexión con el Servidor ¿desea reestablecerla?");
  zbt::app::VerificarConexionArgs perdido;
  AppZbtWE_VerificarConexion(perdido);
  EXPECT_TRUE(perdido.Cancel);
  EXPECT_EQ(dialogos().prompts().last().title, "Error de Conección");
  // Nothing left in the queue proves that the question was really asked.
  EXPECT_FALSE(dialogos().pending()) << "the user's No was taken";

  // The data environment asks its own question before it reconnects.
  dialogos().answer(zbt::ui::Answer::Yes, "Ha perdido conexión con el Servidor ¿desea reestablecerla?");
  dialogos().answer(zbt::ui::Answer::Yes, "¿Desea reconectar?");
  zbt::app::VerificarConexionArgs repuesto;
  AppZbtWE_VerificarConexion(repuesto);
  EXPECT_FALSE(repuesto.Cancel);
  EXPECT_TRUE(ed_.VariablesEntorno());

  // A reconnection that fails is told and refuses, as No does.
  ed_.CerrarCN();
  dialogos().answer(zbt::ui::Answer::Yes, "Ha perdido conexión con el Servidor ¿desea reestablecerla?");
  dialogos().answer(zbt::ui::Answer::No, "¿Desea reconectar?");
  dialogos().answer(zbt::ui::Answer::Ok, "No se ha podido establecer conexión con el Servidor");
  // The check is called directly here and returns false where the handler would set Cancel. The
  // three answers follow the order of the dialogs: the offer, the data environment's own question
  // and the failure notice.
  EXPECT_FALSE(ConexionVerificada(ed_));
  EXPECT_EQ(dialogos().prompts().last().title, "Error de Conección");
}
