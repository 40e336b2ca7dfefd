#pragma once
// The item dialog as the tests meet it: the manager's session on a scratch
// company, the ticket window over the program's definition, and the dialog
// opened from it by the real opener while a test works it (TiqueteAbierto).
// PruebaItemsCT puts on it a customer on list 2, three products (one of
// imported goods sold by a box of 12, one whose barcode is the other's code,
// one whose code holds a quote and the system's markers), stock at two
// points and a sale ticket of three lines.
#include <QString>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "Esperar.h"
#include "Pulsar.h"
#include "SesionEmpresa.h"
#include "VentanaModal.h"
#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/items/FrmItemsCT.h"
#include "ZerbatSQL/sesion/ParametrosGenerales.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "tests/ZerbatSQL/ContextoLanzador.h"
#include "tests/ZerbatSQL/documents/SesionDocumentos.h"

namespace zbt::test {

// An item dialog left as a person leaves it: the line in hand cancelled
// with its button, then the exit button. Where a person could not (the
// failure told), the commands themselves close it, so a failing case ends
// instead of waiting on a dialog nobody can leave.
template <class Dialogo>
void SalirDelDialogo(Dialogo& d, bool lineaEnMano) {
  if (lineaEnMano) Pulsar(d.cmdBD[ComandoItems::Cancelar]);
  Pulsar(d.cmdBD[ComandoItems::Salir]);
  if (!d.isVisible()) return;
  d.cmdBD_Click(ComandoItems::Cancelar);
  d.cmdBD_Click(ComandoItems::Salir);
}

// The documents window's record, taken to edit with the toolbar's buttons
// (the last record, then Edit), and let go with its Cancel.
inline void EditarUltimo(frmDocumentosES& v) {
  Pulsar(v.Botones->cmdBD(ComandoBarra::Ultimo));
  Pulsar(v.Botones->cmdBD(ComandoBarra::Editar));
  EXPECT_TRUE(v.Botones->EsEditado());
}
inline void CancelarDocumento(frmDocumentosES& v) { Pulsar(v.Botones->cmdBD(ComandoBarra::Cancelar)); }

class TiqueteAbierto : public SesionEmpresa {
 protected:
  // What a suite changes in the company's parameters before a login reads them.
  virtual QStringList Parametros() const { return {}; }

  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The company's parameters as a login reads them, then the manager at work.
    SesionActual().UsuarioActivo = QStringLiteral("root");
    Preparar(Parametros());
    ASSERT_TRUE(CargarParametrosGenerales(SesionActual()));
    SesionDeGerente(SesionActual(), ed_, -1);
    SesionActual().RegimenEmpresa = QStringLiteral("COMUN");
    RegistrarAreas();
    Programa().Aplicacion = std::make_shared<app::cAplicacion>();
  }

  // The ticket window over the program's definition (each replacement made
  // in its text), on the company's last ticket, in edit mode.
  std::unique_ptr<frmDocumentosES> Abrir(const QList<std::pair<QString, QString>>& cambios = {}, AnfitrionVentanas* anfitrion = nullptr) {
    return AbrirDefinicion(QStringLiteral("P0315"), cambios, anfitrion);
  }
  // The same over another documents definition of the program.
  std::unique_ptr<frmDocumentosES> AbrirDefinicion(const QString& codigo, const QList<std::pair<QString, QString>>& cambios,
                                                   AnfitrionVentanas* anfitrion = nullptr) {
    auto v = VentanaDocumentos(codigo, cambios, ed_, anfitrion);
    if (v) EditarUltimo(*v);
    return v;
  }
  // The window over that definition on the environment given (another
  // workstation's, say), shown on its first record; each replacement must
  // find its text.
  std::unique_ptr<frmDocumentosES> VentanaDocumentos(const QString& codigo, const QList<std::pair<QString, QString>>& cambios,
                                                     ado::ZbtADO& ed, AnfitrionVentanas* anfitrion = nullptr) {
    return zbt::test::AbrirDefinicion(ed, codigo, cambios, {.anfitrion = anfitrion, .cambiosPresentes = true});
  }

