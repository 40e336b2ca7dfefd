#pragma once
// The updater's file helpers: tests for files and folders, the copy of the old
// program that asks before it replaces one, folder paths created from the top
// down, and the writer that puts a file of the installation package into its
// folder. Every routine answers by its result; none raises.
#include <QList>
#include <QString>
#include <QStringList>

class PaqueteInstalacion;

// What CopiarArchivoConfirmando did.
enum class ResultadoCopia : quint8 { NoCopiado = 0, Copiado = 1, Reemplazado = 2 };

// Kind "FILE" or "FOLDER" (any case). Another kind tells the caller's mistake
// in a message box and answers True, as the routine always did.
bool ExisteArchivoCarpeta(const QString& ruta, const QString& tipo);
bool ExisteArchivoCarpeta(const QString& ruta, float& tamano, long& atributos, const QString& tipo);

// Copies origen onto destino. A file at destino is replaced only after the
// user agrees. The result is left as the caller set it when the source is
// missing or the copy fails (both told in a message box). The copy is written
// under a temporary name beside destino and renamed over it, so a failed copy
// leaves destino as it was.
void CopiarArchivoConfirmando(const QString& origen, const QString& destino, ResultadoCopia& resultado);

// Deletes the files matching a pattern whose file name may hold * and ?.
// False when the pattern is blank, nothing matches or a file cannot go.
bool BorrarArchivos(const QString& patron, long& errorNum, QString& errorDes);

// With atributos 16 (a folder) the caller's text is ended in "/" first.
bool RutaExiste(QString& ruta, int atributos);

// Creates every missing folder of the path, from the top down. False when one
// cannot be made (a file stands in its place, no right to write).
bool CrearCarpetasRuta(const QString& ruta, long& errorNum, QString& errorDes);

// The folder part of a path, up to and including its last "/"; "" when there is none.
QString ExtraerDirectorio(const QString& archivo);

// Writes the package's entry tipo/nombre as carpeta + base + extension and
// answers that path, "" on failure (error number and text set, no file
// written or changed). An empty folder means the folder TEMP of the updater's
// folder. A folder that does not exist is created; when it cannot be, the
// write fails: nothing is written anywhere else. The file is written under a
// temporary name in its folder and renamed over the old one, so a running
// program is replaced whole and a failed write leaves the old file in place.
QString RecursoAArchivo(const PaqueteInstalacion& paquete, const QString& nombre, const QString& tipo,
                        long& errorNum, QString& errorDes, const QString& base, const QString& extension,
                        QString& carpeta, const QString& carpetaActualizador);

// One entry of the package and the file it becomes.
struct RecursoArchivo {
  QString tipo;
  QString nombre;
  QString base;
  QString extension;
};

// RecursoAArchivo for files that belong together (the program and the
// libraries it loads): all are written under temporary names before any is
// renamed into place, so a failure leaves the old set whole. The paths, in
// order; none on failure.
QStringList RecursosAArchivos(const PaqueteInstalacion& paquete, const QList<RecursoArchivo>& recursos,
                              long& errorNum, QString& errorDes, QString& carpeta,
                              const QString& carpetaActualizador);

// The program folder as the updater keeps it: with its final "/".
QString ConSeparador(const QString& carpeta);
