/*
 * Opens a Jet file through mdbtools and answers simple SELECT texts with recordsets held in
 * memory. Abrir must succeed before Consultar can work. Consultar has Entender split the text by a
 * pattern, copies every row of the table for the wanted columns, and lets the recordset filter and
 * sort that copy, so a narrow WHERE still reads the whole table. Failures come back as false or
 * nullptr with a text in error.
 */
#include "ZerbatSQL/data/ArchivoJet.h"

#include "platform/recordset/AdoTypes.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <mdbtools.h>

#include <vector>

namespace {

// Text columns, and any type not listed, are declared as adVarChar.
int TipoADOJet(int tipo) {
  switch (tipo) {
    case MDB_BOOL: return zbt::recordset::adBoolean;
    case MDB_BYTE: return zbt::recordset::adUnsignedTinyInt;
    case MDB_INT: return zbt::recordset::adSmallInt;
    case MDB_LONGINT: return zbt::recordset::adInteger;
    case MDB_MONEY: return zbt::recordset::adCurrency;
    case MDB_FLOAT: return zbt::recordset::adSingle;
    case MDB_DOUBLE: return zbt::recordset::adDouble;
    case MDB_NUMERIC: return zbt::recordset::adNumeric;
    case MDB_DATETIME: return zbt::recordset::adDBTimeStamp;
    case MDB_MEMO: return zbt::recordset::adLongVarChar;
    default: return zbt::recordset::adVarChar;
  }
}

struct Consulta {
  QStringList columnas;  // empty: every column
  QString tabla, filtro, orden;
};

// Splits "SELECT Codigo, Nombre FROM [Items] WHERE Tipo = 1 ORDER BY Nombre;" into the columns
// Codigo and Nombre, the table Items, the filter "Tipo = 1" and the order Nombre. A missing clause
// leaves its text empty. Columns are appended to c, so c must come in fresh. Table names with
// spaces, and joins, do not match.
bool Entender(const QString& sql, Consulta& c) {
  static const QRegularExpression re(
      QStringLiteral("^\\s*SELECT\\s+(.+?)\\s+FROM\\s+\\[?([^\\s\\];]+)\\]?(?:\\s+WHERE\\s+(.+?))?(?:\\s+ORDER\\s+BY\\s+(.+?))?\\s*;?\\s*$"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const auto m = re.match(sql);
  if (!m.hasMatch()) return false;
  if (m.captured(1).trimmed() != QLatin1String("*"))
    for (const QString& col : m.captured(1).split(u',')) c.columnas << col.trimmed();
  c.tabla = m.captured(2);
  c.filtro = m.captured(3).trimmed();
  c.orden = m.captured(4).trimmed();
  return true;
}

}  // namespace

struct ArchivoJet::Datos {
  MdbHandle* mdb = nullptr;
};

ArchivoJet::ArchivoJet() : d_(std::make_unique<Datos>()) {}
// Defined here because destroying the unique_ptr needs the full definition of Datos, which the
// header only declares.
ArchivoJet::~ArchivoJet() { Cerrar(); }

bool ArchivoJet::Abrir(const QString& ruta, QString& error) {
  // Any earlier file is closed first, so a failed opening leaves none open.
  Cerrar();
  if (!QFileInfo(ruta).isFile()) {
    error = QStringLiteral("No existe el archivo %1").arg(ruta);
    return false;
  }
  d_->mdb = mdb_open(QFile::encodeName(ruta).constData(), MDB_NOFLAGS);
  if (!d_->mdb) {
    error = QStringLiteral("No se pudo abrir la base de datos %1").arg(ruta);
    return false;
  }
  // Bound values arrive as text, and this sets the form dates take in it: year-month-day and a
  // 24-hour time.
  mdb_set_date_fmt(d_->mdb, "%Y-%m-%d %H:%M:%S");
  return true;
}

void ArchivoJet::Cerrar() {
  if (d_->mdb) mdb_close(d_->mdb);
  // The null makes a second Cerrar do nothing and lets Abierto answer false.
  d_->mdb = nullptr;
}

bool ArchivoJet::Abierto() const { return d_->mdb != nullptr; }

zbt::recordset::RecordsetPtr ArchivoJet::Consultar(const QString& sql, QString& error) {
  Consulta c;
  if (!d_->mdb || !Entender(sql, c)) {
    error = QStringLiteral("Consulta no admitida sobre el archivo: %1").arg(sql);
    return nullptr;
  }
  QByteArray nombre = c.tabla.toUtf8();
  MdbTableDef* tabla = mdb_read_table_by_name(d_->mdb, nombre.data(), MDB_TABLE);
  if (!tabla) {
    error = QStringLiteral("No existe la tabla %1").arg(c.tabla);
    return nullptr;
  }
  // The column list has to be loaded before the loop below reads it; the rewind starts the fetch
  // at the first row.
  mdb_read_columns(tabla);
  mdb_rewind_table(tabla);
  zbt::recordset::FieldList campos;
  std::vector<int> posiciones;
  for (unsigned i = 0; i < tabla->num_cols; ++i) {
    auto* col = static_cast<MdbColumn*>(g_ptr_array_index(tabla->columns, i));
    const QString nombreCol = QString::fromUtf8(col->name);
    // Fields come out in the table's order, not the SELECT's, and a name the table lacks adds no
    // field.
    if (!c.columnas.isEmpty() && !c.columnas.contains(nombreCol, Qt::CaseInsensitive)) continue;
    zbt::recordset::FieldInfo f;
    f.name = nombreCol;
    f.type = TipoADOJet(col->col_type);
    f.definedSize = col->col_size;
    campos << f;
    posiciones.push_back(static_cast<int>(i));
  }
  // mdbtools keeps pointers into these buffers and lengths, so neither vector may be resized
  // between the binding and the last fetch.
  std::vector<std::vector<char>> valores(posiciones.size(), std::vector<char>(MDB_BIND_SIZE));
  std::vector<int> largos(posiciones.size());
  for (size_t k = 0; k < posiciones.size(); ++k)
    mdb_bind_column(tabla, posiciones[k] + 1, valores[k].data(), &largos[k]);
  auto rs = zbt::recordset::Recordset::create();
  rs->open(campos, sql);
  {
    zbt::recordset::RowAppender filas(*rs);
    std::vector<const char*> datos(posiciones.size());
    std::vector<unsigned long> tam(posiciones.size());
    while (mdb_fetch_row(tabla)) {
      for (size_t k = 0; k < posiciones.size(); ++k) {
        // A zero length is passed as a null pointer, so a Null and an empty text are not told
        // apart. Each fetch overwrites the same buffers.
        datos[k] = largos[k] > 0 ? valores[k].data() : nullptr;
        tam[k] = static_cast<unsigned long>(largos[k]);
      }
      filas.addRaw(datos.data(), tam.data());
    }
    filas.finish();
  }
  mdb_free_tabledef(tabla);
  try {
    // The recordset holds just the selected columns, so the criterion and the order can name no
    // others. A criterion it rejects by throwing ends as nullptr with the reason in error.
    if (!c.filtro.isEmpty()) rs->setFilter(c.filtro);
    if (!c.orden.isEmpty()) rs->setSort(c.orden);
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
    return nullptr;
  }
  rs->setLockType(zbt::recordset::adLockReadOnly);
  return rs;
}
