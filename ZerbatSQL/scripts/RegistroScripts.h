#pragma once
// The windows of the script area, registered by class name (main() calls it
// after the shell's, so they take the place of the shell's stand-ins).
void RegistrarVentanasScripts();
