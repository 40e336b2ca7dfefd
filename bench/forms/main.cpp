// Loading form definitions: 500 definition files (the shipped forms editor and
// item definitions under 500 codes) read into the model, and the same texts
// read from memory. Prints its figures as the last lines.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

#include "libs/ZbtApp/LectorDefinicion.h"
#include "platform/text/Resources.h"

using namespace zbt::app;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const QList<QPair<QString, QString>> modelos{{"FORMS12", "C1215"}, {"FORMS01", "TMP001X"}};
  QStringList rutas, codigos, textos;
  int campos = 0;
  for (int i = 0; i < 500; ++i) {
    // Even numbers take the first definition and odd ones the second, 250 files of each.
    const auto& [tipo, nombre] = modelos[i % 2];
    QByteArray bytes;
    if (!zbt::text::readResourceBytes(tipo, nombre, bytes)) return 1;
    const QString codigo = QStringLiteral("F%1").arg(i, 4, 10, QLatin1Char('0'));
    // f closes at the end of each pass, which flushes it, so the files are complete before the
    // timed loop opens them.
    QFile f(dir.filePath(codigo + QStringLiteral(".txt")));
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(bytes);
    rutas << f.fileName();
    codigos << codigo;
    // Loaded here so that the last loop times only the reading into the model.
    textos << zbt::text::readResourceText(tipo, nombre);
  }
  QElapsedTimer t;
  t.start();
  // std::clock counts the processor time of the process, not elapsed time; a gap between the two
  // file figures points to waiting, on the disk for instance.
  const std::clock_t cpu = std::clock();
  for (int i = 0; i < rutas.size(); ++i) {
    cFormularioPtr f = LeerDefinicionArchivo(rutas[i], codigos[i]);
    if (!f) return 2;
    campos += f->SeccionM().Campos().Count() + f->SeccionD().Campos().Count();
  }
  const double archivos = t.nsecsElapsed() / 1e6;
  // Ticks to milliseconds: with CLOCKS_PER_SEC at 1,000,000, 250,000 ticks give 250 ms.
  const double archivosCpu = 1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC;
  t.restart();
  for (int i = 0; i < textos.size(); ++i)
    if (!LeerDefinicionTexto(textos[i], codigos[i])) return 2;
  const double memoria = t.nsecsElapsed() / 1e6;
  std::printf("forms_500_files: %.1f ms\n", archivos);
  std::printf("forms_500_files_cpu: %.1f ms\n", archivosCpu);
  std::printf("forms_500_texts: %.1f ms\n", memoria);
  std::printf("forms_fields_read: %d fields\n", campos);
  return 0;
}
