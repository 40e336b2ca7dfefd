// One row of a table of the model: starting an INSERT or an UPDATE, and the
// statement that stores the row.
#include <QStringList>

#include "LiteralesSQL.h"
#include "Tabla.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"

using zbt::ado::NombreSQL;
using zbt::ado::PuntoEnNombre;

namespace {

void aviso(const QString& texto) {
  zbt::ui::MessageRequest r;
  r.title = QStringLiteral("ZerbatSQL");
  r.text = texto;
  r.buttons = zbt::ui::Buttons::Ok;
  zbt::ui::dialogs().message(r);
}

const QString kSinLlave =
    QStringLiteral("No se puede Modificar esta tabla porque no fué posible identificar la [PRIMARY KEY]");

QString faltaCampo(const QString& campo) {
  return QStringLiteral("No se puede << MODIFICAR >> en este momento porque el DataSet asociado no incluye el campo [") +
         campo + QLatin1Char(']');
}

// A null recordset or an empty name counts as not having the field, so callers need not check
// either first.
bool tieneCampo(const zbt::recordset::RecordsetPtr& rs, const QString& nombre) {
  return rs && !nombre.isEmpty() && rs->fieldIndex(nombre) >= 0;
}

}  // namespace

// One row at a time: a pending INSERT or UPDATE has to be ended with Cancelar, which sets
// kInactiva, before another can start.
bool Tabla::puedeEmpezar() const {
  if (estado_ == kInsertar) aviso(QStringLiteral("Hay un INSERT pendiente"));
  else if (estado_ == kActualizar) aviso(QStringLiteral("Hay un UPDATE pendiente"));
  return estado_ == kInactiva;
}

// A table without columns still becomes a pending INSERT, for which Generar gives an empty text.
bool Tabla::Nuevo() {
  if (!puedeEmpezar()) return false;
  if (campos_) {
    for (const CampoBDPtr& c : *campos_) {
      c->Locked = false;
      const QVariant& pred = c->ValorPred();
      // A default that is null, empty or the text NULL becomes an empty QVariant, so the word NULL
      // is not taken for a string value; a default of "0" is kept as it is.
      const bool nulo =
          zbt::vb::isNullOrEmpty(pred) || (pred.typeId() == QMetaType::QString && pred.toString() == QLatin1String("NULL"));
      c->setValorOld(nulo ? QVariant() : pred);
    }
  }
  estado_ = kInsertar;
  return true;
}

// Fields the recordset lacks are unlocked but keep the old value they had.
bool Tabla::cargarFila(const zbt::recordset::RecordsetPtr& rs) {
  if (!campos_) return false;
  for (const CampoBDPtr& c : *campos_) {
    c->Locked = false;
    if (tieneCampo(rs, c->Nombre)) c->setValorOld(rs->value(c->Nombre));
  }
  return true;
}

bool Tabla::CopiarFila(const zbt::recordset::RecordsetPtr& rs) {
  // The recordset and the columns are checked before Nuevo, so a copy that cannot be made leaves
  // no INSERT pending.
  if (!rs || !campos_ || !Nuevo()) return false;
  for (const CampoBDPtr& c : *campos_) {
    const int i = rs->fieldIndex(c->Nombre);
    // A column missing from the recordset keeps the default that Nuevo has just given it.
    if (i >= 0) c->setValorGuardado(rs->storedValue(i));
  }
  return true;
}

// The checks come before anything is changed, so a refused edit leaves the values and the state
// untouched.
bool Tabla::Editar(const zbt::recordset::RecordsetPtr& rs) {
  if (!puedeEmpezar()) return false;
  const IndicePtr llave = Indices()->Item(QStringLiteral("PrimaryKey"));
  if (!llave) {
    aviso(kSinLlave);
    return false;
  }
  // generarUpdate builds its WHERE from these columns, so the row must supply the whole key.
  for (const QString& campo : llave->CamposIdx()) {
    if (!tieneCampo(rs, campo)) {
      aviso(faltaCampo(campo));
      return false;
    }
  }
  cargarFila(rs);
  estado_ = kActualizar;
  return true;
}

