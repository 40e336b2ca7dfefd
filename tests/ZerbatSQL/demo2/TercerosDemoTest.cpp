// Customers, suppliers and sellers of the demo company, each opened from its
// launcher entry: a party typed with the system's own markers, quotes and a
// line break is saved with its role, found, edited and deleted; each window
// shows only the parties of its type; and the launcher gives every demo user
// the entries and rights of his level.
#include <gtest/gtest.h>

#include <QToolButton>

#include "DialogosConAccion.h"
#include "EmpresaDemo.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"

using zbt::ui::Answer;

namespace {

class TercerosDemo : public zbt::test::SesionDemo {
 protected:
  QString etiqueta() const override { return QStringLiteral("dtr"); }

  std::string Tercero(const QString& id) {
    return Uno("SELECT CONCAT_WS('|', TipoTercero, Nombre, Apellido, Direccion, CodMunicipio) FROM terceros WHERE IdTercero = " +
               zbt::ado::ValorSQL(id));
  }
};

// Fields of the third-party definitions, by position.
enum { kId, kTipo, kNombre, kApellido, kDireccion, kMunicipio };

TEST_F(TercerosDemo, EachRoleIsCreatedFoundEditedAndDeletedThroughItsWindow) {
  struct Caso {
    QString item;
    int tipo;
    QString rol, llaveRol;
    bool datosVendedor;  // a seller's role asks for his code, short name and workstation
  };
  const Caso casos[] = {{"08.2.05", 1, "clientes", "IdCliente", false},
                        {"08.2.10", 2, "proveedores", "IdProveedor", false},
                        {"08.2.15", 5, "vendedores", "IdVendedor", true}};
  const QString id = QStringLiteral("Q'1;--{X}[X]");
  const QString nombre = QStringLiteral("Ana 'la' {X} [X]; -- \"b\"");
  const QString direccion = QString::fromUtf8("Calle 1 'A' {NUMCOM}; --\r\nInterior [2] ñ");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.item.toStdString());
    auto v = Abrir<frmMaestro>(c.item);
    ASSERT_TRUE(v);
    const QString tipo = QString::number(c.tipo);
    EXPECT_EQ(QString::number(v->Botones->ConjuntoDatos()->recordCount()).toStdString(),
              Uno("SELECT COUNT(*) FROM terceros WHERE TipoTercero = " + tipo))
        << "the window shows the parties of its type";

