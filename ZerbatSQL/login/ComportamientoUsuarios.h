#pragma once
// The users' definition in the master-detail window (after a save, the
// user's cash box and server account), registered with the form registry.
// Called once by the start-up; a second call changes nothing.
void RegistrarComportamientoUsuarios();
