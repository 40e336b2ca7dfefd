#pragma once
// Small pieces the modules of the carried balances share.
#include <QString>
#include <QStringList>

#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "platform/vb/Strings.h"

namespace saldos {

using zbt::vb::kCrLf;

// Statement lines joined as the program composes them (CR LF between).
inline QString Lineas(const QStringList& lineas) { return lineas.join(kCrLf); }

// The opening month code of a year: its last two digits and "00" (1000 for 2010).
inline QString MesApertura(const QString& anio) { return anio.right(2) + QStringLiteral("00"); }

// The document type a module numbers with, configured on the closing year
// for the session's branch and cash box; its numbers are drawn on the new one.
inline void PrepararFuente(zbt::ado::ZbtFuente& fuente, zbt::ado::ZbtADO* origen, const QString& id, const Sesion& sesion) {
  fuente.setED(origen);
  fuente.setID(id);
  QString aviso;
  fuente.ConfigConsec(sesion.CajaActiva, sesion.SucursalActiva, aviso);
}

inline QString SinTransaccion(const QString& base) {
  return QStringLiteral("No se pudo iniciar la transaccion en la Base de Datos << ") + base + QStringLiteral(" >>");
}

}  // namespace saldos
