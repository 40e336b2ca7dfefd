// A sale invoice of the demo edited and saved from the launcher's window
// under each automatic posting method: asked and told under "AUTO", silent
// under "AUTO_MUDO", and the same voucher written by both. Read back with
// the test's own SQL.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "EmpresaDemo.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/sesion/ParametrosGenerales.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"

namespace {

using zbt::ui::Answer;

class ContabilizacionDemo : public zbt::test::SesionDemo {
 protected:
  QString etiqueta() const override { return QStringLiteral("dco"); }
  // The voucher of the sale: its header and lines as account, debit and
  // credit, in account order.
  QStringList Comprobante(const QString& numero) {
    return sql_->rows("SELECT CONCAT_WS('|', t.TipoComprobante, t.NumeroComp, d.Cuenta, d.Tercero, d.Debito, d.Credito) FROM "
                      "transacciones t JOIN diario d ON d.CodTransaccion = t.IdTransaccion WHERE t.TipoComprobante = 'FV' AND "
                      "t.NumeroComp = " + zbt::ado::ValorSQL(numero) + " ORDER BY d.Cuenta, d.Debito, d.Credito");
  }
};

TEST_F(ContabilizacionDemo, LaVentaSeContabilizaIgualConYSinPreguntas) {
  ASSERT_TRUE(CargarParametrosGenerales(SesionActual()));
  const QString libre = sql_->scalar("SELECT MAX(d.IdDocSal) FROM documentossalida d WHERE d.TipoDocumento = 'FV' AND NOT "
                                     "EXISTS (SELECT 1 FROM documentossalida x WHERE x.DocumentoOrigen = d.IdDocSal) AND NOT "
                                     "EXISTS (SELECT 1 FROM documentosentrada x WHERE x.DocumentoOrigen = d.IdDocSal) AND "
                                     "EXISTS (SELECT 1 FROM itemssalidas i WHERE i.DocRelacionado = d.IdDocSal)")
                            .value_or(QString());
  ASSERT_FALSE(libre.isEmpty()) << "the demo has a sale with lines nothing came from";
  QStringList comprobantes;
  for (const char* metodo : {"AUTO", "AUTO_MUDO"}) {
    SCOPED_TRACE(metodo);
    SesionActual().MetodoContable = QString::fromLatin1(metodo);
    auto v = Abrir<frmDocumentosES>("03.1.10");
    ASSERT_TRUE(v);
    // The last sale no other document was made from (those may not change).
    v->Botones->cmdBD_Click(ComandoBarra::Ultimo);
    for (int i = 0; i < 50 && v->Botones->IdRS.toString() != libre; ++i) v->Botones->cmdBD_Click(ComandoBarra::Anterior);
    const QString id = v->Botones->IdRS.toString();
    ASSERT_EQ(id, libre);
    const QString numero = sql_->scalar("SELECT NumeroDoc FROM documentossalida WHERE IdDocSal = " + zbt::ado::ValorSQL(id))
                               .value_or(QString());
    ASSERT_FALSE(numero.isEmpty());
    // The sale as never posted: no voucher, no link to one.
    Preparar({"DELETE d FROM diario d JOIN transacciones t ON t.IdTransaccion = d.CodTransaccion WHERE t.TipoComprobante = "
              "'FV' AND t.NumeroComp = " + zbt::ado::ValorSQL(numero),
              "DELETE FROM transacciones WHERE TipoComprobante = 'FV' AND NumeroComp = " + zbt::ado::ValorSQL(numero),
              "UPDATE documentossalida SET Transaccion = NULL WHERE IdDocSal = " + zbt::ado::ValorSQL(id)});
    v->Botones->cmdBD_Click(ComandoBarra::Editar);
    ASSERT_TRUE(v->Botones->EsEditado()) << Textos().join(" | ").toStdString();
    if (QString::fromLatin1(metodo) == QLatin1String("AUTO"))
      dialogos().answer(Answer::Yes, "Desea Contabilizar este Documento").answer(Answer::Ok, "Proceso terminado");
    const qsizetype antes = dialogos().prompts().size();
    v->Botones->cmdBD_Click(ComandoBarra::Guardar);
    EXPECT_FALSE(v->Botones->EsEditado()) << Textos().join(" | ").toStdString();
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    if (QString::fromLatin1(metodo) == QLatin1String("AUTO_MUDO"))
      EXPECT_EQ(dialogos().prompts().size(), antes) << "nothing asked or told: " << Textos().mid(antes).join(" | ").toStdString();
    const QStringList lineas = Comprobante(numero);
    EXPECT_FALSE(lineas.isEmpty()) << "the sale is posted";
    EXPECT_EQ(sql_->scalar("SELECT SUM(d.Debito - d.Credito) FROM transacciones t JOIN diario d ON d.CodTransaccion = "
                           "t.IdTransaccion WHERE t.TipoComprobante = 'FV' AND t.NumeroComp = " + zbt::ado::ValorSQL(numero)),
              "0.0000");
    comprobantes << lineas.join('\n');
    v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  }
  ASSERT_EQ(comprobantes.size(), 2);
  EXPECT_EQ(comprobantes[0], comprobantes[1]) << "the same voucher either way";
}

}  // namespace
