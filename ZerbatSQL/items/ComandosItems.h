#pragma once
// The item dialogs' record commands, named by the index of their button: a
// click, a key and a call all press the same index (cmdBD_Click), and the
// dialog's buttons are found by it (cmdBD[ComandoItems::Guardar]). The
// indexes are this family's own: exit is 8 here, where the record toolbar
// has delete (ComandoBarra).
namespace ComandoItems {
enum Indice : int {
  Primero = 0,
  Anterior = 1,
  Siguiente = 2,
  Ultimo = 3,
  Nuevo = 4,
  Editar = 5,
  Cancelar = 6,
  Guardar = 7,
  Salir = 8,
  Eliminar = 9,
  Buscar = 11,
};
}  // namespace ComandoItems
