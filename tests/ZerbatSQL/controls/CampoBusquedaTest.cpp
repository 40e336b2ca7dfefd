// The field control's lookup on a scratch company: descriptions of products
// and third parties, the search, the checks made on leaving a field (every
// refusal answered through the scripted dialogs), generated values, and a
// percentage and a date taken from a table, shown, edited and saved back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "ListaModal.h"
#include "QtPrinters.h"
#include "SesionEmpresa.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/FrmListaValores.h"
#include "ZerbatSQL/shell/DlgNota.h"
#include "ZerbatSQL/shell/VentanasShell.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtApp/cCampo.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/VbKeys.h"

namespace {

using zbt::ui::Answer;

// Both lookup queries give the code in the first column and the description in the second. What is
// typed is compared with the code, and the second column is what Descripcion() returns.
const QString kProductos = QStringLiteral("SELECT IdProd, NomProd FROM productos");
// The cast makes the key numeric where that of the products is text, so a typed "x" or "25 OR 1=1"
// is tried against a number and must come out as not found.
const QString kTerceros = QStringLiteral("SELECT CAST(IdTercero AS SIGNED) AS IdTercero, Nombre FROM terceros");
// A description full of what SQL and variable replacement give a meaning to: braces, brackets, a
// semicolon, a comment mark, quotes and a line break. The tests expect it back unchanged, so any
// step that rewrites the data and not just the query shows up.
const QString kTuerca = QStringLiteral("Tuerca {X} [X]; -- 'q'\nsegunda línea");

// Delivers the focus event straight to the widget, so no visible window or real focus is needed.
// sendEvent is synchronous: the field's focus handlers have finished when this returns, and the
// checks can follow at once.
void Enfocar(QWidget* w, bool entra) {
  QFocusEvent e(entra ? QEvent::FocusIn : QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(w, &e);
}

// Each test starts from the same few rows and the same fixed session, which the expected texts
// depend on: post 3, month 2405, year 2024. Fields come from ConBusqueda, refusals are answered by
// the scripted dialogs, and whatever goes to the status bar is kept in estado_.
class CampoBusqueda : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("cbus"); }
  void SetUp() override {
    SesionEmpresa::SetUp();
    // A skip or fatal failure inside the base SetUp only leaves that function, so it has to be
    // asked for here before the company is used.
    if (IsSkipped() || HasFatalFailure()) return;
    // The codes are picked to tell the matching rules apart. AB'C sorts before AB12, because the
    // quote comes before the digit 1. X_1 and XY show whether "_" is taken literally, YA must not
    // match "y_", Z9 has an empty description and third party 30 a NULL one.
    Preparar({QStringLiteral("INSERT INTO productos (IdProd, NomProd) VALUES ('AB12', 'Tornillo'), ('AB''C', ") +
                  zbt::ado::ValorSQL(kTuerca) + QStringLiteral("), ('X_1', 'Arandela'), ('XY', 'Clavo'), ('YA', 'Yunque'), ('Z9', '')"),
              QStringLiteral("INSERT INTO terceros (IdTercero, Nombre, Apellido) VALUES ('25', 'Ana', 'Pérez'), "
                             "('30', NULL, 'Sin nombre')")});
    // A reference to the session the fields share, so these values reach them: {@PUESTO} becomes 3
    // and {@MES} becomes 2405. The month and the year set below bound the date checks, and the
    // program date is what a refused empty date is filled with.
    Sesion& s = SesionActual();
    s.PuestoActivo = 3;
    s.MesActivo = QStringLiteral("2405");
    s.FechaPrograma = QDate(2024, 5, 20);
    Programa().AnioBD = QStringLiteral("2024");
    zbt::ui::setStatusSink([this](const QString& t, int) { estado_ << t; });
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture, so it is taken out before the object goes;
    // otherwise a later status message would be written to a destroyed list.
    zbt::ui::setStatusSink({});
    SesionEmpresa::TearDown();
  }

