// The counter window's documents on the scratch company: "Nuevo" writes the
// header in one transaction and only then takes the document, "Editar"
// offers the seller's documents that may be taken up again, and both leave
// the text the next opening offers to resume.
#include "VentanaVenta.h"

#include <mutex>
#include <thread>

#include "EntornoPrueba.h"
#include "TodoONada.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "tests/ZerbatSQL/reports/Apoyo.h"
#include "tests/ZerbatSQL/reports/EnImpresion.h"
#include "tests/support/PalabrasPdf.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"
#include "ZerbatSQL/counter/DocumentoVenta.h"

namespace {

// Each test opens the window on the prepared company, queues the answers its prompts will need,
// triggers a menu option through BarraH1_Click and then compares the window's fields with the
// database rows. The rows prepared beforehand have ids starting with "01-", so queries leave those
// out to count only what a test created.
class DocumentoVenta : public VentanaVenta {
 protected:
  void SetUp() override {
    VentanaVenta::SetUp();
    // A fatal failure or a skip in the base SetUp returns only from that function, so it has to be
    // asked about here before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    SesionActual().SucursalActiva = 1;  // documents are numbered by branch
  }
  // The answers of the new document's dialog, accepted.
  void Dialogo(const QString& cliente, const QString& bodega = "1", const QString& pago = "1") {
    // Queued before the option is clicked. With the confirmation this makes four prompts, a number
    // that UnErrorDentroDeLaCreacionLaDeshaceSinAviso counts on.
    dialogos().type(cliente, "CodigoCliente").type(bodega, "Bodega").type(pago, "FormaPago");
    dialogos().answer(zbt::ui::Answer::Yes, "¿Acepta estos valores?");
  }
  std::unique_ptr<frmVentaEL> Ventana() {
    // Opening the window asks about a missing directory, so the answer has to be waiting before
    // Abrir.
    dialogos().answer(zbt::ui::Answer::No, "No existe el directorio");
    return Abrir();
  }
  // The text is kept under a key made from the server's address, the database and the seller, so
  // it is found only when all three match those of the window.
  QString Reanudacion() {
    return zbt::settings::GetSetting(kApp, "VENTA EN LINEA", ClaveReanudar(ed_.DireccionIP(), ed_.BaseDatosActiva(), "VEND1"));
  }
  // The result is dereferenced unchecked, so the query must return a row, as COUNT does.
  int Cuenta(const QString& sql) { return sql_->scalar(sql)->toInt(); }
};

TEST_F(DocumentoVenta, NuevoEscribeElEncabezadoYTomaLaListaDelCliente) {
  // C0 has list 0 of its own while the default is 3, which shows that a zero is a real list and is
  // not replaced by the default.
  Preparar({"INSERT INTO terceros (IdTercero, Nombre, Apellido) VALUES ('C0', 'CERO', '')",
            "INSERT INTO clientes (IdCliente, TipoCliente) VALUES ('C0', 0)",
            "INSERT INTO parametros (variable, Valor) VALUES ('ListaPred', '3')"});
  auto v = Ventana();
  ASSERT_TRUE(v && !v->Cancelado);
  const QString lista = QString::number(v->ListaPrecios);
  const struct {
    const char* cliente;
    int lista;  // -1: the default list
  } casos[] = {{"C1", 4}, {"C2", -1}, {"NO' OR '1'='1", -1}, {"C0", 0}};
  // Collects the ids so that each new document can be checked against all the earlier ones.
  QStringList ids;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cliente);
    Dialogo(c.cliente);
    v->BarraH1_Click("BHNUEVO");
    ASSERT_FALSE(v->IdDocumento.isEmpty());
    EXPECT_FALSE(ids.contains(v->IdDocumento));
    ids << v->IdDocumento;
    // The month is written as year and month in two digits each, so 2026-03-14 gives 2603. The
    // customer is compared as typed, and the one with quotes shows that it reaches the row as
    // plain text.
    EXPECT_EQ(*sql_->scalar("SELECT CONCAT_WS('|', TipoDocumento, DATE(Fecha), Vendedor, FormaPago, Mes, Puesto, CodTercero, Estado, "
                            "Sincronizado) FROM documentossalida WHERE IdDocSal = " + zbt::ado::ValorSQL(v->IdDocumento)),
              QString("CT|2026-03-14|VEND1|1|2603|1|%1|PROCESO|0").arg(c.cliente));
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM documentos WHERE IdDocumento = " + zbt::ado::ValorSQL(v->IdDocumento)), 1);
    EXPECT_EQ(v->BodegaDoc, 1);
    EXPECT_EQ(v->ListaPrecios, c.lista < 0 ? zbt::vb::CByte(v->ListaPred) : c.lista);
    // A new document starts with its total and its line amount at zero, whatever the one before it
    // showed.
    EXPECT_EQ(v->LblEnc[3]->text(), zbt::vb::Format(QVariant::fromValue(zbt::vb::Currency()), "Currency"));
    EXPECT_EQ(v->LblItems[3]->text(), v->LblEnc[3]->text());
    EXPECT_EQ(Reanudacion(), TextoReanudar("CT", v->IdDocumento));
  }
  EXPECT_EQ(v->LblEnc[0]->text(), "CT # " + *sql_->scalar("SELECT NumeroDoc FROM documentossalida WHERE IdDocSal = " +
                                                          zbt::ado::ValorSQL(v->IdDocumento)));
  // Four customers, four documents, so four different numbers, leaving aside the prepared rows.
  EXPECT_EQ(Cuenta("SELECT COUNT(DISTINCT NumeroDoc) FROM documentossalida WHERE TipoDocumento = 'CT' AND IdDocSal NOT LIKE '01-%'"), 4)
      << "every new document its own number";
  Q_UNUSED(lista);
}