    v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
    ASSERT_TRUE(v->Botones->EsNuevo());
    EXPECT_EQ(v->campo(kTipo).Texto().toString(), tipo) << "a new party takes the window's type";
    v->campo(kId).setTexto(id);
    v->campo(kNombre).setTexto(nombre);
    v->campo(kApellido).setTexto("O'Neil");
    v->campo(kDireccion).setTexto(direccion);
    v->campo(kMunicipio).setTexto("11001");
    if (c.datosVendedor)
      dialogos()
          .type("V'9;--", "CodigoVendedor")
          .type("ANA {X}", "NombreCorto")
          .type("0", "Puesto")
          .type("-1", "Multipuesto")
          .answer(Answer::Yes, QString::fromUtf8("¿Acepta estos valores?"));
    v->Botones->cmdBD_Click(ComandoBarra::Guardar);
    ASSERT_FALSE(v->Botones->EsNuevo()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(Tercero(id), (tipo + "|" + nombre + "|O'Neil|" + direccion + "|11001").toStdString());
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM " + c.rol + " WHERE " + c.llaveRol + " = " + zbt::ado::ValorSQL(id)), "1")
        << "the party gets its role";
    if (c.datosVendedor)
      EXPECT_EQ(Uno("SELECT CONCAT_WS('|', Codigo, Nombre, Puesto) FROM vendedores WHERE IdVendedor = " + zbt::ado::ValorSQL(id)),
                "V'9;--|ANA {X}|0");

    v->Botones->cmdBD_Click(ComandoBarra::Primero);
    v->Botones->BuscarPASU("IdTercero = " + zbt::ado::ValorSQL(id), 0);
    ASSERT_EQ(v->campo(kId).Texto().toString(), id) << "found by its identification";
    EXPECT_EQ(v->campo(kDireccion).Texto().toString(), direccion);

    v->Botones->cmdBD_Click(ComandoBarra::Editar);
    ASSERT_TRUE(v->Botones->EsEditado());
    v->campo(kNombre).setTexto("Otra; -- 'x' {Y}");
    v->campo(kDireccion).setTexto("Carrera 2\r\n[3]");
    v->Botones->cmdBD_Click(ComandoBarra::Guardar);
    EXPECT_FALSE(v->Botones->EsEditado());
    EXPECT_EQ(Tercero(id), (tipo + "|Otra; -- 'x' {Y}|O'Neil|Carrera 2\r\n[3]|11001").toStdString());

    // The party deleted takes every role it held with it.
    Preparar({"INSERT IGNORE INTO clientes (IdCliente) VALUES (" + zbt::ado::ValorSQL(id) + ")",
              "INSERT IGNORE INTO proveedores (IdProveedor) VALUES (" + zbt::ado::ValorSQL(id) + ")"});
    dialogos().answer(Answer::Yes, "Esta seguro que desea eliminar el Registro");
    v->Botones->cmdBD_Click(ComandoBarra::Eliminar);
    EXPECT_EQ(Tercero(id), "<ninguna>");
    EXPECT_EQ(Uno("SELECT (SELECT COUNT(*) FROM clientes WHERE IdCliente = " + zbt::ado::ValorSQL(id) +
                  ") + (SELECT COUNT(*) FROM proveedores WHERE IdProveedor = " + zbt::ado::ValorSQL(id) +
                  ") + (SELECT COUNT(*) FROM vendedores WHERE IdVendedor = " + zbt::ado::ValorSQL(id) + ")"),
              "0");
  }
}

// A role that something else still refers to (a seller's commissions)
// refuses the whole delete: the party and its roles stay.
TEST_F(TercerosDemo, ARoleStillReferredToRefusesTheWholeDelete) {
  Preparar({"INSERT INTO terceros (IdTercero, TipoTercero, Nombre) VALUES ('V''7;--', 5, 'Con comisiones')",
            "INSERT INTO vendedores (IdVendedor, Codigo, Nombre) VALUES ('V''7;--', 'V7', 'CON COMISION')",
            "INSERT INTO clientes (IdCliente) VALUES ('V''7;--')",
            "INSERT INTO comisiones (IdVendedor, Parametro, Lista, Porcentaje) VALUES ('V''7;--', 'VENTA', 1, 0.05)"});
  auto v = Abrir<frmMaestro>("08.2.15");
  ASSERT_TRUE(v);
  v->Botones->BuscarPASU("IdTercero = 'V''7;--'", 0);
  ASSERT_EQ(v->campo(kId).Texto().toString(), "V'7;--");
  dialogos()
      .answer(Answer::Yes, "Esta seguro que desea eliminar el Registro")
      .answer(Answer::Ok, "Registros de la tabla (comisiones) dependen de este registro");
  v->Botones->cmdBD_Click(ComandoBarra::Eliminar);
  EXPECT_FALSE(dialogos().pending()) << "the refusal is told, naming the commissions";
  EXPECT_EQ(dialogos().prompts().last().title, QString::fromUtf8("El registro no se Eliminó"));
  EXPECT_EQ(Uno("SELECT CONCAT((SELECT COUNT(*) FROM terceros WHERE IdTercero = 'V''7;--'), "
                "(SELECT COUNT(*) FROM clientes WHERE IdCliente = 'V''7;--'), "
                "(SELECT COUNT(*) FROM vendedores WHERE IdVendedor = 'V''7;--'))"),
            "111");
}

