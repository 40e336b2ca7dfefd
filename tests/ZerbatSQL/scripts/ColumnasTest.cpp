// Column lines as MySQL 5 and MariaDB print them in SHOW CREATE TABLE, and
// what the table model derives from each: name, type, program type,
// separator, lengths, allowed values, nulls and default.
#include <gtest/gtest.h>

#include "ZerbatSQL/scripts/CamposBD.h"
#include "platform/vb/VbError.h"


namespace {

// Each row gives one column line, then the values expected from it. Rows are filled by position,
// so a field added or moved here shifts the meaning of every brace list in the table below.
struct Caso {
  const char* linea;
  const char* nombre;
  const char* tipo;
  const char* tipoZbt;
  // A single quote for text, date, ENUM and SET columns, whose values are written quoted; empty
  // for numbers, LOGICO and BLOB.
  const char* sep;
  // For decimals the full length is whole digits plus decimals plus one: decimal(19,4) gives 19 +
  // 4 + 1 = 24, and decimal(10) gives 10 + 0 + 1 = 11. Long text, ENUM, SET and BLOB expect -1,
  // while plain text and a double without a size expect 255.
  int largoMax, enteros, decimales;
  const char* lista;
  bool nulos;
  // The variant's type is part of the expectation: a NUMERO default is a double (0.0), a LOGICO
  // default an int (-1 or 0), and text or date defaults are strings. That is why tinyint(4)
  // DEFAULT '0' expects 0.0 but tinyint(1) DEFAULT 0 expects 0.
  QVariant pred;  // invalid: NULL
};

// Stands for an explicit DEFAULT NULL. Both constants must be defined above the table, because its
// rows copy them while the file's globals are initialised in order.
const QVariant kNulo;
// A valid variant holding an empty string, expected both for DEFAULT '' and for a line with no
// DEFAULT clause at all, such as an AUTO_INCREMENT column. It must stay distinct from the invalid
// variant above.
const QVariant kVacio = QString();

// MySQL 5 quotes every default and prints CURRENT_TIMESTAMP; MariaDB 10.11
// leaves numbers bare, writes current_timestamp(), DEFAULT NULL on every
// nullable column and COLLATE beside CHARACTER SET.
const Caso kCasos[] = {
    // MySQL 5
    {"`IdProd` varchar(20) NOT NULL DEFAULT '',", "IdProd", "varchar(20)", "TEXTOSL", "'", 20, 0, 0, "", false, kVacio},
    {"`Precio` decimal(19,4) NOT NULL DEFAULT '0.0000',", "Precio", "decimal(19,4)", "NUMERO", "", 24, 19, 4, "", false, 0.0},
    {"`Activo` tinyint(1) NOT NULL DEFAULT '-1',", "Activo", "tinyint(1)", "LOGICO", "", 1, 1, 0, "", false, -1},
    {"`Marca` tinyint(1) unsigned NOT NULL DEFAULT '1'", "Marca", "tinyint(1)", "LOGICO", "", 1, 1, 0, "", false, -1},
    {"`Nivel` tinyint(4) DEFAULT '0'", "Nivel", "tinyint(4)", "NUMERO", "", 4, 4, 0, "", true, 0.0},
    {"`Fecha` date NOT NULL DEFAULT '0000-00-00',", "Fecha", "date", "FECHA", "'", 20, 0, 0, "", false, QString("0000-00-00")},
    {"`Hora` timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,", "Hora", "timestamp", "FECHA", "'", 20, 0, 0, "", false, QString("CURRENT_TIMESTAMP")},
    {"`Alta` datetime DEFAULT '2024-01-31 10:00:00'", "Alta", "datetime", "FECHA", "'", 20, 0, 0, "", true, QString("2024-01-31 10:00:00")},
    {"`Notas` longtext,", "Notas", "longtext", "TEXTOML", "'", -1, 0, 0, "", true, kVacio},
    {"`Resumen` mediumtext", "Resumen", "mediumtext", "TEXTOML", "'", -1, 0, 0, "", true, kVacio},
    {"`Texto` text", "Texto", "text", "TEXTOSL", "'", 255, 0, 0, "", true, kVacio},
    {"`Id` int(11) NOT NULL AUTO_INCREMENT,", "Id", "int(11)", "NUMERO", "", 11, 11, 0, "", false, kVacio},
    {"`Num` bigint(20) NOT NULL DEFAULT '0'", "Num", "bigint(20)", "NUMERO", "", 20, 20, 0, "", false, 0.0},
    {"`Cod` int(10) unsigned zerofill NOT NULL DEFAULT '0000000007'", "Cod", "int(10)", "NUMERO", "", 10, 10, 0, "", false, 7.0},
    {"`Nombre` varchar(50) CHARACTER SET latin1 DEFAULT NULL,", "Nombre", "varchar(50)", "TEXTOSL", "'", 50, 0, 0, "", true, kNulo},
    {"`Tipo` enum('A','B','C') NOT NULL DEFAULT 'A',", "Tipo", "enum('A','B','C')", "ENUM", "'", -1, 0, 0, "A,B,C", false, QString("A")},
    {"`Dias` set('L','M') DEFAULT 'L,M'", "Dias", "set('L','M')", "SET", "'", -1, 0, 0, "L,M", true, QString("L,M")},
    {"`Foto` mediumblob,", "Foto", "mediumblob", "BLOB", "", -1, 0, 0, "", true, kVacio},
    {"`Desc` varchar(100) DEFAULT NULL COMMENT 'Nota (breve)',", "Desc", "varchar(100)", "TEXTOSL", "'", 100, 0, 0, "", true, kNulo},
    {"`Valor` double NOT NULL DEFAULT '0',", "Valor", "double", "NUMERO", "", 255, 0, 0, "", false, 0.0},
    {"`Cantidad` float(10,2) DEFAULT NULL", "Cantidad", "float(10,2)", "NUMERO", "", 31, 20, 10, "", true, kNulo},
    {"`Monto` decimal(10) DEFAULT NULL", "Monto", "decimal(10)", "NUMERO", "", 11, 10, 0, "", true, kNulo},
    {"`Dir` varchar(60) DEFAULT 'Calle 5 # 10'", "Dir", "varchar(60)", "TEXTOSL", "'", 60, 0, 0, "", true, QString("Calle 5 # 10")},
    {"`Obs` varchar(40) DEFAULT 'it\\'s'", "Obs", "varchar(40)", "TEXTOSL", "'", 40, 0, 0, "", true, QString("it's")},
    {"`Largo` varchar(40000) DEFAULT NULL", "Largo", "varchar(40000)", "TEXTOSL", "'", 40000, 0, 0, "", true, kNulo},
    {"`Turno` time DEFAULT NULL", "Turno", "time", "", "", 0, 0, 0, "", true, kNulo},
    {"`Corto` tinytext", "Corto", "tinytext", "", "", 0, 0, 0, "", true, kVacio},
    {"`Clave` varbinary(16) NOT NULL DEFAULT ''", "Clave", "varbinary(16)", "TEXTOSL", "'", 16, 0, 0, "", false, kVacio},
    // MariaDB 10.11
    {"`Precio` decimal(19,4) NOT NULL DEFAULT 0.0000,", "Precio", "decimal(19,4)", "NUMERO", "", 24, 19, 4, "", false, 0.0},
    {"`Costo` decimal(19,4) DEFAULT 1.5000", "Costo", "decimal(19,4)", "NUMERO", "", 24, 19, 4, "", true, 1.5},
    {"`Activo` tinyint(1) NOT NULL DEFAULT -1,", "Activo", "tinyint(1)", "LOGICO", "", 1, 1, 0, "", false, -1},
    {"`Anulado` tinyint(1) DEFAULT 0", "Anulado", "tinyint(1)", "LOGICO", "", 1, 1, 0, "", true, 0},
    {"`Hora` timestamp NOT NULL DEFAULT current_timestamp() ON UPDATE current_timestamp(),", "Hora", "timestamp", "FECHA", "'", 20, 0, 0, "", false, QString("CURRENT_TIMESTAMP")},
    {"`Fecha` timestamp NULL DEFAULT current_timestamp(),", "Fecha", "timestamp", "FECHA", "'", 20, 0, 0, "", true, QString("CURRENT_TIMESTAMP")},
    {"`Notas` longtext DEFAULT NULL,", "Notas", "longtext", "TEXTOML", "'", -1, 0, 0, "", true, kNulo},
    {"`Nombre` varchar(50) CHARACTER SET latin1 COLLATE latin1_swedish_ci DEFAULT NULL,", "Nombre", "varchar(50)", "TEXTOSL", "'", 50, 0, 0, "", true, kNulo},
    {"`Cuenta` varchar(20) COLLATE utf8mb4_unicode_ci NOT NULL DEFAULT 'Abc',", "Cuenta", "varchar(20)", "TEXTOSL", "'", 20, 0, 0, "", false, QString("Abc")},
    {"`Obs` varchar(40) DEFAULT 'it''s'", "Obs", "varchar(40)", "TEXTOSL", "'", 40, 0, 0, "", true, QString("it's")},
    {"`Tasa` double DEFAULT 2.5", "Tasa", "double", "NUMERO", "", 255, 0, 0, "", true, 2.5},
    {"`Nivel` int(11) NOT NULL DEFAULT 3", "Nivel", "int(11)", "NUMERO", "", 11, 11, 0, "", false, 3.0},
    {"`Grande` longblob DEFAULT NULL", "Grande", "longblob", "BLOB", "", -1, 0, 0, "", true, kNulo},
    {"`Lista` enum('a)','b') DEFAULT 'a)'", "Lista", "enum('a)','b')", "ENUM", "'", -1, 0, 0, "a),b", true, QString("a)")},
    {"`Mi Columna` varchar(5) DEFAULT 'x'", "Mi Columna", "varchar(5)", "TEXTOSL", "'", 5, 0, 0, "", true, QString("x")},
};

// Two invalid variants match, and an invalid one never matches a valid one, so NULL and the empty
// string stay apart.
bool mismoValor(const QVariant& a, const QVariant& b) {
  if (!a.isValid() || !b.isValid()) return a.isValid() == b.isValid();
  // QVariant's own == converts between numeric types, so int 0 would equal double 0.0. Without
  // this check a LOGICO default delivered as a double would pass unnoticed.
  if (a.typeId() != b.typeId()) return false;
  return a == b;
}

}  // namespace

