// A document given another date or warehouse through its special permission,
// on a scratch company: searches with typed texts that hold the quote and
// LIKE characters, refusals, a failing or lost update.
#include <gtest/gtest.h>

#include "PruebaMantenimiento.h"

using zbt::ui::Answer;

namespace {

// Seeds outgoing documents, incoming documents and vouchers, scripts the dialogs a menu command
// will open, and compares the stored rows before and after. Expected states are built from a fresh
// reading of the tables, so a command that touches a row it should leave alone also fails the
// test.
class CambiarDocumentos : public zbt::test::PruebaMantenimiento {
 protected:
  void SetUp() override {
    PruebaMantenimiento::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The session's year, against which the new dates and the documents' own dates are judged.
    Programa().AnioBD = QStringLiteral("2024");
    // A document and its voucher share type and number: S1 with T1, S5 with T4, S6 with T5. S4 has
    // no voucher and T6 has no document. The flags use -1 for true. Some numbers collide on
    // purpose: S4 and E1 both end in 0010, S8 and E2 both end in 0020 but lie in warehouses 2 and
    // 4, and AB'X1 would match a search for '%1 if the percent sign worked as a wildcard.
    Preparar({QStringLiteral("INSERT INTO terceros (IdTercero, Nombre, Apellido) VALUES ('C1', 'Ana', 'Paz'), "
                             "('C2', 'Solo', NULL)"),
              QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Fecha, Mes, Puesto, "
                             "CodTercero, Aprobado, PreAprobado) VALUES "
                             "('S1', 'FV', '1-0007', '2024-03-15 10:00:00', '2403', 1, 'C1', 0, 0), "
                             "('S2', 'FV', '1-0008', '2024-03-15', '2403', 1, 'C1', -1, 0), "
                             "('S3', 'FV', '1-0009', '2024-03-15', '2403', 1, 'C1', 0, -1), "
                             "('S4', 'FV', '1-0010', '2024-03-15', '2403', 1, 'C1', 0, 0), "
                             "('S5', 'FV', '1-0011', '2024-03-15', '2403', 1, 'C1', 0, 0), "
                             "('S6', 'FV', 'A''%1', '2024-03-15', '2403', 1, 'C2', 0, 0), "
                             "('S7', 'FV', 'AB''X1', '2024-03-15', '2403', 1, 'C2', 0, 0), "
                             "('S8', 'FV', '1-0020', '2024-03-15', '2403', 2, 'C2', 0, 0)"),
              QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Fecha, Mes, Puesto, "
                             "CodTercero) VALUES ('E1', 'FV', '2-0010', '2024-03-15', '2403', 1, 'C1'), "
                             "('E2', 'FV', '9-0020', '2024-03-15', '2403', 4, 'C1'), "
                             "('E3', 'EC', 'E_5', '2024-03-15', '2403', 3, 'C2')"),
              QStringLiteral("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes, "
                             "Aprobado, PreAprobado) VALUES "
                             "('T1', 'FV', '1-0007', '2024-03-15 10:00:00', '2403', 0, 0), "
                             "('T4', 'FV', '1-0011', '2024-03-15', '2403', -1, 0), "
                             "('T5', 'FV', 'A''%1', '2024-03-15', '2403', 0, -1), "
                             "('T6', 'FV', '1-0030', '2024-02-10', '2402', NULL, 0)")});
  }
  // Reads the three tables as one list of "id|date|month" rows. The ids differ between tables, so
  // ordering by the first column gives a stable list that can be compared whole.
  QStringList Fechas() {
    return sql_->rows(QStringLiteral("SELECT IdDocSal, Fecha, Mes FROM documentossalida UNION ALL "
                                     "SELECT IdDocEnt, Fecha, Mes FROM documentosentrada UNION ALL "
                                     "SELECT IdTransaccion, Fecha, Mes FROM transacciones ORDER BY 1"));
  }
  // Rows come as "id|warehouse", the same form the expected moves are written in. Vouchers are
  // left out because the move is checked on documents alone.
  QStringList Puestos() {
    return sql_->rows(QStringLiteral("SELECT IdDocSal, Puesto FROM documentossalida UNION ALL "
                                     "SELECT IdDocEnt, Puesto FROM documentosentrada ORDER BY 1"));
  }
  // The rows of a state whose id is in ids, with the changed date.
  static QStringList ConFecha(QStringList estado, const QStringList& ids) {
    // The id is kept and the rest replaced: "S1|2024-03-15 10:00:00|2403" becomes "S1|2024-02-05
    // 00:00:00|2402". The time of day is expected to be lost, and the month has to follow the
    // date.
    for (QString& fila : estado)
      if (ids.contains(fila.section(QLatin1Char('|'), 0, 0)))
        fila = fila.section(QLatin1Char('|'), 0, 0) + QStringLiteral("|2024-02-05 00:00:00|2402");
    return estado;
  }
  void PedirFecha(const QString& tipo, const QString& numero) {
    Autoriza({tipo, numero}, {QStringLiteral("Tipo"), QStringLiteral("Numero")});
  }
  // Kills the session's connection right before the n-th statement of that
  // kind ("UPDATE", "SELECT"...) the command runs.
  void MatarAntesDe(const QString& tipo, int n) {
    // The counter lives in the mutable lambda and starts when the hook is installed, so n counts
    // from that call. The kind is compared in upper case, so tipo must be given that way. The kill
    // goes through sql_, a connection of its own that survives it. The direct connection matters:
    // the slot has to finish before the statement is sent, which a queued call would not ensure.
    QObject::connect(&ed_, &zbt::ado::ZbtADO::BeforeExecute, &ed_, [this, tipo, n, vistas = 0](const QDateTime&, const QString& t) mutable {
      if (t.toUpper() == tipo && ++vistas == n) sql_->exec(QStringLiteral("KILL CONNECTION ") + ed_.ConectionID());
    }, Qt::DirectConnection);
  }
};

