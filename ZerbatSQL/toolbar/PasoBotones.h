#pragma once
// How the record toolbar's procedures meet a failure: each step runs under
// the one error prompt ("Ocurrio el error N: desc", Abort / Retry / Ignore)
// with the procedure's own title, or, where the procedure passes failures
// over, is simply skipped. Nothing a step raises goes past these helpers.
#include <QString>
#include <functional>

// False when the user aborted (or, with the debug switch on, the step failed).
bool PasoBotones(const QString& titulo, const std::function<void()>& paso);
// Runs the step and passes any failure over.
void PasoSilencioso(const std::function<void()>& paso);
