#pragma once
// The import containers' behaviour in the master-detail window, registered
// with the form registry. Called once by the start-up; a second call
// changes nothing.
void RegistrarComportamientosContenedores();
// The import-invoicing window, by class name.
void RegistrarVentanasContenedores();
// The workbook commands of the containers' panels (link, export, import).
void RegistrarLibrosContenedor();
