/*
 * Applies the stored settings to the serial port and opens or closes it by purpose, with a status
 * message for an unknown purpose or a scale that is not configured.
 */
#include "PuertoSerial.h"

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "platform/serial/PuertoSerie.h"

bool AplicarConfRs232(zbt::serial::PuertoSerie& MSCOM, const ConfRs232& conf) {
  // A refused port number stops here, and the settings text is not tried.
  return MSCOM.setCommPort(conf.NumeroPuerto()) && MSCOM.setSettings(conf.Configuracion());
}

bool AbrirPuerto(zbt::serial::PuertoSerie& MSCOM, const QString& Proposito) {
  const auto& g = Programa();
  const QString proposito = Proposito.toUpper();
  if (proposito == QLatin1String("CODIGO")) return g.CfgUsarScanner && MSCOM.setPortOpen(true);
  if (proposito != QLatin1String("PESO")) {
    MensajeEstado(QStringLiteral("No está preparado para recibir [") + Proposito + QStringLiteral("] por puerto Serial"));
    return false;
  }
  if (!g.CfgUsarBascula) {
    MensajeEstado(QStringLiteral("No está configurado para recibir peso por puerto Serial"));
    return false;
  }
  if (!MSCOM.setPortOpen(true)) return false;
  // CfgEnviarEnter adds a carriage return, character 13, to the request.
  const QString pedido = g.CfgEnviarEnter ? g.CfgPedirPeso + QChar(13) : g.CfgPedirPeso;
  return MSCOM.Output(pedido);
}

void CerrarPuerto(zbt::serial::PuertoSerie& MSCOM) { MSCOM.setPortOpen(false); }
