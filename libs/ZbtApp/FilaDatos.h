#pragma once
// One row of a data set as the loaders read it: values by column name, in any
// letter case. The data sets of the data environment and plain lists of pairs
// both hand their rows over this way.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace zbt::app {

class FilaDatos {
 public:
  virtual ~FilaDatos() = default;
  virtual bool existe(const QString& columna) const = 0;
  // An invalid QVariant is Null; a missing column raises error 3265.
  virtual QVariant valor(const QString& columna) const = 0;
  virtual QStringList columnas() const = 0;
};

// A row held as a list of column names and values.
class FilaLista : public FilaDatos {
 public:
  FilaLista() = default;
  explicit FilaLista(QList<QPair<QString, QVariant>> valores) : valores_(std::move(valores)) {}
  void poner(const QString& columna, const QVariant& v);
  bool existe(const QString& columna) const override;
  QVariant valor(const QString& columna) const override;
  QStringList columnas() const override;

 private:
  QList<QPair<QString, QVariant>> valores_;
};

// A value as the definition text would write it: "" for Null or a missing
// column, flags as -1 / 0, the rest as text, trimmed.
QString textoValor(const QVariant& v);
QString textoColumna(const FilaDatos& fila, const QString& columna);

// The error a missing column raises, with the number the data sets gave it.
inline constexpr int kColumnaNoExiste = 3265;
[[noreturn]] void errorColumna(const QString& columna);

}  // namespace zbt::app