// Masters that other workstations' records name: an account with journal
// lines, one with only a balance, a customer with documents (one approved),
// a seller named by a document, a product on a document's line and a
// workstation (a warehouse) a document names, all written by another data
// environment, are refused naming the table that depends on them, before the
// question, and stay with everything that names them. An account and a
// customer nobody names are deleted as before.
TEST_F(TercerosDemo, AMasterOthersNameIsNotDeletedFromUnderThem) {
  const QString mes = SesionActual().MesActivo;
  const std::unique_ptr<zbt::ado::ZbtADO> otro = OtroEntorno();
  for (const QString& sql : QStringList{
           "INSERT INTO puc (Codigo, Descripcion, NaturalezaCta) VALUES ('11050599', 'CON LINEAS', 'DEBITO'), "
           "('11050598', 'CON SALDO', 'DEBITO'), ('11050597', 'SIN USO', 'DEBITO')",
           "INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Mes, Sucursal) VALUES ('Z-1', 'NC', '991', '" +
               mes + "', 1)",
           "INSERT INTO diario (Asiento, CodTransaccion, Orden, Cuenta, Tercero, Debito) VALUES ('Z-1-1', 'Z-1', 1, '11050599', '', 10)",
           "INSERT INTO saldos (Sucursal, Mes, Cuenta, DebitoPAP) VALUES (1, '" + mes + "', '11050598', 5)",
           "INSERT INTO terceros (IdTercero, TipoTercero, Nombre) VALUES ('900777111E', 1, 'CON ''DOCS'''), ('900777112E', 1, "
           "'SIN DOCS'), ('V''9;--', 5, 'VENDE')",
           "INSERT INTO clientes (IdCliente) VALUES ('900777111E'), ('900777112E')",
           "INSERT INTO vendedores (IdVendedor, Codigo, Nombre) VALUES ('V''9;--', 'V9', 'VENDE')",
           "INSERT INTO productos (IdProd, NomProd) VALUES ('Z''P1;--', 'EN UNA LINEA')",
           "INSERT INTO puestos (IdPuesto, Nombre, Sucursal, CentroCostos) VALUES (7, 'BODEGA 7', 1, 10)",
           "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, Mes, Aprobado, Vendedor) VALUES "
           "('Z-D1', 'FV', '991', '900777111E', '" + mes + "', -1, ''), ('Z-D2', 'CT', '991', '900777111E', '" + mes +
               "', 0, ''), ('Z-D3', 'CT', '992', 'CV', '" + mes + "', 0, 'V''9;--')",
           "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant) VALUES ('Z-D3-1', 'Z-D3', 1, 'Z''P1;--', 1)",
           "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, CodTercero, Mes, Puesto) VALUES "
           "('Z-E1', 'FC', '991', '860001001E', '" + mes + "', 7)"})
    ASSERT_TRUE(otro->ExecuteSQL(sql)) << otro->LastErrorDesc().toStdString();
  const auto q = [](const QString& v) { return zbt::ado::ValorSQL(v); };
  const QString tercero = "SELECT (SELECT COUNT(*) FROM terceros WHERE IdTercero = %1) + (SELECT COUNT(*) FROM clientes WHERE "
                          "IdCliente = %1) + (SELECT COUNT(*) FROM vendedores WHERE IdVendedor = %1)";
  const struct {
    const char* item;
    const char* llave;          // the window's key column
    QString id, tabla, cuenta;  // tabla: what the refusal names; "" when deleted
  } casos[] = {
      {"06.2.25", "Codigo", "11050599", "diario", "SELECT COUNT(*) FROM puc WHERE Codigo = '11050599'"},
      {"06.2.25", "Codigo", "11050598", "saldos", "SELECT COUNT(*) FROM puc WHERE Codigo = '11050598'"},
      {"08.2.05", "IdTercero", "900777111E", "documentossalida", tercero.arg(q("900777111E"))},
      {"08.2.15", "IdTercero", "V'9;--", "documentossalida", tercero.arg(q("V'9;--"))},
      {"01.2.05", "IdProd", "Z'P1;--", "itemssalidas", "SELECT COUNT(*) FROM productos WHERE IdProd = " + q("Z'P1;--")},
      {"12.2.05", "IdPuesto", "7", "documentosentrada", "SELECT COUNT(*) FROM puestos WHERE IdPuesto = 7"},
      {"06.2.25", "Codigo", "11050597", "", "SELECT COUNT(*) FROM puc WHERE Codigo = '11050597'"},
      {"08.2.05", "IdTercero", "900777112E", "", tercero.arg(q("900777112E"))},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.id.toStdString());
    dialogos().reset();
    const std::string antes = Uno(c.cuenta);
    auto v = Abrir<frmMaestro>(c.item);
    ASSERT_TRUE(v);
    v->Botones->BuscarPASU(QString::fromLatin1(c.llave) + " = " + q(c.id), 0);
    ASSERT_EQ(v->campo(kId).Texto().toString(), c.id);
    if (c.tabla.isEmpty())
      dialogos().answer(Answer::Yes, "Esta seguro que desea eliminar el Registro");
    else
      dialogos().answer(Answer::Ok, "Registros de la tabla (" + c.tabla + ") dependen de este registro");
    v->Botones->cmdBD_Click(ComandoBarra::Eliminar);
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(dialogos().prompts().size(), 1) << Textos().join(" | ").toStdString();
    if (c.tabla.isEmpty()) {
      EXPECT_EQ(Uno(c.cuenta), "0");
    } else {
      EXPECT_EQ(dialogos().prompts().last().title, "Control de Dependencias");
      EXPECT_EQ(Uno(c.cuenta), antes);
    }
  }
  EXPECT_EQ(Uno("SELECT CONCAT((SELECT COUNT(*) FROM diario WHERE Cuenta = '11050599'), (SELECT COUNT(*) FROM saldos WHERE Cuenta = "
                "'11050598'), (SELECT COUNT(*) FROM documentossalida WHERE CodTercero = '900777111E'))"),
            "112");
}

