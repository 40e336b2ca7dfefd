// The third parties' panels through the real windows on a scratch company:
// roles linked once each, the customer options written only where the user
// holds the permission, and the loyalty points shown locked. Codes, plans
// and salespeople hold quotes and the system's own markers.
#include "PruebaPaneles.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "ZerbatSQL/views/dlgParametros.h"
#include "tests/ZerbatSQL/views/DialogoModal.h"
#include "tests/support/ParametrosGuionados.h"

using zbt::ui::Answer;

namespace {

const QString kAcepta = QString::fromUtf8("¿Acepta estos valores?");

class Terceros : public zbt::test::PruebaPaneles {
 protected:
  QString etiqueta() const override { return QStringLiteral("ter"); }
  void SetUp() override {
    PruebaPaneles::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({
        "INSERT INTO terceros (IdTercero, TipoTercero, Nombre, Apellido, Telefono) VALUES "
        "('A''1{X}', 1, 'ANA ''LA''', 'RUIZ', '300; --'), ('B[X]', 1, 'BETO', NULL, NULL), ('Z9', 2, 'ZETA', NULL, '1')",
        "INSERT INTO clientes (IdCliente, TipoCliente, Cartera, Plazo, Cupo, Vendedor, CodPlan) VALUES "
        "('A''1{X}', 2, 0, 10, 500, 'V''1', 'P01')",
        "INSERT IGNORE INTO planescartera (IdPlan, Descripcion) VALUES ('P01', 'Uno'), ('P''2', 'Plan con comilla')",
        // The header's total is not what counts: no window writes it.
        "INSERT INTO documentossalida (IdDocSal, TipoDocumento, CodTercero, TotalDoc, Anulado) VALUES "
        "('V1', 'FV', 'A''1{X}', 0, 0), ('V2', 'FV', 'A''1{X}', 0, 0), ('V3', 'FV', 'A''1{X}', 0, -1), "
        "('V4', 'CT', 'A''1{X}', 0, 0), ('V5', 'FV', 'A''1{X}', 99999, 0)",
        // Two lines of the first sale, one with its discount and VAT (800 + 25%).
        "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir, IVA) VALUES "
        "('V1-1', 'V1', 1, NULL, 1, 2500.5, 0, 0), ('V2-1', 'V2', 1, NULL, 4, 250, 0.2, 0.25), "
        "('V3-1', 'V3', 1, NULL, 1, 90000, 0, 0), ('V4-1', 'V4', 1, NULL, 1, 70000, 0, 0)",
    });
  }
  std::string Cliente(const char* id) {
    return Uno(QStringLiteral("SELECT CONCAT_WS('|', TipoCliente, Cartera, Plazo, CAST(Cupo AS DOUBLE), IFNULL(Vendedor, 'NULL'), CodPlan) "
                              "FROM clientes WHERE IdCliente = %1")
                   .arg(zbt::ado::Literal(QString::fromUtf8(id))));
  }
};

// Each role once: a customer row already there is refused, the supplier
// row is written, the salesperson needs its short name.
TEST_F(Terceros, RolesAreLinkedOnce) {
  auto v = Pantalla("C0820", "FORMS08");
  ASSERT_TRUE(v);
  Ir(*v, "IdTercero = 'A''1{X}'");
  dialogos().answer(Answer::Ok, "Este tercero ya tiene rol de Cliente");
  Clic(*v, "Bt9_1_0");
  dialogos().answer(Answer::Ok, "A'1{X}: Se ha vinculado correctamente a [proveedores] ");
  Clic(*v, "Bt9_1_1");
  dialogos().type("V-1", "CodigoVendedor").type("", "NombreCorto").type("2", "Puesto").type("0", "Multipuesto");
  dialogos().answer(Answer::Yes, kAcepta);
  dialogos().answer(Answer::Ok, "Es necesario suministrar un <Nombre Corto> para el Vendedor");
  Clic(*v, "Bt9_1_4");
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM vendedores"), "0");
  dialogos().type("V-1", "CodigoVendedor").type("Ana 'la' {X}", "NombreCorto").type("3", "Puesto").type("-1", "Multipuesto");
  dialogos().answer(Answer::Yes, kAcepta).answer(Answer::Ok, "Se ha vinculado correctamente a [vendedores]");
  Clic(*v, "Bt9_1_4");
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', IdVendedor, Codigo, Nombre, Puesto, MultiPuesto) FROM vendedores"), "A'1{X}|V-1|Ana 'la' {X}|3|-1");
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM proveedores WHERE IdProveedor = 'A''1{X}'"), "1");
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM clientes WHERE IdCliente = 'A''1{X}'"), "1");
}

// Only the parts the user may change are asked and written: "08_001" alone
// writes nothing, "08_004" alone only the salesperson (empty is NULL), every
// permission the whole row, the limit typed with Spanish marks and texts
// holding quotes stored as typed. No customer row: its message; no "08_001":
// nothing at all.
TEST_F(Terceros, CustomerOptionsFollowThePermissions) {
  auto v = Pantalla("C0805", "FORMS08");
  ASSERT_TRUE(v);
  Ir(*v, "IdTercero = 'A''1{X}'");
  const std::string antes = "2|0|10|500|V'1|P01";

  Permisos({"08_001"}, {"08_004", "08_005", "08_006"});
  dialogos().answer(Answer::Yes, "TipoCliente = 2\nVendedor = V'1\n");
  Clic(*v, "OpcClientes");
  EXPECT_EQ(Cliente("A'1{X}"), antes);

  Permisos({"08_001", "08_004"}, {"08_005", "08_006"});
  dialogos().type("", "Vendedor").answer(Answer::Yes, kAcepta);
  Clic(*v, "OpcClientes");
  EXPECT_EQ(Cliente("A'1{X}"), "2|0|10|500|NULL|P01");

  Permisos({"08_001", "08_004", "08_005", "08_006"});
  dialogos().type("4", "TipoCliente").type("O'NEIL; --", "Vendedor").type("-1", "ManejaCartera").type("30", "Plazo");
  dialogos().type("P'2", "Plan").type("1234567.50", "Cupo").answer(Answer::Yes, kAcepta);
  Clic(*v, "OpcClientes");
  EXPECT_EQ(Cliente("A'1{X}"), "4|-1|30|1234567.5|O'NEIL; --|P'2");
  EXPECT_EQ(Uno("SELECT Cupo FROM clientes WHERE IdCliente = 'A''1{X}'"), "1234567.5000");

  dialogos().type("dos", "TipoCliente").type("X", "Vendedor").type("0", "ManejaCartera").type("1", "Plazo");
  dialogos().type("P01", "Plan").type("1", "Cupo").answer(Answer::Yes, kAcepta).answer(Answer::Ok, "no es un número");
  Clic(*v, "OpcClientes");
  EXPECT_EQ(Cliente("A'1{X}"), "4|-1|30|1234567.5|O'NEIL; --|P'2") << "a type that is no number writes nothing";

  Ir(*v, "IdTercero = 'B[X]'");
  dialogos().answer(Answer::Ok, QString::fromUtf8("Ocurrió un error Consultando parametros de Clientes"));
  Clic(*v, "OpcClientes");
  Permisos({}, {"08_001"});
  Clic(*v, "OpcClientes");
  EXPECT_FALSE(dialogos().pending());
}

// In the program's own dialog the parts the user may not change are read-only,
// and a limit typed with thousands points and a decimal comma is stored exactly.
TEST_F(Terceros, TheDialogLocksWhatIsNotGrantedAndReadsSpanishMarks) {
  InstalarVentanaParametros([] { return &SesionActual(); });
  Permisos({"08_001", "08_006"}, {"08_004", "08_005"});
  auto v = Pantalla("C0805", "FORMS08");
  ASSERT_TRUE(v);
  Ir(*v, "IdTercero = 'A''1{X}'");
  QList<bool> soloLectura;
  zbt::test::EnDialogoParametros accion([&](dlgParametros& d) {
    for (const int fila : {0, 1, 3, 4, 5}) soloLectura << d.txtCampo(fila)->isReadOnly();
    zbt::test::Teclear(d, 5, "1.234.567,50");
    if (const QByteArray carpeta = qgetenv("ZBT_CAPTURAS"); !carpeta.isEmpty())
      d.grab().save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/OpcionesCliente.png"));
    QTest::mouseClick(d.OKButton(), Qt::LeftButton);
  });
  Clic(*v, "OpcClientes");
  zbt::test::InstalarParametrosPorEntradas();
  EXPECT_TRUE(accion.mostrado());
  EXPECT_EQ(soloLectura, (QList<bool>{true, true, false, false, false}));
  EXPECT_EQ(Cliente("A'1{X}"), "2|0|10|1234567.5|V'1|P01");
}

// A customer table without the salesperson column gets it on the first click.
TEST_F(Terceros, TheMissingSalespersonColumnIsAddedOnce) {
  Preparar({"ALTER TABLE clientes DROP INDEX Vendedor", "ALTER TABLE clientes DROP COLUMN Vendedor"});
  Permisos({"08_001", "08_004"}, {"08_005", "08_006"});
  auto v = Pantalla("C0805", "FORMS08");
  ASSERT_TRUE(v);
  Ir(*v, "IdTercero = 'A''1{X}'");
  dialogos().type("V9", "Vendedor").answer(Answer::Yes, kAcepta);
  Clic(*v, "OpcClientes");
  EXPECT_EQ(Cliente("A'1{X}"), "2|0|10|500|V9|P01");
}

// The first row of the points view, the third party's name texts first,
// its sales numbers after, all locked; annulled and non-sale documents do
// not count.
TEST_F(Terceros, PointsShowTheViewsFirstRowLocked) {
  QStringList vistos;
  InstalarDialogoParametros([&](const PeticionParametros& p) {
    QStringList t;
    for (int i = 1; i <= p.Parametros->Count(); ++i) {
      const auto& e = p.Parametros->Item(i);
      t << e.Nombre + ":" + e.Tipo() + "=" + e.Valor().toString() + (e.Locked ? "" : "(libre)");
    }
    vistos << t.join(" ");
    return true;
  });
  auto v = Pantalla("C0825", "FORMS08");
  ASSERT_TRUE(v);
  Ir(*v, "IdTercero = 'A''1{X}'");
  Clic(*v, "ChameleonBtn2");
  zbt::test::InstalarParametrosPorEntradas();
  ASSERT_EQ(vistos.size(), 1);
  EXPECT_EQ(vistos[0], "Cliente:TEXTO=A'1{X} Nombre:TEXTO=ANA 'LA' RUIZ Teléfono:TEXTO=300; -- Compras:NUMERO=2 "
                       "Total compras:NUMERO=3500.5 Puntos:NUMERO=3");
}

}  // namespace
