#pragma once
// Object members of the model are created empty the first time they are read
// while empty, and may be replaced (or emptied) by their holder.
#include <memory>

namespace zbt::report {

template <class T>
std::shared_ptr<T> crearSiFalta(std::shared_ptr<T>& miembro) {
  if (!miembro) miembro = std::make_shared<T>();
  return miembro;
}

}  // namespace zbt::report
