// Random definitions and lines never crash the readers: every failure is one
// of the model's errors. Bounded in inputs and time.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRandomGenerator>

#include "Apoyo.h"
#include "ZbtReportes/modelo/cReportes.h"
#include "ZbtReportes/modelo/mDeclaraciones.h"

using namespace zbt::report;

namespace {

constexpr int kEntradas = 20000;
constexpr qint64 kMilisegundos = 2000;

// Text built from the pieces definitions are made of, so that the readers
// get past their first checks.
QString textoAlAzar(QRandomGenerator& azar, int largo) {
  static const QStringList piezas = {
      "[",     "]",       "=",        ";",         "\r\n",      "\n",       " ",      "\t",      "\"",     "'",
      "0",     "1",       "-",        ".",         ",",         "255",      "300",    "99999",   "1e9",    "ñ",
      "Tamaño", "General", "Seccion1", "Campo1",    "SubTotal1", "Fuentes",  "Fuente1", "F1",      "Fila1",  "Pie",
      "OrdenC", "IndexC",  "Alin",     "Verdadero", "Falso",     "Version",  "3.5",    "@EMPRESA", "{Cant}", "|",
      "NumeroDeSecciones", "Encabezado", "Objetos", "Linea1", "SubTotalGeneral", "FINSECCION", "\xc2\xac"};
  QString t;
  for (int i = 0; i < largo; ++i) t += piezas[azar.bounded(piezas.size())];
  return t;
}

template <class Paso>
void fuzz(Paso paso) {
  QRandomGenerator azar(20261214);
  QElapsedTimer reloj;
  reloj.start();
  for (int i = 0; i < kEntradas && reloj.elapsed() < kMilisegundos; ++i) {
    try {
      paso(azar);
    } catch (const ErrorReporte&) {
    }
  }
}

}  // namespace

TEST(Fuzz, LineParsersOnlyRaiseModelErrors) {
  fuzz([](QRandomGenerator& azar) {
    const QString linea = textoAlAzar(azar, azar.bounded(12));
    const QString orden = textoAlAzar(azar, azar.bounded(12));
    EncPie().Add(linea, QStringLiteral("Fila1"), orden);
    Campos().Add(linea, QStringLiteral("Campo1"), orden);
    SubTotales().Add(linea, QStringLiteral("SubTotal1"), orden);
    Fuentes().Add(linea);
  });
}

TEST(Fuzz, DefinitionsOnlyRaiseModelErrors) {
  prueba::AjustesLimpios limpios;
  prueba::CarpetaReportes carpeta;
  // Header texts go through the company markers too.
  ajustes().RsVariablesPrg = std::make_shared<prueba::RegistrosMemoria>(
      QStringList{"Empresa", "Nit", "Fax"}, std::vector<std::vector<QVariant>>{{"Zerbat", 900, QVariant()}});
  fuzz([&](QRandomGenerator& azar) {
    const QString texto = textoAlAzar(azar, azar.bounded(60));
    if (azar.bounded(2)) {
      cReporte r;
      cReportes().Cargar(texto, r);
      return;
    }
    carpeta.escribir(QStringLiteral("Azar"), texto);
    cReportes().Add(QStringLiteral("Azar"));
    LeerINI(carpeta.ruta() + QStringLiteral("/Azar.ini"), QStringLiteral("General"), texto.left(8), texto.right(3));
  });
}