// Another workstation writes what names the master while this one's delete
// question is up: a document for the customer, a journal line on the
// account. Sí then deletes nothing and names the table that now depends on
// the master, which stays with what names it.
TEST_F(TercerosDemo, WhatOthersWriteWhileTheDeleteIsAskedKeepsTheMaster) {
  const QString mes = SesionActual().MesActivo;
  Preparar({"INSERT INTO puc (Codigo, Descripcion, NaturalezaCta) VALUES ('11050596', 'LIBRE', 'DEBITO')",
            "INSERT INTO terceros (IdTercero, TipoTercero, Nombre) VALUES ('900777113E', 1, 'LIBRE')",
            "INSERT INTO clientes (IdCliente) VALUES ('900777113E')",
            "INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Mes, Sucursal) VALUES ('Z-2', 'NC', '992', '" +
                mes + "', 1)"});
  const std::unique_ptr<zbt::ado::ZbtADO> otro = OtroEntorno();
  const struct {
    const char* item;
    const char* llave;
    QString id, escrito, tabla, queda;
  } casos[] = {
      {"08.2.05", "IdTercero", "900777113E",
       "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, Mes) VALUES ('Z-D4', 'CT', '993', "
       "'900777113E', '" + mes + "')",
       "documentossalida",
       "SELECT (SELECT COUNT(*) FROM terceros WHERE IdTercero = '900777113E') + (SELECT COUNT(*) FROM clientes WHERE IdCliente = "
       "'900777113E')"},
      {"06.2.25", "Codigo", "11050596",
       "INSERT INTO diario (Asiento, CodTransaccion, Orden, Cuenta, Tercero, Debito) VALUES ('Z-2-1', 'Z-2', 1, '11050596', '', 10)",
       "diario", "SELECT COUNT(*) FROM puc WHERE Codigo = '11050596'"},
  };
  const QString pregunta = "Esta seguro que desea eliminar el Registro";
  for (const auto& c : casos) {
    SCOPED_TRACE(c.id.toStdString());
    dialogos().reset();
    const std::string antes = Uno(c.queda);
    auto v = Abrir<frmMaestro>(c.item);
    ASSERT_TRUE(v);
    v->Botones->BuscarPASU(QString::fromLatin1(c.llave) + " = '" + c.id + "'", 0);
    ASSERT_EQ(v->campo(kId).Texto().toString(), c.id);
    zbt::test::DialogosConAccion conAccion;
    conAccion.durante = [&](const zbt::ui::MessageRequest& r) {
      if (r.text.startsWith(pregunta)) {
        EXPECT_TRUE(otro->ExecuteSQL(c.escrito)) << otro->LastErrorDesc().toStdString();
      }
    };
    dialogos()
        .answer(Answer::Yes, pregunta)
        .answer(Answer::Ok, "Registros de la tabla (" + c.tabla + ") dependen de este registro");
    v->Botones->cmdBD_Click(ComandoBarra::Eliminar);
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(dialogos().prompts().last().title.toStdString(), "El registro no se Eliminó");
    EXPECT_EQ(Uno(c.queda), antes);
  }
  EXPECT_EQ(Uno("SELECT CONCAT((SELECT COUNT(*) FROM documentossalida WHERE CodTercero = '900777113E'), (SELECT COUNT(*) FROM "
                "diario WHERE Cuenta = '11050596'))"),
            "11");
}

