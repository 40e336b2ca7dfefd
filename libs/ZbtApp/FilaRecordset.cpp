/*
 * Adapts recordsets to the row interfaces the form library works with, and builds a recordset from
 * a field collection. Rows are not copied: FilaRecordset reads through the shared recordset, so
 * its values follow the cursor. The overloads that take a RecordsetPtr wrap it and pass it on to
 * the library's own row types.
 */
#include "libs/ZbtApp/FilaRecordset.h"

#include "platform/recordset/AdoTypes.h"

namespace zbt::app {

bool FilaRecordset::existe(const QString& columna) const { return rs_ && rs_->fieldIndex(columna) >= 0; }

QVariant FilaRecordset::valor(const QString& columna) const {
  // A null recordset counts as a missing column too, so the dereference below relies on
  // errorColumna not returning.
  if (!existe(columna)) errorColumna(columna);
  return rs_->value(columna);
}

QStringList FilaRecordset::columnas() const {
  QStringList r;
  if (rs_)
    for (const auto& f : rs_->fields()) r << f.name;
  return r;
}

bool MenuRecordset::buscarItem(const QString& IdItem) {
  if (!rs_ || !rs_->isOpen() || rs_->fieldIndex(u"IdItem") < 0 || rs_->recordCount() <= 0) return false;
  for (rs_->moveFirst(); !rs_->eof(); rs_->moveNext())
    if (rs_->value(u"IdItem").toString().trimmed() == IdItem.trimmed()) return true;
  // The cursor now stands at EOF, so actual() gives null. The early return above leaves the cursor
  // where it was.
  return false;
}

const FilaDatos* MenuRecordset::actual() const {
  if (!rs_ || !rs_->isOpen() || rs_->bof() || rs_->eof()) return nullptr;
  // A live view owned by this object: moving the cursor changes what it reads.
  return &fila_;
}

cCampoPtr ZbtCamposSL::AddCampo(const recordset::RecordsetPtr& RsCmp) { return AddCampo(FilaRecordset(RsCmp)); }

recordset::RecordsetPtr cCampos::rsg() const { return camposComoRecordset(*this); }

void cSeccion::EditarRegistro(const QString& StrTabla, const recordset::RecordsetPtr& r) {
  EditarRegistro(StrTabla, FilaRecordset(r));
}

void cSeccion::CancelarTodo(const recordset::RecordsetPtr& r) {
  // nullptr selects the row-pointer overload, not this one, so the call does not recurse.
  if (!r || !r->isOpen() || r->bof() || r->eof()) return CancelarTodo(nullptr);
  const FilaRecordset fila(r);
  CancelarTodo(&fila);
}

bool cFormulario::ArreglarIndexC(const recordset::RecordsetPtr& rs, int Seccion) {
  return rs && ArreglarIndexC(FilaRecordset(rs).columnas(), Seccion);
}

void cAplicacion::setFormsRS(const recordset::RecordsetPtr& rs) {
  formsRS_ = rs ? std::make_shared<MenuRecordset>(rs) : nullptr;
}

recordset::RecordsetPtr camposComoRecordset(const cCampos& campos) {
  using namespace recordset;
  auto rs = Recordset::create();
  rs->appendField(QStringLiteral("IndexC"), adInteger);
  rs->appendField(QStringLiteral("NomCampo"), adVarChar, 30);
  rs->appendField(QStringLiteral("Tabla"), adVarChar, 30);
  rs->appendField(QStringLiteral("Campo"), adVarChar, 30);
  rs->appendField(QStringLiteral("Tipo"), adVarChar, 30);
  rs->appendField(QStringLiteral("Origen"), adVarChar, 20);
  rs->open();
  for (const cCampoPtr& c : campos) {
    rs->addNew();
    rs->setValue(u"IndexC", int(c->Index));
    rs->setValue(u"NomCampo", c->Nombre);
    // An empty table or field name is stored as Null, not as empty text.
    rs->setValue(u"Tabla", c->TablaAct.isEmpty() ? QVariant() : QVariant(c->TablaAct));
    rs->setValue(u"Campo", c->CampoAct.isEmpty() ? QVariant() : QVariant(c->CampoAct));
    rs->setValue(u"Tipo", c->Tipo());
    rs->setValue(u"Origen", c->Origen);
    rs->update();
  }
  // Readers start at the first field; an empty set has no row to move to.
  if (rs->recordCount() > 0) rs->moveFirst();
  return rs;
}

}  // namespace zbt::app
