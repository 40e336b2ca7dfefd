// The base schema of a company database: every object the program names is
// there, with the keys and columns other areas rely on, and the mariadb
// command-line client loads the same texts into the same schema.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "Ayudas.h"
#include "ClienteMariaDB.h"
#include "CompanyDatabase.h"
#include "TestDatabase.h"
#include "ZerbatSQL/basedatos/ClasesTablas.h"
#include "ZerbatSQL/basedatos/PropietarioObjetos.h"
#include "ZerbatSQL/basedatos/TextosBaseDatos.h"
#include "libs/ZbtAdoDB/Conexion.h"

using namespace zbt::test;

namespace {

// The check runs one way: a name here that the server lacks fails the test, while a table the
// schema has beyond this list goes unnoticed. A new table is therefore covered only once its name
// is added.
const char* const kTablas[] = {
    "usuarios", "privilegios", "usuariosform", "sesiones", "perfiles_correo", "menu", "menup",
    "permisos_especiales", "parametros", "configuracion", "empresas", "sucursales", "centroscostos", "puestos",
    "cajas", "consecutivos", "documentos", "def_meses", "meses", "controlversion", "check_update", "scripts",
    "forms350", "vistas350", "rpts350", "script350", "forms32", "vistas32", "rpts32", "listas", "itemslista",
    "formularios", "campos", "vistas", "dat_guardar", "documentossalida", "itemssalidas", "documentosentrada",
    "itemsentradas", "documentossal_aut", "planescartera", "documentossal_fp", "comprobantes",
    "comprobantes_consec", "resoluciones", "cajas_res", "cajasconsec", "formaspago", "productos", "categorias",
    "unidadescom", "tarifas", "marcas", "origenes", "prioridadesped", "medidas", "costos", "preciob",
    "existencias", "productos_combinados", "transacciones", "diario", "interface", "puc", "subcuentas",
    "mayores", "grupos", "clases", "monedas", "ctas_bancarias", "saldos", "estres", "estresper", "periodospyg", "terceros",
    "clientes", "proveedores", "vendedores", "tiposcliente", "comisiones", "contribuyentes", "municipios",
    "tipostercero", "zonas", "basepedidos", "baseconteo", "estadisticas_inv", "contenedores", "estados",
    "estados_conte", "productos_facturacion", "subpartidas", "grupos_em", "traslados", "sincronizar",
    "sincrobd", "sincronizar_re", "periodos", "documentador", "impresoras", "productosexcel",
    "items_fact_excel", "docsalfechaerrada", "logsp"};

// Used by two tests: one looks the names up in the catalogue, the other selects from each view, so
// a name added here gets both checks.
const char* const kVistas[] = {
    "01_itment", "01_productos", "05_det_conte", "05_productossm", "consproductos", "infsalidas", "personas",
    "q_clientes", "v_01itment", "v_clientes", "v_contenedores_proceso", "v_marcas", "v_municipios",
    "v_proveedores", "v_puestos_te", "v_terceros47", "06_terceros1", "06_terceros2", "06asientos", "06cuentas", "06pca", "06plancuentas",
    "06puc", "06puc_act", "v_lista_rpt", "v_listas_base", "v_listas_base_lp", "v_listas_manuales",
    "12_sqlforms", "12_sqlcampos", "v_productos_ocultos", "02_facturacionmc", "05_catalogo", "05_eb_sb_det",
    "05_exis_res", "04_td_fp_cuentas", "v_pedidos_consolidados", "cartera_doc", "05_salent"};

// Procedures and functions share this list because information_schema.ROUTINES holds both. The
// mixed case does no harm, as faltantes compares without regard to case.
const char* const kRutinas[] = {"fnnuevoidtd", "fnnuevoconsec", "01_Act_Cos", "05_ActCub",
                                "CambiarCliente", "01_itemsii", "04_fn_MesIni", "ingreso_usuarios",
                                "ingreso_registrar_sesion", "ingreso_clave_usuario"};

// The triggers on usuarios are not listed here; the GuardiaUsuarios tests count them and try them
// out.
const char* const kDisparadores[] = {"tri_puc_bi", "tri_puc_bu", "tri_sinc_subpartidas_bu"};

// The texts a new company is made of, in the order they load.
const QStringList kTextosEmpresaNueva = {"ESQUEMA",      "OBJETOS",      "DATOSINICIALES", "MENUMAESTROS",
                                         "MENUCONTABLE", "MENUINFORMES", "MENUDOCUMENTOS", "MENUINTERFAZ", "MENUMOSTRADOR",
                                         "MENUCONTENEDORES", "MENUPANELES", "MENUCOSTEO", "MENUCIERRE", "MENUOPCONTENEDORES", "MENUPYG", "MENUTERCEROS",
                                         "MENUVENTACOTIZACION", "MENUBALANCES", "MENULISTASPRECIOS", "MENUENTRADASPEDIDO",
                                         "MENUSERVICIOSCONTE", "MENUVISOR", "MENUVENTASCONTE", "MENUFACTURASIMP", "MENUITEMSIMPORTACION", "MENUCICLO"};

// Nothing is escaped, so the name must hold no quote. The quotes come from here, which is why the
// queries that take its result write a bare %1.
QString enLista(const QString& nombre) { return QStringLiteral("'%1'").arg(nombre); }

// Returns the wanted names the query did not give, in the order of the list, so comparing with an
// empty QStringList prints exactly what is absent. The query must select a single column, because
// each row is matched whole against a name. Taking the names as const auto& keeps the array's
// length, so one function serves lists of different sizes.
QStringList faltantes(TestConnection& c, const QString& consulta, const auto& nombres) {
  const QStringList hay = c.rows(consulta);
  // With no rows at all, every name would be reported absent; this adds the query and the server's
  // error, which point at the real cause. It has to be EXPECT, since gtest's ASSERT macros return
  // without a value and this function returns a list.
  EXPECT_FALSE(hay.isEmpty()) << consulta.toStdString() << ": " << c.error().toStdString();
  QStringList faltan;
  for (const char* n : nombres) {
    // Case is ignored because a server may store table names in lower case, depending on its
    // settings.
    if (!hay.contains(QString::fromLatin1(n), Qt::CaseInsensitive)) faltan << QString::fromLatin1(n);
  }
  return faltan;
}

}  // namespace