// The number typed is matched against the end of the stored one, so "0007" finds 1-0007. Exactly
// one document must match before its flags, and then those of its voucher, are looked at.
TEST_F(CambiarDocumentos, ADocumentAndItsVoucherTakeTheNewDateOrAreRefusedWithTheirMessage) {
  struct Caso {
    const char* tipo;
    const char* numero;
    QStringList mensajes;  // the messages after the authorisation, in order
    bool pideFecha;        // the date dialog opens (and is accepted)
    QStringList cambiados;
    const char* fechaActual = nullptr;  // the current date the dialog offers
  };
  // "0010" fits S4 and E1 and is refused, while "1-0010" fits S4 alone. An empty number fits the
  // ten FV documents, eight outgoing and two incoming. "0011" finds S5, which is free itself but
  // held back by its approved voucher T4. "0030" finds no document and goes on to T6, whose NULL
  // approval counts as not approved.
  const Caso casos[] = {
      {"FV", "0007", {"Proceso terminado."}, true, {"S1", "T1"}, "2024-03-15"},
      {"FV", "0008", {"No se puede cambiar la fecha a un documento << Aprobado >>"}, false, {}},
      {"FV", "0009", {"No se puede cambiar la fecha a un documento << PreAprobado >>"}, false, {}},
      // a found document without voucher gets its new date alone
      {"FV", "1-0010", {"Proceso terminado."}, true, {"S4"}},
      {"FV", "0010", {"Hay << 2 >> documentos que coinciden con el criterio de busqueda, debe especificar un critero "
                      "de búsqueda mas preciso"}, false, {}},
      {"FV", "0011", {"No se puede cambiar la fecha a una transacción << Aprobado >>"}, false, {}},
      // the quote and "%" are text: only A'%1 matches, and its voucher blocks it
      {"FV", "'%1", {"No se puede cambiar la fecha a una transaccion << PreAprobada >>"}, false, {}},
      {"FV", "X1", {"Proceso terminado."}, true, {"S7"}},
      // no document, one voucher: the voucher alone, offered with its own date
      {"FV", "0030", {"No se encontró un documento que coincida con el criterio de busqueda", "Proceso terminado."},
       true, {"T6"}, "2024-02-10"},
      {"FV", "9999", {"No se encontró un documento que coincida con el criterio de busqueda"}, false, {}},
      {"FV", "", {"Hay << 10 >> documentos que coinciden con el criterio de busqueda, debe especificar un critero de "
                  "búsqueda mas preciso"}, false, {}},
      {"F'", "0007", {"No se encontró un documento que coincida con el criterio de busqueda"}, false, {}},
      {"EC", "_5", {"Proceso terminado."}, true, {"E3"}},
      {"EC", "5", {"Proceso terminado."}, true, {"E3"}},
      {"EC", "X5", {"No se encontró un documento que coincida con el criterio de busqueda"}, false, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.numero);
    const QStringList antes = Fechas();
    PedirFecha(QString::fromUtf8(c.tipo), QString::fromUtf8(c.numero));
    int n = 0;
    for (const QString& m : c.mensajes) {
      // The date dialog is queued just before the last message, because that one reports the end
      // of the work. For "0030" the notice that no document was found comes first, then the date,
      // then "Proceso terminado.".
      if (c.pideFecha && ++n == c.mensajes.size())
        dialogos().type(QStringLiteral("05/02/2024"), QStringLiteral("FechaNueva")).answer(Answer::Yes);
      dialogos().answer(Answer::Ok, m);
    }
    Menu("mnuCambiarDocMes");
    // Nothing may be left in the script: an answer still waiting means that a dialog the case
    // expects never opened.
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(Fechas(), ConFecha(antes, c.cambiados));
    if (c.fechaActual)
      EXPECT_TRUE(Textos().filter(QStringLiteral("FechaActual = ")).last().contains(QString::fromLatin1(c.fechaActual)))
          << Textos().filter(QStringLiteral("FechaActual = ")).last().toStdString();
    // S4 and S7 go back to March after each case. The other changed rows keep the February date,
    // which does no harm because each case reads its own starting state; a new case that needs
    // another row's seeded date must add it here.
    Preparar({QStringLiteral("UPDATE documentossalida SET Fecha = '2024-03-15', Mes = '2403' WHERE IdDocSal IN ('S4', 'S7')")});
  }
  // Refused permission or a cancelled date dialog change nothing.
  const QStringList antes = Fechas();
  // An empty text in the permission dialog stands for the refusal, so no date is asked for.
  dialogos().type(QString());
  Menu("mnuCambiarDocMes");
  PedirFecha(QStringLiteral("FV"), QStringLiteral("0007"));
  // A valid date is typed before the dialog is declined, so the unchanged rows show that the
  // answer decides and not a missing date.
  dialogos().type(QStringLiteral("05/02/2024"), QStringLiteral("FechaNueva")).answer(Answer::No);
  Menu("mnuCambiarDocMes");
  EXPECT_EQ(Fechas(), antes);
}

