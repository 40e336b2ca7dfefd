#pragma once
// The texts that create a company database, carried as the program's
// resources of type "BASEDATOS": the tables, then the triggers, routines and
// views, then the rows a new company needs; the demo company adds its data on
// top of those.
#include <QString>
#include <QStringList>

inline const QString kTipoTextos = QStringLiteral("BASEDATOS");
inline const QString kEsquema = QStringLiteral("ESQUEMA");
inline const QString kObjetos = QStringLiteral("OBJETOS");
inline const QString kDatosIniciales = QStringLiteral("DATOSINICIALES");
inline const QString kEmpresaDemo = QStringLiteral("EMPRESADEMO");

// The texts of a new company database, in the order they are run.
QStringList textosEmpresaNueva();
// The texts the demo company adds on top of them, in order.
QStringList textosEmpresaDemo();

// The text of one of them (UTF-8, or Windows-1252), with its line ends made LF so that
// the routine bodies stored by the server do not depend on how the text was
// shipped. Empty when the resource is missing. The objects text comes with
// the guards generated from the table of who writes what (ClasesTablas.h).
QString leerTexto(const QString& nombre);
