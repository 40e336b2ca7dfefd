/*
 * Turns one CONSTRAINT line into a Constrain by marking its keywords, splitting at the marks and
 * feeding the pieces to setPropiedad as "NAME = value". That method routes the value to a field,
 * and a REFERENCES value goes on to setReferences, which separates the table from its columns. The
 * constraint joins the collection after its pieces are read, because its Key comes from them.
 */
#include "Constrains.h"

#include <QStringList>

namespace {
const QChar kSeparador(0x00AC);  // "¬"

// The words of a constraint line that start a member, in the order they are marked.
const char* const kPalabras[] = {"FOREIGN KEY", "REFERENCES", "ON DELETE", "ON UPDATE"};

// Several columns stay joined by "," (MariaDB writes ", " between them).
QString listaColumnas(const QString& texto) {
  QStringList columnas = texto.split(QLatin1Char(','));
  for (QString& c : columnas) c = c.trimmed();
  return columnas.join(QLatin1Char(','));
}
}  // namespace

void Constrain::setReferences(const QString& texto) {
  referencias_ = texto;
  QString t = texto;
  // With "clientes (id, sucursal)" the "(" becomes the mark and the ")" goes, leaving the table
  // "clientes" and the columns "id,sucursal". Without "(" there is a single piece and
  // ReferenceField keeps its earlier value.
  t.replace(QLatin1Char('('), kSeparador).remove(QLatin1Char(')'));
  const QStringList piezas = t.split(kSeparador);
  ReferenceTable = piezas.value(0).trimmed();
  if (piezas.size() > 1) ReferenceField = listaColumnas(piezas.value(1));
}

void Constrain::setPropiedad(const QString& nombre, const QString& valor) {
  QString v = QString(valor).remove(QLatin1Char('`'));
  QString n = nombre;
  if (n.isEmpty()) {
    // The first "=" divides name from value; without one the whole piece is the name and the value
    // is empty.
    const qsizetype igual = v.indexOf(QLatin1Char('='));
    n = (igual < 0 ? v : v.left(igual)).trimmed();
    v = igual < 0 ? QString() : v.mid(igual + 1).trimmed();
  }
  n = n.toUpper();
  if (n == QLatin1String("CONSTRAINT") || n == QLatin1String("KEY")) Key = v;
  else if (n == QLatin1String("FOREIGN KEY")) ForeignKey = listaColumnas(QString(v).remove(QLatin1Char('(')).remove(QLatin1Char(')')));
  else if (n == QLatin1String("REFERENCES")) setReferences(v);
  else if (n == QLatin1String("REFERENCETABLE")) ReferenceTable = v;
  else if (n == QLatin1String("REFERENCEFIELD")) ReferenceField = v;
  else if (n == QLatin1String("ON UPDATE")) OnUPDATE = v;
  else if (n == QLatin1String("ON DELETE")) OnDELETE = v;
}

QString Constrain::Propiedad(const QString& nombre) const {
  const QString n = nombre.toUpper();
  if (n == QLatin1String("CONSTRAINT") || n == QLatin1String("KEY")) return Key;
  if (n == QLatin1String("FOREIGN KEY")) return ForeignKey;
  if (n == QLatin1String("REFERENCES")) return referencias_;
  if (n == QLatin1String("REFERENCETABLE")) return ReferenceTable;
  if (n == QLatin1String("REFERENCEFIELD")) return ReferenceField;
  if (n == QLatin1String("ONUPDATE")) return OnUPDATE;
  if (n == QLatin1String("ONDELETE")) return OnDELETE;
  return {};
}

ConstrainPtr Constrains::AddDef(const QString& linea) {
  QString t = linea;
  t.replace(QLatin1String("CONSTRAINT"), QLatin1String("CONSTRAINT="));
  // "ON DELETE CASCADE" becomes "¬ON DELETE= CASCADE"; the match is case-sensitive. A clause the
  // line lacks yields no piece, so OnDELETE or OnUPDATE stays RESTRICT.
  for (const char* palabra : kPalabras)
    t.replace(QLatin1String(palabra), kSeparador + QLatin1String(palabra) + QLatin1Char('='));
  auto constrain = std::make_shared<Constrain>();
  for (const QString& pieza : t.split(kSeparador)) constrain->setPropiedad(QString(), pieza);
  lista_.agregar(constrain, constrain->Key);
  return constrain;
}

ConstrainPtr Constrains::Add(const QString& nombre, const QString& clave) {
  ConstrainPtr constrain = nuevo(clave);
  constrain->Key = nombre;
  return constrain;
}
