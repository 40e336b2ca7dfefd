#pragma once
// Panels 9 "9 - Terceros", 11 "11 Consulta Puntos" and 12 "12 - Clientes " of
// the third-party masters: the roles of the third party shown, its loyalty
// points, and the credit and sales options of a customer, each part of
// which only a user granted its permission may change.
class frmMaestro;

// "Vincular Clientes", "Vincular Proveedores", "Vincular Vendedores ..".
void VincularCliente_Click(frmMaestro& v);
void VincularProveedor_Click(frmMaestro& v);
void VincularVendedor_Click(frmMaestro& v);
// "Opciones ...": price list, salesperson and credit terms in the parameter
// dialog; only the parts the user may change are written.
void OpcClientes_Click(frmMaestro& v);
// "Consultar puntos...": the first row of the view "07ConsultaPuntos" for the
// third party shown, every value locked.
void ConsultarPuntos_Click(frmMaestro& v);