TEST_F(DocumentoVenta, NuevoCanceladoOJuntoAOtraTransaccionNoEscribeNada) {
  auto v = Ventana();
  ASSERT_TRUE(v && !v->Cancelado);
  const int antes = Cuenta("SELECT COUNT(*) FROM documentossalida");
  // Everything is filled in and only the final confirmation is refused, so nothing may be written.
  dialogos().type("C1", "CodigoCliente").type("1").type("1").answer(zbt::ui::Answer::No, "¿Acepta estos valores?");
  v->BarraH1_Click("BHNUEVO");
  EXPECT_TRUE(v->IdDocumento.isEmpty());

  // Opened on the window's own connection, so the creation finds a transaction that is not its own
  // and must neither join it nor close it.
  ASSERT_TRUE(ed_.BEGIN());
  // The dialog is still answered in full: the refusal comes after it, and the check for pending
  // answers at the end would fail if any were left.
  Dialogo("C1");
  dialogos().answer(zbt::ui::Answer::Ok, "No se pudo iniciar una transaccion, el pedido no se generó");
  v->BarraH1_Click("BHNUEVO");
  EXPECT_TRUE(ed_.TransaccionIniciada()) << "the other work is left as it was";
  ASSERT_TRUE(ed_.ROLLBACK());
  EXPECT_TRUE(v->IdDocumento.isEmpty());
  EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM documentossalida"), antes);
  EXPECT_FALSE(dialogos().pending());
}

