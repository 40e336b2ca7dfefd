// Timings of the in-memory recordset on a table shaped like the program's
// item and product lists: 20 fields (integers, amounts, dates, texts, a
// flag), filled the way the data environment fills it (text protocol
// values). Prints its figures last, one per line.
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/recordset/Recordset.h"

using namespace zbt::recordset;

namespace {

// Builds synthetic tables in memory and times filling, filtering, searching, sorting, cloning and
// copying them, with no server involved. Rows are generated as text cells and handed over as
// pointers and lengths, the shape in which a database client delivers them. A 200,000-row table
// gives the build time and memory figures, and a separate 100,000-row one serves the operations.
// Resident memory is read from the Linux process files, before and after the large build.
long rssBytes() {
  QFile f(QStringLiteral("/proc/self/statm"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> parts = f.readAll().split(' ');
  // The second number in statm is the resident size in pages, counted here as 4,096 bytes each. An
  // unreadable file gives 0.
  return parts.size() > 1 ? parts[1].toLong() * 4096 : 0;
}

// The order is a contract with build, which fills cells by position: cells[12] is CodProducto,
// cells[17] is Nota.
const struct { const char* name; int type; } kFields[] = {
    {"IdItem", adInteger},      {"IdDoc", adInteger},       {"Linea", adSmallInt},     {"Puesto", adInteger},
    {"Llave", adBigInt},        {"Cantidad", adNumeric},    {"Precio", adNumeric},     {"Descuento", adNumeric},
    {"Total", adNumeric},       {"Fecha", adDBTimeStamp},   {"Modificado", adDBTimeStamp}, {"Vence", adDBDate},
    {"CodProducto", adVarChar}, {"Nombre", adVarChar},      {"Unidad", adVarChar},     {"Categoria", adVarChar},
    {"Tercero", adVarChar},     {"Nota", adVarChar},        {"Usuario", adVarChar},    {"Activo", adBoolean},
};
// Must match the number of entries in kFields, as it sizes the arrays passed to addRaw.
constexpr int kFieldCount = 20;

// build picks words with % 16, so the list must keep at least 16 entries.
const char* kWords[] = {"TORNILLO", "TUERCA", "ARANDELA", "CLAVO", "BROCA", "LIJA", "PINTURA", "CABLE",
                        "TUBO", "CODO", "VALVULA", "CINTA", "MARTILLO", "SIERRA", "TALADRO", "PEGANTE"};

struct Bench {
  RecordsetPtr rs;
  double rawBytesPerRow = 0;
};

Bench build(int rows) {
  Bench b;
  b.rs = Recordset::create();
  for (const auto& f : kFields) b.rs->appendField(QString::fromLatin1(f.name), f.type, 60);
  b.rs->open();
  RowAppender appender(*b.rs);
  appender.reserve(rows);
  std::vector<std::string> cells(kFieldCount);
  const char* values[kFieldCount];
  unsigned long lengths[kFieldCount];
  double raw = 0;
  for (int r = 0; r < rows; ++r) {
    // Multiplying scatters consecutive rows, wrapping at 32 bits, and gives the same data on every
    // run. Row 1 gets 2654435761, whose remainder by 50,000 is 35,761, hence the code P135761.
    const unsigned h = unsigned(r) * 2654435761u;
    cells[0] = std::to_string(r + 1);
    cells[1] = std::to_string(r / 7 + 1000);
    cells[2] = std::to_string(r % 7 + 1);
    cells[3] = std::to_string(h % 12);
    // Starts beyond the signed 32-bit range, so the field has to be adBigInt.
    cells[4] = std::to_string(4000000000LL + r);
    cells[5] = std::to_string(h % 100) + ".00";
    cells[6] = std::to_string(h % 90000 + 100) + "." + std::to_string(h % 100);
    cells[7] = "0.00";
    cells[8] = std::to_string((h % 100) * (h % 90000 + 100)) + ".50";
    cells[9] = "2025-" + std::to_string(h % 12 + 10).substr(0, 2) + "-1" + std::to_string(h % 9) + " 10:2" + std::to_string(h % 10) + ":00";
    cells[9] = "2025-0" + std::to_string(h % 9 + 1) + "-1" + std::to_string(h % 9) + " 10:2" + std::to_string(h % 10) + ":00";
    cells[10] = cells[9];
    // Days run from 20 to 27, valid in every month; row 1 gets 2026-08-21.
    cells[11] = "2026-0" + std::to_string(h % 9 + 1) + "-2" + std::to_string(h % 8);
    cells[12] = "P" + std::to_string(100000 + h % 50000);
    cells[13] = std::string(kWords[h % 16]) + " " + kWords[(h >> 4) % 16] + " " + std::to_string(h % 1000) + " MM";
    cells[14] = "UND";
    cells[15] = kWords[(h >> 8) % 16];
    cells[16] = std::to_string(800000000 + h % 1000000) + "-" + std::to_string(h % 10);
    cells[17] = (h % 5 == 0) ? "ENTREGA URGENTE EN BODEGA PRINCIPAL" : "";
    cells[18] = (h % 3 == 0) ? "ROOT" : "CAJERO1";
    cells[19] = (h % 4) ? "1" : "0";
    for (int i = 0; i < kFieldCount; ++i) {
      // Taken again for each row, because assigning a cell may move its buffer.
      values[i] = cells[i].data();
      lengths[i] = (unsigned long)cells[i].size();
      raw += double(cells[i].size());
    }
    // Has to follow the loop above, which would set the pointer again. A null pointer differs from
    // the empty text that other rows carry in Nota.
    if (r % 11 == 0) values[17] = nullptr;  // some Nulls
    appender.addRaw(values, lengths);
  }
  appender.finish();
  b.rawBytesPerRow = raw / rows;
  return b;
}

template <typename F>
double timeMs(F&& f, int repeat = 5) {
  // Keeps the fastest run. Whatever f leaves behind is still there for the next repeat, so callers
  // that need a reset pass 1 and loop themselves.
  double best = 1e18;
  for (int i = 0; i < repeat; ++i) {
    QElapsedTimer t;
    t.start();
    f();
    best = std::min(best, double(t.nsecsElapsed()) / 1e6);
  }
  return best;
}

}  // namespace

int main() {
  const long before = rssBytes();
  QElapsedTimer t;
  t.start();
  Bench big = build(200000);
  const double buildMs = double(t.nsecsElapsed()) / 1e6;
  const long after = rssBytes();
  const double bytesPerRow = double(big.rs->memoryUsage()) / 200000.0;
  const double rssPerRow = double(after - before) / 200000.0;

  // The large table stays alive beside this one, but its memory figures are already taken.
  Bench b = build(100000);
  Recordset& rs = *b.rs;
  qint64 kept = 0;
  double filterMs = 1e18;
  for (int i = 0; i < 5; ++i) {
    filterMs = std::min(filterMs, timeMs([&] {
      rs.setFilter(QStringLiteral("Nombre LIKE '*CLAVO*' AND Precio > 500"));
    }, 1));
    // Counted while the filter is on; clearing it afterwards, outside the timing, makes the next
    // round test all rows again.
    kept = rs.recordCount();
    rs.setFilter(QString());
  }
  const double findMs = timeMs([&] {
    // Puts every repeat back at the start, since the search before it has moved the cursor. Codes
    // end at P149999, so nothing can match.
    rs.moveFirst();
    rs.find(QStringLiteral("CodProducto = 'P199999'"));  // no such code: a full pass
  });
  double sortMs = 1e18;
  for (int i = 0; i < 3; ++i) {
    sortMs = std::min(sortMs, timeMs([&] { rs.setSort(QStringLiteral("Categoria, Total DESC")); }, 1));
    // Restores the unsorted order, so that no round is handed rows already in sequence.
    rs.setSort(QString());
  }
  RecordsetPtr clone;
  const double cloneMs = timeMs([&] { clone = rs.clone(); });
  // Each assignment also releases the recordset held before, so that cost is part of the time.
  const double copyMs = timeMs([&] { clone = rs.copy(); }, 2);

  std::printf("rows kept by the filter: %lld of 100000\n", (long long)kept);
  std::printf("build_200000x20: %.1f ms\n", buildMs);
  std::printf("raw_text_bytes_per_row: %.1f bytes\n", b.rawBytesPerRow);
  std::printf("memory_per_row: %.1f bytes\n", bytesPerRow);
  std::printf("rss_per_row: %.1f bytes\n", rssPerRow);
  std::printf("filter_like_100000: %.2f ms\n", filterMs);
  std::printf("find_from_first_100000: %.2f ms\n", findMs);
  std::printf("sort_two_keys_100000: %.2f ms\n", sortMs);
  std::printf("clone_100000: %.3f ms\n", cloneMs);
  std::printf("deep_copy_100000: %.1f ms\n", copyMs);
  return 0;
}
