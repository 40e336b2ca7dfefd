// One scan at the counter over a catalogue of 100,000 products with stock at
// two points: the code looked up with the barcode step (EstaEnLista, the
// reader on) and the stock per point shown (MostrarExistencias), 300 scans of
// codes spread over the catalogue, half of them scanned as barcodes. Its
// 95th percentile beside the same statements replayed by the mariadb client
// in one session (its start-up taken off).
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <mysql.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/items/FrmItemsCT.h"
#include "bench/support/Arranque.h"
#include "bench/support/EmpresaBench.h"
#include "bench/support/RegistroServidor.h"

using zbt::ado::ZbtADO;
namespace bench = zbt::bench;

namespace {

constexpr int kProductos = 100000;
constexpr int kEscaneos = 300;
const QString kBase = QStringLiteral("zbt_bench_items");

QStringList Catalogo() {
  return {
      QStringLiteral("INSERT INTO puestos (IdPuesto, Nombre, Sucursal) VALUES (1, 'BODEGA NORTE', 1)"),
      QStringLiteral("INSERT INTO productos (IdProd, NomProd, Marca, Referencia, CodBarras, IVA, Activo) SELECT "
                     "CONCAT('P', LPAD(seq, 6, '0')), CONCAT('PRODUCTO ', seq), 'MARCA', '', CONCAT('770', LPAD(seq, 9, '0')), 1, -1 "
                     "FROM seq_1_to_%1")
          .arg(kProductos),
      QStringLiteral("INSERT INTO preciob (CodProducto, PrecioVenta01) SELECT CONCAT('P', LPAD(seq, 6, '0')), seq + 0.75 FROM "
                     "seq_1_to_%1")
          .arg(kProductos),
      QStringLiteral("INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP) SELECT p.seq, '2603', "
                     "CONCAT('P', LPAD(s.seq, 6, '0')), 10, 1 FROM seq_1_to_%1 s JOIN seq_0_to_1 p")
          .arg(kProductos),
  };
}

QString Codigo(int i) {
  const int n = 1 + (i * 7919) % kProductos;
  return i % 2 ? QStringLiteral("770%1").arg(n, 9, 10, QLatin1Char('0')) : QStringLiteral("P%1").arg(n, 6, 10, QLatin1Char('0'));
}

constexpr int kRondas = 5;

// The statements of a file the general log gave: each ends with ";" and a
// line end (a view's statement spans lines); its first line is the session's mode.
QStringList Sentencias(const QString& archivo) {
  QFile f(archivo);
  f.open(QIODevice::ReadOnly);
  QStringList lista = QString::fromUtf8(f.readAll()).split(QStringLiteral(";\n"), Qt::SkipEmptyParts);
  if (!lista.isEmpty()) lista.removeFirst();
  return lista;
}

// Milliseconds the client library takes over the statements on a connection
// of its own, blocking, every row read: the floor under any data layer.
double Libreria(const QStringList& sentencias) {
  MYSQL* m = mysql_init(nullptr);
  mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  const auto texto = [](const char* nombre, const char* defecto) { return bench::Env(nombre, defecto).toUtf8(); };
  if (!mysql_real_connect(m, texto("ZBT_DB_HOST", "127.0.0.1").constData(), texto("ZBT_DB_USER", "root").constData(),
                          texto("ZBT_DB_PASSWORD", "").constData(), kBase.toUtf8().constData(),
                          bench::Env("ZBT_DB_PORT", "3306").toUInt(), nullptr, 0)) {
    std::fprintf(stderr, "%s\n", mysql_error(m));
    mysql_close(m);
    return 0;
  }
  mysql_query(m, "SET sql_mode = 'NO_ENGINE_SUBSTITUTION,NO_BACKSLASH_ESCAPES'");
  std::vector<QByteArray> utf8;
  for (const QString& sql : sentencias) utf8.push_back(sql.toUtf8());
  QElapsedTimer t;
  t.start();
  for (const QByteArray& sql : utf8) {
    if (mysql_real_query(m, sql.constData(), static_cast<unsigned long>(sql.size())) != 0) continue;
    if (MYSQL_RES* res = mysql_store_result(m)) {
      while (mysql_fetch_row(res)) {
      }
      mysql_free_result(res);
    }
  }
  const double total = bench::Ms(t);
  mysql_close(m);
  return total;
}

// Milliseconds of processor this thread has used: beside the clock, what
// the dialog's own work costs when the machine's load stretches every wait.
double MsProcesador() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double Percentil(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
}

}  // namespace

