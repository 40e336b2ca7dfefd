#pragma once
// A company database as it stood before its version 3.2 was complete and
// before version 3.5: made from a new company's scratch database by the
// statements below, run on a plain connection with foreign key checks off.
//
// - made before the login used its routines: no `ingreso_usuarios`, no
//   `ingreso_registrar_sesion`;
// - `check_update` holds 1, 2 and 5 (a complete 3.2 database), but not 3 and 4;
// - `controlversion` says 3.4.2 for the program, the database and the
//   definitions, 3.2.1 for the reports;
// - of the tables the 3.5.4 upgrade makes, seven are missing and three are
//   of their older form (`marcas` without its description, the billing
//   items without their costs, lists with a shorter key);
// - what the numbered 3.5 steps mend: two products sharing a customs code
//   and a barcode, two transactions sharing type and number, closed months.
#include <QStringList>

namespace zbt::test {

inline QStringList SentenciasBaseAntigua() {
  return {
      QStringLiteral("DROP PROCEDURE IF EXISTS ingreso_usuarios"),
      QStringLiteral("DROP PROCEDURE IF EXISTS ingreso_registrar_sesion"),
      QStringLiteral("DELETE FROM check_update WHERE ID IN (3, 4)"),
      QStringLiteral("UPDATE controlversion SET Version = '3.4.2', ForzarAct = -1, Comentario = 'Anterior' "
                     "WHERE Tipo IN ('EJECUTABLE', 'BASEDATOS', 'FORMULARIOS')"),
      QStringLiteral("UPDATE controlversion SET Version = '3.2.1' WHERE Tipo = 'REPORTES'"),
      QStringLiteral("ALTER TABLE clientes DROP FOREIGN KEY Clientes_Planes_fky"),
      QStringLiteral("DROP TABLE planescartera, comisiones, documentossal_aut, productos_combinados, script350, rpts350, itemslista"),
      QStringLiteral("ALTER TABLE marcas DROP INDEX Descripcion, DROP COLUMN Descripcion"),
      QStringLiteral("ALTER TABLE productos_facturacion DROP COLUMN CostoUS, DROP COLUMN CostoBase, DROP COLUMN Gasto, "
                     "MODIFY TasaCambio decimal(19,4) NULL, MODIFY IVA double(15,5) NULL, MODIFY POSICION varchar(15) NULL"),
      QStringLiteral("ALTER TABLE listas MODIFY IdLista varchar(10) NOT NULL"),
      QStringLiteral("ALTER TABLE productos DROP INDEX CodBarras"),
      QStringLiteral("ALTER TABLE transacciones DROP INDEX TipoNumero"),
      QStringLiteral("INSERT INTO subpartidas (Codigo, Grupo) VALUES ('8471300000', 'Computadores portatiles')"),
      QStringLiteral("INSERT INTO productos (IdProd, NomProd, Marca, Referencia, CodBarras, CodigoSP) VALUES "
                     "('ANT001', 'Portatil', 'Marca ''A''', 'R-1; --', '7700000000017', '8471300000'), "
                     "('ANT002', 'Portatil', 'Marca B', 'R-2 {X} [X]', '7700000000017', '8471300000')"),
      QStringLiteral("INSERT INTO productos_facturacion (IDITEM, Salida, CodProducto, NomProd, TasaCambio, IVA, POSICION) VALUES "
                     "('F1', 'S1', 'ANT001', 'Portatil', NULL, NULL, NULL)"),
      QStringLiteral("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes, Concepto) VALUES "
                     "('T900001', 'CE', 77, CURDATE(), CONCAT(DATE_FORMAT(CURDATE(), '%y'), '01'), 'Pago\nde dos lineas'), "
                     "('T900002', 'CE', 77, CURDATE(), CONCAT(DATE_FORMAT(CURDATE(), '%y'), '01'), 'Otro pago')"),
      QStringLiteral("UPDATE meses SET Estado = 'C' WHERE CodMes IN ('00', '01')"),
  };
}

}  // namespace zbt::test