// A new document whose header names a master that another workstation
// deletes before it is saved: its customer, its document type, its currency
// or its container, each in a window whose definition fills that field from
// that master. The save is refused naming the master, nothing of the
// document is written and it stays in hand as typed.
TEST_F(TercerosDemo, ADocumentNamingAMasterDeletedMeanwhileIsNotSaved) {
  Preparar({"INSERT INTO terceros (IdTercero, TipoTercero, Nombre) VALUES ('900777111E', 1, 'SE VA'), ('900777112E', 1, 'SE QUEDA')",
            "INSERT INTO clientes (IdCliente) VALUES ('900777111E'), ('900777112E')",
            "INSERT INTO comprobantes (IdComprobante, Descripcion, Modulo, SubModulo) VALUES ('Q9', 'SE VA; --', 2, 'SALIDAS')",
            "INSERT INTO comprobantes_consec (Comprobante, Sucursal, ValorInicial, ValorActual) VALUES ('Q9', 1, 1, 0)",
            "INSERT INTO monedas (IdMoneda, Moneda) VALUES (9, 'SE VA {X}')",
            "INSERT INTO contenedores (Salida, Puerto, Estado) VALUES ('C''9 {X}', 'SE VA', 'ABIERTO')"});
  const struct {
    const char* item;
    std::vector<std::pair<const char*, const char*>> campos;
    QStringList borrado;
    QString aviso;
  } casos[] = {
      {"03.1.05",
       {{"CodTercero", "900777111E"}},
       {"DELETE FROM clientes WHERE IdCliente = '900777111E'", "DELETE FROM terceros WHERE IdTercero = '900777111E'"},
       "El tercero << 900777111E >> ya no existe"},
      {"03.1.05",
       {{"TipoDocumento", "Q9"}, {"CodTercero", "900777112E"}},
       {"DELETE FROM comprobantes_consec WHERE Comprobante = 'Q9'", "DELETE FROM comprobantes WHERE IdComprobante = 'Q9'"},
       "El tipo de documento << Q9 >> ya no existe"},
      {"03.1.17", {{"CodTercero", "900777112E"}, {"Moneda", "9"}}, {"DELETE FROM monedas WHERE IdMoneda = 9"}, "La moneda << 9 >> ya no existe"},
      {"03.1.27",
       {{"CodTercero", "900777112E"}, {"Contenedor", "C'9 {X}"}},
       {"DELETE FROM contenedores WHERE Salida = 'C''9 {X}'"},
       "El contenedor << C'9 {X} >> ya no existe"},
  };
  const std::unique_ptr<zbt::ado::ZbtADO> otro = OtroEntorno();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.aviso.toStdString());
    const std::string documentos = Uno("SELECT COUNT(*) FROM documentossalida");
    auto v = Abrir<frmDocumentosES>(c.item);
    ASSERT_TRUE(v);
    v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
    ASSERT_TRUE(v->Botones->EsNuevo()) << Textos().join(" | ").toStdString();
    for (const auto& [nombre, valor] : c.campos) {
      bool puesto = false;
      for (int i = 0; i < v->Campos().Count(); ++i)
        if (v->campo(i).NombreCampo.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0) {
          v->campo(i).setTexto(QString::fromUtf8(valor));
          puesto = true;
        }
      ASSERT_TRUE(puesto) << "the document names its " << nombre;
    }
    for (const QString& b : c.borrado) ASSERT_TRUE(otro->ExecuteSQL(b)) << otro->LastErrorDesc().toStdString();
    dialogos().choose(0, c.aviso);
    v->Botones->cmdBD_Click(ComandoBarra::Guardar);
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    EXPECT_TRUE(v->Botones->EsNuevo()) << "the document stays in hand as typed";
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM documentossalida"), documentos);
    v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  }
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM documentossalida WHERE CodTercero IN ('900777111E', '900777112E')"), "0");
}

