// The master window's work around a save, for the definitions that need it:
// the chart of accounts (code rules, summary flags), third parties
// (municipality rules, role), voucher types (per-branch counters), products
// (companion rows) and a document number drawn while saving. Each is driven
// through the real window on a scratch company and read back with the
// test's own connection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <atomic>
#include <optional>
#include <thread>

#include "CerrojoPrueba.h"
#include "VentanaMaestro.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/scripts/cScriptSQL.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/LoteGuardar.h"
#include "libs/ZbtAdoDB/Comillas.h"

using zbt::test::CampoDef;
using zbt::ui::Answer;

class GuardarMaestroTest : public zbt::test::SesionMaestro {
 protected:
  QString etiqueta() const override { return QStringLiteral("mgu"); }


  std::unique_ptr<frmMaestro> Abrir(const QString& codForm, const QString& objeto, const QString& tabla,
                                    const QString& llave, const QString& sql, const std::vector<CampoDef>& campos) {
    auto v = zbt::test::AbrirMaestro(zbt::test::DefinicionMaestro(codForm, objeto, tabla, llave, sql, campos), codForm, ed_);
    EXPECT_TRUE(v && !v->Cancelado) << ed_.LastErrorDesc().toStdString();
    return v;
  }

  // A new record typed into the window and saved.
  void Nuevo(frmMaestro& v, const QStringList& valores) {
    v.Botones->cmdBD_Click(ComandoBarra::Nuevo);
    ASSERT_TRUE(v.Botones->EsNuevo());
    for (int i = 0; i < valores.size(); ++i) v.campo(i).setTexto(valores[i]);
    v.Botones->cmdBD_Click(ComandoBarra::Guardar);
  }

};

// The account code rules refuse before anything is written; a code that
// passes is saved and its family's summary flags follow it. Typed codes
// holding LIKE wildcards and quotes match only themselves.
TEST_F(GuardarMaestroTest, AccountRulesAndSummaryFlags) {
  Preparar({"DELETE FROM puc WHERE Codigo LIKE '99%'",
            "INSERT INTO puc (Codigo, Descripcion, Resumen) VALUES ('990505', 'Caja', 0), ('99050599', 'Menor', -1), "
            "('99060699', 'Huerfana', 0)"});
  const std::vector<CampoDef> campos = {{"Codigo", "Texto", "puc", "Codigo", "Llave"},
                                        {"Descripcion", "Texto", "puc", "Descripcion"}};
  struct Caso {
    QString codigo, aviso;  // aviso "" when the account is saved
  };
  const Caso casos[] = {
      {"9905", "La longitud Minima para una Cuenta es 6 Digitos"},
      {"990505", "Esta cuenta Ya existe"},
      {"99060601", "No existe la Cuenta de Resumen <<990606>>"},
      {"99070701", ""},   // a family with no account yet
      {"9905051", ""},    // seven digits: checked only against itself
      {"99050501", ""},   // its summary account 990505 is there
      {"99%_0501", ""},   // wildcards match only themselves: an empty family
      {"99'5'501", ""},
  };
  auto v = Abrir("C0625", "06PUC", "puc", "Codigo",
                 "SELECT Codigo, Descripcion FROM puc WHERE Codigo LIKE '99%' ORDER BY Codigo", campos);
  ASSERT_TRUE(v);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo.toStdString());
    if (!c.aviso.isEmpty()) dialogos().answer(Answer::Ok, c.aviso);
    const QString cuenta = "SELECT COUNT(*) FROM puc WHERE Descripcion LIKE 'Cuenta%' AND Codigo = " + zbt::ado::ValorSQL(c.codigo);
    Nuevo(*v, {c.codigo, "Cuenta {X} [Y]; -- 'z'"});
    EXPECT_EQ(v->Botones->EsNuevo(), !c.aviso.isEmpty());
    EXPECT_EQ(Uno(cuenta), c.aviso.isEmpty() ? "1" : "0");
    if (v->Botones->EsNuevo()) v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  }
  EXPECT_EQ(Uno("SELECT GROUP_CONCAT(CONCAT(Codigo, '=', Resumen) ORDER BY Codigo) FROM puc WHERE Codigo LIKE '990505%'"),
            "990505=-1,99050501=0,9905051=0,99050599=0");
  EXPECT_EQ(Uno("SELECT Resumen FROM puc WHERE Codigo = '99060699'"), "0") << "another family is left alone";

  // Editing an existing account never finds it "already there".
  v->Botones->BuscarPASU(QStringLiteral("Codigo = '990505'"), 0);
  v->Botones->cmdBD_Click(ComandoBarra::Editar);
  v->campo(1).setTexto("Caja general");
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_FALSE(v->Botones->EsEditado());
  EXPECT_EQ(Uno("SELECT Descripcion FROM puc WHERE Codigo = '990505'"), "Caja general");
  EXPECT_EQ(v->campo(0).Texto().toString(), "990505") << "the saved account stays shown";
}

