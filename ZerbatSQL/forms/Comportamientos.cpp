/*
 * Keeps process-wide registries of behaviours and panel commands, and answers which of them apply
 * to a definition or a button. Registration stores names in normalised form, and look-ups
 * normalise their side the same way. ComportamientosDe picks the matching entries, and
 * GanchosBarraDe folds their toolbar hooks into a single set that holds its own copies. Behaviours
 * pile up under the same name, while a panel command replaces the one before it. The registries
 * are not locked, so registering must not overlap with a look-up on another thread.
 */
#include "ZerbatSQL/forms/Comportamientos.h"

#include <deque>
#include <map>
#include <utility>

#include "ZerbatSQL/scripts/cScriptSQL.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"

namespace {

struct Registro {
  Por por;
  QString nombre;
  Comportamiento comportamiento;
};

// A deque: the pointers handed out stay valid as others are added.
std::deque<Registro>& Registros() {
  // A local static is built on first use, so registering works even from another file's static
  // initialisers, whatever order they run in.
  static std::deque<Registro> r;
  return r;
}

std::map<std::pair<int, QString>, ComandoPanelMaestro>& PanelesMaestro() {
  static std::map<std::pair<int, QString>, ComandoPanelMaestro> p;
  return p;
}

std::map<std::pair<int, QString>, ComandoPanel>& Paneles() {
  static std::map<std::pair<int, QString>, ComandoPanel> p;
  return p;
}

// Both sides of a comparison must pass through here: " abc " and "ABC" give the same key.
QString Clave(const QString& nombre) { return nombre.trimmed().toUpper(); }

// Whether the definition is known by that name in that way.
bool Conoce(zbt::app::cFormulario& f, Por por, const QString& nombre) {
  const auto& m = f.SeccionM();
  switch (por) {
    case Por::Codigo: return Clave(f.CodForm) == nombre;
    case Por::Objeto: return Clave(m.ObjetoSQL) == nombre;
    case Por::Tabla: return Clave(m.TablaPri) == nombre;
    // The name arrives trimmed and in upper case, and ExisteCmp does the matching; a hit counts
    // only if it also yields a field.
    case Por::Campo: {
      zbt::app::cCampoPtr c;
      return m.Campos().ExisteCmp(nombre, c) && c;
    }
    case Por::Todas: return true;
  }
  return false;
}

}  // namespace

void RegistrarComportamiento(Por por, const QString& nombre, Comportamiento c) {
  Registros().push_back({por, Clave(nombre), std::move(c)});
}

std::vector<const Comportamiento*> ComportamientosDe(zbt::app::cFormulario& f) {
  std::vector<const Comportamiento*> encontrados;
  // The kind is the outer loop, so a behaviour registered late by code still runs before an
  // earlier one registered by table. One that is registered under two matching names is returned
  // twice.
  for (Por por : {Por::Codigo, Por::Objeto, Por::Tabla, Por::Campo, Por::Todas})
    for (const Registro& r : Registros())
      if (r.por == por && Conoce(f, por, r.nombre)) encontrados.push_back(&r.comportamiento);
  return encontrados;
}

GanchosBarra GanchosBarraDe(zbt::app::cFormulario& f) {
  std::vector<GanchosBarra> todos;
  for (const Comportamiento* c : ComportamientosDe(f)) todos.push_back(c->barra);
  if (todos.empty()) return {};
  // The hooks are captured by value because the joined function outlives this call. Arguments are
  // passed on as lvalues, not forwarded, so one hook cannot move them away from the next. The
  // first false ends the chain, and later hooks do not run.
  auto cada = [todos](auto gancho) {
    return [todos, gancho](auto&&... args) {
      for (const GanchosBarra& g : todos)
        if (const auto& h = g.*gancho; h && !h(args...)) return false;
      return true;
    };
  };
  auto todosAgregan = [todos](auto gancho) {
    // These hooks have no answer to give, so each one that is set adds to the same batch, in
    // behaviour order.
    return [todos, gancho](BotonesStandard& b, cScriptSQL& lote) {
      for (const GanchosBarra& g : todos)
        if (const auto& h = g.*gancho) h(b, lote);
    };
  };
  GanchosBarra unidos;
  // Capturing by reference is enough here, as this helper is used only before the function
  // returns.
  auto alguno = [&todos](auto gancho) {
    for (const GanchosBarra& g : todos)
      if (g.*gancho) return true;
    return false;
  };
  // A hook nobody set stays unset: the toolbar then works as without it.
  if (alguno(&GanchosBarra::PermisoReservado)) unidos.PermisoReservado = cada(&GanchosBarra::PermisoReservado);
  if (alguno(&GanchosBarra::Dependencias)) unidos.Dependencias = cada(&GanchosBarra::Dependencias);
  if (alguno(&GanchosBarra::AntesDeArmar)) unidos.AntesDeArmar = cada(&GanchosBarra::AntesDeArmar);
  if (alguno(&GanchosBarra::AlGuardar)) unidos.AlGuardar = todosAgregan(&GanchosBarra::AlGuardar);
  if (alguno(&GanchosBarra::AlEliminar)) unidos.AlEliminar = todosAgregan(&GanchosBarra::AlEliminar);
  if (alguno(&GanchosBarra::TrasEliminar))
    unidos.TrasEliminar = [todos](BotonesStandard& b, const QVariantMap& registro) {
      for (const GanchosBarra& g : todos)
        if (g.TrasEliminar) g.TrasEliminar(b, registro);
    };
  if (alguno(&GanchosBarra::NumeracionManual))
    unidos.NumeracionManual = [todos](BotonesStandard& b, Campo& c) {
      for (const GanchosBarra& g : todos)
        if (g.NumeracionManual) g.NumeracionManual(b, c);
    };
  // Here one yes decides, unlike the permission hooks, where one no does.
  if (alguno(&GanchosBarra::Anulado))
    unidos.Anulado = [todos](BotonesStandard& b) {
      for (const GanchosBarra& g : todos)
        if (g.Anulado && g.Anulado(b)) return true;
      return false;
    };
  return unidos;
}

void RegistrarComandoPanel(int panel, const QString& boton, ComandoPanel comando) {
  // Assigning through the key means the last registration for a panel and caption wins.
  Paneles()[{panel, Clave(boton)}] = std::move(comando);
}

ComandoPanel ComandoDePanel(int panel, const QString& boton) {
  const auto it = Paneles().find({panel, Clave(boton)});
  // An unknown button gives an empty function, and calling that throws std::bad_function_call, so
  // callers must test it first.
  return it == Paneles().end() ? ComandoPanel() : it->second;
}

void RegistrarComandoPanelMaestro(int panel, const QString& boton, ComandoPanelMaestro comando) {
  PanelesMaestro()[{panel, Clave(boton)}] = std::move(comando);
}

ComandoPanelMaestro ComandoDePanelMaestro(int panel, const QString& boton) {
  const auto it = PanelesMaestro().find({panel, Clave(boton)});
  return it == PanelesMaestro().end() ? ComandoPanelMaestro() : it->second;
}
