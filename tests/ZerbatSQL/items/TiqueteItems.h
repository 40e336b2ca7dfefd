#pragma once
// A sale ticket on a scratch company with its items dialog opened by the
// documents window's own opener, for the tests of saving lines, the entry
// fields and the serial port. The company: a national product TAL-5 listed
// at 100.00 with cost 50.00, 5 in stock at the active point and 15 at
// another (20 in all), IVA 19 %; a product sold by weight (GRANEL, 1000
// grams a unit); a customer of type 1; ticket "01-9" with no lines. The
// largest national discount is 10 %.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "PruebaItemsCT.h"
#include "Teclear.h"
#include "ZerbatSQL/controls/Campo.h"
#include "platform/ui/StatusBar.h"

namespace zbt::test {

class TiqueteItems : public TiqueteAbierto {
 protected:
  QString etiqueta() const override { return QStringLiteral("itb"); }
  QStringList Parametros() const override {
    return {QStringLiteral("UPDATE parametros SET Valor = '0.1' WHERE Variable IN ('MAXDESNAL', 'MAXDESIMP')"),
            QStringLiteral("UPDATE parametros SET Valor = '0' WHERE Variable = 'DISTINGUIR_NAL_IMP'")};
  }

  void SetUp() override {
    TiqueteAbierto::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const QString mes = SesionActual().MesActivo;
    Preparar({
        "INSERT INTO puestos (IdPuesto, Nombre, Sucursal) VALUES (1, 'BODEGA NORTE', 1)",
        "UPDATE comprobantes SET ManejaIVA = -1 WHERE IdComprobante = 'TV'",
        "INSERT INTO unidadescom (IdUnidad, Descripcion, Abreviatura, Piezas) VALUES (7, 'KILO', 'KG', 1000)",
        "INSERT INTO categorias (IdCategoria, Descripcion, ManejaExistencias) VALUES ('HER', 'HERRAMIENTAS', -1)",
        "INSERT INTO productos (IdProd, NomProd, Marca, Referencia, CodBarras, Categoria, UndComercial, Origen, IVA, Remate, Activo) VALUES "
        "('TAL-5', 'TALADRO', 'BOSCH', '', '7705', 'HER', 1, 'NAL', 1, 0, -1), "
        "('GRANEL', 'PUNTILLA', 'GRANEL', '', '7706', 'HER', 7, 'NAL', 1, 0, -1)",
        "INSERT INTO costos (CodProducto, CostoVal) VALUES ('TAL-5', 50), ('GRANEL', 10)",
        "INSERT INTO preciob (CodProducto, PrecioVenta01) VALUES ('TAL-5', 100), ('GRANEL', 20)",
        QStringLiteral("INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP) VALUES (0, '%1', 'TAL-5', 5, 0), "
                       "(1, '%1', 'TAL-5', 15, 0), (0, '%1', 'GRANEL', 100, 0)")
            .arg(mes),
        "INSERT INTO terceros (IdTercero, Nombre) VALUES ('900100', 'CLIENTE ''EL {X}''')",
        "INSERT INTO clientes (IdCliente, Plazo, TipoCliente) VALUES ('900100', 0, 1)",
        "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, FormaPago, Mes, Puesto) VALUES "
        "('01-9', 'TV', '9', '900100', 1, '" + mes + "', 0)",
    });
    ui::setStatusSink([this](const QString& t, int) { estados_ << t; });
  }
  void TearDown() override {
    ui::setStatusSink({});
    TiqueteAbierto::TearDown();
  }

  // A new line of that code, typed with Enter in the code box as a user does.
  static void NuevaLinea(FrmItemsCT& d, const QString& codigo) {
    Pulsar(d.cmdBD[4]);
    Teclear(d.txtCodigo, codigo);
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
  }
  // The line's quantity, unit price and discount typed in their boxes.
  static void Digitar(FrmItemsCT& d, const QString& cant, const QString& precio, const QString& dto = QStringLiteral("0")) {
    Teclear(d.Campos[2]->txtCampo(), cant);
    Teclear(d.Campos[3]->txtCampo(), precio);
    Teclear(d.Campos[4]->txtCampo(), dto);
  }

  QStringList Lineas(const QString& columnas = QStringLiteral("CodProducto, Cant, ValorUnit, DtoDir, Faltante, IVA")) {
    return sql_->rows(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM itemssalidas WHERE DocRelacionado = '01-9' ORDER BY Orden"));
  }

  QStringList estados_;
};

}  // namespace zbt::test
