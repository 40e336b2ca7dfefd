// The documents window's rules that read no database: the families its
// definitions name, the document type and the counter frame settled at
// load, the sales options of the module configuration, the value of a
// subtotal box and the barcode reader mode kept per definition.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "QtPrinters.h"
#include "ScriptedDialogs.h"
#include "ZerbatSQL/documents/CargaDocumentos.h"
#include "ZerbatSQL/documents/FamiliasDocumentos.h"
#include "ZerbatSQL/documents/LectorCodigos.h"
#include "ZerbatSQL/documents/OpcionesVentas.h"
#include "ZerbatSQL/documents/PanelesDocumentos.h"
#include "ZerbatSQL/documents/SubTotalDocumento.h"
#include "libs/ZbtApp/cSeccion.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/StatusBar.h"
#include "platform/vb/VbError.h"

namespace {

// Runs each rule over a table of cases, one call per row, with the row's name or input in the
// trace. The inputs are built in memory: a master section by Maestra for the document type, a text
// block for the sales options, a list of boxes for the subtotals. The reader mode is the
// exception, being kept in a settings file, so its two tests first point QSettings at a temporary
// folder. The last one also plays the user's answers through the scripted dialogs and listens to
// the status bar through a sink that it must remove.
TEST(FamiliasDocumentos, CadaObjetoNombraSuFamiliaEnCualquierCasoYLosDemasNinguna) {
  // The names match whole apart from case. The underscore after the digits is optional for the
  // exit orders, listed both ways, but a leading blank is not trimmed: " 01_DOCSAL" names no
  // family.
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
    // The three rules take the family and not the name, so 02_COTIZACIONES, which gives Ninguna,
    // answers no to all of them, while 03COTIZACIONES sells with a salesperson.
    EXPECT_EQ(VendeConVendedor(f), c.vendedor);
    EXPECT_EQ(RevisaTraslado(f), c.revisa);
    EXPECT_EQ(AceptaTraslado(f), c.acepta);
  }
}

TEST(FamiliasDocumentos, LosOncePanelesLlevanSuTituloYSusBotones) {
  const auto& p = PanelesDocumentos();
  // Fatal on purpose: the checks below index up to p[10], which a shorter table would not have.
  ASSERT_EQ(p.size(), 11u);
  EXPECT_STREQ(p[3].titulo, "3");
  EXPECT_STREQ(p[10].titulo, "10 - Pedidos Prov");
  // The first re-liquidation button is kept off its panel; the second
  // auto-fill is disabled from the start.
  EXPECT_FALSE(p[5].controles[0].visible);
  EXPECT_STREQ(p[5].controles[0].nombre, "cmdROS");
  EXPECT_FALSE(p[0].controles[1].activo);
}

// A master section whose fields are the given (name, default) pairs.
std::unique_ptr<zbt::app::cSeccion> Maestra(const QList<std::pair<QString, QString>>& campos) {
  auto s = std::make_unique<zbt::app::cSeccion>();
  s->Campos().setIdForm(QStringLiteral("P0310"));
  int i = 0;
  // Each pair becomes a row laid out as the heading says, numbered from 0: the pair TipoDocumento,
  // OS in first place is added as "0 ¬ TipoDocumento ¬ OS".
  for (const auto& [nombre, defecto] : campos)
    s->Campos().AddCampoRes(QString::number(i++) + " ¬ " + nombre + " ¬ " + defecto, QStringLiteral("IndexC ¬ NomCampo ¬ ValorPred"));
  return s;
}

