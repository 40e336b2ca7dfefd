#pragma once
// A workbook a piece of work is done with, let go of after it has answered.
// Freeing the cells of a sheet of tens of thousands takes milliseconds the
// person waiting on the work would otherwise wait through: one thread of the
// library frees them behind the caller's back. The thread is joined when the
// program ends, so nothing is left half freed. Only a workbook goes there:
// plain data, bound to no thread.
#include <memory>

#include "platform/workbook/Workbook.h"

namespace zbt::workbook {

void releaseLater(std::shared_ptr<void> held);

inline void releaseLater(std::unique_ptr<Workbook> book) {
  if (book) releaseLater(std::shared_ptr<void>(std::move(book)));
}

}  // namespace zbt::workbook
