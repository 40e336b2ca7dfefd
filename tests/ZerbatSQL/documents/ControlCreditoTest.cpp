// The credit control of a sale on credit on a scratch company: the seeded
// plans through every refusal and permission with a scripted supervisor,
// the overdue-balance view, the amounts at 1 against 1.01, what an item
// dialog may add, and two workstations authorising one document. The
// client's code and the supervisor's comment hold quotes, braces, ";" and
// "--"; the database is read back with the test's own connection.
#include <gtest/gtest.h>

#include <deque>

#include "SesionEmpresa.h"
#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/ControlCredito.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"

using zbt::vb::Currency;

namespace {

// Amounts are given as text, so 1.01 reaches Currency exactly as written, with no binary rounding
// near the limits these tests probe.
Currency Pesos(const char* texto) { return Currency::fromString(QString::fromLatin1(texto)); }

// One answer of the supervisor: the permission code expected, whether it is
// granted, and what the supervisor types in the list.
struct Respuesta {
  // The code is compared with the one the control asks for. A null autorizar or comentario leaves
  // the parameter as the control prepared it, which is how a test sees the control's own
  // proposals.
  const char* codigo;
  bool concede = true;
  const char* autorizar = nullptr;
  const char* comentario = nullptr;
};

// Fixture that runs ControlCredito without a window: Control() builds a fake header from the
// members below and scripts the supervisor. The lambdas capture the fixture, so a control must not
// outlive the test, and controls built in one test share its header, plan and answers.
class ControlCreditoTest : public zbt::test::SesionEmpresa {
 public:
  QString etiqueta() const override { return QStringLiteral("ccr"); }

  void SetUp() override {
    SesionEmpresa::SetUp();
    // A skip or fatal failure in the base SetUp only leaves that function, so it is tested here
    // before any statement goes to a database that may not exist.
    if (IsSkipped() || HasFatalFailure()) return;
    // Three accounts are enough: receivables, cash and sales, and only the receivables subaccount
    // has ManejaSaldosIniciales set. The sale 01-1 is stored beforehand with term 0, so that a
    // term written by the control can be read back.
    Preparar({"INSERT INTO subcuentas (IdSubcuenta, Subcuenta, ManejaSaldosIniciales) VALUES ('CXCT', 'Clientes', -1), "
              "('CAJT', 'Caja', 0), ('INGT', 'Ventas', 0)",
              "INSERT INTO puc (Codigo, SubCta, Descripcion) VALUES ('130505T', 'CXCT', 'Clientes'), ('110505T', 'CAJT', 'Caja'), "
              "('413536T', 'INGT', 'Ventas')",
              "INSERT INTO usuarios (IdUsuario, Nombre, Nivel) VALUES ('JEFE''{X}', 'Jefe', 5)",
              "INSERT INTO documentos (IdDocumento, Tabla) VALUES ('01-1', 'documentossalida')",
              "INSERT INTO documentossalida (IdDocSal, TipoDocumento, CodTercero, FormaPago, Plazo) VALUES ('01-1', 'FV', '', 2, 0)"});
  }

  // The client with the plan, enabled for credit or not, its limit and term.
  void Cliente(const QString& codigo, const char* plan, bool cartera, const char* cupo) {
    // ValorSQL supplies the quotes around the client code, so %1 stands bare while the other text
    // value is quoted in the statement. The term is fixed at 30 days, and the overdue days in the
    // tests are counted from it.
    Preparar({QStringLiteral("INSERT INTO clientes (IdCliente, CodPlan, Cartera, Cupo, Plazo) VALUES (%1, '%2', %3, %4, 30)")
                  .arg(zbt::ado::ValorSQL(codigo), QString::fromLatin1(plan), cartera ? "-1" : "0", QString::fromLatin1(cupo))});
  }
  // A posted line of the client: a charge (debit) or a payment (credit) on
  // the receivables account, days ago.
  void Movimiento(const QString& codigo, const char* debito, const char* credito, int diasAtras, const char* cuenta = "130505T") {
    // The counter gives each transaction of a test its own id, which also serves as voucher number
    // and entry number.
    const QString id = QStringLiteral("T%1").arg(++transacciones_);
    Preparar({QStringLiteral("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Ok) VALUES "
                             "('%1', 'NC', '%1', CURDATE() - INTERVAL %2 DAY, -1)")
                  .arg(id)
                  .arg(diasAtras),
              QStringLiteral("INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Tercero, Debito, Credito) VALUES "
                             "('%1', '%1', '%2', %3, %4, %5)")
                  .arg(id, QString::fromLatin1(cuenta), zbt::ado::ValorSQL(codigo), QString::fromLatin1(debito),
                       QString::fromLatin1(credito))});
  }
  // A cash sale is one transaction with two lines: 100 debited to cash and 100 credited to sales.
  // Neither touches the receivables account, so it gives the client a purchase history without a
  // balance.
  void VentaDeContado(const QString& codigo) {
    Movimiento(codigo, "100", "0", 90, "110505T");
    // Reads the counter without advancing it, so this line joins the transaction Movimiento has
    // just stored. The b after the id keeps the two entry numbers apart.
    const QString id = QStringLiteral("T%1").arg(transacciones_);
    Preparar({QStringLiteral("INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Tercero, Debito, Credito) VALUES "
                             "('%1', '%1b', '413536T', %2, 0, 100)")
                  .arg(id, zbt::ado::ValorSQL(codigo))});
  }

