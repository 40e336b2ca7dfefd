#pragma once
// Qt's own texts in Spanish: the file, colour, font and input dialogs, the
// message boxes' extra buttons and the context menus of the text boxes come
// from Qt, in English unless its Spanish translation is loaded. The
// translation ships with Qt (Debian package qt6-translations-l10n, file
// qtbase_es.qm in Qt's translations folder); the program and the installer
// load it at start.
#include <QString>

class QTranslator;

namespace zbt::ui {

// Loads Qt's Spanish translation into the application. The translator is the
// application's child and stays installed while it lives; deleting it takes
// it out. Nothing (and the English texts stay) when the file is missing.
QTranslator* instalarTraduccionQt();

// Where Qt's Spanish translation is looked for.
QString archivoTraduccionQt();

}  // namespace zbt::ui
