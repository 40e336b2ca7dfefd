#pragma once
// The sections of a report body, in order, keyed "Seccion1", "Seccion2", ...
#include <QString>

#include <memory>

#include "ZbtReportes/modelo/Coleccion.h"
#include "ZbtReportes/modelo/cSeccion.h"
#include "platform/settings/IniFile.h"

namespace zbt::report {

class Secciones : public ListaDe<cSeccion> {
 public:
  QString FontPred = QStringLiteral("F1");  // font handed to the fields and subtotals of each new section
  float FontSizePred = 10;                  // size handed to them, and a section's default Size
  QString RutaIni;                          // the definition file the sections are read from

  // Reads the section `NombreSeccion` of the file RutaIni and appends it under
  // that key; an empty name adds nothing. The version chooses the default
  // column orders of its lines (before "3.5": by column index; from "3.5" on:
  // by column name). A section the file lacks comes with every default.
  std::shared_ptr<cSeccion> Add(const QString& NombreSeccion, const QString& VersionRpt = QStringLiteral("1.X"));
  // The same, from the file RutaIni as a load already read it.
  std::shared_ptr<cSeccion> Add(const QString& NombreSeccion, const QString& VersionRpt,
                                const std::shared_ptr<const settings::IniSnapshot>& archivo);
  // Builds a section from the body text of one section (keys "Key=value")
  // and appends it without a key; an empty text adds nothing.
  std::shared_ptr<cSeccion> AddSeccion(const QString& StrSeccion);

  // The section, or nothing when there is none (raises only in debug mode).
  std::shared_ptr<cSeccion> Item(int posicion) const;
  std::shared_ptr<cSeccion> Item(const QString& clave) const;
};

}  // namespace zbt::report
