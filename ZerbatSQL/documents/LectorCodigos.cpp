/*
 * Keeps one small number per definition in the user's settings and lets the user change it.
 * Reading, storing and choosing share the same program and key names, with CodForm as the section,
 * so each definition has its own mode.
 */
#include "ZerbatSQL/documents/LectorCodigos.h"

#include "ZerbatSQL/contexto/Mensajes.h"
#include "platform/settings/UserSettings.h"

namespace {

const QString kPrograma = QStringLiteral("ZerbatSQL");
const QString kClave = QStringLiteral("UsarLector");

}  // namespace

int UsarLector(const QString& CodForm) {
  bool ok = false;
  const int modo = zbt::settings::GetSetting(kPrograma, CodForm, kClave, QStringLiteral("0")).trimmed().toInt(&ok);
  // Settings are text and may hold anything: " 2 " is trimmed and gives 2, while "7" or "abc"
  // gives 0, typing by hand.
  return ok && modo >= 0 && modo <= 2 ? modo : 0;
}

void GuardarUsarLector(const QString& CodForm, int modo) {
  zbt::settings::SaveSetting(kPrograma, CodForm, kClave, QString::number(modo));
}

QString TextoUsarLector(int modo) { return QStringLiteral("Usar lector en Forma: ") + QString::number(modo); }

int ElegirUsarLector(const QString& CodForm) {
  const int actual = UsarLector(CodForm);
  MensajeEstado(TextoUsarLector(actual), 1);
  // The result is used directly as the mode, so the choices must stay in the order 0, 1, 2.
  const int elegido = MsgBoxPersonal(QStringLiteral("Configuracion del Lector de Codigo de Barras"),
                                     QStringLiteral("Forma0: Digitar Codigo de Forma Manual\r\n"
                                                    "Forma1: Usar Lector y permitir Ediccion\r\n"
                                                    "Forma2: Usar Lector y Guardar Automáticamente"),
                                     QStringLiteral("Forma0; Forma1; Forma2"), actual, actual, 3000);
  if (elegido != actual) GuardarUsarLector(CodForm, elegido);
  MensajeEstado(TextoUsarLector(elegido), 1);
  return elegido;
}
