#pragma once
// What the preparation of cubic measures and the invoicing of a container
// both ask first: the container's row, and whether it is a consolidated one,
// the only kind billed through its cubic measures. The user is told why when
// it is not.
#include <QString>
#include <QVariant>
#include <optional>

namespace zbt::ado {
class ZbtADO;
}

struct ContenedorConsolidado {
  QString salida;
  bool facturado = false;  // Null counts as not invoiced
};

// avisoSinDatos: the message when the query cannot be opened; empty tells
// the server's error number and description.
std::optional<ContenedorConsolidado> LeerConsolidado(zbt::ado::ZbtADO& ed, const QVariant& llave,
                                                     const QString& avisoSinDatos = {});
