#pragma once
// A list of report files of the program folder: each entry names one file by
// its name and extension and keeps its full path. Nothing of the program
// builds the list yet.
#include <QString>
#include <memory>

#include "ZerbatSQL/scripts/ColeccionModelo.h"

class cArchivoRpt {
 public:
  // A new entry's extension is "ini", the kind of file report lists name, so
  // naming the file alone gives its whole path.
  cArchivoRpt() = default;

  QString NombreArchivo() const { return nombre_; }
  void setNombreArchivo(const QString& v);
  QString Extension() const { return extension_; }
  void setExtension(const QString& v);
  // Set directly, the path is kept until the name or the extension changes.
  QString Ruta() const { return ruta_; }
  void setRuta(const QString& v) { ruta_ = v; }

  int Key() const { return key_; }
  void setKey(int k) { key_ = k; }

 private:
  // The program folder is read at each change, so a moved folder shows in
  // the next path.
  void componerRuta();
  int key_ = 0;
  QString nombre_;
  QString extension_ = QStringLiteral("ini");
  QString ruta_;
};

class cArchivosRpt {
 public:
  using Entrada = std::shared_ptr<cArchivoRpt>;
  // A new entry with the numeric key, held under sKey (without a text key
  // when sKey is empty). A text key already held raises 457 and adds nothing.
  Entrada Add(int Key, const QString& sKey = {});
  // By position (from 1) or text key; what is not held raises 9 or 5.
  Entrada Item(int posicion) const;
  Entrada Item(const QString& clave) const;
  int Count() const { return lista_.Count(); }
  void Remove(int posicion) { lista_.quitar(posicion); }
  void Remove(const QString& clave) { lista_.quitar(clave); }
  // Walks the entries in the order they were added.
  auto begin() const { return lista_.begin(); }
  auto end() const { return lista_.end(); }

 private:
  ColeccionModelo<cArchivoRpt> lista_;
};
