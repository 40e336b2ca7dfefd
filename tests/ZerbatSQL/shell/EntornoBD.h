#pragma once
// The shell's database tests: the shell's clean start (settings and program
// folder in a temporary folder, program values reset, windows registered) on
// the shared session over a scratch company database, the status bar texts
// captured, and the tables the shell's procedures read in the reduced form
// these tests fill by position.
#include <gtest/gtest.h>

#include "EntornoShell.h"
#include "SesionEmpresa.h"
#include "ZerbatSQL/data/SqlVistas.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/shell/VentanasShell.h"
#include "platform/ui/StatusBar.h"

class EntornoBD : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("shl"); }
  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    FijarRutaApp(carpeta_.filePath("ZerbatSQL"));
    RegistrarVentanasShell();
    zbt::ui::setStatusSink([this](const QString& t, int panel) { estado_ << QStringLiteral("%1:%2").arg(panel).arg(t); });
    for (const char* tabla : {"existencias", "documentosentrada", "itemsentradas", "documentossalida", "itemssalidas", "clientes", "proveedores", "vendedores", "06cuentas", "diario", "consecutivos", "saldos", "ctas_bancarias"}) Quitar(QString::fromLatin1(tabla));
    Preparar({
        "CREATE TABLE existencias (CodProducto VARCHAR(20), Punto INT, Existencia DECIMAL(14,4))",
        "CREATE TABLE documentosentrada (IdDocEnt VARCHAR(20) PRIMARY KEY, TipoDocumento VARCHAR(4))",
        "CREATE TABLE itemsentradas (DocRelacionado VARCHAR(20), CodProducto VARCHAR(20))",
        "CREATE TABLE documentossalida (IdDocSal VARCHAR(20) PRIMARY KEY, TipoDocumento VARCHAR(4))",
        "CREATE TABLE itemssalidas (DocRelacionado VARCHAR(20), CodProducto VARCHAR(20))",
        "CREATE TABLE clientes (IdCliente VARCHAR(20) PRIMARY KEY, TipoCliente INT NULL)",
        "CREATE TABLE proveedores (IdProveedor VARCHAR(20) PRIMARY KEY)",
        "CREATE TABLE vendedores (IdVendedor VARCHAR(20), Codigo VARCHAR(10) PRIMARY KEY, Nombre VARCHAR(40), "
        "Puesto INT, MultiPuesto TINYINT, Activo TINYINT DEFAULT -1)",
        "CREATE TABLE `06cuentas` (Codigo VARCHAR(20) PRIMARY KEY, ManejaSaldosIniciales TINYINT, "
        "NaturalezaCta VARCHAR(10), Porcentaje DOUBLE, BaseMin DOUBLE)",
        "CREATE TABLE diario (Cuenta VARCHAR(20), Concepto VARCHAR(100), Base DOUBLE, Debito DECIMAL(18,4), "
        "Credito DECIMAL(18,4), Cambio DECIMAL(18,4), Tercero VARCHAR(20), EsPrincipal TINYINT, Puesto INT, "
        "CodTransaccion VARCHAR(20), Asiento VARCHAR(40), Orden INT, Conte VARCHAR(20))",
        "CREATE TABLE consecutivos (tabla VARCHAR(40) PRIMARY KEY, Consecutivo INT)",
        "INSERT INTO consecutivos VALUES ('diario', 41)",
        "CREATE TABLE saldos (Cuenta VARCHAR(20), NaturalezaCta VARCHAR(10), SaldoDeb DECIMAL(18,4), SaldoCre DECIMAL(18,4))",
        "CREATE TABLE ctas_bancarias (Codigo VARCHAR(10), Tipo VARCHAR(10), Banco VARCHAR(30), Numero VARCHAR(20), "
        "Observacion VARCHAR(30))",
    });
  }
  void TearDown() override {
    InstalarGeneradorVistas({});
    zbt::ui::setStatusSink(nullptr);
    SesionEmpresa::TearDown();
  }

  QStringList estado_;
};
