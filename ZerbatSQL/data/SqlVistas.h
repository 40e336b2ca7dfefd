#pragma once
// The final SQL of a named query view, as the procedures of the program that
// read a view ask for it. The view catalogue installs the generator when the
// program starts; without one no view is known, and callers take their
// "view not available" path.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Sesion;
namespace zbt::ado {
class ZbtADO;
}

struct PeticionVista {
  QString IdVista;
  // "Name = value" assignments, in order.
  QStringList Parametros;
  // The same, applied only when the view declares the parameter.
  QStringList ParametrosSiExisten;
  // The session whose view catalogue and keyword values the SQL takes: the
  // caller's own. A request without one finds no view.
  Sesion* sesion = nullptr;
};

// The generated SQL, or nothing when the view is unknown or its generation
// failed or was cancelled. The view is read and its before-open statements run
// on ed, the data environment the caller will open the SQL on.
using GeneradorVistas = std::function<std::optional<QString>(zbt::ado::ZbtADO& ed, const PeticionVista&)>;

void InstalarGeneradorVistas(GeneradorVistas generador);
std::optional<QString> SqlDeVista(zbt::ado::ZbtADO& ed, const PeticionVista& peticion);
