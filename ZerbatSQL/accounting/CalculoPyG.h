#pragma once
// The statement of results computed in memory: the period's lines walked in
// code order, each one's rule applied (an account or group balance, a sum
// over a range of lines, the final inventory, a formula over other lines)
// with exact amounts of four decimals. Nothing here touches the database,
// so a pass that stops leaves the period as it was.
#include <QHash>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "platform/vb/Currency.h"

using zbt::vb::Currency;

// One row of the period: the line's code and its four amount columns; a
// line's amount lives in the column of its level (the length of its code).
struct FilaPyG {
  QString item;
  std::array<Currency, 4> valores{};
  bool nueva = false;
  bool cambiada = false;
  // The column of the line's level; -1 when the code has no level.
  int Columna() const;
  Currency Valor() const;
  void Poner(Currency v);
};

// One line of the model: its code, caption, rule and account or group.
struct LineaModeloPyG {
  QString item, descripcion, funcion, codigo;
};

// One term of a formula: its operator and the code of the line it names.
struct TerminoPyG {
  QChar operador;
  QString item;
};

constexpr int kMaxTerminosPyG = 10;

// The terms of a formula rule ("=" and blanks included). Every number is a
// line's code (its first four digits); there is no precedence. A VbError
// (invalid call) when the rule holds more than ten terms.
std::vector<TerminoPyG> LeerFormulaPyG(const QString& regla);

// What a pass needs from outside: the balances by account or group, the
// final inventory (valued before the pass), and where its warnings go.
struct EntornoPyG {
  QHash<QString, Currency> saldos;
  std::optional<Currency> inventarioFinal;
  std::function<void(const QString&)> aviso;
  std::function<void(const QString&)> estado;
};

// True when the model has a line whose rule values the final inventory.
bool ValorizaInventario(const std::vector<LineaModeloPyG>& modelo);

// Adds the model's lines the period lacks (all amounts 0) and puts the rows
// in code order.
void CompletarPeriodo(std::vector<FilaPyG>& filas, const std::vector<LineaModeloPyG>& modelo);

// The single pass: every row whose line is in the model gets the amount of
// its rule; a rule that leaves the amount (empty, a caption) marks nothing.
// A VbError leaves the rows half computed: the caller writes none of them.
void CalcularFilasPyG(std::vector<FilaPyG>& filas, const std::vector<LineaModeloPyG>& modelo, const EntornoPyG& entorno);
