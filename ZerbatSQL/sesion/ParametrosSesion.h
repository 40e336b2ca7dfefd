#pragma once
// The two parameter lists the session keeps: the collection ParametrosApp
// every area reads a general parameter from by name, and the program
// parameters (AddParametro / ParametroPrg) the form definitions take as
// placeholders ("Puesto", "SUCURSAL", "FechaProg", "MesAbierto" ...).
#include <QHash>
#include <QString>
#include <QVariant>

namespace zbt::basic {
class ZbtParametros;
}

// The session's ParametrosApp: the application object's collection when it
// exists, else one the session keeps; Global().ParametrosApp points at it.
zbt::basic::ZbtParametros& ParametrosApp();
// Sets the value of the entry Nombre, adding it as text when missing.
void FijarParametroApp(const QString& Nombre, const QVariant& Valor);

struct ParametroPrograma {
  QString Tipo;
  QString Formato;
  QVariant Valor;
};

// Program parameters by name (any letter case).
class ParametrosPrograma {
 public:
  void AddParametro(const QString& Variable, const QString& Tipo, const QString& Formato, const QVariant& Valor);
  QVariant ParametroPrg(const QString& Nombre) const;
  void setParametroPrg(const QString& Nombre, const QVariant& Valor);
  bool Existe(const QString& Nombre) const { return items_.contains(Nombre.toUpper()); }
  const ParametroPrograma* Item(const QString& Nombre) const;
  void Limpiar() { items_.clear(); }

 private:
  QHash<QString, ParametroPrograma> items_;
};

ParametrosPrograma& ParametrosPrg();
