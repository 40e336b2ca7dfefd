/*
 * Hands out the session values from one replaceable provider shared by the whole process.
 */
#include "libs/ZbtApp/ValoresSesion.h"

#include "platform/vb/Format.h"

namespace zbt::app {

namespace {
std::function<ValoresSesion()>& proveedor() {
  // A static inside the function is built on first use, so the provider exists whenever another
  // file first asks for it.
  static std::function<ValoresSesion()> p;
  return p;
}
}  // namespace

ValoresSesion valoresSesion() {
  if (proveedor()) return proveedor()();
  ValoresSesion v;
  v.FechaPrograma = v.FechaSesion = QDate::currentDate();
  return v;
}

void instalarValoresSesion(std::function<ValoresSesion()> p) { proveedor() = std::move(p); }

QString fechaCorta(const QDate& fecha) {
  return vb::Format(QVariant(fecha), QStringLiteral("Short Date"));
}

}  // namespace zbt::app
