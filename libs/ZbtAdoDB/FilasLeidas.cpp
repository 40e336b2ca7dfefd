/*
 * Holds a small query result in memory. The column callback from Lector empties the object and
 * records names and types, the row callback then converts and stores each row, and Valor reads the
 * stored rows by column name. Columns must arrive before rows, because rows are converted with the
 * descriptions the two callbacks share.
 */
#include "libs/ZbtAdoDB/FilasLeidas.h"

#include "libs/ZbtAdoDB/TiposADO.h"
#include "platform/recordset/Column.h"
#include "platform/recordset/MariaDbTypes.h"

#include <mysql.h>

#include <memory>

namespace zbt::ado {

int FilasLeidas::Columna(const QString& nombre) const {
  for (size_t i = 0; i < nombres.size(); ++i)
    if (nombres[i].compare(nombre.trimmed(), Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

QVariant FilasLeidas::Valor(size_t fila, const QString& columna) const {
  const int c = Columna(columna);
  // An unknown column and a row past the end both give an invalid QVariant, so the caller cannot
  // tell them apart.
  if (c < 0 || fila >= filas.size()) return {};
  return filas[fila][static_cast<size_t>(c)];
}

LectorResultado FilasLeidas::Lector() {
  // Shared by both callbacks, so the descriptions outlive this call. The callbacks also keep this
  // object's address, so it must stay alive and in place while they are used.
  auto info = std::make_shared<std::vector<recordset::FieldInfo>>();
  LectorResultado lector;
  lector.campos = [this, info](MYSQL_RES* res) {
    const unsigned n = mysql_num_fields(res);
    MYSQL_FIELD* campos = mysql_fetch_fields(res);
    nombres.clear();
    tipos.clear();
    filas.clear();
    info->clear();
    for (unsigned i = 0; i < n; ++i) {
      info->push_back(recordset::fieldInfoFromMariaDb(campos[i]));
      nombres.push_back(QString::fromUtf8(campos[i].name));
      tipos.push_back(info->back().type);
    }
  };
  lector.fila = [this, info](MYSQL_ROW fila, const unsigned long* largos) {
    std::vector<QVariant> valores;
    valores.reserve(info->size());
    for (size_t i = 0; i < info->size(); ++i)
      valores.push_back(recordset::valueFromServerText((*info)[i], fila[i], qsizetype(largos[i])));
    filas.push_back(std::move(valores));
  };
  return lector;
}

}  // namespace zbt::ado
