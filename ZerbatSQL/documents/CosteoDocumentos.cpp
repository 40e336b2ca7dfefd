// The window's side of a purchase's costing: what the costing reads of the
// open record and its document type, and where a recomputed expense shows.
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/documents/CosteoCompra.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"

namespace {

bool Costear(frmDocumentosES& v, ModoCosteo modo, QString& IdDoc, const QString& origen) {
  if (!v.EntornoDatos() || !v.Botones || !v.Contexto().sesion) return false;
  IdDoc = v.Botones->IdRS.toString();
  CompraACostear compra{*v.EntornoDatos(), *v.Contexto().sesion};
  compra.IdDoc = IdDoc;
  compra.Fecha = v.Botones->Field(QStringLiteral("Fecha"), QString());
  compra.MetodoGasto = v.Botones->Field(QStringLiteral("MetodoGasto"), QStringLiteral("PORCENTAJE")).toString();
  compra.TipoDoc = v.FUENTE ? v.FUENTE->ID() : QString();
  compra.ManejaIVA = v.FUENTE ? v.FUENTE->ManejaIVA() : true;
  compra.OrigenCompra = origen;
  compra.TituloVentana = v.windowTitle();
  compra.MostrarFlete = [&v](const QString& flete) { v.MostrarCampo(QStringLiteral("Flete"), flete); };
  return CostearCompra(modo, compra);
}

}  // namespace

bool frmDocumentosES::PonderarCostos(QString& IdDoc, const QString& ORIGEN_COMPRA) {
  return Costear(*this, ModoCosteo::Ponderar, IdDoc, ORIGEN_COMPRA);
}

bool frmDocumentosES::EstablecerCostos(QString& IdDoc, const QString& ORIGEN_COMPRA) {
  return Costear(*this, ModoCosteo::Establecer, IdDoc, ORIGEN_COMPRA);
}

void frmDocumentosES::MostrarCampo(const QString& nombre, const QString& valor) {
  if (const auto c = CampoDe(nombre)) campo(c->indice).setTexto(valor);
}

void frmDocumentosES::LiquidarPreciosVenta() {}
