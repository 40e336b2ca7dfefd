// The approval dialog on a posted day, as the windows open it with Ctrl+F5:
// an entry document, an exit document and a ledger transaction approved and
// reverted through the approval scripts (flags, account sums and stock sums
// read back with the test's own SQL), a quotation approved by one statement,
// annulments with the note history, the synchronisation requests, and runs
// that fail midway leaving everything as it was.
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <thread>

#include "CerrojoPrueba.h"
#include "PruebaDia.h"
#include "ZerbatSQL/accounting/dlgAP.h"
#include "ZerbatSQL/sesion/DialogoAutorizacion.h"
#include "libs/ZbtBasic/ZbtParametros.h"

namespace {

using zbt::ui::Answer;

// Approves, reverts and annuls the records of a posted day through the real dialog, then reads the
// database with separate SQL. The queries come in pairs: one recomputes the sums from the entry or
// item lines, the other reads the stored sums, and both must give the same rows. A test opens the
// dialog on a table, key column and key value, queues the answers to the messages it expects, and
// only then presses a button, because the messages appear during the press. The authorisation is
// answered by a function installed for the test, fed from a list of motives.
const char* kSaldosEsperados =
    "SELECT d.Cuenta, CAST(SUM(d.Debito) AS DECIMAL(19,4)), CAST(SUM(d.Credito) AS DECIMAL(19,4)), "
    "CAST(SUM(d.Debito * d.Cambio) AS DECIMAL(19,4)), CAST(SUM(d.Credito * d.Cambio) AS DECIMAL(19,4)) "
    "FROM diario d JOIN transacciones t ON t.IdTransaccion = d.CodTransaccion "
    "WHERE t.Sucursal = 1 AND t.Mes = '2403' AND t.PreAprobado <> 0 "
    "GROUP BY d.Cuenta HAVING SUM(ABS(d.Debito)) + SUM(ABS(d.Credito)) <> 0 ORDER BY 1";
// The stored side of the pair, with its columns in the same order: debit, credit, then both
// multiplied by Cambio. A debit of 100 at a Cambio of 2 must appear as 100 and 200. Both queries
// sort by account, so the lists can be compared row by row.
const char* kSaldos =
    "SELECT Cuenta, DebitoPAP, CreditoPAP, DebitosPAP, CreditosPAP FROM saldos WHERE Sucursal = 1 AND Mes = '2403' "
    "ORDER BY 1";
// The pre-approved stock movement per point and product, by the rules of each document type.
const char* kExistenciasEsperadas =
    "SELECT m.Puesto, m.CodProducto, CAST(SUM(m.e) AS DECIMAL(19,4)), CAST(SUM(m.s) AS DECIMAL(19,4)) FROM ("
    " SELECT d.Puesto, i.CodProducto, IF(c.ManejaKardex = 0, 0, IF(c.ManejaPendientes <> 0 OR c.DisminuyePendientes <> 0,"
    "  i.Recibido, i.Cant)) e, 0 s FROM itemsentradas i JOIN documentosentrada d ON d.IdDocEnt = i.DocRelacionado"
    "  JOIN comprobantes c ON c.IdComprobante = d.TipoDocumento WHERE d.Mes = '2403' AND d.PreAprobado <> 0"
    " UNION ALL SELECT d.Puesto, i.CodProducto, 0, IF(c.ManejaKardex = 0, 0, IF(c.ManejaPendientes <> 0 OR "
    "  c.DisminuyePendientes <> 0, i.Entregado, i.Cant)) FROM itemssalidas i JOIN documentossalida d"
    "  ON d.IdDocSal = i.DocRelacionado JOIN comprobantes c ON c.IdComprobante = d.TipoDocumento"
    "  WHERE d.Mes = '2403' AND d.PreAprobado <> 0) m GROUP BY 1, 2 HAVING SUM(m.e) <> 0 OR SUM(m.s) <> 0 ORDER BY 1, 2";
// Rows with neither entries nor exits are left out here and in the recomputed query, so a row of
// zeros doesn't count as a difference. On the recomputed side a type without ManejaKardex adds
// nothing, and one that handles or reduces pending amounts counts what was received or delivered:
// an entry item with Cant 10 and Recibido 4 counts as 4, not 10.
const char* kExistencias =
    "SELECT Puesto, CodProducto, CAST(EntPAP AS DECIMAL(19,4)), CAST(SalPAP AS DECIMAL(19,4)) FROM existencias "
    "WHERE Mes = '2403' AND (EntPAP <> 0 OR SalPAP <> 0) ORDER BY 1, 2";

// Adds to the posted day a session user, an automatic answer to the authorisation dialog and the
// helpers that open the dialog and read its effects.
class AprobacionRegistro : public zbt::test::PruebaDia {
 protected:
  void SetUp() override {
    PruebaDia::SetUp();
    // A skip or failure in the base ends only the base's SetUp; without this return the posting
    // below would run on a fixture that isn't ready.
    if (IsSkipped() || HasFatalFailure()) return;
    ContabilizarElDia();
    SesionActual().NivelUsuario = 5;
    // This name goes into the annulment notes and the synchronisation requests; the authorising
    // user set further down goes into AnuladoPor.
    SesionActual().UsuarioActivo = QStringLiteral("CONTADOR");
    // An empty motive list means that the user cancels. Otherwise the first motive is taken and
    // the login succeeds, so a test can tell from the list whether the authorisation was asked.
    InstalarDialogoAutorizar([this](SolicitudAutorizacion& s) {
      if (motivos_.isEmpty()) {
        s.LoginSucceeded = 0;  // cancelled
        return;
      }
      // Not each request need carry parameters; without them no motive is used up.
      if (s.Parametros) s.Parametros->Item(QStringLiteral("Motivo")).setValor(motivos_.takeFirst());
      s.txtUserName = QStringLiteral("SUPERVISOR");
      s.LoginSucceeded = -1;
    });
  }
  void TearDown() override {
    // The installed function holds this fixture's address, so it is removed before the fixture
    // goes away.
    InstalarDialogoAutorizar({});
    PruebaDia::TearDown();
  }

