#include "libs/ZbtAdoDB/FilasLeidas.h"

#include "libs/ZbtAdoDB/TiposADO.h"
#include "platform/recordset/Column.h"
#include "platform/recordset/MariaDbTypes.h"

#include <mysql.h>

namespace zbt::ado {

int FilasLeidas::Columna(const QString& nombre) const {
  for (size_t i = 0; i < nombres.size(); ++i)
    if (nombres[i].compare(nombre.trimmed(), Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

QVariant FilasLeidas::Valor(size_t fila, const QString& columna) const {
  const int c = Columna(columna);
  if (c < 0 || fila >= filas.size()) return {};
  return filas[fila][static_cast<size_t>(c)];
}

LectorResultado FilasLeidas::Lector() {
  return [this](MYSQL_RES* res) {
    const unsigned n = mysql_num_fields(res);
    MYSQL_FIELD* campos = mysql_fetch_fields(res);
    nombres.clear();
    tipos.clear();
    filas.clear();
    std::vector<recordset::FieldInfo> info;
    for (unsigned i = 0; i < n; ++i) {
      info.push_back(recordset::fieldInfoFromMariaDb(campos[i]));
      nombres.push_back(QString::fromUtf8(campos[i].name));
      tipos.push_back(info.back().type);
    }
    while (MYSQL_ROW fila = mysql_fetch_row(res)) {
      const unsigned long* largos = mysql_fetch_lengths(res);
      std::vector<QVariant> valores;
      valores.reserve(n);
      for (unsigned i = 0; i < n; ++i) valores.push_back(recordset::valueFromServerText(info[i], fila[i], qsizetype(largos[i])));
      filas.push_back(std::move(valores));
    }
  };
}

}  // namespace zbt::ado
