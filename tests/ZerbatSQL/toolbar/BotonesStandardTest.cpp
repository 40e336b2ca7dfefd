// The record toolbar on a test master window over a scratch company: the
// master data set opened through every kind of source, the form laid out in
// columns and in rows, the first record with its position, the buttons of
// both modes under the rights of the launcher rows, the load errors with the
// repair offer, failed opens, a click queued behind a slow statement and
// parameter values that hold the statement's own marks.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QListWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include "Esperar.h"
#include "SesionBotones.h"
#include "VentanaPrueba.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/RejillaBarra.h"
#include "ZerbatSQL/controls/dlgFiltro.h"
#include "ZerbatSQL/toolbar/AnfitrionFiltroBotones.h"
#include "ZerbatSQL/toolbar/TextosEstado.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtApp/FilaRecordset.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/ui/StatusBar.h"

using zbt::test::VentanaPrueba;
using zbt::ui::Answer;

namespace {

// Row 2's name holds the system's own marks; row 3's note runs over two lines.
const QStringList kFilas = {
    "('A-01', 'Tornillo', 'FER', 1250.50, 'Caja de cien', -1)",
    "('A-02', 'O''Brien {Grupo} [Grupo]; -- fin', 'FER', 0, NULL, 0)",
    "('B-01', 'Pintura', 'PIN', 99999999.99, 'línea uno\r\nlínea dos', -1)",
};

// Fields of the test form: IndexC, name, title, position, width, type, lookup SQL.
QString DefinicionCampos(const QString& extra = {}) {
  return QStringLiteral(
             "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ AnchoTit ¬ Posicion ¬ AnchoCmp ¬ Alto ¬ Estilo ¬ Tipo ¬ Tabla ¬ Campo ¬ "
             "Origen ¬ FormaGenerar ¬ B_TipoOrigen ¬ B_SQL ¬ B_IdCampoDep ¬ B_IdCampoDev ¬ B_AnchoColumnas ¬ "
             "B_CantCampos\n"
             "Cmp0 = 0 ¬ Codigo ¬ Código ¬ 1100 ¬ N:1:1-20 ¬ 1500 ¬ 0 ¬ NORMAL ¬ Texto ¬ prb_articulos ¬ Codigo ¬ Llave ¬ "
             "Digitar ¬ ¬ ¬ ¬ ¬ ¬\n"
             "Cmp1 = 1 ¬ Nombre ¬ Nombre ¬ 1100 ¬ N:1:31-40 ¬ 4000 ¬ 0 ¬ NORMAL ¬ Texto ¬ prb_articulos ¬ Nombre ¬ Index ¬ "
             "Digitar ¬ ¬ ¬ ¬ ¬ ¬\n"
             "Cmp2 = 2 ¬ Grupo ¬ Grupo ¬ 1100 ¬ N:2:1-20 ¬ 800 ¬ 0 ¬ NORMAL ¬ Texto ¬ prb_articulos ¬ Grupo ¬ Index ¬ "
             "Escoger ¬ SQL ¬ SELECT Grupo, Descripcion FROM prb_grupos ORDER BY Grupo ¬ 0 ¬ 1 ¬ 800;3000 ¬ 2\n"
             "Cmp3 = 3 ¬ Precio ¬ Precio ¬ 1100 ¬ N:2:51-20 ¬ 1500 ¬ 0 ¬ NORMAL ¬ Numero ¬ prb_articulos ¬ Precio ¬ Index ¬ "
             "Digitar ¬ ¬ ¬ ¬ ¬ ¬\n"
             "Cmp4 = 4 ¬ Nota ¬ Nota ¬ 1100 ¬ N:3:1-60 ¬ 6000 ¬ 900 ¬ NORMAL ¬ Textoml ¬ prb_articulos ¬ Nota ¬ Index ¬ "
             "Digitar ¬ ¬ ¬ ¬ ¬ ¬\n"
             "Cmp5 = 5 ¬ Activo ¬ Activo ¬ 1100 ¬ N:4:1-20 ¬ 600 ¬ 0 ¬ ETIQUETA ¬ Logico ¬ prb_articulos ¬ Activo ¬ Index ¬ "
             "Digitar ¬ ¬ ¬ ¬ ¬ ¬\n") +
         extra;
}

struct Fuente {
  QString tipo, objeto, sql, parametros;
};

QString Definicion(const Fuente& f, const QString& campos = DefinicionCampos()) {
  return QStringLiteral("[GENERAL]\nIdForm = PRB01\nTitulo = Artículos de prueba\nParametros = %1\n[FINSECCION]\n\n"
                        "[SECCION1]\nObjetoSQL = %2\nTipo_Obj_SQL = %3\nTitulo = Artículos\nTabla = prb_articulos\n"
                        "Llave = Codigo\nVerFormPred = -1\nTieneDetalles = 0\nSQL = %4\n%5[FINSECCION]\n")
      .arg(f.parametros, f.objeto, f.tipo, f.sql, campos)
      .replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

class BotonesTest : public zbt::test::SesionBotones {
 protected:
  QString etiqueta() const override { return QStringLiteral("bot"); }

  void SetUp() override {
    SesionBotones::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({"CREATE TABLE prb_articulos (Codigo varchar(20) NOT NULL PRIMARY KEY, Nombre varchar(80), "
              "Grupo varchar(10), Precio decimal(12,2), Nota text, Activo tinyint(1))",
              "INSERT INTO prb_articulos VALUES " + kFilas.join(", "),
              "CREATE TABLE prb_grupos (Grupo varchar(10) PRIMARY KEY, Descripcion varchar(60))",
              "INSERT INTO prb_grupos VALUES ('FER', 'Ferretería'), ('PIN', 'Pinturas')",
              "CREATE VIEW prb_vista AS SELECT * FROM prb_articulos",
              "CREATE PROCEDURE prb_lista(IN pMes varchar(4), IN pPto int) "
              "SELECT a.*, pMes AS MesPedido, pPto AS PtoPedido FROM prb_articulos a ORDER BY Codigo",
              "CREATE TABLE vistas_prb (ID varchar(60) NOT NULL PRIMARY KEY, Titulo varchar(100), vista longtext)",
              "INSERT INTO vistas_prb VALUES ('PRB_01', 'PrbArticulos', " +
                  zbt::ado::ValorSQL("[GENERAL]\r\nParametros = Grupo\r\nSeparadorPar = {\r\nForzarLcase = 0\r\n"
                                     "[FINSECCION]\r\n[STRSQL]\r\nSELECT * FROM prb_articulos WHERE Grupo = {Grupo} "
                                     "ORDER BY Codigo\r\n[FINSECCION]\r\n") +
                  ")"});
    Programa().NombreTablaVistas = QStringLiteral("vistas_prb");
  }
  zbt::app::cFormularioPtr Formulario(const Fuente& f, const QString& campos = DefinicionCampos()) {
    auto def = zbt::app::LeerDefinicionTexto(Definicion(f, campos), QStringLiteral("PRB01"));
    EXPECT_TRUE(def);
    return def;
  }
  std::shared_ptr<zbt::basic::ZbtParametros> Parametro(const QString& nombre, const QVariant& valor, bool ok) {
    auto p = std::make_shared<zbt::basic::ZbtParametros>();
    auto& x = p->Add(nombre, QStringLiteral("TEXTO"));
    if (ok) x.setValor(valor);
    return p;
  }
  std::vector<bool> Habilitados(const VentanaPrueba& v) const {
    std::vector<bool> r;
    for (int i = 0; i < kComandosBarra; ++i) r.push_back(v.Botones->cmdBD(static_cast<ComandoBarra>(i))->isEnabled());
    return r;
  }
};

// Every source type opens the three rows (the named view and the view with
// their filters, two); the first record shows in the fields with its position.
TEST_F(BotonesTest, OpensEachSourceTypeAndShowsTheFirstRecord) {
  struct Caso {
    Fuente fuente;
    QString where;
    int filas;
  };
  const Caso casos[] = {
      {{"VISTA", "PrbArticulos", "", ""}, "", 2},
      {{"VIEW", "prb_vista", "", ""}, "WHERE Grupo = 'FER' ORDER BY Codigo", 2},
      {{"STOREPROC", "CALL prb_lista('{@MES}', {@PUESTO})", "", ""}, "", 3},
      {{"SQL", "prb_articulos", "SELECT * FROM prb_articulos ORDER BY Codigo", ""}, "", 3},
      {{"SQLPAR", "prb_articulos", "SELECT * FROM prb_articulos WHERE Grupo <> {Grupo} OR Grupo = 'PIN' ORDER BY Codigo",
        "Grupo"},
       "",
       3},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.fuente.tipo.toStdString());
    auto f = Formulario(c.fuente);
    if (c.fuente.tipo == "VISTA") f->prmts = Parametro("Grupo", "FER", true);
    if (c.fuente.tipo == "SQLPAR") {
      f->prmts = Parametro("Grupo", {}, false);
      dialogos().type("PIN", "Grupo").answer(Answer::Yes);
    }
    VentanaPrueba v;
    v.Abrir(Contexto(), f, true, true, true, c.where);
    ASSERT_FALSE(v.Botones->ErrorRS) << ed_.LastErrorDesc().toStdString();
    EXPECT_FALSE(v.Botones->CerrandoFormulario());
    EXPECT_TRUE(v.Botones->AbrioRS);
    ASSERT_EQ(v.Botones->ConjuntoDatos()->recordCount(), c.filas);
    EXPECT_EQ(estado_, QStringLiteral("1:Registro: 1 de %1").arg(c.filas));
    EXPECT_EQ(v.Botones->IdRS.toString(), "A-01");
    EXPECT_EQ(v.campo(0).Texto().toString(), "A-01");
    EXPECT_EQ(v.campo(1).Texto().toString(), "Tornillo");
    EXPECT_EQ(v.campo(2).Texto().toString(), "FER");
    EXPECT_EQ(v.campo(4).Texto().toString(), "Caja de cien");
    EXPECT_EQ(v.campo(1).ValorAnterior(), "Tornillo");
    // The lookup field describes its value.
    EXPECT_EQ(v.campo(2).Descripcion(), QString::fromUtf8("Ferretería"));
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(v.campo(i).Locked()) << i;
    if (c.fuente.tipo == "STOREPROC") EXPECT_EQ(v.Botones->Field("MesPedido", {}).toString(), "2403");
    if (c.fuente.tipo == "STOREPROC") EXPECT_EQ(v.Botones->Field("PtoPedido", {}).toInt(), 2);
    // The second and third rows: the marks and the two lines come back as stored.
    v.Botones->cmdBD_Click(ComandoBarra::Siguiente);
    EXPECT_EQ(estado_, QStringLiteral("1:Registro: 2 de %1").arg(c.filas));
    if (c.filas == 3) {
      EXPECT_EQ(v.campo(1).Texto().toString(), "O'Brien {Grupo} [Grupo]; -- fin");
      v.Botones->cmdBD_Click(ComandoBarra::Ultimo);
      EXPECT_EQ(v.campo(4).ValorAnterior(), QString::fromUtf8("línea uno\r\nlínea dos"));
      EXPECT_EQ(v.campo(4).Texto().toString(), QString::fromUtf8("línea uno\r\nlínea dos"));
      EXPECT_EQ(v.Botones->IdRS.toString(), "B-01");
      EXPECT_EQ(v.campo(2).Descripcion(), "Pinturas");
    }
  }
}

// Definitions from the tables go in columns of CamPorCol fields (20 without a
// detail section) at 6000 and 10000 twips; definitions from text go in rows
// at the percentage of the main window's width, each row under the tallest
// field of the row before.
TEST_F(BotonesTest, LaysFieldsOutInColumnsAndInRows) {
  QStringList columnas, valores, campos;
  for (int i = 0; i <= 40; ++i) {
    columnas << QStringLiteral("c%1 int").arg(i);
    valores << QString::number(i);
    campos << QStringLiteral("Cmp%1 = %1 ¬ c%1 ¬ C%1 ¬ 600 ¬ ¬ 900 ¬ %2 ¬ NORMAL ¬ Numero ¬ ¬ ¬ ¬ ¬ ¬ ¬ ¬ ¬ ¬")
                  .arg(i)
                  .arg(i == 21 ? 720 : 0);
  }
  Preparar({"CREATE TABLE prb_ancho (" + columnas.join(", ") + ")",
            "INSERT INTO prb_ancho VALUES (" + valores.join(", ") + ")"});
  const QString encabezado = DefinicionCampos().section('\n', 0, 0) + '\n';
  auto tablas = Formulario({"VIEW", "prb_ancho", "", ""}, encabezado + campos.join('\n') + '\n');
  tablas->Origen = 1;
  VentanaPrueba v;
  v.Abrir(Contexto(), tablas);
  ASSERT_FALSE(v.Botones->ErrorRS);
  EXPECT_EQ(v.Botones->CamPorCol, 20);
  struct Lugar {
    int i, left, top;
  };
  // Index 21 is two lines high, so 22 starts 720 twips below it; 41 fields is the most a section holds.
  for (const Lugar& l : {Lugar{0, 120, 120}, Lugar{1, 120, 480}, Lugar{19, 120, 120 + 19 * 360}, Lugar{20, 6000, 120},
                         Lugar{21, 6000, 480}, Lugar{22, 6000, 1200}, Lugar{39, 6000, 120 + 18 * 360 + 720}, Lugar{40, 10000, 120}}) {
    EXPECT_EQ(v.Campos->Left(l.i), l.left) << l.i;
    EXPECT_EQ(v.Campos->Top(l.i), l.top) << l.i;
  }
  EXPECT_EQ(v.Campos->TabIndex(40), 40);
  EXPECT_EQ(v.campo(40).Texto().toInt(), 40);
  EXPECT_EQ(v.Botones->UltimoCampoVisible, 40);

  VentanaPrueba r;
  r.Abrir(Contexto(), Formulario({"SQL", "x", "SELECT * FROM prb_articulos ORDER BY Codigo", ""}));
  ASSERT_FALSE(r.Botones->ErrorRS);
  for (const Lugar& l : {Lugar{0, 240, 120}, Lugar{1, 3840, 120}, Lugar{2, 240, 480}, Lugar{3, 6240, 480},
                         Lugar{4, 240, 840}, Lugar{5, 240, 1740}}) {
    EXPECT_EQ(r.Campos->Left(l.i), l.left) << l.i;
    EXPECT_EQ(r.Campos->Top(l.i), l.top) << l.i;
  }
  EXPECT_EQ(r.Campos->Height(4), 900);
  EXPECT_TRUE(r.campo(4).EsMultilinea);
  EXPECT_EQ(r.Botones->MaxYCampos(), 1740 + 360);
  EXPECT_EQ(r.Botones->LLavePri, "Codigo");
  EXPECT_TRUE(r.Botones->VerFormPred);
  EXPECT_EQ(r.Botones->TituloForm, QString::fromUtf8("Artículos de prueba"));
}

// The launcher row's rights reach the buttons through the definition: in
// browsing mode they withdraw new, edit and delete; editing leaves only
// cancel and save, whatever the rights, and unlocks every field but labels.
TEST_F(BotonesTest, ButtonsFollowTheLauncherRowsRightsInBothModes) {
  const QString ruta = archivo("PRB01.txt", Definicion({"SQL", "x", "SELECT * FROM prb_articulos ORDER BY Codigo", ""}));
  struct Caso {
    int add, edit, del;
  };
  for (const Caso& c : {Caso{-1, -1, -1}, Caso{0, -1, 0}, Caso{0, 0, 0}, Caso{-1, 0, -1}}) {
    SCOPED_TRACE(testing::Message() << c.add << c.edit << c.del);
    auto filas = ed_.OpenRS(QStringLiteral("SELECT 'P1' AS IdItem, 'PRB01' AS CodForm, 0 AS DistinguirTE, %1 AS "
                                           "PermitirAdd, %2 AS PermitirEdit, %3 AS PermitirDelete")
                                .arg(c.add)
                                .arg(c.edit)
                                .arg(c.del));
    ASSERT_TRUE(filas);
    zbt::app::cAplicacion app;
    app.setFormsRS(filas);
    QObject::connect(&app, &zbt::app::cAplicacion::BuscarConf, [&](zbt::app::BuscarConfArgs& a) { a.FileName = ruta; });
    QString item = "P1", prg, codigo;
    ASSERT_TRUE(app.AddForm(item, prg, codigo));
    auto f = app.FormLoad();
    const auto& m = f->SeccionM();
    VentanaPrueba v;
    std::vector<std::pair<ModoBarra, long>> modos;
    QObject::connect(v.Botones, &BotonesStandard::CambiarModo, [&](ArgsCambiarModo& a) {
      modos.emplace_back(a.Modo, a.BtReg);
      // The event comes before the rights: new, edit and delete still enabled here.
      if (a.Modo == ModoBarra::Navegacion) EXPECT_TRUE(v.Botones->cmdBD(ComandoBarra::Nuevo)->isEnabled());
    });
    v.Abrir(Contexto(), f, m.PermitirADD, m.PermitirEDIT, m.PermitirDELETE);
    ASSERT_FALSE(v.Botones->ErrorRS);
    std::vector<bool> navegacion(14, true);
    navegacion[4] = c.add != 0;
    navegacion[5] = c.edit != 0;
    navegacion[8] = c.del != 0;
    navegacion[6] = navegacion[7] = false;
    EXPECT_EQ(Habilitados(v), navegacion) << "after the build";

    v.Botones->AccionReg = 3;
    v.Botones->ModoBotones(ModoBarra::Edicion);
    std::vector<bool> edicion(14, false);
    edicion[6] = edicion[7] = true;
    EXPECT_EQ(Habilitados(v), edicion);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(v.campo(i).Locked(), i == 5) << "only the label stays locked: " << i;
      EXPECT_TRUE(v.campo(i).NuevoEditado) << i;
    }
    v.Botones->AccionReg = 5;
    v.Botones->ModoBotones(ModoBarra::Navegacion);
    EXPECT_EQ(Habilitados(v), navegacion) << "back to browsing";
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(v.campo(i).Locked()) << i;
    const std::vector<std::pair<ModoBarra, long>> esperados = {{ModoBarra::Edicion, 3}, {ModoBarra::Navegacion, 5}};
    EXPECT_EQ(modos, esperados);
  }
}

