// One run of the exchange sending 10,000 new and 10,000 changed rows from
// the master to a node (two databases of the benchmark's server, the node
// reached by its address as a run reaches it), timed from the confirmation to
// the end of the run, beside the same writes (on the node) and markings (on
// the master) through the mariadb client, one script per side, in the same
// run (each client's start included). Before every timed run both sides are
// put back untimed, so both ways write the same rows.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/sync/SentenciasSincro.h"
#include "ZerbatSQL/sync/cSincro.h"
#include "bench/support/Arranque.h"
#include "bench/support/ServidorBench.h"
#include "platform/recordset/RowRange.h"

using zbt::ado::ZbtADO;
using zbt::bench::Mediana;
using zbt::bench::Ms;

namespace {

constexpr int kFilas = 10000;
constexpr int kVueltas = 3;
const QString kMaster = QStringLiteral("zbt_bench_sinc_master");
const QString kNodo = QStringLiteral("zbt_bench_sinc_nodo");

QStringList Tabla() {
  return {QStringLiteral("DROP TABLE IF EXISTS articulos"),
          QStringLiteral("CREATE TABLE articulos (Codigo VARCHAR(20) NOT NULL PRIMARY KEY, Nombre VARCHAR(120) DEFAULT "
                         "'', Nota TEXT NULL, Momento DATETIME NULL, Precio DECIMAL(19,4) DEFAULT 0, Existencia INT "
                         "DEFAULT 0, Sinc CHAR(1) DEFAULT 'N', IdSinc VARCHAR(200) DEFAULT '') ENGINE=InnoDB DEFAULT "
                         "CHARSET=utf8mb4"),
          QStringLiteral("CREATE TRIGGER tri_sinc_articulos_bu BEFORE UPDATE ON articulos FOR EACH ROW BEGIN IF "
                         "NEW.Sinc = 'Z' THEN SET NEW.Sinc = 'S'; ELSEIF OLD.Sinc = 'S' THEN SET NEW.Sinc = 'M'; END "
                         "IF; END")};
}

QStringList Master() {
  return Tabla() +
         QStringList{
             QStringLiteral("DROP TABLE IF EXISTS sincrobd, puestos"),
             QStringLiteral("CREATE TABLE sincrobd (Orden INT NOT NULL PRIMARY KEY, NomTabla VARCHAR(64), NomLlave "
                            "VARCHAR(64), IdxLlave INT, SepTD VARCHAR(1), Origen VARCHAR(10), Destino VARCHAR(10), Filtro "
                            "TEXT)"),
             QStringLiteral("INSERT INTO sincrobd VALUES (1, 'articulos', 'Codigo', 0, '''', 'MASTER', 'NODO', NULL)"),
             QStringLiteral("CREATE TABLE puestos (IdPuesto TINYINT UNSIGNED NOT NULL PRIMARY KEY, Nombre VARCHAR(40), "
                            "IP_NODO VARCHAR(60), NombreBD VARCHAR(64))"),
             QStringLiteral("INSERT INTO puestos VALUES (1, 'NODO', '%1', '%2')")
                 .arg(zbt::bench::Env("ZBT_DB_HOST", "127.0.0.1"), kNodo)};
}

// Both sides as before a run: the master's new rows and changed rows, the
// node holding the changed rows as they were synchronised.
bool Reponer(ZbtADO& master, ZbtADO& nodo) {
  const QString filas = QStringLiteral(
      "INSERT INTO articulos (Codigo, Nombre, Nota, Momento, Precio, Existencia, Sinc, IdSinc) SELECT CONCAT('%1', seq), "
      "CONCAT('Articulo ''%1'' ', seq, ' {X} [X]; --'), IF(seq MOD 3 = 0, NULL, CONCAT('nota\r\n', seq)), "
      "'2026-06-30 17:45:12' - INTERVAL seq MINUTE, seq * 1.2345, seq MOD 500, '%2', %3 FROM seq_1_to_%4");
  const QStringList m = {QStringLiteral("DELETE FROM articulos"),
                         filas.arg(QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("''")).arg(kFilas),
                         filas.arg(QStringLiteral("M"), QStringLiteral("M"), QStringLiteral("CONCAT('M', seq)")).arg(kFilas)};
  const QStringList n = {QStringLiteral("DELETE FROM articulos"),
                         filas.arg(QStringLiteral("M"), QStringLiteral("S"), QStringLiteral("CONCAT('M', seq)")).arg(kFilas),
                         QStringLiteral("UPDATE articulos SET Nombre = 'viejo', Precio = 0, Sinc = 'Z'")};
  for (const QString& s : m)
    if (!master.ExecuteSQL(s)) return false;
  for (const QString& s : n)
    if (!nodo.ExecuteSQL(s)) return false;
  return true;
}

// The writes and markings a run makes, one script per side.
bool Guiones(ZbtADO& master, const QString& escrituras, const QString& marcas) {
  const auto rs = master.OpenRS(QStringLiteral("SELECT * FROM articulos WHERE Sinc IN ('N', 'M')"));
  if (!rs) return false;
  TablaSincro t;
  t.nombre = QStringLiteral("articulos");
  t.llave = QStringLiteral("Codigo");
  t.idxLlave = 0;
  t.idxSinc = rs->fieldIndex(QStringLiteral("Sinc"));
  t.idxIdSinc = rs->fieldIndex(QStringLiteral("IdSinc"));
  QFile e(escrituras), m(marcas);
  if (!e.open(QIODevice::WriteOnly) || !m.open(QIODevice::WriteOnly)) return false;
  for (auto& fila : eachRow(*rs)) {
    e.write((SentenciaEscritura(t, fila) + QStringLiteral(";\n")).toUtf8());
    m.write((SentenciaMarca(t, fila) + QStringLiteral(";\n")).toUtf8());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Nobody at the keyboard: the confirmation is accepted.
  zbt::bench::Arranque inicio(argc, argv, zbt::ui::Answer::Yes);
  ZbtADO master, nodo;
  zbt::ado::ConexionPtr cnMaster, cnNodo;
  if (!zbt::bench::Preparar(nodo, cnNodo, kNodo, Tabla()) || !zbt::bench::Preparar(master, cnMaster, kMaster, Master()))
    return 1;
  const auto sesion = std::make_shared<Sesion>(&master);
  sesion->UsuarioActivo = QStringLiteral("root");
  sesion->NivelUsuario = 5;
  QTemporaryDir carpeta;
  const QString escrituras = carpeta.filePath(QStringLiteral("escrituras.sql"));
  const QString marcas = carpeta.filePath(QStringLiteral("marcas.sql"));

  std::vector<double> corrida, cliente;
  for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
    if (!Reponer(master, nodo)) return 2;
    {
      cSincro s(sesion);
      s.ListarNodos();
      QElapsedTimer t;
      t.start();
      s.BuscarCambios(QStringLiteral("CAMBIOS"), 0);
      corrida.push_back(Ms(t));
    }
    const QVariant quedan = master.Formula(QStringLiteral("SELECT COUNT(*) FROM articulos WHERE Sinc <> 'S'"));
    const QVariant llegaron = nodo.Formula(QStringLiteral("SELECT COUNT(*) FROM articulos WHERE Nombre <> 'viejo'"));
    if (quedan.toInt() != 0 || llegaron.toInt() != 2 * kFilas) {
      std::fprintf(stderr, "run left %d rows unmarked, %d arrived\n", quedan.toInt(), llegaron.toInt());
      return 3;
    }

    if (!Reponer(master, nodo) || !Guiones(master, escrituras, marcas)) return 2;
    cliente.push_back(zbt::bench::Cliente(kNodo, {}, escrituras) + zbt::bench::Cliente(kMaster, {}, marcas));
    const QVariant quedanCliente = master.Formula(QStringLiteral("SELECT COUNT(*) FROM articulos WHERE Sinc <> 'S'"));
    if (quedanCliente.toInt() != 0) return 4;
  }
  master.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(kMaster));
  master.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(kNodo));

  const double r = Mediana(corrida) / Mediana(cliente);
  std::printf("rows: %d new, %d changed\n", kFilas, kFilas);
  std::printf("run_median: %.1f ms\n", Mediana(corrida));
  std::printf("client_median: %.1f ms\n", Mediana(cliente));
  std::printf("ratio: %.2f\n", r);
  return r <= 1.5 ? 0 : 5;
}
