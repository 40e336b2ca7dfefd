/*
 * Turns a CREATE TABLE text into a model of columns, indexes and foreign keys, and writes the
 * model back as text. setTableDef cuts the definition into lines and leerLinea sends each to the
 * collection that parses it, chosen by how the line begins. DefinicionModelo goes the other way,
 * from the collections to text, so changes made to them show in its result while the kept source
 * text stays as it was. The collections sit behind shared pointers that callers may also replace.
 */
#include "Tabla.h"

#include <QStringList>

#include "LiteralesSQL.h"
#include "ZerbatSQL/contexto/Mensajes.h"

namespace {

// How each line of a definition is read, by its beginning in capitals; the
// first that matches decides. Any other line is a column.
enum class ClaseLinea { CrearTabla, Primaria, Unica, Clave, Restriccion, Opciones, Columna };

// The beginning must be written in capitals, because claseDe compares it with the line turned to
// capitals.
struct Prefijo {
  const char* inicio;
  ClaseLinea clase;
};

// Column lines begin with a backtick, so a column named `key` does not match "KEY ". The blank in
// "KEY " and ") " is part of the match.
const Prefijo kPrefijos[] = {
    {"CREATE TABLE", ClaseLinea::CrearTabla}, {"PRIMARY KEY", ClaseLinea::Primaria},
    {"UNIQUE KEY", ClaseLinea::Unica},        {"KEY ", ClaseLinea::Clave},
    {"CONSTRAINT ", ClaseLinea::Restriccion}, {") ", ClaseLinea::Opciones},
};

ClaseLinea claseDe(const QString& linea) {
  const QString mayus = linea.toUpper();
  for (const Prefijo& p : kPrefijos)
    if (mayus.startsWith(QLatin1String(p.inicio))) return p.clase;
  return ClaseLinea::Columna;
}

// A backtick inside the name is doubled, as MySQL asks: a`b becomes `a``b`. The copy is needed
// because replace changes the string it is called on.
QString citado(const QString& nombre) { return QLatin1Char('`') + QString(nombre).replace(QLatin1Char('`'), QLatin1String("``")) + QLatin1Char('`'); }

// The blanks around each name go before quoting, or they would become part of it: "a, b" joined
// with ", " gives `a`, `b`.
QString listaCitada(const QString& columnas, const QString& union_) {
  QStringList partes;
  for (const QString& c : columnas.split(QLatin1Char(','))) partes << citado(c.trimmed());
  return partes.join(union_);
}

QString lineaColumna(const CampoBD& c) {
  QString linea = QStringLiteral("  ") + citado(c.Nombre) + QLatin1Char(' ') + c.Tipo();
  if (!c.Opciones().isEmpty()) linea += QLatin1Char(' ') + c.Opciones();
  return linea;
}

// Prefijo counts columns from 1 while the list counts from 0, hence the p - 1. A prefix length
// above 0 follows its column: `nombre` with 10 is written `nombre`(10).
QString lineaIndice(const Indice& i) {
  QStringList columnas;
  for (int p = 1; p <= i.CamposIdx().size(); ++p) {
    QString c = citado(i.CamposIdx().at(p - 1));
    if (i.Prefijo(p) > 0) c += QLatin1Char('(') + QString::number(i.Prefijo(p)) + QLatin1Char(')');
    columnas << c;
  }
  QString linea = QStringLiteral("  ") + i.StrTipo();
  // An index of Tipo 0 is written without a name.
  if (i.Tipo != 0) linea += QLatin1Char(' ') + citado(i.NameIndex);
  linea += QStringLiteral(" (") + columnas.join(QLatin1Char(',')) + QLatin1Char(')');
  if (!i.Resto.isEmpty()) linea += QLatin1Char(' ') + i.Resto;
  return linea;
}

QString lineaRestriccion(const Constrain& c) {
  QString linea = QStringLiteral("  CONSTRAINT ") + citado(c.Key) + QStringLiteral(" FOREIGN KEY (") +
                  listaCitada(c.ForeignKey, QStringLiteral(", ")) + QStringLiteral(") REFERENCES ") +
                  citado(c.ReferenceTable) + QStringLiteral(" (") + listaCitada(c.ReferenceField, QStringLiteral(", ")) +
                  QLatin1Char(')');
  // RESTRICT is left unwritten, since a foreign key without the clause refuses the change just the
  // same.
  if (c.OnDELETE != QLatin1String("RESTRICT")) linea += QStringLiteral(" ON DELETE ") + c.OnDELETE;
  if (c.OnUPDATE != QLatin1String("RESTRICT")) linea += QStringLiteral(" ON UPDATE ") + c.OnUPDATE;
  return linea;
}

}  // namespace

