// The two stand-alone text editors: find and replace over the editor and the
// clipboard, rich-text files loaded as their text, and the SQL file editor's
// round trip and name conversion on a scratch company.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <memory>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/tools/FrmReport.h"
#include "ZerbatSQL/tools/frmCartas.h"
#include "ZerbatSQL/tools/frmRTF_Old.h"
#include "platform/ui/WindowFactory.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SesionEmpresa.h"

using zbt::test::scriptedDialogs;
using zbt::ui::Answer;

namespace {

// A text, what is typed, the caret, the buttons pressed in order (B Buscar,
// S Buscar siguiente, R Reemplazar), and what the editor shows afterwards.
struct CasoBusqueda {
  // Becomes the last part of the test's name through the lambda at the end of the instantiation,
  // so it must be unique in the suite and hold only letters, digits or underscores.
  const char* nombre;
  QString texto;
  QString buscar;
  QString reemplazar;
  bool mayusculas;
  // Caret position set before the first button. It matters to S and R, which go on from the caret
  // or selection; B starts from the top wherever the caret is.
  int cursor;
  QString botones;
  // After a replacement this is the caret just behind the inserted text, with largo 0: "ab" found
  // at 3 and replaced by "XY" leaves 5.
  int inicio;  // selection left at the end
  int largo;
  QString titulo;
  // Because empty stands for unchanged, a case whose text ends up empty cannot be told apart here
  // and needs another way to say so.
  QString final;  // the editor's text at the end ("" = unchanged)
};

// Gives each test a new frmCartas and an empty dialog script. The windows are registered before
// the factory is asked for one by name.
class Cartas : public ::testing::Test {
 protected:
  void SetUp() override {
    scriptedDialogs().reset();
    RegistrarVentanasHerramientas();
    ventana_.reset(zbt::ui::createWindowAs<frmCartas>(QStringLiteral("frmCartas")));
  }
  // A scripted answer that no dialog consumed fails the test, so a case that expects a message
  // also proves that the message was shown.
  void TearDown() override { EXPECT_FALSE(scriptedDialogs().pending()); }
  std::unique_ptr<frmCartas> ventana_;
};

class BuscarReemplazar : public Cartas, public ::testing::WithParamInterface<CasoBusqueda> {};

TEST_P(BuscarReemplazar, LeavesTheSelectionCaptionAndText) {
  const CasoBusqueda& c = GetParam();
  ASSERT_NE(ventana_, nullptr);
  frmCartas& f = *ventana_;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Form1"));
  // The text goes in before the caret, since setPlainText puts the cursor back at the start.
  // textCursor() returns a copy, so the moved caret counts only once setTextCursor hands it back.
  f.RichTextBox1->setPlainText(c.texto);
  QTextCursor caret = f.RichTextBox1->textCursor();
  caret.setPosition(c.cursor);
  f.RichTextBox1->setTextCursor(caret);
  f.txt_buscar->setText(c.buscar);
  f.txt_reemplazar->setText(c.reemplazar);
  f.Check1->setChecked(c.mayusculas);
  for (QChar b : c.botones) {
    // Any letter other than B or S presses Reemplazar, so a mistyped letter in a case would
    // replace text instead of failing.
    QPushButton* boton = b == u'B' ? f.cmd_buscar : b == u'S' ? f.cmd_buscar_siguiente : f.cmd_remplazar;
    boton->click();
  }
  const QTextCursor fin = f.RichTextBox1->textCursor();
  EXPECT_EQ(fin.selectionStart(), c.inicio);
  EXPECT_EQ(fin.selectionEnd() - fin.selectionStart(), c.largo);
  EXPECT_EQ(f.windowTitle(), c.titulo);
  EXPECT_EQ(f.RichTextBox1->toPlainText(), c.final.isEmpty() ? c.texto : c.final);
  // The replacement stays on the clipboard.
  if (c.botones.contains(u'R') && c.titulo.startsWith(QStringLiteral("Se encontro y")))
    EXPECT_EQ(QApplication::clipboard()->text(), c.reemplazar);
}

// The first "[X]" starts at 9, after the eight characters of "uno {X};" and the line feed.
// Replacing it with the six characters of "{Y};--" leaves the caret at 15, and the "[x]" on the
// last line stays because one press replaces one match.
const QString kMarcas = QStringLiteral("uno {X};\n[X] -- 'dos'\n\"[x]\" fin");
// Puts the word at position 40000, past 32767, the largest signed 16-bit value.
const QString kLargo = QString(40000, u'.') + QStringLiteral("aguja");

// Buscar siguiente looks from one past the start of the current match, not from its end: in "aaa"
// the match at 0 is followed by the one at 1. When nothing more is found the selection stays, so
// BSS on "ab ab" ends at 3 with the not-found caption. Reemplazar accepts a match at the selection
// start itself, which is why BSR replaces the second "ab", the one that S had just selected.
INSTANTIATE_TEST_SUITE_P(
    Casos, BuscarReemplazar,
    ::testing::Values(
        CasoBusqueda{"CaseIgnoredWhenUnticked", "xx ABC", "abc", {}, false, 0, "B", 3, 3, "Se encontro la palabra.", {}},
        CasoBusqueda{"CaseKeptWhenTicked", "xx ABC", "abc", {}, true, 0, "B", 0, 0, "No se encontro.", {}},
        CasoBusqueda{"NextAfterTheLastKeepsIt", "ab ab", "ab", {}, false, 0, "BSS", 3, 2, "No se encontro.", {}},
        CasoBusqueda{"OverlappingOneByOne", "aaa", "aa", {}, false, 0, "B", 0, 2, "Se encontro la palabra.", {}},
        CasoBusqueda{"OverlappingNextFromOne", "aaa", "aa", {}, false, 0, "BS", 1, 2, "Se encontro la palabra.", {}},
        CasoBusqueda{"FindAlwaysStartsAtTheTop", "ab ab", "ab", {}, false, 4, "B", 0, 2, "Se encontro la palabra.", {}},
        CasoBusqueda{"NoWrapAround", "ab xx", "ab", {}, false, 2, "S", 2, 0, "No se encontro.", {}},
        CasoBusqueda{"ReplaceFromTheCaret", "ab ab ab", "ab", "XY", false, 1, "R", 5, 0,
                     "Se encontro y reemplazo la cadena de texto.", "ab XY ab"},
        CasoBusqueda{"ReplaceWhatFindFound", "ab ab", "AB", "c", false, 0, "BSR", 4, 0,
                     "Se encontro y reemplazo la cadena de texto.", "ab c"},
        CasoBusqueda{"ReplaceNotFound", "ab", "zz", "c", false, 0, "R", 0, 0, "No se encontro.", {}},
        CasoBusqueda{"EmptySearchDoesNothing", "ab", {}, "c", false, 1, "BSR", 1, 0, "Form1", {}},
        CasoBusqueda{"EmptyReplacementRemoves", "a-b", "-", {}, false, 0, "R", 1, 0,
                     "Se encontro y reemplazo la cadena de texto.", "ab"},
        // Lines and the system's own markers are plain text to the search.
        CasoBusqueda{"MarkersAcrossLines", kMarcas, "[x]", "{Y};--", false, 3, "R", 15, 0,
                     "Se encontro y reemplazo la cadena de texto.",
                     "uno {X};\n{Y};-- -- 'dos'\n\"[x]\" fin"},
        CasoBusqueda{"MultiLineReplacement", "a;b", ";", "1\n2", false, 0, "R", 4, 0,
                     "Se encontro y reemplazo la cadena de texto.", "a1\n2b"},
        CasoBusqueda{"BeyondSixteenBitPositions", kLargo, "AGUJA", {}, false, 0, "B", 40000, 5,
                     "Se encontro la palabra.", {}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// "Abrir archivo": rich text comes in as its text; anything else is an error
// that leaves the editor empty; a cancelled dialog changes nothing.
struct CasoArchivo {
  const char* nombre;
  // Also decides whether the file is written at all, so an existing but empty file cannot be
  // expressed as a case.
  QByteArray contenido;  // empty: no such file
  QString texto;         // the editor afterwards
  QString error;         // the message shown, if any
};

class AbrirArchivo : public Cartas, public ::testing::WithParamInterface<CasoArchivo> {};

TEST_P(AbrirArchivo, LoadsRichTextAsItsText) {
  const CasoArchivo& c = GetParam();
  QTemporaryDir dir;
  const QString ruta = dir.filePath(QStringLiteral("carta.txt"));
  if (!c.contenido.isEmpty()) {
    // Scoped to this block so that its destructor flushes and closes the file before the window
    // reads it.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.contenido);
  }
  // Text left from before the load, so an empty editor after an error shows that it was cleared
  // and not merely never filled.
  ventana_->RichTextBox1->setPlainText(QStringLiteral("antes"));
  // Dialog answers are queued before the click, because the dialogs are answered while click() is
  // still running.
  scriptedDialogs().openPath(ruta);
  if (!c.error.isEmpty()) scriptedDialogs().answer(Answer::Ok, c.error);
  ventana_->cmd_Abrir->click();
  EXPECT_EQ(scriptedDialogs().prompts().first().text, QStringLiteral(" Archivos de Texto (*.txt)|*.txt"));
  EXPECT_EQ(ventana_->RichTextBox1->toPlainText(), c.texto);
}

INSTANTIATE_TEST_SUITE_P(
    Archivos, AbrirArchivo,
    ::testing::Values(
        CasoArchivo{"RichText",
                    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}"
                    "{\\*\\generator Riched20;}\\viewkind4\\pard\\f0\\fs20 Se\\'f1or {\\b Pe\\'f1a}:\\par\r\n"
                    "Total \\{X\\} [X]; -- 'cien' \\\\ \\u8364? \\tab fin\\par\r\n}",
                    QString::fromUtf8("Señor Peña:\nTotal {X} [X]; -- 'cien' \\ € \tfin\n"), {}},
        CasoArchivo{"PlainTextIsNotRichText", "Hola\nmundo", {}, QString::fromUtf8("Formato de archivo no válido")},
        CasoArchivo{"MissingFile", {}, {}, QStringLiteral("Error de acceso")}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Cartas, ACancelledOpenChangesNothing) {
  ventana_->RichTextBox1->setPlainText(QStringLiteral("antes"));
  scriptedDialogs().cancelFile();
  ventana_->cmd_Abrir->click();
  EXPECT_EQ(ventana_->RichTextBox1->toPlainText(), QStringLiteral("antes"));
}

// The SQL file editor on a scratch company: what Convertir changes, and the
// plain-text round trip.
class EditorSQL : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("rtf"); }
  void SetUp() override {
    SesionEmpresa::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before the session is used.
    if (IsSkipped() || HasFatalFailure()) return;
    RegistrarVentanasHerramientas();
    // The cast gives null if the factory built another class, and the assertion below then stops
    // the test before the window is used.
    ventana_.reset(qobject_cast<frmRTF_Old*>(
        CrearVentana(QStringLiteral("frmRTF_Old"), ContextoDeSesion())));
    ASSERT_NE(ventana_, nullptr);
    // The stored texts spell the table and the procedure in capitals, while the procedure is
    // created as Recalcular_Saldos, so both a table name and a procedure name have something to
    // convert.
    Preparar({QStringLiteral("CREATE PROCEDURE Recalcular_Saldos() SELECT 1"),
              QStringLiteral("INSERT INTO vistas (IdSQL, Titulo, StrSQL, Parametros) VALUES "
                             "('V1', 'EMPRESAS', 'SELECT * FROM EMPRESAS', 'CALL RECALCULAR_SALDOS')"),
              QStringLiteral("INSERT INTO campos (IdForm, LlaveComb, Alineacion, AccionENTER) VALUES "
                             "('F1', 'K1', 2, 'CALL RECALCULAR_SALDOS')")});
  }
  std::unique_ptr<frmRTF_Old> ventana_;
};

// The order of the cases matters: the rows are not restored between them, so admin must run first
// and find them untouched. "Root" here and "ROOT" in the next test show that the user name is
// compared without regard to case.
TEST_F(EditorSQL, ConvertirWritesTheDatabaseNamesInLowerCaseOnlyForRoot) {
  const QString texto = QStringLiteral("SELECT * FROM EMPRESAS;\n-- {X} [Y] 'Hola'\nCALL Recalcular_Saldos();");
  const QString convertido = QStringLiteral("SELECT * FROM empresas;\n-- {X} [Y] 'Hola'\nCALL recalcular_saldos();");
  struct Caso {
    QString usuario;
    QString editor;
    QString strSQL;
    QString parametros;
  };
  const Caso casos[] = {
      {QStringLiteral("admin"), texto, QStringLiteral("SELECT * FROM EMPRESAS"), QStringLiteral("CALL RECALCULAR_SALDOS")},
      {QStringLiteral("Root"), convertido, QStringLiteral("SELECT * FROM empresas"),
       QStringLiteral("CALL recalcular_saldos")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.usuario.toStdString());
    ed_.setZbtUsuario(c.usuario);
    // The editor is refilled for each user, unlike the table rows, so its result does not depend
    // on the previous case.
    ventana_->rtf->setPlainText(texto);
    ventana_->cmdConvertir->click();
    EXPECT_EQ(ventana_->rtf->toPlainText(), c.editor);
    // Dereferencing the result relies on the V1 and F1 rows inserted by SetUp.
    EXPECT_EQ(*sql_->scalar(QStringLiteral("SELECT StrSQL FROM vistas WHERE IdSQL = 'V1'")), c.strSQL);
    EXPECT_EQ(*sql_->scalar(QStringLiteral("SELECT Parametros FROM vistas WHERE IdSQL = 'V1'")), c.parametros);
    // Shares the expected value with Parametros because both columns were filled with the same
    // CALL text.
    EXPECT_EQ(*sql_->scalar(QStringLiteral("SELECT AccionENTER FROM campos WHERE IdForm = 'F1'")), c.parametros);
    // Columns outside the list keep their text.
    EXPECT_EQ(*sql_->scalar(QStringLiteral("SELECT Titulo FROM vistas WHERE IdSQL = 'V1'")), QStringLiteral("EMPRESAS"));
  }
}

TEST_F(EditorSQL, AMissingDefinitionTableIsToldAndTheOtherStillRuns) {
  ed_.setZbtUsuario(QStringLiteral("ROOT"));
  Quitar(QStringLiteral("vistas"));
  ventana_->rtf->setPlainText(QStringLiteral("SELECT 1 FROM EMPRESAS"));
  dialogos().answer(Answer::Ok, QStringLiteral("Ocurrio un error mientras consultaba la tabla [vistas]"));
  ventana_->cmdConvertir->click();
  // The names in the editor are converted even though vistas could not be read.
  EXPECT_EQ(ventana_->rtf->toPlainText(), QStringLiteral("SELECT 1 FROM empresas"));
}

TEST_F(EditorSQL, SavingAndOpeningGivesBackTheSameText) {
  // Mixes both kinds of line ending, a blank line, non-ASCII letters, quotes, markers and a
  // trailing space, each of which a careless save or load could alter.
  const QString texto = QString::fromUtf8("-- Señor {X}; [X]\r\nSELECT 'a;b' AS \"c\" -- fin\n\nÚltima línea € ");
  const QString ruta = carpeta_.filePath(QStringLiteral("guion.sql"));
  ventana_->rtf->setPlainText(texto);
  dialogos().savePath(ruta);
  ventana_->cmdGuardar->click();
  // Overwrites the editor so that the text compared below can only have come from the file.
  ventana_->rtf->setPlainText(QStringLiteral("otro"));
  dialogos().openPath(ruta);
  ventana_->cmdAbrir->click();
  EXPECT_EQ(ventana_->rtf->toPlainText(), ventana_->rtf->document()->toPlainText());
  // The editor holds line breaks as line feeds, so the \r\n comes back as \n. The copy is needed
  // because replace() changes the string it is called on.
  EXPECT_EQ(ventana_->rtf->toPlainText(), QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  for (const auto& p : dialogos().prompts()) EXPECT_EQ(p.text, QStringLiteral("Archivos de texto enriquecido|*.sql"));

  // A cancelled dialog changes nothing on either side.
  dialogos().cancelFile(zbt::ui::PromptKind::SaveFile).cancelFile();
  // Saving comes before opening to match the order of the two cancellations queued above.
  ventana_->cmdGuardar->click();
  ventana_->cmdAbrir->click();
  EXPECT_EQ(ventana_->rtf->toPlainText(), QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

}  // namespace