  // A field with a lookup, in edit mode, on the session's environment.
  template <class C = Campo>
  std::unique_ptr<C> ConBusqueda(const QString& tipo, const QString& origen, int dep = 0, int dev = 1,
                                 bool forzar = false, const QString& forma = QStringLiteral("ESCOGER")) {
    auto c = std::make_unique<C>();
    c->AplicarPredeterminados();
    c->setSesion(SesionCompartida());
    // The field keeps using the fixture's own connection, so it must not outlive the test.
    c->setEntorno(&ed_);
    c->FormaGenerar = forma;
    c->CargarBus(0, tipo, origen, dep, QString(), 2, dev, forzar, true);
    // Both this flag and the unlocking are needed: Validar checks nothing while the field is
    // browsing or locked.
    c->NuevoEditado = true;
    c->setLocked(false);
    return c;
  }
  // Puts a text in the box without the lookup that typing runs.
  static void PonerTexto(Campo& c, const QString& t) {
    // setText runs the text-changed handlers before it returns, so the flag only has to be down
    // during that call. It goes back to its former value, and the Describir or F11 that follows is
    // then the first lookup for this text.
    const bool b = c.TieneBusqueda;
    c.TieneBusqueda = false;
    c.txtCampo()->setText(t);
    c.TieneBusqueda = b;
  }

  // Status bar texts in order of arrival. Ordinary misses must leave it empty; a lookup that fails
  // must add to it.
  QStringList estado_;
};

