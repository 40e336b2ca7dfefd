// The entry rules of the voucher lines grid on the demo company's
// "Comprobantes Contables" window, opened as the launcher opens it: a new
// line takes the third party and the concept of the line before, and an
// account cell entered tells its tax base. Lines are typed cell by cell and
// read back with the test's own SQL.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "DefinicionDemo.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"

using zbt::ui::Answer;

namespace {

// Header fields and detail columns (field indexes) of the demo's voucher definition.
enum { kDocumento = 1, kConcepto = 7 };
enum { kCuenta = 2, kTercero = 3, kConceptoLinea = 4, kDebito = 5, kCredito = 6 };

class RejillaComprobanteDemo : public zbt::test::SesionDemoCopias {
 protected:
  QString etiqueta() const override { return QStringLiteral("drc"); }

  // A new voucher whose header is saved as the grid takes the focus; its key.
  QString Encabezado(frmMaestroDetalles& v) {
    v.Botones->cmdBD_Click(4);
    v.campo(kConcepto).setTexto(QStringLiteral("Cruce 'demo'; -- {X}"));
    v.campo(kConcepto).txtCampo()->setFocus();
    QCoreApplication::processEvents();
    v.RejillaEsp2->Rejilla()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(v.Botones->EsNuevo()) << Textos().join(" | ").toStdString();
    return v.campo(kDocumento).Texto().toString();
  }
  // A new row at the end of the grid; its number.
  static int FilaNueva(RejillaEsp& r) {
    r.BtRej_Click(0);
    return r.Celdas().Rows() - 1;
  }
  // The cursor into a cell (by the field index of its column), as a click puts it.
  static void Entrar(RejillaEsp& r, int fila, int campo) {
    r.Rejilla()->setCurrentIndex(r.Celdas().index(fila - 1, campo));
    QCoreApplication::processEvents();
  }
  // Typed into the current cell, ended with Enter.
  static void Teclear(RejillaEsp& r, const QString& texto) {
    for (QChar ch : texto) {
      QWidget* w = r.EditorAbierto() ? static_cast<QWidget*>(r.EditorAbierto()) : r.Rejilla();
      QTest::keyClicks(w, QString(ch));
    }
    if (r.EditorAbierto()) QTest::keyClick(r.EditorAbierto(), Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  static QString Celda(RejillaEsp& r, int fila, int campo) { return r.Celdas().TextMatrix(fila, campo + 1); }

  std::string Lineas(const QString& id) {
    return Uno("SELECT GROUP_CONCAT(CONCAT_WS(':', Cuenta, Tercero, Concepto, Debito + 0, Credito + 0, CruzarCon, "
               "EsPrincipal) ORDER BY Asiento + 0 SEPARATOR ' ') FROM diario WHERE CodTransaccion = " +
               zbt::ado::ValorSQL(id));
  }
};

// A new line takes the third party and the concept of the line before when
// the cursor enters their empty cells; an account cell entered tells the
// grid whether the account keeps a tax base, and at what rate. The first
// line is saved as the cursor leaves it for the next.
TEST_F(RejillaComprobanteDemo, LaLineaNuevaTomaTerceroYConceptoDeLaAnteriorYLaCuentaSuBase) {
  auto v = Abrir<frmMaestroDetalles>("06.1.10");
  ASSERT_TRUE(v);
  const QString id = Encabezado(*v);
  RejillaEsp& r = *v->RejillaEsp2;
  const QString concepto = QStringLiteral("Retencion 'uno'; -- {X} [Y]");

  int fila = FilaNueva(r);
  Entrar(r, fila, kCuenta);
  EXPECT_FALSE(r.ManejaBase) << "an empty account cell has no base";
  Teclear(r, QStringLiteral("236540"));
  Entrar(r, fila, kTercero);
  Teclear(r, QStringLiteral("79555123C"));
  Entrar(r, fila, kConceptoLinea);
  Teclear(r, concepto);
  Entrar(r, fila, kDebito);
  Teclear(r, QStringLiteral("1000"));
  Entrar(r, fila, kCredito);
  Teclear(r, QStringLiteral("0"));
  Entrar(r, fila, kCuenta);
  EXPECT_TRUE(r.ManejaBase) << "236540 keeps a base";
  EXPECT_DOUBLE_EQ(r.PorcentajeBase, 0.025);

  const int primera = fila;
  fila = FilaNueva(r);
  ASSERT_GT(fila, primera);
  Entrar(r, fila, kCuenta);
  Teclear(r, QStringLiteral("110505"));
  Entrar(r, fila, kTercero);
  EXPECT_EQ(Celda(r, fila, kTercero), "79555123C");
  Entrar(r, fila, kConceptoLinea);
  EXPECT_EQ(Celda(r, fila, kConceptoLinea), concepto);
  Entrar(r, fila, kDebito);
  Teclear(r, QStringLiteral("0"));
  Entrar(r, fila, kCredito);
  Teclear(r, QStringLiteral("1000"));
  Entrar(r, fila, kCuenta);
  EXPECT_FALSE(r.ManejaBase) << "110505 keeps none";
  EXPECT_TRUE(r.Guardar(fila)) << Textos().join(" | ").toStdString();
  const std::string linea = QStringLiteral(":79555123C:%1:").arg(concepto).toStdString();
  EXPECT_EQ(Lineas(id), "236540" + linea + "1000.0000:0.0000::0 110505" + linea + "0.0000:1000.0000::0");
}

}  // namespace
