// The numbered steps of the 3.5 upgrade on the old-database fixture: what
// each one leaves, the same end state when run again, a run stopped at any
// statement by a killed connection completed by the next run, the checks
// that refuse before anything changes, and the upgraded database against a
// new company's schema.
#include <gtest/gtest.h>

#include <QMap>
#include <QObject>
#include <QRegularExpression>
#include <functional>

#include "BaseDatosAntigua.h"
#include "ClienteMariaDB.h"
#include "SesionPrueba.h"
#include "TablasSinClase.h"
#include "ZerbatSQL/basedatos/ObjetosBaseDatos.h"
#include "ZerbatSQL/basedatos/PropietarioObjetos.h"
#include "ZerbatSQL/scripts/ZbtUpdateBD.h"

using zbt::ui::Answer;

namespace {

// The schema as the server describes it, order of keys aside: columns in
// their places, indexes, foreign keys with their rules, triggers.
QStringList Esquema(zbt::test::TestConnection& c) {
  return c.rows(QStringLiteral("SELECT CONCAT_WS(' ', TABLE_NAME, ORDINAL_POSITION, COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, "
                               "IFNULL(COLUMN_DEFAULT, '~'), EXTRA) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                               "DATABASE() ORDER BY TABLE_NAME, ORDINAL_POSITION")) +
         c.rows(QStringLiteral("SELECT CONCAT_WS(' ', TABLE_NAME, INDEX_NAME, NON_UNIQUE, SEQ_IN_INDEX, COLUMN_NAME) FROM "
                               "information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME, "
                               "INDEX_NAME, SEQ_IN_INDEX")) +
         c.rows(QStringLiteral("SELECT CONCAT_WS(' ', TABLE_NAME, CONSTRAINT_NAME, REFERENCED_TABLE_NAME, UPDATE_RULE, "
                               "DELETE_RULE) FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = "
                               "DATABASE() ORDER BY TABLE_NAME, CONSTRAINT_NAME")) +
         c.rows(QStringLiteral("SELECT CONCAT_WS(' ', TRIGGER_NAME, EVENT_OBJECT_TABLE, ACTION_TIMING, EVENT_MANIPULATION) "
                               "FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() ORDER BY TRIGGER_NAME"));
}

// A schema dump cut into its tables (by name) and the rest (routines,
// triggers, views: "~"), with what changes by itself left out: the next
// automatic number, and the order of plain keys (a key added later is
// listed after the ones the table already had).
QMap<QString, QString> PorObjeto(const QString& volcado) {
  static const QRegularExpression corte(QStringLiteral("\\nDROP TABLE IF EXISTS `([^`]+)`;\\n"));
  static const QRegularExpression autoNumero(QStringLiteral(" AUTO_INCREMENT=\\d+"));
  QMap<QString, QString> objetos;
  QString nombre = QStringLiteral("~");
  qsizetype desde = 0;
  auto guardar = [&](qsizetype hasta) {
    QStringList lineas = volcado.mid(desde, hasta - desde).remove(autoNumero).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lineas.size();) {
      qsizetype j = i;
      while (j < lineas.size() && lineas[j].startsWith(QLatin1String("  KEY "))) {
        if (lineas[j].endsWith(QLatin1Char(','))) lineas[j].chop(1);
        ++j;
      }
      std::sort(lineas.begin() + i, lineas.begin() + j);
      i = j + 1;
    }
    objetos[nombre] += lineas.join(QLatin1Char('\n'));
  };
  for (auto it = corte.globalMatch(volcado); it.hasNext();) {
    const auto m = it.next();
    guardar(m.capturedStart());
    nombre = m.captured(1);
    desde = m.capturedEnd();
  }
  guardar(volcado.size());
  return objetos;
}

// What each step must leave: a query of the test's own and its rows.
struct FinPaso {
  int codigo;
  const char* consulta;
  QStringList filas;
};

const FinPaso kFines[] = {
    {3501, "SELECT COUNT(*) FROM empresas WHERE NOT MesIni <=> (SELECT Valor FROM parametros WHERE Variable = 'MesInicial')",
     {"0"}},
    {3502, "SELECT COUNT(*), SUM(Estado = 'A'), GROUP_CONCAT(IF(Estado = 'A', NULL, RIGHT(IdMes, 2)) ORDER BY IdMes), "
           "(SELECT GROUP_CONCAT(CodMes, NombreMes ORDER BY CodMes) FROM def_meses WHERE CodMes IN ('00', '13')) FROM meses",
     {"238|236|00,01|00INICIO,13CIERRE"}},
    {3503, "SELECT CONCAT(IdComprobante, ':', CategoriaDoc, ':', TipoIVA) FROM comprobantes WHERE IdComprobante IN "
           "('FV', 'OS', 'DC', 'DP', 'FC', 'CE') ORDER BY IdComprobante",
     {"CE::N/A", "DC:DEVCLT:Desglosar", "DP:DEVPROV:Adicionar", "FC::Adicionar", "FV:VENTAS:Desglosar", "OS:VENTAS:N/A"}},
    {3504, "SELECT IdDocumento, IFNULL(TipoComp, '-'), IFNULL(Numero, '-') FROM documentos WHERE IdDocumento LIKE 'Z%' "
           "ORDER BY IdDocumento",
     {"Z1|FV|20", "Z2|CE|78", "Z3|-|-"}},
    {3505, "SELECT IdProd, IFNULL(CodBarras, '-'), Remate, IFNULL(Categoria, '-') FROM productos WHERE IdProd LIKE 'ANT%' "
           "ORDER BY IdProd",
     {"ANT001|-|0|-", "ANT002|-|1|-", "ANT003|-|0|-", "ANT004|7700000000024|0|-"}},
    {3506, "SELECT GROUP_CONCAT(TABLE_NAME, ':', CONSTRAINT_NAME, ':', UPDATE_RULE, ':', DELETE_RULE ORDER BY TABLE_NAME) "
           "FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = DATABASE() AND REFERENCED_TABLE_NAME = "
           "'productos' AND TABLE_NAME IN ('costos', 'existencias', 'medidas') UNION ALL SELECT GROUP_CONCAT(CodProducto "
           "ORDER BY CodProducto) FROM costos",
     {"costos:Productos_Costos_fky:CASCADE:RESTRICT,existencias:Productos_Exis_fky:CASCADE:RESTRICT,"
      "medidas:Productos_Medidas_fky:CASCADE:CASCADE",
      "ANT001"}},
    {3507, "SELECT CONCAT(Codigo, '>', Grupo, '>', Iva, '>', Sinc) FROM subpartidas UNION ALL SELECT GROUP_CONCAT(IdProd, "
           "'=', CodigoSP ORDER BY IdProd) FROM productos WHERE IdProd LIKE 'ANT%' UNION ALL SELECT CONCAT(Codigo, '>', "
           "ITEMS, '>', REPLACE(Grupos, CHAR(13), '+'), '>', Grupos2) FROM subpartidas_repetidas_gr UNION ALL SELECT "
           "GROUP_CONCAT(IdGrupo ORDER BY IdGrupo) FROM subpartidas_repetidas",
     {"0001>GENERAL!>0.1600000>N", "8471300000>COMPUTO>0.0000000>N", "8544420000>CABLES>0.0000000>N",
      "ANT001=8471300000,ANT002=0001,ANT003=8544420000,ANT004=0001", ">2>OTROS+VARIOS>OTROS¬VARIOS",
      "8471300000>2>COMPUTO+PORTATILES>COMPUTO¬PORTATILES", "COMPUTO,OTROS,PORTATILES,VARIOS"}},
    {3508, "SELECT CONCAT(IdTransaccion, ':', TipoComprobante, NumeroComp) FROM transacciones WHERE IdTransaccion LIKE 'T9%' "
           "ORDER BY IdTransaccion",
     {"T900001:CE77-R1", "T900002:CE77-R2", "T900003:CE78"}},
    {3509, "SELECT CONCAT_WS('|', Sucursal, Prefijo, Formato, ResolucionL1, ResolucionL2, ResolucionL3, Activa) FROM "
           "resoluciones WHERE NumeroRes = 'R-1'",
     {"1||000000000|Resol. Dian {NumeroRes} de {FechaRes}|Del {ConsecutivoIni} al {ConsecutivoFin}|*** Gracias por su "
      "Compra ***|-1"}},
};

// What the steps need beyond the fixture: registered documents of every
// source and one whose type is no document type.
const QStringList kDocumentos = {
    QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Mes) VALUES ('Z1', 'FC', '10', '2601'), "
                   "('Z3', 'ZZ', '30', '2601')"),
    QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Mes) VALUES ('Z1', 'FV', '20', '2601')"),
    QStringLiteral("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Mes, Documento) VALUES "
                   "('T900003', 'CE', '78', '2601', 'Z2')"),
    QStringLiteral("INSERT INTO documentos (IdDocumento, Tabla) VALUES ('Z1', 'documentossalida'), ('Z2', 'transacciones'), "
                   "('Z3', 'documentosentrada')"),
};