// The connection lost before each statement of the creation, COMMIT
// included: no header, no document row and no number used, or all of them;
// a cut creation is told, and the window keeps the document it had.
TEST_F(DocumentoVenta, UnaConexionPerdidaEnCualquierPasoDejaElDocumentoAnterior) {
  auto v = Ventana();
  ASSERT_TRUE(v && !v->Cancelado);
  // A first document created without a cut, so the window has something to keep when a later
  // creation fails.
  Dialogo("C1");
  v->BarraH1_Click("BHNUEVO");
  const QString abierto = v->IdDocumento;
  ASSERT_FALSE(abierto.isEmpty());
  // Remembered so that every run can start from the same number.
  const QString numero = *sql_->scalar("SELECT SUM(ValorActual) FROM comprobantes_consec WHERE Comprobante = 'CT'");
  // Picks out only what the repeated runs create: neither the prepared rows nor the first
  // document.
  const QString otros = "IdDocSal NOT LIKE '01-%' AND IdDocSal <> " + zbt::ado::ValorSQL(abierto);
  zbt::test::TodoONada(
      *sql_, {.inicio = [&] {
                // Puts the rows and the numbering back to the point just after the first document,
                // so the state of one run can be compared with another's.
                Preparar({"DELETE FROM documentossalida WHERE " + otros,
                          "DELETE FROM documentos WHERE IdDocumento <> " + zbt::ado::ValorSQL(abierto),
                          "UPDATE comprobantes_consec SET ValorActual = " + numero + " WHERE Comprobante = 'CT'"});
              },
              // The creation's own rows; the id and the order come from
              // counters drawn apart from it.
              .estado = [&] {
                return sql_->rows("SELECT CONCAT_WS('|', TipoDocumento, NumeroDoc, CodTercero, Estado) FROM documentossalida WHERE " +
                                  otros) +
                       sql_->rows("SELECT COUNT(*) FROM documentos") +
                       sql_->rows("SELECT ValorActual FROM comprobantes_consec WHERE Comprobante = 'CT'");
              },
              .correr = [&](int k, const zbt::test::Cortar& cortar) {
                // Taken afresh on each run instead of using the first document's id, because a run
                // that succeeds leaves the window on a newer one.
                const QString tenia = v->IdDocumento;
                // Set up before the option is clicked, so that the connection is lost inside the
                // creation.
                cortar(ed_);
                Dialogo("C2");
                const auto desde = dialogos().prompts().size();
                // No text is given because the notice depends on the statement that was cut; the
                // wording is checked below.
                if (k > 0) dialogos().answer(zbt::ui::Answer::Ok);
                v->BarraH1_Click("BHNUEVO");
                // The run without a cut: the creation must succeed and the window must move to the
                // new document.
                if (k == 0) {
                  EXPECT_NE(v->IdDocumento, tenia);
                  return;
                }
                // Told as cancelled, or as the header not written when
                // the cut falls on it.
                ASSERT_GT(dialogos().prompts().size(), desde);
                const QString aviso = dialogos().prompts().last().text;
                EXPECT_TRUE(aviso.startsWith(QString::fromUtf8("La operacion se canceló")) ||
                            aviso == "No se pudo generar el documento")
                    << aviso.toStdString();
                EXPECT_EQ(v->IdDocumento, tenia);
                // The text for resuming must still name the old document, or the next opening
                // would offer one that was never written.
                EXPECT_EQ(Reanudacion(), TextoReanudar("CT", tenia));
              }});
}

