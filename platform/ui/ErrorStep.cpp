/*
 * Runs a step in a loop and turns each failure into a user's choice. runStep handles a lost
 * transaction first, through askRunAgain, then the debug switch, and only then prompts with ask.
 * The prompts go through the installed dialog service, and rollback is called here before Aborted
 * is returned, where the options call for it.
 */
#include "ErrorStep.h"

#include <QtDebug>

#include "DebugMode.h"
#include "DialogService.h"

namespace zbt::ui {
namespace {

enum class Choice { Abort, Retry, Ignore };

QString verSentencia() { return QStringLiteral("\n\nPara ver la Sentencia SQL haga click en el Logo"); }

Choice ask(const StepError& error, const StepOptions& options) {
  const QString text = errorPromptText(error);
  if (!error.sql.isEmpty()) {
    // Statement failures keep the statement behind the logo of the button box.
    PersonalRequest r;
    r.title = options.title;
    r.message = text + verSentencia();
    r.sql = error.sql;
    if (options.inTransaction) {
      r.buttons = QStringLiteral("Abortar; Reintentar");
      r.defaultIndex = 1;
      r.cancelIndex = 0;
      return dialogs().personal(r) == 1 ? Choice::Retry : Choice::Abort;
    }
    r.buttons = QStringLiteral("Abortar; Reintentar; Ignorar");
    r.defaultIndex = 1;
    r.cancelIndex = 0;
    // The result is the position in the button text: 0 Abortar, 1 Reintentar, 2 Ignorar. Anything
    // unexpected counts as Abort, the choice that does not go on.
    switch (dialogs().personal(r)) {
      case 1: return Choice::Retry;
      case 2: return Choice::Ignore;
      default: return Choice::Abort;
    }
  }
  if (options.inTransaction) {
    const Answer a = dialogs().message({options.title, text, Buttons::RetryCancel, Icon::Critical, 0});
    return a == Answer::Retry ? Choice::Retry : Choice::Abort;
  }
  // Default button 1 is the second of the set, Retry.
  switch (dialogs().message({options.title, text, Buttons::AbortRetryIgnore, Icon::Critical, 1})) {
    case Answer::Retry: return Choice::Retry;
    case Answer::Ignore: return Choice::Ignore;
    default: return Choice::Abort;
  }
}

}  // namespace

QString lostTransactionText() {
  return QStringLiteral("El servidor deshizo todo lo hecho en esta transaccion. Puede repetir todo el proceso "
                        "desde el inicio o abandonarlo.");
}

QString lostTransactionButtons() { return QStringLiteral("Abandonar; Repetir desde el inicio"); }

bool askRunAgain(const StepError& error, const QString& title) {
  if (debugMode()) {
    writeDiagnostic(error);
    return false;
  }
  PersonalRequest r;
  r.title = title;
  r.message = errorPromptText(error) + QStringLiteral("\n\n") + lostTransactionText();
  if (!error.sql.isEmpty()) {
    r.message += verSentencia();
    r.sql = error.sql;
  }
  r.buttons = lostTransactionButtons();
  r.defaultIndex = 1;
  r.cancelIndex = 0;
  return dialogs().personal(r) == 1;
}

QString errorPromptText(const StepError& error) {
  // The number goes in first, so a "%1" inside the description is left as it is.
  return QStringLiteral("Ocurrio el error %1: %2").arg(error.number).arg(error.description);
}

void writeDiagnostic(const StepError& error) {
  if (error.sql.isEmpty()) qWarning().noquote() << errorPromptText(error);
  else qWarning().noquote() << errorPromptText(error) << error.sql;
}

StepResult runStep(const Step& step, const StepOptions& options) {
  for (;;) {
    const std::optional<StepError> error = step();
    if (!error) return StepResult::Done;
    if (error->transactionLost) {
      // No rollback on this path: the caller gets RunAgain and starts the whole work over.
      // Declining, or debug mode answering false, rolls back even when inTransaction is not set.
      if (askRunAgain(*error, options.title)) return StepResult::RunAgain;
      if (options.rollback) options.rollback();
      return StepResult::Aborted;
    }
    if (debugMode()) {
      writeDiagnostic(*error);
      if (options.inTransaction && options.rollback) options.rollback();
      return StepResult::Aborted;
    }
    switch (ask(*error, options)) {
      // This continue belongs to the for loop, so the step runs again, with no limit on the number
      // of tries.
      case Choice::Retry: continue;
      case Choice::Ignore: return StepResult::Ignored;
      case Choice::Abort:
        if (options.inTransaction && options.rollback) options.rollback();
        return StepResult::Aborted;
    }
  }
}

}  // namespace zbt::ui