// Expects a line already trimmed and without its closing comma, as setTableDef passes it.
void Tabla::leerLinea(const QString& linea) {
  switch (claseDe(linea)) {
    case ClaseLinea::CrearTabla: {
      // Splitting CREATE TABLE `clientes` ( at the backticks gives three parts, with the name in
      // the second. Two parts mean a quote left open, which is reported; nombre_ then keeps what
      // it held.
      const QStringList partes = linea.split(QLatin1Char('`'));
      if (partes.size() >= 3) nombre_ = partes.at(1);
      else if (partes.size() == 2)
        MensajeEstado(QStringLiteral("Ocurrio un error obteniendo el nombre de una tabla mediante la función [TableDef]"));
      break;
    }
    case ClaseLinea::Primaria: indices_->AddDef(QStringLiteral("PRIMARY KEY"), linea); break;
    case ClaseLinea::Unica: indices_->AddDef(QStringLiteral("UNIQUE KEY"), linea); break;
    case ClaseLinea::Clave: indices_->AddDef(QStringLiteral("KEY"), linea); break;
    case ClaseLinea::Restriccion: constrains_->AddDef(linea); break;
    // The closing parenthesis stays in the kept text, which is why DefinicionModelo writes none of
    // its own.
    case ClaseLinea::Opciones: opcionesTabla_ = linea; break;
    case ClaseLinea::Columna: campos_->AddDef(linea); break;
  }
}

void Tabla::setTableDef(const QString& definicion) {
  tableDef_ = definicion;
  // New collections are made instead of emptying the old ones, so a caller still holding the
  // previous pointers keeps the previous contents. The :: is needed because methods of the same
  // name hide these types inside the class.
  campos_ = std::make_shared<::CamposBD>();
  constrains_ = std::make_shared<::Constrains>();
  indices_ = std::make_shared<::Indices>();
  opcionesTabla_.clear();
  QString texto = definicion.trimmed();
  texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  for (const QString& cruda : texto.split(QLatin1Char('\n'))) {
    QString linea = cruda.trimmed();
    // The comma separates definitions and belongs to none of them, so it goes before the line is
    // parsed.
    if (linea.endsWith(QLatin1Char(','))) linea.chop(1);
    if (!linea.isEmpty()) leerLinea(linea);
  }
  // Set after the loop because the name is known only once the CREATE TABLE line has been read.
  campos_->NombreTabla = nombre_;
}

// Creating the collection on first read lets callers loop over it without a null check. The
// members are mutable so that this works on a const table. campos_ gets no such treatment and has
// to be checked.
IndicesPtr Tabla::Indices() const {
  if (!indices_) indices_ = std::make_shared<::Indices>();
  return indices_;
}

ConstrainsPtr Tabla::Constrains() const {
  if (!constrains_) constrains_ = std::make_shared<::Constrains>();
  return constrains_;
}

std::shared_ptr<::CamposDef> Tabla::CamposDef() const {
  if (!camposDef_) camposDef_ = std::make_shared<::CamposDef>();
  return camposDef_;
}

std::shared_ptr<::SubTablas> Tabla::SubTablas() const {
  if (!subTablas_) subTablas_ = std::make_shared<::SubTablas>();
  return subTablas_;
}

std::shared_ptr<::Dependencias> Tabla::Dependencias() const {
  if (!dependencias_) dependencias_ = std::make_shared<::Dependencias>();
  return dependencias_;
}

// The result is cleared first, so constrain is null whenever the answer is false.
bool Tabla::ExisteRelacionCon(const QString& tabla, ConstrainPtr& constrain) const {
  constrain = nullptr;
  for (const ConstrainPtr& c : *Constrains()) {
    if (c->ReferenceTable.compare(tabla, Qt::CaseInsensitive) == 0) {
      constrain = c;
      return true;
    }
  }
  return false;
}

// Joining with ",\n" leaves the last line without a comma: two columns and a primary key give
// three lines and two commas.
QString Tabla::DefinicionModelo() const {
  QStringList lineas;
  if (campos_)
    for (const CampoBDPtr& c : *campos_) lineas << lineaColumna(*c);
  for (const IndicePtr& i : *Indices()) lineas << lineaIndice(*i);
  for (const ConstrainPtr& c : *Constrains()) lineas << lineaRestriccion(*c);
  return QStringLiteral("CREATE TABLE ") + citado(nombre_) + QStringLiteral(" (\n") + lineas.join(QStringLiteral(",\n")) +
         QLatin1Char('\n') + opcionesTabla_;
}
