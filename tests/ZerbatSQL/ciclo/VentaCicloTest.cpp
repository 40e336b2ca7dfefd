// A sale of the demo company from typing to the ledger: the manager types a
// credit invoice in "Facturas de Venta" (header, then two lines in the sales
// item dialog), saves it and prints it to PDF (that invoice only: its number,
// lines and total); "Interface Contable" posts it (receivable, VAT and income)
// and shows the posting's summary in the program's own viewer, no program of
// the desktop opening it; and the customer's points count it.
#include <QComboBox>
#include <QMap>
#include <QPushButton>
#include <QToolButton>

#include "PruebaCiclo.h"
#include "ZerbatSQL/accounting/frmInterface.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/items/FrmItemsFV.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/vb/Format.h"
#include "tests/support/ParametrosGuionados.h"

using zbt::test::PruebaCiclo;
using zbt::test::AlMostrarse;
using zbt::test::InstalarParametrosPorEntradas;
using namespace zbt::test::persona;
using zbt::ui::Answer;

namespace {

class VentaCiclo : public PruebaCiclo {
 protected:
  QString etiqueta() const override { return QStringLiteral("civ"); }

  // A line typed in the sales item dialog: "Nuevo", the code, Enter, the
  // quantity, Enter, the unit value over the one offered, "Guardar".
  static void Linea(FrmItemsFV& d, const QString& codigo, const QString& cantidad, const QString& valor) {
    Clic(d.cmdBD[4]);
    Escribir(codigo);
    Tecla(Qt::Key_Return);
    Escribir(cantidad);
    Tecla(Qt::Key_Return);
    if (auto* caja = qobject_cast<QLineEdit*>(Foco())) caja->selectAll();
    Escribir(valor);
    Clic(d.cmdBD[7]);
  }
};

QString Monto(double v) { return zbt::vb::Format(v, QStringLiteral("#,##0.00")); }

}  // namespace

