/*
 * Puts each unlocked parameter, then the list of all values, to the installed dialog service, and
 * saves only on a Yes.
 */
#include "ParametrosGuionados.h"

#include <QStringList>

#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"

namespace zbt::test {

bool ParametrosPorEntradas(const PeticionParametros& peticion) {
  auto& parametros = *peticion.Parametros;
  const QString titulo = peticion.Titulo.isEmpty() ? QStringLiteral("Parametros") : peticion.Titulo;
  auto& dialogos = ui::dialogs();
  parametros.Editar();
  QStringList resumen;
  for (int i = 1; i <= parametros.Count(); ++i) {
    auto& p = parametros.Item(i);
    // An empty value falls back to ValorPred; a locked parameter takes this text without a prompt,
    // so it uses up no queued answer.
    const QString actual = p.Valor().toString().isEmpty() ? p.ValorPred().toString() : p.Valor().toString();
    const QString valor = p.Locked ? actual : dialogos.inputBox(p.Nombre, titulo, actual);
    // Set before the question below: a No returns false with the values already in place and only
    // Guardar skipped.
    p.setValor(valor);
    resumen << p.Nombre + QStringLiteral(" = ") + valor;
  }
  const auto respuesta = ui::message(QStringLiteral("¿Acepta estos valores?\n\n") + resumen.join(QLatin1Char('\n')),
                                     ui::Buttons::YesNo, ui::Icon::Question, titulo);
  if (respuesta != ui::Answer::Yes) return false;
  parametros.Guardar();
  return true;
}

void InstalarParametrosPorEntradas() { InstalarDialogoParametros(ParametrosPorEntradas); }

}  // namespace zbt::test