class PasosActualizacion : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("pas"); }
  // The year of the session's values: the month catalogue it counts runs
  // from 2010 to that year and holds the company's own months.
  int anioEmpresa() const override { return 2026; }
  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    zbt::test::FijarValoresSesion();
    SesionActual().UsuarioActivo = QStringLiteral("root");
    SesionActual().NivelUsuario = 5;
    Antigua(*sql_, ed_, db_->name());
  }
  void Antigua(zbt::test::TestConnection& c, zbt::ado::ZbtADO& ed, const QString& base) {
    ASSERT_TRUE(c.exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0")));
    for (const QString& s : zbt::test::SentenciasBaseAntigua() + kDocumentos)
      ASSERT_TRUE(c.exec(s)) << s.toStdString() << ": " << c.error().toStdString();
    ASSERT_TRUE(c.exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 1")));
    ASSERT_TRUE(zbt::test::Conectar(ed, *server_, base));
  }
  QStringList Fin(const FinPaso& f) { return sql_->rows(QString::fromUtf8(f.consulta)); }
  // Every step, each on a new upgrade object as the maintenance command runs them.
  void TodosLosPasos(zbt::ado::ZbtADO& ed) {
    for (const FinPaso& f : kFines) {
      ZbtUpdateBD u(ed, SesionActual());
      EXPECT_TRUE(u.Actualizacion(f.codigo)) << f.codigo << ": " << u.InformeUltimo().toStdString();
    }
  }
};

}  // namespace

