#pragma once
// Behaviour that belongs to particular definitions lives with the area that
// owns that business (accounting, containers, documents, inventory, login):
// each area registers it from its Registro<Area>.cpp, against what the
// definition is known by, and the generic windows ask here at each moment
// and run what was registered. forms/, toolbar/ and controls/ name no form
// code and no business table themselves.
//
// A definition is known by its form code (CodForm), its source object (the
// master section's ObjetoSQL), its main table (TablaPri), a field it has
// (by name), or not at all: a behaviour for every definition checks what it
// needs itself. Names are compared trimmed and in upper case. A definition
// may have several behaviours; they run in the order code, object, table,
// field, every definition, each in the order it was registered.
//
// A window's option panels carry commands of their own, named by the
// panel's number and the button's caption; the areas register those too.
#include <QString>
#include <functional>
#include <vector>

#include "ZerbatSQL/toolbar/GanchosBarra.h"
#include "libs/ZbtApp/cFormulario.h"

class frmMaestro;
class frmMaestroDetalles;
class QEvent;
class QObject;
struct ArgsDobleClick;
struct ArgsOk;
struct ArgsValidarReg;

enum class Por { Codigo, Objeto, Tabla, Campo, Todas };

// The moments of the master window (frmMaestro).
struct GanchosMaestro {
  // Once the toolbar has the definition, before the records are read.
  std::function<void(frmMaestro&)> AlCargar;
  // Once the records are shown.
  std::function<void(frmMaestro&)> AlAbrir;
  // Before a save: false refuses it, the record stays in hand as typed.
  std::function<bool(frmMaestro&)> AntesDeGuardar;
  // After a save is committed, before the window's own exit of the opening
  // modes that close after a save (false stops the rest), and after it.
  std::function<bool(frmMaestro&)> DespuesDeGuardar;
  std::function<void(frmMaestro&)> TrasGuardar;
  // A record was shown (opened, moved to, found, deleted).
  std::function<void(frmMaestro&)> SeMovio;
  // The subtotal boxes are shown.
  std::function<void(frmMaestro&)> Subtotales;
  // A field control changed its text (i, from 0), or lost the focus.
  std::function<void(frmMaestro&, int)> CampoModificado;
  std::function<void(frmMaestro&, int)> CampoSalio;
  // The window changed its size (its own controls are laid out already).
  std::function<void(frmMaestro&)> Redimensionado;
  // An event of one of the window's controls: true when it was taken.
  std::function<bool(frmMaestro&, QObject*, QEvent*)> Evento;
};

// The moments of the master-detail window (frmMaestroDetalles).
struct GanchosMaestroDetalles {
  // The definition was read, before its voucher type is chosen.
  std::function<void(frmMaestroDetalles&)> AlCargar;
  // A new record: false when it takes no document identifier.
  std::function<bool(frmMaestroDetalles&)> TomaIdDocumento;
  // Editing begins: a.Ok false refuses it.
  std::function<void(frmMaestroDetalles&, ArgsOk&)> EditarRegistro;
  // After a save is committed, before the window's own exit of the opening
  // modes that close after a save (false stops the rest), and after it.
  std::function<bool(frmMaestroDetalles&)> DespuesDeGuardar;
  std::function<void(frmMaestroDetalles&)> TrasGuardar;
  std::function<void(frmMaestroDetalles&)> DespuesDeCancelar;
  std::function<void(frmMaestroDetalles&)> SeMovio;
  // A double click on a row of the detail grid.
  std::function<void(frmMaestroDetalles&, ArgsDobleClick&)> DobleClicDetalle;
  // A detail row is about to be saved: a.Ok false keeps it in the grid.
  std::function<void(frmMaestroDetalles&, ArgsValidarReg&)> ValidarDetalle;
};

struct Comportamiento {
  GanchosBarra barra;
  GanchosMaestro maestro;
  GanchosMaestroDetalles maestroDetalles;
};

// Registers a behaviour; registering the same name again adds another one.
void RegistrarComportamiento(Por por, const QString& nombre, Comportamiento c);
// The same for a name written in the code.
inline void RegistrarComportamiento(Por por, const char* nombre, Comportamiento c) {
  RegistrarComportamiento(por, QString::fromLatin1(nombre), std::move(c));
}
// A behaviour of every definition.
inline void RegistrarComportamientoGeneral(Comportamiento c) { RegistrarComportamiento(Por::Todas, QString(), std::move(c)); }
// The behaviours a definition has, in the order above.
std::vector<const Comportamiento*> ComportamientosDe(zbt::app::cFormulario& f);
using Comportamientos = std::vector<const Comportamiento*>;
// Runs a hook (a member of one of Comportamiento's groups) of each
// behaviour that has it.
template <class Grupo, class Gancho, class... Args>
void Ejecutar(const Comportamientos& cs, Grupo Comportamiento::*grupo, Gancho Grupo::*gancho, Args&&... args) {
  for (const Comportamiento* c : cs)
    if (const auto& g = (c->*grupo).*gancho) g(args...);
}
// The same for a hook that answers whether to go on: false stops at the first.
template <class Grupo, class Gancho, class... Args>
bool Todos(const Comportamientos& cs, Grupo Comportamiento::*grupo, Gancho Grupo::*gancho, Args&&... args) {
  for (const Comportamiento* c : cs)
    if (const auto& g = (c->*grupo).*gancho; g && !g(args...)) return false;
  return true;
}
// The same for a hook that answers whether it took something: true stops at the first.
template <class Grupo, class Gancho, class... Args>
bool Alguno(const Comportamientos& cs, Grupo Comportamiento::*grupo, Gancho Grupo::*gancho, Args&&... args) {
  for (const Comportamiento* c : cs)
    if (const auto& g = (c->*grupo).*gancho; g && g(args...)) return true;
  return false;
}
// The toolbar's hooks of the definition's behaviours, joined: every
// permission and check must pass, every statement is added.
GanchosBarra GanchosBarraDe(zbt::app::cFormulario& f);

// The command of an option panel's button; none when no area registered it
// (the button then opens its stand-in, or does nothing).
using ComandoPanel = std::function<void(frmMaestroDetalles&)>;
void RegistrarComandoPanel(int panel, const QString& boton, ComandoPanel comando);
ComandoPanel ComandoDePanel(int panel, const QString& boton);

// The same for the master window, whose panels carry buttons of the same
// caption: there a command is named by the button's control name.
using ComandoPanelMaestro = std::function<void(frmMaestro&)>;
void RegistrarComandoPanelMaestro(int panel, const QString& boton, ComandoPanelMaestro comando);
ComandoPanelMaestro ComandoDePanelMaestro(int panel, const QString& boton);