TEST(EsquemaEmpresa, TieneCadaTablaVistaRutinaYDisparadorDelPrograma) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("idx"));
  TestConnection c(db.server(), db.name());
  const QString esquema = enLista(db.name());
  // information_schema.TABLES lists views as well, so without the BASE TABLE filter a view bearing
  // a table's name would pass for the table.
  EXPECT_EQ(faltantes(c, QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = %1 "
                                        "AND TABLE_TYPE = 'BASE TABLE'").arg(esquema), kTablas),
            QStringList());
  EXPECT_EQ(faltantes(c, QStringLiteral("SELECT TABLE_NAME FROM information_schema.VIEWS WHERE TABLE_SCHEMA = %1")
                             .arg(esquema), kVistas),
            QStringList());
  EXPECT_EQ(faltantes(c, QStringLiteral("SELECT ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = %1")
                             .arg(esquema), kRutinas),
            QStringList());
  EXPECT_EQ(faltantes(c, QStringLiteral("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = %1")
                             .arg(esquema), kDisparadores),
            QStringList());
}

TEST(EsquemaEmpresa, CadaVistaSeLeeYCadaTablaEsInnoDBUtf8mb4) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("vis"));
  TestConnection c(db.server(), db.name());
  for (const char* v : kVistas) {
    // LIMIT 0 fetches no rows, yet the server must still resolve the view's tables, columns and
    // functions. A view that names a dropped column stays in the catalogue, so the lookup by name
    // would accept it, but it fails here.
    EXPECT_TRUE(c.exec(QStringLiteral("SELECT * FROM `%1` LIMIT 0").arg(QLatin1String(v)))) << v << ": "
                                                                                             << c.error().toStdString();
  }
  // The query asks for the offenders, so the right answer is no rows: a MyISAM table, or one with
  // a latin1 collation, would be printed by name. The % after utf8mb4 reaches the server
  // untouched, since arg() replaces only a % followed by a number.
  EXPECT_EQ(c.rows(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1' "
                                  "AND TABLE_TYPE = 'BASE TABLE' AND (ENGINE <> 'InnoDB' OR TABLE_COLLATION NOT LIKE 'utf8mb4%')")
                   .arg(db.name())),
            QStringList());
}

