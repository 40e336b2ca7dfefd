// The approval scripts on a scratch company: the flags they leave, and the
// pre-approved sums of `saldos` and `existencias` checked against a
// recomputation written here in the test's own SQL.
#include <gtest/gtest.h>

#include <QMap>
#include <atomic>
#include <thread>

#include "CerrojoPrueba.h"
#include "SesionPrueba.h"
#include "ZerbatSQL/scripts/Scripts.h"

namespace {

// Branch 2 (the session's) has points 4 (the session's) and 5; branch 3 has
// point 6. Month 2603, working date 15/03/2026.
const QStringList kEmpresa = {
    "REPLACE INTO sucursales (IdSucursal, Nombre) VALUES (2, 'Centro'), (3, 'Norte')",
    "REPLACE INTO puestos (IdPuesto, Nombre, Sucursal) VALUES (4, 'Caja 4', 2), (5, 'Caja 5', 2), (6, 'Caja 6', 3)",
    // K1 kardex and valued inventory; K2 kardex from the quantity received or
    // delivered; NK neither (never counted); EB kardex, left out by the day.
    "REPLACE INTO comprobantes (IdComprobante, ManejaKardex, IncluirVI, ManejaPendientes, DisminuyePendientes) VALUES "
    "('K1', -1, -1, 0, 0), ('K2', -1, 0, -1, 0), ('NK', 0, 0, 0, 0), ('EB', -1, -1, 0, 0), ('CC', 0, 0, 0, 0), "
    "('IN', 0, 0, 0, 0)",
    "INSERT INTO productos (IdProd, NomProd) VALUES ('A', 'Tornillo'), ('B', 'Tuerca \"M8\"'), ('C', 'Arandela')",
    "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Fecha, Mes, Puesto, Anulado) VALUES "
    "('E1', 'K1', '101', '2026-03-15 10:30', '2603', 4, 0), ('E2', 'K2', '102', '2026-03-14', '2603', 4, 0), "
    "('E3', 'EB', '103', '2026-03-15', '2603', 4, 0), ('E4', 'NK', '104', '2026-03-15', '2603', 4, 0), "
    "('E6', 'K1', '106', '2026-03-15', '2603', 6, 0)",
    "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, CodProducto, Cant, Recibido) VALUES "
    "('E1-1', 'E1', 'A', 10, 0), ('E1-2', 'E1', 'B', 2.5, 0), ('E2-1', 'E2', 'A', 5, 3), ('E3-1', 'E3', 'A', 1, 0), "
    "('E4-1', 'E4', 'C', 9, 9), ('E6-1', 'E6', 'A', 8, 0)",
    "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Fecha, Mes, Puesto, Anulado) VALUES "
    "('S1', 'K1', '201', '2026-03-15', '2603', 5, 0), ('S2', 'K1', '202', '2026-03-15', '2603', 4, -1)",
    "INSERT INTO itemssalidas (IdSalida, DocRelacionado, CodProducto, Cant, Entregado) VALUES "
    "('S1-1', 'S1', 'A', 4, 0), ('S2-1', 'S2', 'B', 1, 0)",
    // TE1 and TE2 post E1 and E2; TX is in dollars (balanced once each line
    // is weighted by its rate); T89 and T90 sit on either side of the limit;
    // IN1 and IN2 balance alone but not together; TAN is annulled and
    // pre-approved; TB3 belongs to the other branch.
    "INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes, Sucursal, Documento, Ok, "
    "PreAprobado, Aprobado, Anulado) VALUES "
    "('TE1', 'K1', '101', '2026-03-15', '2603', 2, 'E1', -1, 0, 0, 0), "
    "('TE2', 'K2', '102', '2026-03-14', '2603', 2, 'E2', -1, 0, 0, 0), "
    "('TX', 'CC', '1', '2026-03-10', '2603', 2, '', -1, 0, 0, 0), "
    "('T89', 'CC', '2', '2026-03-10', '2603', 2, '', -1, 0, 0, 0), "
    "('T90', 'CC', '3', '2026-03-10', '2603', 2, '', -1, 0, 0, 0), "
    "('IN1', 'IN', '1', '2026-03-01', '2603', 2, '', -1, 0, 0, 0), "
    "('IN2', 'IN', '2', '2026-03-01', '2603', 2, '', -1, 0, 0, 0), "
    "('TAN', 'CC', '4', '2026-03-10', '2603', 2, '', -1, -1, 0, -1), "
    "('TB3', 'CC', '5', '2026-03-10', '2603', 3, '', -1, -1, 0, 0)",
    "INSERT INTO diario (Asiento, CodTransaccion, Cuenta, Debito, Credito, Cambio) VALUES "
    "('1', 'TE1', '143505', 100, 0, 1), ('2', 'TE1', '220505', 0, 100, 1), "
    "('3', 'TE2', '143505', 60.25, 0, 1), ('4', 'TE2', '220505', 0, 60.25, 1), "
    "('5', 'TX', '111010', 10, 0, 4000.5), ('6', 'TX', '220510', 0, 40005, 1), "
    "('7', 'T89', '110505', 100.89, 0, 1), ('8', 'T89', '413505', 0, 100, 1), "
    "('9', 'T90', '110505', 100.9, 0, 1), ('10', 'T90', '413505', 0, 100, 1), "
    "('11', 'IN1', '110505', 1000.5, 0, 1), ('12', 'IN1', '310505', 0, 1000, 1), "
    "('13', 'IN2', '110505', 2000.5, 0, 1), ('14', 'IN2', '310505', 0, 2000, 1), "
    "('15', 'TAN', '130505', 30, 0, 1), ('16', 'TAN', '130505', 0, 30, 1), "
    "('17', 'TB3', '110505', 555, 0, 1), ('18', 'TB3', '413505', 0, 555, 1)",
    // C at point 4 has a physical count and no movement; B at point 5 holds
    // sums no document gives; the other branch's rows are its own.
    "INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP, EntraPAP, SalidPAP, ConteoFisico, Llave) VALUES "
    "(4, '2603', 'C', 3, 0, 3, 0, 7, '4-2603-C'), (5, '2603', 'B', 50, 1, 50, 1, NULL, '5-2603-B'), "
    "(6, '2603', 'A', 99, 0, 99, 0, NULL, '6-2603-A')",
    "INSERT INTO saldos VALUES (2, '2603', '999999', 5, 5, 5, 5), (3, '2603', '110505', 555, 0, 555, 0)",
};

const char* kMarcas =
    "SELECT GROUP_CONCAT(m ORDER BY o SEPARATOR ' ') FROM ("
    " SELECT CONCAT(IdDocEnt, '=', PreAprobado, '/', Aprobado) m, CONCAT('1', IdDocEnt) o FROM documentosentrada"
    " UNION ALL SELECT CONCAT(IdDocSal, '=', PreAprobado, '/', Aprobado), CONCAT('2', IdDocSal) FROM documentossalida"
    " UNION ALL SELECT CONCAT(IdTransaccion, '=', PreAprobado, '/', Aprobado), CONCAT('3', IdTransaccion)"
    " FROM transacciones) x";

// The pre-approved account sums of branch 2 in 2603, as the accounts define them.
QString saldosEsperados(bool sinAnuladas) {
  return QString(
             "SELECT d.Cuenta, CAST(SUM(d.Debito) AS DECIMAL(19,4)), CAST(SUM(d.Credito) AS DECIMAL(19,4)), "
             "CAST(SUM(d.Debito * d.Cambio) AS DECIMAL(19,4)), CAST(SUM(d.Credito * d.Cambio) AS DECIMAL(19,4)) "
             "FROM diario d WHERE d.CodTransaccion IN (SELECT IdTransaccion FROM transacciones "
             "WHERE Sucursal = 2 AND Mes = '2603' AND PreAprobado <> 0 %1) "
             "GROUP BY d.Cuenta HAVING SUM(ABS(d.Debito)) + SUM(ABS(d.Credito)) <> 0 ORDER BY 1")
      .arg(sinAnuladas ? "AND Anulado = 0" : "");
}
const char* kSaldos =
    "SELECT Cuenta, DebitoPAP, CreditoPAP, DebitosPAP, CreditosPAP FROM saldos "
    "WHERE Sucursal = 2 AND Mes = '2603' ORDER BY 1";

// The pre-approved movement of one item line, by the rules of its document type.
const char* kMovimiento =
    "SELECT d.Puesto, i.CodProducto, "
    "  CASE WHEN c.ManejaKardex = 0 THEN 0 WHEN c.ManejaPendientes <> 0 OR c.DisminuyePendientes <> 0 "
    "    THEN i.Recibido ELSE i.Cant END AS ek, 0 AS sk, CASE WHEN c.IncluirVI <> 0 THEN i.Cant ELSE 0 END AS ev, "
    "  0 AS sv, d.Anulado "
    "FROM itemsentradas i JOIN documentosentrada d ON d.IdDocEnt = i.DocRelacionado "
    "JOIN comprobantes c ON c.IdComprobante = d.TipoDocumento "
    "WHERE d.Mes = '2603' AND d.PreAprobado <> 0 AND (c.ManejaKardex <> 0 OR c.IncluirVI <> 0) "
    "UNION ALL SELECT d.Puesto, i.CodProducto, 0, "
    "  CASE WHEN c.ManejaKardex = 0 THEN 0 WHEN c.ManejaPendientes <> 0 OR c.DisminuyePendientes <> 0 "
    "    THEN i.Entregado ELSE i.Cant END, 0, CASE WHEN c.IncluirVI <> 0 THEN i.Cant ELSE 0 END, d.Anulado "
    "FROM itemssalidas i JOIN documentossalida d ON d.IdDocSal = i.DocRelacionado "
    "JOIN comprobantes c ON c.IdComprobante = d.TipoDocumento "
    "WHERE d.Mes = '2603' AND d.PreAprobado <> 0 AND (c.ManejaKardex <> 0 OR c.IncluirVI <> 0)";

const QString kExistencias = QStringLiteral(
    "SELECT Puesto, CodProducto, CAST(EntPAP AS DECIMAL(19,4)), CAST(SalPAP AS DECIMAL(19,4)), "
    "CAST(EntraPAP AS DECIMAL(19,4)), CAST(SalidPAP AS DECIMAL(19,4)), IFNULL(CAST(ConteoFisico AS DECIMAL(19,4)), ''), Llave "
    "FROM existencias WHERE Mes = '2603' AND Puesto IN (%1) ORDER BY 1, 2");

class Aprobacion : public zbt::test::SesionConBase {
 protected:
  void SetUp() override {
    SesionConBase::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar(kEmpresa);
  }

