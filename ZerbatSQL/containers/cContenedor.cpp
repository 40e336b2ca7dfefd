// The container's load, its document lists, its process log and the
// message the commands show after an operation.
#include "ZerbatSQL/containers/cContenedor.h"

#include "ZerbatSQL/containers/ErroresContenedor.h"
#include "ZerbatSQL/containers/SentenciasContenedor.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

using zbt::recordset::RecordsetPtr;
using zbt::vb::Currency;

namespace {

// Columns older databases lack, each added by its own statement when the
// load statement fails.
struct ColumnaFaltante {
  const char* columna;
  const char* alter;
};
// Each entry is checked on its own, so a database that has "Tipo" but not "Facturado" gets only
// the second statement.
const ColumnaFaltante kColumnasFaltantes[] = {
    {"Aprobado", "ALTER TABLE contenedores ADD COLUMN Aprobado tinyint(1) DEFAULT 0;"},
    {"Facturado", "ALTER TABLE contenedores ADD COLUMN Facturado tinyint(1) DEFAULT 0;"},
    {"Tipo", "ALTER TABLE contenedores ADD COLUMN Tipo VarChar(20) DEFAULT '';"},
    {"AfectoCosto", "ALTER TABLE `contenedores` ADD COLUMN `AfectoCosto` tinyint(1) default '0';"},
};

// Null reads as 0; a number of any kind as itself.
double Numero(const QVariant& v) { return v.isValid() ? v.toDouble() : 0.0; }

}  // namespace

// The comparison is exact because Cargar stores the type in capitals; before a load has read a row
// the answer means nothing.
bool cContenedor::PorValor() const { return tipo_ == QLatin1String("SIN CUBICAJE"); }

// Setting the code is what loads the container. Without a connection the previous code and its
// data stay as they were.
void cContenedor::setIdConte(const QString& codigo) {
  if (!ED) {
    zbt::ui::message(QStringLiteral("No se ha establecido conexión con el Servidor"));
    return;
  }
  codigo_ = codigo;
  // In debug mode a VbError travels on to the caller; otherwise it ends here as a message. Either
  // way codigo_ already holds the new code.
  if (zbt::ui::debugMode()) {
    Cargar();
    return;
  }
  try {
    Cargar();
  } catch (const zbt::vb::VbError& e) {
    zbt::ui::message(QStringLiteral("Ocurrio el Error ") + QString::number(e.number()) + QStringLiteral(": ") +
                         e.description(),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, QStringLiteral("Error inesperado"));
  }
}

QString cContenedor::SentenciaCarga() const {
  return SentenciasContenedor::Carga(zbt::ado::ValorSQL(codigo_), tipoEmpresa_ == 0);
}

bool cContenedor::AbrirContenedor() {
  rsContenedor_ = ED->OpenRS(SentenciaCarga(), 1, 3, false, true);
  return rsContenedor_ != nullptr;
}

// False when the connection was found lost: the load then stops silently.
bool cContenedor::AgregarColumnasFaltantes() {
  for (const ColumnaFaltante& c : kColumnasFaltantes) {
    if (ED->ExisteCampo(QStringLiteral("contenedores"), QLatin1String(c.columna))) continue;
    // A false answer from ExisteCampo can also come from a dropped connection, so the error number
    // is looked at before the column is taken as absent and an ALTER is sent.
    if (zbt::ado::EsConexionPerdida(ED->LastErrorNumber())) return false;
    ED->ExecuteSQL(QLatin1String(c.alter));
  }
  // EstadoOper is only looked for: no statement of the program reads or
  // writes it, so nothing is added for it.
  if (!ED->ExisteCampo(QStringLiteral("contenedores"), QStringLiteral("EstadoOper")) &&
      zbt::ado::EsConexionPerdida(ED->LastErrorNumber()))
    return false;
  // True means the load is worth another try, not that the columns were added: the results of the
  // ALTER statements are not looked at, and the second opening in Cargar decides.
  return true;
}

