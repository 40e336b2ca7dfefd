/*
 * Wraps the per-user settings store, so that callers need not know the program, section and key
 * names under which the options are kept.
 */
#include "Preferencias.h"

#include "ZerbatSQL/shell/DescifrarClave.h"
#include "platform/settings/UserSettings.h"

namespace {

const QString kPrograma = QStringLiteral("ZerbatSQL");
const QString kOpciones = QStringLiteral("Opciones");
const QString kMostrarSugerencias = QStringLiteral("Mostrar sugerencias al iniciar");

}  // namespace

bool MostrarSugerenciasAlIniciar() {
  // A trimmed "0" alone says no; an empty or unexpected text still shows the tips.
  return zbt::settings::GetSetting(kPrograma, kOpciones, kMostrarSugerencias, QStringLiteral("1")).trimmed() !=
         QLatin1String("0");
}

void GuardarMostrarSugerencias(bool mostrar) {
  zbt::settings::SaveSetting(kPrograma, kOpciones, kMostrarSugerencias,
                             mostrar ? QStringLiteral("1") : QStringLiteral("0"));
}

QString ClaveDescifrado() {
  return zbt::settings::GetSetting(kPrograma, kOpciones, QStringLiteral("ClaveCorreo"), QStringLiteral("#ú%&?!=Q"));
}
