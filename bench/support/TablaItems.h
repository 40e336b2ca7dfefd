#pragma once
// The table of item rows the grid benchmarks read: 20 columns of every kind
// a window shows (texts, exact amounts, doubles, dates, date-times, flags,
// whole numbers, Nulls), filled on the server from its sequence engine.
#include <QStringList>

namespace zbt::bench {

inline QStringList SentenciasItems(int filas) {
  return {
      QStringLiteral("DROP TABLE IF EXISTS items"),
      QStringLiteral("CREATE TABLE items (id INT PRIMARY KEY, codigo VARCHAR(20), nombre VARCHAR(60), marca VARCHAR(30), "
                     "referencia VARCHAR(30), categoria VARCHAR(10), cant DECIMAL(12,2), precio DECIMAL(19,4), "
                     "costo DOUBLE, iva DECIMAL(5,2), alta DATE, modificado DATETIME, activo TINYINT(1), "
                     "puesto SMALLINT, existencia DOUBLE, unidad VARCHAR(10), nota VARCHAR(100), "
                     "orden BIGINT, tercero VARCHAR(20), mes CHAR(4)) ENGINE=InnoDB"),
      QStringLiteral("INSERT INTO items SELECT seq, CONCAT('P', seq), CONCAT('Producto numero ', seq), 'Marca', "
                     "CONCAT('REF-', seq MOD 977), CONCAT('C', seq MOD 13), seq MOD 100 + 0.5, seq * 1.25, seq / 7, 19, "
                     "'2024-01-01' + INTERVAL (seq MOD 365) DAY, '2024-01-01 08:00:00' + INTERVAL seq SECOND, "
                     "IF(seq MOD 2, -1, 0), seq MOD 9, seq / 3, 'UND', IF(seq MOD 5, NULL, 'nota de prueba'), seq * 1000, "
                     "CONCAT('T', seq MOD 5000), '2401' FROM seq_1_to_%1")
          .arg(filas),
  };
}

}  // namespace zbt::bench
