// The accounting voucher of the demo company, opened from its launcher
// entry: a voucher typed with two lines gets its number inside the save that
// writes its header, and its balance verdict stored and shown; an unbalanced
// one is kept as temporary. The demo vouchers of the open month are
// balanced and show with their lines.
#include <gtest/gtest.h>

#include "EmpresaDemo.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"

#include <QLabel>
#include <QLineEdit>

using zbt::ui::Answer;

namespace {

// Header fields and detail columns of the voucher definition, by position.
enum { kDocumento = 1, kTipo = 2, kNumero = 3, kFecha = 4, kConcepto = 7 };
enum { kCuenta = 2, kTercero = 3, kConceptoLinea = 4, kDebito = 5, kCredito = 6 };

class ComprobanteDemo : public zbt::test::SesionDemo {
 protected:
  QString etiqueta() const override { return QStringLiteral("dco"); }

  long UltimoNC() {
    return sql_->scalar("SELECT ValorActual FROM comprobantes_consec WHERE Comprobante = 'NC' AND Sucursal = 1")
        .value_or("-1")
        .toLong();
  }
  std::string Cabecera(const QString& id) {
    return Uno("SELECT CONCAT_WS('|', TipoComprobante, NumeroComp, Mes, Sucursal, Concepto, Ok) FROM transacciones "
               "WHERE IdTransaccion = " + zbt::ado::ValorSQL(id));
  }
  std::string Lineas(const QString& id) {
    return Uno("SELECT GROUP_CONCAT(CONCAT_WS(':', Cuenta, Tercero, Concepto, Debito + 0, Credito + 0) ORDER BY Asiento + 0 "
               "SEPARATOR ' ') FROM diario WHERE CodTransaccion = " + zbt::ado::ValorSQL(id));
  }

  // A line typed into the grid's new row, cell by cell, then stored.
  void Linea(frmMaestroDetalles& v, const std::vector<std::pair<int, QString>>& celdas) {
    RejillaEsp& r = *v.RejillaEsp2;
    r.BtRej_Click(0);
    const int fila = r.Celdas().Rows() - 1;
    for (const auto& [columna, texto] : celdas) {
      r.Rejilla()->setCurrentIndex(r.Celdas().index(fila - 1, columna));
      for (QChar ch : texto) {
        QWidget* w = r.EditorAbierto() ? static_cast<QWidget*>(r.EditorAbierto()) : r.Rejilla();
        QTest::keyClick(w, ch.toLatin1());
      }
      if (r.EditorAbierto()) QTest::keyClick(r.EditorAbierto(), Qt::Key_Return);
      QCoreApplication::processEvents();
    }
    EXPECT_TRUE(r.Guardar(fila)) << Textos().join(" | ").toStdString();
  }

