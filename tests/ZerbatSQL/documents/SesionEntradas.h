/*
 * Prepares the company's data for each test and then lets it work as a user would: open a window
 * with Abrir, press with Clic, and read the result back with Uno and Filas. The session and the
 * program's Aplicacion are shared state, so SetUp fills them before a window can be opened.
 */
#pragma once
// What the suites of the derived entries and the fills share: two branches
// numbering apart, three products whose names carry the system's markers, a
// supplier, the window opened over one of the program's definitions, and a
// click on a button of its option panel.
#include <QPushButton>
#include <QTest>

#include "Esperar.h"
#include "SesionDocumentos.h"
#include "QtPrinters.h"
#include "SesionEmpresa.h"
#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/documents/MarcosOpciones.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"

namespace zbt::test {

class SesionEntradas : public SesionEmpresa {
 protected:
  void SetUp() override {
    SesionEmpresa::SetUp();
    // A skip or a fatal failure in the base only leaves the base's SetUp; without this check the
    // lines below would run with no company prepared.
    if (IsSkipped() || HasFatalFailure()) return;
    SesionDeGerente(SesionActual(), ed_, 1);
    // Prefix and format make the branch readable in a number: as TrasladosTest expects, a counter
    // at 40 gives A-0041 in branch 1, and one at 7 gives B-008 in branch 2.
    Preparar({"UPDATE sucursales SET Prefijo = 'A', Formato = '0000' WHERE IdSucursal = 1",
              "REPLACE INTO sucursales (IdSucursal, Nombre, Prefijo, Formato, Empresa) VALUES (2, 'Norte', 'B', '000', '01')",
              "REPLACE INTO puestos (IdPuesto, Nombre, Sucursal, CentroCostos) VALUES (1, 'BODEGA', 1, 10), (2, 'NORTE', 2, 10)",
              "INSERT IGNORE INTO comprobantes (IdComprobante, Descripcion, Modulo, SubModulo) VALUES ('IM', 'INGRESO', 1, 'ENTRADAS')",
              "DELETE FROM comprobantes_consec WHERE Comprobante IN ('IM', 'EM')",
              "INSERT INTO comprobantes_consec (Comprobante, Sucursal, ValorInicial, ValorActual) VALUES ('IM', 1, 1, 10), "
              "('IM', 2, 1, 5), ('EM', 1, 1, 0), ('EM', 2, 1, 0)",
              "REPLACE INTO productos (IdProd, NomProd, Med1, Med2, Med3) VALUES ('P1', 'Martillo ''{X}''', 30, 20.5, 15), "
              "('P2', 'Tuerca [X]; --', 1, 2, 3), ('P3', CONCAT('Linea', CHAR(13, 10), 'Dos'), 4, 5, 6)",
              "REPLACE INTO terceros (IdTercero, Nombre) VALUES ('PRV''{X}', 'PROVEEDOR ''UNO''')",
              "REPLACE INTO proveedores (IdProveedor) VALUES ('PRV''{X}')"});
    RegistrarAreas();
    Programa().Aplicacion = std::make_shared<zbt::app::cAplicacion>();
  }

  std::unique_ptr<frmDocumentosES> Abrir(const char* carpeta, const char* codigo) {
    const QString texto = text::readResourceText(QString::fromLatin1(carpeta), QString::fromLatin1(codigo));
    auto f = app::LeerDefinicionTexto(texto, QString::fromLatin1(codigo));
    EXPECT_TRUE(f);
    if (!f) return nullptr;
    // CrearVentana receives only the class name and the context, so the definition has to be in
    // place before it is called.
    Programa().Aplicacion->setFormLoad(f);
    auto* v = qobject_cast<frmDocumentosES*>(CrearVentana(QStringLiteral("frmDocumentosES"), ContextoLanzador(ed_)));
    EXPECT_TRUE(v && !v->Cancelado);
    if (!v) return nullptr;
    v->resize(1200, 800);
    v->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(v, zbt::test::kEsperaMs));
    // The caller owns the window, which closes with the pointer.
    return std::unique_ptr<frmDocumentosES>(v);
  }
  static void Clic(frmDocumentosES& v, const char* boton, int indice = -1) {
    auto* b = qobject_cast<QPushButton*>(v.Marcos().Control(QString::fromLatin1(boton), indice));
    ASSERT_TRUE(b) << boton;
    // A failed assertion leaves Clic but not the test that called it.
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << boton << " is on the panel shown, enabled";
    QTest::mouseClick(b, Qt::LeftButton);
  }
  QString Uno(const QString& sql) { return sql_->scalar(sql).value_or(QStringLiteral("<ninguna>")); }
  QStringList Filas(const QString& sql) { return sql_->rows(sql); }
  // Doubles the quotes inside the literal: S'1 becomes 'S''1'.
  static QString Texto(const QString& t) { return "'" + QString(t).replace("'", "''") + "'"; }
};

}  // namespace zbt::test
