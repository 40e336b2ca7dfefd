#pragma once
// The data environment the documents window works on. It shares the
// session's, whose connection is checked first (a lost one is offered back);
// but a window that loads while a transaction is open there works on a
// connection of its own, so its documents are saved outside that
// transaction and the transaction still ends where it began. The window
// keeps that connection while it lives and closes it as it closes.
#include <memory>

struct ContextoVentana;
namespace zbt::ado {
class ZbtADO;
}

// The environment to work on: the context's, or `propia` opened beside it.
// nullptr when the load is to be refused: the connection was lost and not
// re-established, or the own one could not be opened (both told).
zbt::ado::ZbtADO* EntornoDocumentos(const ContextoVentana& contexto, std::unique_ptr<zbt::ado::ZbtADO>& propia);
