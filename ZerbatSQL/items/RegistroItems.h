#pragma once
// The item dialogs, by the class names the documents window's opener asks for.
void RegistrarVentanasItems();
// The item save's rules that a workbook import into a document's items keeps too.
void RegistrarComportamientosItems();
