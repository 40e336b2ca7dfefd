// The entry rules of the voucher lines grid on the demo company's
// "Comprobantes Contables" window, opened as the launcher opens it: a new
// line takes the third party and the concept of the line before, and an
// account cell entered tells its tax base. Lines are typed cell by cell and
// read back with the test's own SQL. Where the demo's own definition has no
// column of a rule (a lookup over a named view, a value recovered from the
// picked row, the receivables check of a CRUZARCON column), a copy of it
// with that column changed is opened in its place, as an installation's own
// copy would be.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "DefinicionDemo.h"
#include "ListaModal.h"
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
    v.Botones->cmdBD_Click(ComandoBarra::Nuevo);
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
  // The cursor into a cell and a text typed there.
  static void Poner(RejillaEsp& r, int fila, int campo, const QString& texto) {
    Entrar(r, fila, campo);
    Teclear(r, texto);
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
  Poner(r, fila, kTercero, QStringLiteral("79555123C"));
  Poner(r, fila, kConceptoLinea, concepto);
  Poner(r, fila, kDebito, QStringLiteral("1000"));
  Poner(r, fila, kCredito, QStringLiteral("0"));
  Entrar(r, fila, kCuenta);
  EXPECT_TRUE(r.ManejaBase) << "236540 keeps a base";
  EXPECT_EQ(r.PorcentajeBase.toString(), "0.025");

  // Leaving the line saves it: its account keeps a base, asked and checked
  // against the amount (40000 at 2.5% is the 1000 typed).
  dialogos().type(QStringLiteral("40000"), QStringLiteral("BaseDigitada")).answer(Answer::Yes, QStringLiteral("¿Acepta estos valores?"));
  const int primera = fila;
  fila = FilaNueva(r);
  ASSERT_GT(fila, primera);
  Poner(r, fila, kCuenta, QStringLiteral("110505"));
  Entrar(r, fila, kTercero);
  EXPECT_EQ(Celda(r, fila, kTercero), "79555123C");
  Entrar(r, fila, kConceptoLinea);
  EXPECT_EQ(Celda(r, fila, kConceptoLinea), concepto);
  Poner(r, fila, kDebito, QStringLiteral("0"));
  Poner(r, fila, kCredito, QStringLiteral("1000"));
  Entrar(r, fila, kCuenta);
  EXPECT_FALSE(r.ManejaBase) << "110505 keeps none";
  EXPECT_TRUE(r.Guardar(fila)) << Textos().join(" | ").toStdString();
  const std::string linea = QStringLiteral(":79555123C:%1:").arg(concepto).toStdString();
  EXPECT_EQ(Lineas(id), "236540" + linea + "1000.0000:0.0000::0 110505" + linea + "0.0000:1000.0000::0");
}

// A lookup column over a named view lists the view's rows, and a column that
// recovers a value takes it from the row picked there when the cursor enters it.
TEST_F(RejillaComprobanteDemo, UnaListaDeVistaYUnValorRecuperadoDeLaFilaEscogida) {
  auto v = AbrirCopia<frmMaestroDetalles>(zbt::test::DefinicionCambiada(
      "06", "C0610",
      {{"[SECCION2]", "Cuenta", {{"B_TipoOrigen", "VISTA"}, {"B_SQL", "06PUC"}, {"B_ForzarLista", "1"}}},
       {"[SECCION2]", "Concepto", {{"FormaGenerar", "Recuperar"}, {"B_SQL", "Cuenta-Descripcion"}}}}),
      "C0610");
  ASSERT_TRUE(v);
  const QString id = Encabezado(*v);
  RejillaEsp& r = *v->RejillaEsp2;
  const int fila = FilaNueva(r);
  Entrar(r, fila, kCuenta);
  Teclear(r, QStringLiteral("1105"));
  // Not in the list: the forced list opens on the view's rows, and the pick moves on.
  {
    auto lista = zbt::test::ElegirEnLista(0);
    Entrar(r, fila, kTercero);
    const zbt::test::ListaVista& vista = lista.vista();
    ASSERT_TRUE(vista.mostrada);
    EXPECT_TRUE(vista.sql.contains(QStringLiteral("LEFT JOIN subcuentas"))) << vista.sql.toStdString();
    EXPECT_EQ(vista.filas.value(0).mid(0, 2).join('|'), "110505|CAJA GENERAL");
  }
  EXPECT_EQ(Celda(r, fila, kCuenta), "110505");
  Teclear(r, QStringLiteral("79555123C"));
  Entrar(r, fila, kConceptoLinea);
  EXPECT_EQ(Celda(r, fila, kConceptoLinea), "CAJA GENERAL") << "recovered from the picked row";
  Entrar(r, fila, kDebito);
  Teclear(r, QStringLiteral("5"));
  EXPECT_TRUE(r.Guardar(fila)) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Lineas(id), "110505:79555123C:CAJA GENERAL:5.0000:0.0000::0");
}

