// What names a master, read from the company's table of references: every
// master window of the launcher refuses to delete a record that rows name,
// before its question, naming the table; a record saved naming a master
// another workstation deleted meanwhile is not saved; and every column of
// the company's schema that names a master by its key is in that table.
#include <QSet>

#include "DialogosConAccion.h"
#include "Digitacion.h"
#include "ZerbatSQL/basedatos/ReferenciasTablas.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"

using namespace zbt::test;
using zbt::ui::Answer;

namespace {

// Fixture for the tests of references. It adds to Digitacion one way of filling a field found by
// its column name, built on the click and key helpers, which act on the focus and not on a given
// widget.
class ReferenciasDigitadas : public Digitacion {
 protected:
  QString etiqueta() const override { return QStringLiteral("dref"); }

  // The field of that name, its box clicked, its text replaced by what is
  // typed, and Tab.
  void Digitar(frmMaestro& v, const char* nombre, const QString& texto) {
    // The fields are found by column name and not by a fixed number, so a test still types in the
    // right box if the form's fields change order. The comparison ignores case, and the first
    // match is the one used.
    for (int i = 0; i < v.Botones->CampoPrin()->Count(); ++i) {
      if (v.campo(i).NombreCampo.compare(QLatin1String(nombre), Qt::CaseInsensitive) != 0) continue;
      // The click has to come first: Tecla and Escribir send their keys to whatever has the focus,
      // so without it they would type into the box used before.
      Clic(Caja(v.campo(i)));
      // Ctrl+A selects the value already there, so the first character typed replaces it. Without
      // it the new text would be joined to the old value.
      Tecla(Qt::Key_A, Qt::ControlModifier);
      Escribir(texto);
      // Tab leaves the field as a person does, so whatever the form does on leaving a box has
      // happened before the test's next step.
      Tecla(Qt::Key_Tab);
      return;
    }
    // Reached only when no field matched. It marks the test as failed but does not stop it, so the
    // caller goes on with the field untouched.
    ADD_FAILURE() << "no field " << nombre;
  }
};

// Each master window of the launcher, a record of it that another
// workstation's rows name (written through its own connection), and the
// table the refusal names. The demo's unit 12 DOCENA is the unit of its
// product TOR-DOC.
TEST_F(ReferenciasDigitadas, EveryMasterWindowRefusesDeletingARecordInUse) {
  const QString mes = SesionActual().MesActivo;
  const std::unique_ptr<zbt::ado::ZbtADO> otro = OtroEntorno();
  // The statements run one at a time, so a failure shows the one that broke. Their order matters
  // where a later row names an earlier one: the category Z[X] goes in before its product Z-CAT,
  // the account 11050596 before the payment form that uses it. Several keys hold quotes,
  // semicolons, dashes or brackets on purpose, to try how the window and the delete put a key into
  // their own SQL.
  for (const QString& sql : QStringList{
           "INSERT INTO productos (IdProd, NomProd, Categoria, UndComercial, IVA, Origen) VALUES ('Z''P1;--', 'EN UNA LINEA', 'HER', 1, 1, "
           "'NAL')",
           "INSERT INTO categorias (IdCategoria, Descripcion, ManejaExistencias) VALUES ('Z[X]', 'CON PRODUCTO', -1)",
           "INSERT INTO productos (IdProd, NomProd, Categoria, UndComercial, IVA, Origen) VALUES ('Z-CAT', 'DE Z[X]', 'Z[X]', 1, 1, 'NAL')",
           "INSERT INTO planescartera (IdPlan, Descripcion) VALUES ('P''9', 'CON CLIENTE')",
           "INSERT INTO comprobantes (IdComprobante, Descripcion, Modulo, SubModulo) VALUES ('Q9', 'USADO; --', 2, 'SALIDAS')",
           "INSERT INTO puc (Codigo, Descripcion, NaturalezaCta) VALUES ('11050596', 'CAJA DE PAGO', 'DEBITO')",
           "INSERT INTO formaspago (IdFormaPago, FormaPago, CuentaPUC) VALUES ('Z9', 'CON CUENTA', '11050596')",
           "INSERT INTO terceros (IdTercero, TipoTercero, Nombre) VALUES ('900777111E', 1, 'CON DOCS'), ('900777112E', 2, 'PROVEE'), "
           "('V''9;--', 5, 'VENDE'), ('900777113E', 6, 'EN DIARIO')",
           "INSERT INTO clientes (IdCliente, CodPlan, Vendedor) VALUES ('900777111E', 'P''9', 'V''9;--')",
           "INSERT INTO proveedores (IdProveedor) VALUES ('900777112E')",
           "INSERT INTO vendedores (IdVendedor, Codigo, Nombre) VALUES ('V''9;--', 'V9', 'VENDE')",
           "INSERT INTO basepedidos (CodProducto, ProveedorUC) VALUES ('Z''P1;--', '900777112E')",
           "INSERT INTO puestos (IdPuesto, Nombre, Sucursal, CentroCostos) VALUES (7, 'BODEGA 7', 1, 10)",
           "INSERT INTO cajas (IdCaja, Puesto, Descripcion) VALUES (7, 7, 'CAJA 7'), (8, 0, 'CAJA 8')",
           "INSERT INTO usuarios (IdUsuario, Nombre, Nivel, Puesto, Caja) VALUES ('ZCAJA8', 'EN CAJA 8', 0, 0, 8)",
           "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, Mes) VALUES ('Z-D1', 'Q9', '991', "
           "'900777111E', '" + mes + "')",
           "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant) VALUES ('Z-D1-1', 'Z-D1', 1, 'Z''P1;--', 1)",
           "INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Mes, Sucursal) VALUES ('Z-1', 'NC', '991', '" + mes +
               "', 1)",
           "INSERT INTO diario (Asiento, CodTransaccion, Orden, Cuenta, Tercero, Debito) VALUES ('Z-1-1', 'Z-1', 1, '11050505', "
           "'900777113E', 10)"})
    ASSERT_TRUE(otro->ExecuteSQL(sql)) << otro->LastErrorDesc().toStdString() << " " << sql.toStdString();
  // Each id passes through ValorSQL before it joins a statement. Z'P1;-- put between plain quotes
  // would end its literal at the inner quote and break the query.
  const auto q = [](const QString& v) { return zbt::ado::ValorSQL(v); };
  // One row for each window. Three of them work on terceros with the same key and differ in what
  // holds the party: a document for the customer, an order base for the supplier, a customer for
  // the salesman. The product Z'P1;-- is named by both basepedidos and itemssalidas, and the
  // notice is expected to name itemssalidas, so the choice of table is checked too.
  const struct {
    const char* item;
    const char* tabla;  // the window's table and key
    const char* llave;
    QString id, dependiente;
  } casos[] = {
      {"01.2.05", "productos", "IdProd", "Z'P1;--", "itemssalidas"},
      {"01.2.10", "categorias", "IdCategoria", "Z[X]", "productos"},
      {"01.2.15", "unidadescom", "IdUnidad", "12", "productos"},
      {"04.2.05", "planescartera", "IdPlan", "P'9", "clientes"},
      {"06.2.05", "comprobantes", "IdComprobante", "Q9", "documentossalida"},
      {"06.2.25", "puc", "Codigo", "11050596", "formaspago"},
      {"08.2.05", "terceros", "IdTercero", "900777111E", "documentossalida"},
      {"08.2.10", "terceros", "IdTercero", "900777112E", "basepedidos"},
      {"08.2.15", "terceros", "IdTercero", "V'9;--", "clientes"},
      {"12.2.05", "puestos", "IdPuesto", "7", "cajas"},
      {"12.2.10", "cajas", "IdCaja", "8", "usuarios"},
  };
  // The cases share the rows written above. They can do so because a refused delete removes
  // nothing, so no case takes away what another needs.
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.item) + " " + c.id.toStdString());
    // Starts the case with no prompts left from the one before; the count of prompts below depends
    // on it.
    dialogos().reset();
    const QString cuenta = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3").arg(c.tabla, c.llave, q(c.id));
    // The same count is read before and after the click. One both times means that the record was
    // there and that it stayed.
    ASSERT_EQ(Uno(cuenta), "1");
    auto v = AbrirActiva<frmMaestro>(c.item);
    ASSERT_TRUE(v);
    v->Botones->BuscarPASU(QString::fromLatin1(c.llave) + " = " + q(c.id), 0);
    // "Eliminar" acts on the record the window shows, so the test stops here if the search did not
    // arrive at the wanted one; otherwise the click could try to delete another record.
    ASSERT_EQ(v->Botones->IdRS.toString(), c.id) << Textos().join(" | ").toStdString();
    // The answer is given before the click because the notice comes up while the click is being
    // handled, before Pulsar returns. Only the notice has an answer ready, since no question is
    // expected.
    dialogos().answer(Answer::Ok, "Registros de la tabla (" + c.dependiente + ") dependen de este registro");
    Pulsar(*v->Botones, ComandoBarra::Eliminar);
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    // A question followed by the refusal would make two prompts, so a count of one shows that the
    // dependency was found first.
    EXPECT_EQ(dialogos().prompts().size(), 1) << "refused before the question: " << Textos().join(" | ").toStdString();
    EXPECT_EQ(Uno(cuenta), "1") << "the master stays with what names it";
  }
  // Reads the demo's own pair, unit and product, after the case of unit 12. CONCAT_WS folds both
  // columns into one value because Uno compares a single one, and the join gives no row if either
  // record is gone.
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', p.UndComercial, u.Descripcion) FROM productos p JOIN unidadescom u ON u.IdUnidad = "
                "p.UndComercial WHERE p.IdProd = 'TOR-DOC'"),
            "12|DOCENA");
}

