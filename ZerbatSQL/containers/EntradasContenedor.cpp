// Regeneration of a container's goods entries: every EM item brought back in
// line with its boxes, units per box, dollar cost and box measures, after
// the third party and exchange rate are copied from each EM document's
// origin. Documents already applied to costs block it; every question is
// asked before the first write, and the headers and items are written in one
// transaction.
#include "ZerbatSQL/containers/ErroresContenedor.h"
#include "ZerbatSQL/containers/SentenciasContenedor.h"
#include "ZerbatSQL/containers/cContenedor.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;

void cContenedor::GenerarEntrada(QString& ErrorNumber, QString& ErrorDesc, bool REVERTIR) {
  ErrorNumber.clear();
  ErrorDesc.clear();
  if (REVERTIR && !Autorizado(QStringLiteral("TMP_REV"))) {
    FijarErrorContenedor(ErrorNumber, ErrorDesc, kErrRevertirNoAutorizado);
    return;
  }
  if (!costeado_) {
    if (zbt::ui::message(QStringLiteral("Este contenedor aún no se ha costeado. ¿Desea costearlo ahora?"), Buttons::YesNo,
                         Icon::None, QStringLiteral("EDVERTENCIA...")) != Answer::Yes)
      return;
    QString numero, descripcion;
    Costear(numero, descripcion);
    if (!numero.isEmpty()) {
      zbt::ui::message(QStringLiteral("Ocurrio un error << conteando >> "));
      return;
    }
  }

  const QString conte = zbt::ado::ValorSQL(codigo_);
  const auto afectados = ED->OpenRS(SentenciasContenedor::DocumentosAfectados(conte), 1, 3);
  if (!afectados) {
    FijarErrorContenedor(ErrorNumber, ErrorDesc, kErrConsultaAfectados);
    return;
  }
  if (afectados->recordCount() > 0) {
    zbt::ui::message(QStringLiteral("Los siguientes documentos ya Afectaron Costo: \r\n") +
                     afectados->value(QStringLiteral("Documentos")).toString() +
                     QStringLiteral("\r\n\r\nEs necesario << Revertir Costeo >> en estos documentos para realizar este "
                                    "procedimiento"));
    FijarErrorContenedor(ErrorNumber, ErrorDesc, kErrYaAfectaronCosto);
    return;
  }

  // The expense share of each unit: by volume it is recomputed from the
  // box; by value it stays, and the item is marked for the next costing.
  QString asignacion;
  if (PorValor()) {
    if (porcentajeGastos_ <= 0 && !ConfirmarFactorCero(ErrorNumber, ErrorDesc)) return;
    asignacion = QStringLiteral("    i.AfectoCosto = 0 ");
  } else if (vrCmCub_ > zbt::vb::Currency()) {
    asignacion = QStringLiteral("    i.CostoFL = (i.M1*i.M2*i.M3)/i.UndEmp * ") + zbt::ado::NumeroSQL(vrCmCub_.toString()) +
                 QStringLiteral(" ");
  } else {
    if (!ConfirmarFactorCero(ErrorNumber, ErrorDesc)) return;
    asignacion = QStringLiteral("    i.CostoFL = 0 ");
  }

  if (ED->TransaccionIniciada()) {
    FijarErrorContenedor(ErrorNumber, ErrorDesc, kErrEntradaSinTransaccion);
    return;
  }
  enum class Paso { Ninguno, Encabezados, Items } fallo = Paso::Ninguno;
  const bool hecho = zbt::ado::GuardarTodoOnada(*ED, [&] {
    fallo = Paso::Encabezados;
    if (!ED->ExecuteSQL(SentenciasContenedor::EncabezadosEM(conte))) return false;
    fallo = Paso::Items;
    return ED->ExecuteSQL(SentenciasContenedor::ItemsEM(asignacion, conte));
  });
  if (hecho) return;
  switch (fallo) {
    case Paso::Ninguno:
      FijarErrorContenedor(ErrorNumber, ErrorDesc, kErrEntradaSinTransaccion);
      break;
    case Paso::Encabezados:
      // Told here; the operation ends without a code of its own.
      if (!zbt::ado::EsConexionPerdida(ED->LastErrorNumber()))
        zbt::ui::message(QStringLiteral("Ocurrió un error actualizando << Tasa de Cambio >> para todas las << EM >> del "
                                        "contenedor << ") +
                         codigo_ + QStringLiteral(" >>"));
      break;
    case Paso::Items:
      FijarErrorContenedor(ErrorNumber, ErrorDesc, kErrItemsEntrada);
      break;
  }
}
