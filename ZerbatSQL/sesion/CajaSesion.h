#pragma once
// The session's cash register, decided from the user's group, the register
// assigned to the user and the registers of the workstation.
#include <cstdint>

// The register, or -1 for none. Only salespeople and cashiers (group
// containing "VENTAS" or "CAJEROS") have one.
class Sesion;
std::int16_t CAJA(const Sesion& sesion);