// A product edited here names a unit, a tariff and an origin that another
// workstation deletes before "Guardar": the save is refused naming the
// master and nothing of it is stored; with the unit there it is saved.
TEST_F(ReferenciasDigitadas, AProductNamingAMasterDeletedMeanwhileIsNotSaved) {
  // Z-TOR starts with unit 1, tariff 1 and origin NAL, the values the refused cases expect to read
  // back. Units 91 and 92 differ in their fate: the first is deleted during its case, the second
  // stays.
  Preparar({"INSERT INTO unidadescom (IdUnidad, Descripcion, Abreviatura, Piezas) VALUES (91, 'NOVENTA Y UNO', 'U91', 12), (92, 'NOVENTA "
            "Y DOS', 'U92', 13)",
            "INSERT INTO tarifas (IdTar, Descripcion, PorIVA) VALUES (9, 'SE VA', 0.09)",
            "INSERT INTO origenes (IdOrigen, Descripcion, CambioVI) VALUES ('Z9', 'SE VA', 1)",
            "INSERT INTO productos (IdProd, NomProd, Categoria, UndComercial, IVA, Origen) VALUES ('Z-TOR', 'TORNILLO', 'HER', 1, 1, "
            "'NAL')"});
  const std::unique_ptr<zbt::ado::ZbtADO> otro = OtroEntorno();
  // An empty aviso marks the case whose save must succeed. It has to be the last: it leaves the
  // product with a new name and unit 92, while each refused case expects to find TORNILLO and the
  // starting values still stored.
  const struct {
    const char* campo;
    const char* valor;
    const char* borrado;  // what the other workstation deletes; null: nothing
    QString aviso;
  } casos[] = {
      {"UndComercial", "91", "DELETE FROM unidadescom WHERE IdUnidad = 91", "La unidad << 91 >> ya no existe"},
      {"IVA", "9", "DELETE FROM tarifas WHERE IdTar = 9", "La tarifa de IVA << 9 >> ya no existe"},
      {"Origen", "Z9", "DELETE FROM origenes WHERE IdOrigen = 'Z9'", "El origen << Z9 >> ya no existe"},
      {"UndComercial", "92", nullptr, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.campo);
    dialogos().reset();
    auto v = AbrirActiva<frmMaestro>("01.2.05");
    ASSERT_TRUE(v);
    v->Botones->BuscarPASU("IdProd = 'Z-TOR'", 0);
    ASSERT_EQ(v->Botones->IdRS.toString(), "Z-TOR");
    // The toolbar must be editing before anything is typed; the check that follows stops the case
    // if it is not.
    Pulsar(*v->Botones, ComandoBarra::Editar);
    ASSERT_TRUE(v->Botones->EsEditado());
    // The name is changed as well, and is valid by itself. If it were stored while the unit,
    // tariff or origin was refused, the check of the row would show a record saved by halves.
    Digitar(*v, "NomProd", "TORNILLO 'NUEVO'; --");
    Digitar(*v, c.campo, QString::fromLatin1(c.valor));
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    // The delete comes after the value was typed and its box left, when the master still existed.
    // Only a check made at the save itself can therefore find it missing.
    if (c.borrado) ASSERT_TRUE(otro->ExecuteSQL(c.borrado)) << otro->LastErrorDesc().toStdString();
    if (!c.aviso.isEmpty()) dialogos().answer(Answer::Ok, c.aviso);
    Pulsar(*v->Botones, ComandoBarra::Guardar);
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(v->Botones->EsEditado(), !c.aviso.isEmpty()) << "refused, the record stays in hand as typed";
    // Reads the name and the column under test as one value. The refused unit gives TORNILLO|1,
    // the refused origin TORNILLO|NAL, and the save that succeeds gives the new name followed by
    // |92.
    EXPECT_EQ(Uno(QStringLiteral("SELECT CONCAT_WS('|', NomProd, %1) FROM productos WHERE IdProd = 'Z-TOR'").arg(c.campo)),
              c.aviso.isEmpty() ? std::string("TORNILLO 'NUEVO'; --|") + c.valor
                                : std::string("TORNILLO|") + (QLatin1String(c.campo) == QLatin1String("Origen") ? "NAL" : "1"));
    // A refused record is still being edited, so it is given up before the window closes and the
    // next case opens its own.
    if (v->Botones->EsEditado()) Pulsar(*v->Botones, ComandoBarra::Cancelar);
  }
}