// False means the row could not be read at all. A code with no container returns true with Ok
// false, so a caller has to look at both.
bool cContenedor::Cargar() {
  bool abierto = AbrirContenedor();
  if (!abierto) {
    if (!AgregarColumnasFaltantes()) return false;
    abierto = AbrirContenedor();
  }
  if (!abierto) return false;
  if (rsContenedor_->recordCount() == 0) {
    Ok = false;
    return true;
  }
  Ok = true;
  // The rate and the percentage are assigned further down only for a matching type and positive
  // totals, so without this reset a second load could show the figures of the container before it.
  totalCMs_ = totalUS_ = totalML_ = porcentajeGastos_ = 0;
  gastoTotal_ = vrCmCub_ = Currency();

  const auto& rs = *rsContenedor_;
  const QVariant tipo = rs.value(QStringLiteral("Tipo"));
  // A null type becomes an empty text, which matches no known type and ends in the message below.
  tipo_ = tipo.isValid() ? tipo.toString().toUpper() : QString();
  totalCMs_ = Numero(rs.value(QStringLiteral("TotalCMs")));
  const QVariant gasto = rs.value(QStringLiteral("GastoTotal"));
  if (gasto.isValid()) gastoTotal_ = Currency::fromVariant(gasto);
  totalUS_ = Numero(rs.value(QStringLiteral("TotalUS")));
  totalML_ = Numero(rs.value(QStringLiteral("TotalML")));

  if (tipo_ == QLatin1String("CONSOLIDADO") || tipo_ == QLatin1String("COMPLETO")) {
    // An expense of 5000 over 200 in TotalCMs gives 25 for each unit; with a total of zero the
    // rate stays 0 and nothing is divided.
    if (totalCMs_ > 0) vrCmCub_ = Currency::fromDouble(gastoTotal_.toDouble() / totalCMs_);
  } else if (PorValor()) {
    // This is a fraction, not a figure out of a hundred: 1500 of expense over 6000 in TotalML
    // gives 0.25.
    if (totalML_ > 0 && gastoTotal_ > Currency()) porcentajeGastos_ = gastoTotal_.toDouble() / totalML_;
  } else {
    MensajeEstado(QStringLiteral("No se ha definido un tipo de contenedor válido"), 1);
    return true;
  }
  aprobado_ = zbt::vb::isFlagSet(rs.value(QStringLiteral("Aprobado")));
  facturado_ = zbt::vb::isFlagSet(rs.value(QStringLiteral("Facturado")));
  costeado_ = zbt::vb::isFlagSet(rs.value(QStringLiteral("AfectoCosto")));
  return true;
}

RecordsetPtr cContenedor::DocumentosC(const QString& TipoDoc) {
  const QString tipo = TipoDoc.toUpper();
  // The type is capitalised first, so "tr" is accepted. It goes into the statement without
  // ValorSQL, unlike the code, so this list also limits what can reach it.
  if (tipo != QLatin1String("SB") && tipo != QLatin1String("TR") && tipo != QLatin1String("CO")) {
    zbt::ui::message(QStringLiteral("El Tipo de Documento << ") + tipo + QStringLiteral(" >> No esta definido "));
    return nullptr;
  }
  return ED->OpenRS(SentenciasContenedor::Documentos(tipo, zbt::ado::ValorSQL(codigo_)), 1, 3, false, true);
}

void cContenedor::IniciarLog() {
  // The code is part of the file's name; the log keeps any separator in it
  // from reaching outside the LOGs folder.
  const auto r = log_.Iniciar(QStringLiteral("SALIDA_") + codigo_, usuario_,
                              Programa().NombrePC, QString(), {QStringLiteral("SALIDA: ") + codigo_});
  // A failed start is only told to the user; the caller gets no result and carries on.
  if (r != zbt::basic::ProcessLog::Result::Ok) zbt::ui::message(zbt::basic::ProcessLog::mensaje(r));
}

void cContenedor::RegistrarLog(const QString& strBuffer) { log_.Registrar(strBuffer); }

void cContenedor::FinalizarLog(bool MostrarLog) { log_.Finalizar(MostrarLog); }

void AvisarResultadoContenedor(const zbt::ado::ZbtADO& ed, const QString& ErrorNumber, const QString& ErrorDesc) {
  // After a lost connection neither message is shown, not even the one for success.
  if (zbt::ado::EsConexionPerdida(ed.LastErrorNumber())) return;
  // Success is an empty text, not a zero: passing "0" would be shown as error 0.
  if (ErrorNumber.isEmpty())
    zbt::ui::message(QStringLiteral("Proceso terminado"));
  else
    zbt::ui::message(QStringLiteral("Ocurrio el Error ") + ErrorNumber + QStringLiteral(" :") + ErrorDesc);
}

bool cContenedor::Autorizado(const QString& codigo) const {
  // Without a session the answer is no; with one, any result other than 0 counts as permission.
  return sesion_ && AutorizarProcedimiento(*sesion_, codigo, 5, {}, {}, {}, QStringLiteral("BD")) != 0;
}
