// The master-detail windows of the demo company typed into as a person does
// it: the accounting voucher, its header and its lines typed cell by cell
// with Tab, and the users window. The lines as they reach the journal, the
// account checked against the chart, the totals the window shows, the
// question before typed lines are thrown away, and never a word of the
// server's English on screen.
#include "Digitacion.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"

using zbt::test::Digitacion;
using namespace zbt::test;
using zbt::ui::Answer;

namespace {

// Header fields and detail columns of the voucher definition, by position.
enum { kDocumento = 1, kFecha = 4, kConcepto = 7 };
enum { kCuenta = 2, kTercero = 3, kConceptoLinea = 4, kDebito = 5, kCredito = 6 };

class ComprobanteDigitado : public Digitacion {
 protected:
  QString etiqueta() const override { return QStringLiteral("dgc"); }

  // A click on a cell of the lines grid (row from 1, as the grid counts).
  static void ClicCelda(RejillaEsp& r, int fila, int columna) {
    QTableView* t = r.Rejilla();
    const QModelIndex i = r.Celdas().index(fila - 1, columna);
    t->scrollTo(i);
    Clic(t->viewport(), t->visualRect(i).center());
  }
  static int UltimaFila(RejillaEsp& r) { return r.Celdas().Rows() - 1; }
  std::string Lineas(const QString& id) {
    return Uno("SELECT IFNULL(GROUP_CONCAT(CONCAT_WS(':', Cuenta, IFNULL(Tercero, ''), IFNULL(Concepto, ''), Debito + 0, "
               "Credito + 0) ORDER BY Asiento + 0 SEPARATOR ' '), '') FROM diario WHERE CodTransaccion = " +
               zbt::ado::ValorSQL(id));
  }
  static QString Caja(frmMaestroDetalles& v, int i) { return v.TxtST()(i).txtCampo()->text(); }
  // A debit line typed with Tab from its account cell, the third party
  // left empty: the forced list of third parties opens as the line is left,
  // and its first row is picked.
  static void LineaDeDebito(const char* cuenta, const char* concepto, const char* debito) {
    Escribir(cuenta);
    Tecla(Qt::Key_Tab);
    Tecla(Qt::Key_Tab);
    Escribir(concepto);
    Tecla(Qt::Key_Tab);
    Escribir(debito);
    Tecla(Qt::Key_Tab);
    auto lista = ElegirEnLista(0);
    Tecla(Qt::Key_Tab);
    EXPECT_TRUE(lista.vista().mostrada);
  }
  QString Hoy() const { return SesionActual().FechaPrograma.toString(QStringLiteral("dd/MM/yyyy")); }

