#pragma once
// The small windows of the controls area, by class name: the filter, the
// minimum-specification and the stacked-field dialogs.
void RegistrarVentanasControles();