TEST_F(VentaCiclo, LaVentaSeImprimeSeContabilizaYSumaPuntos) {
  const QString cliente = QStringLiteral("800100200E");
  // What the customer had bought before, summed from the lines of his sales.
  const QString comprado = "SELECT IFNULL(SUM(i.Cant * i.ValorUnit * (1 - i.DtoDir) * (1 + i.IVA)), 0) FROM documentossalida d "
                           "JOIN comprobantes c ON c.IdComprobante = d.TipoDocumento AND c.CategoriaDoc = 'VENTAS' "
                           "JOIN itemssalidas i ON i.DocRelacionado = d.IdDocSal WHERE NOT d.Anulado AND d.CodTercero = " +
                           Sql(cliente);
  const double antes = Valor(comprado).toDouble();
  auto v = Ventana_<frmDocumentosES>(QStringLiteral("03.1.10"));
  ASSERT_TRUE(v);
  BotonesStandard& b = *v->Botones;

  Pulsar(b, ComandoBarra::Nuevo);
  ASSERT_TRUE(b.EsNuevo());
  Digitar(*v, QStringLiteral("CodTercero"), cliente);
  Digitar(*v, QStringLiteral("FormaPago"), QStringLiteral("2"));
  Digitar(*v, QStringLiteral("Nota"), QStringLiteral("Venta del ciclo 'uno'; -- {X} [X]"));
  // The credit sale is authorised within the customer's limit, with a comment.
  dialogos()
      .type(QStringLiteral("30"), "Plazo")
      .type(QStringLiteral("Cliente de confianza 'A'; -- {X}"), "Comentario")
      .answer(Answer::Yes, "¿Acepta estos valores?");
  bool visto = false;
  {
    AlMostrarse<FrmItemsFV> items([&](FrmItemsFV& d) {
      visto = true;
      Linea(d, QStringLiteral("her002"), QStringLiteral("3"), QStringLiteral("10000"));
      Linea(d, QStringLiteral("ele001"), QStringLiteral("10"), QStringLiteral("1200"));
      Clic(d.cmdBD[8]);
    });
    Clic(v->CmdItems);
  }
  ASSERT_TRUE(visto) << Textos().join(" | ").toStdString();
  Pulsar(b, ComandoBarra::Guardar);
  ASSERT_FALSE(b.EsEditado()) << Textos().join(" | ").toStdString();
  const QString id = b.IdRS.toString();
  const QString numero = Valor("SELECT NumeroDoc FROM documentossalida WHERE IdDocSal = " + Sql(id));
  EXPECT_EQ(Valor("SELECT CONCAT_WS('|', TipoDocumento, CodTercero, FormaPago, Nota) FROM documentossalida WHERE IdDocSal = " +
                  Sql(id)),
            "FV|" + cliente + "|2|Venta del ciclo 'uno'; -- {X} [X]");
  EXPECT_EQ(sql_->rows("SELECT CONCAT_WS('|', CodProducto, Cant + 0, ValorUnit + 0) FROM itemssalidas WHERE DocRelacionado = " +
                       Sql(id) + " ORDER BY Orden"),
            QStringList({"HER002|3.0000|10000.0000", "ELE001|10.0000|1200.0000"}));
  const double subtotal = 42000;
  const double iva = Valor("SELECT SUM(Cant * ValorUnit * IVA) FROM itemssalidas WHERE DocRelacionado = " + Sql(id)).toDouble();
  ASSERT_GT(iva, 0) << "the lines carry their products' VAT";

  // The invoice on screen, and only it, printed with its lines and total.
  const QString texto = ImprimirPdf([&] { Pulsar(b, ComandoBarra::Imprimir); });
  const QStringList palabras = texto.split(QLatin1Char(' '));
  for (const QString& esperado : {numero, id, QStringLiteral("HER002"), QStringLiteral("ELE001"), Monto(subtotal), Monto(iva),
                                  Monto(subtotal + iva)})
    EXPECT_TRUE(palabras.contains(esperado)) << esperado.toStdString() << " in: " << texto.toStdString();
  for (const QString& otro : sql_->rows("SELECT IdDocSal FROM documentossalida WHERE IdDocSal <> " + Sql(id)))
    EXPECT_FALSE(palabras.contains(otro)) << otro.toStdString();
  EXPECT_FALSE(texto.contains(QStringLiteral("cotizacion"), Qt::CaseInsensitive)) << texto.toStdString();
  EXPECT_FALSE(palabras.contains(QStringLiteral("!"))) << texto.toStdString();
  v.reset();

  // Posted from the posting screen, its summary shown in the program's viewer.
  auto i = Ventana_<frmInterface>(QStringLiteral("06.1.30"));
  ASSERT_TRUE(i);
  dialogos()
      .answer(Answer::Yes, "Desea Contabilizar Estos Documentos")
      .answer(Answer::Yes, "Proceso Terminado")
      .openWith(false)
      .closeText();
  Clic(i->cmdContab(1));
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  const auto resumen = dialogos().prompts().last();
  EXPECT_EQ(resumen.title, "Resumen del procedimiento");
  EXPECT_TRUE(resumen.text.contains(QStringLiteral("/LOGs/"))) << resumen.text.toStdString();
  // The receivable of the customer, the VAT and the income.
  EXPECT_EQ(sql_->rows("SELECT CONCAT_WS('|', l.Cuenta, IFNULL(l.Tercero, ''), ROUND(SUM(l.Debito), 2), ROUND(SUM(l.Credito), 2)) "
                       "FROM documentossalida d JOIN transacciones t ON t.IdTransaccion = d.Transaccion "
                       "JOIN diario l ON l.CodTransaccion = t.IdTransaccion WHERE d.IdDocSal = " + Sql(id) +
                       " GROUP BY l.Cuenta, l.Tercero ORDER BY l.Cuenta")
                .join(QLatin1Char(' ')),
            QStringLiteral("130505|%1|%2|0.00 240801|%1|0.00|%3 413536|%1|0.00|%4")
                .arg(cliente, QString::number(subtotal + iva, 'f', 2), QString::number(iva, 'f', 2), QString::number(subtotal, 'f', 2)));
  i.reset();

  // The customer's points: one per thousand pesos of the sale with its VAT.
  auto p = Ventana_<frmMaestro>(QStringLiteral("08.2.25"));
  ASSERT_TRUE(p);
  Pulsar(*p->Botones, ComandoBarra::Buscar);
  Clic(p->Botones->txtPalCla());
  Escribir(cliente);
  Clic(p->Botones->Buscar(0));
  ASSERT_EQ(p->Botones->Field(QStringLiteral("IdTercero"), QString()).toString(), cliente) << Textos().join(" | ").toStdString();
  Clic(p->Botones->cmdBus());
  QMap<QString, QString> vistos;
  InstalarDialogoParametros([&](const PeticionParametros& pp) {
    for (int k = 1; k <= pp.Parametros->Count(); ++k)
      vistos[pp.Parametros->Item(k).Nombre] = pp.Parametros->Item(k).Valor().toString();
    return true;
  });
  auto* puntos = p->findChild<QPushButton*>(QStringLiteral("ChameleonBtn2"));
  ASSERT_TRUE(puntos && puntos->isVisible());
  Clic(puntos);
  InstalarParametrosPorEntradas();
  const double total = antes + subtotal + iva;
  EXPECT_NEAR(vistos.value(QStringLiteral("Total compras")).toDouble(), total, 0.001);
  EXPECT_EQ(vistos.value(QStringLiteral("Puntos")), QString::number(qint64(total / 1000)));
  EXPECT_GT(qint64(total / 1000), qint64(antes / 1000)) << "the sale adds points";
  SinIngles();
}
