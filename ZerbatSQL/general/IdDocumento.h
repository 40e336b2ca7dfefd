#pragma once
// Document identifiers: the company's counter "Documentos" of table
// consecutivos is raised and read inside one transaction, and the identifier
// (PrefijoDocumentos + "-" + ten digits) is registered in table documentos.
// The counter row stays locked until the commit, so workstations drawing at
// once wait for each other and get different numbers.
#include <QString>

namespace zbt::ado {
class ZbtADO;
}
class Sesion;

// -1 when the identifier was drawn and registered (IdDocumento receives it),
// 0 otherwise: a transaction already open on ED, a missing counter row, or a
// failed statement (everything is rolled back, IdDocumento is left as it was).
// The prefix and the user registered are the session's.
int NuevoIdDocumento(zbt::ado::ZbtADO& ED, const Sesion& sesion, const QString& CodTercero, QString& IdDocumento, const QString& Tabla);
