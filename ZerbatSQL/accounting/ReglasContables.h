#pragma once
// The pure rules of a posting: which document amount a rule's field carries,
// which side a rule's line goes to, when a voucher balances, and which
// document table a posting group links. Tables of data, no database.
#include <QString>
#include <optional>

#include "platform/vb/Currency.h"

// The document amounts a posting reads, already exact.
struct MontosDocumento {
  zbt::vb::Currency SubTotal, StIva, StDtoFin, ReteIVA, ReteFuente, ReteICA, CREE, Total, Utilidad, Perdida;
};

// The amount of a rule's field (upper case token): the document's amount it
// names, the rule row's own value for a split-payment row ("MULTIPLE"), and
// 0 for anything the document does not carry.
zbt::vb::Currency MontoDeCampo(const QString& campo, const MontosDocumento& m, zbt::vb::Currency valorRegla);

enum class Lado { Debito, Credito, Ninguno };
// "DEBITO" or "CREDITO" in any letter case; anything else names no side.
Lado LadoDePartida(const QString& partida);

// A voucher is refused when debits and credits differ by more than 0.9 in
// local currency, or when it has no positive debit.
bool Descuadrada(zbt::vb::Currency debitos, zbt::vb::Currency creditos);

// The document table of a posting group and its key column; nothing for a
// text that names no group (the previous group then stays).
struct TablaGrupo {
  QString tabla;
  QString llave;
};
std::optional<TablaGrupo> TablaDeGrupo(const QString& grupo);
// The table a link statement of the group writes: the groups of entries,
// containers, and exits for every other text.
TablaGrupo TablaVinculo(const QString& grupo);
// The statement that links (id not empty) or unlinks (id empty) the document
// of that group to a voucher; values through the quoting helper.
QString SentenciaVinculo(const QString& grupo, const QString& idTransaccion, const QString& idDoc);
