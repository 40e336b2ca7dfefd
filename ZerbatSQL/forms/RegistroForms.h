#pragma once
// Registers the definition-driven windows in the window factory, in place of
// the shell's stand-ins; called from the start-up after the shell's.
void RegistrarVentanasForms();
