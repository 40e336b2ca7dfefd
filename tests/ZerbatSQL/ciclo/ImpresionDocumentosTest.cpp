// Every document window of the demo's launcher prints the document it shows,
// and only that one: its number, its lines and its total, read from the PDF
// the built-in printer writes when the manager clicks "Imprimir" and the
// print options' PDF button.
#include "PruebaCiclo.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"

using zbt::test::PruebaCiclo;
using namespace zbt::test::persona;

namespace {

class ImpresionDocumentos : public PruebaCiclo {
 protected:
  QString etiqueta() const override { return QStringLiteral("cip"); }

  // The document windows of the manager's launcher: item and form code.
  QList<QPair<QString, QString>> Ventanas() {
    QList<QPair<QString, QString>> r;
    for (menu_->moveFirst(); !menu_->eof(); menu_->moveNext()) {
      const QString codigo = menu_->value(QStringLiteral("CodForm")).toString();
      const QString item = menu_->value(QStringLiteral("IdItem")).toString();
      if (codigo.startsWith(QLatin1Char('P')) && codigo != QLatin1String("P0340") && codigo != QLatin1String("P0730") &&
          codigo != QLatin1String("P0405") && codigo != QLatin1String("P0610"))
        r.append({item, codigo});
    }
    return r;
  }
};

// The amount as the reports print it.
QString Monto(const QString& valor) { return zbt::vb::Format(zbt::vb::CDbl(valor), QStringLiteral("#,##0.00")); }

}  // namespace

TEST_F(ImpresionDocumentos, CadaVentanaImprimeSoloElDocumentoQueMuestra) {
  int impresos = 0;
  for (const auto& [item, codigo] : Ventanas()) {
    SCOPED_TRACE((item + " " + codigo).toStdString());
    auto v = Ventana_<frmDocumentosES>(item);
    ASSERT_TRUE(v);
    BotonesStandard& b = *v->Botones;
    if (!b.ConjuntoDatos() || b.ConjuntoDatos()->recordCount() == 0) continue;
    Pulsar(b, ComandoBarra::Ultimo);
    const bool salida = v->FrmCfg->SeccionM().TablaPri.compare(QLatin1String("documentossalida"), Qt::CaseInsensitive) == 0;
    const QString tabla = salida ? QStringLiteral("documentossalida") : QStringLiteral("documentosentrada");
    const QString items = salida ? QStringLiteral("itemssalidas") : QStringLiteral("itemsentradas");
    const QString llave = salida ? QStringLiteral("IdDocSal") : QStringLiteral("IdDocEnt");
    const QString id = b.IdRS.toString();
    const QString lineas = Valor("SELECT COUNT(*) FROM " + items + " WHERE DocRelacionado = " + Sql(id));
    if (lineas == QLatin1String("0")) continue;
    const QString texto = ImprimirPdf([&] { Pulsar(b, ComandoBarra::Imprimir); });
    ASSERT_FALSE(texto.isEmpty());
    ++impresos;
    const QStringList palabras = texto.split(QLatin1Char(' '));
    EXPECT_TRUE(palabras.contains(id)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(Valor("SELECT NumeroDoc FROM " + tabla + " WHERE " + llave + " = " + Sql(id))));
    for (const QString& producto :
         sql_->rows("SELECT DISTINCT CodProducto FROM " + items + " WHERE DocRelacionado = " + Sql(id) + " AND CodProducto IS NOT NULL"))
      EXPECT_TRUE(texto.contains(producto)) << producto.toStdString() << " in " << texto.toStdString();
    if (salida) {
      const QString total = Valor("SELECT SUM(Cant * ValorUnit * (1 - IFNULL(DtoDir, 0)) * (1 + IFNULL(IVA, 0))) FROM itemssalidas "
                                  "WHERE DocRelacionado = " + Sql(id));
      EXPECT_TRUE(texto.contains(Monto(total))) << Monto(total).toStdString() << " in " << texto.toStdString();
    }
    // No other document of the table is on the page, and no column is missing.
    for (const QString& otro : sql_->rows("SELECT " + llave + " FROM " + tabla + " WHERE " + llave + " <> " + Sql(id)))
      EXPECT_FALSE(palabras.contains(otro)) << otro.toStdString() << " printed with " << id.toStdString();
    EXPECT_FALSE(palabras.contains(QStringLiteral("!"))) << texto.toStdString();
  }
  EXPECT_GE(impresos, 10) << "the demo's documents with lines";
  EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
}
