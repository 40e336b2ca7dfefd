/*
 * Fills a company database with known rows and builds the order window from its stored form
 * definition, ready for a test to drive. SetUp has to run first, since it sets the session, the
 * folders and the application object that Abrir passes the definition to. Session and program
 * settings live outside the fixture, so each SetUp assigns them again. Photos and the resume text
 * are put in place by separate helpers, apart from the opening itself.
 */
#pragma once
// The counter order window's test company: its own seller, customers,
// products, stock, photos and an open quotation, and the window opened as
// the launcher opens it.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "Esperar.h"
#include "../ContextoLanzador.h"
#include "ListaModal.h"
#include "Recortes.h"
#include "QtPrinters.h"
#include "SesionEmpresa.h"
#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/controls/ZbtData.h"
#include "ZerbatSQL/counter/AperturaVenta.h"
#include "ZerbatSQL/counter/frmVentaEL.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtModulo/cModulo.h"
#include "platform/settings/UserSettings.h"
#include "platform/text/Resources.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Format.h"

namespace {

const QString kApp = QStringLiteral("ZerbatSQL");

class VentanaVenta : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("vel"); }
  // The year of the session's date below: the company's months hold it.
  int anioEmpresa() const override { return 2026; }

  // A skip or fatal failure in the base only returns from the base's SetUp, so it is checked here
  // before anything else is touched.
  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sesion& s = SesionActual();
    // The same id as the seller row below and as the key Reanudar saves under; all three must
    // change together.
    s.UsuarioActivo = QStringLiteral("VEND1");
    s.MesActivo = QStringLiteral("2603");
    s.FechaPrograma = QDate(2026, 3, 14);
    s.PuestoActivo = 0;
    // Miniaturas builds its path from this same app folder.
    FijarRutaApp(carpeta_.filePath(QStringLiteral("app")));
    QDir().mkpath(carpeta_.filePath(QStringLiteral("fotos")));
    // The folder was created without these blanks, so whatever uses the setting has to trim it to
    // find the photos.
    Programa().CarpetaFotos = QStringLiteral("  ") + carpeta_.filePath(QStringLiteral("fotos")) + QStringLiteral("  ");
    // The rows differ by one trait at a time. Among the quotations, 01-7 is the one with lines;
    // 01-8 differs in Sincronizado, 01-9 in its seller and 01-10 in its customer. AGOTADO has
    // neither price nor stock, and ABCD has stock in two places. Names carry quotes, braces and
    // brackets, and line values run to four decimals, such as 0.0001 by 99999999.9999, so that
    // careless quoting or rounding shows.
    Preparar({
        "INSERT INTO puestos (IdPuesto, Nombre, Sucursal) VALUES (1, 'BODEGA NORTE', 1)",
        "INSERT INTO vendedores (IdVendedor, Codigo, Nombre, Puesto, MultiPuesto, Activo) VALUES "
        "('VEND1', 'V1', 'ANA ''LA {X}''', 0, 0, -1), ('OTRO', 'V2', 'OTRO', 0, 0, -1)",
        "INSERT INTO terceros (IdTercero, Nombre, Apellido) VALUES ('C1', 'FERRETERIA ''EL [X]''', '; --'), ('C2', 'SOLO', '')",
        "INSERT INTO clientes (IdCliente, TipoCliente) VALUES ('C1', 4), ('C2', 9)",
        "INSERT INTO categorias (IdCategoria, Descripcion, ManejaExistencias) VALUES ('HER', 'HERRAMIENTAS', -1)",
        "INSERT INTO productos (IdProd, NomProd, Marca, Referencia, Categoria, Remate, Activo) VALUES "
        "('ABCD', 'MARTILLO', '', '', 'HER', -1, -1), ('AB-1', 'CINCEL', '', '', 'HER', -1, -1), "
        "('XYZ', 'SERRUCHO', '', '', 'HER', -1, -1), ('SINFOTO', 'LIJA', '', '', 'HER', -1, -1), "
        "('AGOTADO', 'PINZA', '', '', 'HER', -1, -1)",
        "INSERT INTO preciob (CodProducto, PrecioVenta01) VALUES ('ABCD', 100), ('AB-1', 200), ('XYZ', 300), ('SINFOTO', 5)",
        "INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP) VALUES "
        "(0, '2603', 'ABCD', 10.1, 0.2), (1, '2603', 'ABCD', 0.3, 0), (0, '2603', 'AB-1', 1, 0), "
        "(0, '2603', 'XYZ', 2, 0), (0, '2603', 'SINFOTO', 3, 0)",
        "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Mes, Puesto, CodTercero, Vendedor, FormaPago, Sincronizado) VALUES "
        "('01-7', 'CT', '7', '2603', 1, 'C1', 'VEND1', 1, 0), ('01-8', 'CT', '8', '2603', 0, 'C1', 'VEND1', 1, -1), "
        "('01-9', 'CT', '9', '2603', 0, 'C1', 'OTRO', 1, 0), ('01-10', 'CT', '10', '2603', 0, 'C2', 'VEND1', 1, 0)",
        "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir) VALUES "
        "('I1', '01-7', 1, 'ABCD', 3.3333, 1234.5678, 0.1234), ('I2', '01-7', 2, 'XYZ', 0.0001, 99999999.9999, 0.0001), "
        "('I3', '01-7', 3, 'AB-1', 7, 0.0003, 0)",
    });
    RegistrarAreas();
    // A new object for each test, so no form definition is left over from the one before.
    Programa().Aplicacion = std::make_shared<zbt::app::cAplicacion>();
  }

  // The format is given explicitly, so the name may carry another extension and still hold JPEG
  // data. A failed save ends only this helper, not the calling test.
  void Foto(const QString& nombre, QColor color = Qt::red) {
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(color);
    ASSERT_TRUE(img.save(carpeta_.filePath(QStringLiteral("fotos/") + nombre), "JPG"));
  }
  // Only composes the path; it creates nothing.
  QString Miniaturas() const { return carpeta_.filePath(QStringLiteral("app/") + db_->name() + QStringLiteral("/FotosMini/")); }
  // The key holds VEND1 literally, so a test that changes the active user still saves under VEND1.
  void Reanudar(const QString& texto) {
    zbt::settings::SaveSetting(kApp, QStringLiteral("VENTA EN LINEA"),
                               ClaveReanudar(ed_.DireccionIP(), ed_.BaseDatosActiva(), QStringLiteral("VEND1")), texto);
  }

  // The window as the launcher creates it, shown (its first layout and
  // load) unless asked not to.
  std::unique_ptr<frmVentaEL> Abrir(bool mostrar = true, QSize tamaño = QSize(1200, 800),
                                    AnfitrionVentanas* anfitrion = nullptr) {
    const QString texto = zbt::text::readResourceText(QStringLiteral("FORMS03"), QStringLiteral("P0340"));
    auto f = zbt::app::LeerDefinicionTexto(texto, QStringLiteral("P0340"));
    EXPECT_TRUE(f);
    if (!f) return nullptr;
    // Set before CrearVentana, so the definition is already in place while the window is built.
    Programa().Aplicacion->setFormLoad(f);
    auto* v = qobject_cast<frmVentaEL*>(CrearVentana(QStringLiteral("frmVentaEL"), zbt::test::ContextoLanzador(ed_, anfitrion)));
    EXPECT_TRUE(v);
    // A window that cancelled itself while being created is not shown, yet it is still returned so
    // the test can inspect it.
    if (v && mostrar && !v->Cancelado) {
      // Sized before showing, so the first layout already has the requested size.
      v->resize(tamaño);
      v->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(v, zbt::test::kEsperaMs));
    }
    // The caller owns the window; the pointer is null when creation gave no frmVentaEL.
    return std::unique_ptr<frmVentaEL>(v);
  }
};

}  // namespace
