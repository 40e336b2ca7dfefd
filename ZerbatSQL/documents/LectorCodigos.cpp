#include "ZerbatSQL/documents/LectorCodigos.h"

#include "platform/settings/UserSettings.h"

namespace {

const QString kPrograma = QStringLiteral("ZerbatSQL");
const QString kClave = QStringLiteral("UsarLector");

}  // namespace

int UsarLector(const QString& CodForm) {
  bool ok = false;
  const int modo = zbt::settings::GetSetting(kPrograma, CodForm, kClave, QStringLiteral("0")).trimmed().toInt(&ok);
  return ok && modo >= 0 && modo <= 2 ? modo : 0;
}

void GuardarUsarLector(const QString& CodForm, int modo) {
  zbt::settings::SaveSetting(kPrograma, CodForm, kClave, QString::number(modo));
}

QString TextoUsarLector(int modo) { return QStringLiteral("Usar lector en Forma: ") + QString::number(modo); }
