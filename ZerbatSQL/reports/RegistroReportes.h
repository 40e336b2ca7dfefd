#pragma once
// The windows of report generation, by class name: the print options.
void RegistrarVentanasReportes();