// A field definition naming a column the data set lacks is listed under
// "Errores de Carga"; the root user in debug mode is offered the repair, and
// a repair that cannot fit the definition leaves the form read-only.
TEST_F(BotonesTest, MissingColumnGivesLoadErrorsAndTheRepairOffer) {
  QString campos = DefinicionCampos();
  campos.replace("Cmp3 = 3 ¬ Precio ¬", "Cmp3 = 3 ¬ Costo ¬");
  const QString errores = QString::fromUtf8("Errores de Carga: \r\n\r\nEl campo << PRB01-Costo >> No concuerda con el "
                                            "Index del DataSet");
  struct Caso {
    QString usuario;
    int origen;
    bool soloLectura;
  };
  for (const Caso& c : {Caso{"GERENTE", 0, false}, Caso{"root", 0, false}, Caso{"ROOT", 1, true}}) {
    SCOPED_TRACE(c.usuario.toStdString() + std::to_string(c.origen));
    SesionActual().UsuarioActivo = c.usuario;
    Programa().EnDepuracion = true;
    auto f = Formulario({"SQL", "x", "SELECT * FROM prb_articulos ORDER BY Codigo", ""}, campos);
    f->Origen = c.origen;
    dialogos().answer(Answer::Ok, errores);
    if (c.usuario != "GERENTE" && c.origen == 0) dialogos().answer(Answer::Ok, "Archivo de Recursos");
    if (c.origen == 1) dialogos().answer(Answer::Yes, QString::fromUtf8("Desea revisar la Comfiguración del Formulario << PRB01 >>"));
    VentanaPrueba v;
    v.Abrir(Contexto(), f);
    Programa().EnDepuracion = false;
    EXPECT_FALSE(v.Botones->ErrorRS) << "the open goes on";
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(dialogos().prompts().first().text, errores);
    EXPECT_EQ(v.Botones->SePuedeInsertar, !c.soloLectura);
    EXPECT_EQ(v.Botones->cmdBD(ComandoBarra::Nuevo)->isEnabled(), !c.soloLectura);
    EXPECT_EQ(v.Botones->cmdBD(ComandoBarra::Eliminar)->isEnabled(), !c.soloLectura);
    dialogos().reset();
  }
}