// The description of a typed code per operator, key type and control.
TEST_F(CampoBusqueda, DescribirProductosYTerceros) {
  // Compared byte by byte, 'X' = 'x' is false, so as written this query returns no rows. It finds
  // XY only if the whole text is first brought to one case, which the plain control is expected to
  // do and the twin is not.
  const QString minusculas = QStringLiteral("SELECT IdProd, NomProd FROM PRODUCTOS WHERE BINARY 'X' = 'x'");
  // The condition holds only when both variables are replaced by the values from SetUp; the month
  // is quoted in the text itself, the post is not.
  const QString variables =
      QStringLiteral("SELECT IdProd, NomProd FROM productos WHERE {@PUESTO} = 3 AND '{@MES}' = '2405'");
  // Texts that cannot stand as a derived table are read whole and narrowed by the recordset filter.
  const QString repetida = QStringLiteral("SELECT IdProd, NomProd, NomProd FROM productos");
  // The semicolon would end the statement inside a derived table, and the blank in the column name
  // has to survive the filter. In the other text it is the repeated column name that a derived
  // table does not allow.
  const QString conBlanco = QStringLiteral("SELECT IdProd AS `Cod Prod`, NomProd FROM productos;");
  // "=" wants the whole code and "LIKE" its beginning, both without regard to case; blanks around
  // the text are ignored for the search but stay in the box. The twin differs: a NULL description
  // leaves the former one where the plain control shows "!NULL", "x" against a numeric key empties
  // the box, and "*" counts as in the list with no description.
  struct Caso {
    bool gemelo;
    QString sql, op, texto;
    QString descripcion;
    bool enLista;
    QString textoQueda;
  } casos[] = {
      {false, repetida, "=", "AB12", "Tornillo", true, "AB12"},
      {false, repetida, "LIKE", "ab'", kTuerca, true, "ab'"},
      {false, repetida, "LIKE", "y_", "", false, "y_"},
      {false, repetida, "<", "AB12", kTuerca, true, "AB12"},
      {false, conBlanco, "=", "ab'c", kTuerca, true, "ab'c"},
      {false, conBlanco, "LIKE", "x_", "Arandela", true, "x_"},
      {false, kProductos, "LIKE", "ab1", "Tornillo", true, "ab1"},
      {false, kProductos, "=", "AB12", "Tornillo", true, "AB12"},
      {false, kProductos, "=", " AB12 ", "Tornillo", true, " AB12 "},
      {false, kProductos, "=", "ab", "", false, "ab"},
      {false, kProductos, "=", "ab'c", kTuerca, true, "ab'c"},
      // "_" is no wildcard: YA does not begin with "y_".
      {false, kProductos, "like", "x_", "Arandela", true, "x_"},
      {false, kProductos, "LIKE", "y_", "", false, "y_"},
      {false, kProductos, "LIKE", "x'", "", false, "x'"},
      {false, kProductos, "LIKE", "*", "", false, "*"},
      {false, kProductos, "LIKE", ";", "", false, ";"},
      {false, kProductos, "<", "AB12", kTuerca, true, "AB12"},
      {false, kProductos, "cualquiera", "AB12", "Tornillo", true, "AB12"},
      {false, kProductos, "=", "Z9", "", true, "Z9"},
      {false, kTerceros, "=", "25", "Ana", true, "25"},
      {false, kTerceros, "LIKE", "25", "Ana", true, "25"},
      {false, kTerceros, "=", "x", "", false, "x"},
      {false, kTerceros, "=", "25 OR 1=1", "", false, "25 OR 1=1"},
      {false, kTerceros, "=", "30", "!NULL", true, "30"},
      {false, minusculas, "=", "XY", "Clavo", true, "XY"},
      {false, variables, "=", "XY", "Clavo", true, "XY"},
      {true, kTerceros, "=", "30", "antes", true, "30"},
      {true, kTerceros, "=", "x", "", false, ""},
      {true, kProductos, "LIKE", "*", "", true, "*"},
      {true, minusculas, "=", "XY", "", false, "XY"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE((k.sql + " " + k.op + " " + k.texto + (k.gemelo ? " gemelo" : "")).toStdString());
    // The two branches make different pointer types, so each is brought to a pointer to Campo for
    // the conditional to compile.
    std::unique_ptr<Campo> c = k.gemelo ? std::unique_ptr<Campo>(ConBusqueda<ZbtCampo>("SQL", k.sql))
                                        : ConBusqueda("SQL", k.sql);
    PonerTexto(*c, k.texto);
    // The description and the flag start from values the lookup should change, the flag from the
    // opposite of the expected one, so a Describir that does nothing cannot pass by chance.
    c->setDescrip(QStringLiteral("antes"));
    c->setEstaEnLista(!k.enLista);
    c->Describir(k.op);
    EXPECT_EQ(c->Descripcion(), k.descripcion);
    EXPECT_EQ(c->EstaEnLista(), k.enLista);
    EXPECT_EQ(c->txtCampo()->text(), k.textoQueda);
  }
  // A code that is not found is a normal answer and tells the user nothing; this covers all the
  // cases above, odd texts included.
  EXPECT_TRUE(estado_.isEmpty()) << estado_.join('\n').toStdString();
}

// While the user types, the description follows the first row the text begins;
// a list source finds only whole entries.
TEST_F(CampoBusqueda, DescribirMientrasSeTeclea) {
  auto c = ConBusqueda("SQL", kProductos, 0, 1, true);
  int buscarEnLista = 0;
  QObject::connect(c.get(), &Campo::BuscarEnLista, [&] { ++buscarEnLista; });
  QStringList vistas;
  // The description is read inside the signal, so this also fixes the order: the lookup must be
  // done before FueModificado is emitted.
  QObject::connect(c.get(), &Campo::FueModificado, [&] { vistas << c->Descripcion(); });
  QTest::keyClicks(c->txtCampo(), "AB1");
  // "A" and "AB" begin both AB'C and AB12, and AB'C comes first in key order; "AB1" leaves only
  // AB12.
  EXPECT_EQ(vistas, QStringList({kTuerca, kTuerca, "Tornillo"}));
  c->txtCampo()->clear();
  EXPECT_EQ(c->Descripcion(), ". . . ");
  EXPECT_FALSE(c->EstaEnLista());
  EXPECT_EQ(buscarEnLista, 1);

  // The entries are split at the commas, trimmed and compared without case, and the description is
  // the entry in capitals: " b" gives "B". "A," begins the source text but is no entry, so it is
  // not found.
  auto l = ConBusqueda("LISTA", QStringLiteral("A, b ,C"));
  struct Caso { QString texto, descripcion; bool enLista; } casos[] = {
      {" b", "B", true}, {"c", "C", true}, {"D", "antes", false}, {"A,", "antes", false}, {"", "antes", false}};
  for (const auto& k : casos) {
    PonerTexto(*l, k.texto);
    // A miss in a list leaves the former description in place, unlike a miss in a query, which
    // empties it.
    l->setDescrip(QStringLiteral("antes"));
    l->Describir(QStringLiteral("LIKE"));
    EXPECT_EQ(l->Descripcion(), k.descripcion) << k.texto.toStdString();
    EXPECT_EQ(l->EstaEnLista(), k.enLista) << k.texto.toStdString();
  }
}

// A lookup that cannot run counts as not found and is told: a value found
// before never passes a forced list once its query fails.
TEST_F(CampoBusqueda, BusquedaFallidaNoEncuentraYSeInforma) {
  auto c = ConBusqueda("SQL", kProductos, 0, 1, true);
  c->txtCampo()->setText(QStringLiteral("AB12"));
  c->Describir(QStringLiteral("="));
  ASSERT_TRUE(c->EstaEnLista());

  // The connection killed under the field: the lookup reconnects and finds.
  const QString id = ValorSesion(QStringLiteral("SELECT CONNECTION_ID()"));
  ASSERT_TRUE(sql_->exec(QStringLiteral("KILL ") + id));
  c->Describir(QStringLiteral("="));
  EXPECT_TRUE(c->EstaEnLista());
  EXPECT_EQ(c->Descripcion(), "Tornillo");

  // With the table gone the query itself fails while the connection is still good. The field was
  // in the list a moment ago, and that answer must be dropped, not kept.
  ASSERT_TRUE(sql_->exec(QStringLiteral("RENAME TABLE productos TO productos_fuera")));
  c->Describir(QStringLiteral("="));
  EXPECT_FALSE(c->EstaEnLista());
  EXPECT_EQ(c->Descripcion(), "");
  ASSERT_FALSE(estado_.isEmpty());
  EXPECT_TRUE(estado_.last().startsWith("No se pudo buscar la descripción")) << estado_.last().toStdString();

  dialogos().choose(3, QStringLiteral("Este campo exige un valor de la Lista"));
  bool cancelar = false;
  // The fourth answer lets the user leave with the value unsettled: cancelar stays false and
  // ValidacionPendiente is raised.
  c->Validar(cancelar);
  EXPECT_FALSE(cancelar);
  EXPECT_TRUE(c->ValidacionPendiente);
  ASSERT_EQ(dialogos().prompts().size(), 1);
  EXPECT_EQ(dialogos().prompts()[0].title, "Valor Obligatorio");
  EXPECT_EQ(dialogos().prompts()[0].text, "Este campo exige un valor de la Lista\r\n¿Qué desea hacer?");
  EXPECT_FALSE(dialogos().pending()) << "the fourth choice was taken";
  ASSERT_TRUE(sql_->exec(QStringLiteral("RENAME TABLE productos_fuera TO productos")));

  // An environment with no connection: the lost-connection message.
  zbt::ado::ZbtADO cerrado;
  c->setEntorno(&cerrado);
  // Set to true by hand, so the false below can only come from the lookup that found no
  // connection.
  c->setEstaEnLista(true);
  dialogos().answer(Answer::Ok, QStringLiteral("Ha perdido conexion con el Servidor. \r\nSe recomienda salir"));
  c->Describir(QStringLiteral("="));
  EXPECT_FALSE(c->EstaEnLista());
}

// Each refusal of the check on leaving, with the message it shows.
TEST_F(CampoBusqueda, ValidarRechazos) {
  // Dates under ControlFecha are held to the year of AnioBD and the month in the last two digits
  // of MesActivo. 31/05/2024 passes for 2405 and 14/06/2024 does not; under 2400 that June date
  // passes. Under 2413 the month is not checked but the year is: 01/01/2024 passes and 31/12/2023
  // is refused. An empty date is filled with the program date and still refused once. The twin
  // only asks for a real date, so 14/06/2023 passes and 30/02/2024 does not.
  struct Caso {
    bool gemelo;
    QString tipo, mes, texto;
    bool controlFecha;
    // The names "grupoem" and "CodigoSP" make Validar emit CambioGrupo, even when the text is then
    // refused for its length.
    QString nombre;
    int minimo;
    // Loads a lookup, which changes the wording for a text that is too short. Length is counted
    // with inner blanks, so "a b" meets a minimum of 3.
    bool boton;
    QString mensaje;
    bool cancelar;
    QString textoQueda;
    bool cambioGrupo;
  } casos[] = {
      {false, "FECHA", "2405", "", true, "", 0, false,
       "Es Obligatorio digitar una Fecha que Corresponda al Año Fiscal << 2024 >> y al MesActivo << 05 >>", true,
       "20/05/2024", false},
      {false, "FECHA", "2405", "14/06/2024", true, "", 0, false, "Esta fecha no pertenece a este mes", true,
       "14/06/2024", false},
      {false, "FECHA", "2405", "14/05/2023", true, "", 0, false, "Esta fecha no pertenece a este Año", true,
       "14/05/2023", false},
      {false, "FECHA", "2405", "31/05/2024", true, "", 0, false, "", false, "31/05/2024", false},
      {false, "FECHA", "2400", "14/06/2024", true, "", 0, false, "", false, "14/06/2024", false},
      {false, "FECHA", "2413", "01/01/2024", true, "", 0, false, "", false, "01/01/2024", false},
      {false, "FECHA", "2413", "31/12/2023", true, "", 0, false, "Esta fecha no pertenece a este Año", true,
       "31/12/2023", false},
      {false, "FECHA", "2405", "", false, "", 0, false, "", false, "", false},
      {false, "FECHA", "2405", "mañana", false, "", 0, false, "En este campo debe digitar una Fecha", true, "mañana",
       false},
      {true, "FECHA", "2405", "", true, "", 0, false, "", false, "", false},
      {true, "FECHA", "2405", "14/06/2023", true, "", 0, false, "", false, "14/06/2023", false},
      {true, "FECHA", "2405", "30/02/2024", true, "", 0, false, "En este campo debe digitar una Fecha", true,
       "30/02/2024", false},
      {false, "NUMERO", "2405", "12a", false, "", 0, false, "En este campo debe digitar un Número", true, "12a", false},
      {false, "NUMERO", "2405", "-12,5", false, "", 0, false, "", false, "-12,5", false},
      {false, "TEXTO", "2405", "ab", false, "", 3, true, "Debe digitar por lo menos 3 caracteres", true, "ab", false},
      {false, "TEXTO", "2405", "ab", false, "grupoem", 3, false, "Este campo requiere un mínimo de 3 Caracteres", true,
       "ab", true},
      {false, "TEXTO", "2405", "a b", false, "CodigoSP", 3, false, "", false, "a b", true},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE((k.tipo + " " + k.mes + " " + k.texto + (k.gemelo ? " gemelo" : "")).toStdString());
    // Set for each case, because the session is shared and the month of the previous case would
    // otherwise still apply.
    SesionActual().MesActivo = k.mes;
    std::unique_ptr<Campo> c = k.gemelo ? std::unique_ptr<Campo>(std::make_unique<ZbtCampo>()) : std::make_unique<Campo>();
    c->AplicarPredeterminados();
    c->setSesion(SesionCompartida());
    c->setTipoDatos(k.tipo);
    c->ControlFecha = k.controlFecha;
    c->NombreCampo = k.nombre;
    c->LongitudMin = uint8_t(k.minimo);
    if (k.boton) {
      c->FormaGenerar = QStringLiteral("ESCOGER");
      c->CargarBus(0, "SQL", kProductos, 0, {}, 2, 1, false, false);
    }
    c->NuevoEditado = true;
    c->txtCampo()->setText(k.texto);
    int grupo = 0;
    // Connected after the text is set, so only what Validar emits is counted.
    QObject::connect(c.get(), &Campo::CambioGrupo, [&] { ++grupo; });
    // Clears the prompts of the previous case, so that Textos() holds this one's alone. An answer
    // is scripted only where a message is expected.
    dialogos().reset();
    if (!k.mensaje.isEmpty()) dialogos().answer(Answer::Ok, k.mensaje);
    bool cancelar = false;
    c->Validar(cancelar);
    EXPECT_EQ(cancelar, k.cancelar);
    EXPECT_EQ(Textos(), k.mensaje.isEmpty() ? QStringList() : QStringList{k.mensaje});
    EXPECT_EQ(c->txtCampo()->text(), k.textoQueda);
    EXPECT_EQ(grupo, k.cambioGrupo ? 1 : 0);
  }

  // Browsing, or a locked field: nothing is checked.
  Campo c;
  c.setTipoDatos(QStringLiteral("NUMERO"));
  c.txtCampo()->setText(QStringLiteral("12a"));
  bool cancelar = false;
  // The first call finds the field browsing and the second finds it editing but locked. Both share
  // cancelar, which has to stay false through the two; the field has no session or connection, and
  // neither call needs one.
  c.Validar(cancelar);
  c.NuevoEditado = true;
  c.setLocked(true);
  c.Validar(cancelar);
  EXPECT_FALSE(cancelar);
}

// A forced list and a value not in it: the four answers of the choice.
TEST_F(CampoBusqueda, ListaForzadaCuatroRespuestas) {
  const QString lista = QStringLiteral("A, b ,C");
  {
    auto c = ConBusqueda("LISTA", lista, 0, 0, true);
    c->txtCampo()->setText(QStringLiteral("D"));
    dialogos().choose(3, QStringLiteral("¿Qué desea hacer?"));
    bool cancelar = false;
    c->Validar(cancelar);
    EXPECT_FALSE(cancelar);
    EXPECT_TRUE(c->ValidacionPendiente);
    c->Validar(cancelar);  // asks nothing until the text changes
    EXPECT_FALSE(cancelar);
    EXPECT_EQ(dialogos().prompts().size(), 1);
    // Any change of text withdraws the permission to leave, so the new value will be checked
    // again.
    c->txtCampo()->setText(QStringLiteral("E"));
    EXPECT_FALSE(c->ValidacionPendiente);
  }
  // Both answers keep the user in the field with the text untouched and nothing pending.
  for (int respuesta : {1, 2}) {
    auto c = ConBusqueda("LISTA", lista, 0, 0, true);
    c->txtCampo()->setText(QStringLiteral("D"));
    dialogos().choose(respuesta);
    bool cancelar = false;
    c->Validar(cancelar);
    EXPECT_TRUE(cancelar) << respuesta;
    EXPECT_FALSE(c->ValidacionPendiente) << respuesta;
    EXPECT_EQ(c->txtCampo()->text(), "D") << respuesta;
  }
  {
    // "Mostrar Lista" opens the value list at once; its choice becomes the text.
    auto c = ConBusqueda("LISTA", lista, 0, 0, true);
    c->txtCampo()->setText(QStringLiteral("D"));
    dialogos().choose(0);
    // Queued before Validar, because the value list is modal and blocks that call: the timer fires
    // inside the list's own event loop, picks the row and closes it.
    QTimer::singleShot(0, [] {
      auto* w = qobject_cast<FrmListaValores*>(QApplication::activeModalWidget());
      ASSERT_NE(w, nullptr);
      // Rows count from zero, so this is "C", the third entry.
      w->Lista()->setCurrentRow(2);
      w->findChild<QPushButton*>("OKButton")->click();
    });
    bool cancelar = false;
    c->Validar(cancelar);
    // Leaving is still cancelled although the chosen value is valid: the focus stays and the user
    // sees what was written.
    EXPECT_TRUE(cancelar);
    EXPECT_EQ(c->txtCampo()->text(), "C");
    EXPECT_TRUE(c->EstaEnLista());
  }
  {
    // Without the forced list an unknown value asks nothing and does not hold the user; only the
    // description says so.
    auto c = ConBusqueda("LISTA", lista, 0, 0, false);
    c->txtCampo()->setText(QStringLiteral("D"));
    bool cancelar = false;
    c->Validar(cancelar);
    EXPECT_FALSE(cancelar);
    EXPECT_EQ(c->Descripcion(), "NO EXISTE");
  }
}

// F11 offers the rows that begin with the text; the chosen code is written
// only while editing, with its description.
TEST_F(CampoBusqueda, BusquedaConF11) {
  auto c = ConBusqueda("SQL", kProductos);
  PonerTexto(*c, QStringLiteral("x"));
  int modificado = 0;
  QObject::connect(c.get(), &Campo::FueModificado, [&] { ++modificado; });
  {
    // The choice has to be set up before the key is pressed, since the search does not return
    // until the list is answered.
    auto lista = zbt::test::ElegirEnLista(0);
    QTest::keyClick(c->txtCampo(), Qt::Key_F11);
    ASSERT_TRUE(lista.vista().mostrada);
    EXPECT_EQ(lista.vista().filas, (QList<QStringList>{{"X_1", "Arandela"}, {"XY", "Clavo"}}));
  }
  EXPECT_EQ(c->txtCampo()->text(), "X_1");
  EXPECT_EQ(c->Descripcion(), "Arandela");
  EXPECT_TRUE(c->HuboCambios);
  EXPECT_FALSE(c->EstaBuscando);
  EXPECT_EQ(modificado, 2);  // the change, then the choice

  // A host that zeroes the key stops the search; browsing takes nothing.
  QObject::connect(c.get(), &Campo::KeyDown, [](ArgsTecla& a) {
    // F1 + 10 is the code of F11. Shift is part of the condition, so the handler stops this one
    // combination and leaves plain F11 alone.
    if (a.KeyCode == zbt::ui::vbKey::F1 + 10 && a.Shift) a.KeyCode = 0;
  });
  {
    auto ninguna = zbt::test::ElegirEnLista(-1);
    QTest::keyClick(c->txtCampo(), Qt::Key_F11, Qt::ShiftModifier);
    EXPECT_FALSE(ninguna.vista().mostrada);
  }
  c->NuevoEditado = false;
  auto otra = zbt::test::ElegirEnLista(0);
  c->cmdBuscar_Click();
  EXPECT_EQ(c->txtCampo()->text(), "X_1");
  EXPECT_TRUE(otra.vista().mostrada);
}

// A "GENERAR" field gets its value on focus from its generator, with the
// session's variables in it, without counting as an edit.
TEST_F(CampoBusqueda, ValorGeneradoAlEnfocar) {
  // The value is the second column of the generator's row: 'F-', 3, '-' and '2405' joined give
  // "F-3-2405".
  auto c = ConBusqueda("SQL", QStringLiteral("SELECT 0, CONCAT('F-', {@PUESTO}, '-', '{@MES}')"), 0, 1, false,
                       QStringLiteral("GENERAR"));
  c->setCONNECT(&ed_);
  int modificado = 0;
  QObject::connect(c.get(), &Campo::FueModificado, [&] { ++modificado; });
  Enfocar(c->txtCampo(), true);
  EXPECT_EQ(c->txtCampo()->text(), "F-3-2405");
  // On entering, the generated value is only in the box and Texto() is still empty; it becomes the
  // field's value on leaving.
  EXPECT_EQ(c->Texto().toString(), "");
  EXPECT_FALSE(c->HuboCambios);
  EXPECT_EQ(modificado, 0);
  Enfocar(c->txtCampo(), false);
  EXPECT_EQ(c->Texto().toString(), "F-3-2405");

  c->setTexto(QStringLiteral("propio"));
  // A field that already has a value keeps it: the generator does not write over it on focus.
  Enfocar(c->txtCampo(), true);
  EXPECT_EQ(c->txtCampo()->text(), "propio");
}

// A percentage and a date read from a table, shown, edited and saved back.
TEST_F(CampoBusqueda, PorcentajeYFechaIdaYVuelta) {
  Preparar({"CREATE TABLE tasas (id INT PRIMARY KEY, tasa DOUBLE, fecha DATE)",
            "INSERT INTO tasas VALUES (1, 1.0, '2024-05-14'), (2, 1.5, NULL), (3, 0.16, NULL)"});
  // Declared before the field that points to it, so it outlives that field. It receives the
  // field's value, which is checked through ValorActual.
  zbt::app::cCampo def;
  Campo tasa, fecha;
  tasa.setTipoDatos(QStringLiteral("NUMERO"));
  tasa.setLocked(false);
  // A percentage is stored as a fraction and shown multiplied by 100, with a decimal comma: 0.16
  // appears as "16,00%" and is edited as "16".
  tasa.setFormatoCampo(QStringLiteral("0,00%"));
  tasa.Cmp = &def;
  fecha.setTipoDatos(QStringLiteral("FECHA"));
  auto rs = ed_.OpenRS(QStringLiteral("SELECT id, tasa, fecha FROM tasas ORDER BY id"));
  ASSERT_TRUE(rs);
  // The cases follow the rows one by one, so their order must match the ORDER BY id of the query.
  struct Caso { double guardado; QString mostrado, enEdicion, fechaMostrada; } casos[] = {
      {1.0, "100,00%", "100", "14/05/2024"}, {1.5, "150,00%", "150", ""}, {0.16, "16,00%", "16", ""}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.guardado);
    const int id = rs->value(0).toInt();
    // Each row is loaded twice: first browsing, where the box shows the formatted text, then
    // editing, where focus brings the bare number.
    tasa.NuevoEditado = fecha.NuevoEditado = false;
    tasa.setTexto(rs->value(1));
    fecha.setTexto(rs->value(2));
    EXPECT_EQ(tasa.txtCampo()->text(), k.mostrado);
    EXPECT_EQ(fecha.txtCampo()->text(), k.fechaMostrada);
    tasa.NuevoEditado = true;
    tasa.setTexto(rs->value(1));
    Enfocar(tasa.txtCampo(), true);
    EXPECT_EQ(tasa.txtCampo()->text(), k.enEdicion);
    // Leaving the field turns the edited number back into the fraction, 150 into 1.5, before
    // Texto() is read for the update.
    Enfocar(tasa.txtCampo(), false);
    ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("UPDATE tasas SET tasa = ") + zbt::ado::Literal(tasa.Texto()) +
                               QStringLiteral(" WHERE id = ") + QString::number(id)));
    // Compared exactly, so showing, editing and saving an untouched value must not shift it by
    // even the last digit.
    EXPECT_EQ(Valor(QStringLiteral("SELECT tasa FROM tasas WHERE id = %1").arg(id)).toDouble(), k.guardado);
    EXPECT_EQ(def.ValorActual().toDouble(), k.guardado);
    rs->moveNext();
  }
  // Typed as a whole percentage, saved as the fraction.
  tasa.NuevoEditado = true;
  Enfocar(tasa.txtCampo(), true);
  // The box still holds the "16" of the last row; selecting it makes the keys replace it instead
  // of adding to it.
  tasa.txtCampo()->selectAll();
  QTest::keyClicks(tasa.txtCampo(), "150");
  Enfocar(tasa.txtCampo(), false);
  ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("UPDATE tasas SET tasa = ") + zbt::ado::Literal(tasa.Texto()) +
                             QStringLiteral(" WHERE id = 3")));
  EXPECT_EQ(Valor(QStringLiteral("SELECT tasa FROM tasas WHERE id = 3")), "1.5");
}

