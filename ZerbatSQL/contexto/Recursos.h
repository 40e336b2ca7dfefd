#pragma once
// The program's own resources (":/TYPE/NAME", both names in any case), as
// the common procedures hand them to every area.
#include <QByteArray>
#include <QString>

// The resource as text; "" when it is missing. Conversion is accepted for the
// callers' sake: files in the code page or in UTF-8 both come back as text.
QString LeerRecursoTexto(const QString& Nombre, const QString& Tipo, int Conversion = 64);
// The resource's bytes into Datos; false when it does not exist.
bool LeerRecursoBytes(QByteArray& Datos, const QString& Nombre, const QString& Tipo);
