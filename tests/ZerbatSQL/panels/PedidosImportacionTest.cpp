// The import purchase-order screen through the real window on a scratch
// company: the order base refreshed from two imports and a warehouse
// receipt, a purchase order per supplier written whole or not at all, the
// sales history in the parameter dialog and the HTML export; suppliers and
// codes hold quotes and the system's own markers.
#include <QFile>

#include "PruebaPaneles.h"
#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "ZerbatSQL/data/ReparacionesEsquema.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "tests/support/ListaModal.h"

using zbt::ui::Answer;

namespace {

class Pedidos : public zbt::test::PruebaPaneles {
 protected:
  QString etiqueta() const override { return QStringLiteral("ped"); }
  void SetUp() override {
    PruebaPaneles::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({
        "INSERT INTO terceros (IdTercero, Nombre) VALUES ('PROV1', 'Proveedor ''Uno'''), ('PROV2', 'Beta; --')",
        "INSERT INTO categorias (IdCategoria, Descripcion, ManejaExistencias) VALUES ('CAT', 'Con', -1), ('SRV', 'Sin', 0)",
        "INSERT INTO productos (IdProd, NomProd, Marca, Referencia, Categoria, Activo, Remate, Origen, UndEmpaque, CostoIMP, Gasto) VALUES "
        "('P1{X}', 'MARTILLO', 'M', 'R1', 'CAT', -1, 0, 'IMP', 6, 8, 1), ('P2''', 'LLAVES', 'M', 'R2', 'CAT', -1, 0, 'IMP', 4, 30, 2), "
        "('P3[X]', 'ALICATE', 'M', 'R3', 'CAT', -1, 0, 'IMP', 2, 20, 3), ('P4', 'BOMBILLO', 'M', 'R4', 'CAT', -1, 0, 'NAL', 1, 0, 0), "
        "('P5', 'INACTIVO', '', '', 'CAT', 0, 0, 'IMP', 1, 0, 0), ('P6', 'SERVICIO', '', '', 'SRV', -1, 0, 'IMP', 1, 0, 0), "
        "('P7', 'REMATE', '', '', 'CAT', -1, -1, 'IMP', 1, 0, 0), ('P8', 'HUERFANO', '', '', 'CAT', -1, 0, 'IMP', 1, 0, 0)",
        "INSERT INTO basepedidos (CodProducto, Estado, ProveedorUC, PedidoTmp) VALUES ('P1{X}', 'NORMAL', '', 0), "
        "('P8', 'NORMAL', 'NADIE', 4)",
    });
  }
  void Importaciones() {
    Preparar({
        "INSERT INTO contenedores (Salida, VrCmCub) VALUES ('C1', 0.001), ('C2', 0.002)",
        "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, Fecha, Orden, CodTercero, Tercero2, DocumentoOrigen, Contenedor) VALUES "
        "('IM2', 'IM', '2024-02-10', 2, 'PROV2', '', '', ''), ('IM1', 'IM', '2024-01-10', 1, 'PROV1', '', '', ''), "
        "('EM1', 'EM', '2024-01-11', 3, 'PROV1', '', 'IM1', 'C1'), ('EM2', 'EM', '2024-02-11', 4, 'PROV2', '', 'IM2', 'C2'), "
        "('EB1', 'EB', '2024-01-20', 5, 'BODEGA', 'PROV1', '', '')",
        "INSERT INTO documentossalida (IdDocSal, TipoDocumento, DocumentoOrigen, Contenedor) VALUES ('DS1', 'SB', 'EB1', 'C1')",
        "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, UndEmp, CostoUS, M1, M2, M3) VALUES "
        "('EM1-1', 'EM1', 1, 'P1{X}', 6, 8.5, 30, 20, 15), ('EM2-1', 'EM2', 1, 'P1{X}', 12, 9.25, 10, 10, 12), "
        "('EB1-1', 'EB1', 1, 'P2''', 4, 32, 40, 30, 10)",
    });
  }
  std::string Base(const char* cod) {
    return Uno(QStringLiteral("SELECT CONCAT_WS('|', Estado, CAST(UndEmp AS DOUBLE), CAST(CostoUC AS DOUBLE), "
                              "CAST(GastoUC AS DOUBLE), IFNULL(FechaUC, '-'), ProveedorUC, CAST(Sugerido AS DOUBLE), "
                              "CAST(PedidoTmp AS DOUBLE), Orden) FROM basepedidos WHERE CodProducto = %1")
                   .arg(zbt::ado::Literal(QString::fromUtf8(cod))));
  }
  void PorPedir() {
    Preparar({"UPDATE basepedidos SET ProveedorUC = 'PROV2', PedidoTmp = 3, Sugerido = 4, CostoUC = 9.25, CostoEC = 0, "
              "UndEmp = 12, Orden = 1 WHERE CodProducto = 'P1{X}'",
              "INSERT INTO basepedidos (CodProducto, Estado, ProveedorUC, PedidoTmp, Sugerido, CostoUC, CostoEC, UndEmp, Orden) VALUES "
              "('P2''', 'NORMAL', 'PROV1', 2, 2, 32, NULL, 4, 0), ('P3[X]', 'NORMAL', 'PROV1', 1.5, 1, 20, 12.5, 2, 0), "
              "('P4', 'NORMAL', 'PROV1', 5, 5, 1, 0, 1, 0)"});
  }
  std::string Pedido() {
    return Uno("SELECT CONCAT(d.TipoDocumento, '|', d.NumeroDoc, '|', d.Puesto, '|', d.CodTercero, '|', d.Estado, '|', "
               "DATE(d.Fecha) = CURDATE(), '|', GROUP_CONCAT(CONCAT(i.CodProducto, ':', CAST(i.CantCajas AS DOUBLE), ':', CAST(i.CostoUS AS DOUBLE), ':', "
               "i.IdEntrada = CONCAT(d.IdDocEnt, '-', i.Orden)) ORDER BY i.Orden SEPARATOR ' ')) "
               "FROM documentosentrada d JOIN itemsentradas i ON i.DocRelacionado = d.IdDocEnt WHERE d.TipoDocumento = 'PP' "
               "GROUP BY d.IdDocEnt");
  }
};

// The missing products that handle stock come in as "NORMAL"; each product
// ends with its latest import (by date, then order), whatever the order the
// documents were entered in; the warehouse receipt gives its second party.
TEST_F(Pedidos, RefreshAddsTheMissingProductsAndKeepsTheLatestImport) {
  auto v = Pantalla("C0145");
  ASSERT_TRUE(v);
  dialogos().answer(Answer::Ok, "No hay Compras Importadas");
  Clic(*v, "cmdActualizarPI");
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM basepedidos"), "2");

  Importaciones();
  dialogos().answer(Answer::Ok, "Proceso terminado");
  Clic(*v, "cmdActualizarPI");
  EXPECT_EQ(Uno("SELECT GROUP_CONCAT(CodProducto ORDER BY CodProducto) FROM basepedidos"), "P1{X},P2',P3[X],P4,P8");
  EXPECT_EQ(Base("P1{X}"), "NORMAL|12|9.25|0.2|2024-02-10|PROV2|0|0|0");
  EXPECT_EQ(Base("P2'"), "NORMAL|4|32|3|2024-01-20|PROV1|0|0|0");
  EXPECT_EQ(Base("P3[X]"), "NORMAL|2|20|3|-||0|0|0") << "added from the product, no import of its own";
  // The last document's values stay in the variables of the program's own
  // connection: both statements of a document ran on it.
  EXPECT_EQ(ValorSesion("CONCAT_WS('|', @IdDoc, DATE(@Fecha), @Proveedor)"), "IM2|2024-02-10|PROV2");
}

// A refresh the server refuses is told with its reason: the first statement
// refused stops it; documents refused one by one are named, and when none
// could be taken "Proceso terminado" is not said.
TEST_F(Pedidos, ARefusedRefreshIsTold) {
  auto v = Pantalla("C0145");
  ASSERT_TRUE(v);
  Importaciones();
  const std::string antes = Base("P1{X}");
  const auto ultimo = [&] { return dialogos().prompts().isEmpty() ? QString() : dialogos().prompts().last().text; };
  Preparar({"CREATE TRIGGER sin_altas BEFORE INSERT ON basepedidos FOR EACH ROW "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'altas cerradas; -- {X}'"});
  dialogos().answer(Answer::Ok, "altas cerradas; -- {X}");
  Clic(*v, "cmdActualizarPI");
  EXPECT_FALSE(dialogos().pending());
  EXPECT_FALSE(ultimo().contains("Proceso terminado"));
  EXPECT_EQ(Base("P1{X}"), antes);

  Preparar({"DROP TRIGGER sin_altas",
            "CREATE TRIGGER sin_cambios BEFORE UPDATE ON basepedidos FOR EACH ROW "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'base cerrada'"});
  dialogos().answer(Answer::Ok, "base cerrada");
  Clic(*v, "cmdActualizarPI");
  EXPECT_FALSE(dialogos().pending());
  const QString todos = ultimo();
  EXPECT_FALSE(todos.contains("Proceso terminado")) << todos.toStdString();
  for (const char* doc : {"IM1", "IM2", "EB1"}) EXPECT_TRUE(todos.contains(doc)) << todos.toStdString();

  Preparar({"DROP TRIGGER sin_cambios",
            "CREATE TRIGGER sin_p2 BEFORE UPDATE ON basepedidos FOR EACH ROW BEGIN "
            "IF NEW.CodProducto = 'P2''' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'P2 cerrado'; END IF; END"});
  dialogos().answer(Answer::Ok, "Proceso terminado");
  Clic(*v, "cmdActualizarPI");
  const QString parte = ultimo();
  EXPECT_TRUE(parte.contains("EB1") && parte.contains("P2 cerrado")) << parte.toStdString();
  EXPECT_FALSE(parte.contains("IM1")) << parte.toStdString();
  EXPECT_EQ(Base("P1{X}"), "NORMAL|12|9.25|0.2|2024-02-10|PROV2|0|0|0");
}

// One click orders one supplier: its products of origin IMP with boxes to
// order, at CostoEC when it has a value, else at CostoUC; header, items and
// the resets of the order base together. The supplier is no longer offered.
TEST_F(Pedidos, GenerateWritesOnePurchaseOrderAndResetsItsProducts) {
  PorPedir();
  auto v = Pantalla("C0145");
  ASSERT_TRUE(v);
  {
    auto lista = zbt::test::ElegirEnLista(1);
    dialogos().answer(Answer::Ok, QString::fromUtf8("El pedido se Generó Correctamente"));
    Clic(*v, "cmdGenerarPP");
    ASSERT_TRUE(lista.vista().mostrada);
    EXPECT_EQ(lista.vista().filas, (QList<QStringList>{{"PROV2", "Beta; --", "1"}, {"PROV1", "Proveedor 'Uno'", "2"}}));
  }
  EXPECT_EQ(Pedido(), "PP|1-1|1|PROV1|PEDIDO|1|P3[X]:1.5:12.5:1 P2':2:32:1") << "by Orden, then name";
  EXPECT_EQ(Base("P2'"), "PEDIDO|4|32|0|-|PROV1|0|0|0");
  EXPECT_EQ(Base("P4"), "NORMAL|1|1|0|-|PROV1|5|5|0") << "a national product is not ordered";
  {
    auto lista = zbt::test::ElegirEnLista(0);
    dialogos().answer(Answer::Ok, "Correctamente");
    Clic(*v, "cmdGenerarPP");
    EXPECT_EQ(lista.vista().filas, (QList<QStringList>{{"PROV2", "Beta; --", "1"}}));
  }
  EXPECT_EQ(Uno("SELECT GROUP_CONCAT(NumeroDoc ORDER BY NumeroDoc) FROM documentosentrada WHERE TipoDocumento = 'PP'"), "1-1,1-2");
  EXPECT_EQ(Base("P1{X}"), "PEDIDO|12|9.25|0|-|PROV2|0|0|0");
  // Nothing left to order: no list, no message.
  Clic(*v, "cmdGenerarPP");
}

// A refused item leaves nothing of the order; a transaction someone left
// open on the connection is not the order's to commit.
TEST_F(Pedidos, AFailingItemOrAnOpenTransactionLeavesNoOrder) {
  PorPedir();
  Preparar({"CREATE TRIGGER rechazar_p BEFORE INSERT ON itemsentradas FOR EACH ROW "
            "IF NEW.CodProducto = 'P2''' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'rechazado'; END IF"});
  auto v = Pantalla("C0145");
  ASSERT_TRUE(v);
  {
    auto lista = zbt::test::ElegirEnLista(1);
    dialogos().answer(Answer::Ok, "No se pudo insertar un Item en el pedido, el proceso ha sido cancelado");
    Clic(*v, "cmdGenerarPP");
  }
  const std::string nada = "0|0|0|0";
  const QString cuenta = "SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM documentosentrada WHERE TipoDocumento = 'PP'), "
                         "(SELECT COUNT(*) FROM documentos), (SELECT COUNT(*) FROM basepedidos WHERE Estado = 'PEDIDO'), "
                         "(SELECT ValorActual FROM comprobantes_consec WHERE Comprobante = 'PP'))";
  EXPECT_EQ(Uno(cuenta), nada);

  ASSERT_TRUE(ed_.BEGIN());
  {
    auto lista = zbt::test::ElegirEnLista(0);
    dialogos().answer(Answer::Ok, "No se pudo iniciar una transaccion, el pedido no se genero");
    Clic(*v, "cmdGenerarPP");
  }
  EXPECT_TRUE(ed_.TransaccionIniciada()) << "the caller's transaction is left to the caller";
  ed_.ROLLBACK();
  EXPECT_EQ(Uno(cuenta), nada);
}

// The connection lost as the order is committed: the user is told the
// order was not generated, and nothing of it stays.
TEST_F(Pedidos, ACommitThatFailsIsTold) {
  PorPedir();
  auto v = Pantalla("C0145");
  ASSERT_TRUE(v);
  const QString conexion = ed_.ConectionID();
  const auto vigia = QObject::connect(&ed_, &zbt::ado::ZbtADO::BeforeExecute, [&](const QDateTime&, const QString& tipo) {
    if (tipo.contains(QLatin1String("COMMIT"), Qt::CaseInsensitive)) {
      zbt::test::TestConnection otra(*server_);
      ASSERT_TRUE(otra.exec(QStringLiteral("KILL ") + conexion));
    }
  });
  {
    auto lista = zbt::test::ElegirEnLista(1);
    dialogos().answer(Answer::Ok, QString::fromUtf8("El pedido no se generó: "));
    Clic(*v, "cmdGenerarPP");
  }
  QObject::disconnect(vigia);
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM documentosentrada WHERE TipoDocumento = 'PP'), "
                "(SELECT COUNT(*) FROM basepedidos WHERE Estado = 'PEDIDO'))"),
            "0|0");
}

// The history of the shown product in the parameter dialog, every entry
// locked: several rows of one product summed, 30 units over 10 days give 3 a
// day, a first and last sale on one day give 0; no statistics, a message.
TEST_F(Pedidos, SalesHistoryShowsDaysAndDailyAverage) {
  Preparar({"INSERT INTO estadisticas_inv (CodProducto, PrimeraVenta, UltimaVenta, TotalUnds) VALUES "
            "('P1{X}', '2024-01-06', '2024-01-11', 20), ('P1{X}', '2024-01-01', '2024-01-05', 10), "
            "('P2''', '2024-03-01', '2024-03-01', 7)",
            "INSERT INTO basepedidos (CodProducto, Estado) VALUES ('P2''', 'NORMAL'), ('P3[X]', 'NORMAL')"});
  QStringList vistos;
  InstalarDialogoParametros([&](const PeticionParametros& p) {
    QStringList t;
    for (int i = 1; i <= p.Parametros->Count(); ++i) {
      const auto& e = p.Parametros->Item(i);
      t << e.Nombre + "=" + e.Valor().toString() + (e.Locked ? "" : "(libre)");
    }
    vistos << t.join(" ");
    return true;
  });
  auto v = Pantalla("C0145");
  ASSERT_TRUE(v);
  for (const char* cod : {"P1{X}", "P2'", "P3[X]"}) {
    v->Botones->IdRS = QString::fromUtf8(cod);
    if (QByteArray(cod) == "P3[X]") dialogos().answer(Answer::Ok, "No hay historial de ventas de este Articulo, o falta Actualizar ");
    Clic(*v, "ChameleonBtn4");
  }
  InstalarDialogoParametros({});
  ASSERT_EQ(vistos.size(), 2);
  EXPECT_EQ(vistos[0], "CodProducto=P1{X} NomProd=MARTILLO Marca=M Referencia=R1 PrimeraVenta=2024-01-01 "
                       "UltimaVenta=2024-01-11 TotalUnds=30 TotalDias=10 PromedioDiario=3");
  EXPECT_TRUE(vistos[1].endsWith("TotalUnds=7 TotalDias=0 PromedioDiario=0")) << vistos[1].toStdString();
}

// The consolidated customer orders go to "reporte.html" in the folder the
// user picks, their markup escaped; no folder, no file.
TEST_F(Pedidos, ExportWritesTheReportInTheChosenFolderOnly) {
  Preparar({"INSERT INTO documentossalida (IdDocSal, TipoDocumento, Anulado) VALUES ('PD1', 'PD', 0)",
            "INSERT INTO itemssalidas (IdSalida, DocRelacionado, CodProducto, Disp, UndEmp) VALUES "
            "('PD1-1', 'PD1', 'P1{X}', 2, 6), ('PD1-2', 'PD1', 'P1{X}', 3, 6)",
            "UPDATE productos SET Referencia = '<b>R&1' WHERE IdProd = 'P1{X}'"});
  auto v = Pantalla("C0145");
  ASSERT_TRUE(v);
  const QString carpeta = carpeta_.filePath("exportar");
  QDir().mkpath(carpeta);
  dialogos().folder(QString());
  Clic(*v, "ChameleonBtn3");
  EXPECT_FALSE(QFile::exists(carpeta + "/reporte.html"));
  dialogos().folder(carpeta).openWith();
  Clic(*v, "ChameleonBtn3");
  QFile f(carpeta + "/reporte.html");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(html.contains("&lt;b&gt;R&amp;1")) << html.left(2000).toStdString();
  EXPECT_FALSE(html.contains("<b>R&1"));
}

// Older company databases: the order base's state becomes a name (an
// ordered row "PEDIDO") and the statistics take any number of rows per
// product, keeping their link to the products.
TEST_F(Pedidos, OlderDatabasesAreRepaired) {
  Preparar({"DROP TABLE estadisticas_inv",
            "CREATE TABLE estadisticas_inv (CodProducto varchar(15) NOT NULL DEFAULT '', VentaProm decimal(15,4) DEFAULT 0, "
            "MesesVenta int(10) DEFAULT 0, UltimaVenta date DEFAULT NULL, PRIMARY KEY (CodProducto), CONSTRAINT "
            "Productos_Est_fky FOREIGN KEY (CodProducto) REFERENCES productos (IdProd) ON DELETE CASCADE ON UPDATE CASCADE)",
            "INSERT INTO estadisticas_inv (CodProducto, UltimaVenta) VALUES ('P5', '2024-01-01')",
            "DELETE FROM basepedidos",
            "ALTER TABLE basepedidos MODIFY Estado tinyint(1) DEFAULT 0",
            "INSERT INTO basepedidos (CodProducto, Estado) VALUES ('P1{X}', 0), ('P4', -1), ('P5', NULL)"});
  EXPECT_EQ(RepararEsquema(ed_), (QStringList{"estadisticas_inv.PrimeraVenta", "basepedidos.Estado"}));
  EXPECT_EQ(Uno("SELECT GROUP_CONCAT(CONCAT(CodProducto, '=', Estado) ORDER BY CodProducto) FROM basepedidos"),
            "P1{X}=NORMAL,P4=PEDIDO,P5=NORMAL");
  Preparar({"SET FOREIGN_KEY_CHECKS = 1",
            "INSERT INTO estadisticas_inv (CodProducto, PrimeraVenta, UltimaVenta, TotalUnds) VALUES ('P5', '2024-01-01', '2024-01-03', 2)",
            "DELETE FROM productos WHERE IdProd = 'P5'"});
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM estadisticas_inv"), "0") << "the rows go with their product";
  EXPECT_EQ(RepararEsquema(ed_), QStringList()) << "a repaired database needs nothing more";
  EXPECT_EQ(Uno("SELECT DATA_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                "TABLE_NAME = 'basepedidos' AND COLUMN_NAME = 'Estado'"),
            "varchar");
}

}  // namespace
