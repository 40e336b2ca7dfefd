// The products catalogue of the demo company through the window its
// launcher option opens: a product is created, by the manager and by the
// supervisor on his level's shared account (its companion rows made by
// the save), found and corrected, values holding quotes, the program's
// markers and column extremes kept as typed. Its companion rows are what
// the company's keys protect a product by, so the window cannot delete it.
#include "PruebaDemo.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "ZerbatSQL/general/ReglasRegistro.h"
#include "platform/ui/StatusBar.h"

using zbt::test::PruebaDemo;
using zbt::ui::Answer;

namespace {

// The stored product, "<ninguna>" when there is none.
QString Producto(const QString& codigo) {
  return QStringLiteral(
             "SELECT CONCAT_WS('|', NomProd, Marca, Referencia, IFNULL(CodBarras, '<null>'), Categoria, UndComercial, IVA, "
             "Origen, Activo) FROM productos WHERE IdProd = %1")
      .arg(zbt::ado::ValorSQL(codigo));
}
// The companion rows of a product: costs, prices, order base, stock rows.
QString Companeras(const QString& codigo) {
  const QString c = zbt::ado::ValorSQL(codigo);
  return QStringLiteral("SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM costos WHERE CodProducto = %1), "
                        "(SELECT COUNT(*) FROM preciob WHERE CodProducto = %1), "
                        "(SELECT COUNT(*) FROM basepedidos WHERE CodProducto = %1), "
                        "(SELECT COUNT(*) FROM existencias WHERE CodProducto = %1))")
      .arg(c);
}

}  // namespace