// Anything that breaks inside the creation (here a run-time error as its
// first row is sent) is rolled back untold: no header, no number, nothing left
// open, and the window keeps its document.
TEST_F(DocumentoVenta, UnErrorDentroDeLaCreacionLaDeshaceSinAviso) {
  auto v = Ventana();
  ASSERT_TRUE(v && !v->Cancelado);
  {
    // Kept in its own block so that the helper choosing from the list is gone before the rest of
    // the test.
    auto lista = zbt::test::ElegirEnLista(0);
    v->BarraH1_Click("BHEDITAR");
  }
  ASSERT_EQ(v->IdDocumento, "01-7");
  // One text holds the count of headers, the count of document rows and the numbering, so a single
  // comparison covers all three. IFNULL is needed because SUM over no rows is NULL and would turn
  // the whole CONCAT into NULL.
  const QString antes = *sql_->scalar("SELECT CONCAT((SELECT COUNT(*) FROM documentossalida), '|', (SELECT COUNT(*) FROM documentos), "
                                      "'|', IFNULL((SELECT SUM(ValorActual) FROM comprobantes_consec WHERE Comprobante = 'CT'), 0))");
  Dialogo("C1");
  // Throws only for an INSERT sent while a transaction is open, so reads and whatever runs before
  // the transaction pass and the error falls inside the creation.
  const auto falla = QObject::connect(&ed_, &zbt::ado::ZbtADO::BeforeExecute, [&](const QDateTime&, const QString& tipo) {
    if (ed_.TransaccionIniciada() && tipo.startsWith("INSERT", Qt::CaseInsensitive)) throw zbt::vb::VbError(5, "Llamada no valida");
  });
  const auto desde = dialogos().prompts().size();
  v->BarraH1_Click("BHNUEVO");
  // Removed at once, since the functor would go on throwing at any later INSERT made in a
  // transaction on this connection.
  QObject::disconnect(falla);
  // Customer, warehouse, payment and confirmation make four; a fifth prompt would mean that the
  // error had been told.
  EXPECT_EQ(dialogos().prompts().size(), desde + 4) << "the dialog's prompts only";
  EXPECT_EQ(v->IdDocumento, "01-7");
  EXPECT_EQ(*sql_->scalar("SELECT CONCAT((SELECT COUNT(*) FROM documentossalida), '|', (SELECT COUNT(*) FROM documentos), "
                          "'|', IFNULL((SELECT SUM(ValorActual) FROM comprobantes_consec WHERE Comprobante = 'CT'), 0))"),
            antes);
  EXPECT_FALSE(ed_.TransaccionIniciada());
  EXPECT_EQ(zbt::test::TransaccionesAbiertas(*sql_), QStringList());
}

TEST_F(DocumentoVenta, EditarOfreceLosDocumentosDelVendedorConLineas) {
  auto v = Ventana();
  ASSERT_TRUE(v && !v->Cancelado);
  {
    auto lista = zbt::test::ElegirEnLista(0);
    v->BarraH1_Click("BHEDITAR");
    ASSERT_TRUE(lista.vista().mostrada);
    QStringList ids;
    for (const auto& f : lista.vista().filas) ids << f[0];
    EXPECT_EQ(ids, QStringList{"01-7"}) << "synchronised, another seller's and a document without lines are not offered";
  }
  // Row 0 was chosen, and the window now has to show that document's number, customer, warehouse,
  // price list and lines.
  EXPECT_EQ(v->IdDocumento, "01-7");
  EXPECT_EQ(v->LblEnc[0]->text(), "CT # 7");
  EXPECT_EQ(v->LblEnc[2]->text(), "FERRETERIA 'EL [X]' ; --");
  EXPECT_EQ(v->BodegaDoc, 1);
  EXPECT_EQ(v->ListaPrecios, 4);
  EXPECT_EQ(v->RsItems->recordCount(), 3);
  EXPECT_EQ(Reanudacion(), TextoReanudar("CT", "01-7"));

  // With -1 the list is left with nothing chosen, which ends in the notice queued below.
  auto cerrada = zbt::test::ElegirEnLista(-1);
  dialogos().answer(zbt::ui::Answer::Ok, "No hay documentos para mostrar");
  v->BarraH1_Click("BHEDITAR");
  EXPECT_EQ(v->IdDocumento, "01-7") << "the open document stays";
  EXPECT_FALSE(dialogos().pending());
}

