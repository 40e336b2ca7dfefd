#pragma once
// The table of the containers' goods lines read from their costing
// workbooks. A database that lost it gets it back from the steps that query
// it, created exactly as the base schema of a new company defines it: a
// narrower copy would clip long names and costs from 1000 on silently.
#include <QString>

namespace zbt::ado {
class ZbtADO;
}

inline const QString kTablaFacturacion = QStringLiteral("productos_facturacion");

// The base schema's statement that creates the table; empty when the schema
// text does not hold it.
QString SentenciaTablaFacturacion();
// Creates the table with that statement; true when the server ran it. Shows
// nothing: the step that needed the table tells the user.
bool ScriptActualizacion(zbt::ado::ZbtADO& ed);
