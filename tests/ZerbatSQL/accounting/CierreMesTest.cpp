// The month close as a person uses it, offscreen on a scratch company whose
// month 2403 holds a few vouchers: the four reviews pressed in order, a
// review that lists records holding the sequence on its step with the grid
// ready to open the step's correction form, the review-only mode, and the
// close itself answered No, run, and failed by the server.
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "PruebaContable.h"
#include "ZerbatSQL/accounting/frmCierreMes.h"
#include "ZerbatSQL/controls/RejillaEsp.h"

namespace {

using zbt::ui::Answer;

// A prefix: each test appends the name of the step whose review is expected to come back empty.
const QString kRevisado = QStringLiteral("No hay inconsistencias perceptibles en ");
// Folds the marks of all vouchers into one string such as "A-1=-1/-1 A-2=-1/-1", so a single
// comparison covers the table. The ORDER BY keeps it comparable between runs. A voucher with a
// NULL mark would drop out of the string, as CONCAT gives NULL and GROUP_CONCAT skips it.
const char* kMarcas =
    "SELECT GROUP_CONCAT(CONCAT(IdTransaccion, '=', PreAprobado, '/', Aprobado) ORDER BY IdTransaccion SEPARATOR ' ') "
    "FROM transacciones";

class CierreMes : public zbt::test::PruebaContable {
 protected:
  void SetUp() override {
    PruebaContable::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it is checked
    // here before the scratch company is used.
    if (IsSkipped() || HasFatalFailure()) return;
    // Two balanced vouchers of the month; the cash line of the second names
    // a customer, the receivable a customer too.
    Preparar({"INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes, Sucursal, Ok, "
              "Concepto) VALUES ('A-1', 'NC', '1', '2024-03-05', '2403', 1, -1, 'Aporte ''socio'' -- {X}'), "
              "('A-2', 'NC', '2', '2024-03-06', '2403', 1, -1, 'Venta;[X]')",
              "INSERT INTO diario (Asiento, CodTransaccion, Orden, Cuenta, Tercero, Debito, Credito) VALUES "
              "('A-1-1', 'A-1', 1, '110505', '', 1000, 0), ('A-1-2', 'A-1', 2, '310505', '', 0, 1000), "
              "('A-2-1', 'A-2', 1, '130505', 'C''1', 500, 0), ('A-2-2', 'A-2', 2, '413536', '', 0, 500)"});
    ventana_ = std::make_unique<frmCierreMes>();
    ventana_->RecibirContexto(ContextoDeSesion());
    ventana_->show();
  }
  void TearDown() override {
    // The window goes before the base class takes down the session whose context it was given.
    ventana_.reset();
    PruebaContable::TearDown();
  }

  // A real mouse click, so a disabled button would ignore it.
  void Revisar() { QTest::mouseClick(ventana_->cmdOpcion(0), Qt::LeftButton); }
  QString Caption() const { return ventana_->cmdOpcion(0)->text(); }
  // Starts at row 1, leaving out row 0, and joins columns 1 and 2 into type and identifier, as in
  // "NC|A-4". An empty list means no rows below the first.
  QStringList Filas() const {
    const CeldasRejilla& c = ventana_->RejillaDoc()->Celdas();
    QStringList out;
    for (int f = 1; f < c.Rows(); ++f) out << c.TextMatrix(f, 1) + "|" + c.TextMatrix(f, 2);
    return out;
  }

