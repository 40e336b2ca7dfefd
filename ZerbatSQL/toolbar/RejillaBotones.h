#pragma once
// What the record toolbar asks of the editable grids its window hands it: the
// grid that lists the master records in grid view and the detail grid. Only
// the members the toolbar's form build, record display and button modes use;
// the grid implements them with the same names and arguments.
#include <QString>
#include <cstdint>

#include "libs/ZbtAdoDB/Conexion.h"
#include "libs/ZbtApp/cFormulario.h"

class RejillaBotones {
 public:
  virtual ~RejillaBotones() = default;

  // The form definition, the section the grid shows and that section's fields.
  virtual void setFrmCfg(zbt::app::cFormularioPtr frm) = 0;
  virtual void setSecCfg(zbt::app::cSeccionPtr seccion) = 0;
  virtual void setCmps(zbt::app::cCamposPtr campos) = 0;

  // The section's table and row key, and the grid's rights on its rows.
  virtual void setNombreTabla(const QString& tabla) = 0;
  virtual void setNombreLlave(const QString& llave) = 0;
  virtual void setSePuedeInsertar(bool si) = 0;
  virtual void setSePuedeActualizar(bool si) = 0;
  virtual void setSePuedeEliminar(bool si) = 0;

  // The connection the window holds, the form code and the master-detail
  // link: the master's key column, the detail column holding it and the quote
  // around the master key in SQL.
  virtual void setCN(zbt::ado::ConexionPtr cn) = 0;
  virtual void setFormulario(const QString& codigo) = 0;
  virtual void setClavePadre(const QString& campo) = 0;
  virtual void setClaveHija(const QString& campo) = 0;
  virtual void setSep(const QString& comilla) = 0;

  // True while the master record is entered or edited.
  virtual void setPrincipalModEdit(bool si) = 0;
  // The record entered (true) or left (false) edit mode.
  virtual void ModoBt(bool ModEdicion) = 0;
  // Makes a row current and keeps it in view.
  virtual void MoverA(int32_t Posicion) = 0;
};
