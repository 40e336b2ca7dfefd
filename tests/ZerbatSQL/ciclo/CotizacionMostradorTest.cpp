// The counter seller's quotation, typed in "Venta en Linea" and printed to
// PDF from the window's option bar: the quotation with its lines, their
// prices and its total, and nothing of the other documents.
#include <QToolButton>

#include "PruebaCiclo.h"
#include "ZerbatSQL/counter/frmVentaEL.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "libs/ZbtModulo/cModulo.h"
#include "platform/vb/Format.h"

using zbt::test::PruebaCiclo;
using namespace zbt::test::persona;
using zbt::ui::Answer;

namespace {

// Drives the quotation window with simulated clicks and keys, then checks the outcome twice: in
// the rows of documentossalida and itemssalidas, and in the words of the printed PDF. Dialog
// answers are queued before the click or key that raises the questions, so that order must be
// kept. The id read after "Nuevo" ties the later queries to this one quotation.
class CotizacionMostrador : public PruebaCiclo {
 protected:
  QString etiqueta() const override { return QStringLiteral("cim"); }

  // The option of the window's bar with that caption.
  static QToolButton* Opcion(frmVentaEL& v, const QString& caption) {
    // Captions are compared without their '&' shortcut marks and without regard to case; a hidden
    // button with the same caption is passed over.
    for (QToolButton* b : v.BarraH1->findChildren<QToolButton*>())
      if (b->text().remove(QLatin1Char('&')).compare(caption, Qt::CaseInsensitive) == 0 && b->isVisible()) return b;
    ADD_FAILURE() << "no option " << caption.toStdString();
    return nullptr;
  }
  // A product typed in the code box and added with F3: the quantity, the
  // price and the discount asked.
  void Linea(frmVentaEL& v, const QString& codigo, const QString& cantidad, const QString& precio, const QString& dto) {
    Clic(v.txtCodigo);
    // Selecting the whole box makes the typed code replace whatever it still holds.
    v.txtCodigo->selectAll();
    Escribir(codigo);
    Tecla(Qt::Key_Return);
    dialogos().type(cantidad, "Cant");
    // Price and discount are queued only while unlocked, because an unused answer would remain for
    // the pending() check that ends the test.
    if (!v.ParametrosItem.Item(QStringLiteral("ValorUnit")).Locked) dialogos().type(precio, "ValorUnit");
    if (!v.ParametrosItem.Item(QStringLiteral("DtoDir")).Locked) dialogos().type(dto, "DtoDir");
    dialogos().answer(Answer::Yes, "¿Acepta estos valores?");
    Tecla(Qt::Key_F3);
  }
};

}  // namespace

TEST_F(CotizacionMostrador, LaCotizacionSeImprimeConSusLineasYSuTotal) {
  Usuario(QStringLiteral("VENDEDOR"));
  auto v = Ventana_<frmVentaEL>(QStringLiteral("03.1.40"));
  ASSERT_TRUE(v) << Textos().join(" | ").toStdString();
  dialogos()
      .type(QStringLiteral("800100200E"), "CodigoCliente")
      .type(QStringLiteral("0"), "Bodega")
      .type(QStringLiteral("1"), "FormaPago")
      .answer(Answer::Yes, "¿Acepta estos valores?");
  Clic(Opcion(*v, QStringLiteral("Nuevo")));
  const QString id = v->IdDocumento;
  ASSERT_FALSE(id.isEmpty()) << Textos().join(" | ").toStdString();
  Linea(*v, QStringLiteral("HER001"), QStringLiteral("2"), QStringLiteral("52000"), QStringLiteral("0"));
  Linea(*v, QStringLiteral("ELE001"), QStringLiteral("5"), QStringLiteral("6900"), QStringLiteral("0"));
  ASSERT_EQ(Valor("SELECT COUNT(*) FROM itemssalidas WHERE DocRelacionado = " + Sql(id)), "2") << Textos().join(" | ").toStdString();
  // DtoDir and IVA act as fractions: at the typed prices and no discount, 2 x 52000 + 5 x 6900
  // gives 138,500 before IVA. Summing the stored rows keeps the tax rates out of the test.
  const double total = Valor("SELECT SUM(Cant * ValorUnit * (1 - DtoDir) * (1 + IVA)) FROM itemssalidas WHERE DocRelacionado = " +
                             Sql(id))
                           .toDouble();

  const QString texto = ImprimirPdf([&] { Clic(Opcion(*v, QStringLiteral("Imprimir"))); });
  // Whole words are compared, so a short id cannot match inside a longer number.
  const QStringList palabras = texto.split(QLatin1Char(' '));
  const QString numero = Valor("SELECT NumeroDoc FROM documentossalida WHERE IdDocSal = " + Sql(id));
  for (const QString& esperado :
       {QStringLiteral("CT"), numero, id, QStringLiteral("HER001"), QStringLiteral("ELE001"),
        zbt::vb::Format(total, QStringLiteral("#,##0.00"))})
    EXPECT_TRUE(palabras.contains(esperado)) << esperado.toStdString() << " in: " << texto.toStdString();
  for (const QString& otro : sql_->rows("SELECT IdDocSal FROM documentossalida WHERE IdDocSal <> " + Sql(id)))
    EXPECT_FALSE(palabras.contains(otro)) << otro.toStdString();
  // The en_US format turns 52000 into 52,000.00, the same pattern as the total above.
  for (const QString& precio :
       sql_->rows("SELECT FORMAT(ValorUnit, 2, 'en_US') FROM itemssalidas WHERE DocRelacionado = " + Sql(id) + " ORDER BY Orden"))
    EXPECT_TRUE(palabras.contains(precio)) << precio.toStdString() << " in: " << texto.toStdString();
  EXPECT_EQ(Valor("SELECT Estado FROM documentossalida WHERE IdDocSal = " + Sql(id)), "PROCESO") << "printing only reads";
  // An answer still queued here means an expected question never appeared.
  EXPECT_FALSE(dialogos().pending());
}
