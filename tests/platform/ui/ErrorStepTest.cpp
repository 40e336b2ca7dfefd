/*
 * Checks how runStep turns a failing step and the user's answer into a result. A step is a
 * callable that returns a StepError, or nothing when it succeeds. The answers are queued in
 * scriptedDialogs before the run, and the prompts it recorded are examined afterwards; loops reset
 * that shared state for each case. The options say whether a transaction is open and what undoes
 * it.
 */
#include <gtest/gtest.h>

#include "ScriptedDialogs.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/ErrorStep.h"

using namespace zbt::ui;
using zbt::test::scriptedDialogs;

namespace {
// A step that fails `failures` times, then succeeds.
struct Flaky {
  // With 2, calls one and two fail and the third succeeds.
  int failures;
  int calls = 0;
  std::optional<StepError> operator()() {
    ++calls;
    if (calls <= failures) return StepError{1062, QStringLiteral("Duplicate entry"), {}};
    return std::nullopt;
  }
};
}  // namespace

TEST(ErrorStep, RetryRepeatsIgnoreGoesOnAbortStops) {
  struct Case {
    std::vector<Answer> answers;
    int failures;
    StepResult result;
    int calls;
  } cases[] = {
      {{}, 0, StepResult::Done, 1},
      {{Answer::Retry, Answer::Retry}, 2, StepResult::Done, 3},
      {{Answer::Ignore}, 5, StepResult::Ignored, 1},
      {{Answer::Retry, Answer::Abort}, 5, StepResult::Aborted, 2},
  };
  for (const Case& c : cases) {
    scriptedDialogs().reset();
    for (Answer a : c.answers) scriptedDialogs().answer(a, QStringLiteral("Ocurrio el error 1062: Duplicate entry"));
    Flaky step{c.failures};
    // Passed by reference so that the calls are counted in this object; a copy would leave
    // step.calls at 0.
    EXPECT_EQ(runStep(std::ref(step)), c.result);
    EXPECT_EQ(step.calls, c.calls);
    // An answer still queued would mean that fewer prompts appeared than the case foresees.
    EXPECT_FALSE(scriptedDialogs().pending());
    for (const auto& p : scriptedDialogs().prompts()) {
      EXPECT_EQ(p.title, "Error inesperado");
      EXPECT_EQ(p.buttons, "AbortRetryIgnore");
    }
  }
}

TEST(ErrorStep, InsideATransactionNeverGoesOnAndRollsBackOnAbort) {
  int rollbacks = 0;
  StepOptions o;
  o.inTransaction = true;
  o.rollback = [&] { ++rollbacks; };
  scriptedDialogs().answer(Answer::Retry).answer(Answer::Cancel);
  Flaky step{5};
  // The retry makes the second call, and Cancel then counts as an abort and rolls back once.
  EXPECT_EQ(runStep(std::ref(step), o), StepResult::Aborted);
  EXPECT_EQ(step.calls, 2);
  EXPECT_EQ(rollbacks, 1);
  EXPECT_EQ(scriptedDialogs().prompts().last().buttons, "RetryCancel");
}

TEST(ErrorStep, StatementFailuresKeepTheStatementBehindTheLogo) {
  // Choices count from zero: 2 is the third caption, Ignorar.
  scriptedDialogs().choose(2, QStringLiteral("Para ver la Sentencia SQL haga click en el Logo"));
  // The third field holds the statement; with it the prompt has captions of its own instead of the
  // standard buttons.
  auto step = [] { return std::optional<StepError>(StepError{1146, QStringLiteral("no existe"), QStringLiteral("SELECT x")}); };
  EXPECT_EQ(runStep(step), StepResult::Ignored);
  const auto& p = scriptedDialogs().prompts().last();
  EXPECT_EQ(p.buttons, "Abortar; Reintentar; Ignorar");
  EXPECT_EQ(p.sql, "SELECT x");
}

TEST(ErrorStep, DebugModeArmsNoPrompt) {
  setDebugMode(true);
  Flaky step{5};
  // No answer is queued: the first failure aborts at once.
  EXPECT_EQ(runStep(std::ref(step)), StepResult::Aborted);
  EXPECT_TRUE(scriptedDialogs().prompts().isEmpty());
  // The mode is global and would silence the prompts of later tests.
  setDebugMode(false);
}

TEST(ErrorStep, ALostTransactionIsNeverRetriedAloneTheWholeWorkRunsAgainOrIsAbandoned) {
  struct Case {
    int choice;
    StepResult result;
    int rollbacks;
  } cases[] = {{1, StepResult::RunAgain, 0}, {0, StepResult::Aborted, 1}};
  for (const Case& c : cases) {
    scriptedDialogs().reset();
    scriptedDialogs().choose(c.choice, lostTransactionText());
    int calls = 0, rollbacks = 0;
    StepOptions o;
    o.inTransaction = true;
    o.rollback = [&] { ++rollbacks; };
    auto step = [&] {
      ++calls;
      // The last field marks the transaction as lost.
      return std::optional<StepError>(StepError{120, QStringLiteral("Deadlock"), QStringLiteral("UPDATE t SET x = 1"), true});
    };
    EXPECT_EQ(runStep(step, o), c.result);
    EXPECT_EQ(calls, 1);
    // Choice 1 returns RunAgain without calling the rollback; only giving up calls it.
    EXPECT_EQ(rollbacks, c.rollbacks);
    const auto& p = scriptedDialogs().prompts().last();
    EXPECT_EQ(p.title, "Error inesperado");
    EXPECT_EQ(p.buttons, lostTransactionButtons());
    EXPECT_EQ(p.sql, "UPDATE t SET x = 1");
    EXPECT_FALSE(scriptedDialogs().pending());
  }
}