// Every failed open leaves ErrorRS and CerrandoFormulario set, whatever the
// user was told, so the host gives its window up.
TEST_F(BotonesTest, FailedOpensSetErrorRSAndClosing) {
  struct Caso {
    Fuente fuente;
    std::function<void()> respuestas;
    bool sinConjunto;  // a failed statement releases the data set
  };
  const Caso casos[] = {
      {{"VIEW", "prb_no_existe", "", ""}, [] {}, true},
      {{"SQL", "x", "SELECT * FROM prb_articulos WHERE", ""},
       [this] { dialogos().choose(0, "Para ver la Sentencia SQL haga click en el Logo"); }, true},
      {{"SQLPAR", "x", "SELECT * FROM prb_articulos WHERE Grupo = {Grupo}", "Grupo"},
       [this] { dialogos().type("FER", "Grupo").answer(Answer::No); }, true},
      {{"STOREPROC", "CALL prb_no_existe('{@MES}')", "", ""}, [this] { dialogos().answer(Answer::Abort, "prb_no_existe"); },
       true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.fuente.tipo.toStdString());
    auto f = Formulario(c.fuente);
    if (c.fuente.tipo == "SQLPAR") f->prmts = Parametro("Grupo", {}, false);
    c.respuestas();
    VentanaPrueba v;
    v.Abrir(Contexto(), f);
    EXPECT_TRUE(v.Botones->ErrorRS);
    EXPECT_TRUE(v.Botones->CerrandoFormulario());
    EXPECT_FALSE(v.Botones->AbrioRS);
    EXPECT_EQ(v.Botones->ConjuntoDatos() == nullptr, c.sinConjunto);
    EXPECT_FALSE(dialogos().pending());
  }
}

