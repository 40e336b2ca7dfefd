#pragma once
// Lists of header and footer items (cCmp): a report's page header and footer
// and report header and footer (EncPie), and a section's header and footer
// (EncabezadoSec, PieSec), which nothing fills.
#include <QString>

#include <memory>

#include "ZbtReportes/modelo/Coleccion.h"
#include "ZbtReportes/modelo/cCmp.h"

namespace zbt::report {

class ListaCmp : public ListaDe<report::cCmp> {
 public:
  virtual ~ListaCmp() = default;

  QString FontPred;        // font of an item whose line names none
  float FontSizePred = 0;  // size of an item whose line gives none

  // Parses one item line by the column order `OrdenVar` (compared in upper
  // case) and files the item under `sKey`; an empty key adds nothing and
  // answers nothing. Raises, adding nothing, for a piece the order has no
  // name for (9), an alignment outside 0-255 or a size outside 16 bits (6),
  // and a key already held (457).
  std::shared_ptr<report::cCmp> Add(const QString& StrDef, const QString& sKey = {}, const QString& OrdenVar = {});

  const std::shared_ptr<report::cCmp>& Item(int posicion) const { return items_.Item(posicion); }
  const std::shared_ptr<report::cCmp>& Item(const QString& clave) const { return items_.Item(clave); }

  // A spare item reference: reading it while empty creates an empty item.
  std::shared_ptr<report::cCmp> cCmp();
  void setcCmp(std::shared_ptr<report::cCmp> item) { cCmp_ = std::move(item); }

 protected:
  ListaCmp(int maxPiezas, QString tipoNuevo, QString fontPred, float fontSizePred);

 private:
  int maxPiezas_;
  QString tipoNuevo_;
  std::shared_ptr<report::cCmp> cCmp_;
};

// The report's header and footer lists, read from the definition.
class EncPie : public ListaCmp {
 public:
  EncPie();

  float PosX = 0;  // carried, read by nobody
  float Posy = 0;

  // Like Item, but a missing item answers nothing (it raises only while the
  // library's debug mode is on).
  std::shared_ptr<report::cCmp> LineaTexto(int posicion) const;
  std::shared_ptr<report::cCmp> LineaTexto(const QString& clave) const;
};

class EncabezadoSec : public ListaCmp {
 public:
  EncabezadoSec();
};

class PieSec : public ListaCmp {
 public:
  PieSec();
};

}  // namespace zbt::report
