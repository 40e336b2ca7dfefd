// The table of the containers' goods lines, created again by the steps that
// find it missing: exactly as a new company has it, so nothing is clipped.
#include "PruebaContenedores.h"
#include "ZerbatSQL/containers/TablaFacturacion.h"

namespace {

// Compares the server's own description of productos_facturacion, taken from information_schema
// before the table is removed and again after ScriptActualizacion creates it, then stores a long
// row and reads it back to show the columns keep their full width.
class TablaFacturacion : public PruebaContenedores {
 protected:
  // CONCAT_WS skips NULL arguments, so a NULL default is written as '-' to keep four fields in
  // each row.
  QStringList Columnas() {
    return sql_->rows(QStringLiteral(
        "SELECT CONCAT_WS('|', COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, IFNULL(COLUMN_DEFAULT, '-')) FROM "
        "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'productos_facturacion' "
        "ORDER BY ORDINAL_POSITION"));
  }
  // The final ORDER BY sorts indexes and foreign keys together by text, so the order of their
  // creation does not matter.
  QStringList Claves() {
    return sql_->rows(QStringLiteral(
        "SELECT CONCAT_WS('|', INDEX_NAME, COLUMN_NAME) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
        "AND TABLE_NAME = 'productos_facturacion' UNION ALL SELECT CONCAT_WS('|', CONSTRAINT_NAME, REFERENCED_TABLE_NAME) "
        "FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = DATABASE() AND TABLE_NAME = "
        "'productos_facturacion' ORDER BY 1"));
  }
};

TEST_F(TablaFacturacion, UnaTablaPerdidaVuelveComoLaDelEsquemaBase) {
  const QStringList columnas = Columnas(), claves = Claves();
  // Without this check, two empty lists from a missing table would compare equal below.
  ASSERT_TRUE(columnas.contains(QStringLiteral("IdCategoria|varchar(5)|YES|NULL")));
  Quitar(QStringLiteral("productos_facturacion"));
  ASSERT_TRUE(ScriptActualizacion(ed_)) << ed_.LastErrorDesc().toStdString();
  EXPECT_EQ(Columnas(), columnas);
  EXPECT_EQ(Claves(), claves);
  // Lax mode would clip silently what a narrower table cannot hold.
  const QString nombre = QStringLiteral("Lámpara 'colgante' {X} [X]; --\n") + QString(369, u'n');
  // The name is 31 characters plus 369 of padding, 400 in all, with quotes, braces and a newline
  // to survive.
  Preparar({QStringLiteral("SET SESSION sql_mode = ''"),
            QStringLiteral("INSERT INTO productos_facturacion (IDITEM, Salida, NomProd, CostoUS, Gasto, IdCategoria) VALUES "
                           "('4501-0004', '4501', %1, 123456.123456, 98765.4321, 'CT1')")
                .arg(Q(nombre))});
  // CHAR_LENGTH counts characters, not bytes, so the accented letter counts once.
  EXPECT_EQ(Valor(QStringLiteral("SELECT CONCAT_WS('|', CHAR_LENGTH(NomProd), NomProd = %1, CostoUS, Gasto, IdCategoria) "
                                 "FROM productos_facturacion").arg(Q(nombre))),
            QStringLiteral("400|1|123456.123456|98765.4321000|CT1"));
  EXPECT_FALSE(ScriptActualizacion(ed_)) << "the table exists already";
}

}  // namespace
