#pragma once
// What the benchmarks start with and measure with: the application with its
// windows offscreen and nobody at the keyboard, milliseconds off a timer, and
// the median of a run's measures.
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

#include "bench/support/DialogosBench.h"

namespace zbt::bench {

// The application of a benchmark with windows, shown offscreen, and the
// dialog service that answers every message alone (with the answer given).
// Made first thing in main and kept to its end.
class Arranque {
 public:
  Arranque(int& argc, char** argv, ui::Answer respuesta = ui::Answer::Ok)
      : app((qputenv("QT_QPA_PLATFORM", "offscreen"), argc), argv), dialogos(respuesta) {
    ui::installDialogs(&dialogos);
  }

  QApplication app;
  DialogosBench dialogos;
};

inline double Ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// The middle measure (of an even count, the upper of the two in the middle).
inline double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace zbt::bench
