// ArmarPaquete <destino.zip> TIPO/NOMBRE=archivo ...: writes the updater's
// installation package at build time. Each entry keeps its file's permissions.
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "Updater/PaqueteInstalacion.h"

// Exit status 2 means wrong arguments and 1 a package that could not be written. All entries are
// parsed before writing starts, so a badly written one leaves the destination untouched.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments().mid(1);
  if (args.size() < 2) {
    std::fputs("uso: ArmarPaquete <destino.zip> TIPO/NOMBRE=archivo ...\n", stderr);
    return 2;
  }
  QList<EntradaPaquete> entradas;
  for (const QString& a : args.mid(1)) {
    // The first '=' ends the name, so the file path may contain more of them.
    // "BINARIOS/EJECUTABLE=out/prog" has barra 8 and igual 19, giving "BINARIOS", the 10
    // characters "EJECUTABLE" and "out/prog".
    const qsizetype igual = a.indexOf(QLatin1Char('='));
    const qsizetype barra = a.indexOf(QLatin1Char('/'));
    if (igual < 0 || barra < 0 || barra > igual) {
      std::fprintf(stderr, "entrada mal escrita: %s\n", qPrintable(a));
      return 2;
    }
    EntradaPaquete e;
    e.tipo = a.left(barra);
    e.nombre = a.mid(barra + 1, igual - barra - 1);
    e.archivo = a.mid(igual + 1);
    e.permisos = QFileInfo(e.archivo).permissions();
    entradas << e;
  }
  QString error;
  if (!PaqueteInstalacion::Escribir(args.first(), entradas, error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  return 0;
}