  // A new voucher: "Nuevo", today's date (the cursor starts in the date),
  // the concept, then a click on the grid's new row, which saves the header
  // as the grid takes the cursor. Its key, "" when the header was not saved.
  QString Encabezado(frmMaestroDetalles& v, const QString& concepto) {
    Pulsar(*v.Botones, ComandoBarra::Nuevo);
    Hacer(v, {Hoy(), "@7", concepto});
    ClicCelda(*v.RejillaEsp2, UltimaFila(*v.RejillaEsp2), kCuenta);
    EXPECT_TRUE(v.Botones->EsEditado()) << Textos().join(" | ").toStdString();
    return v.Botones->EsEditado() ? v.campo(kDocumento).txtCampo()->text() : QString();
  }
};

TEST_F(ComprobanteDigitado, LasLineasSeDigitanConTabYSeGuardanComoSeDigitaron) {
  auto v = AbrirActiva<frmMaestroDetalles>("06.1.10");
  ASSERT_TRUE(v);
  RejillaEsp& r = *v->RejillaEsp2;
  const QString id = Encabezado(*v, "PAGO 'ARRIENDO' {X} [Y]; --");
  ASSERT_FALSE(id.isEmpty());

  // Account, no third party, concept, a debit and the credit left empty:
  // the empty amount is the column's zero, not the server's refusal. The
  // third party's list is forced, so the line's check asks for one as the
  // line is saved.
  const std::string tercero = Uno("SELECT IdTercero FROM terceros ORDER BY Nombre LIMIT 1");
  LineaDeDebito("510506", "ARRIENDO 'LOCAL' 1; --", "1500000");
  EXPECT_EQ(Lineas(id), "510506:" + tercero + ":ARRIENDO 'LOCAL' 1; --:1500000.0000:0.0000");

  // An account that is not in the chart: the whole chart opens and the
  // account picked takes the cell. A list closed with nothing picked keeps
  // the cursor on the cell, and the keys typed next go into that cell.
  const int cajaGeneral = std::stoi(Uno("SELECT COUNT(*) FROM puc WHERE Resumen = 0 AND Codigo < '110505'"));
  ClicCelda(r, UltimaFila(r), kCuenta);
  const int segunda = r.Row();
  Escribir("999999");
  {
    auto lista = ElegirEnLista(-1);
    Tecla(Qt::Key_Tab);
    EXPECT_TRUE(lista.vista().mostrada);
  }
  EXPECT_EQ(r.Row(), segunda);
  EXPECT_EQ(r.Col(), kCuenta + 1);
  Escribir("999998");
  EXPECT_EQ(r.EditorAbierto() ? r.EditorAbierto()->text() : QString(), "999998") << "typing goes into the current cell";
  {
    auto lista = ElegirEnLista(cajaGeneral);
    Tecla(Qt::Key_Tab);
    EXPECT_TRUE(lista.vista().mostrada);
  }
  EXPECT_EQ(r.Celdas().TextMatrix(segunda, kCuenta + 1), "110505");
  // A third party that is none opens the list of third parties.
  Escribir("NADIE");
  {
    auto lista = ElegirEnLista(0);
    Tecla(Qt::Key_Tab);
    EXPECT_TRUE(lista.vista().mostrada);
  }
  Tecla(Qt::Key_Tab);
  Tecla(Qt::Key_Tab);
  Escribir("1500000");
  Tecla(Qt::Key_Tab);
  // The concept of the line before comes along into the empty concept cell.
  EXPECT_EQ(Lineas(id), "510506:" + tercero + ":ARRIENDO 'LOCAL' 1; --:1500000.0000:0.0000 110505:" + tercero +
                            ":ARRIENDO 'LOCAL' 1; --:0.0000:1500000.0000");

  // The window shows the totals of its lines and their difference.
  EXPECT_EQ(Caja(*v, 0), "1,500,000.00");
  EXPECT_EQ(Caja(*v, 1), "1,500,000.00");
  EXPECT_EQ(Caja(*v, 2), "0.00");

  // "Guardar" with the cursor on the empty new row asks nothing.
  ClicCelda(r, UltimaFila(r), kCuenta);
  Pulsar(*v->Botones, ComandoBarra::Guardar);
  EXPECT_FALSE(v->Botones->EsEditado()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Uno("SELECT Ok FROM transacciones WHERE IdTransaccion = " + zbt::ado::ValorSQL(id)), "-1");
  EXPECT_EQ(Uno("SELECT Concepto FROM transacciones WHERE IdTransaccion = " + zbt::ado::ValorSQL(id)),
            "PAGO 'ARRIENDO' {X} [Y]; --");
  SinIngles();
}

// "Guardar" pressed while the last amount of a line is still being typed:
// the line is written with that amount, its forced third party asked for as
// leaving the line asks, and the voucher, balanced by it, is saved.
TEST_F(ComprobanteDigitado, LaLineaQueSeDigitaEntraEnElGuardar) {
  auto v = AbrirActiva<frmMaestroDetalles>("06.1.10");
  ASSERT_TRUE(v);
  RejillaEsp& r = *v->RejillaEsp2;
  const QString id = Encabezado(*v, "CIERRE 'CAJA' {X}");
  ASSERT_FALSE(id.isEmpty());
  const std::string tercero = Uno("SELECT IdTercero FROM terceros ORDER BY Nombre LIMIT 1");
  LineaDeDebito("510506", "LINEA 'UNO'; --", "250000");
  ClicCelda(r, UltimaFila(r), kCuenta);
  Escribir("110505");
  for (int i = 0; i < 4; ++i) Tecla(Qt::Key_Tab);
  Escribir("250000");
  ASSERT_TRUE(r.EditorAbierto()) << "the credit is being typed";
  {
    auto lista = ElegirEnLista(0);
    Pulsar(*v->Botones, ComandoBarra::Guardar);
    EXPECT_TRUE(lista.vista().mostrada);
  }
  EXPECT_EQ(Lineas(id), "510506:" + tercero + ":LINEA 'UNO'; --:250000.0000:0.0000 110505:" + tercero +
                            ":LINEA 'UNO'; --:0.0000:250000.0000");
  EXPECT_FALSE(v->Botones->EsEditado()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Uno("SELECT Ok FROM transacciones WHERE IdTransaccion = " + zbt::ado::ValorSQL(id)), "-1");
  SinIngles();
}

// Esc with a line typed and not stored asks first; "No" keeps the line and
// the cursor in it, "Sí" cancels. The date shows as the field's format gives
// it while the voucher is edited.
TEST_F(ComprobanteDigitado, EscapeConLineasEscritasPreguntaAntesDeDescartarlas) {
  auto v = AbrirActiva<frmMaestroDetalles>("06.1.10");
  ASSERT_TRUE(v);
  RejillaEsp& r = *v->RejillaEsp2;
  const QString id = Encabezado(*v, "ESCAPE");
  ASSERT_FALSE(id.isEmpty());
  // The stored date, back in its field while the voucher is edited.
  Clic(v->campo(kFecha).txtCampo());
  EXPECT_EQ(v->campo(kFecha).txtCampo()->text(), Hoy());

  ClicCelda(r, UltimaFila(r), kCuenta);
  const int fila = r.Row();
  Escribir("110505");
  Tecla(Qt::Key_Return);
  ASSERT_TRUE(r.FilaModificada());
  dialogos().answer(Answer::No, QString::fromUtf8("¿Descartar las líneas escritas?"));
  Tecla(Qt::Key_Escape);
  EXPECT_TRUE(v->Botones->EsEditado());
  EXPECT_EQ(r.Row(), fila);
  EXPECT_EQ(r.Celdas().TextMatrix(fila, kCuenta + 1), "110505");
  EXPECT_EQ(Foco(), r.Rejilla());
  // Discarded: nothing of the line is written; the voucher without lines is
  // told as temporary.
  dialogos().answer(Answer::Yes, QString::fromUtf8("¿Descartar las líneas escritas?"));
  dialogos().answer(Answer::Ok, QStringLiteral("TRANSACION TEMPORAL"));
  Tecla(Qt::Key_Escape);
  EXPECT_FALSE(v->Botones->EsEditado());
  EXPECT_EQ(Lineas(id), "");
  SinIngles();
}

// The users window: a user typed field by field, his level from its list.
TEST_F(ComprobanteDigitado, UnUsuarioSeDigitaCampoACampo) {
  Programa().ADOUsuarios = std::make_shared<zbt::ado::ZbtADO>();
  ASSERT_TRUE(zbt::test::Conectar(*Programa().ADOUsuarios, *server_, QStringLiteral("mysql")));
  auto v = AbrirActiva<frmMaestroDetalles>("12.2.20");
  ASSERT_TRUE(v);
  Pulsar(*v->Botones, ComandoBarra::Nuevo);
  Hacer(*v, {"@0", "pedro'1", "\t", "PEDRO 'JEFE' [X]", "\t", "cl'a;--{X}", "\t", "1", "\t", "BODEGA; --", "\t", "0"});
  Pulsar(*v->Botones, ComandoBarra::Guardar);
  EXPECT_FALSE(v->Botones->EsNuevo()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', Nombre, Nivel, GrupoUser, Puesto, Password = PASSWORD('cl''a;--{X}')) "
                "FROM usuarios WHERE IdUsuario = 'pedro''1'"),
            "PEDRO 'JEFE' [X]|1|BODEGA; --|0|1");
  SinIngles();
}

}  // namespace