// Each step reaches its end state; run again it changes nothing, neither
// the schema nor the rows; a tax mode a user set afterwards stays.
TEST_F(PasosActualizacion, CadaPasoCorridoDosVecesDejaElMismoEstado) {
  for (const FinPaso& f : kFines) {
    SCOPED_TRACE(f.codigo);
    ZbtUpdateBD u(ed_, SesionActual());
    ASSERT_TRUE(u.Actualizacion(f.codigo)) << u.InformeUltimo().toStdString();
    if (f.codigo == 3509)
      ASSERT_TRUE(sql_->exec(QStringLiteral("INSERT INTO resoluciones (TipDoc, NumeroRes) VALUES ('FV', 'R-1')")));
    EXPECT_EQ(Fin(f), f.filas);
    const QStringList esquema = Esquema(*sql_);
    ZbtUpdateBD otra(ed_, SesionActual());
    EXPECT_TRUE(otra.Actualizacion(f.codigo)) << otra.InformeUltimo().toStdString();
    EXPECT_EQ(Fin(f), f.filas);
    EXPECT_EQ(Esquema(*sql_), esquema);
  }
  ASSERT_TRUE(sql_->exec(QStringLiteral("UPDATE comprobantes SET TipoIVA = 'Desglosar', CategoriaDoc = 'OTRA' WHERE IdComprobante IN ('CE', 'FV')")));
  ZbtUpdateBD u(ed_, SesionActual());
  EXPECT_TRUE(u.Actualizacion3503());
  EXPECT_EQ(sql_->rows("SELECT CONCAT(IdComprobante, ':', CategoriaDoc, ':', TipoIVA) FROM comprobantes WHERE IdComprobante IN ('CE', 'FV') ORDER BY 1"),
            (QStringList{"CE:OTRA:Desglosar", "FV:VENTAS:Desglosar"}));

  // The tables the steps made behave as a new company's: the subheadings'
  // synchronisation mark, the resolutions' unique keys, the transactions' pair.
  ASSERT_TRUE(sql_->exec(QStringLiteral("UPDATE subpartidas SET Sinc = CASE Codigo WHEN '8471300000' THEN 'Z' WHEN "
                                        "'8544420000' THEN 'N' ELSE Sinc END, EspMin = 'x'")));
  EXPECT_EQ(sql_->rows("SELECT CONCAT(Codigo, Sinc) FROM subpartidas ORDER BY Codigo"),
            (QStringList{"0001N", "8471300000S", "8544420000N"}));
  ASSERT_TRUE(sql_->exec(QStringLiteral("UPDATE subpartidas SET EspMin = 'y' WHERE Codigo = '8471300000'")));
  EXPECT_EQ(sql_->scalar("SELECT Sinc FROM subpartidas WHERE Codigo = '8471300000'"), "M");
  EXPECT_FALSE(sql_->attempt(QStringLiteral("INSERT INTO resoluciones (TipDoc, NumeroRes) VALUES ('FV', 'R-1')")));
  EXPECT_TRUE(sql_->exec(QStringLiteral("INSERT INTO cajas_res (CodCaja, CodRes, TipDoc) SELECT 1, ID, 'FV' FROM resoluciones")));
  EXPECT_FALSE(sql_->attempt(QStringLiteral("INSERT INTO cajas_res (CodCaja, CodRes, TipDoc) SELECT 1, ID, 'FV' FROM resoluciones")));
  EXPECT_FALSE(sql_->attempt(QStringLiteral("UPDATE transacciones SET NumeroComp = '77-R1' WHERE IdTransaccion = 'T900002'")));
  EXPECT_FALSE(sql_->attempt(QStringLiteral("INSERT INTO diario (CodTransaccion, Asiento, Cuenta) VALUES ('NO-EXISTE', 'A1', '1105')")));
}

