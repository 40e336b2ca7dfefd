// The demo company's masters through the windows their launcher options
// open: a record typed in each is saved to its table as typed, found again
// and deleted, and the follow-up work of the chart of accounts and the
// voucher types is done.
#include <QLineEdit>

#include "PruebaDemo.h"
#include "ZerbatSQL/controls/Campo.h"
#include "libs/ZbtAdoDB/Literales.h"

using zbt::test::PruebaDemo;
using zbt::ui::Answer;

namespace {

// The record typed field by field, and the row read back.
struct Registro {
  const char* opcion;
  QStringList valores;  // fields 0, 1, ... in order ("" leaves the default)
  QString consulta;
  std::string fila;
};

}  // namespace

TEST_F(PruebaDemo, CadaMaestroGuardaLoQueSeDigitaLoEncuentraYLoElimina) {
  Entrar("GERENTE");
  const Registro casos[] = {
      {"Categorias", {"T'{X}", "TORNILLERIA [X]; -- 'A'", "0"},
       "SELECT CONCAT_WS('|', Descripcion, ManejaExistencias) FROM categorias WHERE IdCategoria = 'T''{X}'",
       "TORNILLERIA [X]; -- 'A'|0"},
      {"Unidades", {"2147483647", "DOCENA {NUMCOM}", "DOC;--", "12", "-1"},
       "SELECT CONCAT_WS('|', Descripcion, Abreviatura, Piezas, PermitirFraccion) FROM unidadescom WHERE IdUnidad = 2147483647",
       "DOCENA {NUMCOM}|DOC;--|12.0000|-1"},
      {"Planes de Cartera", {"P'9", "CREDITO 30 DIAS 'ESPECIAL'", "-1", "0", "-1", "0", "-1"},
       "SELECT CONCAT_WS('|', Descripcion, ControlCupo, PrimeroContado, ExigirSaldoCero, ExigirMoraCero, RequiereAut) "
       "FROM planescartera WHERE IdPlan = 'P''9'",
       "CREDITO 30 DIAS 'ESPECIAL'|-1|0|-1|0|-1"},
      {"Puestos de Trabajo", {"255", "PUNTO 'NORTE' [2]", "1", "10"},
       "SELECT CONCAT_WS('|', Nombre, Sucursal, CentroCostos, IP_NODO) FROM puestos WHERE IdPuesto = 255",
       "PUNTO 'NORTE' [2]|1|10|LOCAL"},
      {"Cajas Registradoras", {"9", "CAJA 'EXPRESS' {X}", "1"},
       "SELECT CONCAT_WS('|', Descripcion, Puesto) FROM cajas WHERE IdCaja = 9", "CAJA 'EXPRESS' {X}|1"},
  };
  for (const Registro& k : casos) {
    SCOPED_TRACE(k.opcion);
    frmMaestro* v = AbrirMaestro(QString::fromLatin1(k.opcion));
    ASSERT_TRUE(v && !v->Cancelado);
    v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
    ASSERT_TRUE(v->Botones->EsNuevo());
    for (int i = 0; i < k.valores.size(); ++i)
      if (!k.valores[i].isEmpty()) v->campo(i).setTexto(k.valores[i]);
    v->Botones->cmdBD_Click(ComandoBarra::Guardar);
    EXPECT_FALSE(v->Botones->EsNuevo()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(Uno(k.consulta), k.fila);
    CerrarVentanas();

    // Found in a new window by its key, and deleted there.
    v = AbrirMaestro(QString::fromLatin1(k.opcion));
    ASSERT_TRUE(v && !v->Cancelado);
    const QString llave = v->Botones->FrmCfg->SeccionM().LlaveUnica;
    v->Botones->BuscarPASU(llave + QStringLiteral(" = ") + zbt::ado::ValorSQL(k.valores[0]), 0);
    ASSERT_EQ(v->campo(0).Texto().toString(), k.valores[0]);
    EXPECT_EQ(v->campo(1).Texto().toString(), k.valores[1]);
    dialogos().answer(Answer::Yes, QStringLiteral("Esta seguro que desea eliminar"));
    v->Botones->cmdBD_Click(ComandoBarra::Eliminar);
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(Uno(k.consulta), "<ninguna>");
    CerrarVentanas();
  }
}

// A voucher type saved gets its counter in every branch, starting at zero.
TEST_F(PruebaDemo, UnTipoDeComprobanteNuevoTieneSuContadorEnCadaSucursal) {
  Entrar("GERENTE");
  Preparar({"INSERT INTO sucursales (IdSucursal, Nombre) VALUES (2, 'NORTE')"});
  frmMaestro* v = AbrirMaestro("Tipos de Comprobante");
  ASSERT_TRUE(v && !v->Cancelado);
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  v->campo(0).setTexto("Z'");
  v->campo(1).setTexto("NOTA 'INTERNA' {NUMCOM}");
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_FALSE(v->Botones->EsNuevo()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', Descripcion, Modulo, TipoIVA) FROM comprobantes WHERE IdComprobante = 'Z'''"),
            "NOTA 'INTERNA' {NUMCOM}|6|N/A");
  EXPECT_EQ(sql_->rows("SELECT CONCAT_WS('|', Sucursal, ValorInicial, ValorActual) FROM comprobantes_consec "
                       "WHERE Comprobante = 'Z''' ORDER BY Sucursal"),
            (QStringList{"1|0|0", "2|0|0"}));
}

// Typing an account's code fills what the account tables say of it; a new
// auxiliary account under it is saved and makes it a summary account.
TEST_F(PruebaDemo, ElPlanDeCuentasLlenaLosCamposDelCodigoYMarcaLaCuentaResumen) {
  Entrar("GERENTE");
  frmMaestro* v = AbrirMaestro("Plan de Cuentas");
  ASSERT_TRUE(v && !v->Cancelado);
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  ASSERT_TRUE(v->Botones->EsNuevo());
  const auto textos = [v] {
    QStringList t;
    for (int i = 1; i <= 12; ++i) t << v->campo(i).Texto().toString();
    return t.join('|').toStdString();
  };
  v->campo(0).txtCampo()->setFocus();
  QTest::keyClicks(v->campo(0).txtCampo(), "110505");
  EXPECT_EQ(textos(), "CAJA GENERAL|DEBITO|1|11|1105|110505|1|1.000000|false|false|false|true");
  // The new code has no row yet: it starts hidden until the user shows it.
  QTest::keyClicks(v->campo(0).txtCampo(), "10");
  EXPECT_EQ(v->campo(12).Texto().toString(), "false");
  v->campo(1).setTexto("CAJA MENOR 'SUR' {X}; --");
  v->campo(12).setTexto(-1);
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_FALSE(v->Botones->EsNuevo()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', Descripcion, NaturalezaCta, SubCta, Visible, Resumen) FROM puc WHERE Codigo = '11050510'"),
            "CAJA MENOR 'SUR' {X}; --|DEBITO|110505|-1|0");
  EXPECT_EQ(Uno("SELECT Resumen FROM puc WHERE Codigo = '110505'"), "-1");
}
