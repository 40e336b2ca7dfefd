#pragma once
// The points export of the posting screen: the sales lines of point-earning
// products of a period (sales "TV" and quotations "OS", not excluded) written
// to a comma-separated text file for the customers' points programme, and
// the customers whose code is missing or too short.
//
// The file: Windows-1252, no header, one line per row ending in CR LF, the
// columns in query order (Codigo, CodTercero, NombreCliente, CodProducto,
// Cant, FechaText, NumeroDoc). A value holding ",", a double quote or a line
// break is written between double quotes with its quotes doubled, so a name
// with a comma stays one field; numbers carry "." and every digit the server
// gave; a Null is empty; anything else goes as it is. The file is written
// whole under a temporary name and then put in place, so a destination that
// cannot be written leaves nothing behind and is told.
#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/recordset/Recordset.h"

class Sesion;
namespace zbt::ado {
class ZbtADO;
}

// The query of the period's lines; both days are whole (a sale late on the
// last day is in).
QString SqlVentasPuntos(const QDate& FechaInicial, const QDate& FechaFinal);

// One field and one row of the file, as described above.
QString CampoCSV(const QVariant& valor);
QString LineaCSV(const zbt::recordset::Recordset& fila);

// The list of customers whose code is Null or shorter than 8 characters: the
// name, and " <<  " + code + " >>" when the trimmed code is not empty; each
// entry once, in the order met.
QStringList ClientesSinCodigo(const zbt::recordset::RecordsetPtr& rs);

// The command of the posting screen: the special permission "01_100"
// ("Exportar datos") asks the period ("Fecha Inicial" and "Fecha Final",
// both the working date to begin with); refused, nothing more happens.
// Then the export of the period on the session's data environment.
void ExportarPuntos(Sesion& sesion);

// The whole command once the period is known: the date check, the query on
// ed, the destination asked, the file written, then the faulty customers
// told or the file opened with its program. Every way out is told to the
// user except an empty period and a cancelled file choice.
void ExportarVentasPuntos(zbt::ado::ZbtADO& ed, const QDate& FechaInicial, const QDate& FechaFinal);