// A click queued while the open waits on a slow statement reaches no handler:
// the toolbar does not hand the message loop a turn before each statement,
// and the data environment swallows input while one runs. Without a
// statement the same click is delivered.
TEST_F(BotonesTest, QueuedClickDuringSlowOpenReachesNoHandler) {
  for (const bool lenta : {true, false}) {
    SCOPED_TRACE(lenta ? "slow open" : "no statement");
    VentanaPrueba v;
    auto* otro = new QPushButton("Otro", &v);
    otro->setGeometry(600, 10, 80, 30);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v, zbt::test::kEsperaMs));
    int clics = 0;
    QObject::connect(otro, &QPushButton::clicked, [&] { ++clics; });
    const QPoint centro = otro->rect().center();
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
      QCoreApplication::postEvent(otro, new QMouseEvent(t, centro, otro->mapToGlobal(centro), Qt::LeftButton,
                                                        t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                        Qt::NoModifier));
    if (lenta) {
      v.Abrir(Contexto(), Formulario({"SQL", "x",
                                      "SELECT a.* FROM prb_articulos a, (SELECT SLEEP(0.4) AS s) p ORDER BY a.Codigo",
                                      ""}));
      ASSERT_FALSE(v.Botones->ErrorRS);
      EXPECT_EQ(clics, 0) << "during the open";
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(clics, lenta ? 0 : 1);
  }
}

