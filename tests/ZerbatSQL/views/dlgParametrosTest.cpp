// The parameter dialog, offscreen through QTest: every type shown, checked on
// leaving a row and converted on Aceptar; the session's keywords; the refused
// calls; the program's callers (a view that asks, the first-run profile)
// through the real window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "../scripts/SesionPrueba.h"
#include "DialogoModal.h"
#include "ParametrosGuionados.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/shell/PerfilConexion.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "ZerbatSQL/views/dlgParametros.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/settings/IniFile.h"

namespace {

using zbt::basic::ZbtParametros;
using zbt::test::EnDialogoParametros;
using zbt::test::Teclear;
using zbt::ui::Answer;

// Drives the parameter dialog through keys and clicks, with the session's values behind it and the
// program folder moved into the test's own folder. A test fills a ZbtParametros, queues the
// notices it expects, and hands mostrar an action that edits rows and closes the window; the
// outcome is then read from the return value and the collection. Two tests go in through the
// program's own callers instead, a view and the connection profile, to show that they reach the
// same window.
class DlgParametrosTest : public zbt::test::SesionConBase {
 protected:
  void SetUp() override {
    SesionConBase::SetUp();
    // Kept so that TearDown can put it back: the program folder is a global setting that would
    // otherwise still point into this test's folder.
    rutaAnterior_ = RutaApp();
    FijarRutaApp(carpeta_.filePath("app"));
    // The window gets a function that hands over the session, which is where keywords such as
    // FechaProg and Sucursal find their values.
    InstalarVentanaParametros([] { return &SesionActual(); });
  }
  void TearDown() override {
    zbt::test::InstalarParametrosPorEntradas();
    FijarRutaApp(rutaAnterior_);
    SesionConBase::TearDown();
  }
  // Shows the collection through the installed dialog while the action runs on the window.
  bool mostrar(ZbtParametros& p, const EnDialogoParametros::Accion& accion, const QString& titulo = {},
               const QString& mensaje = {}) {
    // Has to exist before Show, which runs the action. Nothing here presses a button, so the
    // action must end by accepting or cancelling.
    EnDialogoParametros en(accion);
    dlgParametros dlg;
    dlg.Parametros = &p;
    dlg.DlgTitulo = titulo;
    dlg.DlgMensaje = mensaje;
    dlg.Show();
    EXPECT_TRUE(en.mostrado());
    return dlg.Ok;
  }
  static void aceptar(dlgParametros& d) { QTest::mouseClick(d.OKButton(), Qt::LeftButton); }
  QString rutaAnterior_;
};

// One row per case, behind a check box that takes the first focus, so the
// row starts as it shows when not being edited.
TEST_F(DlgParametrosTest, EveryTypeShowsChecksAndConvertsAsTheStatementsTakeIt) {
  struct Caso {
    const char* tipo;
    const char* formato;
    QVariant inicial;
    const char* mostrado;  // shown before any edit
    const char* tecleado;  // nullptr: the row is not edited
    const char* despues;   // shown after leaving the row
    const char* sql;       // valorSQL of the accepted value
  };
  // Both 1.234,50 and 1,234.50 are read as 1234.5, and a number left empty becomes 0. PERCENT
  // shows a hundred times the value, so a typed 20 is stored as 0.2. UCASE changes the value
  // itself, whereas ">" changes just what is shown: "xy" appears as XY and is stored as 'xy'.
  // Under SI/NO a word it does not know, like "quizá", turns into NO. Where nothing is typed, the
  // text after leaving is not compared.
  const Caso casos[] = {
      {"NUMERO", "", 12.5, "12.5", "1.234,50", "1234.5", "1234.5"},
      {"NUMERO", "", 12.5, "12.5", "1,234.50", "1234.5", "1234.5"},
      {"NUMERO", "", 3, "3", "", "0", "0"},
      {"NUMERO", "NUMERO", 1234.5, "1,234.50", nullptr, "1,234.50", "1234.5"},
      {"NUMERO", "Currency", 1234.5, "$ 1,234.50", "99,5", "$ 99.50", "99.5"},
      {"NUMERO", "Standard", -1e9, "-1,000,000,000.00", nullptr, "", "-1000000000"},
      {"NUMERO", "#.##%", 0.15, "15.%", nullptr, "", "0.15"},
      {"NUMERO", "PERCENT", 0.15, "15", "20", "20", "0.2"},
      {"FECHA", "", QDate(2026, 3, 15), "15-mar-26", "20/03/2024", "20-mar-24", "'2024/03/20'"},
      {"FECHA", "Medium Date", QDate(2024, 2, 29), "29-feb-24", nullptr, "", "'2024/02/29'"},
      {"FECHA", "DD/MM/YYYY", QDate(1900, 1, 1), "01/01/1900", "31/12/9999", "31/12/9999", "'9999/12/31'"},
      {"TEXTO", "UCASE", "", "", "ana maría", "ANA MARÍA", "'ANA MARÍA'"},
      {"TEXTO", "LCASE", "", "", "ANA", "ana", "'ana'"},
      {"TEXTO", "TCASE", "", "", "ana maría de la o", "Ana María De La O", "'Ana María De La O'"},
      {"TEXTO", "SI/NO", "S", "SI", "quizá", "NO", "'NO'"},
      {"TEXTO", "", "", "", "O'Brien; -- {X} [X] 100%_", "O'Brien; -- {X} [X] 100%_", "'O''Brien; -- {X} [X] 100%_'"},
      {"TEXTOSL", "PASSWORD", "", "", "cl'ave", "cl'ave", "'cl''ave'"},
      {"CODIGO", ">", "ab", "AB", "xy", "XY", "'xy'"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.formato + " " + (c.tecleado ? c.tecleado : "-"));
    ZbtParametros p;
    p.Add("Marca", "LOGICO", {}, -1);
    p.Add("Valor", c.tipo, c.formato, c.inicial);
    // Copied out of the widgets while the window is open, since they are gone once mostrar returns
    // and the comparisons come after it.
    QString antes, despues;
    const bool ok = mostrar(p, [&](dlgParametros& d) {
      EXPECT_TRUE(d.ChkCampo(0)->hasFocus());
      EXPECT_TRUE(d.ChkCampo(0)->isChecked());
      antes = d.txtCampo(1)->text();
      if (c.tecleado) {
        // The text is read after the row has been left, so it shows the converted and formatted
        // result and not the raw keys.
        Teclear(d, 1, QString::fromUtf8(c.tecleado));
        despues = d.txtCampo(1)->text();
      }
      aceptar(d);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(antes, QString::fromUtf8(c.mostrado));
    if (c.tecleado) EXPECT_EQ(despues, QString::fromUtf8(c.despues));
    EXPECT_EQ(zbt::basic::valorSQL(p.Item("Valor")), QString::fromUtf8(c.sql));
    // The check box row was given -1 and comes back as -1, the number that stands for true in
    // these values.
    EXPECT_EQ(zbt::basic::valorSQL(p.Item("Marca")), "-1");
  }
}

TEST_F(DlgParametrosTest, APercentageShownAndAcceptedAgainAndAgainKeepsItsValue) {
  ZbtParametros p;
  p.Add("Descuento", "NUMERO", "PERCENT", 0.15);
  // The same collection goes through three rounds, so each starts from what the last one accepted.
  // A scaling error would add up: 0.15 would come back as 15, or as 0.0015 if it were divided
  // twice.
  for (int vez = 0; vez < 3; ++vez) {
    ASSERT_TRUE(mostrar(p, [&](dlgParametros& d) {
      EXPECT_EQ(d.txtCampo(0)->text(), "15");
      QTest::keyClick(d.txtCampo(0), Qt::Key_Tab);  // in and out without typing
      EXPECT_EQ(d.txtCampo(0)->text(), "15");
      aceptar(d);
    }));
    EXPECT_DOUBLE_EQ(p.Item("Descuento").Valor().toDouble(), 0.15);
  }
}

TEST_F(DlgParametrosTest, ARowLeftWithAWrongValueKeepsTheFocusAndAceptarNamesTheRow) {
  ZbtParametros p;
  p.Add("Cantidad", "NUMERO", {}, 1);
  p.Add("Desde", "FECHA", {}, QDate(2026, 3, 1));
  p.Add("Nota", "TEXTO", {}, "x");
  // The notices are queued in the order in which they will appear: the two on leaving a row, then
  // the one from Aceptar, which puts the row's name in front.
  dialogos().answer(Answer::Ok, "El valor introducido en este campo debe ser numérico");
  dialogos().answer(Answer::Ok, "El valor introducido en este campo debe ser una Fecha");
  dialogos().answer(Answer::Ok, "Desde: El valor introducido en este campo debe ser una Fecha");
  const bool ok = mostrar(p, [&](dlgParametros& d) {
    Teclear(d, 0, "doce");
    EXPECT_TRUE(d.txtCampo(0)->hasFocus());
    // The wrong text stays selected, so the "12" typed next replaces it and is not added to it.
    EXPECT_EQ(d.txtCampo(0)->selectedText(), "doce");
    Teclear(d, 0, "12");
    // Well formed but not a real day, so the check has to go by the calendar and not just by the
    // pattern.
    Teclear(d, 1, "31/02/2026");
    EXPECT_TRUE(d.txtCampo(1)->hasFocus());
    aceptar(d);  // Aceptar checks the row it leaves, and refuses
    EXPECT_TRUE(d.isVisible());
    QTest::keyClick(d.txtCampo(1), Qt::Key_Escape);
  });
  // Cantidad held a valid 12 by then, yet the collection still says 1: edits stay in the window
  // until the whole dialog is accepted.
  EXPECT_FALSE(ok);
  // Cancelar leaves the caller's values as they were.
  EXPECT_EQ(p.Item("Cantidad").Valor().toDouble(), 1);
  EXPECT_EQ(p.Item("Nota").Valor().toString(), "x");
}

TEST_F(DlgParametrosTest, CancelarAfterTypingLeavesOkFalseAndTheValues) {
  ZbtParametros p;
  p.Add("Nombre", "TEXTO", {}, "Ana");
  // Key_unknown is not sent as a key; it marks the round that leaves through the Cancel button.
  for (const auto tecla : {Qt::Key_Escape, Qt::Key_unknown}) {
    const bool ok = mostrar(p, [&](dlgParametros& d) {
      QTest::keyClicks(d.txtCampo(0), "Beto");
      if (tecla == Qt::Key_Escape) QTest::keyClick(d.txtCampo(0), tecla);
      else QTest::mouseClick(d.CancelButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(ok);
    // Also guards the second round, which reuses the collection and would start from "Beto" if the
    // first had written anything.
    EXPECT_EQ(p.Item("Nombre").Valor().toString(), "Ana");
  }
}

TEST_F(DlgParametrosTest, CaptionMessageKeywordsAndLockedRows) {
  ZbtParametros p;
  p.Add("Bloqueado", "TEXTO", {}, "fijo", {}, {}, true);
  // A row whose name is a session keyword ignores the value it was given: 9999 gives way to 2603,
  // year and month of the session date 15/03/2026.
  p.Add("mesact", "TEXTO", {}, "9999");
  p.Add("FechaProg", "FECHA", "DD/MM/YYYY", QDate(2000, 1, 1));
  p.Add("Sucursal", "NUMERO");
  p.Add("PtoAct", "NUMERO");
  p.Add("AñoAct", "TEXTO");
  // A lone "*" is shown and accepted as an empty text.
  p.Add("Comodin", "TEXTO", {}, "*");
  p.Add("Tercero", "TEXTO", {}, "", "TERCEROS");
  p.Add("Incluir", "LOGICO", {}, -1);
  ASSERT_TRUE(mostrar(p, [&](dlgParametros& d) {
    // No title or message was passed to mostrar, so the window falls back on its own texts.
    EXPECT_EQ(d.windowTitle(), "Parametros");
    EXPECT_EQ(d.lblMensaje()->text(),
              "Complete la información solicitada y haga Clik en Aceptar,o haga Click en el Boton Cancelar");
    EXPECT_TRUE(d.txtCampo(0)->isReadOnly());
    EXPECT_TRUE(d.txtCampo(1)->hasFocus()) << "the locked row is passed over";
    EXPECT_EQ(d.txtCampo(2)->text(), "15/03/2026");
    EXPECT_EQ(d.txtCampo(6)->text(), "");
    // Rows count from 0 and Item counts from 1, hence the shift by one.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(d.lblCampo(i)->text(), p.Item(i + 1).Nombre);
    EXPECT_FALSE(d.cmdBuscar(0)) << "no origin, no lookup button";
    // ZBT_CAPTURAS=<folder> keeps a picture of the window to look at.
    if (const QString capturas = qEnvironmentVariable("ZBT_CAPTURAS"); !capturas.isEmpty())
      d.grab().save(QDir(capturas).filePath("dlgParametros.png"));
    // A locked row takes no typing and is not checked.
    QTest::keyClicks(d.txtCampo(0), "otro");
    aceptar(d);
  }));
  EXPECT_EQ(p.Item("Bloqueado").Valor().toString(), "fijo");
  EXPECT_EQ(p.Item("mesact").Valor().toString(), "2603");
  EXPECT_EQ(zbt::basic::valorSQL(p.Item("FechaProg")), "'2026/03/15'");
  EXPECT_EQ(zbt::basic::valorSQL(p.Item("Sucursal")), "2");
  EXPECT_EQ(zbt::basic::valorSQL(p.Item("PtoAct")), "4");
  EXPECT_EQ(p.Item("AñoAct").Valor().toString(), "2026");
  EXPECT_EQ(p.Item("Comodin").Valor().toString(), "");

  ZbtParametros q;
  q.Add("Clave", "TEXTO", "password", "abc");
  ASSERT_TRUE(mostrar(
      q,
      [&](dlgParametros& d) {
        EXPECT_EQ(d.windowTitle(), "Vendedor");
        EXPECT_EQ(d.lblMensaje()->text(), "Digite su clave\r\nde vendedor");
        EXPECT_EQ(d.txtCampo(0)->echoMode(), QLineEdit::Password) << "masking ignores case";
        // text() would still return the real value; displayText() is what the screen shows, so
        // that is where the masking can be seen.
        EXPECT_FALSE(d.txtCampo(0)->displayText().contains("abc"));
        aceptar(d);
      },
      "Vendedor", "Digite su clave\r\nde vendedor"));
}

TEST_F(DlgParametrosTest, NoCollectionAnEmptyOneOrMoreThanTheRowsAreRefused) {
  ZbtParametros vacia, muchas;
  // The <= adds one parameter more than the limit: with 41 rows allowed, this makes 42.
  for (int i = 0; i <= kMaxParametrosDialogo; ++i) muchas.Add(QString("P%1").arg(i), "TEXTO");
  struct Caso {
    ZbtParametros* p;
    const char* aviso;
  } casos[] = {{nullptr, "No hay parametros para solicitar"},
               {&vacia, "No hay parametros para solicitar"},
               {&muchas, "Son demasiados parametros para el dialogo (hasta 41)"}};
  for (const auto& c : casos) {
    // The notice takes the place of the window, so mostrar, which expects the window to appear, is
    // not used here.
    dialogos().answer(Answer::Ok, c.aviso);
    dlgParametros dlg;
    dlg.Parametros = c.p;
    dlg.Show();
    EXPECT_FALSE(dlg.Ok);
  }
  // Forty-one rows are shown.
  ZbtParametros justas;
  for (int i = 0; i < kMaxParametrosDialogo; ++i) justas.Add(QString("P%1").arg(i), "TEXTO");
  EXPECT_TRUE(mostrar(justas, [&](dlgParametros& d) {
    // Row 40 is the forty-first, the last one that fits.
    EXPECT_TRUE(d.txtCampo(40));
    aceptar(d);
  }));
}

// The program's own callers reach the real window.
TEST_F(DlgParametrosTest, AViewThatAsksAParameterAsksItInTheWindow) {
  Quitar("vistas350");
  // The definition declares its parameters and their types under [GENERAL], and the SELECT marks
  // their places with braces round the names.
  Preparar({"CREATE TABLE vistas350 (ID varchar(60) NOT NULL PRIMARY KEY, Titulo varchar(100), vista longtext)",
            "INSERT INTO vistas350 VALUES ('PRB', 'PRB', '[GENERAL]\r\nParametros = Nombre TEXTO, Desde FECHA\r\n"
            "SeparadorPar = {\r\n[FINSECCION]\r\n[STRSQL]\r\nSELECT {Nombre} AS n, {Desde} AS d\r\n[FINSECCION]\r\n')"});
  Programa().NombreTablaVistas = "vistas350";
  ZbtVistas vistas(SesionActual());
  auto v = vistas.IdSql(ed_, "PRB", "VISTA");
  ASSERT_TRUE(v);
  // Armed before GenerarSQL, because the window opens inside that call.
  EnDialogoParametros en([&](dlgParametros& d) {
    EXPECT_EQ(d.lblCampo(0)->text(), "Nombre");
    // The typed text contains the mark of the other parameter. It has to arrive in the statement
    // as plain text: replacing one name after another over the result would put the date inside
    // it.
    Teclear(d, 0, "D'Artagnan {Desde}");
    Teclear(d, 1, "01/02/2026");
    aceptar(d);
  });
  ASSERT_TRUE(vistas.GenerarSQL(ed_, v));
  EXPECT_TRUE(en.mostrado());
  // simplified() folds the line breaks of the stored view into single blanks. The quote arrives
  // doubled, and 01/02/2026 is read day first, as 2026/02/01.
  EXPECT_EQ(v->StrSQL.simplified(), "SELECT 'D''Artagnan {Desde}' AS n, '2026/02/01' AS d");
}

TEST_F(DlgParametrosTest, TheFirstRunProfileIsAskedInTheWindow) {
  const QString ini = QDir(RutaApp()).filePath("vbZerbatMnu.ini");
  // Without the file there is no stored profile, which is what makes the program ask for one.
  QFile::remove(ini);
  EnDialogoParametros en([&](dlgParametros& d) {
    EXPECT_EQ(d.windowTitle(), "Parametros de Conexion");
    EXPECT_EQ(d.lblCampo(1)->text(), "Host");
    // A semicolon and a double dash could be mistaken for the start of a comment, so the text read
    // back below has to be complete.
    Teclear(d, 0, "Oficina; central -- 2");
    Teclear(d, 1, "127.0.0.1");
    Teclear(d, 3, "empresa");
    aceptar(d);
  });
  QString seccion;
  bool hayUser = false;
  ASSERT_TRUE(LeerPerfilConexion(seccion, hayUser));
  EXPECT_TRUE(en.mostrado());
  // Read from the file and not from the window, so this also covers the saving; the answers land
  // in section CN1.
  EXPECT_EQ(zbt::settings::LeerINI(ini, "CN1", "Host", ""), "127.0.0.1");
  EXPECT_EQ(zbt::settings::LeerINI(ini, "CN1", "BaseDatos", ""), "empresa");
  EXPECT_EQ(zbt::settings::LeerINI(ini, "CN1", "Comentario", ""), "Oficina; central -- 2");
}

}  // namespace
