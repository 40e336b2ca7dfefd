// Transfer of a container of 300 SB documents of 40 items each into TR
// entries: the first run (every header, link and item made) beside the same
// reads and writes piped through the mariadb client in the same run, and an
// unchanged rerun (every document read and compared, nothing written) beside
// the first. The company is a new one made by the program's own routine.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryFile>

#include <cstdio>

#include "ZerbatSQL/containers/SentenciasTraslado.h"
#include "ZerbatSQL/containers/cContenedor.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/general/ReglasRegistro.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "bench/support/Arranque.h"
#include "bench/support/EmpresaBench.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtBasic/ZbtParametros.h"

using zbt::ado::ValorSQL;
using zbt::ado::ZbtADO;
using zbt::bench::Env;
using zbt::bench::Ms;

namespace {

// 300 documents of 40 items make the 12,000 rows that main expects after a transfer. kItems is
// also the number of products inserted, so each document holds each product once.
constexpr int kDocumentos = 300;
constexpr int kItems = 40;
constexpr int kVueltas = 3;

// The order matters to a reader following the keys: workstation 1 is the container's PtoDestino,
// CLI is the third party of the documents, and item i points at product i. SB-1-1 is product
// P00001, quantity 1 + 1 MOD 9 = 2, at 1.25 + 0.01 = 1.26.
const QStringList kDatos{
    QStringLiteral("INSERT INTO puestos (IdPuesto, Nombre, Sucursal) VALUES (1, 'DESTINO', 1)"),
    QStringLiteral("INSERT INTO terceros (IdTercero, Nombre, Codigo) VALUES ('CLI', 'Cliente', 'CL')"),
    QStringLiteral("INSERT INTO productos (IdProd, NomProd) SELECT CONCAT('P', LPAD(seq, 5, '0')), CONCAT('Producto ', seq) FROM seq_1_to_%1")
        .arg(kItems),
    QStringLiteral("INSERT INTO contenedores (Salida, Fecha, Tipo, TasaCambio, VrCmCub, PtoDestino) VALUES ('B-1', NOW(), "
                   "'COMPLETO', 3000, 0.0005, 1)"),
    QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Fecha, CodTercero, Contenedor, Puesto, "
                   "Orden) SELECT CONCAT('SB-', seq), 'SB', seq, NOW(), 'CLI', 'B-1', 0, seq FROM seq_1_to_%1")
        .arg(kDocumentos),
    QStringLiteral("INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, UndEmp, CostoUS, M1, M2, M3, "
                   "VrCM) SELECT CONCAT('SB-', d.seq, '-', i.seq), CONCAT('SB-', d.seq), i.seq, CONCAT('P', LPAD(i.seq, 5, "
                   "'0')), 1 + i.seq MOD 9, 6, 1.25 + i.seq / 100, 20, 30, 40, 0.0004 FROM seq_1_to_%1 d JOIN seq_1_to_%2 i")
        .arg(kDocumentos)
        .arg(kItems),
};

// Empties what a transfer makes but leaves the counters in consecutivos alone, so drawn numbers
// keep rising from round to round. The client's script uses fixed BX- ids and fixed item numbers,
// so it needs these tables empty each time it is replayed.
const QStringList kReponer{
    QStringLiteral("DELETE FROM itemsentradas"), QStringLiteral("DELETE FROM documentosentrada"),
    QStringLiteral("DELETE FROM traslados"), QStringLiteral("DELETE FROM documentos"),
};

// The reads and writes of the first run, document by document, as one script
// for the client: the SB items and link read, an id drawn and registered,
// the item numbers drawn, then number, header number, header, link and items
// in one transaction.
QString GuionCliente(ZbtADO& ed, Sesion& sesion) {
  QStringList s;
  ZbtVistas& catalogo = VistasApp(sesion);
  const QString conte = ValorSQL(QStringLiteral("B-1"));
  for (int d = 1; d <= kDocumentos; ++d) {
    // The SB- ids must match those kDatos builds from the sequence. The BX- ids are made up here
    // because the script is written before anything runs and cannot use an id the server hands
    // out.
    const QString idSal = QStringLiteral("SB-%1").arg(d), idEnt = QStringLiteral("BX-%1").arg(d);
    const QString sal = ValorSQL(idSal), ent = ValorSQL(idEnt);
    // The view's three parameters have to be set before GenerarSQL, and StrSQL read after it, for
    // the text to belong to this document.
    ZbtVistaPtr vista = catalogo.IdSql(ed, QStringLiteral("07ItemsSalSB_TR"));
    vista->ObtenerParametro(QStringLiteral("Conte"))->setValor(QStringLiteral("B-1"));
    vista->ObtenerParametro(QStringLiteral("IdDocSal"))->setValor(idSal);
    vista->ObtenerParametro(QStringLiteral("IdDocEnt"))->setValor(idEnt);
    catalogo.GenerarSQL(ed, vista);
    // The text is embedded in InsertarItems further down and also joined with semicolons at the
    // end, so its own closing semicolon has to go.
    QString sql = vista->StrSQL.trimmed();
    if (sql.endsWith(QLatin1Char(';'))) sql.chop(1);
    // chopped(1) drops the last character of the statements that bring their own terminator, since
    // the join at the end adds one to each.
    s << SentenciasTraslado::ItemsSalida(sal) << SentenciasTraslado::Enlace(sal).chopped(1) << sql
      << QStringLiteral("BEGIN")
      << QStringLiteral("UPDATE consecutivos SET Consecutivo = Consecutivo + 1 WHERE Tabla = 'Documentos'")
      << QStringLiteral("SELECT Consecutivo FROM consecutivos WHERE Tabla = 'Documentos'")
      << QStringLiteral("INSERT INTO documentos (IdDocumento) VALUES (%1)").arg(ent) << QStringLiteral("COMMIT")
      << QStringLiteral("UPDATE consecutivos SET Consecutivo = LAST_INSERT_ID(IFNULL(Consecutivo, 0) + %1) WHERE "
                        "tabla = 'itemsentradas'")
             .arg(kItems)
      << QStringLiteral("BEGIN") << SentenciaNuevoIdTD(QStringLiteral("TR"), 1)
      << QStringLiteral("UPDATE consecutivos SET Consecutivo = LAST_INSERT_ID(IFNULL(Consecutivo, 0) + 1) WHERE "
                        "tabla = 'documentosentrada'")
      << SentenciasTraslado::Encabezado(ValorSQL(QString::number(d)), QStringLiteral("'2024/03/10'"), ValorSQL("CLI"),
                                        ValorSQL(QStringLiteral("2403")), 1, ent, sal, conte, ValorSQL("2024"), d)
             .chopped(1)
      << SentenciasTraslado::NuevoEnlace(ent, sal, 1, 0).chopped(1)
      << SentenciasTraslado::InsertarItems(false, sql, ent, (d - 1) * kItems + 1) << QStringLiteral("COMMIT");
  }
  // join puts separators only between statements, so the last COMMIT needs its terminator added.
  return s.join(QStringLiteral(";\n")) + QStringLiteral(";\n");
}