  bool correr(zbt::ado::ZbtADO& ed, const QString& nombre, const QStringList& valores, QString* informe = nullptr) {
    auto s = motor_.IdScr(nombre, "RES", "");
    EXPECT_TRUE(s && s->Ok) << nombre.toStdString();
    if (!s || !s->Ok) return false;
    for (const auto& v : valores) s->setParametro(v);
    EXPECT_TRUE(motor_.GenerarSQL(*s));
    bool ok = false;
    const QString r = s->Ejecutar(ed, ok);
    if (informe) *informe = r;
    return ok;
  }

  // Stock rows of the points as the documents give them: movement summed
  // per point and product, the rows without movement kept only for their
  // physical count (with zero sums).
  QStringList existenciasEsperadas(const QString& puestos, bool sinAnulados) {
    QMap<QString, QString> filas;
    const auto mov = sql_->rows(QString("SELECT m.Puesto, m.CodProducto, CAST(SUM(ek) AS DECIMAL(19,4)), "
                                        "CAST(SUM(sk) AS DECIMAL(19,4)), CAST(SUM(ev) AS DECIMAL(19,4)), "
                                        "CAST(SUM(sv) AS DECIMAL(19,4)) FROM (%1) m WHERE m.Puesto IN (%2) %3 "
                                        "GROUP BY 1, 2 HAVING SUM(ek) <> 0 OR SUM(sk) <> 0 OR SUM(ev) <> 0 "
                                        "OR SUM(sv) <> 0")
                                    .arg(kMovimiento, puestos, sinAnulados ? "AND m.Anulado = 0" : ""));
    for (const auto& f : mov) filas[f.section('|', 0, 1)] = f;
    for (const auto& c : conteos_)
      if (puestos.split(',').contains(c.section('|', 0, 0)) && !filas.contains(c.section('|', 0, 1)))
        filas[c.section('|', 0, 1)] = c.section('|', 0, 1) + "|0.0000|0.0000|0.0000|0.0000";
    QStringList r;
    for (auto it = filas.cbegin(); it != filas.cend(); ++it) {
      QString conteo;
      for (const auto& c : conteos_)
        if (c.section('|', 0, 1) == it.key()) conteo = c.section('|', 2);
      r << it.value() + "|" + conteo + "|" +
               it.key().section('|', 0, 0) + "-2603-" + it.key().section('|', 1);
    }
    return r;
  }

