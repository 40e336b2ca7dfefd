#pragma once
// The dependency control of the documents for the record toolbar's edit and
// delete (the toolbar has already refused a closed month): true lets the
// command go on; a delete's pre-approval revert and posting removal go into
// its batch. Registered for the documents' tables by RegistroDocumentos.
#include "ZerbatSQL/toolbar/ComandosBarra.h"

class BotonesStandard;
class cScriptSQL;

bool DependenciasDocumento(BotonesStandard& b, ComandoBarra comando, cScriptSQL& xscr);
