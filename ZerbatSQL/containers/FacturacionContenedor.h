#pragma once
// "Facturar" of the containers panel of the master-detail window: the
// receivables of a consolidated container ("06ContabCC", one row per
// document) posted one by one as group "CUENTASCOBROC" under one process
// log. Invoicing a container again needs the re-invoicing permission as
// well. Each document is committed on its own: an approved one asks whether
// to go on, and a stop leaves the earlier ones posted. Nothing marks the
// container invoiced here.
class frmMaestroDetalles;

void FacturarContenedor(frmMaestroDetalles& ventana);