// Times one whole transfer, from constructing the container to closing its log. The outcome is not
// returned: main finds out by counting the items made.
double Trasladar(ZbtADO& ed, Sesion& sesion) {
  QElapsedTimer t;
  t.start();
  cContenedor k;
  k.ED = &ed;
  k.setSesion(&sesion);
  k.setIdConte(QStringLiteral("B-1"));
  k.IniciarLog();
  QString tipo = QStringLiteral("TR");
  bool cancelar = false;
  zbt::recordset::RecordsetPtr huerfanos;
  k.Trasladar(tipo, cancelar, huerfanos);
  k.FinalizarLog(false);
  return Ms(t);
}

}  // namespace

int main(int argc, char** argv) {
  zbt::bench::Arranque inicio(argc, argv, zbt::ui::Answer::Ok);
  const QString base = QStringLiteral("zbt_bench_traslado");
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!ed.AbrirCN(cn, 3, Env("ZBT_DB_HOST", "127.0.0.1"), {}, Env("ZBT_DB_USER", "root"), Env("ZBT_DB_PASSWORD"),
                  Env("ZBT_DB_PORT", "3306")))
    return 1;
  if (!zbt::bench::EmpresaNueva(ed, base, OpcionesEmpresa{}, kDatos)) return 1;
  Sesion& sesion = IniciarSesion(&ed);
  sesion.UsuarioActivo = QStringLiteral("root");
  sesion.NivelUsuario = 5;
  sesion.CajaActiva = 1;
  sesion.MesActivo = QStringLiteral("2403");
  sesion.PeriodoActivo = QStringLiteral("2024");
  sesion.FechaPrograma = QDate(2024, 3, 10);
  sesion.PrefijoDocumentos = QStringLiteral("1");

  QTemporaryFile guion;
  if (!guion.open()) return 1;
  // Written once, after the session's period is set and before any timing, so building the SQL is
  // not charged to either side.
  guion.write(GuionCliente(ed, sesion).toUtf8());
  // The client is a separate process that opens the file by name, and would miss anything still in
  // this object's buffer.
  guion.flush();
  int fallos = 0;
  for (int vuelta = 1; vuelta <= kVueltas; ++vuelta) {
    if (!zbt::bench::Ejecutar(ed, kReponer)) return 2;
    const double cliente = zbt::bench::Cliente(base, {}, guion.fileName());
    // Clears what the client has just written, so that the program's first transfer also has to
    // make everything.
    if (!zbt::bench::Ejecutar(ed, kReponer)) return 2;
    const double primera = Trasladar(ed, sesion);
    // A transfer that stopped early would look fast, so the round counts only if all 300 * 40 =
    // 12,000 items are there.
    const QString hechos = ed.ObtenerDato(QStringLiteral("SELECT COUNT(*) n FROM itemsentradas"), {}, {}, QStringLiteral("n"),
                                          QStringLiteral("'"), QString()).toString();
    if (hechos != QString::number(kDocumentos * kItems)) {
      std::fprintf(stderr, "items made: %s\n", qPrintable(hechos));
      return 3;
    }
    // No reset before this one: it must find the entries of the first transfer in place to measure
    // a rerun.
    const double otra = Trasladar(ed, sesion);
    const double r1 = primera / cliente, r2 = otra / primera;
    std::printf("run %d: first %.0f ms, client %.0f ms, ratio %.2f; rerun %.0f ms, ratio %.2f\n", vuelta, primera, cliente,
                r1, otra, r2);
    // Each round is judged by itself, with no median. With the client at 2500 ms, a first run of
    // 3000 ms gives 1.20 and passes; a rerun of 450 ms gives 0.15 and passes, while 700 ms gives
    // 0.23 and fails the round. One failed round is enough for exit code 5.
    if (r1 > 1.5 || r2 > 0.2) ++fallos;
  }
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(base));
  return fallos == 0 ? 0 : 5;
}
