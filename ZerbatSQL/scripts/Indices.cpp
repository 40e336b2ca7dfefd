/*
 * Reads a key line into an Indice: its kind, name, columns with their prefix lengths, and the text
 * after the list. AddDef drops the backquotes, skips the words of the kind, finds the list's
 * parentheses and splits what lies between them at the commas. The kClases table serves both
 * directions between the kind's text and its number.
 */
#include "Indices.h"

#include "platform/vb/VbError.h"

namespace {

struct ClaseIndice {
  const char* tipo;
  int numero;
};
const ClaseIndice kClases[] = {{"PRIMARY KEY", 0}, {"UNIQUE KEY", 1}, {"KEY", 2}};

int numeroDeClase(const QString& tipo) {
  for (const ClaseIndice& c : kClases)
    if (tipo == QLatin1String(c.tipo)) return c.numero;
  return -1;
}

// The column list of a key line: the text inside the parentheses that open
// after the name, each column with its optional prefix length "(n)".
qsizetype cierreLista(const QString& t, qsizetype abre) {
  // Counting depth keeps the ")" of a prefix length from ending the list: in "(a,b(10))" the last
  // one is returned.
  int nivel = 0;
  for (qsizetype i = abre; i < t.size(); ++i) {
    if (t[i] == QLatin1Char('(')) ++nivel;
    else if (t[i] == QLatin1Char(')') && --nivel == 0) return i;
  }
  return -1;
}

}  // namespace

void Indice::AddFieldIndex(const QString& nombre) {
  campos_.append(nombre);
  // Both lists grow together, so a column and its prefix length share one position.
  prefijos_.append(0);
}

QString Indice::StrTipo() const {
  for (const ClaseIndice& c : kClases)
    if (c.numero == Tipo) return QString::fromLatin1(c.tipo);
  return {};
}

void Indice::setStrTipo(const QString& tipo) {
  // The comparison is exact, so the text must be in capitals; AddDef converts its kind before
  // asking.
  const int n = numeroDeClase(tipo);
  if (n >= 0) Tipo = n;
}

bool Indice::LlaveUnica(QString& campo) const {
  campo.clear();
  if ((Tipo == 0 || Tipo == 1) && campos_.size() == 1) {
    campo = campos_.first();
    return true;
  }
  return false;
}

IndicePtr Indices::AddDef(const QString& tipo, const QString& linea) {
  QString t = QString(linea).remove(QLatin1Char('`')).trimmed();
  auto indice = std::make_shared<Indice>();
  const QString clase = tipo.toUpper();
  const int numero = numeroDeClase(clase);
  if (numero < 0) {
    lista_.agregar(indice, indice->NameIndex);
    return indice;
  }
  indice->Tipo = numero;
  // Cuts by length alone, so the line must begin with the words of the kind, spaced as in tipo.
  t = t.mid(clase.size()).trimmed();
  const qsizetype abre = t.indexOf(QLatin1Char('('));
  // Raised before the index is added, so the collection stays as it was.
  if (abre < 0) throw zbt::vb::VbError(5, QStringLiteral("Llamada a procedimiento o argumento no válido"));
  indice->NameIndex = numero == 0 ? QStringLiteral("PrimaryKey") : t.left(abre).trimmed();
  const qsizetype cierra = cierreLista(t, abre);
  const QString lista = cierra < 0 ? t.mid(abre + 1) : t.mid(abre + 1, cierra - abre - 1);
  indice->Resto = cierra < 0 ? QString() : t.mid(cierra + 1).trimmed();
  for (const QString& pieza : lista.split(QLatin1Char(','))) {
    QString campo = pieza.trimmed();
    int prefijo = 0;
    const qsizetype p = campo.indexOf(QLatin1Char('('));
    if (p >= 0) {
      // "b(10)" gives the column "b" with prefix 10; a length that is not a number reads as 0.
      prefijo = campo.mid(p + 1).remove(QLatin1Char(')')).trimmed().toInt();
      campo = campo.left(p).trimmed();
    }
    indice->AddFieldIndex(campo);
    indice->prefijos_.last() = prefijo;
  }
  lista_.agregar(indice, indice->NameIndex);
  return indice;
}

IndicePtr Indices::Add(const QString& nombre, const QString& clave) {
  IndicePtr indice = nuevo(clave);
  indice->NameIndex = nombre;
  return indice;
}