// A CRUZARCON column checks the receivables of the row's account and third
// party: an account without opening balances clears the cross reference;
// "!" on a receivables account asks to mark the line as the principal one; a
// third party without a balance is told so and the cursor goes back to it;
// one with a balance picks the document to cross with.
TEST_F(RejillaComprobanteDemo, LaColumnaCruzarConRevisaLaCarteraDelTercero) {
  // A receivable of the customer 43222111C, open by 250,000.
  Preparar({"INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes, Sucursal, Concepto, Ok) "
            "VALUES ('CXC-1', 'NC', '1-900', NOW(), DATE_FORMAT(NOW(), '%y%m'), 1, 'Factura ''A''', -1)",
            "INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Tercero, Debito, Credito) VALUES "
            "('CXC-1', 'FA-1', '130505', '43222111C', 250000, 0), ('CXC-1', 'FA-2', '413536', '43222111C', 0, 250000)"});
  // The account first (the rule reads it there) and the cross reference column.
  const QString sql =
      "SELECT Cuenta, CodTransaccion, Asiento, Tercero, CruzarCon, Debito, Credito, EsPrincipal FROM diario "
      "WHERE CodTransaccion = @IdRS ORDER BY Orden, Asiento";
  QString texto = zbt::test::DefinicionCambiada("06", "C0610", {}, {{"[SECCION2]", "SQL", sql}});
  const QString cuentaLinea = QStringLiteral(
      "Cmp0 = 0 ¬ Cuenta ¬ Cuenta ¬ 1200 ¬ diario ¬ Cuenta ¬ Texto ¬ Index ¬ Escoger ¬ SQL ¬ SELECT Codigo, Descripcion FROM "
      "puc WHERE Resumen = 0 ORDER BY Codigo ¬ 0 ¬ 1000; 3500 ¬ 2 ¬ 0\r\n"
      "Cmp1 = 1 ¬ CodTransaccion ¬ Transacción ¬ 0 ¬ diario ¬ CodTransaccion ¬ Texto ¬ Relacion ¬ Auto ¬  ¬  ¬ 0 ¬  ¬ 0 ¬ 0\r\n"
      "Cmp2 = 2 ¬ Asiento ¬ Asiento ¬ 0 ¬ diario ¬ Asiento ¬ Texto ¬ NuevoIt ¬ Auto ¬  ¬  ¬ 0 ¬  ¬ 0 ¬ 0\r\n"
      "Cmp3 = 3 ¬ Tercero ¬ Tercero ¬ 1500 ¬ diario ¬ Tercero ¬ Texto ¬ Index ¬ Digitar ¬  ¬  ¬ 0 ¬  ¬ 0 ¬ 0\r\n"
      "Cmp4 = 4 ¬ CruzarCon ¬ Cruzar con ¬ 1500 ¬ diario ¬ CruzarCon ¬ Texto ¬ Index ¬ Escoger ¬ SQL ¬ SELECT IdCartera, "
      "SUM(Debito - Credito) AS Saldo FROM cartera_doc WHERE (Cuenta = |1|) AND (Tercero = |4|) GROUP BY IdCartera ¬ 0 ¬ "
      "1500; 1500 ¬ 2 ¬ 0\r\n"
      "Cmp5 = 5 ¬ Debito ¬ Débito ¬ 1500 ¬ diario ¬ Debito ¬ Numero ¬ Index ¬ Digitar ¬  ¬  ¬ 0 ¬  ¬ 0 ¬ 0\r\n"
      "Cmp6 = 6 ¬ Credito ¬ Crédito ¬ 1500 ¬ diario ¬ Credito ¬ Numero ¬ Index ¬ Digitar ¬  ¬  ¬ 0 ¬  ¬ 0 ¬ 0\r\n"
      "Cmp7 = 7 ¬ EsPrincipal ¬ Principal ¬ 0 ¬ diario ¬ EsPrincipal ¬ Numero ¬ Index ¬ Auto ¬  ¬  ¬ 0 ¬  ¬ 0 ¬ 0\r\n");
  // The detail section's fields, in the order of its statement.
  const qsizetype desde = texto.indexOf(QStringLiteral("DefCmp"), texto.indexOf(QStringLiteral("[SECCION2]")));
  const qsizetype hasta = texto.indexOf(QStringLiteral("[FINSECCION]"), desde);
  ASSERT_GT(desde, 0);
  texto.replace(desde, hasta - desde,
                QStringLiteral("DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ AnchoCmp ¬ Tabla ¬ Campo ¬ Tipo ¬ Origen ¬ FormaGenerar ¬ "
                               "B_TipoOrigen ¬ B_SQL ¬ B_IdCampoDep ¬ B_AnchoColumnas ¬ B_CantCampos ¬ B_ForzarLista\r\n") +
                    cuentaLinea);
  auto v = AbrirCopia<frmMaestroDetalles>(texto, "C0610");
  ASSERT_TRUE(v);
  const QString id = Encabezado(*v);
  RejillaEsp& r = *v->RejillaEsp2;
  enum { cCuenta = 0, cTercero = 3, cCruzar = 4, cDebito = 5, cCredito = 6 };
  const auto linea = [&](const QString& cuenta, const QString& tercero) {
    const int fila = FilaNueva(r);
    Entrar(r, fila, cCuenta);
    Teclear(r, cuenta);
    Entrar(r, fila, cTercero);
    Teclear(r, tercero);
    Entrar(r, fila, cCruzar);
    return fila;
  };

  // An account without opening balances: whatever is typed, nothing to cross.
  int fila = linea(QStringLiteral("110505"), QStringLiteral("43222111C"));
  Teclear(r, QStringLiteral("FA-9"));
  Entrar(r, fila, cDebito);
  bool hay = false;
  EXPECT_EQ(r.Field(QStringLiteral("CruzarCon"), hay).toString(), "");
  EXPECT_TRUE(hay);
  Teclear(r, QStringLiteral("100"));
  Entrar(r, fila, cCredito);
  Teclear(r, QStringLiteral("0"));
  EXPECT_TRUE(r.Guardar(fila)) << Textos().join(" | ").toStdString();

  // "!" on a receivables account: marked as the principal line, which opens
  // an open item on the account's own side (the section has no term column).
  fila = linea(QStringLiteral("130505"), QStringLiteral("43222111C"));
  Teclear(r, QStringLiteral("!"));
  dialogos().answer(Answer::Yes, QString::fromUtf8("¿Desea marcar este Asiento como Principal?"));
  Entrar(r, fila, cDebito);
  EXPECT_EQ(dialogos().prompts().last().title, "ZerbatSQL Cartera");
  Teclear(r, QStringLiteral("100"));
  Entrar(r, fila, cCredito);
  Teclear(r, QStringLiteral("0"));
  dialogos().answer(Answer::Ok, QStringLiteral("Falta el campo << Plazo >> en la Configuración del SubFormulario"));
  EXPECT_TRUE(r.Guardar(fila)) << Textos().join(" | ").toStdString();

  // A third party with nothing owed: told, and the cursor goes back to the third party.
  fila = linea(QStringLiteral("130505"), QStringLiteral("79555123C"));
  Teclear(r, QStringLiteral("X"));
  dialogos().answer(Answer::Ok, QStringLiteral("Este Cliente no tiene Saldos en Cartera, Asegurese de haber escogido el "
                                               "cliente Correcto"));
  Entrar(r, fila, cCredito);
  EXPECT_EQ(r.Rejilla()->currentIndex().column(), cTercero) << "back on the third party";
  Entrar(r, fila, cTercero);
  Teclear(r, QStringLiteral("43222111C"));
  Entrar(r, fila, cCruzar);
  // One with a balance: the document is picked from the open ones.
  {
    auto lista = zbt::test::ElegirEnLista(0);
    Teclear(r, QStringLiteral("F"));
    Entrar(r, fila, cCredito);
    ASSERT_TRUE(lista.vista().mostrada);
    EXPECT_EQ(lista.vista().filas, (QList<QStringList>{{"FA-1", "250000"}}));
  }
  EXPECT_EQ(Celda(r, fila, cCruzar), "FA-1");
  Teclear(r, QStringLiteral("250000"));
  Entrar(r, fila, cDebito);
  Teclear(r, QStringLiteral("0"));
  EXPECT_TRUE(r.Guardar(fila)) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Uno("SELECT GROUP_CONCAT(CONCAT_WS(':', Cuenta, Tercero, CruzarCon, EsPrincipal, Debito + 0, Credito + 0) "
                "ORDER BY Asiento + 0 SEPARATOR ' ') FROM diario WHERE CodTransaccion = " + zbt::ado::ValorSQL(id)),
            "110505:43222111C:0:100.0000:0.0000 130505:43222111C:-1:100.0000:0.0000 "
            "130505:43222111C:FA-1:0:0.0000:250000.0000");
}

}  // namespace