// Values typed for the named parameters go in as literals of their type, so
// quotes, braces, brackets, semicolons, comment marks and line breaks stay
// part of the value.
TEST_F(BotonesTest, SqlparValuesKeepTheStatementsMeaning) {
  Preparar({"INSERT INTO prb_articulos (Codigo, Nombre, Grupo) VALUES ('M-01', 'dos\r\nlíneas', 'FER')"});
  struct Caso {
    QString valor;
    int filas;
  };
  const Caso casos[] = {{"O'Brien {Grupo} [Grupo]; -- fin", 1},
                        {"x' OR '1'='1", 0},
                        {"{Nombre}", 0},
                        {QString::fromUtf8("dos\r\nlíneas"), 1},
                        {"Tornillo", 1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.valor.toStdString());
    auto f = Formulario({"SQLPAR", "x", "SELECT * FROM prb_articulos WHERE Nombre = {Nombre} ORDER BY Codigo", "Nombre"});
    f->prmts = Parametro("Nombre", {}, false);
    dialogos().type(c.valor, "Nombre").answer(Answer::Yes);
    VentanaPrueba v;
    v.Abrir(Contexto(), f);
    ASSERT_FALSE(v.Botones->ErrorRS) << v.Botones->SQL1().toString().toStdString();
    EXPECT_EQ(v.Botones->ConjuntoDatos()->recordCount(), c.filas);
    if (c.filas == 1) EXPECT_EQ(v.campo(1).Texto().toString(), c.valor);
  }
}

