#pragma once
// The installation package: one ZIP archive shipped beside the updater
// (ZerbatUpdate.zip) that holds what the updater writes. Each entry is named
// "TYPE/NAME" after the resource it stands for: BINARIOS/EJECUTABLE (the
// program), BINARIOS/ZBTREPORT355 (the report library), BIBLIOTECAS/<file>
// (the shared libraries the program loads from its own folder), TXT/TIPOFDAY
// (the tips) and VERSION/NOTASVERSION (the release notes, HTML). Types and
// names match in any case. Entries keep their Unix permissions.
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

struct zip;

// One entry to write: from a file, or from bytes when archivo is empty.
struct EntradaPaquete {
  QString tipo;
  QString nombre;
  QString archivo;
  QByteArray datos;
  QFile::Permissions permisos = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
};

class PaqueteInstalacion {
 public:
  explicit PaqueteInstalacion(const QString& ruta);
  ~PaqueteInstalacion();
  PaqueteInstalacion(const PaqueteInstalacion&) = delete;
  PaqueteInstalacion& operator=(const PaqueteInstalacion&) = delete;

  // The package of an updater: ZerbatUpdate.zip in its folder.
  static QString RutaJuntoA(const QString& carpetaActualizador);

  bool Abierto() const { return zip_ != nullptr; }
  QString Error() const { return error_; }

  bool Existe(const QString& tipo, const QString& nombre) const;
  // The names held under a type, as stored.
  QStringList Nombres(const QString& tipo) const;
  // A whole entry; empty when it is missing.
  QByteArray Leer(const QString& tipo, const QString& nombre) const;
  // Copies an entry into an open device and gives its stored permissions.
  bool Copiar(const QString& tipo, const QString& nombre, QIODevice& destino, QFile::Permissions& permisos,
              QString& error) const;

  // Writes a package holding the entries; a failure leaves no archive behind.
  static bool Escribir(const QString& destino, const QList<EntradaPaquete>& entradas, QString& error);

 private:
  long long indice(const QString& tipo, const QString& nombre) const;

  zip* zip_ = nullptr;
  QString error_;
};
