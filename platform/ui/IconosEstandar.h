#pragma once
// The style's standard icons, made once per style and icon and then shared.
// The style builds a standard icon by reading its image files every time it
// is asked, and a window asks for the same few icons for every button of its
// toolbar, grid and field controls; the icon a style gave is the same each
// time, so it is kept.
#include <QIcon>
#include <QStyle>

class QWidget;

namespace zbt::ui {

// The standard icon of the style the widget shows with: the application's
// style when there is no widget or the widget draws through a style sheet,
// so the icon is the same one in every window. Its disabled form is faded to
// kOpacidadInactivo, so a disabled button looks disabled.
QIcon iconoEstandar(const QWidget* widget, QStyle::StandardPixmap icono);
inline constexpr double kOpacidadInactivo = 0.3;

// The icon of that name in the desktop's icon theme, or in the theme the
// program installs (Adwaita, its full-colour pictures) when the desktop's
// has none; the style's
// standard icon when neither has it. The style has no picture for some
// commands (printing) and draws others alike (saving and the floppy disk),
// so a command a user must tell at a glance takes its theme's picture.
// Disabled it fades as iconoEstandar's do.
QIcon iconoTema(const QWidget* widget, const QString& nombre, QStyle::StandardPixmap respaldo);

}  // namespace zbt::ui
