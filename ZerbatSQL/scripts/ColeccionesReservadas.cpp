/*
 * Builds the ADD or CHANGE COLUMN text for a column description and creates members for the
 * reserved collections.
 */
#include "ColeccionesReservadas.h"

#include "Tabla.h"

QString CampoDef::SentenciaDDL(const QString& accion, bool parcial) const {
  const QString a = accion.toUpper();
  if (a != QLatin1String("ADD") && a != QLatin1String("CHANGE")) return {};
  const QString cabeza = parcial ? QStringLiteral(" ") : QStringLiteral("ALTER TABLE ") + Tabla + QLatin1Char(' ');
  // CHANGE COLUMN takes the old name and then the new one, so repeating Nombre keeps the name, as
  // in "CHANGE COLUMN saldo saldo INT".
  const QString columna = a == QLatin1String("ADD") ? Nombre : Nombre + QLatin1Char(' ') + Nombre;
  return cabeza + accion + QStringLiteral(" COLUMN ") + columna + QLatin1Char(' ') + Tipo + QLatin1Char(' ') + Opciones;
}

std::shared_ptr<CampoDef> CamposDef::Add(const QString& nombre, const QString& clave) {
  std::shared_ptr<CampoDef> campo = nuevo(clave);
  campo->Key = nombre;
  return campo;
}

std::shared_ptr<Tabla> SubTablas::Add() const { return std::make_shared<Tabla>(); }
