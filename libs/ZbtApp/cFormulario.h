#pragma once
// One loaded form definition: form-wide options, its master, detail and items
// sections, its subtotal rows, the [SQLDEF] keys and the [SCRIPT] lines.
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <memory>

#include "libs/ZbtApp/cSeccion.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"
#include "libs/ZbtBasic/ZbtParametros.h"

namespace zbt::app {

// Opening modes a caller hands to a definition.
enum ModOpen : int {
  AperturaNormal = 0,
  AperturaADD = 1,
  AperturaEditar = 2,
  AperturaBuscar = 3,
  AperturaMoveFist = 4,
  AperturaMoveLast = 5
};

// One row of the subtotal table, in IdxST order.
struct SubTotalDef {
  int IdxST = 0;
  int IndexC = 0;
  QString EtiquetaST;
  int AnchoTitST = 0;
  int AnchoST = 0;
  int OperacionST = 1;  // 1 sum, 2 count, 3 average
  QString FormatoST;
};

class cFormulario {
 public:
  cFormulario();

  cSeccion& SeccionM() { return *seccionM_; }
  cSeccion& SeccionD() { return *seccionD_; }
  // The items section; nothing when the definition has none.
  cSeccionPtr SeccionIT() const { return seccionIT_; }
  cSeccionPtr SeccionMPtr() const { return seccionM_; }
  cSeccionPtr SeccionDPtr() const { return seccionD_; }
  void setSeccionIT(cSeccionPtr s) { seccionIT_ = std::move(s); }
  // 1 master, 2 detail, 3 items.
  cCampos& Campos(int Seccion);

  int Origen = 0;           // 0 text or resource, 1 the definition tables
  QString Titulo;
  QString Nota;
  QString ID;               // the name the definition was looked up by
  QString CodForm;
  QString FormPrg;
  uint8_t IdComplemento = 255;  // 255: no option panel
  QString Filtro;
  long ContextoAyuda = 0;
  QString InterfaceItems;
  QString NombreRpt;
  bool DistinguirTE = false;
  bool TieneDetalles() const { return seccionM_->TieneSub; }

  // Subtotals.
  QString QueryST;
  bool TieneST = false;
  QVector<SubTotalDef> ClnRsST;

  // Parameters and the opening filter.
  QString StrParametros;
  std::shared_ptr<basic::ZbtParametros> prmts;
  QString CampoWhere, ValorWhere, FiltroWhere;
  int ModoApertura = AperturaNormal;
  QString ValorInicial;

  // The keys of [SQLDEF] and the lines of [SCRIPT].
  basic::ZbtDividirSeccion& SqlDef() { return sqlDef_; }
  const basic::ZbtDividirSeccion& SqlDef() const { return sqlDef_; }
  QStringList Script;

  // Fits each field's Index to the position of its column among the columns of
  // the data set; true when every field of the section has its column.
  bool ArreglarIndexC(const QStringList& columnas, int Seccion);
  bool ArreglarIndexC(const recordset::RecordsetPtr& rs, int Seccion);

 private:
  cSeccionPtr seccionM_, seccionD_, seccionIT_;
  basic::ZbtDividirSeccion sqlDef_;
};

using cFormularioPtr = std::shared_ptr<cFormulario>;

}  // namespace zbt::app
