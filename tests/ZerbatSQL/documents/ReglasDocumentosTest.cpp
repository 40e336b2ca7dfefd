// The documents window's rules that read no database: the families its
// definitions name, the sales options of the module configuration, the
// value of a subtotal box and the barcode reader mode kept per definition.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "QtPrinters.h"
#include "ZerbatSQL/documents/FamiliasDocumentos.h"
#include "ZerbatSQL/documents/LectorCodigos.h"
#include "ZerbatSQL/documents/OpcionesVentas.h"
#include "ZerbatSQL/documents/PanelesDocumentos.h"
#include "ZerbatSQL/documents/SubTotalDocumento.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"
#include "platform/settings/UserSettings.h"
#include "platform/vb/VbError.h"

namespace {

TEST(FamiliasDocumentos, CadaObjetoNombraSuFamiliaEnCualquierCasoYLosDemasNinguna) {
  const struct {
    const char* objeto;
    Familia familia;
    bool vendedor, revisa, acepta;
  } casos[] = {
      {"01_ORDENESSALIDA", Familia::OrdenesSalida, true, false, false},
      {"01OrdenesSalida", Familia::OrdenesSalida, true, false, false},
      {"03COTIZACIONES", Familia::Cotizaciones, true, false, false},
      {"03FACTURASVENTA", Familia::FacturasVenta, true, false, false},
      {"02_tiquetesventa", Familia::TiquetesVenta, true, false, false},
      {"01_DOCSAL", Familia::OtrasSalidas, false, false, false},
      {"01_TrasladosSalida", Familia::TrasladosSalida, false, true, false},
      {"01_trasladosentrada", Familia::TrasladosEntrada, false, false, true},
      {"ORDENESENTRADA", Familia::OrdenesEntrada, false, false, false},
      {"FacturasCompra", Familia::FacturasCompra, false, false, false},
      {"01_DOCENT", Familia::OtrasEntradas, false, false, false},
      {"05_EntradasMcia", Familia::EntradasMcia, false, false, false},
      {"03PEDIDOSCLT", Familia::PedidosClientes, false, false, false},
      // Quotations count as quotations after a save only: no window rule here.
      {"02_COTIZACIONES", Familia::Ninguna, false, false, false},
      {" 01_DOCSAL", Familia::Ninguna, false, false, false},
      {"06TRANSACCIONES", Familia::Ninguna, false, false, false},
      {"", Familia::Ninguna, false, false, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.objeto);
    const Familia f = FamiliaDe(QString::fromLatin1(c.objeto));
    EXPECT_EQ(f, c.familia);
    EXPECT_EQ(VendeConVendedor(f), c.vendedor);
    EXPECT_EQ(RevisaTraslado(f), c.revisa);
    EXPECT_EQ(AceptaTraslado(f), c.acepta);
  }
}

TEST(FamiliasDocumentos, LosOncePanelesLlevanSuTituloYSusBotones) {
  const auto& p = PanelesDocumentos();
  ASSERT_EQ(p.size(), 11u);
  EXPECT_STREQ(p[3].titulo, "3");
  EXPECT_STREQ(p[10].titulo, "10 - Pedidos Prov");
  // The first re-liquidation button is kept off its panel; the second
  // auto-fill is disabled from the start.
  EXPECT_FALSE(p[5].controles[0].visible);
  EXPECT_STREQ(p[5].controles[0].nombre, "cmdROS");
  EXPECT_FALSE(p[0].controles[1].activo);
}

TEST(OpcionesVentas, LasPalabrasDeSiYLasBodegasDeFacturacion) {
  const auto bloque = [](const QString& filas) {
    return QStringLiteral("DEFCMP                = Valor ¬ Tipo   ¬ Comentario\r\n") + filas;
  };
  const struct {
    const char* nombre;
    QString filas;
    bool clientes, solicitar, activa;
    QStringList bodegas;
    int ultima;
  } casos[] = {
      {"sin filas: lo predeterminado", bloque(""), false, false, true, {"4"}, 0},
      {"si en minuscula con tilde", bloque("ClientesVendedores = sí ¬ Si/No ¬ \r\nSolicitarVendedor = y ¬ Si/No ¬ \r\n"),
       true, true, true, {"4"}, 0},
      {"no y otras palabras", bloque("ClientesVendedores = No ¬ Si/No ¬ \r\nGenerarEnBodegaActiva = Verdadero ¬ Si/No ¬ \r\n"),
       false, false, false, {"4"}, 0},
      {"varias bodegas", bloque("BodegasFacturacion = 1,3 ¬ Texto ¬ \r\n"), false, false, true, {"1", "3"}, 1},
      {"bodega del puesto y de la sucursal", bloque("BodegasFacturacion =  P,PA,7  ¬ Texto ¬ \r\n"), false, false, true,
       {"P", "PA", "7"}, 2},
      {"bodegas en blanco", bloque("BodegasFacturacion =    ¬ Texto ¬ \r\n"), false, false, true, {"4"}, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    zbt::basic::ZbtDividirSeccion cfg;
    cfg.ConfigSeccion(c.filas);
    const OpcionesVentas o = LeerOpcionesVentas(cfg, 4);
    EXPECT_EQ(o.ClientesVendedores, c.clientes);
    EXPECT_EQ(o.SolicitarVendedor, c.solicitar);
    EXPECT_EQ(o.GenerarEnBodegaActiva, c.activa);
    EXPECT_EQ(o.BodegasFacturacion, c.bodegas);
    EXPECT_EQ(o.IdxUltimaBodega, c.ultima);
  }
}

TEST(SubTotalDocumento, ElValorDeLaCajaPorSuTituloSinImportarMayusculas) {
  const CajasSubTotal cajas{{"SubTotal", "1,000.00"}, {"IVA", ""}, {"TOTAL", "$1,190.50"}, {"Otro", "abc"}};
  const struct {
    const char* nombre;
    CajasSubTotal cajas;
    const char* esperado;
  } casos[] = {
      {"Total", cajas, "1190.5"},
      {"subtotal", cajas, "1000"},
      {"IVA", cajas, "0"},
      {"Descuento", cajas, "0"},
      {"TOTAL", {{"Total", "10"}, {"TOTAL", "-25.75"}}, "-25.75"},
      {"TOTAL", {{"TOTAL", "10"}, {"TOTAL", ""}}, "0"},
      {"TOTAL", {{"TOTAL", "922,337,203,685,477.5807"}}, "922337203685477.5807"},
      {"TOTAL", {}, "0"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(SubTotal(c.cajas, QString::fromLatin1(c.nombre)).toString(), QString::fromLatin1(c.esperado));
  }
  try {
    SubTotal(cajas, QStringLiteral("otro"));
    ADD_FAILURE() << "a text that is no number is an error";
  } catch (const zbt::vb::VbError& e) {
    EXPECT_EQ(e.description(), QStringLiteral("El subtotal no es un valor numérico"));
  }
}

TEST(LectorCodigos, ElModoSeGuardaPorDefinicionYLoQueNoEsModoCuentaComoCero) {
  QTemporaryDir carpeta;
  ASSERT_TRUE(carpeta.isValid());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, carpeta.path());
  EXPECT_EQ(UsarLector("P0310"), 0);
  GuardarUsarLector("P0310", 2);
  EXPECT_EQ(UsarLector("P0310"), 2);
  EXPECT_EQ(UsarLector("p0310"), 2) << "sections match in any case";
  EXPECT_EQ(UsarLector("P0315"), 0) << "each definition keeps its own";
  for (const char* guardado : {"7", "-1", "dos", ""}) {
    GuardarUsarLector("P0315", 0);
    QSettings(zbt::settings::settingsFile("ZerbatSQL"), QSettings::IniFormat).setValue("P0315/UsarLector", guardado);
    EXPECT_EQ(UsarLector("P0315"), 0) << guardado;
  }
  EXPECT_EQ(TextoUsarLector(2), "Usar lector en Forma: 2");
}

}  // namespace