// A value that is no number, met while an option reads what it needs,
// goes to the window's error prompt: Abort ends the option with nothing
// written, Retry reads it again, Ignore goes on with what the window had.
TEST_F(DocumentoVenta, UnValorQueNoEsNumeroPreguntaComoSeguir) {
  using zbt::ui::Answer;
  auto v = Ventana();
  ASSERT_TRUE(v && !v->Cancelado);
  const int antes = Cuenta("SELECT COUNT(*) FROM documentossalida");
  // Text in the warehouse field gives error 13, a type mismatch, and 99999 gives error 6, an
  // overflow. Retry reads the same typed value again and so meets the same error, which is why the
  // second row needs an Abort after it. The row that writes has to stay last: the count taken
  // before the loop is not updated, and the window keeps its document from then on.
  const struct {
    const char* cliente;
    const char* bodega;
    QList<std::pair<Answer, const char*>> respuestas;
    bool escrito;
  } casos[] = {
      {"C1", "BODEGA '1'; --", {{Answer::Abort, "Ocurrio el error 13"}}, false},
      {"C1", "99999", {{Answer::Retry, "Ocurrio el error 6"}, {Answer::Abort, "Ocurrio el error 6"}}, false},
      {"C2", "{X}", {{Answer::Ignore, "Ocurrio el error 13"}}, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.bodega);
    Dialogo(c.cliente, c.bodega);
    for (const auto& [respuesta, texto] : c.respuestas) dialogos().answer(respuesta, texto);
    const auto desde = dialogos().prompts().size();
    v->BarraH1_Click("BHNUEVO");
    EXPECT_FALSE(dialogos().pending());
    // Looks only at this row's prompts, and among them only at the error ones, because the
    // dialog's own questions come with them.
    for (auto i = desde; i < dialogos().prompts().size(); ++i) {
      const zbt::test::Prompt& p = dialogos().prompts()[i];
      if (p.text.contains("Ocurrio el error")) {
        EXPECT_EQ(p.title, "Venta en Linea");
      }
    }
    EXPECT_EQ(v->IdDocumento.isEmpty(), !c.escrito);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM documentossalida"), antes + (c.escrito ? 1 : 0));
  }
  ASSERT_FALSE(v->IdDocumento.isEmpty());
  // Ignore leaves the warehouse at 0, the value the window had, while the customer typed is still
  // written.
  EXPECT_EQ(*sql_->scalar("SELECT CONCAT_WS('|', Puesto, CodTercero) FROM documentossalida WHERE IdDocSal = " +
                          zbt::ado::ValorSQL(v->IdDocumento)),
            "0|C2")
      << "the window's own warehouse";
  EXPECT_EQ(v->ListaPrecios, zbt::vb::CByte(v->ListaPred));
  EXPECT_EQ(v->LblEnc[0]->text().left(5), "CT # ");

  // A discount limit written in words: told as the document is taken up
  // again, which goes on all the same with the limits the window had.
  auto& generales = SesionActual().ParametrosApp;
  // The parameter may or may not exist already, so it is added when needed and then given its
  // value either way.
  if (!generales.Existe("MaxDesNal")) generales.Add("MaxDesNal", "TEXTO");
  generales.Item("MaxDesNal").setValor("diez");
  // Kept to show that the unreadable limit leaves the earlier one in force instead of turning it
  // into zero.
  const zbt::vb::Decimal limite = v->MaxDesNal;
  auto eleccion = zbt::test::ElegirEnLista(0);
  dialogos().answer(Answer::Ignore, "Ocurrio el error 13");
  v->BarraH1_Click("BHEDITAR");
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(dialogos().prompts().last().title, "Venta en Linea");
  EXPECT_EQ(v->IdDocumento, "01-7");
  EXPECT_EQ(v->BodegaDoc, 1);
  EXPECT_EQ(v->MaxDesNal, limite);
  EXPECT_EQ(v->LblEnc[0]->text(), "CT # 7");
  EXPECT_EQ(Reanudacion(), TextoReanudar("CT", "01-7"));
  EXPECT_EQ(v->LblEnc[3]->text(), "$ 13,606.37") << "the lines' total, their discounts taken off";
}