// After a save the family's flags are set again: an account is a summary
// account only when a longer code begins with its code, not when its code
// appears further inside one.
TEST_F(GuardarMaestroTest, SummaryOnlyWhenALongerCodeBeginsWithIt) {
  Preparar({"DELETE FROM puc WHERE Codigo LIKE '98%'",
            "INSERT INTO puc (Codigo, Descripcion, Resumen) VALUES ('989898', 'Bancos', 0), ('98989801', 'Postable', -1), "
            "('989898980100', 'Lleva la otra dentro', -1)"});
  auto v = Abrir("C0625", "06PUC", "puc", "Codigo",
                 "SELECT Codigo, Descripcion FROM puc WHERE Codigo LIKE '98%' ORDER BY Codigo",
                 {{"Codigo", "Texto", "puc", "Codigo", "Llave"}, {"Descripcion", "Texto", "puc", "Descripcion"}});
  ASSERT_TRUE(v);
  Nuevo(*v, {"98989802", "Nueva 'a'; --"});
  EXPECT_FALSE(v->Botones->EsNuevo());
  // 98989801 stands inside 989898980100 from its third character on.
  EXPECT_EQ(Uno("SELECT GROUP_CONCAT(CONCAT(Codigo, '=', Resumen) ORDER BY Codigo) FROM puc WHERE Codigo LIKE '98%'"),
            "989898=-1,98989801=0,98989802=0,989898980100=0");
}

// A third party's municipality must exist and its neighbourhood or
// district be typed where the municipality asks for it; once saved, the
// party gets the role its type names.
TEST_F(GuardarMaestroTest, ThirdPartyMunicipalityRulesAndRole) {
  Preparar({"DELETE FROM municipios",
            "INSERT INTO municipios (Codigo, Municipio, ExigirBarrio, ExigirComuna) VALUES ('M1', 'Uno', -1, 0), "
            "('M2', 'Dos', 0, -1), ('M''3', 'Tres', 0, 0)"});
  const std::vector<CampoDef> campos = {
      {"IdTercero", "Texto", "terceros", "IdTercero", "Llave"}, {"Nombre", "Texto", "terceros", "Nombre"},
      {"TipoTercero", "Numero", "terceros", "TipoTercero"},    {"CodMunicipio", "Texto", "terceros", "CodMunicipio"},
      {"Barrio", "Texto", "terceros", "Barrio"},                {"Comuna", "Texto", "terceros", "Comuna"}};
  const QString invalido = QString::fromUtf8("No ha seleccionado un código de municipio válido");
  struct Caso {
    QString id, tipo, municipio, barrio, comuna, aviso, rol;  // rol: the table that must hold the party
  };
  const Caso casos[] = {
      {"T-1", "1", "", "", "", invalido, ""},
      {"T-2", "1", "X' OR '1'='1", "", "", invalido, ""},
      {"T-3", "1", "M1", "", "Sur", "Es obligatorio digitar [Barrio] para la ciudad de [Uno]", ""},
      {"T-4", "1", "M2", "Centro", "", "Es obligatorio digitar [Comuna] para esta la ciudad de [Dos]", ""},
      {"T-5", "1", "M1", "Centro", "", "", "clientes"},
      {"T-6", "2", "M'3", "", "", "", "proveedores"},
      // Both typed: the municipality is not looked at.
      {"T-7", "1", "NO-EXISTE", "Centro", "Sur", "", "clientes"},
  };
  auto v = Abrir("C0801", "08TERCEROS", "terceros", "IdTercero",
                 "SELECT IdTercero, Nombre, TipoTercero, CodMunicipio, Barrio, Comuna FROM terceros WHERE IdTercero LIKE "
                 "'T-%' ORDER BY IdTercero",
                 campos);
  ASSERT_TRUE(v);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.id.toStdString());
    if (!c.aviso.isEmpty()) dialogos().answer(Answer::Ok, c.aviso);
    Nuevo(*v, {c.id, "Ana 'la' {X}", c.tipo, c.municipio, c.barrio, c.comuna});
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM terceros WHERE IdTercero = " + zbt::ado::ValorSQL(c.id)),
              c.aviso.isEmpty() ? "1" : "0");
    if (!c.rol.isEmpty()) {
      const QString llave = c.rol == "clientes" ? "IdCliente" : "IdProveedor";
      EXPECT_EQ(Uno("SELECT COUNT(*) FROM " + c.rol + " WHERE " + llave + " = " + zbt::ado::ValorSQL(c.id)), "1");
    }
    if (v->Botones->EsNuevo()) v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  }
}

