/*
 * Checks rules applied to records around saving: locks, document numbers, the rows that accompany
 * a new product, posting groups, schema repair and small SQL helpers. Most tests prepare rows in
 * the scratch database, call one function and read the tables back with Valor. Failures are told
 * apart by result and by dialog, as some functions return a marker text such as ERROR and others
 * an empty string. The repair tests first drop columns to imitate an older database and then
 * expect the list of columns added.
 */
#include "ZerbatSQL/data/ReparacionesEsquema.h"
#include "ZerbatSQL/general/ReglasRegistro.h"

#include "EntornoEmpresa.h"
#include "ZerbatSQL/general/ComprobanteContable.h"
#include "ZerbatSQL/general/ValoresSQL.h"

using zbt::test::Preparar;
using zbt::test::scriptedDialogs;

namespace {

class Reglas : public zbt::test::PruebaEmpresa {};

TEST_F(Reglas, SynchronisedOrApprovedRecordsAreLocked) {
  // The second table has neither mark column, which is how the cases reach a table that cannot be
  // locked by these rules.
  Preparar(ed_, {QStringLiteral("CREATE TABLE t_marcas (Id VARCHAR(5) PRIMARY KEY, Sinc VARCHAR(1), Aprobado TINYINT)"),
                 QStringLiteral("CREATE TABLE simples (Id VARCHAR(5) PRIMARY KEY)"),
                 QStringLiteral("INSERT INTO t_marcas VALUES ('n', 'n', 0), ('S', 'S', -1), ('M', 'M', NULL), "
                                "('0', '0', 0), ('nul', NULL, NULL)"),
                 QStringLiteral("INSERT INTO simples VALUES ('S')")});
  struct Caso {
    const char* modo;
    const char* tabla;
    const char* llave;
    bool bloqueado;
    QString codigo;
  };
  // Passed in as the starting code, so that finding it afterwards shows that an unlocked record
  // leaves the variable alone.
  const QString sin = QStringLiteral("x");
  // For SINCRO any mark except n and NULL locks, even the text 0; for APROBADO -1 locks, while 0
  // and NULL do not. The mode is matched without regard to case, and an unknown mode, a missing
  // row or a missing mark column locks nothing. The key with quotes has to be compared as plain
  // text, or it would match every row.
  const Caso casos[] = {
      {"sincro", "simples", "S", false, sin},      {"SINCRO", "t_marcas", "n", false, sin},
      {"Sincro", "t_marcas", "S", true, kCodigoSincronizado}, {"SINCRO", "t_marcas", "M", true, kCodigoSincronizado},
      {"SINCRO", "t_marcas", "0", true, kCodigoSincronizado}, {"SINCRO", "t_marcas", "nul", false, sin},
      {"SINCRO", "t_marcas", "falta", false, sin},   {"SINCRO", "t_marcas", "x' OR '1'='1", false, sin},
      {"APROBADO", "t_marcas", "S", true, kCodigoAprobado},   {"aprobado", "t_marcas", "n", false, sin},
      {"APROBADO", "t_marcas", "M", false, sin},     {"APROBADO", "t_marcas", "falta", false, sin},
      {"APROBADO", "simples", "S", false, sin},    {"OTRO", "t_marcas", "S", false, sin},
  };
  for (const Caso& c : casos) {
    QString codigo = sin;
    EXPECT_EQ(VerificarSincAprobado(ed_, QLatin1String(c.modo), QLatin1String(c.tabla), QStringLiteral("Id"),
                                    QLatin1String(c.llave), codigo),
              c.bloqueado)
        << c.modo << " " << c.llave;
    EXPECT_EQ(codigo, c.codigo) << c.modo << " " << c.llave;
  }
  // A check that cannot be made keeps the record locked.
  QString codigo = sin;
  EXPECT_TRUE(VerificarSincAprobado(ed_, QStringLiteral("APROBADO"), QStringLiteral("t_marcas"), QStringLiteral("NoExiste"),
                                    QStringLiteral("S"), codigo));
  // A code of its own lets the caller tell a failed check from a record that really is
  // synchronised or approved.
  EXPECT_EQ(codigo, kCodigoNoVerificado);
}

TEST_F(Reglas, DocumentTypeNumbers) {
  EXPECT_EQ(NuevoIdTD(ed_, SesionActual(), QString()), QStringLiteral("0"));
  // With -1 there is no cash register. That is no obstacle while the type does not use
  // resolutions, so FV counts 1 and 2.
  SesionActual().CajaActiva = -1;
  EXPECT_EQ(NuevoIdTD(ed_, SesionActual(), QStringLiteral("FV")), QStringLiteral("1"));
  EXPECT_EQ(NuevoIdTD(ed_, SesionActual(), QStringLiteral("FV")), QStringLiteral("2"));

  Preparar(ed_, {QStringLiteral("UPDATE comprobantes SET ManejaResoluciones = -1 WHERE IdComprobante = 'FV'")});
  scriptedDialogs().answer(zbt::ui::Answer::Ok, QStringLiteral("no tiene una Caja Asignada"));
  // The same session is now refused because the type needs a resolution. The result is the text
  // ERROR, whereas the failures below give an empty string, so a caller has to handle both.
  EXPECT_EQ(NuevoIdTD(ed_, SesionActual(), QStringLiteral("FV")), QStringLiteral("ERROR"));

  // A type that does not exist cannot say whether it needs a resolution.
  scriptedDialogs().answer(zbt::ui::Answer::Abort, QStringLiteral("Ocurrio el error 13"));
  EXPECT_EQ(NuevoIdTD(ed_, SesionActual(), QStringLiteral("ZZ")), QString());

  // With a cash register the resolution is the server function's business:
  // this one has none active, so no number comes back.
  SesionActual().CajaActiva = 1;
  scriptedDialogs().answer(zbt::ui::Answer::Ok, QStringLiteral("No se pudo generar un nuevo consecutivo"));
  EXPECT_EQ(NuevoIdTD(ed_, SesionActual(), QStringLiteral("FV")), QString());
  // Builds the statement without running it, which lets the register number be checked apart from
  // the server's answer.
  EXPECT_EQ(SentenciaNuevoIdTD(QStringLiteral("FV"), SesionActual().CajaActiva), QStringLiteral("SELECT fnnuevoidtd('FV', 1)"));
}

TEST_F(Reglas, NewProductCompanionRows) {
  Preparar(ed_, {QStringLiteral("INSERT INTO puestos (IdPuesto, Nombre) VALUES (3, 'BODEGA')"),
                 QStringLiteral("INSERT INTO productos (IdProd, NomProd) VALUES ('A100', 'Silla')")});
  SesionActual().MesActivo = QStringLiteral("2405");
  // The second pass must not add or duplicate anything: the 111 below is three counts of 1 written
  // side by side.
  for (int vez = 0; vez < 2; ++vez) CrearRegistrosProducto(ed_, SesionActual(), QStringLiteral("A100"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM costos WHERE CodProducto = 'A100'), "
                                 "(SELECT COUNT(*) FROM preciob WHERE CodProducto = 'A100'), "
                                 "(SELECT COUNT(*) FROM basepedidos WHERE CodProducto = 'A100'))")),
            QStringLiteral("111"));
  // Stock gets one row per workstation, here 0 and 3, with a key made of workstation, active month
  // and product.
  EXPECT_EQ(Valor(QStringLiteral("SELECT GROUP_CONCAT(Llave ORDER BY Puesto) FROM existencias WHERE CodProducto = 'A100'")),
            QStringLiteral("0-2405-A100,3-2405-A100"));

  // The key checks are switched off so that puestos can be emptied whatever rows still refer to
  // it.
  Preparar(ed_, {QStringLiteral("INSERT INTO productos (IdProd, NomProd) VALUES ('B200', 'Mesa')"),
                 QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"), QStringLiteral("DELETE FROM puestos")});
  CrearRegistrosProducto(ed_, SesionActual(), QStringLiteral("B200"));
  // With no workstations left, not even the cost row is written for the new product.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM costos WHERE CodProducto = 'B200'")), QStringLiteral("0"));
}

TEST_F(Reglas, PostingGroupAndViewRepairOlderDatabases) {
  QString vista = QStringLiteral("x");
  EXPECT_EQ(LeerComprobanteContable(ed_, QStringLiteral("FV"), vista), QStringLiteral("SALIDAS"));
  EXPECT_EQ(vista, QStringLiteral("06ContabDS_Ind"));
  EXPECT_EQ(LeerComprobanteContable(ed_, QStringLiteral("OS"), vista), QStringLiteral("SALIDAS"));
  // OS shares the group of FV but has no view, so the variable must be emptied and not keep the
  // view of the call before.
  EXPECT_EQ(vista, QString());
  // An unknown type gives ERROR as its group and an empty view, with no dialog expected.
  EXPECT_EQ(LeerComprobanteContable(ed_, QStringLiteral("ZZ"), vista), QStringLiteral("ERROR"));
  EXPECT_EQ(vista, QString());

  // The second part of the insert covers a database that already has a TR row, so both cases end
  // with the same values.
  Preparar(ed_, {QStringLiteral("INSERT INTO comprobantes (IdComprobante, Descripcion, SubModulo) VALUES ('TR', 'TRASLADO', 'X') "
                                 "ON DUPLICATE KEY UPDATE Descripcion = 'TRASLADO', SubModulo = 'X'"),
                 QStringLiteral("ALTER TABLE comprobantes DROP COLUMN GrupoContab, DROP COLUMN VistaContab")});
  // An older database: the login's schema repair adds and fills both columns.
  EXPECT_EQ(RepararEsquema(ed_), (QStringList{"comprobantes.VistaContab", "comprobantes.GrupoContab"}));
  EXPECT_EQ(LeerComprobanteContable(ed_, QStringLiteral("TR"), vista), QStringLiteral("CUENTASCOBRO"));
  EXPECT_EQ(vista, QStringLiteral("06ContabCC_Ind"));
  EXPECT_EQ(LeerComprobanteContable(ed_, QStringLiteral("CC"), vista), QStringLiteral("CUENTASCOBROV"));
  EXPECT_EQ(LeerComprobanteContable(ed_, QStringLiteral("EN"), vista), QStringLiteral("ENTRADAS"));
  EXPECT_EQ(vista, QStringLiteral("06ContabDE_Ind"));
}

TEST_F(Reglas, ColumnsLaterVersionsReadAreAddedToOlderDatabases) {
  Preparar(ed_, {QStringLiteral("ALTER TABLE vendedores DROP COLUMN Clave"),
                 QStringLiteral("ALTER TABLE formaspago DROP COLUMN PermitirEn"),
                 QStringLiteral("ALTER TABLE categorias DROP COLUMN Precio3, DROP COLUMN Precio6"),
                 QStringLiteral("ALTER TABLE itemsentradas DROP COLUMN VrCm")});
  // Names are given as table.column, and the comparison also fixes their order.
  EXPECT_EQ(RepararEsquema(ed_), (QStringList{"vendedores.Clave", "formaspago.PermitirEn", "categorias.Precio3",
                                              "categorias.Precio6", "itemsentradas.VrCm"}));
  // Every means stays offered in sales; the split itself only there.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM formaspago WHERE PermitirEn NOT LIKE '%ventas%'")), QStringLiteral("0"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM formaspago WHERE FormaPago = 'MULTIPLE' AND PermitirEn LIKE '%compras%'")),
            QStringLiteral("0"));
  EXPECT_EQ(RepararEsquema(ed_), QStringList()) << "a repaired database needs nothing more";
}

