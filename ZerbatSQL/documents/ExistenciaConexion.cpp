// The stock of one product as the sale from a quotation weighs it, read
// through the stock views on the window's own data environment, and the
// window's outside connection: the session's own data or the company's Jet
// file.
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/data/ConexionSecundaria.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/sesion/PuestoActivo.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/DialogService.h"

using zbt::vb::Decimal;

namespace {

void Fijar(const ZbtVistaPtr& v, const QString& nombre, const QVariant& valor) {
  if (auto* p = v->ObtenerParametro(nombre)) {
    p->setValor(valor);
    p->Ok = true;
  }
}

}  // namespace

Decimal frmDocumentosES::fExist(const QString& codigo, const QString& ambito, int pto) {
  const Sesion& s = *contexto_.sesion;
  const bool local = ambito.toUpper() == QLatin1String("LOCAL");
  const QString id = local ? QStringLiteral("01ExistenciasPtoCodigo") : QStringLiteral("03ExistenciasGlbVentasCodigo");
  const QString falla = QStringLiteral("Ocurrio un error con la Vista ") + id;
  ZbtVistas& vistas = VistasApp(*contexto_.sesion);
  ZbtVistaPtr v = vistas.IdSql(*ed_, id, QStringLiteral("VISTA"));
  QString sql;
  if (v) {
    Fijar(v, QStringLiteral("CODIGO"), codigo);
    if (local && pto != s.PuestoActivo) Fijar(v, QStringLiteral("PtoACT"), pto);
    Fijar(v, QStringLiteral("TC"), 1);
  }
  if (v && vistas.GenerarSQL(*ed_, v) && !v->StrSQL.isEmpty()) {
    sql = v->StrSQL;
    if (zbt::ui::debugMode()) MostrarTexto(sql);
  } else {
    zbt::ui::message(falla);
    if (zbt::ui::debugMode()) MostrarTexto(vistas.SQL);
  }
  const auto rs = sql.isEmpty() ? nullptr : ed_->OpenRS(sql, 1, 3, false, true);
  if (!rs) {
    zbt::ui::message(falla);
    return {};
  }
  if (rs->recordCount() == 0) return {};
  rs->moveFirst();
  const auto existencia = zbt::vb::exactDecimal(rs->value(u"Existencia"));
  if (!existencia) {
    zbt::ui::message(QStringLiteral("Ocurrio un Error con la Vista ") + id + QStringLiteral(" Se asume Existencia ") + ambito +
                     QStringLiteral(" 0 para el Articulo: ") + codigo);
    return {};
  }
  return *existencia;
}

// "LOCAL" reads through the window's own data environment; "ACCES" (any
// case) opens the company's Jet file. Nothing is told: a failure only hides
// the quotation frame.
bool frmDocumentosES::AbrirSincro() {
  Sesion& s = *contexto_.sesion;
  const QString archivo = LeerBDSincro(s, QStringLiteral("OS"));
  const QString en = s.GenerarEn.toUpper();
  if (en == QLatin1String("LOCAL")) {
    ConnOS = ConexionADO::SobreEntorno(*ed_);
    return true;
  }
  if (en != QLatin1String("ACCES") || archivo.trimmed().isEmpty()) return false;
  if (!AbrirConexionADO(ConnOS, 1, QString(), archivo, QString(), QString())) return false;
  s.SincroAbierta = true;
  return true;
}