// Eight workstations creating documents at once, each on its own
// connection and numbering, as the window creates them: every document its
// own id, number and order, each header with its documents row.
TEST_F(DocumentoVenta, OchoPuestosCreandoALaVezNoCompartenNada) {
  // Eight threads with six documents each give the 48 that every check below expects.
  constexpr int kPuestos = 8, kDocumentos = 6;
  // Guards the shared list of failures, the only thing the threads write in common.
  std::mutex m;
  QStringList fallas;
  std::vector<std::thread> hilos;
  for (int p = 0; p < kPuestos; ++p)
    hilos.emplace_back([&, p] {
      // Connection, source and messages are local to the thread, so the workstations meet only in
      // the database.
      zbt::ado::ZbtADO ed;
      QStringList mias;
      // A failed connection leaves a message here, and the loop then does not run at all.
      if (!zbt::test::Conectar(ed, *server_, db_->name())) mias << "sin conexion";
      zbt::ado::ZbtFuente fuente;
      fuente.setED(&ed);
      fuente.setID("CT");
      // Stops at the first failure, so each thread reports at most one, with the database's own
      // message.
      for (int i = 0; i < kDocumentos && mias.isEmpty(); ++i) {
        // Odd and even workstations send different customers, so the headers made at the same time
        // are not all alike.
        EncabezadoNuevo e{{}, "CT", {}, "2026/03/14", "VEND1", "2603", p % 2 ? "C1" : "C2", 1, p % 2, 0};
        CreacionDocumento c{&fuente, 1, 0, QString(), {}};
        if (!CrearDocumento(ed, e, c)) mias << c.Falla + " " + ed.LastErrorDesc();
      }
      // Locked only after the thread's documents are done; locking earlier would make the
      // workstations take turns and prove nothing.
      std::lock_guard cerrojo(m);
      fallas << mias;
    });
  // All must end before the list is read, and before the locals the threads hold by reference go
  // away.
  for (auto& h : hilos) h.join();
  EXPECT_EQ(fallas, QStringList());
  const QString nuevos = "FROM documentossalida WHERE IdDocSal NOT LIKE '01-%'";
  // Total, ids, numbers and orders must each come to 48, so a value used twice shows as a smaller
  // count in its place.
  EXPECT_EQ(*sql_->scalar("SELECT CONCAT_WS('|', COUNT(*), COUNT(DISTINCT IdDocSal), COUNT(DISTINCT NumeroDoc), COUNT(DISTINCT Orden)) " + nuevos),
            QString("%1|%1|%1|%1").arg(kPuestos * kDocumentos));
  EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM documentos d JOIN documentossalida s ON s.IdDocSal = d.IdDocumento WHERE s.IdDocSal NOT LIKE '01-%'"),
            kPuestos * kDocumentos);
  // Takes the part after the last dash, or the whole text when there is none, and compares it as a
  // number, since as text "10" comes before "9". Numbers 8 to 55 would give 55 - 8 + 1 = 48; with
  // 48 different numbers that leaves no room for a gap.
  EXPECT_EQ(Cuenta("SELECT MAX(CAST(SUBSTRING_INDEX(NumeroDoc, '-', -1) AS UNSIGNED)) - MIN(CAST(SUBSTRING_INDEX(NumeroDoc, '-', -1) AS UNSIGNED)) + 1 " + nuevos), kPuestos * kDocumentos)
      << "numbers without gaps";
}

