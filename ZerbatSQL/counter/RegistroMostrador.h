#pragma once
// The counter windows, by the names the definitions give in FormPrg.
void RegistrarVentanasMostrador();
