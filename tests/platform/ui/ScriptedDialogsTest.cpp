#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "ScriptedDialogs.h"
#include "platform/ui/QtDialogService.h"

using namespace zbt::ui;
using zbt::test::scriptedDialogs;

TEST(ScriptedDialogs, AnswersFromTheQueueAndRecordsPrompts) {
  scriptedDialogs().choose(1).type(QStringLiteral("10")).cancelFile();
  PersonalRequest r;
  r.title = QStringLiteral("Salir");
  r.message = QStringLiteral("Hay cambios");
  r.buttons = QStringLiteral("Salir de todas maneras; Regresar al documento");
  r.cancelIndex = 0;
  EXPECT_EQ(dialogs().personal(r), 1);
  EXPECT_EQ(dialogs().inputBox(QStringLiteral("Cantidad"), QString(), QString()), "10");
  EXPECT_TRUE(dialogs().openFile({}).cancelled());
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(dialogs().openFile({}).error, kCancelError), "unexpected prompt [open-file]");
  EXPECT_EQ(scriptedDialogs().prompts().size(), 4);
  EXPECT_EQ(scriptedDialogs().prompts()[0].buttons, "Salir de todas maneras; Regresar al documento");
}

// What a prompt offers without a choice is kept: the icon and default button
// of a message box, the default and cancel buttons of the button-list box,
// each its own; a button-list box closed without a button answers its cancel
// index.
TEST(ScriptedDialogs, RecordsTheIconTheDefaultAndTheCancelButton) {
  scriptedDialogs().reset();
  scriptedDialogs().answer(Answer::No).choose(2).closeBox();
  MessageRequest m;
  m.text = QStringLiteral("¿Borrar?");
  m.buttons = Buttons::YesNoCancel;
  m.icon = Icon::Exclamation;
  m.defaultButton = 1;
  EXPECT_EQ(dialogs().message(m), Answer::No);
  PersonalRequest r;
  r.buttons = QStringLiteral("Uno; Dos; Tres; Cuatro");
  r.defaultIndex = 3;
  r.cancelIndex = 1;
  EXPECT_EQ(dialogs().personal(r), 2);
  EXPECT_EQ(dialogs().personal(r), 1);
  const auto& p = scriptedDialogs().prompts();
  ASSERT_EQ(p.size(), 3);
  EXPECT_EQ(p[0].icon, Icon::Exclamation);
  EXPECT_EQ(p[0].defaultIndex, 1);
  EXPECT_EQ(p[0].cancelIndex, -1);
  EXPECT_EQ(p[1].icon, Icon::None);
  EXPECT_EQ(p[1].defaultIndex, 3);
  EXPECT_EQ(p[1].cancelIndex, 1);
  scriptedDialogs().reset();
}

TEST(ScriptedDialogs, FailsTheTestOnAnUnexpectedPrompt) {
  EXPECT_NONFATAL_FAILURE(message(QStringLiteral("Nadie lo espera")), "unexpected prompt [message] : Nadie lo espera");
  scriptedDialogs().answer(Answer::Ok);
  EXPECT_NONFATAL_FAILURE(dialogs().showText(QStringLiteral("x"), QString()), "where a message prompt was expected");
  scriptedDialogs().reset();
}

TEST(QtDialogService, TurnsFileFiltersIntoQtForm) {
  EXPECT_EQ(qtFileFilter(QStringLiteral("Libros de Excel|*.xls;*.xlsx|Todos los archivos|*.*")),
            "Libros de Excel (*.xls *.xlsx);;Todos los archivos (*.*)");
  EXPECT_EQ(qtFileFilter(QStringLiteral("Texto (*.txt)")), "Texto (*.txt)");
}

// The box shows its text with a timer of its seconds running, and the call
// returns with nobody pressing anything.
TEST(QtDialogService, TheTimedBoxClosesByItself) {
  QtDialogService qt;
  installDialogs(&qt);
  QString texto;
  int intervalo = -1;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    texto = box->text();
    if (auto* cierre = box->findChild<QTimer*>(QStringLiteral("cierreAutomatico")); cierre && cierre->isActive())
      intervalo = cierre->interval();
  });
  dialogs().timedMessage(QStringLiteral("Enviando mensajes\nespere"), QString(), 1);
  installDialogs(&scriptedDialogs());
  EXPECT_EQ(texto, QStringLiteral("Enviando mensajes\nespere"));
  EXPECT_EQ(intervalo, 1000);
}

