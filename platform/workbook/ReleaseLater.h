#pragma once
// What a piece of work is done with, let go of after it has answered.
// Freeing the cells of a sheet of tens of thousands, or an index of as many
// texts, takes milliseconds the person waiting on the work would otherwise
// wait through: one thread of the library frees them behind the caller's
// back. The thread is joined when the program ends, so nothing is left half
// freed. Only plain data goes there, never an object bound to a thread (a
// QObject).
#include <memory>

#include "platform/workbook/Workbook.h"

namespace zbt::workbook {

void releaseLater(std::shared_ptr<void> held);

inline void releaseLater(std::unique_ptr<Workbook> book) {
  if (book) releaseLater(std::shared_ptr<void>(std::move(book)));
}

// A value moved out of the caller's hands.
template <typename T>
void releaseValueLater(T&& value) {
  releaseLater(std::shared_ptr<void>(std::make_shared<std::decay_t<T>>(std::forward<T>(value))));
}

}  // namespace zbt::workbook
