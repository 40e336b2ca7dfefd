// Costing and regeneration of a container of 20,000 EM items (100 entry
// documents of 200 items, 2,000 products), each timed from the load of the
// container to the end of its transaction, beside the same statements piped
// through the mariadb client in one run (its own start included; SELECT 1
// gives the start alone). Before every timed run the items and products are
// put back untimed, so both sides write the same changes.
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ZerbatSQL/containers/SentenciasContenedor.h"
#include "ZerbatSQL/containers/cContenedor.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "bench/support/Arranque.h"
#include "bench/support/ServidorBench.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "platform/ui/DialogService.h"

using zbt::ado::ZbtADO;
using zbt::bench::Mediana;
using zbt::bench::Ms;

namespace {

// These two sizes fill the seq_1_to_N tables in kTablas and the item count printed at the end, so
// the data grows or shrinks with them. The 2,000 products do not follow: that figure stands in the
// product INSERT and again in the MOD 2000 of the item INSERT, and the two must change together or
// items will name products that do not exist.
constexpr int kDocumentos = 100;
constexpr int kItemsPorDocumento = 200;
constexpr int kVueltas = 5;


// Run in order by Preparar: the drop comes first so that a rerun starts clean, and the rows come
// after their tables. In the item INSERT %1 is the documents and %2, used twice, the items per
// document. EM-1-1 gets product (1*200 + 1) MOD 2000 + 1 = 202, so P00202, in packs of 6*(1+1) =
// 12 and measuring 21 x 31 x 40. Ten consecutive documents cover the 2,000 products once, so each
// product ends up in ten documents. The seq_ tables need MariaDB's Sequence engine.
const QStringList kTablas{
    QStringLiteral("DROP TABLE IF EXISTS contenedores, documentosentrada, itemsentradas, productos, transacciones, diario, "
                   "permisos_especiales"),
    QStringLiteral("CREATE TABLE contenedores (Salida VARCHAR(12) NOT NULL PRIMARY KEY, Fecha DATETIME, Tipo VARCHAR(20) "
                   "DEFAULT '', Aprobado TINYINT(1) DEFAULT 0, Facturado TINYINT(1) DEFAULT 0, AfectoCosto TINYINT(1) "
                   "DEFAULT 0, TasaCambio DECIMAL(19,4) DEFAULT 1, VrCmCub DECIMAL(19,4) DEFAULT 0, PtoDestino TINYINT "
                   "UNSIGNED) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"),
    QStringLiteral("CREATE TABLE documentosentrada (IdDocEnt VARCHAR(15) NOT NULL PRIMARY KEY, TipoDocumento VARCHAR(2) "
                   "NOT NULL DEFAULT '', NumeroDoc VARCHAR(15) NOT NULL DEFAULT '', Fecha DATETIME, CodTercero VARCHAR(20) "
                   "NOT NULL DEFAULT '', Contenedor VARCHAR(12) DEFAULT '', DocumentoOrigen VARCHAR(15) DEFAULT '', "
                   "TasaCambio DECIMAL(19,6) DEFAULT 1, KEY Contenedor (Contenedor)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"),
    QStringLiteral("CREATE TABLE itemsentradas (IdEntrada VARCHAR(30) NOT NULL PRIMARY KEY, DocRelacionado VARCHAR(15) NOT "
                   "NULL DEFAULT '', CodProducto VARCHAR(15), Cant DECIMAL(15,4) DEFAULT 0, ValorUnit DECIMAL(19,4) DEFAULT "
                   "0, CostoFL DECIMAL(19,7) DEFAULT 0, CostoUS DECIMAL(19,10), AfectoCosto TINYINT(1) DEFAULT 0, CantCajas "
                   "DECIMAL(12,2) DEFAULT 0, UndEmp DECIMAL(12,4) DEFAULT 1, M1 DOUBLE(9,2) DEFAULT 0, M2 DOUBLE(9,2) "
                   "DEFAULT 0, M3 DOUBLE(9,2) DEFAULT 0, KEY DocRelacionado (DocRelacionado), KEY CodProducto "
                   "(CodProducto)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"),
    QStringLiteral("CREATE TABLE productos (IdProd VARCHAR(15) NOT NULL PRIMARY KEY, PaisOrigen VARCHAR(40) DEFAULT '', "
                   "UndEmpaque INT(10) DEFAULT 0, Med1 DOUBLE(7,2) DEFAULT 0, Med2 DOUBLE(7,2) DEFAULT 0, Med3 DOUBLE(7,2) "
                   "DEFAULT 0) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"),
    QStringLiteral("CREATE TABLE transacciones (IdTransaccion VARCHAR(30) NOT NULL PRIMARY KEY, TipoComprobante VARCHAR(2) "
                   "NOT NULL DEFAULT '') ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"),
    QStringLiteral("CREATE TABLE diario (Asiento VARCHAR(40) NOT NULL PRIMARY KEY, CodTransaccion VARCHAR(30) NOT NULL, "
                   "Cuenta VARCHAR(12) NOT NULL DEFAULT '', Debito DECIMAL(19,4) NOT NULL DEFAULT 0, Cambio DECIMAL(19,6) "
                   "NOT NULL DEFAULT 1, Conte VARCHAR(12) DEFAULT '', KEY Conte (Conte)) ENGINE=InnoDB DEFAULT "
                   "CHARSET=utf8mb4"),
    QStringLiteral("CREATE TABLE permisos_especiales (Codigo VARCHAR(10) NOT NULL PRIMARY KEY, NivelReq TINYINT DEFAULT 5, "
                   "Descripcion VARCHAR(60), UsuariosPermitidos VARCHAR(255) DEFAULT '', Accion VARCHAR(20), "
                   "RegistrarEvento TINYINT(1) DEFAULT 0) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"),
    QStringLiteral("INSERT INTO contenedores (Salida, Fecha, Tipo) VALUES ('B-1', NOW(), 'COMPLETO')"),
    QStringLiteral("INSERT INTO productos (IdProd) SELECT CONCAT('P', LPAD(seq, 5, '0')) FROM seq_1_to_2000"),
    QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Fecha, CodTercero, Contenedor, "
                   "DocumentoOrigen, TasaCambio) SELECT CONCAT('FC-', seq), 'FC', seq, NOW(), 'PROV', '', '', 3100 FROM "
                   "seq_1_to_%1")
        .arg(kDocumentos),
    QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Fecha, CodTercero, Contenedor, "
                   "DocumentoOrigen, TasaCambio) SELECT CONCAT('EM-', seq), 'EM', seq, NOW(), 'CLI', 'B-1', "
                   "CONCAT('FC-', seq), 3000 FROM seq_1_to_%1")
        .arg(kDocumentos),
    QStringLiteral("INSERT INTO itemsentradas (IdEntrada, DocRelacionado, CodProducto, CantCajas, UndEmp, CostoUS, M1, M2, "
                   "M3) SELECT CONCAT('EM-', d.seq, '-', i.seq), CONCAT('EM-', d.seq), CONCAT('P', LPAD((d.seq * %2 + "
                   "i.seq) MOD 2000 + 1, 5, '0')), 1 + i.seq MOD 9, 6 * (1 + i.seq MOD 4), 1.25 + i.seq / 100, 20 + i.seq "
                   "MOD 30, 30 + d.seq MOD 20, 40 FROM seq_1_to_%1 d JOIN seq_1_to_%2 i")
        .arg(kDocumentos)
        .arg(kItemsPorDocumento),
    QStringLiteral("INSERT INTO transacciones VALUES ('GC-1', 'GC')"),
    QStringLiteral("INSERT INTO diario (Asiento, CodTransaccion, Cuenta, Debito, Cambio, Conte) VALUES "
                   "('GC-1-1', 'GC-1', '620550', 1234567.89, 1, 'B-1')"),
};