// Printing lays the open document out on the quotation report the company
// carries, its header and its lines with their total; closing the print
// options prints nothing, and printing changes nothing in the document.
TEST_F(DocumentoVenta, ImprimirLlevaElDocumentoALaCotizacion) {
  Programa().NombreTablaReportes = "rpts350";
  FijarImpresoraActual("PDFCreator");
  zbt::test::AnfitrionPrueba host;
  dialogos().answer(zbt::ui::Answer::No, "No existe el directorio");
  auto v = Abrir(true, QSize(1200, 800), &host);
  ASSERT_TRUE(v && !v->Cancelado);
  const QDir pdf(carpeta_.filePath("app/PDF"));
  // Lists the folder again at each call, so it can be asked before and after printing.
  const auto impresos = [&] { return pdf.entryList({"*.pdf"}, QDir::Files); };
  const QString documento = "SELECT CONCAT_WS('|', Estado, NumeroDoc, CodTercero, Sincronizado) FROM documentossalida WHERE IdDocSal = '01-7'";
  const QString antes = *sql_->scalar(documento);
  {
    auto lista = zbt::test::ElegirEnLista(0);
    v->BarraH1_Click("BHEDITAR");
  }
  ASSERT_EQ(v->IdDocumento, "01-7");
  {
    // With false the print options are closed without printing; the block ends the helper before
    // the next one takes over.
    zbt::test::EnImpresion cerrar(false);
    v->BarraH1_Click("BHIMPRIMIR");
    EXPECT_TRUE(cerrar.mostrada);
  }
  EXPECT_TRUE(impresos().isEmpty()) << "closed print options print nothing";
  {
    zbt::test::EnImpresion imprimir(true);
    v->BarraH1_Click("BHIMPRIMIR");
    EXPECT_TRUE(imprimir.mostrada);
  }
  ASSERT_EQ(impresos().size(), 1);
  QStringList palabras;
  // The document is checked by the words found in the PDF itself, not by what the report was
  // given.
  for (const auto& p : zbt::test::PalabrasPdf(pdf.filePath(impresos().first()), carpeta_.filePath("p.html"))) palabras << p.texto;
  const QString texto = palabras.join(' ');
  EXPECT_TRUE(texto.contains("Cotización")) << texto.toStdString();
  // Each of these must be a whole word of the page, so "7" is not satisfied by the 7 in "01-7".
  // The customer's name has several words and is looked for in the joined text instead.
  for (const char* p : {"CT", "7", "01-7", "ABCD", "XYZ", "AB-1", "100,000,000.00", "13,606.37"})
    EXPECT_TRUE(palabras.contains(p)) << p << " in " << texto.toStdString();
  EXPECT_TRUE(texto.contains("FERRETERIA 'EL [X]' ; --")) << texto.toStdString();
  EXPECT_EQ(*sql_->scalar(documento), antes) << "printing only reads the document";
  // The current printer outlives the window, so it is cleared for the tests that follow.
  FijarImpresoraActual({});
}

TEST(DocumentoVentaReglas, EditarFiltraPorFechaFueraDeLasCotizaciones) {
  // The type is given in lower case here and is still recognised.
  EXPECT_TRUE(ConsultaEditar("ct", "V", "2026/03/14").contains("AND NOT Sincronizado"));
  EXPECT_FALSE(ConsultaEditar("CT", "V", "2026/03/14").contains("Fecha = "));
  EXPECT_TRUE(ConsultaEditar("PD", "A'B", "2026/03/14").contains("AND Fecha = '2026/03/14'"));
  // A quote inside the seller's name may be escaped by doubling it or with a backslash; either
  // form is accepted.
  EXPECT_TRUE(ConsultaEditar("PD", "A'B", "2026/03/14").contains("Vendedor = 'A''B'") ||
              ConsultaEditar("PD", "A'B", "2026/03/14").contains("Vendedor = 'A\\'B'"));
  // The leading digits count, so "3x" gives 3 and "x3" gives 0. A list from 0 to 6 is taken as it
  // is, while an empty text, "error", 7 and a number too large to hold fall back on the default
  // passed in, here 2.
  const struct {
    const char* tipo;
    int lista;
  } casos[] = {{"", 2}, {"error", 2}, {"4", 4}, {"0", 0}, {"7", 2}, {"6", 6}, {"3x", 3}, {"x3", 0}, {"99999999999", 2}};
  for (const auto& c : casos) EXPECT_EQ(ListaDeCliente(c.tipo, 2), c.lista) << c.tipo;
}

}  // namespace
