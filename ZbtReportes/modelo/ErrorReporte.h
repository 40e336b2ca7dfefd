#pragma once
// Errors of the report library. The host reads them as the classic runtime
// errors it was written against: a number and a description.
#include <QString>
#include <exception>

namespace zbt::report {

// The error numbers the library raises.
enum class CodigoError : int {
  ArgumentoNoValido = 5,           // a key the collection does not hold
  Desbordamiento = 6,              // a number too large for its member
  SubindiceFueraDeIntervalo = 9,   // a position out of range, a line piece without a name
  TiposNoCoinciden = 13,           // a text that is not a number or a true/false word
  ClaveRepetida = 457,             // a key the collection already holds
};

class ErrorReporte : public std::exception {
 public:
  explicit ErrorReporte(CodigoError codigo);
  ErrorReporte(int numero, QString descripcion);

  int Number() const { return numero_; }
  const QString& Description() const { return descripcion_; }
  bool es(CodigoError codigo) const { return numero_ == static_cast<int>(codigo); }
  const char* what() const noexcept override { return mensaje_.constData(); }

 private:
  int numero_;
  QString descripcion_;
  QByteArray mensaje_;
};

// The standard description of an error number.
QString descripcionError(CodigoError codigo);

}  // namespace zbt::report