// Columns that other areas read or write by name, among them those the older
// databases lacked.
TEST(EsquemaEmpresa, TieneLasColumnasQueUsanLasDemasAreas) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("col"));
  TestConnection c(db.server(), db.name());
  // A type is compared as the exact text of COLUMN_TYPE, so widening saldos.Cuenta from
  // varchar(12) to varchar(20) fails, as does reordering the values of an enum. Nullability and
  // defaults are not part of that text and are not checked.
  const struct {
    const char* tabla;
    const char* columna;
    const char* tipo;  // COLUMN_TYPE expected, or empty when any fits
  } casos[] = {
      {"documentossalida", "Anulado", "tinyint(1)"},
      {"documentosentrada", "Anulado", "tinyint(1)"},
      {"transacciones", "Anulado", "tinyint(1)"},
      {"transacciones", "AnuladoPor", ""},
      {"transacciones", "NotaAnulacion", ""},
      {"existencias", "InvInicial", "double(19,7)"},
      {"productos_combinados", "PrecioVenta05", "decimal(19,4)"},
      {"saldos", "Cuenta", "varchar(12)"},
      {"puc", "Codigo", "varchar(12)"},
      {"documentossalida", "Resolucion", "varchar(20)"},
      {"documentossalida", "TipoES", "enum('PORUND','PORCAJA')"},
      {"documentosentrada", "CREE", "decimal(19,4)"},
      {"documentosentrada", "Metodo", ""},
      {"itemsentradas", "CostoIM", ""},
      {"itemsentradas", "DtoFN", ""},
      {"costos", "CostoPP", ""},
      {"costos", "CostoMA", ""},
      {"costos", "CostoME", ""},
      {"comprobantes", "ManejaIVA", ""},
      {"comprobantes", "Interface", ""},
      {"comprobantes", "TipoIVA", "enum('N/A','Adicionar','Desglosar')"},
      {"formaspago", "VariableFP", ""},
      {"formaspago", "CuentaPUC", ""},
      {"puestos", "CuentaCajaPref", ""},
      {"clientes", "Zona", ""},
      {"clientes", "CodPlan", "varchar(4)"},
      {"vendedores", "Activo", ""},
      {"municipios", "ExigirBarrio", ""},
      {"contenedores", "PtoDestino", ""},
      {"estados", "USO", ""},
      {"estados", "Opcional", ""},
      {"diario", "VariableIC", "varchar(50)"},
      {"diario", "Revisado", ""},
      {"empresas", "LogoFact", "mediumblob"},
      {"usuarios", "Caja", ""},
      {"productos", "CodigoSP", "varchar(15)"},
      {"campos", "ValorST", "decimal(19,4)"},
  };
  for (const auto& k : casos) {
    const auto tipo = c.scalar(QStringLiteral("SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '%1' "
                                              "AND TABLE_NAME = '%2' AND COLUMN_NAME = '%3'")
                                   .arg(db.name(), QLatin1String(k.tabla), QLatin1String(k.columna)));
    // A column that does not exist gives no value. The test must stop here, because the comparison
    // below dereferences tipo.
    ASSERT_TRUE(tipo.has_value()) << k.tabla << "." << k.columna;
    // Reads the first character: for "" that is the terminating zero, so only the column's
    // existence is checked. The field must therefore be "" and not a null pointer.
    if (*k.tipo) {
      EXPECT_EQ(*tipo, QLatin1String(k.tipo)) << k.tabla << "." << k.columna;
    }
  }
}