TEST(ColumnasModelo, LineasDeMySql5YMariaDb) {
  for (const Caso& c : kCasos) {
    // The EXPECT checks let the loop run on after a failure, so the trace is what tells which
    // column line went wrong.
    SCOPED_TRACE(c.linea);
    // A fresh collection per row, because names such as Precio, Activo and Hora occur in both the
    // MySQL and the MariaDB part and would otherwise meet in one set.
    CamposBD campos;
    // Drops only a final comma, the separator between lines of the definition. Commas inside the
    // line, as in enum('A','B','C'), are left for the model to read.
    const CampoBDPtr campo = campos.AddDef(QString::fromUtf8(c.linea).chopped(QString(c.linea).endsWith(',') ? 1 : 0));
    EXPECT_EQ(campo->Nombre, QString::fromUtf8(c.nombre));
    EXPECT_EQ(campo->Tipo(), QString::fromUtf8(c.tipo));
    EXPECT_EQ(campo->TipoZbt, QString::fromUtf8(c.tipoZbt));
    EXPECT_EQ(campo->Sep, QString::fromUtf8(c.sep));
    EXPECT_EQ(campo->LargoMax, c.largoMax);
    EXPECT_EQ(campo->LargoEnteros, c.enteros);
    EXPECT_EQ(campo->LargoDecimales, c.decimales);
    EXPECT_EQ(campo->ListaEnum, QString::fromUtf8(c.lista));
    EXPECT_EQ(campo->PermiteNulos(), c.nulos);
    // The helper returns a plain bool, so the actual type and value are streamed by hand to make a
    // failure readable.
    EXPECT_TRUE(mismoValor(campo->ValorPred(), c.pred))
        << campo->ValorPred().typeName() << " " << campo->ValorPred().toString().toStdString();
    EXPECT_EQ(campos.Item(QString::fromUtf8(c.nombre).toUpper()), campo) << "found in any case";
  }
}

