#include "ZerbatSQL/contexto/DialogoParametros.h"

#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"

namespace {

bool dialogoProvisional(zbt::basic::ZbtParametros& parametros, const QString& titulo) {
  auto& dialogos = zbt::ui::dialogs();
  parametros.Editar();
  QStringList resumen;
  for (int i = 1; i <= parametros.Count(); ++i) {
    auto& p = parametros.Item(i);
    const QString actual = p.Valor().toString().isEmpty() ? p.ValorPred().toString() : p.Valor().toString();
    const QString valor = p.Locked ? actual : dialogos.inputBox(p.Nombre, titulo, actual);
    p.setValor(valor);
    resumen << p.Nombre + QStringLiteral(" = ") + valor;
  }
  const auto respuesta = zbt::ui::message(QStringLiteral("¿Acepta estos valores?\n\n") + resumen.join(QLatin1Char('\n')),
                                          zbt::ui::Buttons::YesNo, zbt::ui::Icon::Question, titulo);
  if (respuesta != zbt::ui::Answer::Yes) return false;
  parametros.Guardar();
  return true;
}

EditorParametros& editor() {
  static EditorParametros e = dialogoProvisional;
  return e;
}

}  // namespace

void InstalarDialogoParametros(EditorParametros e) { editor() = e ? std::move(e) : dialogoProvisional; }

bool MostrarDialogoParametros(zbt::basic::ZbtParametros& parametros, const QString& titulo) {
  return editor()(parametros, titulo);
}