// The answer is false in every case and says nothing about success. The reload runs before the
// state changes and also unlocks the fields.
bool Tabla::Cancelar(const zbt::recordset::RecordsetPtr& rs) {
  if (rs) cargarFila(rs);
  estado_ = kInactiva;
  return false;
}

QString Tabla::Generar() const {
  if (estado_ == kInsertar) return generarInsert();
  if (estado_ == kActualizar) return generarUpdate();
  return {};
}

// Unchanged columns are left out, so the server gives them their defaults. The text carries no
// closing semicolon, unlike the UPDATE.
QString Tabla::generarInsert() const {
  QStringList columnas;
  QStringList valores;
  if (campos_) {
    for (const CampoBDPtr& c : *campos_) {
      if (!c->Change()) continue;
      columnas << NombreSQL(c->Nombre, PuntoEnNombre::ParteDelNombre);
      valores << ValorEscrito(*c);
    }
  }
  if (columnas.isEmpty()) return {};
  return QStringLiteral("INSERT INTO ") + NombreSQL(nombre_, PuntoEnNombre::ParteDelNombre) + QStringLiteral(" (") +
         columnas.join(QStringLiteral(", ")) +
         QStringLiteral(") \r\nVALUES (") + valores.join(QStringLiteral(", ")) + QLatin1Char(')');
}

std::vector<std::optional<QString>> Tabla::ValoresInsert() const {
  std::vector<std::optional<QString>> valores;
  if (estado_ != kInsertar || !campos_) return valores;
  // An unchanged field still takes its place, so positions match those of campos_: three fields
  // with the second unchanged give a value, nothing and a value.
  for (const CampoBDPtr& c : *campos_) valores.push_back(c->Change() ? std::optional<QString>(ValorEscrito(*c)) : std::nullopt);
  return valores;
}

// Gives, for a key id and one changed column, UPDATE table SET column = value WHERE (id = key
// value); and nothing when a key column is missing from the model.
QString Tabla::generarUpdate() const {
  const IndicePtr llave = Indices()->Item(QStringLiteral("PrimaryKey"));
  if (!llave) {
    aviso(kSinLlave);
    return {};
  }
  QStringList condiciones;
  for (const QString& nombre : llave->CamposIdx()) {
    const CampoBDPtr campo = campos_ ? campos_->Item(nombre) : nullptr;
    if (!campo) {
      aviso(faltaCampo(nombre));
      return {};
    }
    condiciones << NombreSQL(nombre, PuntoEnNombre::ParteDelNombre) + QStringLiteral(" = ") + ValorLlave(*campo);
  }
  // Each condition holds at least " = ", so this is empty only for a key without columns. Stopping
  // here avoids an empty WHERE, and also ensures campos_ is not null in the loop below, since a
  // key column was found in it.
  if (condiciones.join(QString()).trimmed().isEmpty()) {
    aviso(QStringLiteral(
        "No se puede << MODIFICAR >> en este momento porque no fué posible determinar la clausula < WHERE >"));
    return {};
  }
  QStringList asignaciones;
  // A change alone is not enough here: the field must also hold a stored value or be one that
  // DebeEscribirse accepts.
  for (const CampoBDPtr& c : *campos_)
    if (c->Change() && (c->EsValorGuardado() || c->DebeEscribirse()))
      asignaciones << NombreSQL(c->Nombre, PuntoEnNombre::ParteDelNombre) + QStringLiteral(" = ") + ValorEscrito(*c);
  // Nothing to write is no error, so no message is shown.
  if (asignaciones.isEmpty()) return {};
  return QStringLiteral("UPDATE ") + NombreSQL(nombre_, PuntoEnNombre::ParteDelNombre) + QStringLiteral(" SET \r\n") +
         asignaciones.join(QStringLiteral(", ")) + QStringLiteral("\r\nWHERE (") +
         condiciones.join(QStringLiteral(" AND ")) + QStringLiteral(");");
}