  // A control over a header of a sale with that client, payment form and
  // total, answering the supervisor from the queue.
  std::unique_ptr<ControlCredito> Control(const QString& cliente, const char* tipo = "FV", const char* total = "500",
                                          const char* formaPago = "2") {
    // The header asks for 45 days, more than the client's 30, so a granted sale shows which of the
    // two terms is stored.
    cabecera_ = {{"CodTercero", {3, cliente}}, {"formapago", {5, QString::fromLatin1(formaPago)}}, {"Plazo", {6, "45"}}};
    tipo_ = QString::fromLatin1(tipo);
    total_ = Pesos(total);
    VentanaCredito v;
    // The header is searched at the time of the call and without regard to case, since the names
    // are written both as CodTercero and formapago. A name not in the list gives nullopt.
    v.Campo = [this](const QString& nombre) -> std::optional<CampoCabecera> {
      for (const auto& [n, c] : cabecera_)
        if (n.compare(nombre, Qt::CaseInsensitive) == 0) return c;
      return std::nullopt;
    };
    // Campo is copied into the closure because v is moved into the control further down; a
    // reference to the local v would dangle. The loader always reads through ed_, even for a
    // control later switched to another connection.
    v.Cargar = [this, campo = v.Campo] {
      DocumentoCredito doc;
      doc.TablaPri = QStringLiteral("documentossalida");
      doc.tercero = campo(QStringLiteral("CodTercero"));
      doc.formaPago = campo(QStringLiteral("formapago"));
      doc.esNuevo = true;
      doc.tipoDoc = tipo_;
      doc.idDoc = QStringLiteral("01-1");
      return CargarPlanCartera(ed_, doc, credito_, plan_);
    };
    v.TablaPri = [] { return QStringLiteral("documentossalida"); };
    v.Tipo = [this] { return tipo_; };
    v.IdDoc = [] { return QStringLiteral("01-1"); };
    v.Total = [this] { return total_; };
    v.EscribirCampo = [this](int, const QString& texto) { plazoEscrito_ = texto; };
    v.EnMano = [] { return true; };
    v.FormEspecifico = [] { return true; };
    // The control works on the fixture's credito_ and plan_. The item dialog test depends on this,
    // as it changes both after the control is built.
    auto c = std::make_unique<ControlCredito>(SesionActual(), std::move(v), credito_, plan_);
    c->UsarEntorno(&ed_);
    c->Autorizar = [this](const QString& codigo, zbt::basic::ZbtParametros& p, QString& usuario) {
      // The code is noted before the queue is looked at, so an unexpected request also appears in
      // the list. With no answer left, the test fails and the permission is denied.
      preguntados_ << codigo;
      if (respuestas_.empty()) {
        ADD_FAILURE() << "unexpected permission " << codigo.toStdString();
        return false;
      }
      const Respuesta r = respuestas_.front();
      respuestas_.pop_front();
      EXPECT_EQ(codigo, QString::fromLatin1(r.codigo));
      if (r.autorizar) p.Item(QStringLiteral("Autorizar")).setValor(QString::fromLatin1(r.autorizar));
      if (r.comentario) p.Item(QStringLiteral("Comentario")).setValor(QString::fromUtf8(r.comentario));
      // The same user SetUp stored, with a quote and braces in its name, so that the authorisation
      // row must carry it through unharmed.
      usuario = QStringLiteral("JEFE'{X}");
      return r.concede;
    };
    // The report goes into the same list as the permissions, so one comparison shows that it was
    // given, and that no permission was asked with it.
    c->Informar = [this](zbt::basic::ZbtParametros&) { preguntados_ << QStringLiteral("informe"); };
    return c;
  }

