// Every master window of the demo company's launcher, typed into as a person
// does it: a click on the field's own box or Tab to move, the keys, and the
// toolbar's "Guardar" (or Enter on a field that saves). The row written must
// hold what was typed, in the fields it was typed into; the moves a person
// found broken are cases of their own (a click that left the cursor in the
// key, Tab that stayed in a number field or stopped on a search button).
#include <QClipboard>
#include <QTableView>
#include <QTemporaryDir>

#include "Digitacion.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/sesion/UsuarioEmpresas.h"
#include "platform/workbook/Workbook.h"

using zbt::test::Digitacion;
using namespace zbt::test;
using zbt::ui::Answer;

namespace {

struct Caso {
  const char* ventana;   // the launcher entry
  QStringList pasos;     // what the person does in the fields
  QString consulta;      // the row as the test reads it back
  std::string fila;
  void (*respuestas)() = nullptr;  // what the user answers after the save
};

// A seller's own data, asked once the third party is saved.
void DatosVendedor() {
  scriptedDialogs()
      .type("V'9;--", "CodigoVendedor")
      .type("ANA {X}", "NombreCorto")
      .type("0", "Puesto")
      .type("-1", "Multipuesto")
      .answer(Answer::Yes, QString::fromUtf8("¿Acepta estos valores?"));
}

// The record is new, the cursor in its first field with the default value
// selected; the steps fill it; the save is "Guardar", unless the steps end
// with Enter on a field whose Enter saves.
const Caso kCasos[] = {
    {"01.2.10", {"@0", "T'{X}", "@1", "TORNILLERIA [X]; -- 'A'"},
     "SELECT CONCAT_WS('|', Descripcion, ManejaExistencias) FROM categorias WHERE IdCategoria = 'T''{X}'",
     "TORNILLERIA [X]; -- 'A'|-1"},
    // Tab out of the number field keeps the letters that follow.
    {"01.2.15", {"4", "\t", "DOCENA", "\t", "DOC", "\t", "12"},
     "SELECT CONCAT_WS('|', Descripcion, Abreviatura, Piezas, PermitirFraccion) FROM unidadescom WHERE IdUnidad = 4",
     "DOCENA|DOC|12.0000|0"},
    // Tab from a field with a search button goes to the next field, never
    // to the button, and what is typed next lands there.
    {"01.2.05", {"@0", "P'9{X}", "\t", "LLAVE 'INGLESA' [X]; --", "\t", "STANLEY", "\t", "LI-10", "\t", "\t", "HER", "\t", "2"},
     "SELECT CONCAT_WS('|', NomProd, Marca, Referencia, IFNULL(CodBarras, '<null>'), Categoria, UndComercial) "
     "FROM productos WHERE IdProd = 'P''9{X}'",
     "LLAVE 'INGLESA' [X]; --|STANLEY|LI-10|<null>|HER|2"},
    // The click on Nombre puts the cursor there: the key keeps what was typed in it.
    {"08.2.05", {"@0", "1098765432C", "@2", "PEDRO", "@3", "PÉREZ 'EL MONO' [X]", "@4", "CALLE 1 # 2-3; -- {X}", "@5", "11001"},
     "SELECT CONCAT_WS('|', IdTercero, TipoTercero, Nombre, Apellido, Direccion) FROM terceros WHERE IdTercero = '1098765432C'",
     "1098765432C|1|PEDRO|PÉREZ 'EL MONO' [X]|CALLE 1 # 2-3; -- {X}"},
    {"08.2.10", {"@0", "900123456P", "\t", "\t", "FERRETERIA \"EL TORNILLO\"; --", "\t", "Y CIA", "@5", "05001"},
     "SELECT CONCAT_WS('|', TipoTercero, Nombre, Apellido) FROM terceros WHERE IdTercero = '900123456P'",
     "2|FERRETERIA \"EL TORNILLO\"; --|Y CIA"},
    {"08.2.15", {"@0", "79555123V", "@2", "ANA [X]", "@9", "3001234567", "@5", "76001"},
     "SELECT CONCAT_WS('|', TipoTercero, Nombre, Telefono) FROM terceros WHERE IdTercero = '79555123V'",
     "5|ANA [X]|3001234567", DatosVendedor},
    {"06.2.05", {"@0", "Z'", "\t", "NOTA 'INTERNA' {NUMCOM}"},
     "SELECT CONCAT_WS('|', Descripcion, Modulo, TipoIVA) FROM comprobantes WHERE IdComprobante = 'Z'''",
     "NOTA 'INTERNA' {NUMCOM}|6|N/A"},
    {"06.2.25", {"@0", "11050510", "@1", "CAJA MENOR 'SUR' {X}; --", "@12"},
     "SELECT CONCAT_WS('|', Descripcion, NaturalezaCta, SubCta, Visible) FROM puc WHERE Codigo = '11050510'",
     "CAJA MENOR 'SUR' {X}; --|DEBITO|110505|-1"},
    {"12.2.05", {"255", "\t", "PUNTO 'NORTE' [2]", "@3", "10"},
     "SELECT CONCAT_WS('|', Nombre, Sucursal, CentroCostos, IP_NODO) FROM puestos WHERE IdPuesto = 255",
     "PUNTO 'NORTE' [2]|1|10|LOCAL"},
    // Enter on the last field saves.
    {"12.2.10", {"9", "\t", "CAJA 'EXPRESS' {X}", "\t", "0", "\r"},
     "SELECT CONCAT_WS('|', Descripcion, Puesto) FROM cajas WHERE IdCaja = 9", "CAJA 'EXPRESS' {X}|0"},
    {"04.2.05", {"@0", "P'9", "\t", "CREDITO 30 DIAS 'ESPECIAL'", "@2", "@5"},
     "SELECT CONCAT_WS('|', Descripcion, ControlCupo, PrimeroContado, ExigirMoraCero) FROM planescartera WHERE IdPlan = 'P''9'",
     "CREDITO 30 DIAS 'ESPECIAL'|-1|0|-1"},
};

class MaestrosDigitados : public Digitacion {
 protected:
  QString etiqueta() const override { return QStringLiteral("dig"); }
};

TEST_F(MaestrosDigitados, CadaMaestroGuardaLoQueSeDigitaEnElCampoDondeSeDigita) {
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.ventana);
    auto v = AbrirActiva<frmMaestro>(QString::fromLatin1(c.ventana));
    ASSERT_TRUE(v);
    Pulsar(*v->Botones, ComandoBarra::Nuevo);
    ASSERT_TRUE(v->Botones->EsNuevo());
    Hacer(*v, c.pasos);
    if (c.respuestas) c.respuestas();
    if (c.pasos.last() != QLatin1String("\r")) Pulsar(*v->Botones, ComandoBarra::Guardar);
    EXPECT_FALSE(v->Botones->EsNuevo()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(Uno(c.consulta), c.fila);
    SinIngles();
  }
}

