// The grid's texts that take cells of a row: the column references of a
// lookup text and the column formulas.
#include "ZerbatSQL/controls/ExpansionSQL.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "platform/formula/Formula.h"
#include "platform/vb/Numbers.h"

namespace {

// Formulas of three characters or fewer are not formulas.
constexpr int kLargoMinimoFormula = 4;
// Column references between bars name grid columns 1 to 60.
constexpr int kUltimaReferencia = 60;

}  // namespace

QString RejillaEsp::ConvertirSQL(const QString& SqlBr, int Fila) const {
  const QStringList partes = SqlBr.split(QLatin1Char('|'));
  if (partes.size() <= 1) return SqlBr;
  QString r;
  for (const QString& parte : partes) {
    const QString p = parte.trimmed();
    const double n = zbt::vb::roundHalfEven(zbt::vb::Val(p));
    if (n >= 1 && n <= kUltimaReferencia)
      r += LiteralEnSuLugar(celdas_->TextMatrix(Fila, int(n)), DentroDeTexto(r));
    else
      r += p;
  }
  return r;
}

QString RejillaEsp::ReemplazarVariables(const QString& FormulaVar, int OldRow) const {
  return zbt::app::ExpandirFormula(FormulaVar, [&](const QString& nombre) -> std::optional<QString> {
    const int campo = rsDatos_ && rsDatos_->isOpen() ? rsDatos_->fieldIndex(nombre) : -1;
    if (campo < 0) return std::nullopt;
    return celdas_->TextMatrix(OldRow, campo + 1);
  });
}

zbt::vb::Currency RejillaEsp::EvalFormula(const QString& Formula) const { return zbt::formula::evalFormula(Formula); }

void RejillaEsp::ActFormulas(int OldRow) {
  const int n = camposRs();
  for (int c = 1; c <= n && c < int(datosColumna_.size()); ++c) {
    const QString& formula = datosColumna_[size_t(c)].Formula;
    if (formula.size() < kLargoMinimoFormula) continue;
    // Written with "." as decimal point, so a formula further right reads it back.
    celdas_->setTextMatrix(OldRow, c, EvalFormula(ReemplazarVariables(formula, OldRow)).toString());
  }
}
