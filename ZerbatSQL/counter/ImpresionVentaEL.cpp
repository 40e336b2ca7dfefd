// The counter window prints its open document: the user picks one of the
// quotation reports and a destination, and the report is laid out over the
// document's header row. Printing only reads: the document keeps its state.
#include <QCoreApplication>

#include "ZerbatSQL/counter/frmVentaEL.h"
#include "ZerbatSQL/reports/DlgImpresora.h"
#include "ZerbatSQL/reports/ZbtImpresora.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"

void frmVentaEL::Imprimir() {
  QCoreApplication::processEvents();
  // The toolbar makes the numbering at its first click; without it nothing
  // was ever opened through the toolbar here.
  if (!FuenteDoc || !contexto_.sesion || !contexto_.anfitrion) return;
  qint32 destino = 1;
  QString nombre, carpeta;
  quint8 tipo = 0;
  bool excel = false, enumerar = false;
  if (!DialogoImpresion(contexto_, destino, QStringLiteral("03Cotizacion0"), nombre, tipo, carpeta,
                        QStringLiteral("frmVentaEL"), excel, enumerar))
    return;
  QCoreApplication::processEvents();
  ZbtImpresora generador(*contexto_.sesion, *contexto_.anfitrion);
  generador.GenRpt(QString(nombre).remove(QStringLiteral(".ini")), RsDocumento, false, 0, nullptr, nullptr, destino,
                   QString(), carpeta, excel);
}