// Listas de Precios: the last record, one back, "Editar", a click on
// "Precio Lista 1" and a 9. The price changes; the product's code, the key
// of the row, stays as it was.
TEST_F(MaestrosDigitados, UnClicEnElPrecioNoEscribeEnLaLlave) {
  auto v = AbrirActiva<frmMaestro>("01.2.20");
  ASSERT_TRUE(v);
  Pulsar(*v->Botones, ComandoBarra::Ultimo);
  Pulsar(*v->Botones, ComandoBarra::Anterior);
  const QString codigo = v->campo(0).Texto().toString();
  ASSERT_FALSE(codigo.isEmpty());
  const std::string filas = Uno("SELECT COUNT(*) FROM preciob");
  Pulsar(*v->Botones, ComandoBarra::Editar);
  ASSERT_TRUE(v->Botones->EsEditado());
  Hacer(*v, {"@2", "9"});
  EXPECT_EQ(Foco(), v->campo(2).txtCampo());
  Pulsar(*v->Botones, ComandoBarra::Guardar);
  EXPECT_FALSE(v->Botones->EsEditado()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Uno("SELECT PrecioVenta01 FROM preciob WHERE CodProducto = " + zbt::ado::ValorSQL(codigo)), "9.0000");
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM preciob"), filas);
  SinIngles();
}