// Back to the state before a run, untimed.
const QStringList kReponer{
    QStringLiteral("UPDATE contenedores SET AfectoCosto = 0, VrCmCub = 0"),
    QStringLiteral("UPDATE itemsentradas SET CostoFL = 0, Cant = 0, ValorUnit = 0"),
    QStringLiteral("UPDATE productos SET UndEmpaque = 0, Med1 = 0, Med2 = 0, Med3 = 0"),
    QStringLiteral("UPDATE documentosentrada SET CodTercero = 'CLI', TasaCambio = 3000 WHERE TipoDocumento = 'EM'"),
};

// Stops at the first statement that fails and returns false, and main then gives up, since a run
// timed on half-restored rows would not write the same changes as the others.
bool Reponer(ZbtADO& ed) {
  for (const QString& s : kReponer)
    if (!ed.ExecuteSQL(s)) return false;
  return true;
}

}  // namespace

// The exit code tells where it ended: 1 for the setup, 2 for putting the rows back, 3 for the
// costing, 4 for the regeneration, 5 when a ratio is over its limit and 0 when both are within it.
int main(int argc, char** argv) {
  // Nobody at the keyboard: every question is accepted.
  zbt::bench::Arranque inicio(argc, argv, zbt::ui::Answer::Yes);
  const QString base = QStringLiteral("zbt_bench_containers");
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!zbt::bench::Preparar(ed, cn, base, kTablas)) return 1;
  Sesion sesion(&ed);
  sesion.UsuarioActivo = QStringLiteral("root");
  sesion.NivelUsuario = 5;

  // The container key as an SQL literal for the statement builders; setIdConte below takes the
  // bare key instead.
  const QString conte = zbt::ado::ValorSQL(QStringLiteral("B-1"));
  // Both client scripts begin with this load, because the program's times also include loading the
  // container.
  const QString carga = SentenciasContenedor::Carga(conte, true);
  std::vector<double> costeo, costeoCliente, regenera, regeneraCliente;
  // Lives outside the block below because the cContenedor that works out the value is gone by the
  // time the client's statements are built from it.
  QString vrCmCub;
  for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
    if (!Reponer(ed)) return 2;
    QElapsedTimer t;
    // The clock starts before the object exists and is read after its block closes, so
    // construction, load, costing and destruction all count.
    t.start();
    {
      cContenedor k;
      k.ED = &ed;
      k.setSesion(&sesion);
      k.setIdConte(QStringLiteral("B-1"));
      QString numero, desc;
      k.Costear(numero, desc);
      // An empty numero means no error was reported. The costed mark is checked as well, so that a
      // call which came back without costing cannot pass for a very fast run.
      if (!numero.isEmpty() || !k.AfectoCostos()) {
        std::fprintf(stderr, "costeo: %s %s\n", qPrintable(numero), qPrintable(desc));
        return 3;
      }
      // Kept as a number in SQL form, because it is pasted into the client's costing and
      // regeneration statements; both sides then write the same rate.
      vrCmCub = zbt::ado::NumeroSQL(k.VrCmCub().toString());
    }
    costeo.push_back(Ms(t));

    // No Reponer here: the regeneration starts from what the costing has just written. The client
    // side keeps the same order, its regeneration script following its costing script without a
    // reset in between.
    t.restart();
    {
      // A new object rather than the costed one, so that the regeneration pays for its own load of
      // the container.
      cContenedor k;
      k.ED = &ed;
      k.setSesion(&sesion);
      k.setIdConte(QStringLiteral("B-1"));
      QString numero, desc;
      k.GenerarEntrada(numero, desc, false);
      if (!numero.isEmpty()) {
        std::fprintf(stderr, "regeneracion: %s %s\n", qPrintable(numero), qPrintable(desc));
        return 4;
      }
    }
    regenera.push_back(Ms(t));

    // The same statements through the client, one run each.
    if (!Reponer(ed)) return 2;
    // The load goes before BEGIN and the three updates share one transaction. They come from the
    // SentenciasContenedor builders, so a change to those builders reaches this side of the
    // comparison too.
    costeoCliente.push_back(zbt::bench::Cliente(
        base, QStringList{carga, QStringLiteral("BEGIN"), SentenciasContenedor::ItemsCosteo(false, vrCmCub, conte),
                          SentenciasContenedor::ProductosCosteo(conte),
                          SentenciasContenedor::ContenedorCosteado(vrCmCub, conte), QStringLiteral("COMMIT")}
                  .join(QStringLiteral(";\n"))));
    // The cost of one unit is its share of the box volume times the rate. For EM-1-1 that is
    // 21*31*40 = 26040, divided by 12 units = 2170, times vrCmCub; at a rate of 0.0005 it would
    // give 1.085. The closing space keeps the fragment apart from whatever text ItemsEM puts after
    // it.
    const QString asignacion = QStringLiteral("    i.CostoFL = (i.M1*i.M2*i.M3)/i.UndEmp * ") + vrCmCub + QStringLiteral(" ");
    regeneraCliente.push_back(zbt::bench::Cliente(
        base, QStringList{carga, SentenciasContenedor::DocumentosAfectados(conte), QStringLiteral("BEGIN"),
                          SentenciasContenedor::EncabezadosEM(conte), SentenciasContenedor::ItemsEM(asignacion, conte),
                          QStringLiteral("COMMIT")}
                  .join(QStringLiteral(";\n"))));
  }
  // Starts above any real time, so the first measurement replaces it. The best of three is kept
  // because other load on the machine can only lengthen a start. The figure is printed for the
  // reader and is not subtracted from the client's medians.
  double arranque = 1e18;
  for (int i = 0; i < 3; ++i) arranque = std::min(arranque, zbt::bench::Cliente(base, QStringLiteral("SELECT 1")));
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(base));

  // Program over client, so below 1 the program is the faster one. The client's time includes
  // starting its process, which favours the program slightly, and more so when the statements
  // themselves are short.
  const double rc = Mediana(costeo) / Mediana(costeoCliente);
  const double rr = Mediana(regenera) / Mediana(regeneraCliente);
  std::printf("items: %d\n", kDocumentos * kItemsPorDocumento);
  std::printf("costing_median: %.1f ms\n", Mediana(costeo));
  std::printf("client_costing_median: %.1f ms\n", Mediana(costeoCliente));
  std::printf("costing_ratio: %.2f\n", rc);
  std::printf("regeneration_median: %.1f ms\n", Mediana(regenera));
  std::printf("client_regeneration_median: %.1f ms\n", Mediana(regeneraCliente));
  std::printf("regeneration_ratio: %.2f\n", rr);
  std::printf("client_select_1_best: %.1f ms\n", arranque);
  // Both ratios must hold. 230 ms against 200 ms is 1.15 and passes; 250 ms against 200 ms is 1.25
  // and ends with 5, however good the other ratio is.
  return rc <= 1.2 && rr <= 1.2 ? 0 : 5;
}
