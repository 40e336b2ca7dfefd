// A stand-in for the program that "Ingresar al Sistema" starts: it writes,
// into the folder it was started in, that folder and the program folder it
// takes as the program takes it (the basic library's file service), whole or
// not at all.
#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include "libs/ZbtBasic/ZbtSistemaArchivos.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QSaveFile f(QDir::current().filePath(QStringLiteral("carpeta.txt")));
  if (!f.open(QIODevice::WriteOnly)) return 1;
  f.write((QDir::currentPath() + u'\n' + zbt::basic::sistemaArchivos().RutaApp() + u'\n').toUtf8());
  return f.commit() ? 0 : 1;
}
