#pragma once
// Accounting's behaviour in the definition-driven windows: the masters of
// the master window, the ledger transactions of the master-detail window,
// the record toolbar's annulled transactions and what the editable grid
// looks up of the chart of accounts and the voucher types. Called once by
// the start-up; a second call changes nothing.
void RegistrarComportamientosContabilidad();
// The windows of the accounting area, registered by class name, so the
// launcher's definitions whose FormPrg names one of them open it: the
// posting screen frmInterface.
void RegistrarVentanasContabilidad();
