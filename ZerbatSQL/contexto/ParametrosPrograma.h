#pragma once
// The program parameters (AddParametro / ParametroPrg) the form definitions
// take as placeholders ("Puesto", "SUCURSAL", "FechaProg", "MesAbierto" ...),
// by name in any letter case. The session keeps one list (Sesion::ParametrosPrg).
#include <QHash>
#include <QString>
#include <QVariant>

struct ParametroPrograma {
  QString Tipo;
  QString Formato;
  QVariant Valor;
};

class ParametrosPrograma {
 public:
  void AddParametro(const QString& Variable, const QString& Tipo, const QString& Formato, const QVariant& Valor) {
    items_.insert(Variable.toUpper(), {Tipo, Formato, Valor});
  }
  QVariant ParametroPrg(const QString& Nombre) const {
    const auto it = items_.constFind(Nombre.toUpper());
    return it == items_.constEnd() ? QVariant() : it->Valor;
  }
  void setParametroPrg(const QString& Nombre, const QVariant& Valor) { items_[Nombre.toUpper()].Valor = Valor; }
  bool Existe(const QString& Nombre) const { return items_.contains(Nombre.toUpper()); }
  const ParametroPrograma* Item(const QString& Nombre) const {
    const auto it = items_.constFind(Nombre.toUpper());
    return it == items_.constEnd() ? nullptr : &*it;
  }
  void Limpiar() { items_.clear(); }

 private:
  QHash<QString, ParametroPrograma> items_;
};
