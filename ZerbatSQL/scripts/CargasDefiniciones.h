#pragma once
// How many times the script engine and the view catalogue went to a source
// (a resource, a file, a table) for a definition text. The caches exist so
// that this stays put once a definition was read.
long CargasDefiniciones();
void ContarCargaDefinicion();