// Defaults from the session values the host handed over and from the
// window's filter; a document number typed by hand where its document type
// says so, and the column that says so added to an older database.
TEST_F(BotonesTest, DefaultsAndHandNumbering) {
  Preparar({"CREATE TABLE prb_documentos (IdDoc int PRIMARY KEY, TipoDocumento varchar(2), NumeroDoc varchar(20), "
            "Mes char(4), Fecha date, Puesto int, Tercero varchar(20))",
            "REPLACE INTO comprobantes (IdComprobante, Descripcion, ConsecutivoManual) VALUES ('FV', 'Factura', 1)"});
  const QString campos = QStringLiteral(
      "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ Posicion ¬ AnchoCmp ¬ Tipo ¬ ValorPred ¬ FormaGenerar ¬ Origen\n"
      "Cmp0 = 0 ¬ IdDoc ¬ Id ¬ N:1:1-20 ¬ 900 ¬ Numero ¬ ¬ Auto ¬ Llave\n"
      "Cmp1 = 1 ¬ TipoDocumento ¬ Tipo ¬ N:1:31-20 ¬ 600 ¬ Texto ¬ ¬ Digitar ¬ Index\n"
      "Cmp2 = 2 ¬ NumeroDoc ¬ Número ¬ N:2:1-20 ¬ 1200 ¬ Texto ¬ ¬ Auto ¬ Index\n"
      "Cmp3 = 3 ¬ Mes ¬ Mes ¬ N:2:31-20 ¬ 600 ¬ Texto ¬ @MES ¬ Digitar ¬ Index\n"
      "Cmp4 = 4 ¬ Fecha ¬ Fecha ¬ N:3:1-20 ¬ 1200 ¬ Fecha ¬ @FECHAPROG ¬ Digitar ¬ Index\n"
      "Cmp5 = 5 ¬ Puesto ¬ Puesto ¬ N:3:31-20 ¬ 600 ¬ Numero ¬ @PUESTO ¬ Digitar ¬ Index\n"
      "Cmp6 = 6 ¬ Tercero ¬ Tercero ¬ N:4:1-20 ¬ 1200 ¬ Texto ¬ ¬ Digitar ¬ Index\n");
  struct Caso {
    bool columna;  // comprobantes has ConsecutivoManual
  };
  for (const Caso& c : {Caso{true}, Caso{false}}) {
    SCOPED_TRACE(c.columna ? "column present" : "older database");
    if (!c.columna) {
      Preparar({"ALTER TABLE comprobantes DROP COLUMN ConsecutivoManual, DROP COLUMN ManejaComisiones"});
      dialogos().answer(Answer::Ok, "Se recomienda cerrar y abrir de nuevo este Formulario");
    }
    Fuente fuente{"VIEW", "prb_documentos", "", ""};
    auto f = Formulario(fuente, campos);
    f->SeccionM().TablaPri = "prb_documentos";
    f->SeccionM().LlaveUnica = "IdDoc";
    f->CampoWhere = "Tercero";
    f->ValorWhere = "fv";
    VentanaPrueba v;
    v.Botones->MES = "9912";
    v.Abrir(Contexto(), f);
    ASSERT_FALSE(v.Botones->ErrorRS) << ed_.LastErrorDesc().toStdString();
    EXPECT_EQ(v.Botones->TD, "FV");
    EXPECT_EQ(v.campo(1).ValorPred.toString(), "FV");
    EXPECT_EQ(v.campo(3).ValorPred.toString(), "2403") << "the session month the host handed over";
    EXPECT_EQ(v.campo(4).ValorPred.toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(v.campo(5).ValorPred.toInt(), 2);
    EXPECT_EQ(v.campo(6).ValorPred.toString(), "fv") << "the filter's own field takes the value as given";
    EXPECT_EQ(v.Botones->ConsecutivoManual, c.columna);
    EXPECT_EQ(v.campo(2).FormaGenerar, c.columna ? "Digitar" : "Auto");
    EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                           "TABLE_NAME = 'comprobantes' AND COLUMN_NAME IN ('ConsecutivoManual', 'ManejaComisiones')"),
              "2");
  }
}