int main(int argc, char** argv) {
  bench::Arranque arranque(argc, argv, zbt::ui::Answer::Yes);
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!bench::Preparar(ed, cn, QStringLiteral("mysql"), {}) ||
      !bench::EmpresaNueva(ed, kBase, OpcionesEmpresa{2026, false}, Catalogo()))
    return 1;
  ZbtADO registro;
  zbt::ado::ConexionPtr cnRegistro;
  bench::Preparar(registro, cnRegistro, kBase, {});
  const auto sesion = std::make_shared<Sesion>(&ed);
  sesion->MesActivo = QStringLiteral("2603");
  sesion->PuestoActivo = 0;
  FrmItemsCT d;
  d.RecibirContexto({sesion, &ed, nullptr, nullptr, nullptr});
  d.UsarLector = 1;
  const auto escaneo = [&](int i) {
    QString codigo = Codigo(i);
    if (!d.EstaEnLista(codigo)) std::fprintf(stderr, "not found: %s\n", qPrintable(codigo));
    d.MostrarExistencias(codigo);
  };
  escaneo(kEscaneos);  // the views read once, as at the dialog's first scan

  QElapsedTimer t;
  QTemporaryDir carpeta;
  const QString archivo = carpeta.filePath(QStringLiteral("escaneos.sql"));
  const long sentencias = bench::RegistrarSentencias(
      registro, archivo,
      [&] {
        for (int i = 0; i < kEscaneos; ++i) escaneo(i);
      },
      ed.ConectionID());
  const QString vacio = carpeta.filePath(QStringLiteral("vacio.sql"));
  {
    QFile f(vacio);
    f.open(QIODevice::WriteOnly);
    f.write("SELECT 1;\n");
  }
  const QStringList lista = Sentencias(archivo);

  // The dialog's scans and the same statements by the client, by the client
  // library alone and by the data environment alone, in turns, each its
  // median over the rounds: on a shared machine one pass of each says more
  // about the others' load than about the code.
  std::vector<double> ms, dialogo, cpuDialogo, cpuEntorno, cliente, libreria, entorno, escaneosEntorno;
  const qsizetype porEscaneo = std::max<qsizetype>(1, lista.size() / kEscaneos);
  for (int r = 0; r < kRondas; ++r) {
    std::vector<double> ronda;
    double cpu = MsProcesador();
    for (int i = 0; i < kEscaneos; ++i) {
      t.start();
      escaneo(i);
      ronda.push_back(bench::Ms(t));
    }
    cpuDialogo.push_back((MsProcesador() - cpu) / kEscaneos);
    dialogo.push_back(bench::Mediana(ronda));
    ms.insert(ms.end(), ronda.begin(), ronda.end());
    cliente.push_back((bench::ClienteArchivo(kBase, archivo) - bench::ClienteArchivo(kBase, vacio)) / kEscaneos);
    libreria.push_back(Libreria(lista) / kEscaneos);
    // Scan by scan too: its 95th percentile beside the dialog's says how much
    // of the dialog's tail is the machine's.
    double total = 0;
    cpu = MsProcesador();
    for (qsizetype i = 0; i < lista.size(); i += porEscaneo) {
      t.start();
      for (qsizetype j = i; j < std::min(i + porEscaneo, lista.size()); ++j) ed.OpenRS(lista[j]);
      escaneosEntorno.push_back(bench::Ms(t));
      total += escaneosEntorno.back();
    }
    entorno.push_back(total / kEscaneos);
    cpuEntorno.push_back((MsProcesador() - cpu) / kEscaneos);
  }
  const double clientePorEscaneo = bench::Mediana(cliente);

  std::printf("statements per scan: %.1f\n", double(sentencias) / kEscaneos);
  std::printf("items_escaneo_mediana: %.2f ms\n", bench::Mediana(dialogo));
  std::printf("items_escaneo_p95: %.2f ms\n", Percentil(ms, 0.95));
  std::printf("items_escaneo_cliente: %.2f ms\n", clientePorEscaneo);
  std::printf("items_escaneo_libreria: %.2f ms\n", bench::Mediana(libreria));
  std::printf("items_escaneo_entorno_datos: %.2f ms\n", bench::Mediana(entorno));
  std::printf("items_escaneo_entorno_datos_p95: %.2f ms\n", Percentil(escaneosEntorno, 0.95));
  std::printf("items_escaneo_procesador_dialogo: %.3f ms\n", bench::Mediana(cpuDialogo));
  std::printf("items_escaneo_procesador_entorno_datos: %.3f ms\n", bench::Mediana(cpuEntorno));
  std::printf("items_escaneo_mediana_sobre_cliente: %.2f x\n", bench::Mediana(dialogo) / clientePorEscaneo);
  std::printf("items_escaneo_p95_sobre_cliente: %.2f x\n", Percentil(ms, 0.95) / clientePorEscaneo);
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(kBase));
  return 0;
}