TEST(CargaDocumentos, ElTipoDeDocumentoDelFiltroDeLoEntregadoODeLosCampos) {
  // The two fields carry different defaults, so the result tells which one was used: FV from
  // TipoDoc, OS from TipoDocumento.
  const QList<std::pair<QString, QString>> ambos{{"TipoDocumento", "OS"}, {"TipoDoc", "FV"}};
  // The rows fix the precedence: a filter on TipoDocumento, then the type handed over unless
  // blank, then TipoDoc, then TipoDocumento. With filter TS and CT handed over the result is TS;
  // without the filter it is CT. A TipoDoc that is present but empty still wins over OS and leaves
  // the type empty.
  const struct {
    const char* nombre;
    QList<std::pair<QString, QString>> campos;
    QString campoWhere, valorWhere, tipD;
    const char* tipo;
  } casos[] = {
      {"filtro en cualquier caso", ambos, "tipoDocumento", "FV", "", "FV"},
      {"filtro sobre otra columna", {{"TipoDocumento", "OS"}}, "CodTercero", "800", "", "OS"},
      {"el filtro gana a lo entregado", ambos, "TIPODOCUMENTO", "TS", "CT", "TS"},
      {"lo entregado gana a los campos", ambos, "", "", "CT", "CT"},
      {"lo entregado en blanco no cuenta", {{"TipoDocumento", "OS"}}, "", "", "   ", "OS"},
      {"TipoDoc gana a TipoDocumento", ambos, "", "", "", "FV"},
      {"solo TipoDoc", {{"TIPODOC", "FC"}}, "", "", "", "FC"},
      {"TipoDoc sin valor deja el tipo vacio", {{"TipoDocumento", "OS"}, {"TipoDoc", ""}}, "", "", "", ""},
      {"sin filtro ni campos", {{"CodTercero", "800"}}, "", "", "", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(TipoDocumentoAlCargar(*Maestra(c.campos), c.campoWhere, c.valorWhere, c.tipD), QString::fromLatin1(c.tipo));
  }
}

TEST(CargaDocumentos, ElMarcoDeCajaYLaReliquidacionPorUsuario) {
  // Both conditions must hold, the group and the form. "Cajeros Norte" passes and "Caja" does not,
  // so a longer group name is accepted and a shorter one refused; the form ignores case, but a
  // blank before P0305 makes it another form.
  const struct {
    const char* grupo;
    const char* formulario;
    bool ofrece;
  } casos[] = {
      {"Cajeros Norte", "cotizaciones", true}, {"CAJEROS", "P0305", true},       {"cajeros", "CoteoFisico", true},
      {"Cajeros", "P0310", false},             {"VENDEDORES", "P0305", false},   {"Caja", "P0305", false},
      {"", "COTIZACIONES", false},             {"CAJEROS", " P0305", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.grupo) + "/" + c.formulario);
    EXPECT_EQ(OfreceGenerarOS(QString::fromLatin1(c.grupo), QString::fromLatin1(c.formulario)), c.ofrece);
  }
  // Both sides of the limit are tried: 2 is refused and 3 is enough.
  EXPECT_FALSE(PuedeReliquidar(2));
  EXPECT_TRUE(PuedeReliquidar(3));
}

TEST(OpcionesVentas, LasPalabrasDeSiYLasBodegasDeFacturacion) {
  // The heading line names the columns that the rows fill, separated by the same sign. With no
  // rows only the heading is left, and the reader must fall back to its defaults.
  const auto bloque = [](const QString& filas) {
    return QStringLiteral("DEFCMP                = Valor ¬ Tipo   ¬ Comentario\r\n") + filas;
  };
  // "sí" and "y" count as yes, "No" and "Verdadero" do not. The last is tried on
  // GenerarEnBodegaActiva because its default is true: the false expected there can only come from
  // the word having been read.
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
    // The 4 is the warehouse used when the setting is missing or blank, hence the "4" in three
    // kinds of row: no setting, other settings only, and blanks.
    const OpcionesVentas o = LeerOpcionesVentas(cfg, 4);
    EXPECT_EQ(o.ClientesVendedores, c.clientes);
    EXPECT_EQ(o.SolicitarVendedor, c.solicitar);
    EXPECT_EQ(o.GenerarEnBodegaActiva, c.activa);
    EXPECT_EQ(o.BodegasFacturacion, c.bodegas);
    // The index counts from 0: "1,3" gives 1 and "P,PA,7" gives 2, the blanks around the list
    // being dropped.
    EXPECT_EQ(o.IdxUltimaBodega, c.ultima);
  }
}

