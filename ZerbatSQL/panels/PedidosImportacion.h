#pragma once
// Panel 7 of the master window, "7 - Pedidos IMP", over the order base of
// imported products (basepedidos, one row per product).
//
// "Actualizar" adds the missing products and refreshes each product's
// last-import data from the import documents IM and warehouse receipts EB,
// oldest first, so the latest import wins. "GenerarPedidoProv" writes one
// purchase order PP for a supplier the user picks, with its items and the
// reset of their order-base rows, in one transaction. "Ver Dias de
// Inventario" shows the current product's sales history; "Exportar HTML"
// the consolidated customer orders as a web page.
class frmMaestro;

void cmdActualizarPI_Click(frmMaestro& v);
void cmdGenerarPP_Click(frmMaestro& v);
void VerDiasInventario_Click(frmMaestro& v);
void ExportarPedidosHTML_Click(frmMaestro& v);
