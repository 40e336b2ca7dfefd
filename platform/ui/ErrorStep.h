#pragma once
// The one error prompt of the program: a step that fails is reported as
// "Ocurrio el error N: desc" titled "Error inesperado", and the user chooses
// Abort, Retry or Ignore. Inside an open transaction the run never goes on
// past a failed step: the choice is Retry or Abort, and Abort rolls back.
//
// When the server has thrown the whole transaction away (a deadlock), the
// failed step is not worth retrying on its own: the rest of a half-lost save
// would be committed. The prompt then offers to run the whole work again
// from its start or to abandon it, and the step is never run again here.
#include <QString>
#include <functional>
#include <optional>

namespace zbt::ui {

struct StepError {
  long number = 0;
  QString description;
  QString sql;  // the failing statement, shown behind the logo when present
  bool transactionLost = false;  // the server undid the whole transaction
};

// RunAgain: the transaction was lost and the user asked to run the whole
// work again from its start (the caller does that).
enum class StepResult { Done, Ignored, Aborted, RunAgain };

struct StepOptions {
  bool inTransaction = false;
  std::function<void()> rollback;  // run on Abort inside a transaction
  QString title = QStringLiteral("Error inesperado");
};

// A step returns nothing on success or the error it met.
using Step = std::function<std::optional<StepError>()>;

QString errorPromptText(const StepError& error);
// The error as the prompt words it (and its statement) on the program's
// diagnostic output: where an error goes while the debug switch is on, or
// where an event handler stops one that must not reach the event loop.
void writeDiagnostic(const StepError& error);
// The explanation added to the prompt of a lost transaction, and its buttons.
QString lostTransactionText();
QString lostTransactionButtons();

// The prompt of a lost transaction alone: true to run the work again.
bool askRunAgain(const StepError& error, const QString& title = QStringLiteral("Error inesperado"));

// Runs the step until it succeeds or the user stops retrying. With the debug
// switch on no prompt is armed: the error is written to the program's
// diagnostic output and the run stops as on Abort.
StepResult runStep(const Step& step, const StepOptions& options = {});

}  // namespace zbt::ui
