// A code proposed for the product shown on a products form, by the rule its
// first field carries: prefix letter, category and name followed by a
// three-digit consecutive, or a numeric consecutive of three to six digits.
// The consecutive continues the highest code of table productos with the
// same beginning and never runs past its last number (the user is told to
// add digits instead). Failures reach the caller's error handling.
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/general/CodigoProducto.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

namespace {

constexpr int kDigitosNombre = 3;

bool Usar(const QString& codigo) {
  const auto r = zbt::ui::message(QStringLiteral("Se ha generado el Nuevo Codigo: ") + codigo +
                                      QStringLiteral(" ¿Desea utilizarlo?"),
                                  zbt::ui::Buttons::YesNo, zbt::ui::Icon::None, QStringLiteral("Generador de codigos"));
  Programa().RespuestaMsg = std::uint8_t(r);
  return r == zbt::ui::Answer::Yes;
}

}  // namespace

void BotonesStandard::ResagosGenerarCodigo() {
  if (!campoPrin_ || !ed_) return;
  Campo& campo = (*campoPrin_)(0);
  const QString regla = campo.FormaGenerar.toUpper();
  const bool conNombre = regla == QLatin1String("PCATNOMCON") || regla == QLatin1String("CATNOMCON");
  const bool numerica = regla == QLatin1String("CON") || regla == QLatin1String("CONS") ||
                        regla == QLatin1String("CONSE") || regla == QLatin1String("CONSEC");
  if (!conNombre && !numerica) return;
  const QString actual = campo.Texto().toString();
  QString codigo;
  if (conNombre) {
    const QString existente = esNuevo_ ? QString() : rs1_->value(QStringLiteral("IdProd")).toString();
    QString letra;
    if (regla == QLatin1String("PCATNOMCON")) {
      const QString prefijo = contexto_.sesion ? contexto_.sesion->PrefijoDocumentos.trimmed() : QString();
      letra = (existente.trimmed().isEmpty() ? prefijo : existente.trimmed()).left(1);
    }
    const QString categoria = (*campoPrin_)(5).Descripcion();
    if (categoria.size() < kDigitosNombre)
      zbt::ui::message(QStringLiteral("La descripcion de Categoria es indispensable para Construir un Codigo"));
    const QString base =
        (letra + categoria.left(kDigitosNombre) + (*campoPrin_)(1).Texto().toString().left(kDigitosNombre)).toUpper();
    const QString sentencia = QStringLiteral("SELECT MAX(IdProd) AS ConsAct FROM productos WHERE %1 AND LENGTH(IdProd) = %2")
                                  .arg(zbt::ado::CondicionLike(QStringLiteral("IdProd"), base, {}, QStringLiteral("%")))
                                  .arg(base.size() + kDigitosNombre);
    codigo = base + SiguienteCodigo(*ed_, sentencia, kDigitosNombre);
    if (!actual.isEmpty()) {
      if (!esNuevo_ && existente.left(base.size()).toUpper() == base) return;
      if (!Usar(codigo)) return;
    }
  } else {
    const int n = int(regla.size());
    const QString sentencia =
        QStringLiteral("SELECT MAX(IdProd) AS ConsAct FROM productos WHERE LENGTH(IdProd) = %1").arg(n);
    auto rs = ed_->OpenRS(sentencia, 1, 3, false, true);
    if (!rs) throw zbt::vb::VbError(int(ed_->LastErrorNumber()), ed_->LastErrorDesc());
    const QVariant mayor = rs->recordCount() > 0 ? rs->value(0) : QVariant();
    // No code of this length yet starts the consecutive at 1.
    if (!mayor.isNull() && mayor.isValid() && !zbt::vb::IsNumeric(mayor)) {
      zbt::ui::message(QStringLiteral("Hay por lo menos un Codigo de 6 digitos que no es Numerico << ") +
                       mayor.toString() + QStringLiteral(" >>"));
    } else {
      codigo = SiguienteCodigo(*ed_, sentencia, n);
    }
    if (!actual.isEmpty()) {
      if (zbt::vb::IsNumeric(actual.trimmed()) && actual.trimmed().size() == n) return;
      if (!Usar(codigo)) return;
    }
  }
  campo.setTexto(codigo);
}
