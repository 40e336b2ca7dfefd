/*
 * Asks the user settings for the unlock code on every call, keeping no copy here.
 */
#include "ZerbatSQL/items/ClaveDesbloqueo.h"

#include "platform/settings/UserSettings.h"

QString ClaveDesbloqueo() {
  return zbt::settings::GetSetting(QStringLiteral("ZerbatSQL"), QStringLiteral("Items"), QStringLiteral("ClaveDesbloqueo"),
                                   QStringLiteral("vexlon"));
}