  // "Items" pressed; the action works the dialog while it is up and leaves it
  // open or closed as it wants (closed after it when still open, a line in
  // hand cancelled).
  void Items(frmDocumentosES& v, const std::function<void(FrmItemsCT&)>& accion) {
    bool visto = false;
    AlMostrarse<FrmItemsCT> usuario([&](FrmItemsCT& d) {
      visto = true;
      d.activateWindow();
      accion(d);
      if (d.isVisible()) SalirDelDialogo(d, d.ItemNuevo || d.ItemEditado);
    });
    Pulsar(v.CmdItems);
    EXPECT_TRUE(visto && usuario.mostrada()) << "the dialog was not shown";
  }
};

}  // namespace zbt::test

class PruebaItemsCT : public zbt::test::TiqueteAbierto {
 protected:
  QString etiqueta() const override { return QStringLiteral("ict"); }

  void SetUp() override {
    TiqueteAbierto::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const QString mes = SesionActual().MesActivo;
    // A customer on list 2 with 5 % off; a product of imported goods whose
    // origin is written in lower case and that sells by a box of 12; one
    // whose barcode is the other's code; one whose code holds a quote and the
    // system's markers; stock at two points.
    Preparar({
        "INSERT INTO puestos (IdPuesto, Nombre, Sucursal) VALUES (1, 'BODEGA NORTE', 1)",
        "INSERT INTO unidadescom (IdUnidad, Descripcion, Abreviatura, Piezas) VALUES (5, 'CAJA X12', 'CJ12', 12)",
        "INSERT INTO categorias (IdCategoria, Descripcion, ManejaExistencias) VALUES ('HER', 'HERRAMIENTAS', -1)",
        "INSERT INTO productos (IdProd, NomProd, Marca, Referencia, CodBarras, Categoria, UndComercial, Origen, IVA, Remate, Activo) VALUES "
        "('MAR-1', 'MARTILLO', 'STANLEY', '16 OZ', '7701', 'HER', 5, 'imp', 1, 0, -1), "
        "('CINTA', 'CINTA AISLANTE', 'TESA', 'NEGRA', 'MAR-1', 'HER', 1, 'NAL', 2, -1, -1), "
        "('O''B{X}--', 'BROCA [X]; 3/8', 'BOSCH', '', '7703', 'HER', 99, 'NAL', 1, 0, -1)",
        "INSERT INTO costos (CodProducto, CostoVal) VALUES ('MAR-1', 36500), ('CINTA', 50)",
        "INSERT INTO preciob (CodProducto, PrecioVenta01, PrecioVenta02) VALUES ('MAR-1', 250, 200), ('CINTA', 120, 98.75), "
        "('O''B{X}--', 10, 9.5)",
        QStringLiteral("INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP) VALUES (0, '%1', 'MAR-1', 24, 4), "
                       "(1, '%1', 'MAR-1', 60, 0), (0, '%1', 'CINTA', 7, 0), (0, '%1', 'O''B{X}--', 3, 0)")
            .arg(mes),
        "INSERT INTO terceros (IdTercero, Nombre) VALUES ('800100200E', 'FERRETERIA ''EL {X}''')",
        "INSERT INTO clientes (IdCliente, Plazo, TipoCliente) VALUES ('800100200E', 0, 2)",
        "UPDATE tiposcliente SET Descuento = 0.05 WHERE IdTipoCliente = 2",
        "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, FormaPago, Mes, Puesto) VALUES "
        "('01-7', 'TV', '7', '800100200E', 1, '" + mes + "', 0)",
        "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir) VALUES "
        "('01-7-1', '01-7', 1, 'MAR-1', 2, 190, 0), ('01-7-2', '01-7', 2, 'CINTA', 1, 98, 0), "
        "('01-7-3', '01-7', 3, 'O''B{X}--', 3, 9.5, 0)",
    });
  }

  QString Filas() { return sql_->rows("SELECT IdSalida FROM itemssalidas WHERE DocRelacionado = '01-7' ORDER BY Orden").join(","); }
};
