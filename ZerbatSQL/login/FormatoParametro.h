#pragma once
// How a parameter row of the authorisation dialog shows its value by the
// parameter's format, when the row is built, when its box takes the focus
// and when it loses it, and what the box writes back into the parameter.
// A number in a box is read with the comma as its decimal mark
// (NumeroExacto of contexto/Conversiones.h), exactly.
#include <QString>
#include <QVariant>
#include <optional>

enum class MomentoFila { Construida, Foco, FocoPerdido };

// The text the box shows at that moment: Construida and Foco format the
// parameter's value, FocoPerdido the box's text.
QString TextoFormato(const QString& Formato, const QVariant& dato, MomentoFila momento);
// The value a format writes back when the box loses the focus ("SI/NO" and
// "PERCENT"); nothing for the other formats.
std::optional<QVariant> ValorFormato(const QString& Formato, const QString& texto);

// The statement and column widths of a lookup button by its origin, with
// the filter text the row's box holds ("" for none).
struct ConsultaBusqueda {
  QString sql;
  QString anchos;
};
ConsultaBusqueda BusquedaParametro(const QString& Origen, const QString& filtro);
