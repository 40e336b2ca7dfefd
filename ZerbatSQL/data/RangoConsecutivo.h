#pragma once
// Numbers of a named counter for a run of rows (a copied table, an imported
// sheet), drawn as one range the first time a row needs one, for the rows
// the run expects to number, so a run costs one draw of the counter and not
// one per row: each draw commits on the counter's own connection, which made
// the rows wait on the disk once each. A number drawn is used up whether or
// not its row lands, as a single draw is; numbers left when the run ends
// are never given.
#include <QString>

#include <utility>

namespace zbt::ado {
class ZbtADO;
}

class RangoConsecutivo {
 public:
  RangoConsecutivo(zbt::ado::ZbtADO& ed, QString contador) : ed_(ed), contador_(std::move(contador)) {}
  // The rows still expected to take a number (a range runs out: the next
  // draw takes what is expected then, at least one).
  void Prever(long filas) { previstos_ = filas; }
  // The next number; 0 when the counter could not be drawn (the reason is
  // left in the data environment).
  long Siguiente();

 private:
  zbt::ado::ZbtADO& ed_;
  const QString contador_;
  long previstos_ = 0;
  long siguiente_ = 0;
  long restantes_ = 0;
};