TEST(SubTotalDocumento, ElValorDeLaCajaPorSuTituloSinImportarMayusculas) {
  const CajasSubTotal cajas{{"SubTotal", "1,000.00"}, {"IVA", ""}, {"TOTAL", "$1,190.50"}, {"Otro", "abc"}};
  // When several boxes share a title in any case, the last one counts, even if blank: 10 followed
  // by -25.75 gives -25.75, and 10 followed by an empty box gives 0. A title without a box also
  // gives 0.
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
    // Compared as text because the largest case has nineteen digits, more than a double can hold;
    // the text also shows that trailing zeros go, "$1,190.50" becoming 1190.5.
    EXPECT_EQ(SubTotal(c.cajas, QString::fromLatin1(c.nombre)).toString(), QString::fromLatin1(c.esperado));
  }
  // A blank box is worth 0 but "abc" must throw. Asking for "otro" also relies on the match
  // ignoring case: if the box were not found, the result would be 0 and the failure below would be
  // reached.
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
  // Set before the first read, since QSettings applies the path only to objects created
  // afterwards. Without it the test would read and change the settings of whoever runs it.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, carpeta.path());
  EXPECT_EQ(UsarLector("P0310"), 0);
  GuardarUsarLector("P0310", 2);
  EXPECT_EQ(UsarLector("P0310"), 2);
  EXPECT_EQ(UsarLector("p0310"), 2) << "sections match in any case";
  EXPECT_EQ(UsarLector("P0315"), 0) << "each definition keeps its own";
  for (const char* guardado : {"7", "-1", "dos", ""}) {
    // Starts every round from a valid 0, so that the value written next replaces a known one.
    GuardarUsarLector("P0315", 0);
    // Written past GuardarUsarLector, to put in the file what the program itself would not choose.
    // The temporary object ends with the statement and flushes its change, so the read that
    // follows sees it.
    QSettings(zbt::settings::settingsFile("ZerbatSQL"), QSettings::IniFormat).setValue("P0315/UsarLector", guardado);
    EXPECT_EQ(UsarLector("P0315"), 0) << guardado;
  }
  EXPECT_EQ(TextoUsarLector(2), "Usar lector en Forma: 2");
}

TEST(LectorCodigos, ElUsuarioEligeElModoYSoloUnCambioSeGuarda) {
  QTemporaryDir carpeta;
  ASSERT_TRUE(carpeta.isValid());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, carpeta.path());
  QStringList estado;
  // The sink keeps a reference to the local list, so it must not outlive this test.
  zbt::ui::setStatusSink([&](const QString& texto, int panel) { estado << QString::number(panel) + ":" + texto; });
  // The default "<nada>" tells a key never written from a stored 0, which UsarLector would answer
  // alike.
  const auto guardado = [] {
    return QSettings(zbt::settings::settingsFile("ZerbatSQL"), QSettings::IniFormat).value("P0310/UsarLector", "<nada>").toString();
  };
  auto& dialogos = zbt::test::scriptedDialogs();

  // The answer is queued before the call because the box opens inside it, and ElegirUsarLector
  // returns only once it is answered.
  dialogos.choose(0, "Forma1: Usar Lector y permitir Ediccion");
  EXPECT_EQ(ElegirUsarLector("P0310"), 0);
  EXPECT_EQ(guardado(), "<nada>") << "the mode kept, chosen again, stores nothing";
  dialogos.choose(2);
  EXPECT_EQ(ElegirUsarLector("P0310"), 2);
  EXPECT_EQ(guardado(), "2");
  // Two runs leave four messages, two each: 0 and 0 when the mode is chosen again, then 0 and 2
  // when it changes.
  EXPECT_EQ(estado, (QStringList{"1:Usar lector en Forma: 0", "1:Usar lector en Forma: 0", "1:Usar lector en Forma: 0",
                                 "1:Usar lector en Forma: 2"}));
  // Taken before the third run, while the last prompt is still that of the second.
  const zbt::test::Prompt& caja = dialogos.prompts().last();
  EXPECT_EQ(caja.title, "Configuracion del Lector de Codigo de Barras");
  EXPECT_EQ(caja.text, "Forma0: Digitar Codigo de Forma Manual\r\nForma1: Usar Lector y permitir Ediccion\r\n"
                       "Forma2: Usar Lector y Guardar Automáticamente");
  EXPECT_EQ(caja.buttons, "Forma0; Forma1; Forma2");
  dialogos.choose(1);
  EXPECT_EQ(ElegirUsarLector("P0310"), 1);
  EXPECT_EQ(UsarLector("P0310"), 1);
  EXPECT_EQ(UsarLector("P0315"), 0) << "another definition keeps its own";
  // Removes the lambda before the list it writes to is destroyed; a later status text would
  // otherwise reach a dead object.
  zbt::ui::setStatusSink(nullptr);
}

}  // namespace