// A one-word message under a long title is laid out wider than its title by
// the room the window manager's buttons take, so the title bar does not cut it.
TEST(QtDialogService, AShortMessageKeepsItsLongTitleWhole) {
  QtDialogService qt;
  installDialogs(&qt);
  const QString titulo = QStringLiteral("Generación de la venta desde la cotización 'CT-901' {X}; -- revise");
  int ancho = 0, anchoTitulo = 0;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    ancho = box->width();
    anchoTitulo = box->fontMetrics().horizontalAdvance(titulo);
    box->accept();
  });
  MessageRequest m;
  m.title = titulo;
  m.text = QStringLiteral("Listo");
  dialogs().message(m);
  installDialogs(&scriptedDialogs());
  EXPECT_GT(anchoTitulo, 0);
  EXPECT_GE(ancho, anchoTitulo + 100) << "room for the title bar's own buttons";
}

// A question whose text is taller than the screen (a script of sixty lines
// and more) shows in a window that fits the screen: the text scrolls, the
// buttons are in sight, the question's icon beside the text, and Enter
// presses the default No.
TEST(QtDialogService, ALongQuestionScrollsAndEnterPressesTheDefault) {
  QtDialogService qt;
  installDialogs(&qt);
  QStringList lineas{QStringLiteral("Hay scripts pendientes de ejecutar:")};
  for (int i = 1; i <= 180; ++i) lineas << QStringLiteral("INSERT INTO t VALUES (%1, 'fila; -- {X}');").arg(i);
  lineas << QStringLiteral("¿Desea ejecutarlos ahora?");
  const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
  bool cabe = false, desplaza = false, botonesVisibles = false, ultimaLinea = false, icono = false;
  QTimer::singleShot(0, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    cabe = pantalla.contains(w->frameGeometry()) || w->height() <= pantalla.height();
    if (auto* texto = w->findChild<QPlainTextEdit*>()) {
      desplaza = texto->verticalScrollBar()->maximum() > 0;
      ultimaLinea = texto->toPlainText().endsWith(QStringLiteral("¿Desea ejecutarlos ahora?"));
    }
    if (const QString capturas = qEnvironmentVariable("ZBT_CAPTURAS"); !capturas.isEmpty())
      w->grab().save(capturas + QStringLiteral("/pregunta-larga.png"));
    const QImage pregunta = QMessageBox::standardIcon(QMessageBox::Question).toImage();
    for (const QLabel* l : w->findChildren<QLabel*>())
      icono = icono || (l->isVisible() && !l->pixmap().isNull() && l->pixmap().toImage() == pregunta);
    const auto botones = w->findChildren<QPushButton*>();
    botonesVisibles = botones.size() == 2;
    for (QPushButton* b : botones) botonesVisibles = botonesVisibles && b->isVisible();
    QTest::keyClick(w, Qt::Key_Return);
  });
  const Answer r = dialogs().message({QString(), lineas.join(QStringLiteral("\r\n")), Buttons::YesNo, Icon::Question, 1});
  installDialogs(&scriptedDialogs());
  EXPECT_TRUE(cabe);
  EXPECT_TRUE(desplaza) << "the text scrolls";
  EXPECT_TRUE(ultimaLinea) << "the whole text is there";
  EXPECT_TRUE(botonesVisibles);
  EXPECT_TRUE(icono) << "the question's icon";
  EXPECT_EQ(r, Answer::No) << "Enter answers the default, No";
}

TEST(ScriptedDialogs, RecordsTheTimedBoxWithItsSeconds) {
  scriptedDialogs().reset();
  scriptedDialogs().timedOut(QStringLiteral("espere"));
  dialogs().timedMessage(QStringLiteral("Enviando {X};\n'espere'"), QString(), 3);
  ASSERT_EQ(scriptedDialogs().prompts().size(), 1);
  const auto& p = scriptedDialogs().prompts().first();
  EXPECT_EQ(p.kind, PromptKind::Timed);
  EXPECT_EQ(p.buttons, "3");
  EXPECT_NONFATAL_FAILURE(dialogs().timedMessage(QStringLiteral("otra"), QString(), 1), "unexpected prompt [timed]");
  scriptedDialogs().reset();
}
