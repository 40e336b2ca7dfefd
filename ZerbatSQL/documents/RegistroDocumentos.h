#pragma once
// The documents' behaviour in the definition-driven windows, registered with
// the form registry for the documents' tables (entry and exit documents,
// ledger transactions): their dependency control, and their row of the
// documents registry (table documentos) that a save numbers or stamps and a
// delete stamps, in the same transaction as the record; whether a shown
// transaction is annulled; and, for every definition with a document number
// field, whether its document type is numbered by hand. Called once by the
// start-up; a second call changes nothing.
void RegistrarComportamientosDocumentos();

// The documents window by its class name (the window factory is filled
// again by every start).
void RegistrarVentanasDocumentos();
