#pragma once
// The fields of a section (Campos), the subtotals of a section (SubTotales)
// and the report-level subtotal lines (SubTotal): lists of cCampo parsed from
// ";"-separated lines by a column order such as
// "IndexC; Titulo; Alin; Ancho; Formato; SubTotal; PosX; PosY; Fuente; Tamaño; Formula".
#include <QString>

#include <memory>

#include "ZbtReportes/modelo/Coleccion.h"
#include "ZbtReportes/modelo/cCampo.h"

namespace zbt::report {

class ListaCampos : public ListaDe<cCampo> {
 public:
  virtual ~ListaCampos() = default;

  QString FontPred = QStringLiteral("F1");  // font of a new item
  float FontSizePred = 10;                  // size of a new item

};

class Campos : public ListaCampos {
 public:
  // Parses a field line (at most 12 pieces) by `OrdenVar` and files it under
  // `sKey`; an empty key adds nothing. A field without a font or a size takes
  // FontPred and FontSizePred. Raises, adding nothing: a piece without a
  // name in the order (9), an empty or non-numeric "IndexC" or "Alin" (13),
  // numbers too large (6), a key already held (457). `VersionRpt` is unused.
  std::shared_ptr<cCampo> Add(const QString& StrDef, const QString& sKey, const QString& OrdenVar = {},
                              const QString& VersionRpt = {});

  // The field, or nothing when there is none (raises only in debug mode).
  std::shared_ptr<cCampo> Item(int posicion) const;
  std::shared_ptr<cCampo> Item(const QString& clave) const;
};

class SubTotales : public ListaCampos {
 public:
  // Parses a subtotal line (at most 11 pieces); the item starts with
  // FontPred and FontSizePred, and "Fuente" and "Tamaño" pieces replace them
  // even when blank. "NombreCampo" is not a column of subtotal lines.
  std::shared_ptr<cCampo> Add(const QString& StrDef, const QString& sKey, const QString& OrdenVar = {});

  // A missing item raises (9 for a position, 5 for a key).
  const std::shared_ptr<cCampo>& Item(int posicion) const { return items_.Item(posicion); }
  const std::shared_ptr<cCampo>& Item(const QString& clave) const { return items_.Item(clave); }
};

// The report-level subtotal lines have the same shape as a section's.
using SubTotal = SubTotales;

}  // namespace zbt::report