  // The dialog as an opener leaves it, loaded.
  std::unique_ptr<dlgAP> Abrir(const QString& tabla, const QString& campo, const QString& llave) {
    // The context and the three properties come before Cargar, which works from them to set the
    // buttons. The caller owns the dialog; in a chained call it lives until the end of that
    // statement.
    auto d = std::make_unique<dlgAP>();
    d->RecibirContexto(ContextoDeSesion());
    d->setProperty("TablaPrincipal", tabla);
    d->setProperty("CampoLlave", campo);
    d->setProperty("VrCampoLlave", llave);
    d->Cargar();
    return d;
  }
  // The enabled buttons, in the dialog's order.
  static QString Habilitados(const dlgAP& d) {
    // Gives the object names separated by spaces, or an empty text when no button is enabled, so
    // one comparison checks enabled and disabled buttons together.
    QStringList b;
    for (QPushButton* p : {d.cmdAprobar(), d.cmdDesaprobar(), d.cmdAnular(0), d.cmdAnular(1), d.cmdEDS(0), d.cmdEDS(1),
                           d.cmdEDS(2), d.cmdEDS(3)})
      if (p->isEnabled()) b << p->objectName();
    return b.join(' ');
  }
  QString Marcas(const QString& tabla, const QString& campo, const QString& llave) {
    // Answers PreAprobado/Aprobado, with null read as 0: "-1/-1" is fully approved, "0/0"
    // untouched, and "-" means that no such row exists.
    return sql_->scalar(QString("SELECT CONCAT(IFNULL(PreAprobado, 0), '/', IFNULL(Aprobado, 0)) FROM %1 WHERE %2 = %3")
                            .arg(tabla, campo, zbt::ado::ValorSQL(llave)))
        .value_or("-");
  }
  QString Transaccion(const QString& documento) {
    // Finds the voucher posted for a document; an empty text means there is none.
    return sql_->scalar("SELECT IdTransaccion FROM transacciones WHERE Documento = " + zbt::ado::ValorSQL(documento))
        .value_or(QString());
  }
  // A snapshot of the approval flags in the three tables, the annulment data of the transactions,
  // and the whole of both sum tables. The fixed order makes two equal snapshots mean that none of
  // this changed.
  QStringList Todo() {
    return sql_->rows("SELECT IdTransaccion, PreAprobado, Aprobado, Anulado, AnuladoPor, NotaAnulacion FROM transacciones "
                      "ORDER BY 1") +
           sql_->rows("SELECT IdDocEnt, PreAprobado, Aprobado FROM documentosentrada ORDER BY 1") +
           sql_->rows("SELECT IdDocSal, PreAprobado, Aprobado FROM documentossalida ORDER BY 1") +
           sql_->rows("SELECT * FROM saldos ORDER BY 1, 2, 3") + sql_->rows("SELECT * FROM existencias ORDER BY 1, 2, 3");
  }

