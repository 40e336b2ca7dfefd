#include "ZerbatSQL/data/ReparacionesEsquema.h"

#include <QHash>

#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

const QList<ReparacionEsquema>& ReparacionesEsquema() {
  static const QList<ReparacionEsquema> tabla = {
      {"parametros", "Formato", {QStringLiteral("ALTER TABLE parametros ADD COLUMN Formato VarChar(20) DEFAULT '';")}},
      {"usuarios", "Caja", {QStringLiteral("ALTER TABLE usuarios ADD COLUMN Caja tinyint(3);")}},
      {"empresas", "Email",
       {QStringLiteral("ALTER TABLE `empresas` ADD COLUMN `Email` varchar(100) DEFAULT '' AFTER `Fax`;")}},
      {"empresas", "LogoFact", {QStringLiteral("ALTER TABLE `empresas` ADD COLUMN `LogoFact` mediumblob AFTER `Logo`;")}},
      // The initial month was a general parameter before each company kept its own.
      {"empresas", "MesIni",
       {QStringLiteral("ALTER TABLE `empresas` ADD COLUMN MesIni VarChar(4) DEFAULT '';"),
        QStringLiteral("UPDATE empresas SET MesIni = (SELECT Valor FROM parametros WHERE Variable = 'MesInicial') "
                       "WHERE MesIni = '';")}},
      {"comprobantes", "VistaContab",
       {QStringLiteral("ALTER TABLE `comprobantes` ADD COLUMN `VistaContab` VarChar(50) DEFAULT '' AFTER `SubModulo`;"),
        QStringLiteral("UPDATE comprobantes SET VistaContab = '06ContabDE' WHERE SubModulo = 'ENTRADAS';"),
        QStringLiteral("UPDATE comprobantes SET VistaContab = '06ContabDS' WHERE SubModulo = 'SALIDAS';"),
        QStringLiteral(
            "UPDATE comprobantes SET SubModulo = 'CUENTASCOBRO', VistaContab = '06ContabCC' WHERE IdComprobante = 'TR';")}},
      {"comprobantes", "GrupoContab",
       {QStringLiteral("ALTER TABLE `comprobantes` ADD COLUMN `GrupoContab` VarChar(50) DEFAULT '' AFTER `VistaContab`;"),
        QStringLiteral("UPDATE comprobantes SET GrupoContab = SubModulo;"),
        QStringLiteral("UPDATE comprobantes SET GrupoContab = 'CUENTASCOBROV' WHERE IdComprobante = 'CC';"),
        QStringLiteral("UPDATE comprobantes SET GrupoContab = 'CUENTASCOBRO' WHERE IdComprobante = 'TR';")}},
      // The side a voucher type's lines balance against, read by the journal grid's entry rule.
      {"comprobantes", "Contrapartida",
       {QStringLiteral("ALTER TABLE `comprobantes` ADD COLUMN `Contrapartida` varchar(10) DEFAULT NULL;")}},
      // The subtotal work column of the definitions the forms are read from.
      {"campos", "ValorST", {QStringLiteral("ALTER TABLE campos ADD COLUMN ValorST decimal(19,4) default '0.0000';")}},
      // The seller's key, compared on the server when a seller is picked.
      {"vendedores", "Clave", {QStringLiteral("ALTER TABLE vendedores ADD COLUMN Clave varchar(20) DEFAULT NULL;")}},
      // Where a means of payment may be chosen; before the column every means was offered in sales.
      {"formaspago", "PermitirEn",
       {QStringLiteral("ALTER TABLE formaspago ADD COLUMN PermitirEn varchar(100) NOT NULL DEFAULT '';"),
        QStringLiteral("UPDATE formaspago SET PermitirEn = IF(FormaPago = 'MULTIPLE', 'ventas', 'ventas,compras');")}},
      // The category prices the container's cubage update reads.
      {"categorias", "Precio1", {QStringLiteral("ALTER TABLE categorias ADD COLUMN Precio1 decimal(19,4) DEFAULT 0;")}},
      {"categorias", "Precio2", {QStringLiteral("ALTER TABLE categorias ADD COLUMN Precio2 decimal(19,4) DEFAULT 0;")}},
      {"categorias", "Precio3", {QStringLiteral("ALTER TABLE categorias ADD COLUMN Precio3 decimal(19,4) DEFAULT 0;")}},
      {"categorias", "Precio4", {QStringLiteral("ALTER TABLE categorias ADD COLUMN Precio4 decimal(19,4) DEFAULT 0;")}},
      {"categorias", "Precio5", {QStringLiteral("ALTER TABLE categorias ADD COLUMN Precio5 decimal(19,4) DEFAULT 0;")}},
      {"categorias", "Precio6", {QStringLiteral("ALTER TABLE categorias ADD COLUMN Precio6 decimal(19,4) DEFAULT 0;")}},
      // The cost per cubic centimetre of an entry item, read by the reprocessing check.
      {"itemsentradas", "VrCm", {QStringLiteral("ALTER TABLE itemsentradas ADD COLUMN VrCm decimal(19,4) DEFAULT 0;")}},
      // The synchronisation's list of tables, once only names with an inclusion flag.
      {"sincrobd", "NomTabla",
       {QStringLiteral("ALTER TABLE sincrobd ADD COLUMN NomTabla varchar(64) NOT NULL DEFAULT '' AFTER Orden, ADD COLUMN "
                       "NomLlave varchar(64) NOT NULL DEFAULT '' AFTER NomTabla, ADD COLUMN IdxLlave int(10) NOT NULL "
                       "DEFAULT 0 AFTER NomLlave, ADD COLUMN SepTD varchar(1) DEFAULT '' AFTER IdxLlave, ADD COLUMN Origen "
                       "varchar(10) NOT NULL DEFAULT 'MASTER' AFTER SepTD, ADD COLUMN Destino varchar(10) NOT NULL DEFAULT "
                       "'NODO' AFTER Origen, ADD COLUMN Filtro text AFTER Destino;"),
        QStringLiteral("UPDATE sincrobd SET NomTabla = Tabla, NomLlave = CampoLlave;")}},
      // The name, brand and reference of a product as its supplier writes
      // them, "|" between them, read by the packing list.
      {"productos", "NombreEspMin",
       {QStringLiteral("ALTER TABLE productos ADD COLUMN NombreEspMin varchar(255) DEFAULT NULL AFTER NombreFiscal;")}},
      // The tables the documents window copies from an outside database,
      // once only names with an inclusion flag.
      {"sincronizar", "OrigenAcces",
       {QStringLiteral("ALTER TABLE sincronizar ADD COLUMN OrigenAcces text AFTER Orden, ADD COLUMN TablaMySQL varchar(64) "
                       "NOT NULL DEFAULT '' AFTER OrigenAcces, ADD COLUMN NomLlave varchar(64) NOT NULL DEFAULT '' AFTER "
                       "TablaMySQL, ADD COLUMN IdxLlave smallint(6) NOT NULL DEFAULT 0 AFTER NomLlave;"),
        QStringLiteral("UPDATE sincronizar SET OrigenAcces = Tabla, TablaMySQL = Tabla;")}},
      // The number the master marks a carried-out request by.
      {"sincronizar_re", "Id",
       {QStringLiteral("ALTER TABLE sincronizar_re ADD COLUMN Id int(10) NOT NULL AUTO_INCREMENT FIRST, ADD UNIQUE KEY "
                       "Id (Id);")}},
      // The sales statistics hold any number of rows per product, each with
      // its first and last sale and the units sold between them.
      {"estadisticas_inv", "PrimeraVenta",
       {QStringLiteral("ALTER TABLE estadisticas_inv ADD COLUMN Id int(10) NOT NULL AUTO_INCREMENT FIRST, "
                       "ADD KEY Productos_Est_fky (CodProducto), DROP PRIMARY KEY, ADD PRIMARY KEY (Id), "
                       "ADD COLUMN PrimeraVenta date DEFAULT NULL AFTER CodProducto, "
                       "ADD COLUMN TotalUnds decimal(15,4) DEFAULT 0 AFTER UltimaVenta;")}},
      // The order base tells a product's state by name; a row an older
      // version marked is one already ordered.
      {"basepedidos", "Estado",
       {QStringLiteral("ALTER TABLE basepedidos MODIFY Estado varchar(10) DEFAULT 'NORMAL';"),
        QStringLiteral("UPDATE basepedidos SET Estado = IF(IFNULL(Estado, '0') IN ('0', ''), 'NORMAL', 'PEDIDO');")},
       "tinyint"},
      // The statement of results keys its lines by a code of one to four
      // characters (its level) and keeps each line's rule and account.
      {"estres", "Item",
       {QStringLiteral("ALTER TABLE estres MODIFY Item varchar(4) NOT NULL DEFAULT '';")},
       "int"},
      {"estres", "Nivel",
       {QStringLiteral("ALTER TABLE estres ADD COLUMN Nivel tinyint(1) NOT NULL DEFAULT 1 AFTER Item;"),
        QStringLiteral("UPDATE estres SET Nivel = CHAR_LENGTH(Item);")}},
      {"estres", "Funcion", {QStringLiteral("ALTER TABLE estres ADD COLUMN Funcion varchar(255) DEFAULT '';")}},
      {"estres", "Codigo", {QStringLiteral("ALTER TABLE estres ADD COLUMN Codigo varchar(12) DEFAULT '';")}},
      {"estres", "Campo", {QStringLiteral("ALTER TABLE estres ADD COLUMN Campo varchar(20) DEFAULT '';")}},
      {"estresper", "Item",
       {QStringLiteral("ALTER TABLE estresper MODIFY Item varchar(4) NOT NULL DEFAULT '';")},
       "int"},
      {"itemssalidas", "AfectoCosto", {QStringLiteral("ALTER TABLE itemssalidas ADD COLUMN AfectoCosto tinyint(1) DEFAULT 0;")}},
  };
  return tabla;
}

