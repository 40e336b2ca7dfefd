#pragma once
// One section of a form definition (master, detail or items): its data
// source, keys, options and field definitions, and the record protocol that
// turns the fields' current values into the INSERT and UPDATE statements of
// the section's tables.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <vector>
#include <utility>

#include "libs/ZbtApp/FilaDatos.h"
#include "libs/ZbtApp/cCampos.h"

namespace zbt::app {

// A field whose value does not read as the field's type (a number, a date,
// a flag), with the value as it stands.
struct CampoIlegible {
  cCampoPtr campo;
  QVariant valor;
};

class cSeccion {
 public:
  cSeccion();

  cCampos& Campos() { return *campos_; }
  const cCampos& Campos() const { return *campos_; }
  cCamposPtr CamposPtr() const { return campos_; }
  void setCampos(cCamposPtr c) { campos_ = c ? std::move(c) : std::make_shared<cCampos>(); }

  // Data source.
  QString ObjetoSQL;
  QString TipoSQL;          // "VISTA", "VIEW", "STOREPROC", "SQL", "SQLPAR" or a table
  QString SQL;
  QString SqlForm;          // when set, opened instead of the definition's own source
  QString SepPar;           // parameter mark of SQL ("@" or "[")
  QString ModoRefresh = QStringLiteral("Normal");
  QString Filtro;
  QString Modulo;
  // Keys.
  QString TablaPri;
  QString LlaveUnica;
  uint8_t IdxLlaveUnica = 0;
  QString SepLlave;         // quote around key values, from the key field's type
  QString Llave1, Llave2;
  // Form options.
  QString CodForm;
  QString Titulo;
  bool TieneSub = false;
  QString NomDet;
  QString ClavePadre;       // NomCampoPri
  QString ClaveHija;        // NomCampoSec
  uint8_t PrimerEnfoque = 0;
  int VistaPred = 0;        // 0 form view, 1 sheet
  bool PermitirADD = true, PermitirEDIT = true, PermitirDELETE = true;
  // Items options, kept as written.
  QString MostrarHasta, VistaLst, VistaVal, VistaEst, VistaAux;
  bool ControlPV = false, ControlCxC = false, ControlExis = false, PermitirCN = false;
  QString Parametros;
  long ContextoAyuda = 0;
  QString InterfaceItems;
  uint8_t IndexST = 0;

  // Sets IdxLlaveUnica and SepLlave from the key field, and the key of the main table.
  void ajustarLlave();

  // Record protocol. An empty table name stands for every table of the section.
  void NuevoRegistro(const QString& StrTabla);
  // Takes the record's values into the fields (and the key value when the row has the key column).
  void EditarRegistro(const QString& StrTabla, const FilaDatos& r);
  void EditarRegistro(const QString& StrTabla, const recordset::RecordsetPtr& r);
  const QString& ValorLlaveUnica() const { return valorLlave_; }
  void setValorLlaveUnica(const QString& v) { valorLlave_ = v; }
  // Forgets the pending record; with a row, the fields take its values again.
  void CancelarTodo(const FilaDatos* r = nullptr);
  void CancelarTodo(const recordset::RecordsetPtr& r);
  // One statement per marked table; empty when there is nothing to write,
  // and when a value to be written does not read as its field's type.
  QStringList GenerarScript() const;
  // The first field the pending statements would write (every field of a new
  // record, the changed ones of an edited one) whose value does not read as
  // its type; none when every one reads. Callers ask before the first write
  // and tell the user which field.
  std::optional<CampoIlegible> CampoNoLegible() const;
  // The fields those statements would write, each with its table, in the
  // order they are written: what a save checks before it writes.
  std::vector<std::pair<QString, cCampoPtr>> CamposPorEscribir() const;
  // The statements of GenerarScript as one text ("" when none).
  QString GenerarSQL() const;
  // The formula ("|"-separated parts, "@Name" variables) with the current
  // values put in as literals of their places, for the server to evaluate.
  QString FormulaRemVal(const QString& formula) const;

 private:
  // The statement ("" when there is none to write), or nothing when a value
  // does not read as its field's type.
  std::optional<QString> insertar(const TablaPrmt& t) const;
  std::optional<QString> actualizar(const TablaPrmt& t) const;
  std::vector<cCampoPtr> camposDe(const TablaPrmt& t) const;
  TablaPrmt& tablaPrincipal();

  cCamposPtr campos_;
  QString valorLlave_;
  // "INSERT INTO t (columns) VALUES (" as last written, with the names it
  // was made of: an import writes thousands of rows of the same columns.
  struct Cabecera {
    QString tabla;
    std::vector<QString> columnas;
    QString texto;
  };
  mutable Cabecera cabecera_;
};

using cSeccionPtr = std::shared_ptr<cSeccion>;

// A field's formula with its variables put in: the parts between "|", each
// trimmed, joined with nothing between them; a part starting with "@" names a
// variable whose text the resolver gives ("0" when it has none), any other
// part is copied as it is. Section records and grid rows read it alike.
QString ExpandirFormula(const QString& formula, const std::function<std::optional<QString>(const QString& nombre)>& valor);
// The same, the resolver also given the text built so far (where the value goes).
using ResolverEnSuLugar = std::function<std::optional<QString>(const QString& nombre, const QString& hecho)>;
QString ExpandirFormula(const QString& formula, const ResolverEnSuLugar& valor);

}  // namespace zbt::app