  QStringList motivos_;  // what the authorisation dialog types as motive, one per showing
};

TEST_F(AprobacionRegistro, AprobarYRevertirMuevenLasMarcasYLasSumasDelMes) {
  const QString te2 = Transaccion("E2");
  // An empty key would make the third case open the dialog on no record at all.
  ASSERT_FALSE(te2.isEmpty());
  // Each case approves one side of a document and voucher pair and names the other side, which the
  // run has to flag too.
  const struct {
    const char* tabla;
    const char* campo;
    QString llave;
    QString documento;  // what the run flags with it: the posted voucher or the document posted
  } casos[] = {
      {"documentosentrada", "IdDocEnt", "E1", Transaccion("E1")},
      {"documentossalida", "IdDocSal", "V1", Transaccion("V1")},
      {"transacciones", "IdTransaccion", te2, "E2"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tabla);
    // Clears what the previous case left, so that the check for pending answers speaks of this
    // case only.
    dialogos().reset();
    auto d = Abrir(c.tabla, c.campo, c.llave);
    EXPECT_EQ(Habilitados(*d), "cmdAprobar cmdAnular_0");
    dialogos().answer(Answer::Ok, "Se ha Aprobado correctamente el Documento " + c.llave);
    QTest::mouseClick(d->cmdAprobar(), Qt::LeftButton);
    EXPECT_EQ(Marcas(c.tabla, c.campo, c.llave), "-1/-1");
    // From a voucher the counterpart is an entry document; from a document it is the voucher.
    const bool esTransaccion = c.tabla == QString("transacciones");
    EXPECT_EQ(esTransaccion ? Marcas("documentosentrada", "IdDocEnt", c.documento)
                            : Marcas("transacciones", "IdTransaccion", c.documento),
              "-1/-1");
    // Two empty lists would also be equal, so the sums must first be shown to exist.
    EXPECT_FALSE(sql_->rows(kSaldos).isEmpty());
    EXPECT_EQ(sql_->rows(kSaldos), sql_->rows(kSaldosEsperados));
    EXPECT_EQ(sql_->rows(kExistencias), sql_->rows(kExistenciasEsperadas));

    // A second dialog is loaded because the buttons follow the state of the record: now it offers
    // the reversal in place of the approval.
    auto r = Abrir(c.tabla, c.campo, c.llave);
    EXPECT_EQ(Habilitados(*r), "cmdDesaprobar cmdAnular_0");
    dialogos().answer(Answer::Ok, "Se ha DesAprobado correctamente el Documento " + c.llave);
    QTest::mouseClick(r->cmdDesaprobar(), Qt::LeftButton);
    EXPECT_EQ(Marcas(c.tabla, c.campo, c.llave), "0/0");
    // This query doesn't filter out zeros, so an empty result means that the account rows are
    // gone, not merely reduced to zero.
    EXPECT_TRUE(sql_->rows(kSaldos).isEmpty());
    EXPECT_TRUE(sql_->rows(kExistencias).isEmpty());
    EXPECT_FALSE(dialogos().pending());
  }
}

TEST_F(AprobacionRegistro, UnaCotizacionSeApruebaConUnaSentencia) {
  // The apostrophe in the key checks that it is quoted properly in each statement along the way.
  Venta("CT'1", "301", 1, {{"1", "10", "0"}}, "CT");
  auto d = Abrir("DocumentosSalida", "IdDocSal", "CT'1");
  dialogos().answer(Answer::Ok, "El documento se ha Aprobado correctamente");
  d->cmdAprobar_Click();
  // Only Aprobado is set for a quotation; PreAprobado stays at 0.
  EXPECT_EQ(Marcas("documentossalida", "IdDocSal", "CT'1"), "0/-1");
  EXPECT_TRUE(sql_->rows(kSaldos).isEmpty());  // no script ran
}

TEST_F(AprobacionRegistro, AnularYRevertirCrecenLaNotaHastaDoscientos) {
  const QString t = Transaccion("V2");
  const QString nota = "SELECT NotaAnulacion FROM transacciones WHERE IdTransaccion = " + zbt::ado::ValorSQL(t);
  // Quotes, a semicolon, dashes, braces, brackets and a line break must reach the note as plain
  // text.
  const QString motivo = "Cliente 'C;2' -- {X} [X]\nsegunda linea";
  // An empty and a blank motive are asked again; then the typed one stays as typed.
  motivos_ = {"", "   ", motivo};
  dialogos().answer(Answer::Ok, "Debe especificar un Motivo o Comentario");
  dialogos().answer(Answer::Ok, "Debe especificar un Motivo o Comentario");
  dialogos().answer(Answer::Ok, "Este documento ha sido << ANULADO >>");
  Abrir("transacciones", "IdTransaccion", t)->cmdAnular_Click(0);
  const QString primera = "ANULADO POR << CONTADOR >> Nota: " + motivo;
  EXPECT_EQ(sql_->scalar(nota), primera);
  EXPECT_EQ(Marcas("transacciones", "IdTransaccion", t), "0/0");
  // AnuladoPor holds the user who authorised, while the note names the user of the session.
  EXPECT_EQ(sql_->scalar("SELECT CONCAT(Anulado, AnuladoPor) FROM transacciones WHERE IdTransaccion = " +
                         zbt::ado::ValorSQL(t)),
            "-1SUPERVISOR");
  EXPECT_EQ(Habilitados(*Abrir("transacciones", "IdTransaccion", t)), "cmdAprobar cmdAnular_1");

  // Each annulment or reversal adds one line until the history holds 200 characters.
  QString esperada = primera;
  // The record is annulled at this point, so even rounds revert (button 1) and odd rounds annul
  // (button 0).
  for (int i = 0; i < 4; ++i) {
    const bool anular = i % 2 == 1;
    dialogos().reset();
    motivos_ = {QString("vuelta %1").arg(i)};
    dialogos().answer(Answer::Ok, anular ? "<< ANULADO >>" : "<< REVERTIDO ANULACION >>");
    Abrir("transacciones", "IdTransaccion", t)->cmdAnular_Click(anular ? 0 : 1);
    // The first note has 71 characters; a reversal adds 45 and an annulment 43, line break
    // included. That gives 116, then 159, then 204 cut to 200, and the fourth round no longer fits
    // at all.
    esperada = (esperada + "\r\n" + (anular ? "ANULADO" : "REVERTIDO") + " POR << CONTADOR >> Nota: vuelta " +
                QString::number(i))
                   .left(200);
    EXPECT_EQ(sql_->scalar(nota), esperada);
  }
  EXPECT_EQ(esperada.size(), 200);

  // Cancelling the authorisation ends the action: nothing changes.
  dialogos().reset();
  // With the motive list empty, the next authorisation counts as cancelled.
  const QStringList antes = Todo();
  motivos_.clear();
  Abrir("transacciones", "IdTransaccion", t)->cmdAnular_Click(1);
  EXPECT_EQ(Todo(), antes);
  EXPECT_TRUE(dialogos().prompts().isEmpty());
}

TEST_F(AprobacionRegistro, LaAnulacionSeNiegaSegunElEstadoYElTipoDeEmpresa) {
  const QString t = Transaccion("V1");
  // Taken before the flags are changed by hand, so that it can be compared once they are put back.
  const QStringList antes = Todo();
  ASSERT_TRUE(sql_->exec("UPDATE transacciones SET PreAprobado = -1 WHERE IdTransaccion = " + zbt::ado::ValorSQL(t)));
  dialogos().answer(Answer::Ok, "porque ya esta PreAprobado");
  Abrir("transacciones", "IdTransaccion", t)->cmdAnular_Click(0);
  // Both flags are now set and the message names Aprobado, so that flag is tested ahead of
  // PreAprobado.
  ASSERT_TRUE(sql_->exec("UPDATE transacciones SET Aprobado = -1 WHERE IdTransaccion = " + zbt::ado::ValorSQL(t)));
  dialogos().answer(Answer::Ok, "porque ya esta Aprobado");
  Abrir("transacciones", "IdTransaccion", t)->cmdAnular_Click(0);
  dialogos().answer(Answer::Ok, "Este documento NO esta ANULADO");
  Abrir("transacciones", "IdTransaccion", t)->cmdAnular_Click(1);

  // A document: the authorisation is asked, then refused unless the company is of type 2.
  motivos_ = {"error"};
  dialogos().answer(Answer::Ok, "Esta Opción no está permitida para este Documento");
  Abrir("documentossalida", "IdDocSal", "V2")->cmdAnular_Click(0);
  // The motive was used up, which proves that the authorisation came before the refusal.
  EXPECT_TRUE(motivos_.isEmpty());
  // Undoes the test's own flags; a difference left in the snapshot would come from one of the
  // refused actions.
  ASSERT_TRUE(sql_->exec("UPDATE transacciones SET PreAprobado = 0, Aprobado = 0 WHERE IdTransaccion = " +
                         zbt::ado::ValorSQL(t)));
  EXPECT_EQ(Todo(), antes);

  SesionActual().CodTipoEmpresa = 2;
  // Opened after the company type changes, since loading decides whether the annulment frame is
  // offered. isHidden serves here because the dialog itself is never shown.
  auto d = Abrir("documentossalida", "IdDocSal", "V2");
  EXPECT_FALSE(d->FraAnulacion()->isHidden());
  motivos_ = {"devuelto"};
  dialogos().answer(Answer::Ok, "Este documento ha sido << ANULADO >>");
  d->cmdAnular_Click(0);
  // Annulling a document writes the mark and note in its own table, not only in the voucher.
  EXPECT_EQ(sql_->scalar("SELECT CONCAT(Anulado, ' ', NotaAnulacion) FROM documentossalida WHERE IdDocSal = 'V2'"),
            "-1 ANULADO POR << CONTADOR >> Nota: devuelto");
  EXPECT_FALSE(dialogos().pending());
}

// Another workstation approves, pre-approves or annuls the document while
// the supervisor's dialog is open: the annulment writes nothing and says
// why; a reversal another workstation made first is told the same way.
TEST_F(AprobacionRegistro, LaAnulacionNoAlcanzaLoQueOtroPuestoCambioMientrasTanto) {
  const QString t = Transaccion("V2");
  const QString llave = zbt::ado::ValorSQL(t);
  const QString otro = QStringLiteral("Otro puesto cambió este documento mientras se pedía la autorización");
  // Each case gives the other workstation's change, the button pressed here and the reason that
  // the message must contain.
  const struct {
    const char* entretanto;
    int accion;  // 0 annul, 1 revert
    const char* razon;
  } casos[] = {
      {"Aprobado = -1", 0, "porque ya esta Aprobado"},
      {"PreAprobado = -1", 0, "porque ya esta PreAprobado"},
      {"Anulado = -1, NotaAnulacion = 'del otro'", 0, "Este documento ya fue ANULADO"},
      {"Anulado = 0, NotaAnulacion = 'revertido por el otro'", 1, "Este documento NO esta ANULADO"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.entretanto);
    // Puts the record back to where the chosen action is allowed: annulled for the reversal, not
    // annulled for the rest.
    ASSERT_TRUE(sql_->exec(QStringLiteral("UPDATE transacciones SET PreAprobado = 0, Aprobado = 0, Anulado = %1, "
                                          "NotaAnulacion = NULL WHERE IdTransaccion = %2")
                               .arg(c.accion == 1 ? "-1" : "0", llave)));
    // The change is made inside the authorisation, after the dialog has loaded and before it
    // writes, which is the gap being tested.
    InstalarDialogoAutorizar([&](SolicitudAutorizacion& s) {
      ASSERT_TRUE(sql_->exec(QStringLiteral("UPDATE transacciones SET %1 WHERE IdTransaccion = %2")
                                 .arg(QString::fromLatin1(c.entretanto), llave)));
      // The word "tarde" marks this workstation's motive, so finding it in the note would show
      // that the annulment was written.
      s.Parametros->Item(QStringLiteral("Motivo")).setValor(QStringLiteral("tarde 'x'; --"));
      s.txtUserName = QStringLiteral("SUPERVISOR");
      s.LoginSucceeded = -1;
    });
    dialogos().answer(Answer::Ok, otro);
    Abrir("transacciones", "IdTransaccion", t)->cmdAnular_Click(c.accion);
    EXPECT_FALSE(dialogos().pending());
    // The general notice and the particular reason come in the same message.
    EXPECT_TRUE(dialogos().prompts().last().text.contains(QString::fromUtf8(c.razon))) << dialogos().prompts().last().text.toStdString();
    EXPECT_FALSE(sql_->scalar("SELECT NotaAnulacion FROM transacciones WHERE IdTransaccion = " + llave)
                     .value_or(QString())
                     .contains("tarde"))
        << "nothing of this workstation was written";
    dialogos().reset();
  }
}

TEST_F(AprobacionRegistro, OtraTablaOUnaLlaveQueNoEsColumnaNoHabilitaLaAprobacion) {
  SesionActual().CodTipoEmpresa = 1;
  // A table outside the approval set gets no approval or annulment button, but company type 1
  // still offers the synchronisation requests.
  EXPECT_EQ(Habilitados(*Abrir("productos", "IdProd", "1")), "cmdEDS_0 cmdEDS_1 cmdEDS_2 cmdEDS_3");
  // The table is valid here but the key column is an expression, so the approval stays off as it
  // does for the other table.
  EXPECT_EQ(Habilitados(*Abrir("documentosentrada", "IdDocEnt = IdDocEnt OR 1 --", "E1")),
            "cmdEDS_0 cmdEDS_1 cmdEDS_2 cmdEDS_3");
  // With type 0 the synchronisation buttons go as well, and nothing is left enabled.
  SesionActual().CodTipoEmpresa = 0;
  EXPECT_EQ(Habilitados(*Abrir("contenedores", "Salida", "X")), "");
  EXPECT_TRUE(dialogos().prompts().isEmpty());
}

TEST_F(AprobacionRegistro, LasSolicitudesDeSincronizacion) {
  SesionActual().CodTipoEmpresa = 1;
  // Adds the mark that tells whether a record has been synchronised; E1 starts with it null, so
  // both requests below are turned down.
  ASSERT_TRUE(sql_->exec("ALTER TABLE documentosentrada ADD COLUMN Sinc varchar(1) DEFAULT NULL"));
  const QString fila = "SELECT Id, Tabla, vCampoLlave, AliasCampoLlave, ValorLlave, UsuarioLocal, Explicacion, Accion, "
                       "Estado FROM sincronizar_re";
  // Not synchronised: nothing is filed.
  dialogos().answer(Answer::Ok, "Este Documento No ha sido Sincronizado");
  Abrir("documentosentrada", "IdDocEnt", "E1")->cmdEDS_Click(0);
  dialogos().answer(Answer::Ok, "No es necesaria la Solicitud");
  Abrir("documentosentrada", "IdDocEnt", "E1")->cmdEDS_Click(2);
  EXPECT_TRUE(sql_->rows(fila).isEmpty());

  ASSERT_TRUE(sql_->exec("UPDATE documentosentrada SET Sinc = 'S' WHERE IdDocEnt = 'E1'"));
  // Reverting the approval of a synchronised record is refused whatever the rights.
  ASSERT_TRUE(sql_->exec("UPDATE documentosentrada SET PreAprobado = -1, Aprobado = -1 WHERE IdDocEnt = 'E1'"));
  dialogos().answer(Answer::Ok, "debe solicitar Autorizacion para DESAPROBAR");
  Abrir("documentosentrada", "IdDocEnt", "E1")->cmdDesaprobar_Click();
  EXPECT_EQ(Marcas("documentosentrada", "IdDocEnt", "E1"), "-1/-1");

  const QString explicacion = "Hubo un error de 'Digitacion' -- ; {X}";
  // Two dialogs follow each other: the question first, then the box where the explanation is
  // typed.
  dialogos().answer(Answer::Yes, "¿Desea marcarlo para Ser Eliminado en la Proxima Sincronizacion?");
  dialogos().type(explicacion, "Explique brevemente una justificación para esta Solicitud");
  Abrir("documentosentrada", "IdDocEnt", "E1")->cmdEDS_Click(0);
  const QStringList primera = sql_->rows(fila);
  ASSERT_EQ(primera.size(), 1);
  // The Id is the first field and is skipped, as its value can't be foretold. The closing bar is
  // there because Estado, the last field, is still empty.
  EXPECT_EQ(primera[0].section('|', 1), "documentosentrada|IdDocEnt|IdDocEnt|E1|CONTADOR|" + explicacion + "|ELIMINAR|");

  // Filed again (here the reversal): still one row, with a new Id.
  dialogos().answer(Answer::Yes, "¿Desea solicitar la DESAPROBACION en la Proxima Sincronizacion?");
  dialogos().type("otra", "Explique");
  Abrir("documentosentrada", "IdDocEnt", "E1")->cmdEDS_Click(2);
  const QStringList segunda = sql_->rows(fila);
  ASSERT_EQ(segunda.size(), 1);
  // The count stays at one while the Id changes: the earlier request is replaced by a new row, not
  // edited in place.
  EXPECT_NE(segunda[0].section('|', 0, 0), primera[0].section('|', 0, 0));
  EXPECT_EQ(segunda[0].section('|', 1), "documentosentrada|IdDocEnt|IdDocEnt|E1|CONTADOR|otra|DESAPROBAR|");
  // A "No" files nothing.
  dialogos().answer(Answer::No, "Este Registro ya fue sincronizado");
  Abrir("documentosentrada", "IdDocEnt", "E1")->cmdEDS_Click(0);
  EXPECT_EQ(sql_->rows(fila), segunda);

  // Button 1 withdraws the request: the row stays, marked with its new state and the user who
  // withdrew it.
  Abrir("documentosentrada", "IdDocEnt", "E1")->cmdEDS_Click(1);
  EXPECT_EQ(sql_->scalar("SELECT CONCAT(Estado, '/', DesActivadoPor) FROM sincronizar_re"), "DESACTIVADO/CONTADOR");

  // Carried out at the other site: neither deactivated nor replaced.
  ASSERT_TRUE(sql_->exec("UPDATE sincronizar_re SET Estado = 'APROBADO'"));
  const QStringList aprobada = sql_->rows(fila);
  // Deletion, withdrawal and reversal are refused alike, and each has to show the message once.
  for (int i : {0, 1, 2}) {
    dialogos().answer(Answer::Ok, "Esta Solicitud ya ha sido Aceptada y Ejecutada, ya no admite Modificaciones");
    Abrir("documentosentrada", "IdDocEnt", "E1")->cmdEDS_Click(i);
  }
  EXPECT_EQ(sql_->rows(fila), aprobada);
  EXPECT_FALSE(dialogos().pending());
}

// A trigger failing the run at one of its statements, or the connection cut
// while the run waits: every flag and sum stays as it was.
TEST_F(AprobacionRegistro, UnaAprobacionQueFallaAMitadNoDejaNada) {
  const QString t = Transaccion("E1");
  const QString fallo = "No se pudo Aprobar el dia 15/03/2024. Consulte a Soporte Tecnico";
  const QStringList antes = Todo();
  // The first trigger stops the run at the document's flag and the second at the first account
  // sum, so both flags and sums are tried as the point of failure.
  for (const char* d : {"CREATE TRIGGER falla BEFORE UPDATE ON documentosentrada FOR EACH ROW SIGNAL SQLSTATE '45000'",
                        "CREATE TRIGGER falla BEFORE INSERT ON saldos FOR EACH ROW SIGNAL SQLSTATE '45000'"}) {
    SCOPED_TRACE(d);
    dialogos().reset();
    ASSERT_TRUE(sql_->exec(d)) << sql_->error().toStdString();
    dialogos().answer(Answer::Ok, fallo);
    Abrir("transacciones", "IdTransaccion", t)->cmdAprobar_Click();
    EXPECT_EQ(Todo(), antes);
    // Both triggers have the same name, so this one must go before the next round creates its own.
    ASSERT_TRUE(sql_->exec("DROP TRIGGER falla"));
  }

  // The run waits in its first flag of the document on a lock the test
  // holds; the test then cuts its connection.
  dialogos().reset();
  zbt::test::CerrojoPrueba cerrojo(*sql_);
  // The trigger's expression waits for the lock held by the test, so the approval stops inside its
  // update of the document.
  ASSERT_TRUE(sql_->exec("CREATE TRIGGER espera BEFORE UPDATE ON documentosentrada FOR EACH ROW SET @espera = " +
                         cerrojo.Esperar()));
  // Read before the approval starts, because the thread needs it to recognise the waiting
  // connection and to cut it.
  const unsigned long id = ed_.ConectionID().toULong();
  // Lets the watching thread give up when the approval ends without ever waiting; otherwise the
  // join could hang.
  std::atomic<bool> fin{false};
  std::thread corte([&] {
    // The cut is sent from a connection of its own, while the main thread is held inside the
    // approval. The server rolls back the open transaction of a killed connection.
    if (zbt::test::CerrojoPrueba::EsperaEn(*server_, id, fin))
      zbt::test::TestConnection(*server_).exec("KILL CONNECTION " + QString::number(id));
  });
  dialogos().answer(Answer::Ok, fallo);
  Abrir("transacciones", "IdTransaccion", t)->cmdAprobar_Click();
  // The thread is stopped and joined first, then the lock and trigger are removed, and only then
  // is the state compared with the snapshot.
  fin = true;
  corte.join();
  cerrojo.Soltar();
  ASSERT_TRUE(sql_->exec("DROP TRIGGER espera"));
  EXPECT_EQ(Todo(), antes);
}

}  // namespace
