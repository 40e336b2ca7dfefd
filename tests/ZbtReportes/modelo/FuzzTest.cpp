// Random definitions and lines never crash the readers: every failure is one
// of the model's errors. A fixed seed and a fixed count of inputs, so every
// run tries the same ones; each test checks that both outcomes (a reading and
// a model error) came up.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "Apoyo.h"
#include "ZbtReportes/modelo/cReportes.h"
#include "ZbtReportes/modelo/mDeclaraciones.h"

using namespace zbt::report;

namespace {

constexpr int kEntradas = 20000;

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

struct Resultados {
  int entradas = 0;
  int leidas = 0;   // read without an error
  int errores = 0;  // ended in one of the model's errors
};

// Runs the step on random inputs; any exception other than a model error
// leaves the test as a failure.
template <class Paso>
Resultados fuzz(Paso paso) {
  QRandomGenerator azar(20261214);
  Resultados r;
  for (; r.entradas < kEntradas; ++r.entradas) {
    try {
      paso(azar);
      ++r.leidas;
    } catch (const ErrorReporte&) {
      ++r.errores;
    }
  }
  return r;
}

void comprobar(const Resultados& r) {
  const std::string cuenta = std::to_string(r.entradas) + " inputs, " + std::to_string(r.leidas) + " read, " +
                             std::to_string(r.errores) + " model errors";
  EXPECT_EQ(r.leidas + r.errores, r.entradas) << cuenta;
  EXPECT_GT(r.leidas, 0) << "no input was read: " << cuenta;
  EXPECT_GT(r.errores, 0) << "no input ended in a model error: " << cuenta;
}

}  // namespace

TEST(Fuzz, LineParsersOnlyRaiseModelErrors) {
  comprobar(fuzz([](QRandomGenerator& azar) {
    const QString linea = textoAlAzar(azar, azar.bounded(12));
    const QString orden = textoAlAzar(azar, azar.bounded(12));
    EncPie().Add(linea, QStringLiteral("Fila1"), orden);
    Campos().Add(linea, QStringLiteral("Campo1"), orden);
    SubTotales().Add(linea, QStringLiteral("SubTotal1"), orden);
    Fuentes().Add(linea);
  }));
}

TEST(Fuzz, DefinitionsOnlyRaiseModelErrors) {
  prueba::AjustesLimpios limpios;
  prueba::CarpetaReportes carpeta;
  // Header texts go through the company markers too.
  ajustes().RsVariablesPrg = std::make_shared<prueba::RegistrosMemoria>(
      QStringList{"Empresa", "Nit", "Fax"}, std::vector<std::vector<QVariant>>{{"Zerbat", 900, QVariant()}});
  comprobar(fuzz([&](QRandomGenerator& azar) {
    // Half the inputs start as a definition does, so that the readers get
    // to the values (and their errors) rather than stopping at the headers.
    static const QStringList comienzos = {
        "[General]\nNumeroDeSecciones=",    "[General]\nTamaño=",
        "[General]\nNumeroDeSecciones=1\n[Seccion1]\nCampo1=", "[Fuentes]\nFuente1=",
        "[General]\nNumeroDeSecciones=1\n[Seccion1]\nSubTotal1="};
    const QString comienzo = azar.bounded(2) ? comienzos[azar.bounded(comienzos.size())] : QString();
    const QString texto = comienzo + textoAlAzar(azar, azar.bounded(60));
    if (azar.bounded(2)) {
      cReporte r;
      cReportes().Cargar(texto, r);
      return;
    }
    carpeta.escribir(QStringLiteral("Azar"), texto);
    cReportes().Add(QStringLiteral("Azar"));
    LeerINI(carpeta.ruta() + QStringLiteral("/Azar.ini"), QStringLiteral("General"), texto.left(8), texto.right(3));
  }));
}
