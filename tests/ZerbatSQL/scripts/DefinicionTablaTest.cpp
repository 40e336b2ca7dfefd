// Reading whole table definitions: keys, foreign keys, the table set and the
// messages the model leaves in the status bar.
#include <gtest/gtest.h>

#include <QStringList>

#include "ZerbatSQL/scripts/Tablas.h"
#include "platform/ui/StatusBar.h"
#include "platform/vb/VbError.h"


namespace {

// One definition that covers the forms the reader must tell apart: keys over one and several
// columns, a prefix length, a trailing USING clause, and foreign keys with one column and with two
// separated by a comma and a blank.
const QString kDiario = QStringLiteral(
    "CREATE TABLE `diario` (\n"
    "  `IdDiario` int(11) NOT NULL AUTO_INCREMENT,\n"
    "  `CodTransaccion` varchar(20) NOT NULL DEFAULT '',\n"
    "  `Linea` int(11) NOT NULL DEFAULT 0,\n"
    "  `Cuenta` varchar(20) DEFAULT NULL,\n"
    "  `Tercero` varchar(20) DEFAULT NULL,\n"
    "  `Sucursal` tinyint(4) DEFAULT NULL,\n"
    "  `Nota` varchar(200) DEFAULT NULL,\n"
    "  PRIMARY KEY (`IdDiario`,`Linea`),\n"
    "  UNIQUE KEY `TranLinea` (`CodTransaccion`,`Linea`),\n"
    "  UNIQUE KEY `Unico` (`IdDiario`),\n"
    "  KEY `Cuenta` (`Cuenta`),\n"
    "  KEY `NotaPrefijo` (`Nota`(10),`Tercero`) USING BTREE,\n"
    "  FULLTEXT KEY `Texto` (`Nota`),\n"
    "  CONSTRAINT `Diario_Transac_fky` FOREIGN KEY (`CodTransaccion`) REFERENCES `transacciones` (`IdTransaccion`) ON UPDATE CASCADE,\n"
    "  CONSTRAINT `Diario_Terceros_fky` FOREIGN KEY (`Tercero`, `Sucursal`) REFERENCES `Terceros` (`IdTercero`, `Suc`) ON DELETE SET NULL\n"
    ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci");

// The list is static inside the function, so the sink's lambda reaches it without a capture. It
// also outlives each test, which is why the fixture empties it first.
QStringList& textosEstado() {
  static QStringList textos;
  return textos;
}

// Replaces the status bar with a recorder for the length of one test, so that messages can be
// checked in the order they were sent.
class DefinicionTabla : public ::testing::Test {
 protected:
  void SetUp() override {
    textosEstado().clear();
    // Panel and text are joined into one string: the text "abc" sent to panel 1 is stored as
    // "1:abc".
    zbt::ui::setStatusSink([](const QString& t, int panel) { textosEstado() << QString::number(panel) + QLatin1Char(':') + t; });
  }
  // Removes the recorder, so tests that run later in the same program do not write into this list.
  void TearDown() override { zbt::ui::setStatusSink(nullptr); }
};

}  // namespace

TEST_F(DefinicionTabla, ColumnasClavesYRestricciones) {
  Tabla t;
  t.setTableDef(kDiario);
  EXPECT_EQ(t.Nombre(), QStringLiteral("diario"));
  EXPECT_EQ(t.TableDef(), kDiario);
  QStringList columnas;
  for (const CampoBDPtr& c : *t.CamposBD()) columnas << c->Nombre;
  // A FULLTEXT key line is read as a column named after its first word.
  EXPECT_EQ(columnas.join(','), QStringLiteral("IdDiario,CodTransaccion,Linea,Cuenta,Tercero,Sucursal,Nota,FULLTEXT"));
  // The column collection keeps its own copy of the table name, the one its message about an
  // unknown column can quote.
  EXPECT_EQ(t.CamposBD()->NombreTabla, QStringLiteral("diario"));

  struct CasoIndice {
    const char* nombre;
    int tipo;
    const char* campos;
    bool unica;
    // unused
    const char* campoUnico;
  };
  // Tipo is 0 for the primary key, 1 for unique and 2 for plain keys. LlaveUnica is true just for
  // Unico: TranLinea is unique but spans two columns, and the key on Cuenta has one column but is
  // not unique. That name is written in lower case here to show that lookup ignores case.
  const CasoIndice indices[] = {{"PrimaryKey", 0, "IdDiario,Linea", false, ""},
                                {"TranLinea", 1, "CodTransaccion,Linea", false, ""},
                                {"Unico", 1, "IdDiario", true, "IdDiario"},
                                {"cuenta", 2, "Cuenta", false, ""},
                                {"NotaPrefijo", 2, "Nota,Tercero", false, ""}};
  // The text has six key lines, but the FULLTEXT one went to the columns, which leaves five.
  ASSERT_EQ(t.Indices()->Count(), 5);
  for (const CasoIndice& c : indices) {
    SCOPED_TRACE(c.nombre);
    const IndicePtr i = t.Indices()->Item(QString::fromUtf8(c.nombre));
    ASSERT_TRUE(i);
    EXPECT_EQ(i->Tipo, c.tipo);
    EXPECT_EQ(i->Strcampos(), QString::fromUtf8(c.campos));
    // Starts with a dummy value to prove that LlaveUnica empties its argument when it answers
    // false, instead of leaving the old text.
    QString campo = QStringLiteral("x");
    EXPECT_EQ(i->LlaveUnica(campo), c.unica);
    EXPECT_EQ(campo, QString::fromUtf8(c.campoUnico));
  }
  // A column indexed over its first characters keeps its name; the length is kept apart.
  EXPECT_EQ(t.Indices()->Item(QStringLiteral("NotaPrefijo"))->Prefijo(1), 10);

  ASSERT_EQ(t.Constrains()->Count(), 2);
  const ConstrainPtr tr = t.Constrains()->Item(QStringLiteral("diario_transac_fky"));
  ASSERT_TRUE(tr);
  EXPECT_EQ(tr->ForeignKey, QStringLiteral("CodTransaccion"));
  // The same reference has two written forms: table.field from References, and table (field) from
  // Propiedad. Both come without backticks.
  EXPECT_EQ(tr->References(), QStringLiteral("transacciones.IdTransaccion"));
  EXPECT_EQ(tr->Propiedad(QStringLiteral("REFERENCES")), QStringLiteral("transacciones (IdTransaccion)"));
  EXPECT_EQ(tr->OnUPDATE, QStringLiteral("CASCADE"));
  // This constraint has no ON DELETE clause, and a missing action reads as RESTRICT.
  EXPECT_EQ(tr->OnDELETE, QStringLiteral("RESTRICT"));
  const ConstrainPtr te = t.Constrains()->Item(2);
  // The blank after the comma in the source text is dropped, so lists of columns compare the same
  // however they were spaced.
  EXPECT_EQ(te->ForeignKey, QStringLiteral("Tercero,Sucursal"));
  EXPECT_EQ(te->ReferenceField, QStringLiteral("IdTercero,Suc"));
  EXPECT_EQ(te->Propiedad(QStringLiteral("ONDELETE")), QStringLiteral("SET NULL"));
  EXPECT_EQ(te->Propiedad(QStringLiteral("ONUPDATE")), QStringLiteral("RESTRICT"));

  ConstrainPtr rel;
  EXPECT_TRUE(t.ExisteRelacionCon(QStringLiteral("TERCEROS"), rel));
  EXPECT_EQ(rel, te);
  // A miss must also clear the output argument; otherwise rel would still hold the constraint
  // found by the call before.
  EXPECT_FALSE(t.ExisteRelacionCon(QStringLiteral("productos"), rel));
  EXPECT_FALSE(rel);
  EXPECT_TRUE(textosEstado().isEmpty());
}

// Loading a second definition into the same object clears columns, keys and constraints, leaving
// nothing of the first. NIVEL is not part of the definition text and survives.
TEST_F(DefinicionTabla, NuevaDefinicionReemplazaTodo) {
  Tabla t;
  t.setTableDef(kDiario);
  t.NIVEL = 3;
  t.setTableDef(QStringLiteral("CREATE TABLE `otra` (\n  `A` int(11) NOT NULL\n) ENGINE=InnoDB"));
  EXPECT_EQ(t.Nombre(), QStringLiteral("otra"));
  EXPECT_EQ(t.CamposBD()->Count(), 1);
  EXPECT_EQ(t.Indices()->Count(), 0);
  // Looking up an absent key gives null and does not throw, unlike removing one.
  EXPECT_FALSE(t.Indices()->Item(QStringLiteral("PrimaryKey")));
  EXPECT_EQ(t.Constrains()->Count(), 0);
  EXPECT_EQ(t.NIVEL, 3);
}

TEST_F(DefinicionTabla, MensajesDeEstado) {
  Tabla t;
  // The backtick that opens the name is not closed, so the name cannot be read. That leaves a
  // message and an empty name, not an exception.
  t.setTableDef(QStringLiteral("CREATE TABLE `roto (\n  `A` int(11) NOT NULL\n) ENGINE=InnoDB"));
  EXPECT_TRUE(t.Nombre().isEmpty());
  EXPECT_EQ(t.CamposBD()->Item(QStringLiteral("B")), nullptr);
  EXPECT_EQ(t.CamposBD()->Item(7), nullptr);
  // Three messages in call order: the unreadable name, the unknown column B, and position 7. The
  // count is asserted first because the lines below index the list.
  ASSERT_EQ(textosEstado().size(), 3);
  EXPECT_EQ(textosEstado()[0], QStringLiteral("1:Ocurrio un error obteniendo el nombre de una tabla mediante la función [TableDef]"));
  // The last brackets are empty because the table's name was never read.
  EXPECT_EQ(textosEstado()[1], QStringLiteral("1:El Campo: [B] No existe en la tabla []"));
  EXPECT_TRUE(textosEstado()[2].startsWith(QStringLiteral("1:9 #: ")));
}

TEST_F(DefinicionTabla, ConjuntoDeTablas) {
  Tablas set;
  EXPECT_EQ(set.Count(), 0);
  EXPECT_EQ(set.MaximoNivel(), 0);
  const TablaPtr d = set.Add(QStringLiteral("DIARIO"), kDiario);
  ASSERT_TRUE(d);
  TablaPtr hallada;
  EXPECT_TRUE(set.Existe(QStringLiteral("diario"), hallada));
  EXPECT_EQ(hallada, d);
  // A key with the prefix "Table-" finds the same table as the bare name.
  EXPECT_EQ(set.Item(QStringLiteral("Table-diario")), d);
  // A second Add of a name held gives the same table, whatever text comes with it.
  EXPECT_EQ(set.Add(QStringLiteral("Diario"), QStringLiteral("CREATE TABLE `x` (\n) ENGINE=InnoDB")), d);
  EXPECT_EQ(d->Nombre(), QStringLiteral("diario"));
  EXPECT_FALSE(set.AddTbl(d));
  // Without a text and without a data environment there is nothing to read.
  EXPECT_FALSE(set.Add(QStringLiteral("productos")));
  // A definition the model cannot read adds nothing.
  EXPECT_FALSE(set.Add(QStringLiteral("mala"), QStringLiteral("CREATE TABLE `mala` (\n  `A` varchar(9999999999)\n) ENGINE=InnoDB")));
  // A key line without a column list makes the whole definition unreadable.
  EXPECT_FALSE(set.Add(QStringLiteral("sinlista"), QStringLiteral("CREATE TABLE `sinlista` (\n  KEY `k`\n) ENGINE=InnoDB")));
  // varchar(40000) is an ordinary column.
  const TablaPtr ancha = set.Add(QStringLiteral("ancha"), QStringLiteral("CREATE TABLE `ancha` (\n  `T` varchar(40000) DEFAULT NULL\n) ENGINE=InnoDB"));
  ASSERT_TRUE(ancha);
  EXPECT_EQ(ancha->CamposBD()->Item(1)->LargoMax, 40000);
  set.Remove(QStringLiteral("nunca"));
  // Only diario and ancha are held: the repeated Add, the failed ones and the removal of an
  // unknown name changed nothing.
  EXPECT_EQ(set.Count(), 2);
  d->NIVEL = 4;
  ancha->NIVEL = 2;
  EXPECT_EQ(set.MaximoNivel(), 4);
  // One table may be held by two sets at once (the restore's pending set).
  Tablas pendientes;
  EXPECT_TRUE(pendientes.AddTbl(d));
  set.Remove(QStringLiteral("DIARIO"));
  EXPECT_FALSE(set.Existe(QStringLiteral("diario"), hallada));
  // As with relations, a failed search resets the output to null.
  EXPECT_FALSE(hallada);
  EXPECT_TRUE(pendientes.Existe(QStringLiteral("diario"), hallada));
  QStringList orden;
  set.Add(QStringLiteral("b"), QStringLiteral("CREATE TABLE `b` (\n  `A` int(11)\n) ENGINE=InnoDB"));
  set.Add(QStringLiteral("a"), QStringLiteral("CREATE TABLE `a` (\n  `A` int(11)\n) ENGINE=InnoDB"));
  for (const TablaPtr& t : set) orden << t->Nombre();
  // Iteration follows the order of insertion, not the alphabet: b was added before a. The removed
  // diario leaves no gap.
  EXPECT_EQ(orden.join(','), QStringLiteral("ancha,b,a"));
}

TEST_F(DefinicionTabla, ClavesYRestriccionesSueltas) {
  Indices indices;
  const IndicePtr i = indices.AddDef(QStringLiteral("KEY"), QStringLiteral("KEY `Descripcion` (`Descripcion`)"));
  EXPECT_EQ(indices.Item(QStringLiteral("Descripcion")), i);
  EXPECT_EQ(i->StrTipo(), QStringLiteral("KEY"));
  // The key type is recognised in any case.
  i->setStrTipo(QStringLiteral("key"));
  EXPECT_EQ(i->Tipo, 2);
  i->setStrTipo(QStringLiteral("UNIQUE KEY"));
  EXPECT_EQ(i->Tipo, 1);
  EXPECT_THROW(indices.Remove(QStringLiteral("otra")), zbt::vb::VbError);

  Constrain c;
  // With an empty property name, the name is taken from the text before the equals sign and the
  // value from what follows it.
  c.setPropiedad(QString(), QStringLiteral("REFERENCES = `t` (`a`)"));
  EXPECT_EQ(c.ReferenceTable, QStringLiteral("t"));
  EXPECT_EQ(c.ReferenceField, QStringLiteral("a"));
  // A reference without a field replaces the table alone, so the field "a" read earlier stays.
  c.setReferences(QStringLiteral("u"));
  EXPECT_EQ(c.References(), QStringLiteral("u.a"));
  // "key" and "CONSTRAINT" name the same property, written through one and read through the other.
  c.setPropiedad(QStringLiteral("key"), QStringLiteral("k1"));
  EXPECT_EQ(c.Propiedad(QStringLiteral("CONSTRAINT")), QStringLiteral("k1"));
  EXPECT_EQ(c.Propiedad(QStringLiteral("ON DELETE")), QString());

  CampoDef def;
  def.Tabla = QStringLiteral("productos");
  def.Nombre = QStringLiteral("Peso");
  def.Tipo = QStringLiteral("double");
  def.Opciones = QStringLiteral("NOT NULL DEFAULT '0'");
  // The verb goes into the statement as given, lower case included.
  EXPECT_EQ(def.SentenciaDDL(QStringLiteral("add"), false),
            QStringLiteral("ALTER TABLE productos add COLUMN Peso double NOT NULL DEFAULT '0'"));
  // With true the result is a bare clause with a leading blank and no ALTER TABLE. The column name
  // appears twice because CHANGE COLUMN takes the old name and then the new one.
  EXPECT_EQ(def.SentenciaDDL(QStringLiteral("CHANGE"), true), QStringLiteral(" CHANGE COLUMN Peso Peso double NOT NULL DEFAULT '0'"));
  EXPECT_EQ(def.SentenciaDDL(QStringLiteral("DROP"), false), QString());
}
