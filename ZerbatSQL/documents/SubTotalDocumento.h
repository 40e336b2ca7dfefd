#pragma once
// The value of a subtotal box of a document, as the documents window and its
// item dialogs ask for it by the box's title.
#include <QString>
#include <utility>
#include <vector>

#include "platform/vb/Currency.h"

// Each box's title and text, in the boxes' order.
using CajasSubTotal = std::vector<std::pair<QString, QString>>;

// The value of the box titled NombreST (titles compared in upper case); with
// several such boxes the last one. 0 when no box has that title or its text
// is empty. A text that is no number under the program's regional setting
// (the currency symbol and thousands marks allowed) raises "El subtotal no
// es un valor numérico" to the caller.
zbt::vb::Currency SubTotal(const CajasSubTotal& cajas, const QString& NombreST);
