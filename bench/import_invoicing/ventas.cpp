// The sales side of a container on a new company: a brand click (the
// availability and issued-invoice statements of one brand) over 50,000
// entry and 50,000 exit items of 100 brands, against the same statements
// through the mariadb client; and "Nueva FV" of 5,000 rows with MaxItems
// 500 (ten documents, each under its guard), against the statements it sent
// (read from the server's general log of the first run) piped through the
// client. Three runs each; EXPLAIN tells which keys the availability uses.
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include "ZerbatSQL/containers/EstadoFacturacion.h"
#include "ZerbatSQL/containers/FacturaMarca.h"
#include "ZerbatSQL/containers/SentenciasMarca.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "bench/support/Arranque.h"
#include "bench/support/EmpresaBench.h"

using zbt::bench::Mediana;
using zbt::bench::Ms;

namespace {

constexpr int kVueltas = 3;
constexpr int kClics = 20;
constexpr int kFilasFV = 5000;
constexpr int kMaxItems = 500;

const QStringList kDatos = {
    QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"),
    QStringLiteral("INSERT INTO productos (IdProd, NomProd, IVA) SELECT CONCAT('P', seq), CONCAT('Producto ', seq), 1 FROM seq_1_to_1000"),
    QStringLiteral("INSERT INTO terceros (IdTercero, Nombre) SELECT CONCAT('M', seq), CONCAT('Marca ', seq) FROM seq_1_to_100"),
    QStringLiteral("INSERT INTO terceros (IdTercero, Nombre) VALUES ('MF', 'Marca facturada')"),
    QStringLiteral("INSERT INTO productos_facturacion (IDITEM, Salida, TasaCambio, MarcaClt, CodProducto, NomProd, Marca, Referencia, "
                   "Cant, PrecioVenta) SELECT CONCAT('B-1-', seq), 'B-1', 3950, CONCAT('M', seq % 100 + 1), CONCAT('P', seq % 1000 + 1), "
                   "'Nombre', 'M', 'R', 10, 1000 + seq % 7 FROM seq_1_to_50000"),
    QStringLiteral("INSERT INTO productos_facturacion (IDITEM, Salida, TasaCambio, MarcaClt, CodProducto, NomProd, Marca, Referencia, "
                   "Cant, PrecioVenta) SELECT CONCAT('B-2-', seq), 'B-2', 3950, 'MF', CONCAT('P', seq % 1000 + 1), 'Nombre', 'M', 'R', "
                   "2.5 + seq % 3, 1000 FROM seq_1_to_5000"),
    QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Contenedor) VALUES ('E1', 'EM', '1', 'B-1'), "
                   "('E2', 'EM', '2', 'B-2')"),
    QStringLiteral("INSERT INTO itemsentradas (IdEntrada, DocRelacionado, CodProducto, Cant, IdItem) SELECT CONCAT('E-', IDITEM), "
                   "IF(Salida = 'B-1', 'E1', 'E2'), CodProducto, Cant, IDITEM FROM productos_facturacion"),
    QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, Contenedor) VALUES "
                   "('S1', 'FV', '900000', 'M1', 'B-1')"),
    QStringLiteral("INSERT INTO itemssalidas (IdSalida, DocRelacionado, CodProducto, Cant, IdEnt) SELECT CONCAT('S-', IDITEM), 'S1', "
                   "CodProducto, 4, IDITEM FROM productos_facturacion WHERE Salida = 'B-1'"),
    QStringLiteral("SET FOREIGN_KEY_CHECKS = 1"),
    QStringLiteral("ANALYZE TABLE productos_facturacion, itemsentradas, itemssalidas, documentosentrada, documentossalida"),
};

// The new documents of container B-2 undone.
const QStringList kReponer = {
    QStringLiteral("DELETE i FROM itemssalidas i JOIN documentossalida d ON d.IdDocSal = i.DocRelacionado WHERE d.Contenedor = 'B-2'"),
    QStringLiteral("DELETE FROM documentossalida WHERE Contenedor = 'B-2'"),
    QStringLiteral("DELETE FROM documentos WHERE Tabla = 'documentossalida'"),
};

QString Clic(EstadoFacturacion& e, int marca) {
  const ValoresMarca v{QStringLiteral("B-1"), QStringLiteral("M%1").arg(marca), true};
  return SentenciaDef(e, QStringLiteral("STRDISPMARCA"), v) + QStringLiteral(";\n") + SentenciaDef(e, QStringLiteral("STRFACVEN"), v) +
         QStringLiteral(";\n");
}

// The statements the first run of "Nueva FV" sent, from the general log.
bool Guion(zbt::ado::ZbtADO& ed, const QString& ruta) {
  const auto rs = ed.OpenRS(QStringLiteral("SELECT CONVERT(argument USING utf8mb4) AS s FROM mysql.general_log WHERE "
                                           "command_type = 'Query' ORDER BY event_time"),
                            1, 3);
  if (!rs) return false;
  QFile f(ruta);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write("SET sql_mode = 'NO_ENGINE_SUBSTITUTION,NO_BACKSLASH_ESCAPES';\n");
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    QString s = rs->value(QStringLiteral("s")).toString().trimmed();
    if (s.startsWith(QLatin1String("SET GLOBAL"), Qt::CaseInsensitive) || s.contains(QLatin1String("general_log"))) continue;
    while (s.endsWith(QLatin1Char(';'))) s.chop(1);
    f.write(s.toUtf8() + ";\n");
  }
  return true;
}