// A closed month keeps what it held and takes nothing new; a date outside
// the session's year is refused; an open month of the year is taken.
TEST_F(CambiarDocumentos, ClosedMonthsAndOtherYearsAreRefused) {
  // February is the one closed month here, with March and April open. The seeded documents are in
  // March, so leaving their month is allowed and the outcome depends on the new date.
  Preparar({QStringLiteral("DELETE FROM meses WHERE IdMes IN ('2402', '2403', '2404')"),
            QStringLiteral("INSERT INTO meses (IdMes, CodMes, Mes, Estado) VALUES ('2402', '02', 'Febrero', 'C'), "
                           "('2403', '03', 'Marzo', 'A'), ('2404', '04', 'Abril', 'A')")});
  const QString cerrado = QStringLiteral("El Mes Febrero ya esta cerrado");
  struct Caso {
    const char* numero;
    const char* fecha;     // the new date typed; nullptr: the dialog never opens
    QStringList mensajes;  // after the authorisation, in order
    QStringList cambiados;
  };
  // Dates are typed day first, so 05/02/2024 falls in closed February. 05/03/2025 is refused for
  // its year although March is open. The refusals on 0007 come before the accepted April date,
  // while S1 and T1 are still in March. T6 already lies in February, so it is refused before any
  // date is asked.
  const Caso casos[] = {
      {"0007", "05/02/2024", {cerrado}, {}},
      {"0007", "05/03/2025", {QStringLiteral("Esta fecha no pertenece a este Año")}, {}},
      {"0007", "31/12/2023", {QStringLiteral("Esta fecha no pertenece a este Año")}, {}},
      // the voucher alone, dated in the closed month
      {"0030", nullptr, {QStringLiteral("No se encontró un documento que coincida con el criterio de busqueda"), cerrado}, {}},
      {"0007", "10/04/2024", {QStringLiteral("Proceso terminado.")}, {"S1", "T1"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.numero) + " " + (c.fecha ? c.fecha : "-"));
    QStringList esperado = Fechas();
    // Only the accepted case lists changed ids, so the April date is written here; ConFecha puts
    // in the February one.
    for (QString& fila : esperado)
      if (c.cambiados.contains(fila.section(QLatin1Char('|'), 0, 0)))
        fila = fila.section(QLatin1Char('|'), 0, 0) + QStringLiteral("|2024-04-10 00:00:00|2404");
    PedirFecha(QStringLiteral("FV"), QString::fromLatin1(c.numero));
    if (c.fecha) dialogos().type(QString::fromLatin1(c.fecha), QStringLiteral("FechaNueva")).answer(Answer::Yes);
    for (const QString& m : c.mensajes) dialogos().answer(Answer::Ok, m);
    Menu("mnuCambiarDocMes");
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(Fechas(), esperado);
  }

  // A move changes the stock of the document's month and year.
  Preparar({QStringLiteral("UPDATE documentossalida SET Fecha = '2024-02-20', Mes = '2402' WHERE IdDocSal = 'S8'"),
            QStringLiteral("UPDATE documentosentrada SET Fecha = '2023-12-30 18:00:00', Mes = '2312' WHERE IdDocEnt = 'E2'")});
  const QStringList antes = Puestos();
  const QStringList nombres{QStringLiteral("Tipo"), QStringLiteral("Numero"), QStringLiteral("BodegaOrigen"),
                            QStringLiteral("BodegaDestino")};
  // The origin warehouse decides between the two numbers ending in 0020: 2 picks S8, now in closed
  // February, and 4 picks E2, now in December 2023. No confirmation is scripted, since both are to
  // be refused before the question.
  Autoriza({QStringLiteral("FV"), QStringLiteral("0020"), QStringLiteral("2"), QStringLiteral("7")}, nombres);
  dialogos().answer(Answer::Ok, cerrado);
  Menu("mnuCambiarDocPto");
  Autoriza({QStringLiteral("FV"), QStringLiteral("0020"), QStringLiteral("4"), QStringLiteral("5")}, nombres);
  dialogos().answer(Answer::Ok, QStringLiteral("La fecha de este documento no pertenece a este Año"));
  Menu("mnuCambiarDocPto");
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(Puestos(), antes);
}

