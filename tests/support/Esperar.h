#pragma once
// Waiting for what the code under test does on its own time (a timer's
// poll, a port's bytes, a window closing), the events turning meanwhile.
// The wait ends as soon as it holds; its limit only stops a test that would
// hang, so it is as long as a loaded machine of two cores may take: a
// verdict never rests on the machine's speed. Use it with ASSERT_TRUE or
// EXPECT_TRUE: Qt's QTRY_ macros end a GoogleTest case silently when their
// time runs out.
#include <QTest>

namespace zbt::test {

inline constexpr int kEsperaMs = 60000;

template <class Hecho>
bool Esperar(Hecho hecho, int ms = kEsperaMs) {
  return QTest::qWaitFor(hecho, ms);
}

}  // namespace zbt::test
