// The demo company's reports: the product list printed from the launcher to
// the PDF printer, every report option of the company printed without an
// error box, the voucher printed from the voucher's own rows without asking,
// and each demo user's launcher listing the reports of the modules he sees.
#include <gtest/gtest.h>

#include "ZerbatSQL/reports/ZbtImpresora.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "platform/printing/Printer.h"
#include "tests/ZerbatSQL/demo3/PruebaInformes.h"

namespace zbt::test {
namespace {

// A product and a voucher as real use writes them: quotes, the system's own
// markers, ";" and "--" in names and concepts, amounts near the top of their
// columns.
const QString kProductoMarcas = QStringLiteral("TUERCA O'BRIEN {X} [X]; -- 3/8");
const QString kConceptoMarcas = QStringLiteral("Ajuste O'Brien {X} [X]; -- cierre");

class InformesDemoTest : public PruebaInformes {
 protected:
  void SetUp() override {
    PruebaInformes::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({"INSERT INTO productos (IdProd, NomProd, Marca, Referencia, Categoria, UndComercial, Activo) VALUES "
              "('MRK001', 'TUERCA O''BRIEN {X} [X]; -- 3/8', 'ACME', 'T-38', 'HER', 1, -1), "
              "('OLD001', 'PRODUCTO RETIRADO', 'ACME', 'R-1', 'HER', 1, 0)",
              "INSERT INTO costos (CodProducto, CostoVal) VALUES ('MRK001', 1234.5678)",
              "INSERT INTO preciob (CodProducto, PrecioVenta01) VALUES ('MRK001', 98765432.1)",
              "INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Concepto, Modulo, Mes) VALUES "
              "('NC-900001', 'NC', '900001', '2024-03-15 10:00:00', 'Ajuste O''Brien {X} [X]; -- cierre', 6, '2403'), "
              "('NC-900002', 'NC', '900002', '2024-03-16 10:00:00', 'OTRO COMPROBANTE', 6, '2403')",
              "INSERT INTO diario (CodTransaccion, Asiento, Orden, Cuenta, Tercero, Debito, Credito, Concepto) VALUES "
              "('NC-900001', 'NC-900001-1', 1, '110505', '800100200E', 999999999999.99, 0, 'Linea ''uno'' [X]'), "
              "('NC-900001', 'NC-900001-2', 2, '110505', '', 0.02, 0, 'Linea dos {X}'), "
              "('NC-900001', 'NC-900001-3', 3, '130505', '800100200E', 0, 1000000000000.01, 'Linea tres; -- fin'), "
              "('NC-900002', 'NC-900002-1', 1, '110505', '', 5, 0, 'AJENA'), "
              "('NC-900002', 'NC-900002-2', 2, '130505', '', 0, 5, 'AJENA')"});
  }
};

TEST_F(InformesDemoTest, LaListaDeProductosDelLanzadorSaleEnLaImpresoraPdf) {
  Entrar();
  const QString pdf = ImprimirOpcion(QStringLiteral("Lista de Productos"));
  ASSERT_FALSE(pdf.isEmpty());
  EXPECT_GE(Paginas(pdf), 1);
  const QString texto = Texto(pdf);
  // The demo's products under their categories, the typed name whole, its
  // price formatted, and nothing of a product no longer active.
  for (const QString& palabra : {QStringLiteral("MARTILLO UNA 16 OZ"), QStringLiteral("BROCHA 2 PULGADAS"),
                                 QStringLiteral("HERRAMIENTAS"), QStringLiteral("PINTURAS"), kProductoMarcas,
                                 QStringLiteral("98,765,432.10"), QStringLiteral("1,234.57")})
    EXPECT_TRUE(texto.contains(palabra)) << palabra.toStdString() << "\n" << texto.toStdString();
  EXPECT_FALSE(texto.contains(QStringLiteral("PRODUCTO RETIRADO")));
  // The categories come in their order, each heading its own products.
  EXPECT_LT(texto.indexOf(QStringLiteral("ELECTRICOS")), texto.indexOf(QStringLiteral("BOMBILLO LED")));
  EXPECT_LT(texto.indexOf(QStringLiteral("BOMBILLO LED")), texto.indexOf(QStringLiteral("HERRAMIENTAS")));
  EXPECT_LT(texto.indexOf(QStringLiteral("HERRAMIENTAS")), texto.indexOf(QStringLiteral("MARTILLO UNA 16 OZ")));
}

TEST_F(InformesDemoTest, CadaInformeDeLaEmpresaSeImprimeSinCajasDeError) {
  Entrar();
  // What each report must show of the demo's rows; the voucher is asked for
  // by its type and number.
  const QHash<QString, QStringList> muestras = {
      {"InfProductos", {"MARTILLO UNA 16 OZ", kProductoMarcas}},
      {"InfCategorias", {"HERRAMIENTAS", "ELECTRICOS"}},
      {"InfUnidades", {"KILOGRAMO"}},
      {"InfListasPrecios", {"98,765,432.10"}},
      {"InfListaProductos", {"BROCHA 2 PULGADAS"}},
      {"InfPlanesCartera", {"CLIENTE DE CONFIANZA"}},
      {"InfTiposComprobante", {"NOTA CONTABLE"}},
      {"InfComprobante", {kConceptoMarcas, "Linea 'uno' [X]", "Linea dos {X}", "Linea tres; -- fin", "999,999,999,999.99",
                          "CAJA GENERAL"}},
      {"InfPlanCuentas", {"CLIENTES NACIONALES"}},
      {"InfClientes", {"FERRETERIA EL TORNILLO", "JUAN PEREZ"}},
      {"InfProveedores", {"IMPORTADORA ANDINA"}},
      {"InfVendedores", {"CARLOS RUIZ"}},
      {"InfPuestos", {"BODEGA"}},
      {"InfCajas", {"CAJA BODEGA"}},
  };
  const QStringList filas = sql_->rows(
      "SELECT mp.Titulo, m.NombreRpt FROM menu m JOIN menup mp ON mp.CodForm = m.CodForm WHERE m.Tipo = 'RPT' ORDER BY m.IdItem");
  ASSERT_FALSE(filas.isEmpty());
  for (const QString& fila : filas) {
    const QString titulo = fila.section(QLatin1Char('|'), 0, 0), base = fila.section(QLatin1Char('|'), 1, 1);
    SCOPED_TRACE(base.toStdString());
    EXPECT_TRUE(muestras.contains(base)) << "a report without its sample";
    if (base == QLatin1String("InfComprobante")) {
      dialogos().type(QStringLiteral("NC"), QStringLiteral("Tipo")).type(QStringLiteral("900001"), QStringLiteral("Numero"));
      dialogos().answer(ui::Answer::Yes, QStringLiteral("Acepta estos valores"));
    }
    const QString pdf = ImprimirOpcion(titulo);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_FALSE(dialogos().pending());
    EXPECT_GE(Paginas(pdf), 1);
    const QString texto = Texto(pdf);
    EXPECT_TRUE(texto.contains(titulo)) << texto.toStdString();
    for (const QString& palabra : muestras.value(base))
      EXPECT_TRUE(texto.contains(palabra)) << palabra.toStdString() << "\n" << texto.toStdString();
    if (base == QLatin1String("InfComprobante")) {
      // Only the asked voucher, and its debits and credits added up under their columns.
      EXPECT_FALSE(texto.contains(QStringLiteral("AJENA")));
      EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Sumas\\s+1,000,000,000,000\\.01\\s+1,000,000,000,000\\.01"))))
          << texto.toStdString();
    }
  }
}

// The voucher window prints the shown voucher: its type and number come from
// the window's rows, so nothing is asked.
TEST_F(InformesDemoTest, ElComprobanteImpresoDesdeSusFilasNoPreguntaNada) {
  Entrar();
  const QString ruta = ExportarDefinicion(QStringLiteral("InfComprobante"), QStringLiteral("RPT"), QStringLiteral("TMP"),
                                          QStringLiteral("ini"));
  ASSERT_FALSE(ruta.isEmpty());
  auto filas = ventana_->fmED().OpenRS(QStringLiteral("SELECT * FROM transacciones WHERE IdTransaccion = 'NC-900002'"));
  ASSERT_TRUE(filas);
  FijarImpresoraActual(QStringLiteral("PDFCreator"));
  const QSet<QString> antes = Pdfs();
  {
    ZbtImpresora generador(SesionActual(), host_);
    quint8 posicion = 0;
    generador.GenRpt(QStringLiteral("InfComprobante"), filas, false, 0, &posicion, nullptr, 1, QString(),
                     QStringLiteral("TMP"), false, false);
  }
  const QSet<QString> nuevos = Pdfs() - antes;
  ASSERT_EQ(nuevos.size(), 1) << Textos().join(" | ").toStdString();
  const QString texto = Texto(carpeta_.filePath(QStringLiteral("PDF/") + *nuevos.begin()));
  EXPECT_TRUE(texto.contains(QStringLiteral("OTRO COMPROBANTE"))) << texto.toStdString();
  EXPECT_FALSE(texto.contains(kConceptoMarcas));
}

// Every report base name the launcher's rows give (report options, and the
// masters' print commands through their menup rows) has its definition in
// the company's report table.
TEST_F(InformesDemoTest, CadaNombreDeInformeDelLanzadorTieneSuDefinicion) {
  EXPECT_EQ(sql_->rows("SELECT x.NombreRpt FROM (SELECT NombreRpt FROM menup UNION SELECT NombreRpt FROM menu WHERE Tipo = 'RPT') x "
                       "LEFT JOIN rpts350 r ON r.NombreBase = x.NombreRpt WHERE IFNULL(x.NombreRpt, '') <> '' AND r.ID IS NULL"),
            QStringList{});
  EXPECT_EQ(sql_->rows("SELECT NombreRpt FROM menup WHERE CodForm = 'C0405'"), QStringList{QStringLiteral("InfPlanesCartera")});
}

TEST_F(InformesDemoTest, CadaUsuarioVeLosInformesDeLosModulosQueVe) {
  // The product list by category shows costs: only the levels that see costs have it.
  const QStringList inventario = {"Listado de Productos", "Listado de Categorias", "Listado de Unidades",
                                  "Listas de Precios"};
  const QStringList costos = {"Lista de Productos"};
  const QStringList cartera = {"Planes de Cartera"};
  const QStringList contable = {"Tipos de Comprobante", "Comprobante Contable", "Plan de Cuentas"};
  const QStringList terceros = {"Listado de Clientes", "Listado de Proveedores", "Listado de Vendedores"};
  const QStringList sistema = {"Puestos de Trabajo", "Cajas Registradoras"};
  const struct {
    const char* usuario;
    QStringList informes;
  } casos[] = {
      {"GERENTE", inventario + costos + cartera + contable + terceros + sistema},
      {"CONTADOR", inventario + costos + contable + terceros},
      {"SUPERVISOR", inventario + costos + cartera + terceros},
      {"CAJERO", inventario + terceros},
      {"VENDEDOR", {"Listado de Productos"}},
      {"AUXILIAR", inventario},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.usuario);
    Entrar(QString::fromLatin1(c.usuario));
    QStringList vistos = Informes(), esperados = c.informes;
    vistos.sort();
    esperados.sort();
    EXPECT_EQ(vistos, esperados);
  }
}

}  // namespace
}  // namespace zbt::test
