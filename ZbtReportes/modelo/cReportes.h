#pragma once
// The cache of loaded report definitions. A report is read from its
// definition file once, on its first request, and the same object is handed
// out again until the cache is replaced (the control's Reset).
#include <QString>

#include <memory>

#include "ZbtReportes/modelo/Coleccion.h"
#include "ZbtReportes/modelo/cReporte.h"

namespace zbt::report {

class cReportes : public ListaDe<report::cReporte> {
 public:
  QString RutaRpt;  // folder of the definition files; set by every Add

  // The report named `Key` (its file name without ".ini"), loaded on first
  // request, from the folder `FolderRep` below the program folder or, when
  // that is empty, from the library's report folder. The folder is not part
  // of the cache key, and names match in any letter case. Errors of the load
  // reach the caller and nothing is cached then.
  std::shared_ptr<report::cReporte> Add(const QString& Key, const QString& FolderRep = {});

  // Cache look-up: true, with `ObjRpt` set, when a report is cached under `Key`.
  bool ExisteObj(std::shared_ptr<report::cReporte>& ObjRpt, const QString& Key);

  // Fills `ObjCfg` from the file `m_NomArchivo` + ".ini" in RutaRpt. A missing
  // file gives a report of defaults.
  void CargarRpt(const QString& m_NomArchivo, report::cReporte& ObjCfg);
  // Fills `ObjCfg` from a definition held as text (such as the report table's
  // definition column): sections marked as in the system's sectioned texts.
  // "Version" and "CopyRight" are not read, and the sections end at the first
  // one the text lacks.
  void Cargar(const QString& StrRpt, report::cReporte& ObjCfg);

  // A missing item raises (9 for a position, 5 for a key).
  const std::shared_ptr<report::cReporte>& Item(int posicion) const { return items_.Item(posicion); }
  const std::shared_ptr<report::cReporte>& Item(const QString& clave) const { return items_.Item(clave); }

  // A spare report, created empty the first time it is read; nothing uses it.
  std::shared_ptr<report::cReporte> cReporte();

 private:
  std::shared_ptr<report::cReporte> repuesto_;
};

}  // namespace zbt::report
