#pragma once
// The demo company's reports as a user meets them: the real login window on
// a fresh demo company, the launcher built from the company's own rows, its
// report options printed through the print options to the PDF printer of a
// scratch program folder, and the words of each PDF read back.
#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/login/ImpresionMenu.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "ZerbatSQL/reports/RegistroReportes.h"
#include "ZerbatSQL/reports/ReporteMenu.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "libs/ZbtModulo/cModulo.h"
#include "tests/ZerbatSQL/login/PruebaIngreso.h"
#include "tests/ZerbatSQL/reports/Apoyo.h"
#include "tests/ZerbatSQL/reports/EnImpresion.h"
#include "tests/support/PalabrasPdf.h"

namespace zbt::test {

// The tab of every module's panel that holds its reports.
constexpr int kPestanaInformes = 3;

class PruebaInformes : public PruebaIngreso {
 protected:
  QString etiqueta() const override { return QStringLiteral("inf"); }

  void SetUp() override {
    PruebaIngreso::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    basic::sistemaArchivos().setRutaApp(carpeta_.path());
    auto app = std::make_shared<app::cAplicacion>();
    ConectarAplicacion(*app);
    Programa().Aplicacion = app;
    RegistrarVentanasReportes();
    InstalarImpresionMenu([this](const ContextoVentana& c, const QString& base, const recordset::RecordsetPtr& datos) {
      ImprimirReporteDeMenu(c.sesion, host_, base, datos);
    });
    // The masters' text brings the modules and their "Informes" tabs; the
    // same rows here keep the reports reachable where it has not landed.
    Preparar({"INSERT IGNORE INTO menu (IdItem, CodForm, Titulo, Tipo, NombreRpt, Replica) VALUES "
              "('01', NULL, 'Inventario', 'MOD', NULL, 0), ('01.3', NULL, 'Informes', 'TAB', NULL, 0), "
              "('04.3', NULL, 'Informes', 'TAB', NULL, 0), ('06', NULL, 'Contabilidad', 'MOD', NULL, 0), "
              "('06.3', NULL, 'Informes', 'TAB', NULL, 0), ('08', NULL, 'Terceros', 'MOD', NULL, 0), "
              "('08.3', NULL, 'Informes', 'TAB', NULL, 0), ('12', NULL, 'Sistema', 'MOD', NULL, 0), "
              "('12.3', NULL, 'Informes', 'TAB', NULL, 0)"});
  }
  void TearDown() override {
    InstalarImpresionMenu({});
    FijarImpresoraActual({});
    PruebaIngreso::TearDown();
  }

  void Entrar(const QString& usuario = QStringLiteral("GERENTE")) {
    Ingresar(usuario, usuario.toLower());
    ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  }

  // The captions of the report options the launcher shows, module by module.
  QStringList Informes() const {
    QStringList t;
    for (int k = 1; modulo::cModulo* panel = ventana_->ModuloN(k); ++k)
      for (const auto& o : panel->Opciones(kPestanaInformes))
        if (o.Tipo == 1) t << o.Caption;
    return t;
  }

  // Clicks the report option with that caption and presses the PDF button of
  // the print options; the PDF written, or "" when none was.
  QString ImprimirOpcion(const QString& titulo) {
    const QSet<QString> antes = Pdfs();
    EnImpresion impresion(true);
    bool hallada = false;
    for (int k = 1; modulo::cModulo* panel = ventana_->ModuloN(k); ++k) {
      const auto opciones = panel->Opciones(kPestanaInformes);
      for (int i = 0; i < opciones.size() && !hallada; ++i)
        if (opciones[i].Caption == titulo) {
          hallada = true;
          panel->EnviarClick(i + 1, kPestanaInformes);
        }
    }
    EXPECT_TRUE(hallada) << "no option " << titulo.toStdString();
    EXPECT_TRUE(impresion.mostrada) << titulo.toStdString();
    const QSet<QString> nuevos = Pdfs() - antes;
    EXPECT_EQ(nuevos.size(), 1) << titulo.toStdString() << ": " << Textos().join(" | ").toStdString();
    return nuevos.isEmpty() ? QString() : carpeta_.filePath(QStringLiteral("PDF/") + *nuevos.begin());
  }

  QSet<QString> Pdfs() const {
    const QStringList l = QDir(carpeta_.filePath(QStringLiteral("PDF"))).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    return QSet<QString>(l.begin(), l.end());
  }

  static int Paginas(const QString& pdf) {
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(EjecutarPrograma(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
  }
  static QString Texto(const QString& pdf) {
    return EjecutarPrograma(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  }

  AnfitrionPrueba host_;
};

}  // namespace zbt::test
