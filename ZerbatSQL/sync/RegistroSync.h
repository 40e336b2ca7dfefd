#pragma once
// The windows of the synchronisation area, registered by class name.
void RegistrarVentanasSync();