  QList<std::pair<QString, CampoCabecera>> cabecera_;
  QString tipo_;
  Currency total_;
  EstadoCredito credito_;
  PlanCliente plan_;
  std::deque<Respuesta> respuestas_;
  QStringList preguntados_;
  QString plazoEscrito_;
  int transacciones_ = 0;
};

// Each case takes a new client through AutorizarCredito and checks four things: the verdict, part
// of the refusal, the permissions asked in order, and the authorisation row. The pairs at 1 and
// 1.01 fix the tolerance: a balance or arrears of exactly 1 passes, one cent more asks for a
// permission.
TEST_F(ControlCreditoTest, LosPlanesPorCadaNegativaYPermiso) {
  const struct Caso {
    const char* nombre;
    const char* plan;
    bool cartera;
    const char* cupo;
    // Posts the client's earlier movements once the client exists; null means a client with no
    // history.
    std::function<void(ControlCreditoTest&, const QString&)> historial;
    QList<Respuesta> respuestas;
    bool concedido;
    const char* mensaje;    // part of the refusal, "" when granted
    const char* preguntas;  // the permissions asked, in order
    const char* fila;       // the authorisation row written, "" none
    // Comes last and has a default, so that only a case with another document type needs to name
    // it.
    const char* tipo = "FV";
  } casos[] = {
      {"sin alta en cartera", "P04", false, "1000", nullptr, {}, false, "no ha sido dado de alta en cartera", "", ""},
      {"P05 sin venta de contado", "P05", true, "1000", nullptr, {}, false, "por lo menos una compra de contado", "", ""},
      {"P05 con venta de contado: solo se informa", "P05", true, "1000",
       [](auto& t, const QString& c) { t.VentaDeContado(c); }, {}, true, "", "informe", ""},
      {"P03 mora de 1 no la pide", "P03", true, "1000", [](auto& t, const QString& c) { t.Movimiento(c, "1", "0", 60); }, {},
       true, "", "informe", ""},
      {"P03 mora de 1.01 negada", "P03", true, "1000", [](auto& t, const QString& c) { t.Movimiento(c, "1.01", "0", 60); },
       {{"03_110", false}}, false, "saldo en mora de", "03_110", ""},
      {"P03 mora concedida: sin fila", "P03", true, "1000",
       [](auto& t, const QString& c) {
         // With a 30-day term the charge of 75 days ago is overdue and the one of 5 days ago is
         // not. The payment of 100 goes to the older charge, leaving 200 in arrears, which is over
         // the tolerance of 1 and so asks for 03_110.
         t.Movimiento(c, "300", "0", 75);
         t.Movimiento(c, "200", "0", 5);
         t.Movimiento(c, "0", "100", 1);
       },
       {{"03_110"}}, true, "", "03_110", ""},
      {"P02 sin cupo", "P02", true, "0", nullptr, {}, false, "no tiene cupo de crédito asignado", "", ""},
      {"P02 cupo agotado negado", "P02", true, "100", [](auto& t, const QString& c) { t.Movimiento(c, "100", "0", 3); },
       {{"03_115", false}}, false, "Puede aumentarle el cupo", "03_115", ""},
      {"P02 dentro del cupo: autorizacion registrada", "P02", true, "1000", nullptr,
       {{"03_100", true, "450", "visto por 'JEFE'; -- {X}\nsegunda linea"}}, true, "", "03_100",
       "2|450.0000|JEFE'{X}|visto por 'JEFE'; -- {X}\nsegunda linea"},
      {"P01 saldo de 1: solo la autorizacion", "P01", true, "1000",
       [](auto& t, const QString& c) {
         t.VentaDeContado(c);
         t.Movimiento(c, "1", "0", 2);
       },
       {{"03_100"}}, true, "", "03_100", "2|0.0000|JEFE'{X}|"},
      {"P01 saldo de 1.01: saldo y autorizacion", "P01", true, "1000",
       [](auto& t, const QString& c) {
         // The 300 typed for 03_105 is the amount in the final row, although the answer to 03_100
         // types nothing. The comment about the $ 1.01 balance comes from the control, as neither
         // answer supplies one.
         t.VentaDeContado(c);
         t.Movimiento(c, "1.01", "0", 2);
       },
       {{"03_105", true, "300"}, {"03_100"}}, true, "", "03_105 03_100", "2|300.0000|JEFE'{X}|Tiene $ 1.01 de saldo y su Plan de cartera exige Saldo Cero (0)"},
      {"DS: lo autorizado no cubre el total", "P03", true, "300", nullptr, {{"03_115", true, "400"}}, false,
       "inferior al Total de Documento", "03_115", "", "DS"},
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Clients and their movements stay in the database between cases, so each case numbers its own
    // client to keep balances from adding up.
    const QString cliente = QStringLiteral("C%1 'O''{X}'; --").arg(++n);
    Cliente(cliente, c.plan, c.cartera, c.cupo);
    if (c.historial) c.historial(*this, cliente);
    // The cases share document 01-1; a row left by an earlier one would count as this document's
    // authorisation.
    Preparar({"DELETE FROM documentossal_aut"});
    respuestas_ = std::deque<Respuesta>(c.respuestas.begin(), c.respuestas.end());
    preguntados_.clear();
    plan_ = PlanCliente{};
    auto control = Control(cliente, c.tipo);
    QString mensaje;
    int plazo = -1;
    // No EscriturasCredito is passed here, so the control writes its row itself, and the row can
    // be read back at once.
    EXPECT_EQ(control->AutorizarCredito(QString(), mensaje, plazo, false), c.concedido);
    if (*c.mensaje) EXPECT_TRUE(mensaje.contains(QString::fromUtf8(c.mensaje))) << mensaje.toStdString();
    EXPECT_EQ(preguntados_.join(' '), QString::fromLatin1(c.preguntas));
    // An answer left over means that a permission the case expects was never requested.
    EXPECT_TRUE(respuestas_.empty());
    // CONCAT_WS skips nulls, so the final bar in a row such as 2|0.0000|JEFE'{X}| shows an empty
    // comment, not a null one. With no row, value(0) gives an empty string, which matches the
    // cases that expect none.
    const QStringList filas = sql_->rows(
        "SELECT CONCAT_WS('|', FormaPago, ValorAut, Usuario, Comentario) FROM documentossal_aut WHERE IdDoc = '01-1'");
    EXPECT_EQ(filas.value(0), QString::fromUtf8(c.fila));
    if (c.concedido) EXPECT_EQ(sql_->scalar("SELECT Plazo FROM documentossalida WHERE IdDocSal = '01-1'"), "30")
        << "the typed 45 is longer than the client's term";
  }
}

TEST_F(ControlCreditoTest, LaMoraSegunLaVista) {
  const QString cliente = QStringLiteral("M'1 {X}");
  Cliente(cliente, "P03", true, "1000");
  Movimiento(cliente, "300", "0", 75);  // 45 days overdue
  Movimiento(cliente, "200", "0", 40);  // 10 days overdue
  Movimiento(cliente, "400", "0", 5);   // not due yet
  Movimiento(cliente, "0", "350", 1);   // pays the oldest charge and part of the next
  respuestas_ = {{"03_110", false}};
  auto control = Control(cliente);
  QString mensaje;
  int plazo = 0;
  EXPECT_FALSE(control->AutorizarCredito(QString(), mensaje, plazo, false));
  // The payment of 350 clears the charge of 300 and takes 50 off the 200, leaving 150. That charge
  // is 40 days old with a 30-day term, hence 10 days; the 400 is not due and stays out of the
  // figure.
  EXPECT_TRUE(mensaje.contains("saldo en mora de $ 150.00 con 10 dias de mora.")) << mensaje.toStdString();
}

// The document already totals 999, and each case adds to it. Against 1,000 available, 1 more
// reaches the limit and passes, while 1.01 gives 1,000.01 and is refused. Without limit control
// the authorised value is the ceiling, so 999 + 300 = 1,299 fails against 1,200, but an authorised
// value of 0 sets no ceiling.
TEST_F(ControlCreditoTest, LoQueUnDialogoDeItemsPuedeAgregar) {
  auto control = Control(QStringLiteral("X"), "FV", "999");
  const struct {
    const char* nombre;
    const char* tipo;
    const char* clase;
    bool controlCupo, requiereAut;
    const char* disponible;
    const char* autorizado;
    const char* nuevo;
    bool puede;
    const char* aviso;      // message box, "" none
    // The available limit when the plan controls it, otherwise the authorised value: the last case
    // has 0 available and 1,200 authorised, and reports 1,200.
    const char* planDisp;   // ActualizarPlan's available
  } casos[] = {
      {"contado", "FV", "CONTADO", true, false, "0", "0", "5000", true, "", "0"},
      {"justo en el cupo", "FV", "CREDITO", true, false, "1000", "0", "1", true, "", "1000"},
      {"un centavo sobre el cupo", "FV", "CREDITO", true, false, "1000", "0", "1.01", false, "Su cupo disponible es: $ 1,000.00 No se permite esta modificación porque el documento ascendería a : $ 1,000.01", "1000"},
      {"mostrador solo avisa", "CT", "CREDITO", true, false, "1000", "0", "1.01", true, "", "1000"},
      {"sin reglas ni autorizado", "FV", "CREDITO", false, false, "0", "0", "99999", true, "", "0"},
      {"sin reglas, con autorizado", "FV", "CREDITO", false, false, "0", "1200", "300", false, "El valor Autorizado es: $ 1,200.00 No se permite esta modificación porque el documento ascendería a : $ 1,299.00", "1200"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    tipo_ = QString::fromLatin1(c.tipo);
    credito_.VariableFP = QString::fromLatin1(c.clase);
    // The plan is filled by hand, since no client X is stored; starting from an empty one keeps
    // values of the previous case out.
    plan_ = PlanCliente{};
    plan_.CodPlan = QStringLiteral("P02");
    plan_.ControlCupo = c.controlCupo;
    plan_.RequiereAut = c.requiereAut;
    plan_.CupoDisponible = Pesos(c.disponible);
    plan_.ValorAutorizado = Pesos(c.autorizado);
    if (*c.aviso) dialogos().answer(zbt::ui::Answer::Ok, QString::fromUtf8(c.aviso));
    EXPECT_EQ(control->PuedeAdicionar(Pesos(c.nuevo)), c.puede);
    QString codigo;
    // Starts at -1, a value no case expects, so that an expected 0 proves ActualizarPlan wrote it.
    Currency disponible = Pesos("-1");
    control->ActualizarPlan(codigo, disponible);
    EXPECT_EQ(codigo, "P02");
    EXPECT_EQ(disponible, Pesos(c.planDisp));
  }
}

// Authorising and writing are split here: both controls decide while no row exists, and only then
// is each one's decision stored. The second must replace the first's row instead of failing or
// adding another.
TEST_F(ControlCreditoTest, DosPuestosAutorizanElMismoDocumento) {
  const QString cliente = QStringLiteral("D'1");
  Cliente(cliente, "P02", true, "1000");
  zbt::ado::ZbtADO otro;
  ASSERT_TRUE(zbt::test::Conectar(otro, *server_, db_->name()));
  auto a = Control(cliente);
  auto b = Control(cliente);
  // Only the connection set here differs between the two; the header, the plan and the queue of
  // answers are common.
  b->UsarEntorno(&otro);
  // Both read the document without an authorisation, then both record one.
  EscriturasCredito ea, eb;
  // The queue is shared, so the order of the calls decides who gets what: a takes the 100 and b
  // the 200.
  respuestas_ = {{"03_100", true, "100", "primero"}, {"03_100", true, "200", "segundo"}};
  QString m;
  int plazo = 0;
  // Given an EscriturasCredito, the control puts its pending writes there and leaves the table
  // alone until Escribir is called.
  ASSERT_TRUE(a->AutorizarCredito(QString(), m, plazo, false, &ea));
  ASSERT_TRUE(b->AutorizarCredito(QString(), m, plazo, false, &eb));
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM documentossal_aut"), "0") << "handed back, not written";
  EXPECT_TRUE(a->Escribir("01-1", ea).Mensaje.isEmpty());
  EXPECT_TRUE(b->Escribir("01-1", eb).Mensaje.isEmpty()) << "the second finds the first one's row";
  // One row remains for the document, with the amount and comment of whoever wrote last.
  EXPECT_EQ(sql_->rows("SELECT CONCAT_WS('|', ValorAut, Comentario) FROM documentossal_aut"), QStringList{"200.0000|segundo"});
}

}  // namespace
