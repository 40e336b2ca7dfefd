#pragma once
// The report generation tests' fixture: a session on a scratch company whose
// program folder has a "Reportes" folder, "PDFCreator" as the current
// printer, a window host carrying a report control, and the texts the
// preview's display list holds.
#include <QDir>
#include <QList>
#include <QString>
#include <memory>

#include "ZbtReportes/salida/cDocumento.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "ZerbatSQL/reports/ZbtImpresora.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "tests/ZerbatSQL/reports/Apoyo.h"
#include "tests/support/SesionEmpresa.h"

namespace zbt::test {

struct Texto {
  int pagina;
  QString dato;
  double x, y;
};

// The texts of the display list, in the order they were laid out.
inline QList<Texto> TextosVista(const report::cDocumento& doc) {
  QList<Texto> out;
  auto filas = doc.RsObjetos->clone();
  for (int i = 0; i < filas->count(); ++i) {
    const auto& f = filas->fila(i);
    if (f.Tipo == QLatin1String("Texto")) out.append({f.Pagina, f.Dato, f.X1.value_or(0), f.Y1.value_or(0)});
  }
  return out;
}

// The first text equal to dato (nullptr when none).
inline const Texto* Buscar(const QList<Texto>& t, const QString& dato) {
  for (const Texto& x : t)
    if (x.dato == dato) return &x;
  return nullptr;
}

class ReporteEmpresa : public SesionEmpresa {
 protected:
  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    basic::sistemaArchivos().setRutaApp(carpeta_.path());
    QDir(carpeta_.path()).mkpath(QStringLiteral("Reportes"));
    FijarImpresoraActual(QStringLiteral("PDFCreator"));
  }
  void TearDown() override {
    FijarImpresoraActual({});
    SesionEmpresa::TearDown();
  }

  // A definition in the report folder (line ends as the definitions have them).
  QString Reporte(const QString& nombre, const QString& texto) {
    return EscribirArchivo(carpeta_, QStringLiteral("Reportes/") + nombre + QStringLiteral(".ini"), texto);
  }

  std::unique_ptr<ZbtImpresora> Imprimir(const QString& nombre, const recordset::RecordsetPtr& rs1, long destino,
                                         quint8* posIni = nullptr) {
    auto g = std::make_unique<ZbtImpresora>(SesionActual(), host_);
    g->GenRpt(nombre, rs1, false, 0, posIni, nullptr, destino);
    return g;
  }

  AnfitrionPrueba host_;
};

}  // namespace zbt::test