// A municipality the company does not know is refused before anything is
// written, and the party stays in hand as typed.
TEST_F(TercerosDemo, AnUnknownMunicipalityIsRefused) {
  auto v = Abrir<frmMaestro>("08.2.05");
  ASSERT_TRUE(v);
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  v->campo(kId).setTexto("Q-2");
  v->campo(kNombre).setTexto("Sin municipio");
  v->campo(kMunicipio).setTexto("99' OR '1'='1");
  dialogos().answer(Answer::Ok, QString::fromUtf8("No ha seleccionado un código de municipio válido"));
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_TRUE(v->Botones->EsNuevo());
  EXPECT_EQ(Tercero("Q-2"), "<ninguna>");
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
}

// Each demo user's launcher holds the third-party entries of his level with
// its rights; a right the launcher denies leaves its button disabled.
TEST_F(TercerosDemo, TheLauncherGivesEachUserTheEntriesOfHisLevel) {
  const QStringList codigos{"C0805", "C0810", "C0815", "C0610", "C1220"};
  struct Caso {
    QString usuario;
    QStringList entradas;
  };
  const Caso casos[] = {
      {"GERENTE", {"C0610:AED", "C0805:AED", "C0810:AED", "C0815:AED", "C1220:AED"}},
      {"CONTADOR", {"C0610:AED", "C0805:AE-", "C0810:AE-", "C0815:AE-"}},
      {"SUPERVISOR", {"C0805:AE-", "C0810:AE-", "C0815:AE-"}},
      {"CAJERO", {"C0805:AE-"}},
      {"VENDEDOR", {"C0805:A--"}},
      {"AUXILIAR", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.usuario.toStdString());
    Usuario(c.usuario);
    ASSERT_TRUE(menu_);
    EXPECT_EQ(Entradas(codigos), c.entradas);
  }
  // The new, edit and delete buttons of the customers window follow the rights.
  struct Botones {
    QString usuario;
    bool nuevo, editar, eliminar;
  };
  for (const Botones& b : {Botones{"GERENTE", true, true, true}, Botones{"CAJERO", true, true, false},
                           Botones{"VENDEDOR", true, false, false}}) {
    SCOPED_TRACE(b.usuario.toStdString());
    Usuario(b.usuario);
    auto v = Abrir<frmMaestro>("08.2.05");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Botones->cmdBD(ComandoBarra::Nuevo)->isEnabled(), b.nuevo);
    EXPECT_EQ(v->Botones->cmdBD(ComandoBarra::Editar)->isEnabled(), b.editar);
    EXPECT_EQ(v->Botones->cmdBD(ComandoBarra::Eliminar)->isEnabled(), b.eliminar) << "no delete button where the privilege denies it";
  }
}

}  // namespace