// The names a master's key takes in the columns of the company's schema.
// A column of another table with one of these names names that master: it
// is in the table of references, or the server guards it with a foreign
// key, or it is one of the exceptions below, each with its reason.
TEST_F(ReferenciasDigitadas, EverySchemaColumnNamingAMasterIsInTheTableOfReferences) {
  // Each key is a master's table in lower case, spelled as the table of references spells it,
  // because it is compared as it stands with both that table's entries and the schema's table
  // names. The column names are compared without regard to case. A column whose name is in none of
  // these lists is not looked at, so a new name for a master's key has to be added here.
  const std::map<QString, QStringList> nombres{
      {"centroscostos", {"IdCenCos", "CentroCostos"}},
      {"puestos", {"IdPuesto", "Puesto", "IdPuestoSal", "IdPuestoEnt", "PuestoProd"}},
      {"cajas", {"IdCaja", "Caja", "CodCaja", "NumCaja"}},
      {"comprobantes", {"IdComprobante", "TipoDocumento", "TipoComprobante", "TipoComp", "TipDoc", "TipoDoc", "Comprobante", "TD"}},
      {"formaspago", {"IdFormaPago", "FormaPago"}},
      {"monedas", {"IdMoneda", "Moneda"}},
      {"puc", {"Cuenta", "CuentaPUC", "CuentaCajaPref", "Contrapartida"}},
      {"municipios", {"CodMunicipio", "Municipio"}},
      {"zonas", {"Zona"}},
      {"tipostercero", {"IdTipTercero", "TipoTercero"}},
      {"tiposcliente", {"IdTipoCliente", "TipoCliente"}},
      {"terceros", {"IdTercero", "CodTercero", "Tercero", "Tercero2", "ProveedorUC"}},
      {"vendedores", {"IdVendedor", "Vendedor"}},
      {"productos", {"IdProd", "CodProducto", "IdProducto"}},
      {"unidadescom", {"IdUnidad", "UndComercial", "IdUnd"}},
      {"marcas", {"IdMarca", "Marca"}},
      {"categorias", {"IdCategoria", "Categoria"}},
      {"tarifas", {"IdTar", "IVA"}},
      {"origenes", {"IdOrigen", "Origen", "OrigenCompra"}},
      {"prioridadesped", {"IdPrioridad", "PrioridadPedido"}},
      {"grupos_em", {"GrupoEM"}},
      {"planescartera", {"IdPlan", "CodPlan"}},
      {"contenedores", {"Contenedor", "IdConte"}},
      {"estados", {"IdEst"}},
  };
  // table.column: why it names no master the table must keep.
  const std::map<QString, const char*> excepciones{
      {"itemssalidas.iva", "the line's rate, not a tariff"},
      {"itemsentradas.iva", "the line's rate, not a tariff"},
      {"productos_facturacion.iva", "the line's rate, not a tariff"},
      {"subpartidas.iva", "the customs heading's rate, not a tariff"},
      {"productos_combinados.idprod", "the record of merged codes keeps them as they were"},
      {"productos_combinados.marca", "the record of merged codes keeps them as they were"},
      {"productos_combinados.categoria", "the record of merged codes keeps them as they were"},
      {"productos_combinados.undcomercial", "the record of merged codes keeps them as they were"},
      {"productos_combinados.origen", "the record of merged codes keeps them as they were"},
      {"productos_combinados.iva", "the record of merged codes keeps them as they were"},
      {"productos_combinados.prioridadpedido", "the record of merged codes keeps them as they were"},
      {"productosexcel.idprod", "a scratch table of a workbook being read"},
      {"items_fact_excel.codproducto", "a scratch table of a workbook being read"},
      {"formaspago.formapago", "the means of payment's own name"},
      {"tiposcliente.tipocliente", "the customer type's own name"},
      {"monedas.moneda", "the currency's own name"},
      {"municipios.municipio", "the municipality's own name"},
      {"campos.origen", "where a definition's field is filled from, not an origin of goods"},
      {"dat_guardar.origen", "where a definition's field is filled from, not an origin of goods"},
      {"sincrobd.origen", "the database a copied table comes from"},
      {"contribuyentes.codmunicipio", "the tax register as the authority publishes it"},
  };
  // Entries have the form table.column>master, as in productos.undcomercial>unidadescom. The
  // master is part of the entry, so a column listed for one master does not count as covered for
  // another.
  QSet<QString> enTabla;
  for (const ColumnaReferencia& c : ColumnasReferencia()) {
    const QString clave = QString::fromLatin1(c.tabla).toLower() + '.' + QString::fromLatin1(c.columna).toLower();
    enTabla.insert(clave + '>' + QString::fromLatin1(c.maestro));
    // An entry must name a real column: a misspelt table or column gives 0 here. DATABASE() keeps
    // the count to the company's own schema, since information_schema also lists the server's
    // others.
    EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = "
                                 "'%1' AND COLUMN_NAME = '%2'")
                      .arg(c.tabla, c.columna)),
              "1")
        << clave.toStdString() << " is a column of the schema";
    const MaestroReferido* m = MaestroReferidoDe(QString::fromLatin1(c.maestro));
    // The master's description is read through this pointer just below, so an entry with an
    // unknown master has to stop the test here.
    ASSERT_TRUE(m) << c.maestro;
    // Checks the other end of the reference. An entry with a columnaMaestro of its own points to
    // that column of the master; with null there it points to the master's key.
    EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = "
                                 "'%1' AND COLUMN_NAME = '%2'")
                      .arg(m->tabla, c.columnaMaestro ? c.columnaMaestro : m->llave)),
              "1")
        << m->tabla << " has the column " << clave.toStdString() << " names";
  }
  // KEY_COLUMN_USAGE also lists the columns of primary and unique keys; those have no referenced
  // table, so the last condition leaves only foreign keys. The names come in lower case to match
  // clave.
  const QStringList foraneas =
      sql_->rows("SELECT LOWER(CONCAT(TABLE_NAME, '.', COLUMN_NAME)) FROM information_schema.KEY_COLUMN_USAGE WHERE "
                            "TABLE_SCHEMA = DATABASE() AND REFERENCED_TABLE_NAME IS NOT NULL");
  // Only base tables count, which leaves out the columns of views. The column keeps its case here
  // and is lowered later, when clave is built.
  const QStringList columnas = sql_->rows(
      "SELECT CONCAT(LOWER(TABLE_NAME), '.', COLUMN_NAME) FROM information_schema.COLUMNS c WHERE TABLE_SCHEMA = DATABASE() AND "
           "EXISTS (SELECT 1 FROM information_schema.TABLES t WHERE t.TABLE_SCHEMA = c.TABLE_SCHEMA AND t.TABLE_NAME = c.TABLE_NAME "
           "AND t.TABLE_TYPE = 'BASE TABLE')");
  // Guards against a query that brings back little or nothing: the loop below would then find no
  // missing column and the test would pass without having checked the schema.
  ASSERT_GT(columnas.size(), 500);
  QStringList faltan;
  for (const QString& tc : columnas) {
    // For productos.UndComercial this gives the table productos, the column UndComercial and the
    // clave productos.undcomercial, which is how the sets above are keyed.
    const QString tabla = tc.section('.', 0, 0), columna = tc.section('.', 1);
    const QString clave = tabla + '.' + columna.toLower();
    for (const auto& [maestro, lista] : nombres) {
      // A master's own table is passed over for that master only. The column CentroCostos of
      // puestos is still checked, because there it names another master.
      if (maestro == tabla || !lista.contains(columna, Qt::CaseInsensitive)) continue;
      // A role's own key is its party's: a customer's row is the party's.
      if (maestro == QLatin1String("terceros") && (tabla == "clientes" || tabla == "proveedores" || tabla == "vendedores")) continue;
      // The entry in the table of references has to match both column and master. A foreign key or
      // an exception is looked up by column alone and covers it whichever master is being
      // compared.
      if (enTabla.contains(clave + '>' + maestro) || foraneas.contains(clave) || excepciones.count(clave)) continue;
      // The missing columns are gathered and not failed one by one, so a single run lists them all
      // with the master each one names.
      faltan << clave + " -> " + maestro;
    }
  }
  EXPECT_TRUE(faltan.isEmpty()) << "columns naming a master that the table of references lacks: " << faltan.join(", ").toStdString();
}