// Listas de Precios: "Precio Lista 4" typed beyond what its column holds,
// negative, with more decimals than it keeps, or pasted with digits put
// between the thousands marks of a price (Shift+Insert, which no key filter
// sees): each refused by its caption and limit, the record in hand, the
// stored price as it was (never NULL); a power of ten ("1e20") is the number
// it stands for, brackets no number. Then a price that fits is stored as
// meant, pasted with a power of ten or typed.
TEST_F(MaestrosDigitados, UnPrecioFueraDeSuColumnaSeRechazaConSuLimite) {
  auto v = AbrirActiva<frmMaestro>("01.2.20");
  ASSERT_TRUE(v);
  Pulsar(*v->Botones, ComandoBarra::Ultimo);
  const QString codigo = v->campo(0).Texto().toString();
  ASSERT_FALSE(codigo.isEmpty());
  const std::string consulta = "SELECT PrecioVenta04 FROM preciob WHERE CodProducto = " + zbt::ado::ValorSQL(codigo).toStdString();
  const std::string antes = Uno(QString::fromStdString(consulta));
  const struct {
    const char* tecleado;
    const char* aviso;
    bool pegado = false;
  } casos[] = {
      {"12345678901234567890", "El campo Precio Lista 4 admite como máximo 15 cifras enteras"},
      {"-500", "El campo Precio Lista 4 no admite valores negativos"},
      {"1.23456", "El campo Precio Lista 4 admite como máximo 4 decimales"},
      {"6,9800000.00", "El campo Precio Lista 4 no admite << 6,9800000.00 >>, que no es un número", true},
      {"1e20", "El campo Precio Lista 4 admite como máximo 15 cifras enteras", true},
      {"(500)", "El campo Precio Lista 4 no admite << (500) >>, que no es un número", true},
  };
  Pulsar(*v->Botones, ComandoBarra::Editar);
  ASSERT_TRUE(v->Botones->EsEditado());
  // The price box clicked, what it holds selected from the keyboard, the price typed over it.
  const auto teclear = [&](const QString& precio, bool pegado = false) {
    Hacer(*v, {"@5"});
    Tecla(Qt::Key_End);
    Tecla(Qt::Key_Home, Qt::ShiftModifier);
    if (!pegado) return Escribir(precio);
    QApplication::clipboard()->setText(precio);
    Tecla(Qt::Key_Insert, Qt::ShiftModifier);
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tecleado);
    teclear(QString::fromLatin1(c.tecleado), c.pegado);
    if (c.pegado) ASSERT_EQ(v->campo(5).txtCampo()->text(), QString::fromLatin1(c.tecleado));
    scriptedDialogs().answer(Answer::Ok, QString::fromUtf8(c.aviso));
    Pulsar(*v->Botones, ComandoBarra::Guardar);
    EXPECT_FALSE(scriptedDialogs().pending());
    EXPECT_TRUE(v->Botones->EsEditado()) << "the record stays in hand";
    EXPECT_EQ(Uno(QString::fromStdString(consulta)), antes);
  }
  for (const auto& [precio, pegado, guardado] : {std::tuple{"1e5", true, "100000.0000"}, std::tuple{"6900", false, "6900.0000"}}) {
    SCOPED_TRACE(precio);
    if (!v->Botones->EsEditado()) Pulsar(*v->Botones, ComandoBarra::Editar);
    teclear(QString::fromLatin1(precio), pegado);
    Pulsar(*v->Botones, ComandoBarra::Guardar);
    EXPECT_FALSE(v->Botones->EsEditado()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(Uno(QString::fromStdString(consulta)), guardado);
  }
  // Saved, then cancelled: the price shows as a record moved to shows it.
  EXPECT_EQ(v->campo(5).txtCampo()->text(), "6,900.00");
  Pulsar(*v->Botones, ComandoBarra::Editar);
  Pulsar(*v->Botones, ComandoBarra::Cancelar);
  EXPECT_EQ(v->campo(5).txtCampo()->text(), "6,900.00");
  SinIngles();
}

// A required field is checked when it is left and again at the save: a
// field never visited is refused with its own message, the cursor goes to
// it, and nothing is written until it is typed.
TEST_F(MaestrosDigitados, UnCampoObligatorioSeRevisaAlSalirYAlGuardar) {
  auto v = AbrirActiva<frmMaestro>("06.2.05");
  ASSERT_TRUE(v);
  Pulsar(*v->Botones, ComandoBarra::Nuevo);
  // Two characters at least: one is refused on Tab and the cursor stays.
  Hacer(*v, {"@0", "Y"});
  dialogos().answer(Answer::Ok, QString::fromUtf8("Este campo requiere un mínimo de 2 Caracteres"));
  Tecla(Qt::Key_Tab);
  EXPECT_EQ(Foco(), v->campo(0).txtCampo());
  // ... and a click on another field does not take it away either.
  dialogos().answer(Answer::Ok, QString::fromUtf8("Este campo requiere un mínimo de 2 Caracteres"));
  Clic(v->campo(1).txtCampo());
  EXPECT_EQ(Foco(), v->campo(0).txtCampo());
  Escribir("Y");
  // The description, required too, never visited: the save refuses.
  dialogos().answer(Answer::Ok, QString::fromUtf8("Este campo requiere un mínimo de 1 Caracteres"));
  Pulsar(*v->Botones, ComandoBarra::Guardar);
  EXPECT_TRUE(v->Botones->EsNuevo());
  EXPECT_EQ(Foco(), v->campo(1).txtCampo());
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM comprobantes WHERE IdComprobante = 'YY'"), "0");
  Escribir("NOTA 'YY'");
  Pulsar(*v->Botones, ComandoBarra::Guardar);
  EXPECT_FALSE(v->Botones->EsNuevo()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Uno("SELECT Descripcion FROM comprobantes WHERE IdComprobante = 'YY'"), "NOTA 'YY'");
}

