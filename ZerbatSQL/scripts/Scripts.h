#pragma once
// The script engine: finds a named script in a file or among the program's
// resources (type "SCRIPTS"), reads it into a Script, turns its declaration
// into typed parameters filled from the session, keeps it for later requests
// under its [CONFIG] IdScript, asks what is missing and produces the
// statements to run (Script::Sentencias, run with Script::Ejecutar).
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "ZerbatSQL/scripts/Script.h"

class Sesion;

class Scripts {
 public:
  // The engine of a session: its parameters take that session's values. An
  // engine made by itself takes none until it is given one.
  Scripts() = default;
  explicit Scripts(Sesion& sesion) : sesion_(&sesion) {}
  void UsarSesion(Sesion& sesion) { sesion_ = &sesion; }

  // True when the last GenerarSQL ended because the user cancelled the dialog.
  bool Cancelado = false;

  // The cache.
  ScriptPtr Add(const QString& Identificador, const QString& sKey = QString());
  ScriptPtr Item(int posicion) const;
  ScriptPtr Item(const QString& clave) const;
  int Count() const { return int(cache_.size()); }
  void Remove(const QString& clave);
  // The cached script under that key, or nullptr.
  ScriptPtr ObtenerScript(const QString& Identificador) const;

  // Reads a script text into s: from FileName when given, else from the
  // resource named IdScript. False when there is no text or its [CONFIG]
  // lacks what a script needs.
  bool CargarScr(Script& s, const QString& IdScript, const QString& FileName);
  // The script to run: Tipo "FILE" loads FileName (never cached); any other
  // kind finds it in the cache or the resources. A script that did not load
  // comes back with Ok false; nullptr only for "FILE" without a name.
  ScriptPtr IdScr(const QString& IdScript, const QString& Tipo = QStringLiteral("RES"),
                  const QString& FileName = QString());
  // Asks the parameters not yet given and puts every value into StrSQL and
  // Sentencias. False when cancelled, not loaded, or a value cannot stand
  // where its placeholder is.
  bool GenerarSQL(Script& s);

 private:
  struct Entrada {
    QString clave;  // lower case
    ScriptPtr script;
  };
  void Declarar(Script& s) const;
  void Refrescar(Script& s) const;
  ScriptPtr cargar(const QString& IdScript, const QString& Tipo, const QString& FileName);

  std::optional<QVariant> valorSesion(const QString& nombre) const;
  std::optional<QDate> fechaDeClave(const QString& clave) const;

  Sesion* sesion_ = nullptr;
  std::vector<Entrada> cache_;
};

// The session's engine (kept in the session, created on first use).
Scripts& ScriptsApp(Sesion& sesion);
