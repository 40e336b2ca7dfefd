// An item line's numbers pasted, as a person pastes a figure copied from a
// mail or a sheet: with the middle button (the text highlighted elsewhere)
// and with Shift+Insert (the text copied). A figure with thousands points and
// a decimal comma is the amount it reads as, written exactly and counted in
// the document's total; a text that is no number (what a paste brings past
// the keys a box lets through) is refused by the field's name, the line
// left in hand and nothing written.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include "PantallaX.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/items/ComandosItems.h"
#include "ZerbatSQL/items/FrmItemsCT.h"
#include "ZerbatSQL/items/FrmItemsDE.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "ZerbatSQL/sesion/ParametrosGenerales.h"
#include "platform/vb/Format.h"
#include "tests/ZerbatSQL/digitacion/Digitacion.h"

ZBT_PANTALLA_X();

using namespace zbt::test;
using zbt::ui::Answer;

namespace {

enum class Pegado { BotonDelMedio, ShiftInsert };

const char* Nombre(Pegado p) { return p == Pegado::BotonDelMedio ? "boton del medio" : "Shift+Insert"; }

// What the box held erased key by key, then the text pasted into it: the
// middle button pastes what was highlighted in another program (the X
// selection), Shift+Insert what was copied (the clipboard).
void Pegar(QWidget* w, const QString& texto, Pegado como) {
  auto* caja = qobject_cast<QLineEdit*>(w);
  ASSERT_TRUE(caja);
  Clic(caja);
  ASSERT_EQ(Foco(), caja);
  Tecla(Qt::Key_End);
  for (qsizetype n = caja->text().size(); n > 0; --n) Tecla(Qt::Key_Backspace);
  ASSERT_EQ(caja->text(), "");
  if (como == Pegado::BotonDelMedio) {
    ASSERT_TRUE(QGuiApplication::clipboard()->supportsSelection()) << "a display with an X selection";
    QGuiApplication::clipboard()->setText(texto, QClipboard::Selection);
    QWidget* tope = caja->window();
    QTest::mouseClick(tope->windowHandle(), Qt::MiddleButton, {}, caja->mapTo(tope, caja->rect().center()));
  } else {
    QGuiApplication::clipboard()->setText(texto, QClipboard::Clipboard);
    Tecla(Qt::Key_Insert, Qt::ShiftModifier);
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(caja->text(), texto) << "pasted with " << Nombre(como);
}

class LineasPegadas : public DigitacionConParametros {
 protected:
  QString etiqueta() const override { return QStringLiteral("peg"); }
};

// A purchase line's quantity and unit cost pasted as "1.234,50": the line
// holds 1234.50 of each, and the document's total shown in the dialog counts
// it (1234.50 x 1234.50 and the line's VAT), read back with the window's
// own subtotal query.
TEST_F(LineasPegadas, UnaCifraConPuntosYComaPegadaEsElMontoQueSeLee) {
  for (const Pegado como : {Pegado::BotonDelMedio, Pegado::ShiftInsert}) {
    SCOPED_TRACE(Nombre(como));
    // A purchase invoice of its own, the last one, with no lines.
    const QString id = como == Pegado::BotonDelMedio ? QStringLiteral("019000000098") : QStringLiteral("019000000099");
    for (const QString& sql : {QStringLiteral("CREATE TEMPORARY TABLE fc SELECT * FROM documentosentrada WHERE TipoDocumento = 'FC' LIMIT 1"),
                               QStringLiteral("UPDATE fc SET IdDocEnt = '%1', NumeroDoc = '1-%2', Aprobado = 0").arg(id, id.right(2)),
                               QStringLiteral("INSERT INTO documentosentrada SELECT * FROM fc"), QStringLiteral("DROP TEMPORARY TABLE fc")})
      sql_->exec(sql);
    QString totalMostrado;
    EnItems<FrmItemsDE>("02.1.05", [&](FrmItemsDE& d) {
      ASSERT_EQ(doc_, id);
      Clic(d.cmdBD[ComandoItems::Nuevo]);
      ASSERT_TRUE(d.EnNuevo);
      Escribir("her002");
      Tecla(Qt::Key_Return);
      ASSERT_EQ(Foco(), Caja(*d.Campos()[2]));
      Pegar(Caja(*d.Campos()[2]), QStringLiteral("1.234,50"), como);
      Pegar(Caja(*d.Campos()[3]), QStringLiteral("1.234,50"), como);
      AlMostrarse<dlgAutorizar> precios([](dlgAutorizar& a) { Clic(a.cmdCancel); });
      Clic(d.cmdBD[ComandoItems::Guardar]);
      EXPECT_FALSE(d.EnNuevo) << Textos().join(" | ").toStdString();
      totalMostrado = d.txtST0->text();
    });
    EXPECT_EQ(Lineas("itemsentradas", "CodProducto, Cant, ValorUnit"), "HER002:1234.5000:1234.5000");
    const QString total = QString::fromStdString(
        Uno("SELECT SUM(Cant * ValorUnit * (1 - IFNULL(DtoDir, 0)) * (1 + IFNULL(IVA, 0))) FROM itemsentradas WHERE DocRelacionado = " +
            zbt::ado::ValorSQL(doc_)));
    ASSERT_TRUE(NumeroExacto(total)) << total.toStdString();
    EXPECT_GE(NumeroExacto(total)->toDouble(), 1234.5 * 1234.5) << "the line counts in the document's total";
    EXPECT_EQ(totalMostrado, zbt::vb::Format(NumeroExacto(total)->toDouble(), QStringLiteral("Currency")));
    SinIngles();
  }
}

// Texts that read as no number pasted into a ticket line's quantity (and one
// into its unit price): each refused by the field's caption, the line still
// in hand, and no line written.
TEST_F(LineasPegadas, LoQueNoSeLeeComoNumeroNoSeGuarda) {
  struct Caso {
    int campo;
    const char* titulo;
    const char* texto;
    Pegado como;
  };
  const Caso kCasos[] = {
      {2, "Cantidad", "abc", Pegado::BotonDelMedio},      {2, "Cantidad", "1e999", Pegado::ShiftInsert},
      {2, "Cantidad", "--", Pegado::BotonDelMedio},       {2, "Cantidad", "{X}", Pegado::ShiftInsert},
      {2, "Cantidad", "1.234,50; --", Pegado::BotonDelMedio}, {3, "Valor Unit.", "$ 24.900", Pegado::ShiftInsert},
  };
  std::string antes;
  EnItems<FrmItemsCT>("03.1.15", [&](FrmItemsCT& d) {
    antes = Lineas("itemssalidas", "CodProducto, Cant + 0, ValorUnit + 0");
    ASSERT_TRUE(LineaNueva(d, "ele001"));
    for (const Caso& c : kCasos) {
      SCOPED_TRACE(std::string(c.texto) + " " + Nombre(c.como));
      // The price's case with a quantity that reads.
      if (c.campo == 3) Pegar(Caja(*d.Campos[2]), QStringLiteral("1"), c.como);
      Pegar(Caja(*d.Campos[size_t(c.campo)]), QString::fromUtf8(c.texto), c.como);
      dialogos().answer(Answer::Ok, QStringLiteral("El valor << %1 >> del campo [%2] ").arg(QString::fromUtf8(c.texto), QString::fromUtf8(c.titulo)));
      Clic(d.cmdBD[ComandoItems::Guardar]);
      EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
      EXPECT_EQ(dialogos().prompts().last().title, QString::fromUtf8("Valor no válido"));
      EXPECT_TRUE(d.ItemNuevo) << "the line stays in hand";
    }
  });
  EXPECT_EQ(Lineas("itemssalidas", "CodProducto, Cant + 0, ValorUnit + 0"), antes) << "nothing written";
  SinIngles();
}

}  // namespace
