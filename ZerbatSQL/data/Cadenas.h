#pragma once
// A collection of texts reached by a text key. In memory mode (Tipo 0) a key
// asked for and not held gets an empty text; in database mode (Tipo 1) it is
// looked up once in Tabla by Campo and the long text of CampoBlob is kept,
// so each text is read from the database at most once per collection.
#include <QString>
#include <memory>
#include <vector>

namespace zbt::ado {
class ZbtADO;
}

struct Cadena {
  QString Key;
  QString Str;
};
using CadenaPtr = std::shared_ptr<Cadena>;

class Cadenas {
 public:
  enum { kMemoria = 0, kBaseDatos = 1 };

  // The data environment of database mode; not set at creation.
  zbt::ado::ZbtADO* ED = nullptr;

  // A key already held raises error 457.
  CadenaPtr Add(const QString& Key, const QString& Str);
  // The item under the key, found, made (memory mode) or loaded (database
  // mode); nullptr when it cannot be had. An empty key is a wrong call and
  // is said to the user.
  CadenaPtr Item(const QString& Key);
  // The item at a position, from 1; nullptr outside the collection.
  CadenaPtr Item(int Posicion) const;
  bool ExisteItem(const QString& Key) const;
  bool ExisteItem(int Posicion) const;
  int Count() const { return int(items_.size()); }
  // A key not held raises error 5.
  void Remove(const QString& Key);
  void Remove(int Posicion);

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  long Tipo() const { return tipo_; }
  void setTipo(long tipo) { tipo_ = tipo; }
  QString Tabla() const { return tabla_; }
  void setTabla(const QString& tabla) { tabla_ = tabla; }
  QString Campo() const { return campo_; }
  void setCampo(const QString& campo) { campo_ = campo; }
  QString CampoBlob() const { return campoBlob_; }
  void setCampoBlob(const QString& campo) { campoBlob_ = campo; }

 private:
  int Posicion(const QString& Key) const;  // 0-based, -1 when not held
  CadenaPtr Cargar(const QString& Key);

  std::vector<CadenaPtr> items_;
  long tipo_ = kMemoria;
  QString tabla_;
  QString campo_;
  QString campoBlob_;
};
