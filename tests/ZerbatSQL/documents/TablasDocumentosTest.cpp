// The tables of documents, credit, document types and the catalogue's costs
// in a new company: every column the documents window and its costing read
// or write by name, the credit tables as the credit control expects them
// with their seeded plans, and the authorisation of a document that goes
// with the document.
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "SesionEmpresa.h"

namespace {

// Reads the structure of a new company's database and tries a few of its rules on live rows. Tipo
// asks the server's own catalogue for one column, and the first test puts two lists through it,
// one for presence and one for exact types. The second test reads the seeded credit plans, then
// inserts a customer and two authorised documents to see the server refuse, rename and delete
// along the links between tables. The company comes from SesionEmpresa, and each expectation
// speaks of what its creation left there.
class TablasDocumentos : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("tdo"); }
  // The column's type as the server reports it, "" when it is missing.
  QString Tipo(const QString& tabla, const QString& columna) {
    // COLUMN_TYPE carries length and scale, which the second list needs, and DATABASE() keeps out
    // tables of the same name in other companies. A missing column gives no row, hence the empty
    // text.
    return sql_->scalar(QStringLiteral("SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                       "AND TABLE_NAME = '%1' AND COLUMN_NAME = '%2'")
                            .arg(tabla, columna))
        .value_or(QString());
  }
};

TEST_F(TablasDocumentos, CadaColumnaQueLeenLosDocumentosYSuCosteoEstaEnLaEmpresa) {
  const struct {
    const char* tabla;
    const char* columnas;  // blank-separated
  } casos[] = {
      {"documentossalida", "IdDocSal TipoDocumento NumeroDoc CodTercero FormaPago Plazo Vendedor Aprobado Sincronizado "
                           "IdDocOS TipoES Moneda TasaCambio Contenedor NumeroRef DocumentoOrigen"},
      {"documentosentrada", "IdDocEnt TipoDocumento NumeroDoc Fecha CodTercero FormaPago TipoES Moneda TasaCambio "
                            "OrigenCompra Contenedor MetodoGasto Flete DtoFin Metodo DocumentoOrigen"},
      {"itemsentradas", "IdEntrada DocRelacionado Orden CodProducto Cant CantCajas UndEmp ValorUnit DtoDir IVA CostoFL "
                        "Costo CostoIN CostoIM DtoFN CostoUS AfectoCosto Recibido"},
      {"itemssalidas", "IdSalida DocRelacionado Orden CodProducto Cant CantCajas UndEmp ValorUnit IVA DtoDir Entregado"},
      {"comprobantes", "IdComprobante ManejaResoluciones ManejaIVA AfectaCostos FormEspecifico VistaContab GrupoContab "
                       "ManejaPendientes DisminuyePendientes"},
      {"comprobantes_consec", "Comprobante Sucursal ValorActual"},
      {"resoluciones", "ID TipDoc Consecutivo"},
      {"cajas_res", "CodRes CodCaja"},
      {"formaspago", "IdFormaPago VariableFP"},
      {"productos", "IdProd IVA Origen CostoIMP Gasto"},
      {"tarifas", "IdTar PorIva"},
      {"costos", "CodProducto CostoBase Impuesto Gasto DescFN CostoVAL CostoPP CostoUC FechaUC CostoMA CostoME"},
      {"preciob", "CodProducto PrecioVenta01 PrecioVenta02 PrecioVenta03 PrecioVenta04 PrecioVenta05"},
      {"clientes", "IdCliente Vendedor Plazo Cartera Cupo CodPlan TipoCliente"},
      {"terceros", "IdTercero"},
      {"puestos", "IdPuesto Nombre Sucursal"},
      {"sucursales", "IdSucursal Nombre Prefijo Formato"},
      {"contenedores", "SALIDA TasaCambio"},
      {"transacciones", "IdTransaccion Ok TipoComprobante NumeroComp"},
      {"diario", "CodTransaccion Debito Credito Cambio"},
  };
  // Each name is checked with a non-fatal expectation, so a single run reports all the missing
  // columns, as table.column, instead of stopping at the first.
  for (const auto& c : casos)
    for (const QString& columna : QString::fromLatin1(c.columnas).split(' ', Qt::SkipEmptyParts))
      EXPECT_FALSE(Tipo(c.tabla, columna).isEmpty()) << c.tabla << "." << columna.toStdString();

  // The columns whose type the costing and the credit control count on.
  const struct {
    const char* tabla;
    const char* columna;
    // Compared whole: decimal(19,4) where decimal(19,7) is expected fails, although both hold the
    // same number of digits. CodPlan in clientes and IdPlan in planescartera are both varchar(4),
    // so a customer can hold any plan code the table accepts.
    const char* tipo;
  } tipos[] = {
      {"itemsentradas", "bk_CostoIMP", "decimal(19,7)"},
      {"itemsentradas", "bk_GastoIMP", "decimal(19,4)"},
      {"itemsentradas", "Recibido", "decimal(12,2)"},
      {"itemssalidas", "Entregado", "decimal(12,2)"},
      {"preciob", "BackUP", "decimal(19,4)"},
      {"clientes", "Vendedor", "varchar(15)"},
      {"clientes", "CodPlan", "varchar(4)"},
      {"documentossal_aut", "IdDoc", "varchar(15)"},
      {"documentossal_aut", "FormaPago", "int(10)"},
      {"documentossal_aut", "ValorAut", "decimal(19,4)"},
      {"documentossal_aut", "Comentario", "varchar(200)"},
      {"documentossal_aut", "FechaAut", "timestamp"},
      {"planescartera", "IdPlan", "varchar(4)"},
      {"planescartera", "Descripcion", "varchar(40)"},
      {"planescartera", "RequiereAut", "tinyint(1)"},
  };
  // A missing column answers with an empty type and so fails here too, which is why bk_CostoIMP,
  // BackUP and others need no entry in the first list.
  for (const auto& t : tipos) EXPECT_EQ(Tipo(t.tabla, t.columna), t.tipo) << t.tabla << "." << t.columna;
}

