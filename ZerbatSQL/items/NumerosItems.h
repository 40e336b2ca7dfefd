#pragma once
// What the transfer and container-services dialogs share: a typed number
// read exactly, and the views they open with their parameters given.
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

#include "platform/recordset/Recordset.h"
#include "platform/vb/Currency.h"

namespace zbt::ado {
class ZbtADO;
}
class ZbtVistas;

// The typed number with either decimal mark, exactly; nothing when the text
// is empty or no number.
std::optional<zbt::vb::Currency> NumeroTecleado(const QString& texto);

// The refusal of a line whose field `campo` holds `valor`, a number beyond
// what an amount holds (twenty digits, a fifth decimal), naming that limit.
QString AvisoMontoExcedido(const QString& valor, const QString& campo);
// The same for a number beyond the column the line writes it to, naming the
// column's limit (LimiteNumero::Rechazo: "admite como máximo 11 cifras enteras").
QString AvisoColumnaExcedida(const QString& valor, const QString& campo, const QString& limite);

// The view made into SQL on the catalogue's environment `catalogo` (each
// parameter given only when the view declares it) and opened on `ed`;
// nothing when the view is unknown, its SQL cannot be made or the rows
// cannot be opened. `sql` gets the statement.
zbt::recordset::RecordsetPtr AbrirVistaItems(ZbtVistas& vistas, zbt::ado::ZbtADO& catalogo, zbt::ado::ZbtADO& ed, const QString& id,
                                             const std::vector<std::pair<QString, QVariant>>& parametros, QString* sql = nullptr);
