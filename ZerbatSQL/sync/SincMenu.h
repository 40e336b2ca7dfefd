#pragma once
// The table copy of the configuration download: the company database brought
// up to date from the configuration server (menus, permissions, definitions
// and scripts), and the downloaded scripts that are still pending run on it.
#include "ZerbatSQL/sync/CopiaTablas.h"

class SincMenu : public CopiaTablas {
  Q_OBJECT
 public:
  explicit SincMenu(QObject* parent = nullptr) : CopiaTablas(OpcionesCopia{}, parent) {}

  // The pending rows of the scripts table (Programa().NombreTablaScript) run
  // one by one, each all or nothing, once the user has seen the list (ID and
  // comment) and confirmed; only a level-5 user may confirm. A script that
  // runs to its end is marked done; one that fails is shown (its text behind
  // the logo) and stays pending. Without a confirmation nothing runs.
  void EjecutarScripts(int nivelUsuario);
};