  std::unique_ptr<frmCierreMes> ventana_;
};

TEST_F(CierreMes, CuatroRevisionesVaciasLlevanAlCierre) {
  const struct {
    const char* revision;
    // Caption expected after the step's empty review. The last step has no successor, so its own
    // caption stays.
    const char* siguiente;
  } pasos[] = {{"Mes Incoherente", "Revisar Integridad  Comprobantes de Cartera"},
               {"Comprobantes de Cartera", "Revisar Integridad  Comprobantes de Contenedores"},
               {"Comprobantes de Contenedores", "Revisar Integridad  Comprobantes de Diario"},
               {"Comprobantes de Diario", "Revisar Integridad  Comprobantes de Diario"}};
  EXPECT_EQ(Caption(), "Revisar Integridad Mes Incoherente");
  for (const auto& p : pasos) {
    SCOPED_TRACE(p.revision);
    // Checked before every review, so the close is shown to stay locked until the fourth one has
    // passed.
    EXPECT_FALSE(ventana_->cmdAprobarMes()->isEnabled());
    dialogos().answer(Answer::Ok, kRevisado + p.revision);
    Revisar();
    EXPECT_EQ(Caption(), p.siguiente);
  }
  EXPECT_TRUE(ventana_->cmdAprobarMes()->isEnabled());
  // A fifth press, with all four steps reviewed, brings this message instead of another review.
  dialogos().answer(Answer::Ok, "Todo esta Ok, Ya puede PreAprobar todos los Documentos para hacer el cierre de Mes");
  Revisar();
  EXPECT_FALSE(dialogos().pending());
}

TEST_F(CierreMes, UnaRevisionConFilasSeQuedaEnSuPasoYEnlazaLaCorreccion) {
  // A third voucher without a journal line, and one dated in April but kept in March.
  Preparar({"INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes, Sucursal, Ok) VALUES "
            "('A''3', 'NC', '3', '2024-03-07', '2403', 1, 0), ('A-4', 'NC', '4', '2024-04-01', '2403', 1, -1)",
            "INSERT INTO diario (Asiento, CodTransaccion, Orden, Cuenta, Debito, Credito) VALUES "
            "('A-4-1', 'A-4', 1, '110505', 5, 0), ('A-4-2', 'A-4', 2, '310505', 0, 5)"});
  Revisar();  // step 0 lists the voucher whose month is not its date's
  EXPECT_EQ(Filas(), QStringList{"NC|A-4"});
  EXPECT_EQ(Caption(), "Revisar Integridad Mes Incoherente");
  // 31 March falls in month 2403, so the first review now finds nothing and lets the sequence move
  // on.
  ASSERT_TRUE(sql_->exec("UPDATE transacciones SET Fecha = '2024-03-31' WHERE IdTransaccion = 'A-4'"));
  dialogos().answer(Answer::Ok, kRevisado + "Mes Incoherente");
  dialogos().answer(Answer::Ok, kRevisado + "Comprobantes de Cartera");
  dialogos().answer(Answer::Ok, kRevisado + "Comprobantes de Contenedores");
  // Three presses use up the three answers; the fourth reaches the journal review, which lists
  // rows and so has no answer queued.
  for (int i = 0; i < 4; ++i) Revisar();
  // The journal review lists the voucher without lines and stays on its step.
  EXPECT_EQ(Filas(), QStringList{"NC|A'3"});
  Revisar();
  EXPECT_EQ(Filas(), QStringList{"NC|A'3"});
  EXPECT_EQ(Caption(), "Revisar Integridad  Comprobantes de Diario");
  EXPECT_FALSE(ventana_->cmdAprobarMes()->isEnabled());
  const RejillaEsp& g = *ventana_->RejillaDoc();
  EXPECT_EQ(g.FormLink, "04_09");
  EXPECT_EQ(g.IdxLink, 2);
  EXPECT_EQ(g.ModoLink, 2);
  EXPECT_EQ(g.CampoComprobante, "TipoComprobante");
  EXPECT_EQ(g.Modo, 1);
  // Joined with ||, so one permission left on is enough to fail.
  EXPECT_FALSE(g.SePuedeInsertar || g.SePuedeActualizar || g.SePuedeEliminar);
  EXPECT_FALSE(dialogos().pending());

  // Review only: the same list opens nothing.
  ventana_->chkSR()->click();
  Revisar();
  EXPECT_EQ(ventana_->RejillaDoc()->FormLink, "");
}

TEST_F(CierreMes, SoloRevisarRecorreLosPasosSinOfrecerElCierre) {
  ventana_->chkSR()->click();
  EXPECT_TRUE(ventana_->cmdMas()->isEnabled() && ventana_->cmdMenos()->isEnabled());
  // Going back from step 0 must stay at 0, and five steps forward must stop at 3, the last.
  ventana_->cmdMenos()->click();
  EXPECT_EQ(ventana_->PasoActual, 0);
  for (int i = 0; i < 5; ++i) ventana_->cmdMas()->click();
  EXPECT_EQ(ventana_->PasoActual, 3);
  EXPECT_EQ(Caption(), "Revisar Integridad  Comprobantes de Diario");
  dialogos().answer(Answer::Ok, kRevisado + "Comprobantes de Diario");
  Revisar();
  EXPECT_TRUE(ventana_->PasoRevision[3].Revisado);
  EXPECT_EQ(ventana_->PasoActual, 3);
  // One step marked as reviewed does not unlock the close while the others are pending.
  EXPECT_FALSE(ventana_->cmdAprobarMes()->isEnabled());
  // Two steps back from 3 lead to step 1, Cartera. Its empty review then advances to step 2, which
  // is left unreviewed.
  ventana_->cmdMenos()->click();
  ventana_->cmdMenos()->click();
  dialogos().answer(Answer::Ok, kRevisado + "Comprobantes de Cartera");
  Revisar();
  EXPECT_EQ(Caption(), "Revisar Integridad  Comprobantes de Contenedores");
  EXPECT_FALSE(ventana_->cmdAprobarMes()->isEnabled());

  // Cleared: back to step 0; the steps reviewed by hand are skipped.
  ventana_->chkSR()->click();
  EXPECT_EQ(ventana_->PasoActual, 0);
  // The comparison is case-sensitive: "integridad" is in lower case here, unlike in the caption
  // the window opens with.
  EXPECT_EQ(Caption(), "Revisar integridad Mes Incoherente");
  EXPECT_FALSE(ventana_->cmdMas()->isEnabled() || ventana_->cmdMenos()->isEnabled());
  // Steps 1 and 3 are already marked, so only 0 and 2 are reviewed. The third press finds nothing
  // left, gives the final message and enables the close.
  dialogos().answer(Answer::Ok, kRevisado + "Mes Incoherente");
  dialogos().answer(Answer::Ok, kRevisado + "Comprobantes de Contenedores");
  dialogos().answer(Answer::Ok, "Todo esta Ok");
  Revisar();
  Revisar();
  EXPECT_FALSE(ventana_->cmdAprobarMes()->isEnabled());
  Revisar();
  EXPECT_TRUE(ventana_->cmdAprobarMes()->isEnabled());
  EXPECT_FALSE(dialogos().pending());
}

TEST_F(CierreMes, ElCierreSePreguntaYCorreTodoONada) {
  const QString advertencia = "Si PreAprueba todas las transacciones del Mes 2403 No podra hacer ninguna modificacion";
  const QString antes = sql_->scalar(kMarcas).value_or("");
  dialogos().answer(Answer::No, advertencia);
  // The handler is called directly because no review has been run here and the button is still
  // disabled; a click would do nothing.
  ventana_->cmdAprobarMes_Click();
  EXPECT_EQ(sql_->scalar(kMarcas), antes);

  // Makes the server refuse any new balance row, so the close fails partway. The marks must then
  // equal those taken before, and no balance may remain.
  ASSERT_TRUE(sql_->exec("CREATE TRIGGER falla BEFORE INSERT ON saldos FOR EACH ROW SIGNAL SQLSTATE '45000'"));
  dialogos().answer(Answer::Yes, advertencia);
  dialogos().answer(Answer::Ok, "No se pudo PreAprobar el dia 15/03/2024. Consulte a Soporte Tecnico");
  ventana_->cmdAprobarMes_Click();
  EXPECT_EQ(sql_->scalar(kMarcas), antes);
  EXPECT_TRUE(sql_->rows("SELECT * FROM saldos").isEmpty());
  ASSERT_TRUE(sql_->exec("DROP TRIGGER falla"));

  // The same window closes the month once the trigger is gone, so the failed attempt leaves
  // nothing that blocks a retry.
  dialogos().answer(Answer::Yes, advertencia);
  dialogos().answer(Answer::Ok, "Se han PreAprobado correctamente los Documentos del Mes << 2403 >>");
  ventana_->cmdAprobarMes_Click();
  // The close sets both marks to -1, the approved one as well as the pre-approved one.
  EXPECT_EQ(sql_->scalar(kMarcas), "A-1=-1/-1 A-2=-1/-1");
  // One balance per account, from the two vouchers: 1000 debited to 110505 and credited to 310505,
  // 500 debited to 130505 and credited to 413536.
  EXPECT_EQ(sql_->rows("SELECT Cuenta, DebitoPAP, CreditoPAP FROM saldos WHERE Mes = '2403' ORDER BY 1"),
            (QStringList{"110505|1000.0000|0.0000", "130505|500.0000|0.0000", "310505|0.0000|1000.0000",
                         "413536|0.0000|500.0000"}));
  EXPECT_FALSE(dialogos().pending());
}

}  // namespace
