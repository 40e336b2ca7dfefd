#pragma once
// Ctrl+P of the sales item dialogs, once the line in hand is saved: the
// payment split settled against the document's exact total, then the
// document handed back to be saved and printed.
class DialogoItems;
namespace zbt::ado {
class ZbtADO;
}

// True (and Imprimir set) when the split answered True; false leaves the
// dialog as it was (the split's own message already said why).
bool PagarParaImprimir(DialogoItems& d, zbt::ado::ZbtADO& ed);