// A voucher type saved gets a counter at 0 in each branch that lacks one;
// one numbered by billing resolutions gets none and the user is told.
TEST_F(GuardarMaestroTest, VoucherTypeCountersPerBranch) {
  Preparar({"INSERT IGNORE INTO sucursales (IdSucursal, Nombre, Empresa) SELECT 2, 'Norte', Empresa FROM sucursales LIMIT 1",
            "INSERT IGNORE INTO sucursales (IdSucursal, Nombre, Empresa) SELECT 3, 'Sur', Empresa FROM sucursales LIMIT 1",
            "DELETE FROM comprobantes_consec WHERE Comprobante IN ('Q1', 'Q2')",
            "INSERT INTO comprobantes_consec VALUES ('Q1', 1, 5, 7), ('Q1', 2, 1, 3)"});
  const std::vector<CampoDef> campos = {{"IdComprobante", "Texto", "comprobantes", "IdComprobante", "Llave"},
                                        {"Descripcion", "Texto", "comprobantes", "Descripcion"},
                                        {"ManejaResoluciones", "Logico", "comprobantes", "ManejaResoluciones"}};
  auto v = Abrir("C0606", "06COMPROBANTES", "comprobantes", "IdComprobante",
                 "SELECT IdComprobante, Descripcion, ManejaResoluciones FROM comprobantes ORDER BY IdComprobante", campos);
  ASSERT_TRUE(v);
  const std::string sucursales = Uno("SELECT GROUP_CONCAT(IdSucursal ORDER BY IdSucursal) FROM sucursales");
  Nuevo(*v, {"Q1", "Recibo 'Q' [1]", "0"});
  EXPECT_EQ(Uno("SELECT GROUP_CONCAT(CONCAT(Sucursal, ':', ValorInicial, '/', ValorActual) ORDER BY Sucursal) FROM "
                "comprobantes_consec WHERE Comprobante = 'Q1'"),
            Uno("SELECT GROUP_CONCAT(CONCAT(IdSucursal, ':', IF(IdSucursal = 1, '5/7', IF(IdSucursal = 2, '1/3', '0/0'))) "
                "ORDER BY IdSucursal) FROM sucursales"))
      << sucursales;

  dialogos().answer(Answer::Ok, "Debe definir resoluciones para este comprobante");
  Nuevo(*v, {"Q2", "Factura", "-1"});
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM comprobantes WHERE IdComprobante = 'Q2'"), "1") << "the type itself is saved";
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM comprobantes_consec WHERE Comprobante = 'Q2'"), "0");
}

