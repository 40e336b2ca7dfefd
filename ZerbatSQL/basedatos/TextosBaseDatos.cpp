#include "ZerbatSQL/basedatos/TextosBaseDatos.h"

#include "ZerbatSQL/basedatos/ClasesTablas.h"
#include "platform/text/Resources.h"

// Each group of launcher entries carries its own text, so the masters, the
// accounting screens and the reports can grow apart.
QStringList textosEmpresaNueva() {
  return {kEsquema, kObjetos, kDatosIniciales, QStringLiteral("MENUMAESTROS"), QStringLiteral("MENUCONTABLE"),
          QStringLiteral("MENUINFORMES"), QStringLiteral("MENUDOCUMENTOS"),
          QStringLiteral("MENUINTERFAZ"), QStringLiteral("MENUMOSTRADOR"),
          QStringLiteral("MENUCONTENEDORES"), QStringLiteral("MENUPANELES"), QStringLiteral("MENUCOSTEO"), QStringLiteral("MENUCIERRE"),
          QStringLiteral("MENUOPCONTENEDORES"), QStringLiteral("MENUPYG"), QStringLiteral("MENUTERCEROS"), QStringLiteral("MENUVENTACOTIZACION"), QStringLiteral("MENUBALANCES"), QStringLiteral("MENULISTASPRECIOS"), QStringLiteral("MENUENTRADASPEDIDO"),
          QStringLiteral("MENUSERVICIOSCONTE"), QStringLiteral("MENUVISOR"), QStringLiteral("MENUVENTASCONTE"), QStringLiteral("MENUFACTURASIMP"), QStringLiteral("MENUITEMSIMPORTACION"),
          // last: it names the report of every document window the texts above made
          QStringLiteral("MENUCICLO")};
}

QStringList textosEmpresaDemo() {
  return {kEmpresaDemo, QStringLiteral("DEMOMAESTROS"), QStringLiteral("DEMOCONTABLE"), QStringLiteral("DEMOINFORMES"),
          QStringLiteral("DEMODOCUMENTOS"), QStringLiteral("DEMOINTERFAZ"), QStringLiteral("DEMOMOSTRADOR"),
          QStringLiteral("DEMOFACTURACIONIMP"), QStringLiteral("DEMOVENTASMARCA"),
          QStringLiteral("DEMOCONTENEDORES"), QStringLiteral("DEMOPANELES"), QStringLiteral("DEMOCOSTEO"), QStringLiteral("DEMOCIERRE"), QStringLiteral("DEMOCREDITO"),
          QStringLiteral("DEMOOPCONTENEDORES"), QStringLiteral("DEMOLIBROSCONTENEDOR"), QStringLiteral("DEMOPYG"), QStringLiteral("DEMOTERCEROS"), QStringLiteral("DEMOVENTACOTIZACION"), QStringLiteral("DEMOBALANCES"), QStringLiteral("DEMOVENTASCAJA"), QStringLiteral("DEMOLISTASPRECIOS"), QStringLiteral("DEMOENTRADASPEDIDO"),
          QStringLiteral("DEMOSERVICIOSCONTE"),
          QStringLiteral("DEMOVENTASCONTE"),
          QStringLiteral("DEMOITEMSIMPORTACION"),
          QStringLiteral("DEMOLIBROSDOCUMENTO"),
          QStringLiteral("DEMOMEDIOSPAGO"),
          QStringLiteral("DEMOCICLO"),
          // last: the line counter goes past every seeded line
          QStringLiteral("DEMOITEMS")};
}

QString leerTexto(const QString& nombre) {
  QString texto = zbt::text::readResourceText(kTipoTextos, nombre);
  texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // The guards of the objects text come from the program's table of who
  // writes what, so a table or a rule is one edit there.
  if (nombre == kObjetos && !texto.isEmpty()) texto += TextoGuardias();
  return texto;
}
