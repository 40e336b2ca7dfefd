// The library over the program's recordsets: launcher rows, field rows,
// edited records and the field table handed out as a data set.
#include <gtest/gtest.h>

#include "libs/ZbtApp/FilaRecordset.h"
#include "libs/ZbtApp/cFormulario.h"
#include "platform/recordset/AdoTypes.h"

using namespace zbt::app;
using namespace zbt::recordset;

namespace {

// Builds an open recordset in memory, with the columns first and then one addNew/update pair per
// row. Values go in by position, so a row may be shorter than the column list and its last columns
// get no value.
RecordsetPtr filas(const QStringList& nombres, const QList<QVariantList>& valores) {
  auto rs = Recordset::create();
  for (const QString& n : nombres) rs->appendField(n, n.startsWith("Permitir") || n == "Cant" ? adInteger : adVarChar, 50);
  rs->open();
  for (const QVariantList& fila : valores) {
    rs->addNew();
    for (int i = 0; i < fila.size(); ++i) rs->setValue(i, fila[i]);
    rs->update();
  }
  // Adding rows leaves the cursor on the last one, so it goes back to the first; with no rows
  // there is nothing to move to.
  if (!valores.isEmpty()) rs->moveFirst();
  return rs;
}

TEST(Recordsets, LauncherRowsPositionOnTheItem) {
  RecordsetPtr menu = filas({"IdItem", "CodForm", "PermitirAdd", "FiltroUF"},
                            {{"01.1.01", "A01", -1, "*"}, {"01.1.02", "TMP001", 0, "'01','02'"}});
  MenuRecordset m(menu);
  // The search moves the cursor of the recordset passed in, which is why menu itself then reads
  // the second row. A search that fails leaves actual() null.
  ASSERT_TRUE(m.buscarItem("01.1.02"));
  EXPECT_EQ(menu->value(u"FiltroUF").toString(), "'01','02'") << "the recordset itself is positioned";
  EXPECT_EQ(m.actual()->valor("permitiradd").toInt(), 0);
  EXPECT_FALSE(m.buscarItem("99"));
  EXPECT_FALSE(m.actual());
}

TEST(Recordsets, FieldRowsEditedRecordsAndTheFieldTable) {
  const QStringList columnas{"LlaveComb", "NomCampo", "Tabla", "Campo", "Tipo", "Cant", "IndexC", "Titulo",
                            "Formato", "Ancho", "AnchoTitulo", "B_AnchoDescrip", "LongitudMin", "Alto",
                            "AccionENTER", "Estilo", "FormaGenerar", "Formula", "FormOrigen", "Origen",
                            "B_TipoOrigen", "B_SQL", "B_IdCampoDep", "B_IdCampoDev", "B_AnchoColumnas",
                            "B_CantCampos", "B_ForzarLista", "Alineacion", "ValorPredeterminado"};
  // This one row serves twice: AddCampo reads it as the definition of a field, and EditarRegistro
  // reads it as the record, whose Cant is 1.
  RecordsetPtr rs = filas(columnas, {{"F-Cant", "Cant", "items", "Cant", "Numero", 1}});
  cSeccion s;
  s.TablaPri = "items";
  s.LlaveUnica = "Cant";
  cCampos& c = s.Campos();
  ASSERT_TRUE(c.AddCampo(rs));
  EXPECT_EQ(c.Item(1)->Tipo(), "NUMERO");
  c.AddCampoRes("Nota", "NomCampo");
  s.ajustarLlave();

  s.EditarRegistro("items", rs);
  EXPECT_EQ(s.ValorLlaveUnica(), "1");
  // Cant is both the key and the edited field: SET takes the new 2, while WHERE keeps the 1 that
  // was loaded. CancelarTodo then brings back 1.
  c.Item(1)->setValorActual(2);
  EXPECT_EQ(s.GenerarSQL(), "UPDATE `items` SET `Cant` = 2 WHERE `Cant` = 1");
  s.CancelarTodo(rs);
  EXPECT_EQ(c.Item(1)->ValorActual().toInt(), 1);

  RecordsetPtr g = c.rsg();
  ASSERT_EQ(g->recordCount(), 2);
  EXPECT_EQ(g->value(u"Campo").toString(), "Cant");
  g->moveNext();
  EXPECT_EQ(g->value(u"NomCampo").toString(), "Nota");
  EXPECT_FALSE(g->value(u"Campo").isValid()) << "a field not saved has a Null column";

  cFormulario f;
  f.SeccionM().setCampos(s.CamposPtr());
  // Index follows the column's place in the data, whatever the case of its name: CANT is column 2
  // and nota column 1. Without a column for Nota the call returns false.
  RecordsetPtr datos = filas({"Otro", "nota", "CANT"}, {});
  EXPECT_TRUE(f.ArreglarIndexC(datos, 1));
  EXPECT_EQ(f.SeccionM().Campos().Item(1)->Index, 2);
  EXPECT_EQ(f.SeccionM().Campos().Item(2)->Index, 1);
  EXPECT_FALSE(f.ArreglarIndexC(filas({"Cant"}, {}), 1));
}

}  // namespace
