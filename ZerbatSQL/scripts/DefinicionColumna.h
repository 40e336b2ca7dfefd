#pragma once
// Reading one column line of a table definition as MySQL 5 and MariaDB print
// it: the name (backquoted, or the first word), the type text (the type word
// with its parenthesised argument, quotes inside ENUM and SET lists
// respected) and the options (everything after the type); and the default
// value written in the options.
#include <QString>
#include <QVariant>
#include <optional>

struct LineaColumna {
  QString nombre;
  QString tipo;
  QString opciones;
};

// A line without any blank gives an empty name, type and options.
LineaColumna partirLineaColumna(const QString& linea);

// The type text split into its base word in capitals and the argument between
// its parentheses (absent without parentheses).
struct TipoPartido {
  QString base;
  std::optional<QString> argumento;
};
TipoPartido partirTipo(const QString& tipo);

// The literal after DEFAULT: absent when the options name no default. A
// quoted literal comes back unescaped, case kept ('' and \' both read as a
// quote); NULL comes back as a null QVariant; an unquoted number or word as
// its text (current_timestamp() as CURRENT_TIMESTAMP, as MySQL 5 prints it).
struct LiteralDefault {
  QVariant valor;  // null for DEFAULT NULL, else the text
  bool citado = false;
};
std::optional<LiteralDefault> leerDefault(const QString& opciones);