// The texts ship with CR LF line ends; the reader hands them over with LF, so
// routine bodies do not carry carriage returns into the server.
TEST(EsquemaEmpresa, LosTextosSeGuardanConCrLfYSeLeenConLf) {
  // Compares order as well as names. This file keeps its own copy of the list, so adding, removing
  // or moving a text in the program means changing both.
  EXPECT_EQ(textosEmpresaNueva(), kTextosEmpresaNueva);
  for (const QString& nombre : kTextosEmpresaNueva) {
    QFile f(QStringLiteral(":/BASEDATOS/") + nombre);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nombre.toStdString();
    const QByteArray bruto = f.readAll();
    // Equal counts mean that each LF has a CR before it. For example, "a\r\nb\n" gives 2 against 1
    // and fails.
    EXPECT_EQ(bruto.count("\n"), bruto.count("\r\n")) << nombre.toStdString();
    const QString texto = leerTexto(nombre);
    EXPECT_FALSE(texto.contains(QLatin1Char('\r'))) << nombre.toStdString();
    // By default the server treats a backslash in a string literal as an escape, and the mariadb
    // client has backslash commands of its own. Texts without any leave no room for the two ways
    // of loading to differ on this.
    EXPECT_FALSE(texto.contains(QLatin1Char('\\'))) << nombre.toStdString();
  }
}

namespace {

// Unlike leerTexto, this keeps the CR LF, since the file is opened without QIODevice::Text and
// nothing is replaced. A text that cannot be opened comes back empty.
QString textoCrudo(const QString& nombre) {
  QFile f(QStringLiteral(":/BASEDATOS/") + nombre);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

// The company database made by the program's routine and the one the mariadb
// client loads from the same texts have the same tables, routines, triggers
// and views, the company's owner the definer of each. The client is run by
// the server's administrator once the owner has its rights on the database.
TEST(EsquemaEmpresa, ElClienteDeLineaDeComandosCargaLosTextosEnElMismoEsquema) {
  ZBT_REQUIRE_COMPANY(programa, QStringLiteral("prg"));
  // On the same server as programa, so a difference between the two dumps cannot come from another
  // server's version or settings.
  ScratchDatabase cliente(programa.server(), QStringLiteral("cli"));
  ASSERT_TRUE(cliente.ok());
  TestConnection(cliente.server()).exec(SentenciaDerechosPropietario(cliente.name()));
  // Order matters, as later texts build on what earlier ones created; ASSERT stops at the first
  // text the client reports an error for, instead of piling up failures that follow from it.
  for (const QString& nombre : kTextosEmpresaNueva) {
    // The text exactly as shipped, CR LF included.
    ASSERT_EQ(cargarConCliente(cliente.server(), cliente.name(), textoCrudo(nombre)), QString()) << nombre.toStdString();
    // The guards the program appends to the objects text, in the same form.
    if (nombre == kObjetos)
      ASSERT_EQ(cargarConCliente(cliente.server(), cliente.name(), TextoGuardias()), QString());
  }
  const QString esperado = volcarEsquema(programa.server(), programa.name());
  // Two empty dumps would compare equal, so this and the next check first make sure the dump holds
  // tables and routines. The first 400 characters are printed to show what came instead.
  ASSERT_TRUE(esperado.contains(QLatin1String("CREATE TABLE `productos`"))) << esperado.left(400).toStdString();
  ASSERT_TRUE(esperado.contains(QLatin1String("fnnuevoidtd")));
  // The server writes an account as DEFINER=`name`@`host` and a role without the host part, so a
  // match means that some object belongs to a login and not to the owner role. Only the program's
  // dump is searched; the equality below extends the result to the client's.
  EXPECT_FALSE(esperado.contains(QRegularExpression(QStringLiteral("DEFINER=`[^`]*`@"))));
  // Compared as std::string because gtest then shows a line-by-line difference for long texts,
  // which makes a single differing column easy to find.
  EXPECT_EQ(volcarEsquema(cliente.server(), cliente.name()).toStdString(), esperado.toStdString());
}