// The unit shown here has nothing that names it when "Eliminar" is clicked;
// while the question is up another workstation writes a product of that
// unit. "Sí" then deletes nothing, names the table, and the unit stays with
// the product that names it.
TEST_F(ReferenciasDigitadas, AProductWrittenWhileTheDeleteIsAskedKeepsItsUnit) {
  // The doubled quotes are SQL's way of writing one, so the stored description is GRUESA '144';
  // --, the text the last check reads back.
  Preparar({"INSERT INTO unidadescom (IdUnidad, Descripcion, Abreviatura, Piezas) VALUES (93, 'GRUESA ''144''; --', 'GR', 144)"});
  const std::unique_ptr<zbt::ado::ZbtADO> otro = OtroEntorno();
  auto v = AbrirActiva<frmMaestro>("01.2.15");
  ASSERT_TRUE(v);
  v->Botones->BuscarPASU("IdUnidad = 93", 0);
  ASSERT_EQ(v->Botones->IdRS.toString(), "93");
  const QString pregunta = "Esta seguro que desea eliminar el Registro";
  // The action given to it refers to otro and pregunta by reference. Both are declared before it,
  // so they are still alive whenever a message runs the action.
  DialogosConAccion conAccion;
  conAccion.durante = [&](const zbt::ui::MessageRequest& r) {
    // The action also sees the notice that follows the question. Comparing the text keeps the
    // insert to the question alone, the moment after the first check found nothing and before "Sí"
    // acts.
    if (r.text.startsWith(pregunta))
      EXPECT_TRUE(otro->ExecuteSQL("INSERT INTO productos (IdProd, NomProd, Categoria, UndComercial, IVA, Origen) VALUES ('Z-GR', "
                                   "'POR GRUESA', 'HER', 93, 1, 'NAL')"))
          << otro->LastErrorDesc().toStdString();
  };
  // Two answers in the order the dialogs come: first the question, because nothing names the unit
  // at the click, then the refusal, because the product has been written by the time the delete is
  // tried.
  dialogos().answer(Answer::Yes, pregunta).answer(Answer::Ok, "Registros de la tabla (productos) dependen de este registro");
  Pulsar(*v->Botones, ComandoBarra::Eliminar);
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  // The title tells this refusal, made after the question, from the one made before any question;
  // it must be the last prompt shown.
  EXPECT_EQ(dialogos().prompts().last().title.toStdString(), "El registro no se Eliminó");
  // The join gives a row only if the unit and the product both exist, so this one value shows that
  // neither was lost.
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', u.Descripcion, p.IdProd) FROM unidadescom u JOIN productos p ON p.UndComercial = u.IdUnidad "
                "WHERE u.IdUnidad = 93"),
            "GRUESA '144'; --|Z-GR");
}

}  // namespace
