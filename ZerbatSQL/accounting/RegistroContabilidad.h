#pragma once
// The windows of the accounting area, registered by class name: main() calls
// it after the shell's, so the launcher's definitions whose FormPrg names
// one of them open it.
void RegistrarVentanasContabilidad();
