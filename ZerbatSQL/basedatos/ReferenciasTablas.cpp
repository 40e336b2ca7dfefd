/*
 * Holds two fixed lists in memory, the masters and the columns whose rows name them, and finds a
 * master by its table name. The two lists are tied by text alone: the maestro of a column has to
 * be spelled as the tabla of a master, and each one used here has its match. A caller can so go
 * from a column to its master through MaestroReferidoDe, or pick out the columns of one master.
 * Nothing here asks the server, so a misspelt table or column compiles all the same.
 */
#include "ZerbatSQL/basedatos/ReferenciasTablas.h"

// The list is built on the first call and lives until the program ends. It is const, so no caller
// can add a row and leave the references and pointers already handed out dangling.
const std::vector<MaestroReferido>& MaestrosReferidos() {
  // The fourth value stays null except for vendedores, which points at terceros. One id can be in
  // documentossalida.CodTercero as a third party and in clientes.Vendedor as a seller, so deleting
  // it from terceros has to look at the columns of both masters.
  static const std::vector<MaestroReferido> maestros{
      {"centroscostos", "IdCenCos", "El centro de costos"},
      {"puestos", "IdPuesto", "El puesto"},
      {"cajas", "IdCaja", "La caja"},
      {"comprobantes", "IdComprobante", "El tipo de documento"},
      {"formaspago", "IdFormaPago", "La forma de pago"},
      {"monedas", "IdMoneda", "La moneda"},
      {"puc", "Codigo", "La cuenta"},
      {"municipios", "Codigo", "El municipio"},
      {"zonas", "Codigo", "La zona"},
      {"tipostercero", "IdTipTercero", "El tipo de tercero"},
      {"tiposcliente", "IdTipoCliente", "El tipo de cliente"},
      {"planescartera", "IdPlan", "El plan de cartera"},
      {"terceros", "IdTercero", "El tercero"},
      {"vendedores", "IdVendedor", "El vendedor", "terceros"},
      {"productos", "IdProd", "El producto"},
      {"unidadescom", "IdUnidad", "La unidad"},
      {"marcas", "IdMarca", "La marca"},
      {"categorias", "IdCategoria", "La categoría"},
      {"tarifas", "IdTar", "La tarifa de IVA"},
      {"origenes", "IdOrigen", "El origen"},
      {"prioridadesped", "IdPrioridad", "La prioridad"},
      {"grupos_em", "IdGrupo", "El grupo"},
      {"contenedores", "Salida", "El contenedor"},
      {"estados", "ID", "El estado"},
  };
  return maestros;
}

