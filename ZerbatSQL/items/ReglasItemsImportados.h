#pragma once
// The rules of the item save that a line imported into a document's items
// (the grid's workbook import) keeps too: those that ask nothing and need
// no dialog's own state, worked out from the document, its customer, the
// product and the company's parameters as the item dialogs work them out.
//
// - Every line takes its product's VAT rate, as every item entry writes
//   it: none when the document's type manages no VAT or the company is in
//   the simplified regime.
// - Where the document's own item dialog is the counter-sales one
//   (FrmItemsCT), a line whose net price falls under the lowest price that
//   dialog allows is refused, naming the product and that price: the
//   customer's list price (whole pesos for national goods) less the
//   customer type's discount or else the company's largest discount for the
//   product's origin; the list price itself for a product on clearance; the
//   cost for one without list price.
// - Where it is the transfer or sales one (FrmItemsTS, FrmItemsFV), a
//   quantity of 0 or less and a negative price are refused.
//
// Not kept, since they ask or belong to one dialog's user: the question on
// a quantity of 0 (FrmItemsCT), the stock questions, selling below cost
// (permission "03_005"), the question on an edited line whose product's
// rate changed, the customer's credit, and the discount limits a user
// raises in the dialog ("03_001"); nor the box-and-currency dialog's and the
// container-services dialog's own prices (FrmItemsDS, FrmItemsCC).

// Installs them on the editable grid's import (controls/GanchosRejilla.h).
void InstalarReglasItemsImportados();