// Productos: a category no code begins with, then the search button: the
// whole list opens and the code picked takes the field's place; a forced
// list left with a value not in it asks what to do.
TEST_F(MaestrosDigitados, LaBusquedaDeUnaCategoriaInexistenteMuestraLaLista) {
  auto v = AbrirActiva<frmMaestro>("01.2.05");
  ASSERT_TRUE(v);
  Pulsar(*v->Botones, ComandoBarra::Nuevo);
  Hacer(*v, {"@0", "PAP1", "\t", "PAPEL 'BOND'", "@5", "PAP"});
  QString mostrada;
  {
    auto lista = ElegirEnLista(0);
    Clic(v->campo(5).cmdBuscar());
    EXPECT_TRUE(lista.vista().mostrada) << "the list opens although no code begins with PAP";
    EXPECT_GT(lista.vista().filas.size(), 1);
    mostrada = lista.vista().titulo + " " + (lista.vista().filas.isEmpty() ? QString() : lista.vista().filas[0].join(':'));
  }
  const QString primera = QString::fromStdString(Uno("SELECT IdCategoria FROM categorias ORDER BY IdCategoria LIMIT 1"));
  EXPECT_EQ(v->campo(5).txtCampo()->text(), primera) << "the list showed \"" << mostrada.toStdString() << "\" first";
  EXPECT_EQ(Foco(), v->campo(6).txtCampo()) << "the pick moves on to the next field";
  // Back to the category, a code that is none, and Tab: the field asks.
  Clic(v->campo(5).txtCampo());
  Escribir("XYZ");
  dialogos().choose(1, QStringLiteral("Este campo exige un valor de la Lista"));
  Tecla(Qt::Key_Tab);
  EXPECT_EQ(Foco(), v->campo(5).txtCampo()) << "\"Digitar un Valor\" keeps the cursor in the field";
  SinIngles();
}

// Productos in its grid view, as a person edits the rows: "Editar", a click
// on a description and a text typed over it, Down (the row is saved as the
// cursor leaves it), F2 on the next description, a letter after its text
// and Enter, then "Cancelar": the grid shows the rows as stored, the saved row
// as saved and the cancelled one as it was, with no empty row left. A click
// on a row and the form view: the fields show that row's product.
TEST_F(MaestrosDigitados, LaRejillaDeProductosMuestraLoGuardadoTrasCancelar) {
  auto v = AbrirActiva<frmMaestro>("01.2.05");
  ASSERT_TRUE(v);
  Pulsar(*v->Botones, ComandoBarra::CambiarVista);
  RejillaEsp& r = *v->RejillaEsp1;
  ASSERT_TRUE(r.isVisible());
  const int filas = r.Celdas().Rows();
  const auto clicEn = [&](int fila, int col) {
    Clic(r.Rejilla()->viewport(), r.Rejilla()->visualRect(r.Celdas().index(fila - 1, col - 1)).center());
  };
  const auto guardado = [&](int fila) {
    return QString::fromStdString(
        Uno("SELECT NomProd FROM productos WHERE IdProd = " + zbt::ado::ValorSQL(r.Celdas().TextMatrix(fila, 1))));
  };
  const QString antes = guardado(3);
  Pulsar(*v->Botones, ComandoBarra::Editar);
  clicEn(2, 2);
  Escribir("TECLEADO 'X'; --");
  Tecla(Qt::Key_Down);
  EXPECT_EQ(guardado(2), "TECLEADO 'X'; --") << "left, the row is saved";
  Tecla(Qt::Key_F2);
  ASSERT_TRUE(r.EditorAbierto()) << "F2 opens the cell";
  Tecla(Qt::Key_End);
  Escribir("Q");
  ASSERT_EQ(r.EditorAbierto()->text(), antes + "Q");
  Tecla(Qt::Key_Return);
  ASSERT_EQ(r.Celdas().TextMatrix(3, 2), antes + "Q") << "Enter puts the text in the cell";
  ASSERT_EQ(guardado(3), antes) << "the row is saved only when left";
  Pulsar(*v->Botones, ComandoBarra::Cancelar);
  EXPECT_FALSE(v->Botones->EsEditado());
  EXPECT_EQ(guardado(3), antes) << "nothing of the cancelled row is stored";
  EXPECT_EQ(r.Celdas().TextMatrix(2, 2), "TECLEADO 'X'; --");
  EXPECT_EQ(r.Celdas().TextMatrix(3, 2), antes) << "the screen shows what is stored";
  EXPECT_EQ(r.Celdas().Rows(), filas) << "no empty row left behind";

  clicEn(5, 2);
  const QString codigo = r.Celdas().TextMatrix(5, 1);
  Pulsar(*v->Botones, ComandoBarra::CambiarVista);
  EXPECT_EQ(v->campo(0).Texto().toString(), codigo) << "the form shows the row the grid left current";
  SinIngles();
}

