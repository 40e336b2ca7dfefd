#pragma once
// What the record toolbar asks of a grid its window hands it: the main-section
// grid (shown while the toolbar is in its grid view) and the detail grid (bound
// to the rows of the current master record). The toolbar sets these values and
// calls these operations in the order its binding needs; everything else of the
// grid (cell editing, its own row toolbar, the events to the host) stays between
// the grid and its window. The editable grid RejillaEsp implements it.
#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <functional>

#include "libs/ZbtAdoDB/Conexion.h"
#include "libs/ZbtApp/cFormulario.h"
#include "platform/recordset/Recordset.h"
#include "platform/vb/Currency.h"

namespace zbt::ado {
class ZbtADO;
}

class RejillaBarra {
 public:
  virtual ~RejillaBarra() = default;

  // The form definition, the section the grid shows and that section's fields.
  // Without a form definition Cargar shows any recordset as it comes.
  virtual void setFrmCfg(zbt::app::cFormularioPtr frm) = 0;
  virtual void setSecCfg(zbt::app::cSeccionPtr seccion) = 0;
  virtual void setCmps(zbt::app::cCamposPtr campos) = 0;

  // The section's table and row key, and the grid's rights on its rows.
  virtual void setNombreTabla(const QString& tabla) = 0;
  virtual void setNombreLlave(const QString& llave) = 0;
  virtual void setSePuedeInsertar(bool si) = 0;
  virtual void setSePuedeActualizar(bool si) = 0;
  virtual void setSePuedeEliminar(bool si) = 0;
  // True for the grid that lists the master records, false for a detail grid.
  virtual void setEsPrincipal(bool si) = 0;
  // A changed row of the grid that lists the master records, about to be
  // written: the grid's statement for it, the table it writes and the key
  // column its UPDATE looks the row up by, and, for a row already stored,
  // the key it had when it was entered as an SQL literal ("" for a new row).
  struct FilaPrincipal {
    QString sentencia;
    QString tabla;
    QString columnaLlave;
    QString literalLlave;
    bool nueva = false;
  };
  // What the record toolbar does for the grid that lists its master records,
  // so that the grid's own row commands keep the toolbar's rules and its
  // record. An empty function leaves that command the grid's own.
  struct ComandosPrincipal {
    // The rows read again (the grid's own Cancelar or delete): the toolbar
    // reads its master data set again and binds the grid to it, so a move in
    // the grid still moves the toolbar's record.
    std::function<void()> releer;
    // The grid's own Eliminar: the toolbar's delete of its current record,
    // the one the grid's current row shows (its checks, its dependency
    // control, its question and its transaction).
    std::function<void()> eliminar;
    // A changed row written: refused for what the toolbar's own save
    // refuses, else written as the toolbar writes a record; false when
    // nothing was written (the user was told why).
    std::function<bool(const FilaPrincipal&)> guardar;
  };
  virtual void setComandosPrincipal(ComandosPrincipal comandos) = 0;

  // The data environment that runs every statement of the grid, and the
  // connection the window holds.
  virtual void setEntornoDatos(zbt::ado::ZbtADO& ed) = 0;
  virtual void setCN(zbt::ado::ConexionPtr cn) = 0;

  // The form code and the master-detail link: the master's key column, the
  // detail column holding it and the quote around the master key in SQL.
  virtual void setFormulario(const QString& codigo) = 0;
  virtual void setClavePadre(const QString& campo) = 0;
  virtual void setClaveHija(const QString& campo) = 0;
  virtual void setSep(const QString& comilla) = 0;

  // Document type, last concept and last third party of the master record.
  virtual void setTD(const QString& td) = 0;
  virtual void setConcepto(const QString& concepto) = 0;
  virtual void setTercero(const QString& tercero) = 0;

  // Captions above and below the grid.
  virtual void setTituloSup(const QString& texto) = 0;
  virtual void setTituloInf(const QString& texto) = 0;

  // True while the master record is entered or edited; a detail grid accepts
  // row changes only then.
  virtual void setPrincipalModEdit(bool si) = 0;
  // The control's own visibility (the main-section grid in grid view).
  virtual void setVisible(bool visible) = 0;

  // Shows the rows of rsSecun with the columns of the grid's section (or as
  // they come without a definition). Matriz and AnchoCols are accepted and not
  // used; Relacion is the master record's key for a detail grid, an invalid
  // QVariant when the caller gives none. rsSecun holds afterwards what the grid
  // shows.
  virtual void Cargar(zbt::recordset::RecordsetPtr& rsSecun, const QVariant& Matriz,
                      const QVector<int16_t>& AnchoCols, const QVariant& Relacion) = 0;
  // The record entered (true) or left (false) edit mode: the grid's row
  // toolbar follows its rights, or is disabled.
  virtual void ModoBt(bool ModEdicion) = 0;
  // Makes a row current and keeps it in view.
  virtual void MoverA(int32_t Posicion) = 0;
  // One value the last totals pass kept for a field index (0 to 60): 0 the
  // numeric flag, 1 sum, 2 count of numeric cells, 3 average; 0 on any failure.
  virtual zbt::vb::Currency SubTotal(int32_t Operacion, int IdxCampo) const = 0;
  // Saves a row's pending changes (-1: the current row); false when the host
  // refused the row or the statement failed.
  virtual bool Guardar(int Fila = -1) = 0;
  // What is being typed in a cell becomes the cell's value, checked as
  // leaving the cell checks it: the toolbar asks it before a save, whose
  // button takes no focus from the cell. False when the cell refused the
  // value and keeps the cursor; a grid with no cell editor has nothing to
  // take.
  virtual bool TerminarEdicionCelda() { return true; }
};
