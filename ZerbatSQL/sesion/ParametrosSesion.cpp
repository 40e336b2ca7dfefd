#include "ParametrosSesion.h"

#include <memory>

#include "ZerbatSQL/shell/Globales.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "libs/ZbtBasic/ZbtParametros.h"

zbt::basic::ZbtParametros& ParametrosApp() {
  static std::unique_ptr<zbt::basic::ZbtParametros> propia;
  auto& g = Global();
  if (!g.ParametrosApp && g.Aplicacion) g.ParametrosApp = &g.Aplicacion->ParametrosAPP();
  if (!g.ParametrosApp) {
    propia = std::make_unique<zbt::basic::ZbtParametros>();
    g.ParametrosApp = propia.get();
  }
  return *g.ParametrosApp;
}

void FijarParametroApp(const QString& Nombre, const QVariant& Valor) {
  auto& lista = ParametrosApp();
  if (!lista.Existe(Nombre)) lista.Add(Nombre, QStringLiteral("TEXTO"));
  lista.Item(Nombre).setValorPred(Valor);
}

void ParametrosPrograma::AddParametro(const QString& Variable, const QString& Tipo, const QString& Formato,
                                      const QVariant& Valor) {
  items_.insert(Variable.toUpper(), {Tipo, Formato, Valor});
}

QVariant ParametrosPrograma::ParametroPrg(const QString& Nombre) const {
  const auto it = items_.constFind(Nombre.toUpper());
  return it == items_.constEnd() ? QVariant() : it->Valor;
}

void ParametrosPrograma::setParametroPrg(const QString& Nombre, const QVariant& Valor) {
  items_[Nombre.toUpper()].Valor = Valor;
}

const ParametroPrograma* ParametrosPrograma::Item(const QString& Nombre) const {
  const auto it = items_.constFind(Nombre.toUpper());
  return it == items_.constEnd() ? nullptr : &*it;
}

ParametrosPrograma& ParametrosPrg() {
  static ParametrosPrograma p;
  return p;
}
