// The login window as a frame: the typed session date, the keys of its
// boxes, and the exit command's three answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QTest>

#include "PruebaIngreso.h"
#include "ScriptedDialogs.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/login/FrmMenu.h"
#include "ZerbatSQL/shell/Preferencias.h"
#include "ZerbatSQL/shell/frmTip.h"
#include "libs/ZbtModulo/cModulo.h"
#include "platform/ui/WindowFactory.h"
#include "platform/vb/Dates.h"

using zbt::test::scriptedDialogs;
using zbt::ui::Answer;

TEST(FrmMenuFecha, AjustarFechaRellenaCadaParte) {
  const QString siglo = QString::number(QDate::currentDate().year()).left(2);
  const struct {
    const char* entrada;
    QString salida, dd, mm, aaaa;
    bool ok;
  } casos[] = {
      {"", "", "00", "00", "0000", false},
      {"5-3-26", "05/03/" + siglo + "26", "05", "03", siglo + "26", true},
      {"5 3", "05/03/0000", "05", "03", "0000", false},
      {"31/12/2024", "31/12/2024", "31", "12", "2024", true},
      {"30/2/2024", "30/02/2024", "30", "02", "2024", false},
      // The year keeps any further "/" and is then no year.
      {"1/1/2024/9", "01/01/24/9", "01", "01", "24/9", false},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.entrada);
    QString f = QString::fromLatin1(k.entrada), dd, mm, aaaa;
    bool ok = true;
    FrmMenu::AjustarFecha(f, dd, mm, aaaa, ok);
    EXPECT_EQ(f, k.salida);
    EXPECT_EQ(dd, k.dd);
    EXPECT_EQ(mm, k.mm);
    EXPECT_EQ(aaaa, k.aaaa);
    EXPECT_EQ(ok, k.ok);
  }
}

TEST(FrmMenuFecha, LasTeclasDeLaCajaDeFechaSiguenSusCampos) {
  scriptedDialogs().reset();
  ReiniciarPrograma();
  FrmMenu v;
  v.show();
  QApplication::setActiveWindow(&v);
  QLineEdit* f = v.txtFecha();
  const struct {
    const char* caso;
    const char* inicial;
    int cursor;
    const char* teclas;  // characters typed; '>' Right, '<' Left
    const char* texto;
    int cursorFinal;
    const char* seleccion;
  } casos[] = {
      {"dia y flecha derecha", "", 0, "5>", "05/", 3, ""},
      {"mes y flecha derecha", "05/3", 4, ">", "05/03/", 6, ""},
      {"derecha con mes escrito", "05/03/2026", 0, ">", "05/03/2026", 5, "03"},
      {"derecha desde el mes", "05/03/2026", 3, ">", "05/03/2026", 10, "2026"},
      {"izquierda desde el anio", "05/03/2026", 8, "<", "05/03/2026", 5, "03"},
      {"izquierda desde el mes", "05/03/2026", 4, "<", "05/03/2026", 2, "05"},
      {"separador ante otro", "05/03/2026", 2, "/", "05/03/2026", 5, "03"},
      {"separador tras el dia", "05", 2, ".", "05/", 3, ""},
      {"separador fuera de lugar", "0", 1, "-", "0", 1, ""},
      {"letras y signos", "05/", 3, "a$%", "05/", 3, ""},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    f->setFocus();
    f->setText(QString::fromLatin1(k.inicial));
    f->setCursorPosition(k.cursor);
    for (const char* c = k.teclas; *c; ++c) {
      if (*c == '>')
        QTest::keyClick(f, Qt::Key_Right);
      else if (*c == '<')
        QTest::keyClick(f, Qt::Key_Left);
      else
        QTest::keyClicks(f, QString(QLatin1Char(*c)));
    }
    EXPECT_EQ(f->text(), QString::fromLatin1(k.texto));
    EXPECT_EQ(f->cursorPosition(), k.cursorFinal);
    EXPECT_EQ(f->selectedText(), QString::fromLatin1(k.seleccion));
  }
  // Leaving the box with a date writes it in the medium form, which the
  // login reads back as the same date.
  f->setText("05/03/2026");
  v.txtUserName()->setFocus();
  QApplication::processEvents();
  EXPECT_NE(f->text(), "05/03/2026");
  EXPECT_EQ(zbt::vb::CDate(f->text()).date(), QDate(2026, 3, 5)) << f->text().toStdString();
  EXPECT_FALSE(scriptedDialogs().pending());
}

TEST_F(PruebaIngreso, EscAbreLaSalidaUnaVezYCerrarLaSesionVuelveAlIngresoConOtroEntorno) {
  // Esc in the password box: the exit question once; "Volver" changes nothing.
  dialogos().choose(2, "¿Que desea hacer?");
  QTest::keyClick(ventana_->txtPassword(), Qt::Key_Escape);
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(dialogos().prompts().size(), 1);
  EXPECT_EQ(dialogos().prompts()[0].title, "Salir del Sistema...");
  EXPECT_EQ(dialogos().prompts()[0].buttons, "Salir del Sistema; Cerrar la Sesion; Volver");

  Ingresar("GERENTE", "gerente");
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  zbt::ado::ZbtADO* antes = &ventana_->fmED();
  auto aplicacion = Programa().Aplicacion;
  dialogos().choose(1, "¿Que desea hacer?");
  ventana_->cmdSalir_Click();
  EXPECT_FALSE(ventana_->CaraSesion());
  EXPECT_TRUE(ventana_->txtPassword()->text().isEmpty());
  EXPECT_FALSE(ventana_->fmED().CN());
  EXPECT_EQ(SesionActual().fmED, nullptr);
  EXPECT_NE(Programa().Aplicacion, aplicacion);
  EXPECT_EQ(ventana_->Barra()->Opciones().size(), 0);
  EXPECT_NE(&ventana_->fmED(), antes);
  // The next login builds the launcher again, once.
  Ingresar("CAJERO", "cajero");
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  EXPECT_EQ(ventana_->Barra()->Opciones().size(), ventana_->CountM);
  EXPECT_EQ(finPrograma_, 0);
}

