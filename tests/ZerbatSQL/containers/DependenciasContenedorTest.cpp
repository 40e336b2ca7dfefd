// The reprocessing check of an entry document follows its table: missing or
// approved document, approved receivable, receivable with and without
// payments (the user's answers), and a check that cannot be made refuses.
#include <functional>

#include "PruebaContenedores.h"

using zbt::ui::Answer;

namespace {

class DependenciasContenedor : public PruebaContenedores {
 protected:
  void SetUp() override {
    PruebaContenedores::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Contenedor("V1", "COMPLETO");
    // An entry document, its posting and the receivable line on 13050501.
    const auto documento = [&](const QString& id, const QString& tipo, int aprobado, const QString& transaccion) {
      Entrada(id, tipo, "V1", 3000);
      Preparar({QStringLiteral("UPDATE documentosentrada SET Aprobado = %1, Transaccion = %2 WHERE IdDocEnt = %3")
                    .arg(aprobado)
                    .arg(transaccion.isEmpty() ? QStringLiteral("NULL") : Q(transaccion), Q(id))});
    };
    const auto cuentaCobro = [&](const QString& id, const QString& numero, int aprobado) {
      Preparar({QStringLiteral("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Aprobado) VALUES "
                               "(%1, 'CC', %2, %3)")
                    .arg(Q(id), Q(numero))
                    .arg(aprobado),
                QStringLiteral("INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Debito, Tercero) VALUES "
                               "(%1, %2, '13050501', 1000, 'C1'), (%1, %3, '41350501', 0, 'C1')")
                    .arg(Q(id), Q(id + QStringLiteral("-1")), Q(id + QStringLiteral("-2")))});
    };
    const auto abono = [&](const QString& id, const QString& numero, const QString& cruzarCon) {
      Preparar({QStringLiteral("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp) VALUES (%1, 'RC', %2)")
                    .arg(Q(id), Q(numero)),
                QStringLiteral("INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Credito, CruzarCon) VALUES "
                               "(%1, %2, '13050501', 400, %3)")
                    .arg(Q(id), Q(id + QStringLiteral("-1")), Q(cruzarCon))});
    };
    documento("CO-0001", "CO", -1, "");
    documento("TR-0001", "TR", -1, "T-A");  // approved, approved receivable with a payment
    cuentaCobro("T-A", "0001", -1);
    abono("P-A", "0007", "T-A-1");
    documento("TR-0002", "TR", 0, "T-B");  // receivable without payments
    cuentaCobro("T-B", "0002", 0);
    documento("TR-0003", "TR", 0, "T-C");  // receivable with payments
    cuentaCobro("T-C", "0003", 0);
    abono("P-C", "0009", "T-C-1");
    documento("TR-0004", "TR", 0, "");  // not posted
  }
};

TEST_F(DependenciasContenedor, TablaDeDecision) {
  const QString kAprobado = "El documento %1 Ya esta Aprobado Si desea Reprocesarlo primero tendra que Desaprobarlo";
  const QString kCxc = "Ya existe la Cuenta de Cobro No. %1 Por Valor de $ 1,000.00 a nombre de Cliente Uno";
  const QString kMov = "Ademas esta Cuenta de Cobro ya ha tenido Movimientos, Si continua tendra que corregir estos Abonos "
                       "manualmente\r\n%1";
  const struct Caso {
    const char* tipo;
    const char* doc;
    std::function<void(zbt::test::ScriptedDialogs&)> respuestas;
    bool puede;
    QString razones;
  } casos[] = {
      {"TR", "NO-EXISTE", nullptr, true, ""},
      {"CO", "CO-0001", nullptr, false, kAprobado.arg("CO: 0001")},
      // Approved document and receivable: accepting the payments still refuses.
      {"TR", "TR-0001", [&](auto& d) { d.answer(Answer::Yes, kMov.arg("RC: 0007")); }, false,
       kAprobado.arg("TR: 0001") +
           "\r\nLa CC: 0001 Ya esta Aprobada. Es Necesario Desaprobarla para Poder Reprocesar este Documento"},
      {"TR", "TR-0002", [&](auto& d) { d.answer(Answer::Yes, kCxc.arg("0002")); }, true, ""},
      {"TR", "TR-0002", [&](auto& d) { d.answer(Answer::No, kCxc.arg("0002")); }, false,
       "Ya existe una Cuenta de Cobro Por Valor de $ 1,000.00 a nombre de Cliente Uno"},
      {"TR", "TR-0003", [&](auto& d) { d.answer(Answer::Yes).answer(Answer::Yes, kMov.arg("RC: 0009")); }, true, ""},
      {"TR", "TR-0003", [&](auto& d) { d.answer(Answer::Yes).answer(Answer::No); }, false, kMov.arg("RC: 0009")},
      // A transfer of type CO never looks at the receivable.
      {"CO", "TR-0003", nullptr, true, ""},
      {"TR", "TR-0004", nullptr, true, ""},
  };
  const auto k = Cargar("V1");
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.doc);
    dialogos().reset();
    if (c.respuestas) c.respuestas(dialogos());
    QString razones = "sin cambio";
    EXPECT_EQ(k->RevisarDependencias(QLatin1String(c.tipo), QLatin1String(c.doc), razones), c.puede);
    EXPECT_EQ(razones, c.razones);
    EXPECT_FALSE(dialogos().pending());
    for (const auto& p : dialogos().prompts()) EXPECT_EQ(p.title, "Buscando Dependencias");
  }
}

// A check that cannot be made refuses with its reason, whichever query fails.
TEST_F(DependenciasContenedor, ConsultaFallidaRechaza) {
  const auto k = Cargar("V1");
  QString razones;
  // The movements cannot be read: the receivable was accepted, the document still refused.
  Preparar({"ALTER TABLE diario CHANGE CruzarCon CruzarConOtro varchar(40) DEFAULT ''"});
  dialogos().answer(Answer::Yes);
  EXPECT_FALSE(k->RevisarDependencias("TR", "TR-0003", razones));
  EXPECT_EQ(razones, "No se pudo obtener informacion de los Movimientos de la Cuenta de Cobro No. 0003. Consulte a Soporte Tecnico");
  // The receivable cannot be read.
  Preparar({"RENAME TABLE terceros TO terceros_fuera"});
  EXPECT_FALSE(k->RevisarDependencias("TR", "TR-0002", razones));
  EXPECT_EQ(razones, "No se pudo obtener informacion de la Cuenta de Cobro del documento TR: 0002. Consulte a Soporte Tecnico");
  // The document cannot be read.
  Preparar({"RENAME TABLE itemsentradas TO itemsentradas_fuera"});
  EXPECT_FALSE(k->RevisarDependencias("TR", "TR-0004", razones));
  EXPECT_EQ(razones, "No se pudo obtenere informacion de Dependencias. Consulte a Soporte Tecnico Ln 820");
}

}  // namespace