namespace {

// The columns of the repaired tables as the database has them, read in one
// statement: by "table" (lower case) every column's name (lower case) and
// type. A table the database lacks has no entry.
using ColumnasTablas = QHash<QString, QHash<QString, QString>>;

bool LeerColumnas(zbt::ado::ZbtADO& ed, ColumnasTablas& columnas) {
  QStringList tablas;
  for (const ReparacionEsquema& r : ReparacionesEsquema())
    tablas << zbt::ado::Literal(QLatin1String(r.tabla));
  tablas.removeDuplicates();
  zbt::ado::FilasLeidas f;
  if (!ed.LeerFilas(QStringLiteral("SELECT LOWER(TABLE_NAME), LOWER(COLUMN_NAME), DATA_TYPE FROM information_schema.COLUMNS "
                                   "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME IN (%1)")
                        .arg(tablas.join(QStringLiteral(", "))),
                    f))
    return false;
  for (const auto& fila : f.filas) columnas[fila.at(0).toString()].insert(fila.at(1).toString(), fila.at(2).toString());
  return true;
}

bool Falta(const QHash<QString, QString>& tabla, const ReparacionEsquema& r) {
  const auto columna = tabla.constFind(QString::fromLatin1(r.columna).toLower());
  if (!r.tipoAnterior) return columna == tabla.cend();
  return columna != tabla.cend() && columna->compare(QLatin1String(r.tipoAnterior), Qt::CaseInsensitive) == 0;
}

}  // namespace

QStringList RepararEsquema(zbt::ado::ZbtADO& ed) {
  QStringList agregadas;
  ColumnasTablas columnas;
  if (!LeerColumnas(ed, columnas)) return agregadas;
  for (const ReparacionEsquema& r : ReparacionesEsquema()) {
    const QString tabla = QLatin1String(r.tabla), columna = QLatin1String(r.columna);
    // A table the database does not hold is not repaired here.
    const auto hay = columnas.constFind(tabla.toLower());
    if (hay == columnas.cend()) continue;
    ed.AddNombreTabla(tabla);
    if (!Falta(*hay, r)) continue;
    if (!ed.ExecuteSQL(r.sentencias.first())) continue;
    for (qsizetype i = 1; i < r.sentencias.size(); ++i) ed.ExecuteSQL(r.sentencias[i]);
    agregadas << tabla + u'.' + columna;
  }
  return agregadas;
}