TEST_F(TablasDocumentos, LosPlanesDeCarteraSembradosYLaAutorizacionQueSeVaConSuDocumento) {
  // The flags are -1 for yes and 0 for no. P02 and P03 differ only in the last one, RequiereAut:
  // the recommended customer needs an authorisation and the trusted one does not. CONCAT_WS skips
  // nulls, so a flag left null would shorten its row and fail the comparison.
  EXPECT_EQ(sql_->rows("SELECT CONCAT_WS('|', IdPlan, Descripcion, ControlCupo, PrimeroContado, ExigirSaldoCero, "
                       "ExigirMoraCero, RequiereAut) FROM planescartera ORDER BY IdPlan"),
            (QStringList{"P01|CLIENTES NUEVOS|0|-1|-1|-1|-1", "P02|CLIENTE RECOMENDADO|-1|0|0|-1|-1",
                         "P03|CLIENTE DE CONFIANZA|-1|0|0|-1|0", "P04|VINCULADO COMERCIAL|0|0|0|0|0",
                         "P05|EMPLEADO|0|-1|0|0|0"}));
  // The catalogue gives a text default as a quoted literal, so the quotes are part of the value
  // expected.
  EXPECT_EQ(sql_->scalar("SELECT COLUMN_DEFAULT FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                         "AND TABLE_NAME = 'clientes' AND COLUMN_NAME = 'CodPlan'"),
            "'P01'");
  // The plan a customer names must exist, and a renamed plan follows.
  EXPECT_FALSE(sql_->attempt("INSERT INTO clientes (IdCliente, CodPlan) VALUES ('C1', 'P99')")) << "an unknown plan is refused";
  // The order matters: the user and the documents come before the authorisations that name them.
  // C1 is the key refused just above, so inserting it now also shows that the refusal left no row.
  // The comment with a semicolon and two dashes must arrive as plain text, and 01-8, with no
  // amount, is the one that has to survive the deletion.
  Preparar({"INSERT INTO clientes (IdCliente, CodPlan) VALUES ('C1', 'P02')",
            "INSERT INTO usuarios (IdUsuario, Nombre, Nivel) VALUES ('JEFE', 'JEFE', 5)",
            "INSERT INTO documentos (IdDocumento, Tabla) VALUES ('01-7', 'documentossalida'), ('01-8', 'documentossalida')",
            "INSERT INTO documentossal_aut (IdDoc, FormaPago, ValorAut, Usuario, Comentario) VALUES "
            "('01-7', 2, 1500000.5, 'JEFE', 'Cliente de años; pagará el 15 -- sin falta'), ('01-8', 2, NULL, 'JEFE', '')",
            // The cascades below are the server's, with its checks on.
            "SET FOREIGN_KEY_CHECKS = 1", "UPDATE planescartera SET IdPlan = 'P2' WHERE IdPlan = 'P02'"});
  // C1 was inserted with P02 and nothing here updates clientes, so P2 can only have come from
  // renaming the plan.
  EXPECT_EQ(sql_->scalar("SELECT CodPlan FROM clientes WHERE IdCliente = 'C1'"), "P2");
  // The insert leaves FechaAut out, so a date found here was filled in by the column itself.
  EXPECT_EQ(sql_->scalar("SELECT FechaAut IS NOT NULL FROM documentossal_aut WHERE IdDoc = '01-7'"), "1")
      << "the server stamps the authorisation";
  // Deleting the document takes its authorisation along; the other stays.
  ASSERT_TRUE(sql_->exec("DELETE FROM documentos WHERE IdDocumento = '01-7'")) << sql_->error().toStdString();
  EXPECT_EQ(sql_->rows("SELECT IdDoc FROM documentossal_aut"), QStringList{"01-8"});
}

}  // namespace