// F11 in the multi-line box of the plain control opens the note editor; the
// bound twin passes the key to its host instead.
TEST_F(CampoBusqueda, NotaConF11EnElCuadroMultilinea) {
  RegistrarVentanasShell();
  Campo c;
  c.setContexto({SesionCompartida(), &ed_, nullptr});
  c.Multilinea(720);
  c.txtCampoML()->setPlainText(QStringLiteral("uno 'a'\n\ndos -- {X}"));
  // The editor is modal and holds up the key press below, so its acceptance is queued first.
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<DlgNota*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->cmdAceptar_Click();
  });
  QTest::keyClick(c.txtCampoML(), Qt::Key_F11);
  // Accepting the note puts it in capitals and drops the quotes and the empty line, while the
  // dashes and braces stay. The box separates lines with a line feed alone; Texto() gives the same
  // text with carriage return and line feed.
  EXPECT_EQ(c.txtCampoML()->toPlainText(), "UNO A\nDOS -- {X}");
  EXPECT_EQ(c.Texto().toString(), "UNO A\r\nDOS -- {X}");

  ZbtCampo z;
  z.Multilinea(720);
  QList<int> teclas;
  // No acceptance is queued this time: the twin must open no editor, and the host must get the key
  // exactly once.
  QObject::connect(&z, &Campo::KeyDown, [&](ArgsTecla& a) { teclas << a.KeyCode; });
  QTest::keyClick(z.txtCampoML(), Qt::Key_F11);
  EXPECT_EQ(teclas, QList<int>{zbt::ui::vbKey::F1 + 10});
}

}  // namespace
