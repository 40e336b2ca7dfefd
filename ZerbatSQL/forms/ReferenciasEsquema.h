#pragma once
// Registers, for every table the company's table of references names
// (basedatos/ReferenciasTablas.h), the record toolbar's two checks: a master
// is not deleted while rows name it, and a record saves only while the
// masters it names exist. Called once from the start-up.
void RegistrarReferenciasEsquema();
