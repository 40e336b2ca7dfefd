#pragma once
// The record toolbar's fourteen commands and its two modes, by name. Each
// command's number is its button's position on the toolbar: the program's
// shortcut table (TeclasAtajo) and the key event of a button still carry
// that number, so Comando() and Posicion() are the only ways between them.
#include <cstdint>

enum class ComandoBarra : int {
  Primero = 0,
  Anterior = 1,
  Siguiente = 2,
  Ultimo = 3,
  Nuevo = 4,
  Editar = 5,
  Cancelar = 6,
  Guardar = 7,
  Eliminar = 8,
  Buscar = 9,
  VistaPreliminar = 10,
  Imprimir = 11,
  CambiarVista = 12,
  Salir = 13,
};

inline constexpr int kComandosBarra = 14;

// The button position of a command.
constexpr int Posicion(ComandoBarra c) { return static_cast<int>(c); }
// The command of a button position; a position off the toolbar answers
// false and leaves c as it was.
constexpr bool Comando(int posicion, ComandoBarra& c) {
  if (posicion < 0 || posicion >= kComandosBarra) return false;
  c = static_cast<ComandoBarra>(posicion);
  return true;
}

// Browsing the records, or a record in hand (new or edited).
enum class ModoBarra { Navegacion, Edicion };
