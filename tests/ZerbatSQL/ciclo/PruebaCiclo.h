#pragma once
// The demo company's business cycle as its manager lives it: each window
// opened from its launcher row with a host that carries the report control,
// typed into and clicked as in tests/ZerbatSQL/digitacion, printed to the
// built-in PDF printer and read back with pdftotext, and every row read with
// the test's own SQL.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSet>

#include "Esperar.h"
#include "QtPrinters.h"
#include "VentanaModal.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/controls/ZbtButton.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/reports/DlgImpresora.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "ZerbatSQL/data/SqlVistas.h"
#include "ZerbatSQL/sesion/UsuarioEmpresas.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "tests/ZerbatSQL/digitacion/Digitacion.h"
#include "tests/ZerbatSQL/reports/Apoyo.h"
#include "tests/support/PalabrasPdf.h"

namespace zbt::test {

class PruebaCiclo : public Digitacion {
 protected:
  QString etiqueta() const override { return QStringLiteral("cic"); }

  void SetUp() override {
    Digitacion::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Programa().NombreTablaReportes = QStringLiteral("rpts350");
    // The company's data, as the login reads them: the reports' header names the company.
    ASSERT_TRUE(CargarUsuarioYEmpresas(ed_, SesionActual())) << Textos().join(" | ").toStdString();
    FijarImpresoraActual(QStringLiteral("PDFCreator"));
    // The procedures below the views area read the views of the session that
    // asks, as the program's start-up installs them.
    InstalarGeneradorVistas([](zbt::ado::ZbtADO& ed, const PeticionVista& p) -> std::optional<QString> {
      if (!p.sesion) return std::nullopt;
      return SqlDeVistaDelCatalogo(ed, *p.sesion, p);
    });
  }
  void TearDown() override {
    InstalarGeneradorVistas({});
    FijarImpresoraActual({});
    Digitacion::TearDown();
  }

  // The window of a launcher entry as the launcher makes it, with the host
  // that prints; in front and active.
  template <class Ventana>
  std::unique_ptr<Ventana> Ventana_(const QString& idItem) {
    QString item = idItem, prg, codigo;
    Programa().Aplicacion->AddForm(item, prg, codigo);
    const auto f = Programa().Aplicacion->FormLoad();
    EXPECT_TRUE(f) << "no definition for " << idItem.toStdString();
    if (!f) return nullptr;
    QWidget* w = CrearVentana(prg.isEmpty() ? f->FormPrg : prg, ContextoLanzador(ed_, &host_));
    auto* v = qobject_cast<Ventana*>(w);
    EXPECT_TRUE(v) << "entry " << idItem.toStdString() << " opens " << f->FormPrg.toStdString();
    if (!v) {
      delete w;
      return nullptr;
    }
    v->resize(1100, 750);
    v->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(v, zbt::test::kEsperaMs));
    v->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(v, zbt::test::kEsperaMs));
    return std::unique_ptr<Ventana>(v);
  }

  // The field of a window's definition by its column name.
  template <class V>
  static Campo& CampoDe(V& v, const QString& nombre) {
    for (int i = 0; i < v.Campos().Count(); ++i)
      if (v.campo(i).NombreCampo.compare(nombre, Qt::CaseInsensitive) == 0) return v.campo(i);
    ADD_FAILURE() << "no field " << nombre.toStdString();
    return v.campo(0);
  }
  // A click in the field's box, then the text typed and Tab.
  template <class V>
  static void Digitar(V& v, const QString& nombre, const QString& texto) {
    Clic(Caja(CampoDe(v, nombre)));
    QLineEdit* caja = qobject_cast<QLineEdit*>(Foco());
    if (caja) caja->selectAll();
    Escribir(texto);
    Tecla(Qt::Key_Tab);
  }

  // The PDFs the printer has written so far.
  QSet<QString> Pdfs() const {
    const QStringList l = QDir(carpeta_.filePath(QStringLiteral("PDF"))).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    return QSet<QString>(l.begin(), l.end());
  }
  // The words of a PDF, joined by blanks.
  QString TextoPdf(const QString& nombre) {
    QStringList palabras;
    for (const auto& p : PalabrasPdf(carpeta_.filePath(QStringLiteral("PDF/") + nombre), carpeta_.filePath(QStringLiteral("pdf.html"))))
      palabras << p.texto;
    return palabras.join(QLatin1Char(' '));
  }
  // A print command run while the print options answer with the PDF
  // printer: the words of the one PDF it wrote ("" when it wrote none, or
  // more than one).
  template <class Accion>
  QString ImprimirPdf(Accion accion, bool* mostrada = nullptr) {
    const QSet<QString> antes = Pdfs();
    bool vista = false;
    {
      AlMostrarse<DlgImpresora> opciones([&](DlgImpresora& d) {
        vista = true;
        Clic(d.cmdAceptar[2]);
        // Options with no report to choose stay open: a person gives up.
        if (d.isVisible()) Clic(d.CmdCancelar);
      });
      accion();
    }
    if (mostrada) *mostrada = vista;
    const QSet<QString> nuevos = Pdfs() - antes;
    EXPECT_EQ(nuevos.size(), 1) << Textos().join(" | ").toStdString();
    return nuevos.size() == 1 ? TextoPdf(*nuevos.begin()) : QString();
  }

  static QString Sql(const QString& v) { return zbt::ado::ValorSQL(v); }

  AnfitrionPrueba host_;
};

}  // namespace zbt::test