// One line stands for one column, not for one pair of tables: traslados names puestos through both
// IdPuestoSal and IdPuestoEnt, and either is enough to hold the master.
const std::vector<ColumnaReferencia>& ColumnasReferencia() {
  // The values go by position, so a later one needs the earlier ones written out with their
  // defaults: usuarios.Caja spells nullptr, nullptr, false to reach its "0". In saldos the first
  // nullptr keeps the key of puc, Codigo, and the text after it is the condition: a row with its
  // four amounts at 0 does not hold the account, one with CreditosPAP at 500 does. The brand
  // columns are matched with marcas.Descripcion instead of its key, IdMarca.
  static const std::vector<ColumnaReferencia> columnas{
      {"diario", "CentroCostos", "centroscostos"},

      {"cajas", "Puesto", "puestos"},
      {"usuarios", "Puesto", "puestos", nullptr, nullptr, true},
      {"vendedores", "Puesto", "puestos"},
      {"terceros", "PuestoProd", "puestos"},
      {"existencias", "Puesto", "puestos"},
      {"baseconteo", "Puesto", "puestos"},
      {"documentossalida", "Puesto", "puestos", nullptr, nullptr, true},
      {"documentosentrada", "Puesto", "puestos", nullptr, nullptr, true},
      {"diario", "Puesto", "puestos"},
      {"traslados", "IdPuestoSal", "puestos"},
      {"traslados", "IdPuestoEnt", "puestos"},

      {"usuarios", "Caja", "cajas", nullptr, nullptr, false, "0"},
      {"cajasconsec", "Caja", "cajas"},
      {"documentossalida", "NumCaja", "cajas", nullptr, nullptr, false, "0"},

      {"documentossalida", "TipoDocumento", "comprobantes"},
      {"documentosentrada", "TipoDocumento", "comprobantes"},
      {"transacciones", "TipoComprobante", "comprobantes"},
      {"comprobantes_consec", "Comprobante", "comprobantes"},
      {"cajasconsec", "TipoDoc", "comprobantes"},
      {"interface", "TD", "comprobantes"},

      {"documentossalida", "FormaPago", "formaspago"},
      {"documentosentrada", "FormaPago", "formaspago"},
      {"documentossal_fp", "FormaPago", "formaspago"},
      {"documentossal_aut", "FormaPago", "formaspago"},

      {"documentossalida", "Moneda", "monedas"},
      {"documentosentrada", "Moneda", "monedas"},
      {"subcuentas", "Moneda", "monedas"},

      {"diario", "Cuenta", "puc"},
      {"saldos", "Cuenta", "puc", nullptr, "DebitoPAP <> 0 OR CreditoPAP <> 0 OR DebitosPAP <> 0 OR CreditosPAP <> 0"},
      {"interface", "Cuenta", "puc"},
      {"formaspago", "CuentaPUC", "puc"},
      {"puestos", "CuentaCajaPref", "puc", nullptr, nullptr, true},
      {"comprobantes", "Contrapartida", "puc"},

      {"terceros", "CodMunicipio", "municipios", nullptr, nullptr, true},
      {"contribuyentes", "CodMunicipio", "municipios", nullptr, nullptr, true},
      {"zonas", "Municipio", "municipios"},
      {"clientes", "Zona", "zonas"},
      {"terceros", "TipoTercero", "tipostercero"},
      {"clientes", "TipoCliente", "tiposcliente"},
      {"clientes", "CodPlan", "planescartera"},

      {"documentossalida", "CodTercero", "terceros"},
      {"documentossalida", "Tercero2", "terceros"},
      {"documentosentrada", "CodTercero", "terceros"},
      {"documentosentrada", "Tercero2", "terceros"},
      {"documentos", "CodTercero", "terceros"},
      {"diario", "Tercero", "terceros"},
      {"basepedidos", "ProveedorUC", "terceros"},
      {"documentossalida", "Vendedor", "vendedores"},
      {"clientes", "Vendedor", "vendedores"},
      {"diario", "Vendedor", "vendedores"},

      {"productos", "UndComercial", "unidadescom"},
      {"productos_facturacion", "IdUnd", "unidadescom"},
      {"productos", "Marca", "marcas", "Descripcion", nullptr, true},
      {"productos_facturacion", "Marca", "marcas", "Descripcion", nullptr, true},
      {"productos", "Categoria", "categorias"},
      {"productos_facturacion", "IdCategoria", "categorias"},
      {"productos", "IVA", "tarifas"},
      {"productos", "Origen", "origenes"},
      {"documentosentrada", "OrigenCompra", "origenes"},
      {"productos", "PrioridadPedido", "prioridadesped"},
      {"productos", "GrupoEM", "grupos_em"},

      {"itemssalidas", "CodProducto", "productos"},
      {"itemsentradas", "CodProducto", "productos"},

      {"documentossalida", "Contenedor", "contenedores"},
      {"documentosentrada", "Contenedor", "contenedores"},
      {"productos_facturacion", "Salida", "contenedores"},
      {"estados_conte", "IdConte", "contenedores"},
      {"estados_conte", "IdEst", "estados"},
  };
  return columnas;
}

// The pointer is into the static list, so the caller never frees it and may keep it.
const MaestroReferido* MaestroReferidoDe(const QString& tabla) {
  // Letter case is ignored, so "Productos" finds the row of productos. A name with a database
  // prefix or backquotes matches nothing.
  for (const MaestroReferido& m : MaestrosReferidos())
    if (tabla.compare(QLatin1String(m.tabla), Qt::CaseInsensitive) == 0) return &m;
  return nullptr;
}
