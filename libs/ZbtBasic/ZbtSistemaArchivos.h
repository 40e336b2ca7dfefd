#pragma once
// Files and folders of the program. Paths may come Windows-style from stored
// definitions ("\LOGs\x.txt"); every member takes either form, and finds
// existing files and folders whatever the letter case of their names.
#include <QByteArray>
#include <QString>

namespace zbt::basic {

class ZbtSistemaArchivos {
 public:
  // The writable folder of this installation, without a trailing separator:
  // what was last set, else $ZBT_RUTA_APP, else the user's data folder "Zerbat/ZerbatSQL".
  QString RutaApp() const;
  void setRutaApp(const QString& ruta);

  // Tipo "FILE": a file exists there; "FOLDER": a folder does. Size and Atributos
  // (16 folder, 32 file) are given back when asked for.
  bool ExisteArchivo(const QString& NombreArchivo, qint64* Size = nullptr, int* Atributos = nullptr,
                     const QString& Tipo = QStringLiteral("FILE")) const;
  bool ExisteRuta(const QString& Ruta, int Atributos = 16) const;
  // The folder with every missing parent.
  bool CrearRuta(const QString& Ruta, long* ErrorNum = nullptr, QString* ErrorDes = nullptr) const;
  // One folder whose parent exists.
  bool CrearFolder(const QString& Ruta) const;
  bool CopiarArchivo(const QString& Origen, const QString& Destino, bool Sobrescribir = true) const;
  // Splits a full path: returns the folder (no trailing separator); the bare
  // name and the extension (no dot) go to the out arguments.
  QString UbicacionArchivo(const QString& Ruta, QString* NombreArchivo = nullptr, QString* Extension = nullptr) const;
  // Deletes every file matching the pattern ("folder/*.tmp", letters in any case).
  bool BorrarArchivoGrupo(const QString& Patron, long* ErrorNum = nullptr, QString* ErrorDes = nullptr) const;
  // The whole text of a file (UTF-8, or Windows-1252 when not valid UTF-8); "" when unreadable.
  QString LeerTextoCompleto(const QString& strFileName) const;
  // Writes the bytes to Folder + StrFile + strExt and returns that path; an empty
  // Folder means RutaApp + "/TEMP/" (created when missing). DropFiles first
  // deletes older StrFile.* files there. "" on failure, with the error.
  QString BytesToFile(const QByteArray& bDatos, const QString& StrFile, const QString& strExt,
                      const QString& Folder = QString(), bool DropFiles = true, long* ErrorNum = nullptr,
                      QString* ErrorDes = nullptr) const;

 private:
  QString rutaApp_;
};

// A stored path in this system's form: "\" becomes "/", doubled separators go.
QString rutaLocal(const QString& ruta);
// The path of an existing file or folder whose names match ruta without regard
// to letter case, as the original's file system matched them (photos named
// "ABC.JPG" found as "abc.jpg"); the translated path itself when none exists.
QString rutaExistente(const QString& ruta);

// The program-wide instance.
ZbtSistemaArchivos& sistemaArchivos();

}  // namespace zbt::basic