TEST(ColumnasModelo, OpcionesQuedanEnterasYElTipoSeRelee) {
  CamposBD campos;
  const CampoBDPtr c = campos.AddDef(QStringLiteral("`Marca` tinyint(1) unsigned NOT NULL DEFAULT '-1'"));
  // Everything after the type is kept word for word, quotes included. The word unsigned belongs
  // here and not to Tipo, which stays tinyint(1).
  EXPECT_EQ(c->Opciones(), QStringLiteral("unsigned NOT NULL DEFAULT '-1'"));
  // A new type derives on top of what the column holds: lengths it does not set stay.
  c->setTipo(QStringLiteral("datetime"));
  EXPECT_EQ(c->TipoZbt, QStringLiteral("FECHA"));
  EXPECT_EQ(c->LargoMax, 20);
  // The 1 comes from the earlier tinyint(1); datetime sets LargoMax to 20 but has no whole-digit
  // length to put in its place.
  EXPECT_EQ(c->LargoEnteros, 1);
  // NOT NULL alone changes nulls and leaves the default.
  CampoBD d;
  d.setTipo(QStringLiteral("varchar(10)"));
  d.setOpciones(QStringLiteral("DEFAULT 'a'"));
  d.setOpciones(QStringLiteral("NOT NULL"));
  EXPECT_FALSE(d.PermiteNulos());
  // The default is held without its SQL quotes.
  EXPECT_EQ(d.ValorPred(), QVariant(QStringLiteral("a")));
}

// Lengths are held as signed 32-bit integers: 3000000000 lies above 2147483647 and throws, while
// the limit itself is accepted. The same object is used for both, so a column can take a new type
// after a failed one.
TEST(ColumnasModelo, LargoMasAllaDe32BitsFalla) {
  CampoBD c;
  EXPECT_THROW(c.setTipo(QStringLiteral("varchar(3000000000)")), zbt::vb::VbError);
  EXPECT_NO_THROW(c.setTipo(QStringLiteral("varchar(2147483647)")));
  EXPECT_EQ(c.LargoMax, 2147483647);
}

// A line with no blank has nothing to split into name and type, yet AddDef neither fails nor skips
// it: the column is added with both empty and counted.
TEST(ColumnasModelo, LineaSinBlancoDaColumnaSinNombre) {
  CamposBD campos;
  const CampoBDPtr c = campos.AddDef(QStringLiteral(")"));
  EXPECT_TRUE(c->Nombre.isEmpty());
  EXPECT_TRUE(c->Tipo().isEmpty());
  EXPECT_EQ(campos.Count(), 1);
  // A number passed to Item is a position counted from 1; a string is a name.
  EXPECT_EQ(campos.Item(1), c);
}
