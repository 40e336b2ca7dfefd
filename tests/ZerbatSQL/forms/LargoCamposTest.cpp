// A field stops at the room of the column it is saved to, as a person
// expects: typed keys and pasted text beyond it are not taken, and a value
// that reaches the save longer than its column (a default, a routine's) is
// refused by name before anything is written. The server's own cutting is
// never relied on. Through the real master window on a scratch company,
// read back with the test's own connection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "Esperar.h"
#include "VentanaMaestro.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"

using zbt::test::CampoDef;
using zbt::ui::Answer;

namespace {

// Categories: a key of 5 characters and a description of 60.
const QString kSql = QStringLiteral("SELECT IdCategoria, Descripcion FROM categorias ORDER BY IdCategoria");

QString Veces(const QString& s, int n) { return s.repeated(n); }

}  // namespace

class LargoCamposTest : public zbt::test::SesionMaestro {
 protected:
  QString etiqueta() const override { return QStringLiteral("mlc"); }

  std::unique_ptr<frmMaestro> Abrir(const QString& tipoDescripcion = QStringLiteral("Texto"), const QString& pred = {}) {
    Preparar({"DELETE FROM categorias WHERE IdCategoria NOT IN (SELECT Categoria FROM productos WHERE Categoria IS NOT NULL)"});
    auto v = zbt::test::AbrirMaestro(
        zbt::test::DefinicionMaestro("C0110", "01CATEGORIAS", "categorias", "IdCategoria", kSql,
                                     {{"IdCategoria", "Texto", "categorias", "IdCategoria", "Llave"},
                                      {"Descripcion", tipoDescripcion, "categorias", "Descripcion", "Index", pred}}),
        "C0110", ed_);
    EXPECT_TRUE(v && !v->Cancelado) << ed_.LastErrorDesc().toStdString();
    if (v) {
      v->resize(900, 500);
      v->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(v.get(), zbt::test::kEsperaMs));
      v->activateWindow();
    }
    return v;
  }

  // Typed key by key (or pasted) into the field's box, then Tab out of it.
  static void Escribir(Campo& c, const QString& texto, bool pegar) {
    QWidget* caja = c.EsMultilinea ? static_cast<QWidget*>(c.txtCampoML()) : c.txtCampo();
    caja->setFocus();
    if (pegar) {
      QGuiApplication::clipboard()->setText(texto);
      QTest::keyClick(caja, Qt::Key_V, Qt::ControlModifier);
    } else {
      for (QChar ch : texto) {
        if (ch.unicode() < 128) QTest::keyClicks(caja, QString(ch));
        else QTest::sendKeyEvent(QTest::Click, caja, Qt::Key_unknown, QString(ch), Qt::NoModifier);
      }
    }
    QTest::keyClick(caja, Qt::Key_Tab);
  }

  // Row of a key as "<key>|<description>", compared byte for byte.
  std::string Fila(const QString& llave) {
    return Uno("SELECT CONCAT('<', IdCategoria, '>|<', Descripcion, '>') FROM categorias WHERE BINARY IdCategoria = " +
               zbt::ado::ValorSQL(llave));
  }
};

