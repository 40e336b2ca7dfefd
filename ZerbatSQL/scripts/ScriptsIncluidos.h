#pragma once
// The named scripts the program asks for: the name code requests, the
// identifier its [CONFIG] declares, its parameter declaration, and whether
// the program carries its text as a resource of type "SCRIPTS". A name that
// is not carried fails to load (GenerarSQL answers False); the upgrades look
// for "<name>.sql" in the program folder's SCRIPTS folder first.
#include <QString>
#include <vector>

struct ScriptIncluido {
  QString nombre;       // as requested
  QString idScript;     // [CONFIG] IdScript; "" when not carried
  QString declaracion;  // [CONFIG] Parametros
  bool incluido;        // carried among the program's resources
};

const std::vector<ScriptIncluido>& ScriptsIncluidos();