// Productos in its grid view: "Editar", a description typed over and left
// (the row saved), then the toolbar's "Guardar", or "Guardar" with nothing
// typed:
// browsing again, the grid shows the stored rows only, no empty row left
// from editing.
TEST_F(MaestrosDigitados, LaRejillaDeProductosNoGuardaUnaFilaVaciaTrasGuardar) {
  auto v = AbrirActiva<frmMaestro>("01.2.05");
  ASSERT_TRUE(v);
  Pulsar(*v->Botones, ComandoBarra::CambiarVista);
  RejillaEsp& r = *v->RejillaEsp1;
  ASSERT_TRUE(r.isVisible());
  const int filas = r.Celdas().Rows();
  for (const QString& texto : {QStringLiteral("GUARDADO 'X'; -- {X}"), QString()}) {
    SCOPED_TRACE(texto.toStdString());
    Pulsar(*v->Botones, ComandoBarra::Editar);
    ASSERT_EQ(r.Celdas().Rows(), filas + 1) << "editing offers an empty row";
    const QString codigo = r.Celdas().TextMatrix(2, 1);
    if (!texto.isEmpty()) {
      Clic(r.Rejilla()->viewport(), r.Rejilla()->visualRect(r.Celdas().index(1, 1)).center());
      Escribir(texto);
      Tecla(Qt::Key_Down);
    }
    Pulsar(*v->Botones, ComandoBarra::Guardar);
    EXPECT_FALSE(v->Botones->EsEditado());
    EXPECT_EQ(r.Celdas().Rows(), filas) << "no empty row left on screen";
    for (int f = 1; f < r.Celdas().Rows(); ++f) EXPECT_FALSE(r.Celdas().TextMatrix(f, 1).isEmpty()) << "row " << f;
    if (!texto.isEmpty())
      EXPECT_EQ(Uno("SELECT NomProd FROM productos WHERE IdProd = " + zbt::ado::ValorSQL(codigo)),
                texto.toStdString());
  }
  SinIngles();
}