// The connection is killed before the k-th statement that writes of a step,
// for k = 1, 2, ... each time on what the run before left: the step answers
// False, says what committed, and the next run goes on from there; a kill
// before a BEGIN is met as a read meets it (nothing of the unit ran yet: the
// connection is opened again quietly and the step goes on). The end is the
// schema of a clean run.
TEST_F(PasosActualizacion, UnPasoCortadoEnCualquierSentenciaSeCompletaAlCorrerloDeNuevo) {
  zbt::test::TestConnection verdugo(*server_, db_->name());
  for (const FinPaso& f : kFines) {
    SCOPED_TRACE(f.codigo);
    for (int k = 1;; ++k) {
      int vistas = 0;
      bool matada = false, enBegin = false;
      // Reads are taken again on a new connection by themselves; the kill
      // falls on the k-th statement that writes (or begins or ends a unit).
      const auto conexion = QObject::connect(&ed_, &zbt::ado::ZbtADO::BeforeExecute, [&](const QDateTime&, const QString& tipo) {
        if (tipo.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0 || tipo.compare(QLatin1String("SHOW"), Qt::CaseInsensitive) == 0)
          return;
        if (++vistas != k || matada) return;
        matada = verdugo.exec(QStringLiteral("KILL CONNECTION ") + ed_.ConectionID());
        enBegin = tipo.compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0;
      });
      // Whatever the step tells when it fails is seen below.
      dialogos().reset();
      for (int i = 0; i < 3; ++i) dialogos().answer(Answer::Ok);
      bool ok = false;
      QString informe;
      {
        ZbtUpdateBD u(ed_, SesionActual());
        ok = u.Actualizacion(f.codigo);
        informe = u.InformeUltimo();
      }
      QObject::disconnect(conexion);
      const bool cortado = matada && !enBegin;
      EXPECT_NE(ok, cortado) << "k=" << k << " " << informe.toStdString();
      if (!ok) {
        EXPECT_TRUE(cortado) << "k=" << k << " " << informe.toStdString();
        EXPECT_TRUE(informe.startsWith(QStringLiteral("Rutina %1: ").arg(f.codigo)));
        EXPECT_TRUE(Textos().contains(QStringLiteral("Ocurrió un error mientras ejecutaba la rutina [%1]").arg(f.codigo)) ||
                    f.codigo == 3501);
      }
      dialogos().reset();
      ASSERT_TRUE(zbt::test::Conectar(ed_, *server_, db_->name()));
      if (!matada) break;
      ASSERT_LT(k, 60) << "a step that never ends";
    }
    if (f.codigo == 3509) ASSERT_TRUE(sql_->exec(QStringLiteral("INSERT INTO resoluciones (TipDoc, NumeroRes) VALUES ('FV', 'R-1')")));
    EXPECT_EQ(Fin(f), f.filas);
  }

  zbt::test::CompanyDatabase limpia(*server_, QStringLiteral("pasl"));
  ASSERT_TRUE(limpia.ok()) << limpia.error().toStdString();
  zbt::test::TestConnection sqlLimpia(*server_, limpia.name());
  zbt::ado::ZbtADO edLimpio;
  Antigua(sqlLimpia, edLimpio, limpia.name());
  TodosLosPasos(edLimpio);
  EXPECT_EQ(Esquema(*sql_), Esquema(sqlLimpia));
}

