#include "ZbtReportes/modelo/ArchivoIni.h"

#include <QFileInfo>

#include <atomic>

#include "ZbtReportes/modelo/Ajustes.h"
#include "ZbtReportes/modelo/Provisional.h"
#include "ZbtReportes/modelo/mDeclaraciones.h"
#include "platform/text/TextFile.h"

namespace zbt::report {
namespace {

std::atomic<int> lecturasDeDisco{0};

QString sinBlancosFinales(const QString& texto) {
  qsizetype fin = texto.size();
  while (fin > 0 && texto[fin - 1].isSpace()) --fin;
  return texto.left(fin);
}

}  // namespace

std::shared_ptr<const ArchivoIni> ArchivoIni::Abrir(const QString& ruta) {
  QString texto;
  if (QFileInfo(ruta).isFile()) {
    ++lecturasDeDisco;
    texto = text::readTextFile(ruta);
  }
  return std::shared_ptr<const ArchivoIni>(new ArchivoIni(ruta, texto));
}

QString ArchivoIni::Valor(const QString& seccion, const QString& clave, const QString& porDefecto) const {
  try {
    if (const auto valor = provisional::valorIni(texto_, seccion, clave)) return *valor;
    return sinBlancosFinales(porDefecto);
  } catch (...) {
    if (ajustes().ModoDepuracion) throw;
    return {};
  }
}

int ArchivoIni::lecturas() { return lecturasDeDisco.load(); }

QString LeerINI(const QString& ruta, const QString& seccion, const QString& clave, const QString& porDefecto) {
  return ArchivoIni::Abrir(ruta)->Valor(seccion, clave, porDefecto);
}

}  // namespace zbt::report