TEST_F(PruebaIngreso, SoloElNivelCincoCambiaElLogoDeLaEmpresa) {
  QImage img(8, 8, QImage::Format_RGB32);
  img.fill(Qt::red);
  const QString jpg = carpeta_.filePath("logo.JPG"), jpeg = carpeta_.filePath("logo.jpeg"), png = carpeta_.filePath("otro.png");
  ASSERT_TRUE(img.save(jpg, "JPG"));
  ASSERT_TRUE(img.save(jpeg, "JPG"));
  ASSERT_TRUE(img.save(png, "PNG"));
  auto bytes = [](const QString& f) {
    QFile a(f);
    a.open(QIODevice::ReadOnly);
    return QString::fromLatin1(a.readAll().toHex()).toUpper();
  };
  auto logo = [this] { return sql_->scalar("SELECT HEX(Logo) FROM empresas WHERE Empresa = '01'").value_or("NULL"); };
  Preparar({"UPDATE empresas SET Logo = NULL"});

  // Level 4: the drop says "ERROR: ", the double click does nothing.
  Ingresar("CONTADOR", "contador");
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  dialogos().answer(Answer::Ok, "ERROR: ");
  ventana_->ImgLogo_Drop({jpg});
  ventana_->ImgLogo_DblClick();
  EXPECT_EQ(logo(), "NULL");

  // Level 5: a ".jpeg" is not among the kinds; a ".JPG" is taken; the
  // double click takes any picture the picker gives, and a cancel nothing.
  Ingresar("GERENTE", "gerente");
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  ventana_->ImgLogo_Drop({jpeg});
  EXPECT_EQ(logo(), "NULL");
  ventana_->ImgLogo_Drop({jpg, png});
  EXPECT_EQ(logo(), bytes(jpg));
  dialogos().cancelFile();
  ventana_->ImgLogo_DblClick();
  EXPECT_EQ(logo(), bytes(jpg));
  dialogos().openPath(png);
  ventana_->ImgLogo_DblClick();
  EXPECT_EQ(logo(), bytes(png));
}

// A file named as a picture that does not load as one, dropped on the logo
// or chosen with its double click: refused with a message, the stored logo
// and the one shown both kept.
TEST_F(PruebaIngreso, UnArchivoQueNoEsImagenNoReemplazaElLogo) {
  QImage img(8, 8, QImage::Format_RGB32);
  img.fill(Qt::blue);
  const QString jpg = carpeta_.filePath("logo.jpg"), falso = carpeta_.filePath("falso.jpg");
  ASSERT_TRUE(img.save(jpg, "JPG"));
  QFile f(falso);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("esto no es una imagen\n");
  f.close();
  auto logo = [this] { return sql_->scalar("SELECT MD5(Logo) FROM empresas WHERE Empresa = '01'").value_or("NULL"); };
  const auto soltar = [](QWidget* w, const QString& archivo) {
    QMimeData datos;
    datos.setUrls({QUrl::fromLocalFile(archivo)});
    const QPoint p = w->rect().center();
    QDragEnterEvent entra(p, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &entra);
    ASSERT_TRUE(entra.isAccepted());
    QDropEvent suelta(QPointF(p), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &suelta);
  };
  Ingresar("GERENTE", "gerente");
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  auto* imagen = ventana_->findChild<QLabel*>("ImgLogo");
  ASSERT_TRUE(imagen && imagen->isVisible());
  soltar(imagen, jpg);
  const QString guardado = logo();
  ASSERT_NE(guardado, "NULL");
  const qint64 mostrado = imagen->pixmap().cacheKey();

  dialogos().answer(Answer::Ok, "ERROR: El archivo << falso.jpg >> no es una imagen");
  soltar(imagen, falso);
  EXPECT_EQ(logo(), guardado);
  dialogos().openPath(falso).answer(Answer::Ok, "El archivo << falso.jpg >> no es una imagen");
  QTest::mouseDClick(imagen, Qt::LeftButton);
  EXPECT_EQ(logo(), guardado);
  EXPECT_EQ(imagen->pixmap().cacheKey(), mostrado) << "the logo shown is the one stored";
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
}

// The tip of the day waits until the window it belongs to has been shown and
// then opens modal in front of it: the main window, shown after the login
// window's first showing, cannot cover it.
TEST_F(PruebaIngreso, LaSugerenciaDelDiaSaleAlFrenteYModal) {
  zbt::ui::registerWindow(QStringLiteral("frmTip"), [](QWidget* p) { return new frmTip(p); });
  GuardarMostrarSugerencias(true);
  FrmMenu menu;
  menu.show();
  EXPECT_FALSE(QApplication::activeModalWidget()) << "not while the window is still being shown";
  QCoreApplication::processEvents();
  auto* tip = qobject_cast<frmTip*>(QApplication::activeModalWidget());
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->parentWidget(), &menu);
  EXPECT_TRUE(tip->isVisible());
  delete tip;
  GuardarMostrarSugerencias(false);
}
