/*
 * Keeps the count in an atomic, so concurrent increments are not lost.
 */
#include "ZerbatSQL/scripts/CargasDefiniciones.h"

#include <atomic>

namespace {
std::atomic<long> cargas{0};
}

long CargasDefiniciones() { return cargas.load(); }
void ContarCargaDefinicion() { ++cargas; }