// A product saved from a catalogue gets its companion rows, new or edited.
TEST_F(GuardarMaestroTest, ProductCompanionRows) {
  const std::vector<CampoDef> campos = {{"IdProd", "Texto", "productos", "IdProd", "Llave"},
                                        {"NomProd", "Texto", "productos", "NomProd"}};
  auto v = Abrir("C0105", "01PRODUCTOS", "productos", "IdProd",
                 "SELECT IdProd, NomProd FROM productos ORDER BY IdProd", campos);
  ASSERT_TRUE(v);
  Nuevo(*v, {"P'1;--", "Tornillo {X} [3/8]"});
  const QString cod = zbt::ado::ValorSQL("P'1;--");
  EXPECT_EQ(Uno("SELECT CONCAT((SELECT COUNT(*) FROM costos WHERE CodProducto = " + cod +
                "), (SELECT COUNT(*) FROM preciob WHERE CodProducto = " + cod +
                "), (SELECT COUNT(*) FROM basepedidos WHERE CodProducto = " + cod + "))"),
            "111");
}

// A field numbered while saving never stores the placeholder: the number
// is drawn inside the save, two workstations saving at once get distinct
// numbers, and a record with no voucher type to number by is refused.
TEST_F(GuardarMaestroTest, NumberedFieldDrawnInsideTheSave) {
  Preparar({"CREATE TABLE mae_docs (IdDoc varchar(20) NOT NULL PRIMARY KEY, TipoComprobante varchar(2), "
            "NumeroDoc varchar(20))"});
  const std::vector<CampoDef> campos = {
      {"IdDoc", "Texto", "mae_docs", "IdDoc", "Llave"},
      {"TipoComprobante", "Texto", "mae_docs", "TipoComprobante", "Index", "EN"},
      {"NumeroDoc", "Texto", "mae_docs", "NumeroDoc", "Index", "", "NUEVOCONSEC"}};
  auto v = Abrir("MAE02", "MAE_DOCS", "mae_docs", "IdDoc", "SELECT IdDoc, TipoComprobante, NumeroDoc FROM mae_docs", campos);
  ASSERT_TRUE(v);

  // Another workstation holds the type's next number until this one's save
  // is seen waiting for it on the server.
  const unsigned long nuestra = v->Botones->EntornoDatos()->CN()->IdServidor();
  std::atomic<bool> enEspera{false}, fin{false};
  std::optional<QString> esperada;
  QString otro;
  std::thread estacion([&] {
    zbt::ado::ZbtADO ed;
    ASSERT_TRUE(zbt::test::Conectar(ed, *server_, db_->name()));
    cScriptSQL lote;
    lote.Add("INSERT INTO mae_docs VALUES ('OTRO', 'EN', {NUMDOC})")->setParametros("NUMDOC|2");
    const auto numero = NumeroComprobante(ed, "EN", 1, -1);
    EXPECT_TRUE(EjecutarLoteGuardar(ed, lote, true, [&](QString& e) {
      otro = numero(e);
      enEspera = true;
      esperada = zbt::test::CerrojoPrueba::EsperaFila(*server_, nuestra, fin);
      return otro;
    }, true));
  });
  while (!enEspera) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  EXPECT_EQ(v->campo(1).Texto().toString(), "EN");
  v->campo(0).setTexto("D-1 {NUMDOC}");
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  fin = true;
  estacion.join();
  ASSERT_TRUE(esperada) << "this save never waited for the number the other workstation held";
  EXPECT_TRUE(esperada->contains("comprobantes_consec")) << esperada->toStdString();
  EXPECT_FALSE(v->Botones->EsNuevo());
  const std::string propio = Uno("SELECT NumeroDoc FROM mae_docs WHERE IdDoc = 'D-1 {NUMDOC}'");
  EXPECT_FALSE(otro.isEmpty());
  EXPECT_NE(propio, otro.toStdString());
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM mae_docs WHERE NumeroDoc LIKE '%{%' OR NumeroDoc = '0000000000'"), "0");
  EXPECT_EQ(Uno("SELECT COUNT(DISTINCT NumeroDoc) FROM mae_docs"), "2");

  // No voucher type: the record is refused and nothing is written.
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  v->campo(0).setTexto("D-2");
  v->campo(1).setTexto("");
  dialogos().answer(Answer::Ok, "tipo de comprobante");
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_TRUE(v->Botones->EsNuevo());
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM mae_docs WHERE IdDoc = 'D-2'"), "0");
}
