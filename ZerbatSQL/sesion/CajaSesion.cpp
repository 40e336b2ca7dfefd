/*
 * Picks the cash register for a salesperson or cashier. It first gathers the workstation's
 * registers into a list of braced numbers, then reads the register assigned to the user and looks
 * for it there. With no assigned register, the workstation's own number is tried as a register
 * number.
 */
#include "CajaSesion.h"

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

namespace {

const QString kSinCaja = QStringLiteral("Este Usuario pertenece al Grupo CAJEROS pero no tiene una Caja establecida. \r\n");
const QString kConsulte = QStringLiteral("\r\n\r\nConsulte con el Administrador del Sistema");

bool EsVendedorOCajero(const QString& grupo) {
  const QString g = grupo.toUpper();
  return g.contains(QLatin1String("VENTAS")) || g.contains(QLatin1String("CAJEROS"));
}

// The braces keep a search for register 1 from matching register 11.
QString EnLlaves(const QString& t) { return QLatin1Char('{') + t + QLatin1Char('}'); }

}  // namespace

std::int16_t CAJA(const Sesion& g) {
  if (!EsVendedorOCajero(g.GrupoUsuario)) return -1;
  zbt::ado::ZbtADO* ed = g.fmED;
  if (!ed) return -1;

  auto cajas = ed->OpenRS(QStringLiteral("SELECT * FROM cajas WHERE Puesto = ") + QString::number(g.PuestoActivo) +
                          QStringLiteral(" ORDER BY IdCaja"));
  if (!cajas) return -1;
  int primera = -1;
  QString lista;
  if (cajas->recordCount() == 0) {
    MensajeEstado(QStringLiteral("No hay cajas configuradas para este Puesto"));
  } else {
    // Taken before the loop moves on: the first register in IdCaja order, used as the fallback for
    // higher levels.
    primera = cajas->value(QStringLiteral("IdCaja")).toInt();
    for (cajas->moveFirst(); !cajas->eof(); cajas->moveNext())
      lista += EnLlaves(cajas->value(QStringLiteral("IdCaja")).toString()) + QLatin1Char(' ');
  }

  // The column by name: the level accounts may not read the password digest.
  auto usuario = ed->OpenRS(QStringLiteral("SELECT Caja FROM usuarios WHERE IdUsuario =") +
                            zbt::ado::ValorSQL(g.UsuarioActivo) + QLatin1Char(';'));
  if (!usuario) {
    zbt::ui::message(QStringLiteral("No pudo establecer la Caja Activa\r\nConsulte a Soporte Tecnico"));
    return -1;
  }
  // A user without a row is handled like one with no register assigned.
  const QVariant asignada = usuario->recordCount() ? usuario->value(QStringLiteral("CAJA")) : QVariant();
  // With registers 2 and 5 at the workstation, an assigned 5 is returned as it is. An assigned 7
  // gives -1 up to level 4, and register 2 above it.
  if (asignada.isValid()) {
    if (lista.contains(EnLlaves(asignada.toString()))) return static_cast<std::int16_t>(asignada.toInt());
    if (g.NivelUsuario <= 4) return -1;
    MensajeEstado(QStringLiteral("Se a establecido la caja [") + QString::number(primera) +
                  QStringLiteral("] como Caja Activa"));
    return static_cast<std::int16_t>(primera);
  }
  // Workstation 4 with registers 3 and 4 takes 4; with register 3 alone the result is -1.
  if (lista.contains(EnLlaves(QString::number(g.PuestoActivo)))) {
    zbt::ui::message(kSinCaja + QStringLiteral("Se asumira la Caja No. ") + QString::number(g.PuestoActivo) +
                     kConsulte);
    return g.PuestoActivo;
  }
  zbt::ui::message(kSinCaja + QStringLiteral("Ademas el puesto << ") + g.NombrePuestoActivo +
                   QStringLiteral(" >> no tiene Cajas asignadas") + kConsulte);
  return -1;
}