// Typed and pasted text at 0, 1, the room and one past it; characters, not
// bytes; the system's markers; blanks around. What is stored is what the
// boxes took, and the saved record is found again (no prompt comes).
TEST_F(LargoCamposTest, FieldsTakeAtMostTheirColumnsRoom) {
  const QString marcas = QStringLiteral("{X} [X]; -- 'uno' \"dos\"");
  const QString d60 = (marcas + Veces("x", 60)).left(60);
  struct Caso {
    QString llave, descripcion;
    bool pegar;
    QString guardada, descripcionGuardada;
  };
  const Caso casos[] = {
      {"A", "", false, "A", ""},
      {"B", "d", true, "B", "d"},
      {"ABCDE", d60, false, "ABCDE", d60},
      {"FGHIJK", d60 + "Z", false, "FGHIJ", d60},
      {"PQRSTU", d60 + "ZZ", true, "PQRST", d60},
      {QString::fromUtf8("ñáÑÁéí"), Veces(QString::fromUtf8("ñ"), 61), false, QString::fromUtf8("ñáÑÁé"),
       Veces(QString::fromUtf8("ñ"), 60)},
      {" Y HOGAR", "Hogar", false, " Y HO", "Hogar"},
      {"'[X]';", "--", true, "'[X]'", "--"},
      // Blanks around are kept as typed, and the record is found again.
      {"{X}; ", " con blancos ", false, "{X}; ", " con blancos "},
  };
  auto v = Abrir();
  ASSERT_TRUE(v);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.llave.toStdString() + " / " + c.descripcion.toStdString());
    v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
    ASSERT_TRUE(v->Botones->EsNuevo());
    Escribir(v->campo(0), c.llave, c.pegar);
    Escribir(v->campo(1), c.descripcion, c.pegar);
    if (const QString carpeta = qEnvironmentVariable("ZBT_CAPTURAS"); !carpeta.isEmpty() && c.llave.startsWith(' '))
      v->grab().save(QDir(carpeta).filePath(QStringLiteral("campoLargoMaximo.png")));
    v->Botones->cmdBD_Click(ComandoBarra::Guardar);
    EXPECT_FALSE(v->Botones->EsNuevo());
    EXPECT_EQ(Fila(c.guardada), ("<" + c.guardada + ">|<" + c.descripcionGuardada + ">").toStdString());
    EXPECT_EQ(v->campo(0).Texto().toString(), c.guardada) << "the saved record is the one shown";
  }
}

// A value longer than its column that did not come through the keys (a
// routine's, a default) is refused by the field's caption and room: nothing
// written, the focus on the field. A multi-line value counts its line
// breaks as the two characters they are stored as.
TEST_F(LargoCamposTest, SaveRefusesATextLongerThanItsColumn) {
  const QString aviso = QStringLiteral("El campo Descripcion admite como máximo 60 caracteres");
  {
    auto v = Abrir();
    ASSERT_TRUE(v);
    v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
    Escribir(v->campo(0), "R1", false);
    v->campo(1).setTexto(Veces("r", 61));
    dialogos().answer(Answer::Ok, aviso);
    v->Botones->cmdBD_Click(ComandoBarra::Guardar);
    EXPECT_TRUE(v->Botones->EsNuevo());
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM categorias WHERE IdCategoria = 'R1'"), "0");
    EXPECT_TRUE(v->campo(1).txtCampo()->hasFocus());
    v->campo(1).setTexto(Veces("r", 60));
    v->Botones->cmdBD_Click(ComandoBarra::Guardar);
    EXPECT_EQ(Fila("R1"), "<R1>|<" + Veces("r", 60).toStdString() + ">");
  }
  {
    auto v = Abrir("Texto", Veces("p", 61));
    ASSERT_TRUE(v);
    v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
    Escribir(v->campo(0), "R2", false);
    dialogos().answer(Answer::Ok, aviso);
    v->Botones->cmdBD_Click(ComandoBarra::Guardar);
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM categorias WHERE IdCategoria = 'R2'"), "0");
  }
  {
    // Three lines of 20 pasted: 60 characters, 64 stored; the box stops at 60.
    auto v = Abrir("TextoML");
    ASSERT_TRUE(v);
    v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
    Escribir(v->campo(0), "R3", false);
    const QString linea = Veces("m", 20);
    Escribir(v->campo(1), linea + "\n" + linea + "\n" + linea, true);
    v->Botones->cmdBD_Click(ComandoBarra::Guardar);
    EXPECT_EQ(Fila("R3"), ("<R3>|<" + linea + "\r\n" + linea + "\r\n" + linea.left(16) + ">").toStdString());
    v->Botones->cmdBD_Click(ComandoBarra::Editar);
    v->campo(1).setTexto(linea + "\r\n" + linea + "\r\n" + linea);
    dialogos().answer(Answer::Ok, aviso);
    v->Botones->cmdBD_Click(ComandoBarra::Guardar);
    EXPECT_TRUE(v->Botones->EsEditado());
    EXPECT_EQ(Fila("R3"), ("<R3>|<" + linea + "\r\n" + linea + "\r\n" + linea.left(16) + ">").toStdString());
    v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  }
}
