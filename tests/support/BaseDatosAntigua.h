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
// - what the numbered 3.5 steps make or mend is in its older form: no start
//   month of the companies, no month catalogue (the working months, two of
//   them closed, stay), document types without category and tax mode, the
//   document register without type and number, products with a shared
//   barcode, the promotion flag, a maker code, a three-letter category, a
//   plain index on the code and no unique description, foreign keys to the
//   products under other names (or none) and an orphan cost row, product
//   groups with customs codes (two share one) and no subheadings, and two
//   transactions sharing type and number with no unique pair and no key
//   from the journal;
// - no billing resolutions (neither table, nor the exit documents' link);
// - no consignment document types (SC, SR) and purchases of the counter
//   customer CV (a consignment entry and an entry) that were never its
//   supplier's.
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
      QStringLiteral("ALTER TABLE empresas DROP COLUMN MesIni"),
      QStringLiteral("ALTER TABLE meses DROP FOREIGN KEY Meses_Def_Meses_fky"),
      QStringLiteral("DROP TABLE def_meses"),
      QStringLiteral("ALTER TABLE comprobantes DROP COLUMN CategoriaDoc, DROP COLUMN TipoIVA"),
      QStringLiteral("ALTER TABLE documentos DROP FOREIGN KEY Doc_Comprob_fky"),
      QStringLiteral("ALTER TABLE documentos DROP COLUMN TipoComp, DROP COLUMN Numero"),
      QStringLiteral("ALTER TABLE productos DROP FOREIGN KEY Productos_Catego_fky, DROP FOREIGN KEY subpartidas_productos_fky"),
      QStringLiteral("ALTER TABLE productos DROP INDEX Productos_Catego_fky, DROP INDEX subpartidas_productos_fky, "
                     "DROP INDEX Descripcion, ADD INDEX IdProd (IdProd), DROP COLUMN CodigoSP, "
                     "MODIFY CodBarras varchar(30) DEFAULT '', MODIFY Categoria varchar(3) DEFAULT '', "
                     "CHANGE Remate Promocion tinyint(1) DEFAULT NULL, ADD COLUMN CodFabricante varchar(20) DEFAULT '' AFTER Referencia"),
      QStringLiteral("ALTER TABLE categorias MODIFY IdCategoria varchar(3) NOT NULL DEFAULT ''"),
      QStringLiteral("ALTER TABLE productos ADD CONSTRAINT productos_catego_fky FOREIGN KEY (Categoria) REFERENCES categorias (IdCategoria)"),
      QStringLiteral("ALTER TABLE costos DROP FOREIGN KEY Productos_Costos_fky"),
      QStringLiteral("ALTER TABLE costos ADD CONSTRAINT costos_ibfk_1 FOREIGN KEY (CodProducto) REFERENCES productos (IdProd)"),
      QStringLiteral("ALTER TABLE existencias DROP FOREIGN KEY Productos_Exis_fky"),
      QStringLiteral("ALTER TABLE medidas DROP FOREIGN KEY Productos_Medidas_fky"),
      QStringLiteral("DROP TABLE subpartidas"),
      QStringLiteral("ALTER TABLE diario DROP FOREIGN KEY Diario_Transac_fky"),
      QStringLiteral("INSERT INTO grupos_em (IdGrupo, CodigoDian, EspMin, Ejemplo, Sinc) VALUES "
                     "('PORTATILES', '8471300000', 'Pantalla; -- 14\"', 'Linea uno\nlinea {X} [X]', 'S'), "
                     "('COMPUTO', '8471300000', 'Otra', NULL, 'N'), ('CABLES', '8544420000', 'Cable ''USB''', NULL, 'N'), "
                     "('VARIOS', '', '', NULL, 'N'), ('OTROS', '', '', NULL, 'N'), ('SINCODIGO', NULL, '', NULL, 'N')"),
      QStringLiteral("INSERT INTO productos (IdProd, NomProd, Marca, Referencia, CodBarras, GrupoEM, Promocion) VALUES "
                     "('ANT001', 'Portatil', 'Marca ''A''', 'R-1; --', '7700000000017', 'COMPUTO', NULL), "
                     "('ANT002', 'Portatil', 'Marca B', 'R-2 {X} [X]', '7700000000017', 'PORTATILES', 1), "
                     "('ANT003', 'Cable', 'Marca B', 'C-1', '', 'CABLES', 0), "
                     "('ANT004', 'Mouse', 'Marca B', 'M-1', '7700000000024', 'VARIOS', NULL)"),
      QStringLiteral("INSERT INTO costos (CodProducto, CostoBase) VALUES ('ANT001', 10), ('BORRADO', 5)"),
      QStringLiteral("INSERT INTO productos_facturacion (IDITEM, Salida, CodProducto, NomProd, TasaCambio, IVA, POSICION) VALUES "
                     "('F1', 'S1', 'ANT001', 'Portatil', NULL, NULL, NULL)"),
      QStringLiteral("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes, Concepto) VALUES "
                     "('T900001', 'CE', 77, CURDATE(), CONCAT(DATE_FORMAT(CURDATE(), '%y'), '01'), 'Pago\nde dos lineas'), "
                     "('T900002', 'CE', 77, CURDATE(), CONCAT(DATE_FORMAT(CURDATE(), '%y'), '01'), 'Otro pago')"),
      QStringLiteral("UPDATE meses SET Estado = 'C' WHERE CodMes IN ('00', '01')"),
      QStringLiteral("ALTER TABLE documentossalida DROP FOREIGN KEY DocSal_Resoluciones_fky"),
      QStringLiteral("ALTER TABLE documentossalida DROP INDEX DocSal_Resoluciones_fky, DROP COLUMN Resolucion"),
      QStringLiteral("DROP TABLE cajas_res, resoluciones"),
      QStringLiteral("DELETE FROM comprobantes_consec WHERE Comprobante IN ('SC', 'SR')"),
      QStringLiteral("DELETE FROM comprobantes WHERE IdComprobante IN ('SC', 'SR')"),
      QStringLiteral("DELETE FROM proveedores WHERE IdProveedor = 'CV'"),
      QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Mes, CodTercero) VALUES "
                     "('ANT-E1', 'CO', '901', CONCAT(DATE_FORMAT(CURDATE(), '%y'), '02'), 'CV'), "
                     "('ANT-E2', 'EN', '902', CONCAT(DATE_FORMAT(CURDATE(), '%y'), '02'), 'CV')"),
  };
}

}  // namespace zbt::test