// "Nueva FV" of brand MF as the button writes it; the documents made.
int NuevaFV(zbt::ado::ZbtADO& ed, const Sesion& s, EstadoFacturacion& e) {
  const auto rs = ed.OpenRS(SentenciaDef(e, QStringLiteral("STRDISPMARCA"), ValoresMarca{QStringLiteral("B-2"), QStringLiteral("MF")}), 1, 3);
  if (!rs) return -1;
  QString error;
  const std::vector<ItemVenta> items = ItemsDisponibles(*rs, error);
  const DatosFactura d{QStringLiteral("FV"), QDate(2026, 1, 15), QStringLiteral("MF"), 2, 1, QStringLiteral("B-2")};
  int documentos = 0;
  for (std::size_t desde = 0; desde < items.size(); desde += kMaxItems) {
    QString numero, motivo;
    if (!EscribirFacturaMarca(ed, s, d, items, desde, std::min(items.size(), desde + kMaxItems), numero, motivo)) return -1;
    ++documentos;
  }
  return documentos;
}

}  // namespace

int main(int argc, char** argv) {
  zbt::bench::Arranque inicio(argc, argv, zbt::ui::Answer::Yes);
  const QString base = QStringLiteral("zbt_bench_ventas_marca");
  zbt::ado::ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!zbt::bench::Preparar(ed, cn, QStringLiteral("mysql"), {}) || !zbt::bench::EmpresaNueva(ed, base, {2026, false}) ||
      !zbt::bench::Ejecutar(ed, kDatos))
    return 1;
  Sesion sesion(&ed);
  sesion.UsuarioActivo = QStringLiteral("root");
  sesion.MesActivo = QStringLiteral("2601");
  sesion.SucursalActiva = 1;
  QTemporaryDir carpeta;
  EstadoFacturacion estado;

  // EXPLAIN of the availability: the keys of the two item tables.
  QStringList claves;
  if (const auto ex = ed.OpenRS(QStringLiteral("EXPLAIN ") + Clic(estado, 1).section(u';', 0, 0), 1, 3))
    for (ex->moveFirst(); !ex->eof(); ex->moveNext())
      claves << ex->value(QStringLiteral("table")).toString() + u'=' + ex->value(QStringLiteral("key")).toString();

  const QString clics = carpeta.filePath(QStringLiteral("clics.sql"));
  {
    QFile f(clics);
    if (!f.open(QIODevice::WriteOnly)) return 2;
    for (int m = 1; m <= kClics; ++m) f.write(Clic(estado, m).toUtf8());
  }
  std::vector<double> clicPrograma, clicCliente, fvPrograma, fvCliente;
  const QString guion = carpeta.filePath(QStringLiteral("nuevafv.sql"));
  for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
    QElapsedTimer t;
    t.start();
    for (int m = 1; m <= kClics; ++m) {
      const ValoresMarca v{QStringLiteral("B-1"), QStringLiteral("M%1").arg(m), true};
      const auto a = ed.OpenRS(SentenciaDef(estado, QStringLiteral("STRDISPMARCA"), v), 1, 3);
      const auto b = ed.OpenRS(SentenciaDef(estado, QStringLiteral("STRFACVEN"), v), 1, 3);
      if (!a || !b || a->recordCount() != 500) return 3;
    }
    clicPrograma.push_back(Ms(t) / kClics);
    clicCliente.push_back(zbt::bench::Cliente(base, {}, clics) / kClics);

    if (!zbt::bench::Ejecutar(ed, kReponer)) return 4;
    if (vuelta == 0 && !zbt::bench::Ejecutar(ed, {QStringLiteral("SET GLOBAL log_output = 'TABLE'"),
                                                  QStringLiteral("TRUNCATE mysql.general_log"),
                                                  QStringLiteral("SET GLOBAL general_log = 1")}))
      return 4;
    t.restart();
    const int documentos = NuevaFV(ed, sesion, estado);
    fvPrograma.push_back(Ms(t));
    if (vuelta == 0 && (!zbt::bench::Ejecutar(ed, {QStringLiteral("SET GLOBAL general_log = 0")}) || !Guion(ed, guion))) return 5;
    const long items = ed.Formula(QStringLiteral("SELECT COUNT(*) FROM itemssalidas WHERE IdSalida NOT LIKE 'S-%'")).toLongLong();
    if (documentos != kFilasFV / kMaxItems || items != kFilasFV) {
      std::fprintf(stderr, "nueva fv: %d documentos, %ld items\n", documentos, items);
      return 6;
    }
    if (!zbt::bench::Ejecutar(ed, kReponer)) return 4;
    fvCliente.push_back(zbt::bench::Cliente(base, {}, guion, {QStringLiteral("--force")}));
    if (!zbt::bench::Ejecutar(ed, kReponer)) return 4;
  }
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(base));

  const double razonClic = Mediana(clicPrograma) / Mediana(clicCliente);
  const double razonFV = Mediana(fvPrograma) / Mediana(fvCliente);
  std::printf("explain: %s\n", qPrintable(claves.join(QStringLiteral(" "))));
  for (int i = 0; i < kVueltas; ++i)
    std::printf("run_%d: brand click %.1f ms (client %.1f ms), nueva fv %.1f ms (client %.1f ms)\n", i + 1, clicPrograma[i],
                clicCliente[i], fvPrograma[i], fvCliente[i]);
  std::printf("brand_click_median: %.1f ms\n", Mediana(clicPrograma));
  std::printf("brand_click_ratio: %.2f\n", razonClic);
  std::printf("nueva_fv_median: %.1f ms\n", Mediana(fvPrograma));
  std::printf("nueva_fv_ratio: %.2f\n", razonFV);
  return razonClic <= 1.2 && razonFV <= 1.5 ? 0 : 7;
}
