#pragma once
// The item dialogs, by the class names the documents window's opener asks for.
void RegistrarVentanasItems();