// 3508 looks for what would stop it halfway before it changes anything:
// journal lines of no transaction, renumbered values longer than the
// column, renumbered values that fall on a pair already used.
TEST_F(PasosActualizacion, LasClavesDeTransaccionesSeRevisanAntesDeCambiarNada) {
  const struct {
    const char* caso;
    QStringList preparar;
    const char* aviso;
  } casos[] = {
      {"diario sin transaccion",
       {"INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Concepto) VALUES ('BORRADA', 'X1', '1105', 'linea; -- {X}')"},
       "Hay 1 líneas del diario sin transacción"},
      {"numero que no cabe", {"UPDATE transacciones SET NumeroComp = '123456789012345678' WHERE IdTransaccion IN ('T900001', 'T900002')"},
       "Hay claves duplicadas en la tabla [transacciones], pero no fué posible arreglarlas."},
      {"numero que ya existe",
       {"INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Mes) VALUES ('T900009', 'CE', '77-R2', '2601')"},
       "Hay claves duplicadas en la tabla [transacciones], pero no fué posible arreglarlas."},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    ASSERT_TRUE(sql_->exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0")));
    for (const QString& s : k.preparar) ASSERT_TRUE(sql_->exec(s)) << sql_->error().toStdString();
    const QStringList antes = sql_->rows("SHOW CREATE TABLE transacciones") + sql_->rows("SHOW CREATE TABLE diario") +
                              sql_->rows("SELECT CONCAT(IdTransaccion, NumeroComp) FROM transacciones ORDER BY 1");
    dialogos().reset();
    dialogos().answer(Answer::Ok, QString::fromUtf8(k.aviso));
    dialogos().answer(Answer::Ok, "Ocurrió un error mientras ejecutaba la rutina [3508]");
    ZbtUpdateBD u(ed_, SesionActual());
    EXPECT_FALSE(u.Actualizacion3508());
    EXPECT_FALSE(dialogos().pending());
    EXPECT_TRUE(u.InformeUltimo().contains("ninguna sentencia quedó confirmada")) << u.InformeUltimo().toStdString();
    EXPECT_EQ(sql_->rows("SHOW CREATE TABLE transacciones") + sql_->rows("SHOW CREATE TABLE diario") +
                  sql_->rows("SELECT CONCAT(IdTransaccion, NumeroComp) FROM transacciones ORDER BY 1"),
              antes);
    ASSERT_TRUE(sql_->exec(QStringLiteral("DELETE FROM diario WHERE Asiento = 'X1'")));
    ASSERT_TRUE(sql_->exec(QStringLiteral("DELETE FROM transacciones WHERE IdTransaccion = 'T900009'")));
    ASSERT_TRUE(sql_->exec(QStringLiteral("UPDATE transacciones SET NumeroComp = '77' WHERE IdTransaccion IN ('T900001', 'T900002')")));
  }
}

// A stock row of a product that no longer exists stops the 3.5.4 run at
// 3506, after what committed is said; once the row is gone the run
// completes. The upgraded database then has a new company's schema, table by
// table, routines, triggers and views, but for what is listed below.
TEST_F(PasosActualizacion, LaBaseAntiguaActualizadaTieneElEsquemaDeUnaEmpresaNueva) {
  Preparar({QStringLiteral("INSERT INTO existencias (Puesto, Mes, CodProducto) VALUES (0, '2601', 'YA-NO-EXISTE')"),
            QStringLiteral("SET FOREIGN_KEY_CHECKS = 1")});
  for (int i = 0; i < 7; ++i) dialogos().closeText();  // each missing table's text before its creation
  dialogos().answer(Answer::Ok, "Ocurrió un error mientras ejecutaba la rutina [3506]");
  ZbtUpdateBD u(ed_, SesionActual());
  EXPECT_FALSE(u.ActualizarVersion354(QStringLiteral("EJECUTABLE"), QStringLiteral("3.5.5"), true, QStringLiteral("Estable")));
  EXPECT_EQ(u.PasosConfirmados().mid(u.PasosConfirmados().indexOf("SCRIPT01")),
            (QStringList{"SCRIPT01", "3501", "3502", "3503", "3504", "3505"}));
  EXPECT_TRUE(u.InformeFalla().startsWith("3506: Rutina 3506: quedaron confirmadas:")) << u.InformeFalla().toStdString();
  EXPECT_TRUE(u.InformeFalla().contains("ADD PRIMARY KEY") || u.InformeFalla().contains("DROP INDEX `IdProd`"))
      << u.InformeFalla().toStdString();
  EXPECT_TRUE(u.InformeFalla().contains("Falló:\r\nALTER TABLE `existencias` ADD CONSTRAINT `Productos_Exis_fky`"))
      << u.InformeFalla().toStdString();

  Preparar({QStringLiteral("DELETE FROM existencias WHERE CodProducto = 'YA-NO-EXISTE'")});
  dialogos().reset();
  ZbtUpdateBD otra(ed_, SesionActual());
  ASSERT_TRUE(otra.ActualizarVersion354(QStringLiteral("EJECUTABLE"), QStringLiteral("3.5.5"), true, QStringLiteral("Estable")))
      << otra.InformeFalla().toStdString();
  ZbtUpdateBD resoluciones(ed_, SesionActual());
  ASSERT_TRUE(resoluciones.Actualizacion3509()) << resoluciones.InformeUltimo().toStdString();

  // The privileged login makes what the objects text holds and the database
  // lacks (the login's routines, the guards of the tables that hold the SQL
  // the program runs), and every table of the schema it lacks.
  EXPECT_EQ(CrearTablasQueFaltan(ed_, db_->name()), QStringList());
  EXPECT_EQ(RepararObjetosEmpresa(ed_, db_->name()).fallas, QStringList());
  // Every table the upgrade left, its copies and records included, has a
  // class: the level accounts' grants are generated from it.
  EXPECT_EQ(zbt::test::TablasSinClase(*sql_, db_->name()), QStringList());

  zbt::test::CompanyDatabase nueva(*server_, QStringLiteral("pasn"));
  ASSERT_TRUE(nueva.ok()) << nueva.error().toStdString();
  auto esperado = PorObjeto(zbt::test::volcarEsquema(*server_, nueva.name()));
  auto actualizada = PorObjeto(zbt::test::volcarEsquema(*server_, db_->name()));
  ASSERT_TRUE(esperado.contains(QStringLiteral("productos"))) << esperado.keys().join(' ').toStdString();
  // The record tables of the customs codes several groups shared.
  EXPECT_TRUE(actualizada.remove(QStringLiteral("subpartidas_repetidas")));
  EXPECT_TRUE(actualizada.remove(QStringLiteral("subpartidas_repetidas_gr")));
  // Not the steps' doing: the copies the table sections keep of what they
  // rebuild, and the tables those sections leave unlike a new company's.
  for (const char* t : {"bk_clientes", "comisiones_bk", "cajasconsec", "documentossal_aut", "marcas", "productos_combinados"}) {
    actualizada.remove(QLatin1String(t));
    esperado.remove(QLatin1String(t));
  }
  EXPECT_EQ(actualizada.keys(), esperado.keys());
  for (auto it = esperado.cbegin(); it != esperado.cend(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    EXPECT_EQ(actualizada.value(it.key()).toStdString(), it.value().toStdString());
  }
}

// Older shapes of the keys the steps mend end as a new company has them: the
// transactions keyed by their pair with a unique index on the identifier and
// the journal tied to it under another name; the products keyed by two
// columns.
TEST_F(PasosActualizacion, LasClavesDeFormasAntiguasQuedanComoEnUnaEmpresaNueva) {
  const struct {
    const char* caso;
    int codigo;
    QStringList preparar;
    const char* consulta;
    QStringList filas;
  } casos[] = {
      {"transacciones por su par", 3508,
       {"UPDATE transacciones SET NumeroComp = '77-X' WHERE IdTransaccion = 'T900002'",
        "ALTER TABLE transacciones DROP PRIMARY KEY, ADD PRIMARY KEY (TipoComprobante, NumeroComp), "
        "ADD UNIQUE KEY IdTransaccion (IdTransaccion)",
        "ALTER TABLE diario ADD CONSTRAINT diario_ibfk_9 FOREIGN KEY (CodTransaccion) REFERENCES transacciones (IdTransaccion)"},
       "SELECT CONCAT(INDEX_NAME, ':', NON_UNIQUE, ':', GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX)) FROM "
       "information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'transacciones' AND INDEX_NAME IN "
       "('PRIMARY', 'TipoNumero', 'IdTransaccion') GROUP BY INDEX_NAME UNION ALL SELECT GROUP_CONCAT(CONSTRAINT_NAME, ':', "
       "UPDATE_RULE) FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = DATABASE() AND TABLE_NAME = "
       "'diario'",
       {"PRIMARY:0:IdTransaccion", "TipoNumero:0:TipoComprobante,NumeroComp", "Diario_Transac_fky:CASCADE"}},
      {"productos por dos columnas", 3506,
       {"ALTER TABLE productos DROP PRIMARY KEY, ADD PRIMARY KEY (IdProd, NomProd)"},
       "SELECT CONCAT(INDEX_NAME, ':', NON_UNIQUE, ':', GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX)) FROM "
       "information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'productos' AND INDEX_NAME IN "
       "('PRIMARY', 'IdProd', 'Descripcion') GROUP BY INDEX_NAME",
       {"Descripcion:0:NomProd,Marca,Referencia", "PRIMARY:0:IdProd"}},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    Preparar(k.preparar);
    ZbtUpdateBD u(ed_, SesionActual());
    ASSERT_TRUE(u.Actualizacion(k.codigo)) << u.InformeUltimo().toStdString();
    EXPECT_EQ(sql_->rows(QString::fromUtf8(k.consulta)), k.filas);
  }
}