TEST_F(PruebaDemo, UnProductoSeCreaSeBuscaSeCorrigeYSusFilasCompanerasImpidenEliminarlo) {
  Entrar("GERENTE");
  const std::string puestos = Uno("SELECT COUNT(*) FROM puestos");
  ASSERT_NE(puestos, "0");
  const struct {
    QString codigo, nombre, marca, referencia, barras, categoria, unidad, fila;
  } casos[] = {
      {"P'1{X}[X];--", "LLAVE 'INGLESA' 10\" {NUMCOM} [X]; -- FIN", "STANLEY", "LI-10;--", "", "HER", "2",
       "LLAVE 'INGLESA' 10\" {NUMCOM} [X]; -- FIN|STANLEY|LI-10;--|<null>|HER|2|1|NAL|-1"},
      // Every text at its column's length.
      {"ABCDEFGHIJKLMN5", QString(120, QChar(0x00D1)), QString(50, 'M'), QString(50, 'R'), "77099999999999999999", "PIN",
       "1", QString(120, QChar(0x00D1)) + "|" + QString(50, 'M') + "|" + QString(50, 'R') + "|77099999999999999999|PIN|1|1|NAL|-1"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.codigo.toStdString());
    frmMaestro* v = AbrirMaestro("Productos");
    ASSERT_TRUE(v && !v->Cancelado);
    v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
    ASSERT_TRUE(v->Botones->EsNuevo());
    const std::pair<int, QString> valores[] = {{0, k.codigo}, {1, k.nombre},    {2, k.marca},    {3, k.referencia},
                                               {4, k.barras}, {5, k.categoria}, {6, k.unidad}};
    for (const auto& [i, valor] : valores) v->campo(i).setTexto(valor);
    v->Botones->cmdBD_Click(ComandoBarra::Guardar);
    ASSERT_FALSE(v->Botones->EsNuevo()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(Uno(Producto(k.codigo)), k.fila.toStdString());
    EXPECT_EQ(Uno(Companeras(k.codigo)), "1|1|1|" + puestos);
    CerrarVentanas();

    // Found again in a new window and corrected there.
    v = AbrirMaestro("Productos");
    ASSERT_TRUE(v && !v->Cancelado);
    v->Botones->BuscarPASU(QStringLiteral("IdProd = ") + zbt::ado::ValorSQL(k.codigo), 0);
    EXPECT_EQ(v->campo(0).Texto().toString(), k.codigo);
    EXPECT_EQ(v->campo(1).Texto().toString(), k.nombre);
    v->Botones->cmdBD_Click(ComandoBarra::Editar);
    ASSERT_TRUE(v->Botones->EsEditado());
    v->campo(3).setTexto(QStringLiteral("REF 'B' {NUMDOC}"));
    v->Botones->cmdBD_Click(ComandoBarra::Guardar);
    EXPECT_FALSE(v->Botones->EsEditado());
    EXPECT_EQ(Uno(QStringLiteral("SELECT Referencia FROM productos WHERE IdProd = ") + zbt::ado::ValorSQL(k.codigo)),
              "REF 'B' {NUMDOC}");
    // The save of an edited product makes no second set of companions.
    EXPECT_EQ(Uno(Companeras(k.codigo)), "1|1|1|" + puestos);

    // Asked to delete it, the window is refused by the keys and says why, in
    // Spanish, naming the table whose rows hang on it; the product and its
    // companions stay as they were.
    QStringList estado;
    zbt::ui::setStatusSink([&estado](const QString& texto, int panel) {
      if (panel == 1) estado << texto;
    });
    dialogos()
        .answer(Answer::Yes, QStringLiteral("Esta seguro que desea eliminar"))
        .answer(Answer::Ok, QStringLiteral("dependen de este registro; no se puede borrar ni cambiar su llave"));
    v->Botones->cmdBD_Click(ComandoBarra::Eliminar);
    zbt::ui::setStatusSink({});
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(dialogos().prompts().last().title, QString::fromUtf8("El registro no se Eliminó"));
    EXPECT_TRUE(dialogos().prompts().last().text.startsWith(QString::fromUtf8(
        "Ocurrió un error mienstras intentaba Eliminar el documento \r\nLa operacion fué cancelada\r\n\r\nRegistros de la tabla (")))
        << dialogos().prompts().last().text.toStdString();
    EXPECT_TRUE(estado.contains(QString::fromUtf8("El registro no se Eliminó"))) << estado.join(" | ").toStdString();
    EXPECT_EQ(Uno(QStringLiteral("SELECT CONCAT_WS('|', NomProd, Referencia) FROM productos WHERE IdProd = ") +
                  zbt::ado::ValorSQL(k.codigo)),
              (k.nombre + "|REF 'B' {NUMDOC}").toStdString());
    EXPECT_EQ(Uno(Companeras(k.codigo)), "1|1|1|" + puestos);
    EXPECT_EQ(v->campo(0).Texto().toString(), k.codigo);

    CerrarVentanas();
  }
}

// Two workstations give a new product the same code: the one that saves
// second is told and keeps the record in hand; nothing of it is written and
// the first one's companions stay single.
TEST_F(PruebaDemo, ElSegundoPuestoQueGuardaElMismoCodigoNoEscribeNada) {
  Entrar("GERENTE");
  frmMaestro* v = AbrirMaestro("Productos");
  ASSERT_TRUE(v && !v->Cancelado);
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  const std::pair<int, QString> valores[] = {{0, "DUP'1"}, {1, "SEGUNDO 'PUESTO'"}, {2, "TRUPER"}, {3, "S-2"}, {5, "HER"}};
  for (const auto& [i, valor] : valores) v->campo(i).setTexto(valor);
  // The other workstation saves first, on its own connection.
  auto otro = OtroEntorno();
  ASSERT_TRUE(otro->ExecuteSQL(QStringLiteral(
      "INSERT INTO productos (IdProd, NomProd, Marca, Referencia, Categoria) VALUES ('DUP''1', 'PRIMERO', 'STANLEY', 'P-1', 'HER')")));
  CrearRegistrosProducto(*otro, SesionActual(), QStringLiteral("DUP'1"));
  dialogos().choose(0, QStringLiteral("Entrada duplicada 'DUP'1' para la clave 'PRIMARY'"));
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(dialogos().prompts().last().title, "Error Guardando Regsitro");
  EXPECT_TRUE(v->Botones->EsNuevo()) << "the record stays in hand";
  EXPECT_EQ(v->campo(1).Texto().toString(), "SEGUNDO 'PUESTO'");
  EXPECT_EQ(Uno(Producto("DUP'1")), "PRIMERO|STANLEY|P-1|<null>|HER|1|0|NAL|-1");
  EXPECT_EQ(Uno(Companeras("DUP'1")), "1|1|1|" + Uno("SELECT COUNT(*) FROM puestos"));
}

// The supervisor (level 3, the shared account Nivel3, which holds its
// rights table by table) saves a product as the manager does: the product
// with every companion row, then a correction; and a credit plan of the
// receivables' masters, which his launcher also offers.
TEST_F(PruebaDemo, ElSupervisorGuardaUnProductoYSusFilasCompaneras) {
  Entrar("SUPERVISOR");
  ASSERT_TRUE(EnSesion("SELECT USER()").startsWith("Nivel3@")) << EnSesion("SELECT USER()").toStdString();
  const std::string puestos = Uno("SELECT COUNT(*) FROM puestos");
  const QString codigo = QStringLiteral("S'3;--{X}");
  frmMaestro* v = AbrirMaestro("Productos");
  ASSERT_TRUE(v && !v->Cancelado);
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  ASSERT_TRUE(v->Botones->EsNuevo());
  const QString valores[] = {codigo, "BROCA 'HSS' 1/4\" [X]", "BOSCH", "BR-14", "", "HER", "2"};
  for (int i = 0; i < 7; ++i) v->campo(i).setTexto(valores[i]);
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  ASSERT_FALSE(v->Botones->EsNuevo()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Uno(Producto(codigo)), "BROCA 'HSS' 1/4\" [X]|BOSCH|BR-14|<null>|HER|2|1|NAL|-1");
  EXPECT_EQ(Uno(Companeras(codigo)), "1|1|1|" + puestos);
  v->Botones->cmdBD_Click(ComandoBarra::Editar);
  ASSERT_TRUE(v->Botones->EsEditado());
  v->campo(3).setTexto(QStringLiteral("BR-14 'B'"));
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_FALSE(v->Botones->EsEditado()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Uno(QStringLiteral("SELECT Referencia FROM productos WHERE IdProd = ") + zbt::ado::ValorSQL(codigo)), "BR-14 'B'");
  CerrarVentanas();

  v = AbrirMaestro("Planes de Cartera");
  ASSERT_TRUE(v && !v->Cancelado);
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  const QString plan[] = {"S'9", "CREDITO 'SUPERVISOR'", "-1", "0", "-1", "0", "-1"};
  for (int i = 0; i < 7; ++i) v->campo(i).setTexto(plan[i]);
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_FALSE(v->Botones->EsNuevo()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', Descripcion, ControlCupo) FROM planescartera WHERE IdPlan = 'S''9'"), "CREDITO 'SUPERVISOR'|-1");
  EXPECT_EQ(Textos(), QStringList());
}