// The document is updated first and its voucher second, so both failures strike when the document
// already has its new date inside the transaction. Each must end with the old dates and no
// transaction left open.
TEST_F(CambiarDocumentos, AFailedOrLostVoucherUpdateLeavesTheDocumentsDate) {
  const QStringList antes = Fechas();
  // The trigger makes each update of a voucher fail with an SQL error while updates of documents
  // still work, so the command fails halfway.
  ASSERT_TRUE(sql_->exec(QStringLiteral("CREATE TRIGGER t_no BEFORE UPDATE ON transacciones FOR EACH ROW "
                                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no'")));
  PedirFecha(QStringLiteral("FV"), QStringLiteral("0007"));
  dialogos().type(QStringLiteral("05/02/2024"), QStringLiteral("FechaNueva")).answer(Answer::Yes);
  Menu("mnuCambiarDocMes");
  EXPECT_EQ(Fechas(), antes);
  EXPECT_TRUE(SinTransaccionAbierta(*sql_, ed_));
  // The trigger has to go before the second half, or the voucher's update would fail because of it
  // and not because of the lost connection.
  ASSERT_TRUE(sql_->exec(QStringLiteral("DROP TRIGGER t_no")));

  // The connection is lost between the document's update and the voucher's.
  MatarAntesDe(QStringLiteral("UPDATE"), 2);
  PedirFecha(QStringLiteral("FV"), QStringLiteral("0007"));
  dialogos().type(QStringLiteral("05/02/2024"), QStringLiteral("FechaNueva")).answer(Answer::Yes);
  Menu("mnuCambiarDocMes");
  EXPECT_EQ(Fechas(), antes);
  EXPECT_TRUE(SinTransaccionAbierta(*sql_, ed_));
}

// The search is limited to the origin warehouse, and a single match leads to a question that names
// the document, its third party and both warehouses. The move is made only after a Yes.
TEST_F(CambiarDocumentos, ADocumentMovesToAnotherWarehouseOrIsRefused) {
  struct Caso {
    const char* tipo;
    const char* numero;
    const char* origen;
    const char* destino;
    QStringList mensajes;  // after the authorisation; a "?" first is the question, answered Yes
    QStringList movidos;   // id|new warehouse
  };
  // Equal warehouses are refused before the search, since 3 to 3 gets its own message although
  // 0007 is not in warehouse 3. With 3 to 4 the same number is simply not found, because S1 is in
  // 1. "De Solo" also covers a third party whose surname is NULL. The texts after "?" may be just
  // a part of the question, as "E_5" is.
  const Caso casos[] = {
      {"FV", "0020", "2", "7",
       {"?Esta seguro que desea cambiar el Documento: \r\nFV # 1-0020\r\nDe Solo\r\nDe la Bodega 2 para la Bodega 7",
        "Proceso terminado"},
       {"S8|7"}},
      {"FV", "0010", "1", "4", {"Hay 2 documentos que coinciden con el creterio de busqueda"}, {}},
      {"FV", "0007", "3", "3", {"Bodega Origen [3] y Destino [3] son iguales "}, {}},
      {"FV", "0007", "3", "4", {"No hay documentos que coincidan con el Creterio de busqueda [FV No. % 0007] en la Bodega [3]"}, {}},
      {"FV", "'%1", "1", "5", {"?De Solo\r\nDe la Bodega 1 para la Bodega 5", "Proceso terminado"}, {"S6|5"}},
      {"FV", "0020", "4", "5", {"?9-0020\r\nDe Ana Paz\r\nDe la Bodega 4 para la Bodega 5", "Proceso terminado"}, {"E2|5"}},
      {"EC", "_5", "3", "6", {"?E_5"}, {}},  // the question declined
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.numero + " " + c.origen);
    // An expected move such as "S8|7" has the form of a whole row, so it replaces the row with the
    // same id. Reading the table anew for each case lets S8 and E2 stay where earlier cases put
    // them.
    QStringList esperado = Puestos();
    for (const QString& m : c.movidos)
      for (QString& fila : esperado)
        if (fila.section(QLatin1Char('|'), 0, 0) == m.section(QLatin1Char('|'), 0, 0)) fila = m;
    Autoriza({QString::fromUtf8(c.tipo), QString::fromUtf8(c.numero), QString::fromLatin1(c.origen),
              QString::fromLatin1(c.destino)},
             {QStringLiteral("Tipo"), QStringLiteral("Numero"), QStringLiteral("BodegaOrigen"),
              QStringLiteral("BodegaDestino")});
    // The question is declined when the case lists no moved row, so a case with "?" and an empty
    // list tests the No.
    for (const QString& m : c.mensajes)
      if (m.startsWith(QLatin1Char('?')))
        dialogos().answer(c.movidos.isEmpty() ? Answer::No : Answer::Yes, m.mid(1));
      else
        dialogos().answer(Answer::Ok, m);
    Menu("mnuCambiarDocPto");
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(Puestos(), esperado);
    // Puts S6 back in warehouse 1 after each case, which changes nothing when it had not moved.
    Preparar({QStringLiteral("UPDATE documentossalida SET Puesto = 1 WHERE IdDocSal = 'S6'")});
  }
}

TEST_F(CambiarDocumentos, ALostConnectionBeforeTheMoveLeavesTheDocumentWhereItWas) {
  const QStringList antes = Puestos();
  // The move's own UPDATE is the first of its kind after the hook is set, so the connection dies
  // after the question is accepted and before anything is written.
  MatarAntesDe(QStringLiteral("UPDATE"), 1);
  Autoriza({QStringLiteral("FV"), QStringLiteral("0020"), QStringLiteral("2"), QStringLiteral("7")},
           {QStringLiteral("Tipo"), QStringLiteral("Numero"), QStringLiteral("BodegaOrigen"), QStringLiteral("BodegaDestino")});
  dialogos().answer(Answer::Yes, QStringLiteral("Esta seguro que desea cambiar"));
  Menu("mnuCambiarDocPto");
  // Puestos reads through sql_, which is still alive after the session's connection is killed.
  EXPECT_EQ(Puestos(), antes);
}

}  // namespace