TEST_F(Reglas, GeneratedValuesAndFieldPositions) {
  // The value is taken from the second column. A NULL there gives 1, as for a first number,
  // whereas a query without rows or one that fails shows a message and gives an empty string.
  EXPECT_EQ(GenerarValorSQL(ed_, QStringLiteral("SELECT 'x', 15")), QStringLiteral("15"));
  EXPECT_EQ(GenerarValorSQL(ed_, QStringLiteral("SELECT 'x', NULL")), QStringLiteral("1"));
  scriptedDialogs().answer(zbt::ui::Answer::Ignore, QStringLiteral("Ocurrio el error 0"));
  EXPECT_EQ(GenerarValorSQL(ed_, QStringLiteral("SELECT 'x', 1 FROM DUAL WHERE 1 = 0")), QString());
  scriptedDialogs().choose(0, QStringLiteral("Ocurrio el error"));
  EXPECT_EQ(GenerarValorSQL(ed_, QStringLiteral("SELECT nada FROM ninguna")), QString());

  const auto rs = ed_.OpenRS(QStringLiteral("SELECT 1 AS ID, 2 AS CODIGO"));
  // Names match without regard to case, but a trailing blank is not trimmed. A name that is not
  // found gives 0, the same as the first column, so 0 alone does not prove a match.
  EXPECT_EQ(IndiceCampo(QStringLiteral("codigo"), rs), 1);
  EXPECT_EQ(IndiceCampo(QStringLiteral("codigo "), rs), 0);
}

TEST_F(Reglas, SubtotalOfExitItems) {
  Preparar(ed_, {QStringLiteral("INSERT INTO itemssalidas (IdSalida, DocRelacionado, Cant, ValorUnit) VALUES "
                                "('1', 'D1', 2, 10.5), ('2', 'D1', 3, 1), ('3', 'D2', 1, 7)")});
  const auto rs = AbrirSubtotalItems(ed_, QStringLiteral("D1"));
  ASSERT_TRUE(rs);
  ASSERT_EQ(rs->recordCount(), 1);
  // 2 x 10.5 + 3 x 1 = 24; the 7 belongs to another document and stays out.
  EXPECT_DOUBLE_EQ(rs->value(QStringLiteral("subtot")).toDouble(), 24.0);
  // A document without items gives an open recordset with no rows, not one row holding zero.
  EXPECT_EQ(AbrirSubtotalItems(ed_, QStringLiteral("D9"))->recordCount(), 0);
}

}  // namespace
