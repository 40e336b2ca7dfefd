// The editable grid over in-memory recordsets: the layout every caller relies
// on (titles, row numbers, typed and formatted columns, the marker column) for
// a definition's section and for a plain recordset, the totals and SubTotal,
// the row toolbar's modes, the field accessors, positioning and the key names.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <functional>
#include <QImage>
#include <QTest>

#include "Esperar.h"
#include "ScriptedDialogs.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "platform/recordset/AdoTypes.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Currency.h"

using namespace zbt::recordset;
using zbt::app::cCampo;
using zbt::app::cCampoPtr;
using zbt::app::cFormulario;
using zbt::test::scriptedDialogs;
using zbt::ui::Answer;
using zbt::vb::Currency;

namespace {

// The name is a bare pointer that Rs only reads, so the text behind it has to stay alive until Rs
// returns.
struct CampoRs {
  const char* nombre;
  int tipo;
};

// Builds an open recordset in memory from a field list and its rows. The values of a row go in
// field order, and an invalid QVariant, written {}, makes a Null. Each field gets a defined size
// of 255 whatever its type.
RecordsetPtr Rs(const std::vector<CampoRs>& campos, const QList<QVariantList>& filas) {
  FieldList f;
  for (const auto& c : campos) {
    FieldInfo i;
    i.name = QString::fromUtf8(c.nombre);
    i.type = c.tipo;
    i.definedSize = 255;
    // Precision 19 with scale 4 leaves 15 whole digits, just enough for the largest amount used
    // here, 922337203685477.5807.
    if (c.tipo == adNumeric) i.precision = 19, i.numericScale = 4;
    f << i;
  }
  auto rs = Recordset::create();
  rs->open(f);
  RowAppender a(*rs);
  for (const auto& v : filas) a.addRow(v);
  a.finish();
  return rs;
}

// Takes text rather than a double because an amount such as 922337203685477.5807 has 19 digits,
// more than a double can hold exactly.
QVariant Cur(const char* texto) { return QVariant::fromValue(Currency::fromString(QString::fromLatin1(texto))); }

// Filled by position in the tables below, so the order of the members matters. The format and the
// formula may be left off.
struct Def {
  int index;
  const char* nombre;
  const char* titulo;
  const char* tipo;
  int ancho;
  const char* formato = "";
  const char* formula = "";
};

// Builds the form "F01" with its fields in the main section when principal is true, otherwise in
// the detail section. A field's Index counts recordset fields from 0, while the grid shows it one
// column further right, after the row numbers: index 2 is grid column 3.
std::shared_ptr<cFormulario> Formulario(const std::vector<Def>& defs, bool principal = false) {
  auto frm = std::make_shared<cFormulario>();
  frm->CodForm = QStringLiteral("F01");
  auto& seccion = principal ? frm->SeccionM() : frm->SeccionD();
  seccion.Campos().setIdForm(frm->CodForm);
  for (const Def& d : defs) {
    auto c = std::make_shared<cCampo>();
    c->Index = int16_t(d.index);
    c->Nombre = QString::fromUtf8(d.nombre);
    c->Titulo = QString::fromUtf8(d.titulo);
    c->setTipo(QString::fromUtf8(d.tipo));
    c->AnchoCampo = int16_t(d.ancho);
    c->Formato = QString::fromUtf8(d.formato);
    c->Formula = QString::fromUtf8(d.formula);
    // The collection key is the form code and the field name, for example "F01-Codigo".
    seccion.Campos().Add(c, frm->CodForm + "-" + c->Nombre);
  }
  return frm;
}

// Gives the grid its definition, which has to be done before Cargar; a grid loaded without it
// shows the recordset plainly. The principal flag must match the one passed to Formulario, or the
// grid is tied to the section that received no fields.
void Enlazar(RejillaEsp& rej, const std::shared_ptr<cFormulario>& frm, bool principal = false) {
  rej.FrmCfg = frm;
  rej.EsPrincipal = principal;
  rej.SecCfg = principal ? frm->SeccionMPtr() : frm->SeccionDPtr();
  rej.cmps = rej.SecCfg->CamposPtr();
}

// Mixes a line break, both kinds of quote, an SQL comment mark, braces, brackets and an accent, so
// a cell that changed or cut any of them would differ from this text.
const QString kNota = QStringLiteral("línea 1\nlínea 2; -- 'x' {X} [X] \"y\"");

// Eight fields: six with a definition of each kind, two after the last one.
RecordsetPtr Articulos() {
  // The first record has ordinary values, the second the extremes (the lowest int, the largest
  // Currency, the year 9999, an empty text beside Nulls) and the third only Nulls.
  return Rs({{"Codigo", adVarChar}, {"Cantidad", adInteger}, {"Precio", adNumeric}, {"Activo", adBoolean},
             {"Fecha", adDBDate}, {"Nota", adLongVarWChar}, {"Extra1", adVarChar}, {"Extra2", adInteger}},
            {{"A-1", 3, Cur("1500.5"), true, QDate(2024, 3, 15), kNota, "e1", 7},
             {"B'2", std::numeric_limits<int>::min(), Cur("922337203685477.5807"), false, QDate(9999, 12, 31), "", {}, {}},
             {{}, {}, {}, {}, {}, {}, {}, {}}});
}

// The blanks around the format of Precio are deliberate: the column is expected to hold it
// trimmed. The formats of Codigo, Fecha and Nota are expected to leave the column format empty.
const std::vector<Def> kDefsArticulos{
    {0, "Codigo", "Código", "TEXTO", 1200, "@"},
    {1, "Cantidad", "Cant.", "NUMERO", 800},
    {2, "Precio", "Precio", "NUMERO", 1400, " #,##0.00 "},
    {3, "Activo", "Activo", "LOGICO", 600},
    {4, "Fecha", "Fecha", "FECHA", 1100, "dd/mm/yyyy"},
    {5, "Nota", "Nota", "TEXTOML", 3000, ">"},
};

// Grid coordinates count the title row and the row-number column, which the model exposes as
// headers instead. Cell (r, c) of TextMatrix is therefore index (r - 1, c - 1) of the model, and
// the checks below move between the two.
TEST(RejillaEsp, DefinitionShowsEachKindOfColumnWithItsTitleWidthTypeAndFormat) {
  RejillaEsp rej;
  Enlazar(rej, Formulario(kDefsArticulos));
  auto rs = Articulos();
  rej.Cargar(rs, {}, {}, QStringLiteral("D-7"));
  const CeldasRejilla& g = rej.Celdas();

  // Three records and the title row.
  ASSERT_EQ(g.Rows(), 4);
  ASSERT_EQ(g.Cols(), 10);  // row numbers, 8 fields, the marker
  EXPECT_EQ(rej.UltimaCol(), "10");
  EXPECT_TRUE(rej.Enlazo);

  // fila1 and fila2 are the texts stored in rows 1 and 2, and mostrado1 is what the view displays
  // for row 1. The width is in twips, and 0 stands for a hidden column.
  struct Caso {
    int col;
    const char* titulo;
    int ancho;
    int tipo;
    const char* formato;
    QString fila1, mostrado1, fila2;
  };
  // Stored and displayed text differ where a format or a check box comes in: Precio keeps "1500.5"
  // and shows "1,500.50", while Activo keeps "-1" and shows no text. The two fields without a
  // definition are loaded too, but untitled and hidden, and column 9 is the marker, "-1" on each
  // loaded row.
  const QList<Caso> casos{
      {1, "Código", 1200, ColumnaTexto, "", "A-1", "A-1", "B'2"},
      {2, "Cant.", 800, ColumnaGeneral, "", "3", "3", "-2147483648"},
      {3, "Precio", 1400, ColumnaGeneral, "#,##0.00", "1500.5", "1,500.50", "922337203685477.5807"},
      {4, "Activo", 600, ColumnaLogica, "", "-1", "", "0"},
      {5, "Fecha", 1100, ColumnaGeneral, "", "15/03/2024", "15/03/2024", "31/12/9999"},
      {6, "Nota", 3000, ColumnaTexto, "", kNota, kNota, ""},
      {7, "", 0, ColumnaGeneral, "", "e1", "e1", ""},
      {8, "", 0, ColumnaGeneral, "", "7", "7", ""},
      {9, "", 0, ColumnaGeneral, "", "-1", "-1", "-1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.col);
    EXPECT_EQ(g.TextMatrix(0, c.col), QString::fromUtf8(c.titulo));
    EXPECT_EQ(g.headerData(c.col - 1, Qt::Horizontal).toString(), QString::fromUtf8(c.titulo));
    EXPECT_EQ(g.ColWidth(c.col), c.ancho);
    EXPECT_EQ(rej.Rejilla()->isColumnHidden(c.col - 1), c.ancho == 0);
    if (c.ancho > 0) {
      // The grid keeps widths in twips and the view in pixels, so they are compared after
      // conversion, and only for shown columns.
      EXPECT_EQ(rej.Rejilla()->columnWidth(c.col - 1), zbt::ui::twipsToPixels(c.ancho));
    }
    EXPECT_EQ(g.ColDataType(c.col), c.tipo);
    EXPECT_EQ(g.ColFormat(c.col), QString::fromUtf8(c.formato));
    EXPECT_EQ(g.TextMatrix(1, c.col), c.fila1);
    EXPECT_EQ(g.data(g.index(0, c.col - 1)).toString(), c.mostrado1);
    EXPECT_EQ(g.TextMatrix(2, c.col), c.fila2);
    EXPECT_EQ(g.TextMatrix(3, c.col), c.col == 9 ? "-1" : "") << "a row of Nulls";
  }
  // Model column 3 is Activo, grid column 4. Its True is checked, and both the False of the second
  // record and the Null of the third are unchecked.
  EXPECT_EQ(g.data(g.index(0, 3), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(g.data(g.index(1, 3), Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_EQ(g.data(g.index(2, 3), Qt::CheckStateRole).toInt(), Qt::Unchecked);
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(g.TextMatrix(r, 0), QString::number(r));
    EXPECT_EQ(g.headerData(r - 1, Qt::Vertical).toString(), QString::number(r));
  }
  // The load leaves the recordset where it was and takes what it showed.
  EXPECT_EQ(rs->absolutePosition(), 1);
  rs->moveFirst();
  rs->setValue(0, QStringLiteral("cambiado"));
  EXPECT_EQ(g.TextMatrix(1, 1), "A-1");
  bool ok = false;
  // "idrelacion" is no field of the recordset: it answers the last argument given to Cargar, here
  // "D-7", and is found in any letter case.
  EXPECT_EQ(rej.Field(QStringLiteral("idrelacion"), ok).toString(), "D-7");
  EXPECT_TRUE(ok);
}

// The recordset has no rows, so what is checked here comes from the section's definition and not
// from data.
TEST(RejillaEsp, DefinitionKeepsTheColumnDescriptorsAndKeyOfItsSection) {
  auto frm = Formulario({{0, "IdDoc", "Documento", "TEXTO", 900}, {1, "Total", "Total", "NUMERO", 900, "", "@A|+|@B"}});
  frm->SeccionD().LlaveUnica = QStringLiteral("IdDoc");
  frm->SeccionD().Llave2 = QStringLiteral("Item");
  frm->SeccionD().IdxLlaveUnica = 0;
  // Three ways of counting meet here: Item counts from 1, FormOrigenCol from 0 and Columna by grid
  // column. Item(1) is IdDoc, which FormOrigenCol(0) answers for, and Columna(2) is Total.
  frm->SeccionD().Campos().Item(1)->FormOrigen = QStringLiteral("F02");
  RejillaEsp rej;
  Enlazar(rej, frm);
  auto rs = Rs({{"IdDoc", adVarChar}, {"Total", adInteger}}, {});
  rej.Cargar(rs);
  EXPECT_EQ(rej.NombreLlave, "IdDoc");
  EXPECT_EQ(rej.NombreLlaveBD, "IdDoc");
  EXPECT_EQ(rej.IdxLlave, 0);
  // The key is a text field, so its delimiter is a single quote.
  EXPECT_EQ(rej.TDLLAVE, "'");
  EXPECT_EQ(rej.Columna(2).Formula, "@A|+|@B");
  EXPECT_EQ(rej.Columna(2).Nombre, "Total");
  EXPECT_EQ(rej.FormOrigenCol(0), "F02");
  EXPECT_TRUE(rej.NaturalezaTD.isEmpty());
  // A detail grid's row toolbar waits for ModoBt.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(rej.BtRej(i)->isEnabled()) << i;
}

// Each load asks for "12_800", which governs the export button, and then "12_801", which governs
// the import button. The check is installed on the class, not on one grid, so it stays in force
// for later grids until it is replaced.
TEST(RejillaEsp, ExportAndImportButtonsShowAsThePermissionCheckAnswers) {
  QStringList preguntados;
  RejillaEsp::InstalarPermisoBoton([&](const Sesion*, const QString& codigo) {
    preguntados << codigo;
    return codigo == QLatin1String("12_801");
  });
  RejillaEsp rej;
  Enlazar(rej, Formulario({{0, "A", "A", "TEXTO", 900}}));
  auto rs = Rs({{"A", adVarChar}}, {{"x"}});
  rej.Cargar(rs);
  // isHidden is asked instead of isVisible because the grid is never shown, and a child of a
  // window that is not shown is not visible whatever its own setting.
  EXPECT_TRUE(rej.BtExp()->isHidden());
  EXPECT_FALSE(rej.BtImp()->isHidden());
  EXPECT_EQ(preguntados, (QStringList{"12_800", "12_801"}));
  // An empty function takes the check away, and the export button shows again at the next load. It
  // also has to go before the test ends, because the lambda holds a reference to the local list.
  RejillaEsp::InstalarPermisoBoton({});
  rej.Cargar(rs);
  EXPECT_FALSE(rej.BtExp()->isHidden());
}

// The recordset has 52 fields, so field 50 does exist; it is the grid that has no place for its
// definition. The faulty definition stands between two good ones to show that the one after it is
// still applied.
TEST(RejillaEsp, FieldDefinitionBeyondTheGridIsReportedAndTheLoadGoesOn) {
  RejillaEsp rej;
  Enlazar(rej, Formulario({{0, "A", "A", "TEXTO", 900}, {50, "Z", "Z", "TEXTO", 900}, {1, "B", "Bb", "TEXTO", 700}}));
  QList<std::pair<QString, int>> nombres;
  std::vector<CampoRs> campos;
  std::vector<QByteArray> guardados;
  // Owns the names that CampoRs only points to, and therefore has to outlive the call to Rs.
  for (int i = 0; i < 52; ++i) guardados.push_back("C" + QByteArray::number(i));
  for (const auto& n : guardados) campos.push_back({n.constData(), adVarChar});
  auto rs = Rs(campos, {});
  // The answer is queued before the load because the prompt comes up inside Cargar. At the end
  // pending() is false, which shows that it was used.
  scriptedDialogs().answer(Answer::Ignore, QStringLiteral("Ocurrio el error 9"));
  rej.Cargar(rs);
  ASSERT_EQ(scriptedDialogs().prompts().size(), 1);
  EXPECT_EQ(scriptedDialogs().prompts().first().title, "Error inesperado  [Bt Sub Cargar]");
  // B has index 1 and comes after the failing definition in the list, so its title in column 2 can
  // only be there if the loop went on.
  EXPECT_EQ(rej.Celdas().TextMatrix(0, 2), "Bb");
  EXPECT_TRUE(rej.Enlazo);
  EXPECT_FALSE(scriptedDialogs().pending());
}

// With no section tied to it, the grid takes its titles from the field names and leaves the row
// toolbar alone.
TEST(RejillaEsp, PlainDisplayShowsAnyRecordsetAsItComes) {
  RejillaEsp rej;
  // The initial state is noted, not assumed, because the rule is that a plain load leaves these
  // buttons as they were.
  const bool nuevo = rej.BtRej(0)->isEnabled(), editar = rej.BtRej(1)->isEnabled();
  RecordsetPtr nada;
  // A null recordset is accepted and leaves just the row-number column.
  rej.Cargar(nada);
  EXPECT_EQ(rej.Modo, 1);
  EXPECT_EQ(rej.Celdas().Cols(), 1);

  auto rs = Rs({{"Uno", adVarChar}, {"Dos", adInteger}, {"Tres", adDouble}}, {{"a;b", 1, 0.1}, {"{X}", 2, 1e300}});
  rej.Cargar(rs);
  const CeldasRejilla& g = rej.Celdas();
  EXPECT_EQ(rej.Modo, 1);
  // The row numbers, three fields and the marker.
  ASSERT_EQ(g.Cols(), 5);
  ASSERT_EQ(g.Rows(), 3);
  EXPECT_EQ(g.TextMatrix(0, 1), "Uno");
  EXPECT_EQ(g.TextMatrix(0, 2), "Dos");
  EXPECT_EQ(g.TextMatrix(0, 3), "Tres");
  EXPECT_EQ(g.TextMatrix(1, 3), "0.1");
  // A double is written with a capital E and a signed exponent, not in the form C++ would print.
  EXPECT_EQ(g.TextMatrix(2, 3), "1E+300");
  EXPECT_EQ(g.TextMatrix(2, 1), "{X}");
  for (int r = 1; r <= 2; ++r) {
    EXPECT_EQ(g.TextMatrix(r, 0), QString::number(r));
    EXPECT_EQ(g.TextMatrix(r, 4), "-1");
  }
  EXPECT_EQ(g.ColWidth(4), 0);
  EXPECT_TRUE(rej.Rejilla()->isColumnHidden(3));
  EXPECT_EQ(rej.BtRej(0)->isEnabled(), nuevo);
  EXPECT_EQ(rej.BtRej(1)->isEnabled(), editar);

  // A second load of a narrower recordset does not keep the old columns.
  auto rs2 = Rs({{"Solo", adVarChar}}, {});
  rej.Cargar(rs2);
  // The same reference g serves after the second load: the grid refills its cells object and does
  // not replace it. The three columns are the row numbers, Solo and the marker.
  EXPECT_EQ(g.Cols(), 3);
  EXPECT_EQ(g.Rows(), 1);
  EXPECT_EQ(g.TextMatrix(0, 1), "Solo");
}

// SubTotal takes an operation and, after this pass, a field index from 0. Operation 0 answers "1"
// if the column held a number, 1 the sum, 2 the count of numeric cells and 3 their average; 4 to 6
// answer "0" here.
TEST(RejillaEsp, TotalsPassAddsTheNumericCellsOfEachColumnExactly) {
  RejillaEsp rej;
  // Each column mixes what the pass must tell apart: plain numbers, words, Nulls, a currency sign
  // with thousands, a negative in parentheses, an exponent, leading white space and dates.
  auto rs = Rs({{"Valor", adVarChar}, {"Monto", adNumeric}, {"Texto", adVarChar}, {"Fecha", adDBDate},
                {"Ancho", adVarChar}},
               {{"10", Cur("0.1"), "$1,000.50", QDate(2024, 1, 1), "99999999999999.9999"},
                {"palabra", Cur("0.2"), "(5)", QDate(2024, 1, 2), "123456789012345"},
                {{}, Cur("922337203685000"), "12abc", {}, " -0.00001"},
                {"6", Cur("0.0001"), "1e3", {}, "\t1e2"}});
  rej.Cargar(rs);
  struct Caso {
    int op, idx;
    const char* esperado;
  };
  // For field 2, "$1,000.50", "(5)" and "1e3" give 1000.5 - 5 + 1000 = 1995.5; "12abc" is left
  // out, so the count is 3 and the average 665.1667, to four decimals. In field 4, " -0.00001"
  // adds nothing at four decimals but still counts, hence 4. Index 5 is the marker column, whose
  // -1 values are not totalled, and indexes out of range answer "0".
  const QList<Caso> casos{
      {0, 0, "1"},   {1, 0, "16"}, {2, 0, "2"},         {3, 0, "8"},  {4, 0, "0"}, {5, 0, "0"}, {6, 0, "0"},
      {1, 61, "0"},  {1, -1, "0"}, {1, 1, "922337203685000.3001"}, {2, 1, "4"},
      {1, 2, "1995.5"}, {2, 2, "3"}, {3, 2, "665.1667"},
      {0, 3, "0"},   {1, 3, "0"},
      {1, 4, "223456789012444.9999"}, {2, 4, "4"}, {1, 5, "0"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(rej.SubTotal(c.op, c.idx).toString(), c.esperado) << "op " << c.op << " idx " << c.idx;

  // A sum beyond the currency range answers 0, without a message.
  auto grande = Rs({{"Monto", adNumeric}}, {{Cur("922337203685477")}, {Cur("922337203685477")}});
  rej.Cargar(grande);
  // Operation 0 still answers "1": the column held numbers even though their sum could not be
  // kept.
  EXPECT_EQ(rej.SubTotal(0, 0).toString(), "1");
  EXPECT_EQ(rej.SubTotal(1, 0).toString(), "0");

  // No records: titles only, the marker column still appended, every total 0.
  auto vacio = Rs({{"Monto", adNumeric}}, {});
  rej.Cargar(vacio);
  EXPECT_EQ(rej.Celdas().Rows(), 1);
  EXPECT_EQ(rej.Celdas().Cols(), 3);
  EXPECT_EQ(rej.SubTotal(1, 0).toString(), "0");
  EXPECT_EQ(rej.SubTotal(0, 0).toString(), "0");
}

// A text loaded from the recordset and the same text typed into its cell
// count alike in every total, whatever it starts with.
TEST(RejillaEsp, LoadedAndTypedTextsCountAlikeInTheTotals) {
  // Covers Unicode blanks, a letter and a currency sign before a digit, hexadecimal, lone signs
  // and separators, the lowest Currency and a number too large for it. These are the places where
  // reading a loaded value and reading a typed one could part ways.
  const QStringList textos{
      "palabra", "  12", "\t-3.5", QString::fromUtf8("\u00A07"), QString::fromUtf8("\u2003 4"), QString::fromUtf8("\u00F19"),
      QString::fromUtf8("\u20AC5"), "$1,000.50", "(5)", "&H1F", "1e3", "", "   ", "\r\n8\r\n", "O'Brien; -- {X} [X]",
      "{X}", "[X]", "+", "-", ".5", ",5", "-922337203685477.5808", "99999999999999999999.99", "12abc"};
  QList<QVariantList> filas;
  for (const QString& t : textos) filas << QVariantList{t};
  // A last record with a Null goes into both grids. The loops stop at textos.size(), so it takes
  // part in the totals but is not compared cell by cell.
  filas << QVariantList{QVariant()};
  auto rs = Rs({{"Texto", adVarChar}}, filas);
  RejillaEsp cargada, tecleada;
  cargada.Cargar(rs);
  tecleada.Cargar(rs);
  for (int r = 1; r <= textos.size(); ++r) tecleada.Celdas().setTextMatrix(r, 1, textos.at(r - 1));
  // The load has already totalled this grid once, so the pass has to run again for the totals to
  // come from the typed texts.
  tecleada.TotalizarRejilla();
  for (int r = 1; r <= textos.size(); ++r) {
    SCOPED_TRACE(textos.at(r - 1).toStdString());
    EXPECT_EQ(cargada.Celdas().TextMatrix(r, 1), textos.at(r - 1));
    // Numero gives a cell's numeric reading, so a difference shows up at the text that causes it
    // and not only in the sum.
    EXPECT_EQ(cargada.Celdas().Numero(r, 1), tecleada.Celdas().Numero(r, 1));
  }
  for (int op = 0; op <= 3; ++op)
    EXPECT_EQ(cargada.SubTotal(op, 0).toString(), tecleada.SubTotal(op, 0).toString()) << "op " << op;
  EXPECT_EQ(cargada.SubTotal(0, 0).toString(), "1") << "some of the texts read as numbers";
}

// A record's marker is "-1" and an added row's is empty, and the totals pass keeps the two apart
// by that.
TEST(RejillaEsp, EachPassAppendsAMarkerColumnAndRowsAddedLaterAreNewAndNotTotalled) {
  RejillaEsp rej;
  rej.SePuedeInsertar = true;
  auto rs = Rs({{"N", adInteger}}, {{1}, {2}});
  rej.Cargar(rs);
  // With the right to insert, edit mode adds a blank row, which takes the two records and the
  // title row from 3 rows to 4.
  rej.ModoBt(true);
  CeldasRejilla& g = rej.Celdas();
  ASSERT_EQ(g.Rows(), 4);
  EXPECT_EQ(g.TextMatrix(3, 0), "3");
  g.setTextMatrix(3, 1, QStringLiteral("100"));
  rej.TotalizarRejilla();
  ASSERT_EQ(g.Cols(), 4);
  EXPECT_EQ(rej.UltimaCol(), "4");
  EXPECT_EQ(g.ColWidth(2), 0);
  EXPECT_EQ(g.ColWidth(3), 0);
  EXPECT_EQ(g.TextMatrix(1, 3), "-1");
  EXPECT_EQ(g.TextMatrix(2, 3), "-1");
  EXPECT_EQ(g.TextMatrix(3, 3), "") << "the added row stays new";
  // 1 + 2: the 100 typed into the added row is left out.
  EXPECT_EQ(rej.SubTotal(1, 0).toString(), "3");
  EXPECT_FALSE(rej.EsNuevo());

  // The other two passes: by grid column, the last field's column left out,
  // the title row counted by the variant that scans it.
  auto dos = Rs({{"A", adVarChar}, {"B", adInteger}, {"C", adInteger}}, {{"5", 1, 9}, {"x", 2, 9}});
  rej.Cargar(dos);
  // A number in the title row tells the two passes apart: TotalizarRejillaX answers 5 for column
  // A, and TotalizarRejilla1 answers 100 + 5 = 105.
  g.setTextMatrix(0, 1, QStringLiteral("100"));
  rej.TotalizarRejillaX();
  EXPECT_EQ(rej.SubTotal(1, 1).toString(), "5");
  EXPECT_EQ(rej.SubTotal(1, 2).toString(), "3");
  EXPECT_EQ(rej.SubTotal(0, 3).toString(), "0");
  rej.TotalizarRejilla1();
  EXPECT_EQ(rej.SubTotal(1, 1).toString(), "105");
  // Five columns after the load, and one more marker from each of the two passes.
  EXPECT_EQ(g.Cols(), 7);
}

TEST(RejillaEsp, RowToolbarFollowsTheEditModeAndTheRights) {
  struct Caso {
    bool modo, insertar, actualizar, eliminar;
    int filasDespues;
    std::array<bool, 5> botones;
  };
  // The first case has no right to insert, so no row is added and only buttons 1 and 4 work. The
  // second can only insert, so it gains a blank row and button 0. The third has every right, but
  // with edit mode off none of them enables a button.
  const QList<Caso> casos{
      {true, false, true, true, 3, {false, true, false, false, true}},
      {true, true, false, false, 4, {true, false, false, false, false}},
      {false, true, true, true, 3, {false, false, false, false, false}},
  };
  for (const Caso& c : casos) {
    RejillaEsp rej;
    rej.SePuedeInsertar = c.insertar;
    rej.SePuedeActualizar = c.actualizar;
    rej.SePuedeEliminar = c.eliminar;
    auto rs = Rs({{"N", adInteger}}, {{1}, {2}});
    rej.Cargar(rs);
    // The rights are in place by now because this call turns them into button states and, where
    // inserting is allowed, into the extra row.
    rej.ModoBt(c.modo);
    EXPECT_EQ(rej.ModoEdicion(), c.modo);
    EXPECT_EQ(rej.Celdas().Rows(), c.filasDespues);
    if (c.filasDespues == 4) {
      EXPECT_EQ(rej.Celdas().TextMatrix(3, 0), "3");
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rej.BtRej(i)->isEnabled(), c.botones[size_t(i)]) << i;
  }
}

// An empty cell is read by the type of its definition: False for LOGICO and 0 for NUMERO. An
// unknown name answers an empty text with ok false, so ok is what tells it from a blank field.
TEST(RejillaEsp, FieldReadsAndWritesTheCurrentRowByDefinitionName) {
  RejillaEsp rej;
  auto frm = Formulario({{0, "Nombre", "Nombre", "TEXTO", 900}, {1, "Activo", "A", "LOGICO", 300},
                         {2, "Valor", "V", "NUMERO", 900}});
  Enlazar(rej, frm);
  auto rs = Rs({{"Nombre", adVarChar}, {"Activo", adVarChar}, {"Valor", adVarChar}}, {{"O'Neil", "", ""}});
  rej.Cargar(rs, {}, {}, 42);
  rej.setRow(1);
  struct Caso {
    const char* nombre;
    QVariant esperado;
    bool ok;
  };
  const QList<Caso> casos{
      {"IDRELACION", 42, true}, {"IdRelacion", 42, true}, {"Nombre", "O'Neil", true},
      {"Activo", false, true},  {"Valor", 0, true},       {"NoExiste", "", false},
  };
  for (const Caso& c : casos) {
    // Starts as the opposite of the expected value, so a call that never wrote it would fail.
    bool ok = !c.ok;
    EXPECT_EQ(rej.Field(QString::fromUtf8(c.nombre), ok), c.esperado) << c.nombre;
    EXPECT_EQ(ok, c.ok) << c.nombre;
  }
  bool ok = false;
  rej.setField(QStringLiteral("Valor"), 12.5, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(rej.Celdas().TextMatrix(1, 3), "12.5");
  rej.setField(QStringLiteral("NoExiste"), 1, ok);
  EXPECT_FALSE(ok);
  // Row 0 is the title row and holds no record, so even a known name fails there.
  rej.setRow(0);
  EXPECT_EQ(rej.Field(QStringLiteral("Nombre"), ok), QVariant(QString()));
  EXPECT_FALSE(ok);
}

// A second recordset under the same id replaces the first. Unlike the names given to Field, these
// ids are matched with their letter case, and an unknown one answers null.
TEST(RejillaEsp, CollRsRetKeepsOneRecordsetPerExactId) {
  RejillaEsp rej;
  auto a = Rs({{"N", adInteger}}, {{1}});
  auto b = Rs({{"N", adInteger}}, {{2}});
  rej.setCollRsRet(QStringLiteral("Cuenta"), a);
  rej.setCollRsRet(QStringLiteral("Cuenta"), b);
  EXPECT_EQ(rej.CollRsRet(QStringLiteral("Cuenta")), b);
  EXPECT_EQ(rej.CollRsRet(QStringLiteral("CUENTA")), nullptr);
  EXPECT_EQ(rej.CollRsRet(QStringLiteral("Otra")), nullptr);
}

TEST(RejillaEsp, CrearItemOpensTheColumnsSourceFormWithTheCellText) {
  RejillaEsp rej;
  auto frm = Formulario({{0, "Tercero", "Tercero", "TEXTO", 900}, {1, "Nota", "Nota", "TEXTO", 900}});
  frm->SeccionD().Campos().Item(1)->FormOrigen = QStringLiteral("T01");
  Enlazar(rej, frm);
  auto rs = Rs({{"Tercero", adVarChar}, {"Nota", adVarChar}}, {{"Ana 'B'", "x"}});
  rej.Cargar(rs);
  QStringList pedidos;
  // Stands in for opening the real form. It receives the source form's code and the cell's text,
  // hands the new value back through devuelto and returns true.
  RejillaEsp::InstalarAbridorNuevoRegistro([&](const QString& form, const QString& inicial, QString& devuelto) {
    pedidos << form + "|" + inicial;
    devuelto = QStringLiteral("900-1");
    return true;
  });
  rej.Rejilla()->setCurrentIndex(rej.Celdas().index(0, 0));
  EXPECT_EQ(rej.CrearItem(), QVariant(QStringLiteral("900-1")));
  rej.Rejilla()->setCurrentIndex(rej.Celdas().index(0, 1));
  // Nota has no source form, so the answer is an invalid QVariant and the opener is not called:
  // pedidos keeps its single entry.
  EXPECT_EQ(rej.CrearItem(), QVariant());
  EXPECT_EQ(pedidos, QStringList{"T01|Ana 'B'"});
  // Removed before the test ends, because the opener is shared by all grids and refers to the
  // local list.
  RejillaEsp::InstalarAbridorNuevoRegistro({});
}

// A grid that is really on screen, since whether a row is visible depends on a laid-out view. Its
// 199 rows cannot fit in 300 pixels, so reaching the far ones takes scrolling.
class RejillaVisible : public ::testing::Test {
 protected:
  void SetUp() override {
    // Programa() is state shared between tests, and the positioning test reads PosicionRegistro
    // from it.
    ReiniciarPrograma();
    QList<QVariantList> filas;
    for (int i = 1; i <= 199; ++i) filas << QVariantList{QStringLiteral("Fila %1").arg(i), i};
    rs_ = Rs({{"Texto", adVarChar}, {"N", adInteger}}, filas);
    rej_.resize(600, 300);
    rej_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rej_, zbt::test::kEsperaMs));
    rej_.Cargar(rs_);
  }
  RejillaEsp rej_;
  RecordsetPtr rs_;
};

// MoverA makes the row current, scrolls to it if needed and leaves the following row's number in
// PosicionRegistro: 3 gives 4 and 150 gives 151. On the last row there is no following one, so 199
// stays 199.
TEST_F(RejillaVisible, VerUFMoverAAndEnfocarBringTheRowIntoView) {
  EXPECT_EQ(rej_.Row(), 0);
  rej_.Enfocar();
  EXPECT_EQ(rej_.Row(), 1) << "no data row was current";
  rej_.setRow(2);
  rej_.Enfocar();
  EXPECT_EQ(rej_.Row(), 2) << "a current row stays";

  rej_.VerUF();
  EXPECT_TRUE(rej_.RowIsVisible(199));
  EXPECT_FALSE(rej_.RowIsVisible(1));

  rej_.setTopRow(1);
  rej_.MoverA(3);
  EXPECT_EQ(rej_.Row(), 3);
  EXPECT_EQ(Programa().PosicionRegistro, 4);

  rej_.MoverA(150);
  EXPECT_EQ(rej_.Row(), 150);
  EXPECT_TRUE(rej_.RowIsVisible(150));
  EXPECT_EQ(Programa().PosicionRegistro, 151);

  rej_.MoverA(199);
  EXPECT_EQ(Programa().PosicionRegistro, 199);
  EXPECT_TRUE(rej_.RowIsVisible(199));

  rej_.setTopRow(1);
  rej_.MoverA(20);
  EXPECT_TRUE(rej_.RowIsVisible(20));

  // Only the title row: nothing becomes current.
  auto vacio = Rs({{"Texto", adVarChar}}, {});
  rej_.Cargar(vacio);
  rej_.Enfocar();
  rej_.VerUF();
  EXPECT_EQ(rej_.Row(), 0);
  EXPECT_EQ(rej_.TopRow(), 0);
}

// The row-number column is as wide as its widest shown number through every
// change of the rows, their numbers, the font and the window's size: after
// each step it measures what a fresh header over the same cells measures.
TEST_F(RejillaVisible, RowNumberColumnKeepsTheWidthOfItsNumbers) {
  QHeaderView* numeros = rej_.Rejilla()->verticalHeader();
  // Measures with a new header each time, which can hold no width from an earlier step, so a stale
  // width in the grid's own header shows up as a difference.
  const auto medidaFresca = [&] {
    QHeaderView ref(Qt::Vertical);
    ref.setFont(numeros->font());
    ref.setModel(&rej_.Celdas());
    return ref.sizeHint().width();
  };
  QList<QVariantList> muchas;
  for (int i = 1; i <= 12000; ++i) muchas << QVariantList{QStringLiteral("Fila %1").arg(i), i};
  auto grande = Rs({{"Texto", adVarChar}, {"N", adInteger}}, muchas);
  auto pocas = Rs({{"Texto", adVarChar}, {"N", adInteger}}, {{"a", 1}, {"b", 2}});
  // cambia tells whether the width must differ from the step before, which also catches a step
  // that had no effect.
  struct Paso {
    const char* que;
    std::function<void()> hacer;
    bool cambia;  // the widest number or its font changes
  };
  // The steps build on each other, so their order matters. The filter leaves 1 to 9, a single
  // digit, so the row numbered "10" has to widen the column; the long text widens it again, and
  // removing its row brings it back to two digits.
  const std::vector<Paso> pasos{
      {"199 rows shown", [] {}, true},
      {"12000 rows loaded", [&] { rej_.Cargar(grande); }, true},
      {"the window resized", [&] { rej_.resize(500, 260); }, false},
      {"a filter leaves 9 rows",
       [&] {
         grande->setFilter(QStringLiteral("N < 10"));
         rej_.CargarRejilla(false);
       },
       true},
      {"a row added in the grid", [&] { rej_.Celdas().AddItem(QStringLiteral("10")); }, true},
      {"a number written as text", [&] { rej_.Celdas().setTextMatrix(3, 0, QStringLiteral("Nuevo; -- [X] {X} 'x'")); }, true},
      {"the row holding it removed", [&] { rej_.Celdas().RemoveItem(3); }, true},
      {"a larger font",
       [&] {
         QFont f = rej_.font();
         f.setPointSize(f.pointSize() * 2);
         rej_.setFont(f);
       },
       true},
      {"two rows loaded", [&] { rej_.Cargar(pocas); }, true},
  };
  int anterior = 0;
  for (const Paso& p : pasos) {
    SCOPED_TRACE(p.que);
    p.hacer();
    // Lets posted layout and font events run first, so that the width measured is the settled one.
    QCoreApplication::processEvents();
    const int ancho = numeros->sizeHint().width();
    EXPECT_EQ(ancho, medidaFresca());
    EXPECT_EQ(ancho != anterior, p.cambia);
    anterior = ancho;
  }
}

// NomLlave(1) is the parent key and NomLlave(2) the child key, just as they were assigned; other
// numbers give an empty text. idLlave looks that name up in the recordset without regard to case
// and gives its position from 0, so "DOCRELACIONADO" is found at 2.
TEST(RejillaEsp, KeyNamesAnswerForTheMainAndTheDetailSection) {
  RejillaEsp principal;
  Enlazar(principal, Formulario({{0, "IdDoc", "Doc", "TEXTO", 900}}, true), true);
  principal.ClavePadre = QStringLiteral("iddoc");
  principal.ClaveHija = QStringLiteral("DocRelacionado");
  auto rsM = Rs({{"IdDoc", adVarChar}, {"Nombre", adVarChar}}, {{"D1", "x"}});
  principal.Cargar(rsM);

  RejillaEsp detalle;
  Enlazar(detalle, Formulario({{0, "Item", "Item", "NUMERO", 600}}));
  detalle.ClavePadre = QStringLiteral("IdDoc");
  detalle.ClaveHija = QStringLiteral("DOCRELACIONADO");
  auto rsD = Rs({{"Item", adInteger}, {"Producto", adVarChar}, {"DocRelacionado", adVarChar}}, {{1, "P", "D1"}});
  detalle.Cargar(rsD, {}, {}, QStringLiteral("D1"));

  EXPECT_EQ(principal.NomLlave(1), "iddoc");
  EXPECT_EQ(principal.NomLlave(2), "DocRelacionado");
  EXPECT_EQ(principal.NomLlave(3), "");
  EXPECT_EQ(principal.idLlave(1), 0);
  EXPECT_EQ(detalle.NomLlave(2), "DOCRELACIONADO");
  EXPECT_EQ(detalle.idLlave(2), 2);
  // One answer for each of the three failing calls below, used in that order. A failed lookup
  // returns 0, which is also a valid position, so the prompt is what tells them apart.
  scriptedDialogs()
      .answer(Answer::Ok, QStringLiteral("Llamada erronea a la función << IdLlave >>"))
      .answer(Answer::Ok, QStringLiteral("Llamada erronea"))
      .answer(Answer::Ok, QStringLiteral("Llamada erronea"));
  EXPECT_EQ(detalle.idLlave(1), 0) << "IdDoc is not a field of the detail rows";
  EXPECT_EQ(principal.idLlave(2), 0);
  EXPECT_EQ(principal.idLlave(0), 0);
  EXPECT_FALSE(scriptedDialogs().pending());
}

TEST(RejillaEsp, DatoscamposTellsTheSizeAndCrearRsTEMPCopiesTheRows) {
  RejillaEsp rej;
  QList<QVariantList> filas;
  for (int i = 1; i <= 12; ++i) filas << QVariantList{i};
  auto rs = Rs({{"N", adInteger}}, filas);
  scriptedDialogs().answer(Answer::Ok);
  rej.Datoscampos(rs);
  ASSERT_EQ(scriptedDialogs().prompts().size(), 1);
  EXPECT_EQ(scriptedDialogs().prompts().first().text, "HAY 12 Registros");
  EXPECT_EQ(rej.RsDatosCampos(), rs);

  // Nothing has been loaded into the grid yet, so there is nothing to copy.
  EXPECT_EQ(rej.CrearRsTEMP(), nullptr);
  // N > 10 leaves records 11 and 12, and the copy holds those two, not all twelve.
  rs->setFilter(QStringLiteral("N > 10"));
  rej.Cargar(rs);
  rs->moveLast();
  auto copia = rej.CrearRsTEMP();
  ASSERT_TRUE(copia);
  EXPECT_EQ(copia->recordCount(), 2);
  EXPECT_EQ(copia->absolutePosition(), 1);
  // The copy stands on its first record and the source on its last. The source still reads 12 and
  // the grid 11, so moving in or writing to the copy touches neither.
  copia->setValue(0, 99);
  EXPECT_EQ(rs->value(0).toInt(), 12);
  EXPECT_EQ(rej.Celdas().TextMatrix(1, 1), "11");
}

// |n| stands for the text of column n in the given row. Outside quotes a number goes in bare and
// other text gets quotes, and inside quotes the blanks around the reference are dropped. With no
// such field column, as for 61 and 0, the number itself stays.
TEST(RejillaEsp, ConvertirSQLReplacesColumnReferencesByTheRowsCells) {
  RejillaEsp rej;
  auto rs = Rs({{"A", adVarChar}, {"B", adVarChar}}, {{"12", "x"}});
  rej.Cargar(rs);
  struct Caso {
    const char* sql;
    const char* esperado;
  };
  const QList<Caso> casos{
      {"SELECT 1", "SELECT 1"},
      {"SELECT * FROM t WHERE a = ' |2| '", "SELECT * FROM t WHERE a = 'x'"},
      {"SELECT * FROM t WHERE a = |1|", "SELECT * FROM t WHERE a =12"},
      {"SELECT * FROM t WHERE a = |2|", "SELECT * FROM t WHERE a ='x'"},
      {"SELECT |61| + |0|", "SELECT61+0"},
  };
  for (const Caso& c : casos) EXPECT_EQ(rej.ConvertirSQL(QString::fromUtf8(c.sql), 1), c.esperado) << c.sql;
}

// Checks only that the grid can be painted. The picture is saved for viewing by eye when
// ZBT_CAPTURAS names a folder.
TEST(RejillaEsp, ScreenshotOfAGridOfEachKindOfColumn) {
  RejillaEsp rej;
  Enlazar(rej, Formulario(kDefsArticulos));
  auto rs = Articulos();
  rej.Cargar(rs);
  rej.setTituloSup(QStringLiteral("Artículos del documento"));
  rej.setTituloInf(QStringLiteral("Total Items: 3"));
  rej.resize(900, 260);
  rej.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&rej, zbt::test::kEsperaMs));
  const QImage imagen = rej.grab().toImage();
  EXPECT_FALSE(imagen.isNull());
  const QString ruta = qEnvironmentVariable("ZBT_CAPTURAS");
  if (!ruta.isEmpty()) imagen.save(ruta + "/rejilla.png");
}

}  // namespace