// A grid that writes down what the toolbar hands it and asks of it.
class RejillaPrueba : public RejillaBarra {
 public:
  QStringList llamadas;
  void setFrmCfg(zbt::app::cFormularioPtr f) override { llamadas << "FrmCfg=" + (f ? f->CodForm : "-"); }
  void setSecCfg(zbt::app::cSeccionPtr s) override { llamadas << "SecCfg=" + (s ? s->TablaPri : "-"); }
  void setCmps(zbt::app::cCamposPtr) override { llamadas << "cmps"; }
  void setNombreTabla(const QString& t) override { llamadas << "NombreTabla=" + t; }
  void setNombreLlave(const QString& t) override { llamadas << "NombreLlave=" + t; }
  void setSePuedeInsertar(bool) override { llamadas << "SePuedeInsertar"; }
  void setSePuedeActualizar(bool) override { llamadas << "SePuedeActualizar"; }
  void setSePuedeEliminar(bool) override { llamadas << "SePuedeEliminar"; }
  void setEsPrincipal(bool) override { llamadas << "EsPrincipal"; }
  void setComandosPrincipal(ComandosPrincipal) override {}
  void setEntornoDatos(zbt::ado::ZbtADO&) override { llamadas << "EntornoDatos"; }
  void setCN(zbt::ado::ConexionPtr cn) override { llamadas << QString("CN=") + (cn ? "si" : "no"); }
  void setFormulario(const QString& t) override { llamadas << "Formulario=" + t; }
  void setClavePadre(const QString& t) override { llamadas << "ClavePadre=" + t; }
  void setClaveHija(const QString& t) override { llamadas << "ClaveHija=" + t; }
  void setSep(const QString& t) override { llamadas << "Sep=" + t; }
  void setTD(const QString&) override {}
  void setConcepto(const QString&) override {}
  void setTercero(const QString&) override {}
  void setTituloSup(const QString&) override {}
  void setTituloInf(const QString&) override {}
  void setPrincipalModEdit(bool si) override { llamadas << QString("PrincipalModEdit=%1").arg(si); }
  void setVisible(bool) override {}
  void Cargar(zbt::recordset::RecordsetPtr&, const QVariant&, const QVector<int16_t>&, const QVariant&) override {}
  void ModoBt(bool si) override { llamadas << QString("ModoBt=%1").arg(si); }
  void MoverA(int32_t p) override { llamadas << QString("MoverA=%1").arg(p); }
  zbt::vb::Currency SubTotal(int32_t, int) const override { return {}; }
  bool Guardar(int) override { return true; }
};

// The form build hands the master section to the first grid and the link to
// the second; the modes switch both grids, the second one's master state first.
TEST_F(BotonesTest, GridsGetTheirSectionsAndFollowTheModes) {
  RejillaPrueba maestro, detalle;
  VentanaPrueba v;
  v.Botones->setRejillaEspecial01(&maestro);
  v.Botones->setRejillaEspecial02(&detalle);
  v.Abrir(Contexto(), Formulario({"SQL", "x", "SELECT * FROM prb_articulos ORDER BY Codigo", ""}));
  ASSERT_FALSE(v.Botones->ErrorRS);
  EXPECT_EQ(maestro.llamadas, QStringList({"FrmCfg=PRB01", "SecCfg=prb_articulos", "NombreTabla=prb_articulos"}));
  EXPECT_EQ(detalle.llamadas, QStringList({"CN=si", "ClavePadre=", "ClaveHija=", "Formulario=", "Sep="}))
      << "without a detail section only the link is handed over";
  maestro.llamadas.clear();
  detalle.llamadas.clear();
  v.Botones->ModoBotones(ModoBarra::Edicion);
  v.Botones->ModoBotones(ModoBarra::Navegacion);
  EXPECT_EQ(maestro.llamadas, QStringList({"ModoBt=1", "ModoBt=0"}));
  EXPECT_EQ(detalle.llamadas, QStringList({"PrincipalModEdit=1", "ModoBt=1", "PrincipalModEdit=0", "ModoBt=0"}));
}

