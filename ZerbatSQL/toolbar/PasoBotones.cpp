/*
 * Turns what a step throws into a StepError value, which PasoBotones hands to the runStep prompt
 * and PasoSilencioso drops.
 */
#include "ZerbatSQL/toolbar/PasoBotones.h"

#include <QDebug>
#include <exception>

#include "ZerbatSQL/contexto/Programa.h"
#include "platform/ui/ErrorStep.h"
#include "platform/vb/VbError.h"

namespace {

// Returns nullopt on success; a VbError keeps its own number, other standard exceptions become
// error 5.
std::optional<zbt::ui::StepError> Correr(const std::function<void()>& paso) {
  try {
    paso();
    return std::nullopt;
  } catch (const zbt::vb::VbError& e) {
    return zbt::ui::StepError{e.number(), e.description(), {}, false};
  } catch (const std::exception& e) {
    return zbt::ui::StepError{5, QString::fromUtf8(e.what()), {}, false};
  }
}

}  // namespace

bool PasoBotones(const QString& titulo, const std::function<void()>& paso) {
  zbt::ui::StepOptions opciones;
  opciones.title = titulo;
  // The step runs inside the callback, so a retry repeats it from its start.
  const auto resultado = zbt::ui::runStep(
      [&]() { return Correr(paso); },
      opciones);
  return resultado != zbt::ui::StepResult::Aborted;
}

void PasoSilencioso(const std::function<void()>& paso) {
  if (auto error = Correr(paso); error && Programa().EnDepuracion)
    qWarning().noquote() << "Paso omitido:" << error->number << error->description;
}