  // Every flag, every account sum and every stock row of the company.
  QStringList estado() {
    return QStringList{*sql_->scalar(kMarcas)} + sql_->rows("SELECT * FROM saldos ORDER BY 1, 2, 3") +
           sql_->rows("SELECT * FROM existencias ORDER BY 1, 2, 3");
  }

  Scripts motor_;
  const QStringList conteos_ = {"4|C|7.0000"};  // physical counts of the fixture
};

// One row of the walk: the script, its values, the flags it leaves on
// E1 E2 E3 E4 E6 S1 S2 IN1 IN2 T89 T90 TAN TB3 TE1 TE2 TX, and the points its
// stock rebuild covers (the others must keep their rows).
struct Paso {
  const char* caso;
  const char* script;
  QStringList valores;
  const char* marcas;
  const char* puestos;
  bool sinAnulados;  // the day leaves annulled documents and transactions out
};

TEST_F(Aprobacion, EveryRunLeavesTheFlagsAskedAndTheSumsOfWhatIsPreApproved) {
  const Paso pasos[] = {
      {"approve a document", "AprobarDoc", {"IDDOC = E1", "ACCION = AP", "SW = -1"},
       "E1=-1/-1 E2=0/0 E3=0/0 E4=0/0 E6=0/0 S1=0/0 S2=0/0 IN1=0/0 IN2=0/0 T89=0/0 T90=0/0 TAN=-1/0 TB3=-1/0 "
       "TE1=-1/-1 TE2=0/0 TX=0/0",
       "4,5", false},
      {"revert its pre-approval only", "AprobarDoc", {"IDDOC = E1", "ACCION = PAP", "SW = 0"},
       "E1=0/-1 E2=0/0 E3=0/0 E4=0/0 E6=0/0 S1=0/0 S2=0/0 IN1=0/0 IN2=0/0 T89=0/0 T90=0/0 TAN=-1/0 TB3=-1/0 "
       "TE1=0/-1 TE2=0/0 TX=0/0",
       "4,5", false},
      {"revert its approval", "AprobarDoc", {"IDDOC = E1", "ACCION = AP", "SW = 0"},
       "E1=0/0 E2=0/0 E3=0/0 E4=0/0 E6=0/0 S1=0/0 S2=0/0 IN1=0/0 IN2=0/0 T89=0/0 T90=0/0 TAN=-1/0 TB3=-1/0 "
       "TE1=0/0 TE2=0/0 TX=0/0",
       "4,5", false},
      {"approve a foreign-currency transaction without document", "AprobarTRANS",
       {"IDTRAN = TX", "IDDOC = ", "ACCION = AP", "SW = -1"},
       "E1=0/0 E2=0/0 E3=0/0 E4=0/0 E6=0/0 S1=0/0 S2=0/0 IN1=0/0 IN2=0/0 T89=0/0 T90=0/0 TAN=-1/0 TB3=-1/0 "
       "TE1=0/0 TE2=0/0 TX=-1/-1",
       "4,5", false},
      {"pre-approve a transaction with its document", "AprobarTRANS",
       {"IDTRAN = TE2", "IDDOC = E2", "ACCION = PAP", "SW = -1"},
       "E1=0/0 E2=-1/0 E3=0/0 E4=0/0 E6=0/0 S1=0/0 S2=0/0 IN1=0/0 IN2=0/0 T89=0/0 T90=0/0 TAN=-1/0 TB3=-1/0 "
       "TE1=0/0 TE2=-1/0 TX=-1/-1",
       "4,5", false},
      {"revert both", "AprobarTRANS", {"IDTRAN = TE2", "IDDOC = E2", "ACCION = PAP", "SW = 0"},
       "E1=0/0 E2=0/0 E3=0/0 E4=0/0 E6=0/0 S1=0/0 S2=0/0 IN1=0/0 IN2=0/0 T89=0/0 T90=0/0 TAN=-1/0 TB3=-1/0 "
       "TE1=0/0 TE2=0/0 TX=-1/-1",
       "4,5", false},
      {"pre-approve it again", "AprobarTRANS", {"IDTRAN = TX", "IDDOC = ", "ACCION = PAP", "SW = -1"},
       "E1=0/0 E2=0/0 E3=0/0 E4=0/0 E6=0/0 S1=0/0 S2=0/0 IN1=0/0 IN2=0/0 T89=0/0 T90=0/0 TAN=-1/0 TB3=-1/0 "
       "TE1=0/0 TE2=0/0 TX=-1/-1",
       "4,5", false},
      // The record toolbar's revert names the transaction's own month.
      {"revert its pre-approval before a change", "RevertirPreAprobacion", {"IDTRAN = TX", "Mes = 2603"},
       "E1=0/0 E2=0/0 E3=0/0 E4=0/0 E6=0/0 S1=0/0 S2=0/0 IN1=0/0 IN2=0/0 T89=0/0 T90=0/0 TAN=-1/0 TB3=-1/0 "
       "TE1=0/0 TE2=0/0 TX=0/-1",
       "4,5", false},
      {"revert the pre-approval of an approved transaction", "AprobarTRANS",
       {"IDTRAN = TX", "IDDOC = ", "ACCION = PAP", "SW = 0"},
       "E1=0/0 E2=0/0 E3=0/0 E4=0/0 E6=0/0 S1=0/0 S2=0/0 IN1=0/0 IN2=0/0 T89=0/0 T90=0/0 TAN=-1/0 TB3=-1/0 "
       "TE1=0/0 TE2=0/0 TX=0/-1",
       "4,5", false},
      // The day of point 4: E1 and the annulled S2 (E3 is of type EB), and
      // the transaction posting E1 dated that day; the balance check clears
      // T90 (0.9) and the opening vouchers (1.0 together), keeps T89 (0.89)
      // and the dollar voucher.
      {"pre-approve the day", "AprobarDia", {"ACCION = PAP", "SW = -1", "TodoElMes = 0"},
       "E1=-1/0 E2=0/0 E3=0/0 E4=-1/0 E6=0/0 S1=0/0 S2=-1/0 IN1=0/0 IN2=0/0 T89=0/0 T90=0/0 TAN=-1/0 TB3=-1/0 "
       "TE1=-1/0 TE2=0/0 TX=0/-1",
       "4", true},
      {"pre-approve the whole month of the point", "AprobarDia", {"ACCION = PAP", "SW = -1", "TodoElMes = -1"},
       "E1=-1/0 E2=-1/0 E3=0/0 E4=-1/0 E6=0/0 S1=0/0 S2=-1/0 IN1=0/0 IN2=0/0 T89=0/0 T90=0/0 TAN=-1/0 TB3=-1/0 "
       "TE1=-1/0 TE2=-1/0 TX=0/-1",
       "4", true},
      {"revert the whole month of the point", "AprobarDia", {"ACCION = PAP", "SW = 0", "TodoElMes = -1"},
       "E1=0/0 E2=0/0 E3=0/0 E4=0/0 E6=0/0 S1=0/0 S2=0/0 IN1=0/0 IN2=0/0 T89=0/0 T90=0/0 TAN=-1/0 TB3=-1/0 "
       "TE1=0/0 TE2=0/0 TX=0/-1",
       "4", true},
      {"approve the month of the branch", "AprobarMes", {"ACCION = AP", "SW = -1"},
       "E1=-1/-1 E2=-1/-1 E3=-1/-1 E4=-1/-1 E6=0/0 S1=-1/-1 S2=-1/-1 IN1=0/0 IN2=0/0 T89=-1/-1 T90=0/0 TAN=-1/-1 "
       "TB3=-1/0 TE1=-1/-1 TE2=-1/-1 TX=-1/-1",
       "4,5", false},
      {"pre-approve the month again without approving", "AprobarMes", {"ACCION = PAP", "SW = -1"},
       "E1=-1/-1 E2=-1/-1 E3=-1/-1 E4=-1/-1 E6=0/0 S1=-1/-1 S2=-1/-1 IN1=0/0 IN2=0/0 T89=-1/-1 T90=0/0 TAN=-1/-1 "
       "TB3=-1/0 TE1=-1/-1 TE2=-1/-1 TX=-1/-1",
       "4,5", false},
      {"revert the month", "AprobarMes", {"ACCION = AP", "SW = 0"},
       "E1=0/0 E2=0/0 E3=0/0 E4=0/0 E6=0/0 S1=0/0 S2=0/0 IN1=0/0 IN2=0/0 T89=0/0 T90=0/0 TAN=0/0 TB3=-1/0 "
       "TE1=0/0 TE2=0/0 TX=0/0",
       "4,5", false},
  };
  const auto otraSucursal = [&] {
    return sql_->rows("SELECT * FROM saldos WHERE Sucursal <> 2 ORDER BY 1, 2, 3") +
           sql_->rows("SELECT * FROM existencias WHERE Puesto NOT IN (4, 5) ORDER BY 1, 2, 3");
  };
  const QStringList otraAntes = otraSucursal();
  for (const auto& p : pasos) {
    const QString fuera = QString(p.puestos) == "4" ? "5" : "0";
    const QStringList fueraAntes = sql_->rows(kExistencias.arg(fuera));
    QString informe;
    ASSERT_TRUE(correr(ed_, p.script, p.valores, &informe)) << p.caso << ": " << informe.toStdString();
    EXPECT_EQ(*sql_->scalar(kMarcas), p.marcas) << p.caso;
    EXPECT_EQ(sql_->rows(kSaldos), sql_->rows(saldosEsperados(p.sinAnulados))) << p.caso;
    EXPECT_EQ(sql_->rows(kExistencias.arg(p.puestos)), existenciasEsperadas(p.puestos, p.sinAnulados)) << p.caso;
    EXPECT_EQ(sql_->rows(kExistencias.arg(fuera)), fueraAntes) << p.caso;
    EXPECT_EQ(otraSucursal(), otraAntes) << p.caso;
  }
  // The balance check judged the dollar voucher by its weighted lines and the
  // opening vouchers together.
  EXPECT_EQ(sql_->rows("SELECT IdTransaccion, Ok FROM transacciones WHERE IdTransaccion IN "
                       "('IN1', 'IN2', 'T89', 'T90', 'TX') ORDER BY 1"),
            (QStringList{"IN1|0", "IN2|0", "T89|-1", "T90|0", "TX|-1"}));
}

// A statement failing anywhere in the run leaves every flag and every sum as
// it was: the flags (first statements), the stock rows (middle), the account
// rows (last).
TEST_F(Aprobacion, AFailureAtAnyStatementLeavesFlagsAndSumsAsTheyWere) {
  const char* disparadores[] = {
      "CREATE TRIGGER falla BEFORE UPDATE ON documentossalida FOR EACH ROW SIGNAL SQLSTATE '45000'",
      "CREATE TRIGGER falla BEFORE INSERT ON existencias FOR EACH ROW SIGNAL SQLSTATE '45000'",
      "CREATE TRIGGER falla BEFORE UPDATE ON saldos FOR EACH ROW SIGNAL SQLSTATE '45000'",
      "CREATE TRIGGER falla BEFORE DELETE ON saldos FOR EACH ROW SIGNAL SQLSTATE '45000'",
  };
  for (const char* d : disparadores) {
    ASSERT_TRUE(sql_->exec(d)) << sql_->error().toStdString();
    const QStringList antes = estado();
    EXPECT_FALSE(correr(ed_, "AprobarMes", {"ACCION = AP", "SW = -1"})) << d;
    EXPECT_EQ(estado(), antes) << d;
    ASSERT_TRUE(sql_->exec("DROP TRIGGER falla"));
  }
  // The same connection then runs to the end.
  QString informe;
  ASSERT_TRUE(correr(ed_, "AprobarMes", {"ACCION = AP", "SW = -1"}, &informe)) << informe.toStdString();
  EXPECT_EQ(sql_->rows(kSaldos), sql_->rows(saldosEsperados(false)));
}

// The connection cut while the run waits on the server: nothing of the run
// stays, and nothing of it is run again on a new connection. The run waits
// inside its first write on a lock the test holds, and is cut there.
TEST_F(Aprobacion, AConnectionLostMidRunLeavesFlagsAndSumsAsTheyWere) {
  zbt::test::CerrojoPrueba cerrojo(*sql_);
  ASSERT_TRUE(sql_->exec("CREATE TRIGGER espera BEFORE INSERT ON existencias FOR EACH ROW SET @espera = " +
                         cerrojo.Esperar()));
  const QStringList antes = estado();
  const QString id = ed_.ConectionID();
  std::atomic<bool> fin{false};
  bool cortada = false;
  std::thread corte([&] {
    if (!zbt::test::CerrojoPrueba::EsperaEn(*server_, id.toULong(), fin)) return;
    zbt::test::TestConnection k(*server_, db_->name());
    cortada = k.exec("KILL CONNECTION " + id);
  });
  EXPECT_FALSE(correr(ed_, "AprobarMes", {"ACCION = AP", "SW = -1"}));
  fin = true;
  corte.join();
  EXPECT_TRUE(cortada) << "the run never waited on the lock";
  cerrojo.Soltar();
  ASSERT_TRUE(sql_->exec("DROP TRIGGER espera"));
  EXPECT_EQ(estado(), antes);
}

// Two workstations approving documents of the same month at once: each run
// waits for the other, and the sums are those of both documents' flags.
TEST_F(Aprobacion, TwoWorkstationsApprovingTheSameMonthEndWithTheRecomputedSums) {
  zbt::ado::ZbtADO ed2;
  ASSERT_TRUE(zbt::test::Conectar(ed2, *server_, db_->name()));
  for (const char* sw : {"-1", "0", "-1"}) {
    auto a = motor_.IdScr("AprobarDoc", "RES", "");
    a->setParametro("IDDOC = E1");
    a->setParametro("ACCION = AP");
    a->setParametro(QString("SW = ") + sw);
    ASSERT_TRUE(motor_.GenerarSQL(*a));
    const auto sentenciasA = a->Sentencias;
    auto b = motor_.IdScr("AprobarTRANS", "RES", "");
    b->setParametro("IDTRAN = TE2");
    b->setParametro("IDDOC = E2");
    b->setParametro("ACCION = AP");
    b->setParametro(QString("SW = ") + sw);
    ASSERT_TRUE(motor_.GenerarSQL(*b));
    bool okA = false, okB = false;
    std::thread otra([&] { ed2.EjecutarSentencias(b->Sentencias, okB, true); });
    ed_.EjecutarSentencias(sentenciasA, okA, true);
    otra.join();
    EXPECT_TRUE(okA && okB) << sw;
    EXPECT_EQ(sql_->rows(kSaldos), sql_->rows(saldosEsperados(false))) << sw;
    EXPECT_EQ(sql_->rows(kExistencias.arg("4,5")), existenciasEsperadas("4,5", false)) << sw;
  }
  EXPECT_EQ(sql_->rows("SELECT PreAprobado FROM documentosentrada WHERE IdDocEnt IN ('E1', 'E2')"),
            (QStringList{"-1", "-1"}));
}

}  // namespace