// A refresh in the "Normal" mode reads the rows again and stays on the same
// row; any other mode opens the form's source again from its first row.
TEST_F(BotonesTest, RefrescarKeepsTheRowOrOpensAgain) {
  for (const QString modo : {"NORMAL", "Completo"}) {
    SCOPED_TRACE(modo.toStdString());
    Preparar({"UPDATE prb_articulos SET Nombre = 'O''Brien {Grupo} [Grupo]; -- fin' WHERE Codigo = 'A-02'"});
    auto f = Formulario({"SQL", "prb_articulos", "SELECT * FROM prb_articulos ORDER BY Codigo", ""});
    f->SeccionM().ModoRefresh = modo;
    VentanaPrueba v;
    v.Abrir(Contexto(), f);
    v.Botones->cmdBD_Click(ComandoBarra::Siguiente);
    Preparar({"UPDATE prb_articulos SET Nombre = 'Cambiado\r\nen otra estación' WHERE Codigo = 'A-02'"});
    const auto antes = v.Botones->ConjuntoDatos();
    int movidos = 0;
    QObject::connect(v.Botones, &BotonesStandard::SeMovio, [&] { ++movidos; });
    v.Botones->Refrescar();
    EXPECT_NE(v.Botones->ConjuntoDatos(), antes);
    const bool normal = modo == "NORMAL";
    EXPECT_EQ(v.Botones->ConjuntoDatos()->absolutePosition(), normal ? 2 : 1);
    EXPECT_EQ(v.campo(1).ValorAnterior(), normal ? QString::fromUtf8("Cambiado\r\nen otra estación") : "Tornillo");
    EXPECT_EQ(movidos, normal ? 0 : 1);
    EXPECT_EQ(estado_, normal ? "1:Registro: 2 de 3" : "1:Registro: 1 de 3");
  }
}

// Field and Llave on the open set, and the status texts every toolbar writes.
TEST_F(BotonesTest, FieldLlaveAndStatusTexts) {
  VentanaPrueba v;
  EXPECT_FALSE(v.Botones->Llave().isValid()) << "nothing before the first open";
  v.Abrir(Contexto(), Formulario({"SQL", "x", "SELECT * FROM prb_articulos ORDER BY Codigo", ""}));
  QString error;
  v.Botones->cmdBD_Click(ComandoBarra::Siguiente);
  EXPECT_EQ(v.Botones->Field("Nota", "vacío", &error).toString(), QString::fromUtf8("vacío")) << "Null gives Default";
  EXPECT_EQ(error, "");
  EXPECT_EQ(v.Botones->Field("NoHay", 7, &error).toInt(), 7);
  EXPECT_EQ(error, "El campo << NoHay >> No existe");
  EXPECT_EQ(v.Botones->Llave().toString(), "A-02");
  v.Botones->ConjuntoDatos()->moveNext();
  v.Botones->ConjuntoDatos()->moveNext();
  EXPECT_EQ(v.Botones->Field("Nota", 0, &error).toInt(), 0);
  EXPECT_EQ(error, "No hay un registro activo");
  EXPECT_EQ(TextoEstado(2), "Insetando Nuevo Registro");
  EXPECT_EQ(TextoEstado(12), "Saliendo del Formulario");
  EXPECT_EQ(TextoEstado(13), "");
  v.Botones->CerrarCRs();
  v.Botones->CerrarCRs();
  EXPECT_EQ(v.Botones->ConjuntoDatos(), nullptr);
}

}  // namespace

// The toolbar is the filter dialog's host: each applied condition hands it a
// narrowed data set, which it takes as its own and shows with its position;
// a condition holding the statement's own marks stays one value.
TEST_F(BotonesTest, TheFilterDialogNarrowsTheToolbarsDataSet) {
  VentanaPrueba v;
  v.Abrir(Contexto(), Formulario({"SQL", "prb_articulos", "SELECT * FROM prb_articulos ORDER BY Codigo", ""}));
  ASSERT_EQ(v.Botones->ConjuntoDatos()->recordCount(), 3);
  AnfitrionFiltroBotones anfitrion(*v.Botones);
  EXPECT_EQ(anfitrion.FrmCfg(), v.Botones->FrmCfg);
  dlgFiltro d;
  d.RecibirContexto(Contexto());
  d.frmOrigen = &anfitrion;
  const auto aplicar = [&d](int campo, int operador, const QString& valor) {
    d.ListaCampos()->setCurrentRow(campo);
    d.ListaOperadores()->setCurrentIndex(operador);
    d.Valor()->setText(valor);
    d.findChild<QPushButton*>("CmdFiltrarEsp")->click();
  };
  QString primero, segundo;
  qint64 filasPrimero = -1, filasSegundo = -1;
  QTimer::singleShot(0, &d, [&] {
    aplicar(1, 6, "O'Brien {Grupo} [Grupo]; --");  // Nombre contains
    filasPrimero = v.Botones->ConjuntoDatos()->recordCount();
    primero = v.campo(1).Texto().toString();
    aplicar(2, 4, "PIN");  // and Grupo equals: conditions add up
    filasSegundo = v.Botones->ConjuntoDatos()->recordCount();
    segundo = estado_;
    d.accept();
  });
  d.exec();
  EXPECT_EQ(filasPrimero, 1);
  EXPECT_EQ(primero, "O'Brien {Grupo} [Grupo]; -- fin");
  EXPECT_EQ(filasSegundo, 0);
  EXPECT_EQ(segundo, "1:No hay registros para mostrar");
}