  // A new voucher typed and saved: header, its lines, then the save that
  // gives the verdict. Returns its key.
  QString Comprobante(frmMaestroDetalles& v, const QString& concepto, const QStringList& debitos, const QStringList& creditos,
                      const QStringList& cuentas) {
    v.Botones->cmdBD_Click(ComandoBarra::Nuevo);
    EXPECT_TRUE(v.Botones->EsNuevo());
    EXPECT_EQ(v.campo(kTipo).Texto().toString(), "NC");
    v.campo(kConcepto).setTexto(concepto);
    // Into a field's box, as a click would, then on to the grid.
    v.campo(kFecha).txtCampo()->setFocus();
    QCoreApplication::processEvents();
    v.RejillaEsp2->Rejilla()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(v.Botones->EsNuevo()) << "the header is saved as the grid takes the focus: " << Textos().join(" | ").toStdString();
    const QString id = v.campo(kDocumento).Texto().toString();
    for (int i = 0; i < cuentas.size(); ++i)
      Linea(v, {{kCuenta, cuentas[i]},
                {kTercero, "79555123C"},
                {kConceptoLinea, QStringLiteral("L%1 'x'; -- {X} [Y]").arg(i + 1)},
                {kDebito, debitos[i]},
                {kCredito, creditos[i]}});
    v.Botones->cmdBD_Click(ComandoBarra::Guardar);
    EXPECT_FALSE(v.Botones->EsEditado());
    return id;
  }
};

TEST_F(ComprobanteDemo, AVoucherGetsItsNumberAndItsBalanceVerdict) {
  const long antes = UltimoNC();
  ASSERT_GE(antes, 3) << "the demo vouchers took the first numbers";
  // Both vouchers in one window, one after the other, as a user enters them.
  auto v = Abrir<frmMaestroDetalles>("06.1.10");
  ASSERT_TRUE(v);
  const QString concepto = QString::fromUtf8("Causación {NUMCOM} [X]; -- 'uno'\r\nsegunda línea");
  const QString mes = SesionActual().MesActivo;

  struct Caso {
    QStringList debitos, creditos;
    QString ok;
    QString aviso;   // the verdict told, "" for a balanced voucher
    QString montos;  // debit:credit of each line as stored
  };
  const Caso casos[] = {
      {{"150000,5", "0"}, {"0", "150000,5"}, "-1", "", "150000.5000:0.0000 0.0000:150000.5000"},
      {{"100", "0"}, {"0", "90"}, "0", "Esta transaccion esta descuadrada", "100.0000:0.0000 0.0000:90.0000"},
  };
  long numero = antes;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ok.toStdString());
    if (!c.aviso.isEmpty()) dialogos().answer(Answer::Ok, c.aviso);
    const QString id = Comprobante(*v, concepto, c.debitos, c.creditos, {"110505", "413536"});
    ++numero;
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(UltimoNC(), numero) << "one number per voucher";
    // Numbers are given per branch: the branch, "-" and the number.
    const QString numeroComp = QStringLiteral("1-%1").arg(numero);
    EXPECT_EQ(v->campo(kNumero).Texto().toString(), numeroComp);
    EXPECT_EQ(Cabecera(id), QStringList({"NC", numeroComp, mes, "1", concepto, c.ok}).join('|').toStdString());
    EXPECT_EQ(Uno("SELECT CONCAT_WS('|', TipoComp, Numero) FROM documentos WHERE IdDocumento = " + zbt::ado::ValorSQL(id)),
              ("NC|" + numeroComp).toStdString());
    const QStringList montos = c.montos.split(' ');
    EXPECT_EQ(Lineas(id), QStringLiteral("110505:79555123C:L1 'x'; -- {X} [Y]:%1 413536:79555123C:L2 'x'; -- {X} [Y]:%2")
                              .arg(montos[0], montos[1])
                              .toStdString());
    EXPECT_EQ(v->lblEstadoTrans->isVisibleTo(v.get()) && v->lblEstadoTrans->text() == "TRANSACCION TEMPORAL", c.ok == "0")
        << "the verdict is shown on the transactions panel";
  }
}

// The demo company's vouchers of the open month balance, move the accounts
// they name, and the window shows one with its lines.
TEST_F(ComprobanteDemo, TheDemoVouchersAreBalancedAndShown) {
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM transacciones t WHERE TipoComprobante = 'NC' AND Ok = -1 AND "
                "(SELECT SUM(Debito) - SUM(Credito) FROM diario d WHERE d.CodTransaccion = t.IdTransaccion) = 0 AND "
                "(SELECT SUM(Debito) FROM diario d WHERE d.CodTransaccion = t.IdTransaccion) > 0 AND "
                "Mes IN (SELECT IdMes FROM meses WHERE Estado = 'A') AND DATE_FORMAT(Fecha, '%y%m') = Mes"),
            "3");
  EXPECT_EQ(Uno("SELECT GROUP_CONCAT(DISTINCT Cuenta ORDER BY Cuenta) FROM diario d JOIN transacciones t ON "
                "t.IdTransaccion = d.CodTransaccion WHERE t.TipoComprobante = 'NC'"),
            "110505,111005,310505,510506");
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM diario d LEFT JOIN puc p ON p.Codigo = d.Cuenta WHERE p.Codigo IS NULL"), "0")
      << "every line names an account of the chart";
  auto v = Abrir<frmMaestroDetalles>("06.1.10");
  ASSERT_TRUE(v);
  v->Botones->cmdBD_Click(ComandoBarra::Primero);
  EXPECT_EQ(v->campo(kNumero).Texto().toString().toStdString(),
            Uno("SELECT NumeroComp FROM transacciones WHERE TipoComprobante = 'NC' ORDER BY IdTransaccion LIMIT 1"));
  EXPECT_EQ(v->RejillaEsp2->Celdas().TextMatrix(1, kCuenta + 1), "111005");
  EXPECT_FALSE(v->lblEstadoTrans->isVisibleTo(v.get()) && v->lblEstadoTrans->text() == "TRANSACCION TEMPORAL");
}

}  // namespace