// Unidades in its grid view: the grid and the record toolbar stay on one
// record whichever way the rows are read again (the grid's own "Cancelar",
// its own delete, an import, the toolbar's search, the toolbar's own
// delete). After each, a click on a row and the toolbar's "Eliminar", then
// a click on another row and "Editar": the record deleted, and the record
// edited, is the row clicked, the one the grid shows current.
TEST_F(MaestrosDigitados, LaBarraActuaSobreLaFilaDeLaRejillaComoSeaQueSeReleanSusFilas) {
  ASSERT_TRUE(CargarUsuarioYEmpresas(ed_, SesionActual())) << Textos().join(" | ").toStdString();
  QStringList filas;
  for (int id = 921; id <= 930; ++id) filas << QStringLiteral("(%1, 'UNIDAD ''%1''; --', 'U', 1)").arg(id);
  Preparar({QStringLiteral("INSERT INTO unidadescom (IdUnidad, Descripcion, Abreviatura, Piezas) VALUES ") + filas.join(", ")});
  QTemporaryDir carpeta;
  const QString libro = carpeta.filePath(QStringLiteral("unidades.xlsx"));
  {
    zbt::workbook::Workbook w;
    auto* h = w.addSheet(zbt::workbook::SheetPosition::Last, QStringLiteral("unidadescom"));
    const QVariantList celdas[] = {{"IdUnidad", "Descripcion", "Abreviatura", "Piezas", "PermitirFraccion"},
                                   {927, "SIETE {X}", "U7", 7, "No"},
                                   {931, "NUEVA [X]", "U9", 9, "No"}};
    for (int f = 0; f < 3; ++f)
      for (int c = 0; c < celdas[f].size(); ++c) h->setValue(f + 1, c + 1, celdas[f][c]);
    ASSERT_TRUE(w.saveAs(libro));
  }
  auto v = AbrirActiva<frmMaestro>("01.2.15");
  ASSERT_TRUE(v);
  Pulsar(*v->Botones, ComandoBarra::CambiarVista);
  RejillaEsp& r = *v->RejillaEsp1;
  ASSERT_TRUE(r.isVisible());
  const auto clicEnUnidad = [&](int id) {
    for (int f = 1; f < r.Celdas().Rows(); ++f)
      if (r.Celdas().TextMatrix(f, 1) == QString::number(id))
        return Clic(r.Rejilla()->viewport(), r.Rejilla()->visualRect(r.Celdas().index(f - 1, 1)).center());
    ADD_FAILURE() << "no row of unit " << id;
  };
  const auto existe = [&](int id) { return Uno("SELECT COUNT(*) FROM unidadescom WHERE IdUnidad = " + QString::number(id)) == "1"; };
  const auto total = [&] { return Uno("SELECT COUNT(*) FROM unidadescom"); };

  const struct {
    const char* como;
    std::function<void()> releer;
    int eliminada, editada;
  } kRondas[] = {
      {"the grid's own Nuevo and Cancelar",
       [&] {
         Clic(r.BtRej(0));
         Clic(r.BtRej(2));
       },
       922, 923},
      {"the grid's own delete, under the toolbar's Editar, then Guardar",
       [&] {
         Pulsar(*v->Botones, ComandoBarra::Editar);
         clicEnUnidad(921);
         dialogos().answer(Answer::Yes, QStringLiteral("Esta seguro que desea eliminar el Registro Altual"));
         Clic(r.BtRej(4));
         EXPECT_FALSE(existe(921)) << "the grid deletes the row it shows current";
         Pulsar(*v->Botones, ComandoBarra::Guardar);
         EXPECT_FALSE(v->Botones->EsEditado());
       },
       924, 925},
      {"the grid's import, keeping the rows there",
       [&] {
         dialogos().choose(1, QStringLiteral("Este documento ya tiene Items.")).openPath(libro).answer(Answer::Ok, QStringLiteral("Proceso terminado..."));
         Clic(r.BtImp());
         EXPECT_EQ(Uno("SELECT Descripcion FROM unidadescom WHERE IdUnidad = 927"), "SIETE {X}");
       },
       926, 931},
      {"the toolbar's search",
       [&] {
         Pulsar(*v->Botones, ComandoBarra::Buscar);
         Clic(v->Botones->txtPalCla());
         Escribir("927");
         Clic(v->Botones->Buscar(0));
         Clic(v->Botones->cmdBus());
         EXPECT_EQ(v->Botones->Field(QStringLiteral("IdUnidad"), QString()).toString(), "927");
       },
       928, 929},
  };
  for (const auto& c : kRondas) {
    SCOPED_TRACE(c.como);
    c.releer();
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    const std::string antes = total();
    clicEnUnidad(c.eliminada);
    dialogos().answer(Answer::Yes, QStringLiteral("Esta seguro que desea eliminar el Registro Altual"));
    Pulsar(*v->Botones, ComandoBarra::Eliminar);
    EXPECT_FALSE(existe(c.eliminada)) << "the unit deleted is the row clicked";
    EXPECT_EQ(std::stoi(total()), std::stoi(antes) - 1) << "and no other";
    // After the toolbar's own delete.
    clicEnUnidad(c.editada);
    Pulsar(*v->Botones, ComandoBarra::Editar);
    ASSERT_TRUE(v->Botones->EsEditado());
    EXPECT_EQ(v->Botones->IdRS.toString(), QString::number(c.editada)) << "the record edited is the row clicked";
    Pulsar(*v->Botones, ComandoBarra::Cancelar);
  }
  SinIngles();
}

}  // namespace
