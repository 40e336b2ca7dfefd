// The workstation's serial port as the counter-sales item dialog borrows it
// from the main window: for the scanner while the code box has the focus,
// and for the scale from F4 in a quantity field until a weight arrives. One
// 200 ms timer polls the port for both.
#include <QLineEdit>
#include <QTimer>

#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/items/FrmItemsCT.h"
#include "ZerbatSQL/shell/LecturaPeso.h"
#include "platform/serial/PuertoSerie.h"
#include "platform/vb/Currency.h"

namespace {
constexpr int kIntervalo = 200;
}

void FrmItemsCT::ConectarPuerto() {
  TMP = new QTimer(this);
  TMP->setObjectName(QStringLiteral("TMP"));
  connect(TMP, &QTimer::timeout, this, [this] { TMP_Timer(); });
}

zbt::serial::PuertoSerie* FrmItemsCT::Puerto() const { return contexto_.anfitrion ? contexto_.anfitrion->MSCOM() : nullptr; }

bool FrmItemsCT::AbrirPuerto(const QString& Proposito) {
  UsoPuerto = Proposito;
  lectura_.clear();
  tramas_.Olvidar();
  if (!contexto_.anfitrion || !contexto_.anfitrion->AbrirPuerto(Proposito)) return false;
  TMP->setInterval(kIntervalo);
  TMP->start();
  return true;
}

void FrmItemsCT::CerrarPuerto() {
  TMP->stop();
  if (contexto_.anfitrion) contexto_.anfitrion->CerrarPuerto();
}

// The code box listens to the scanner while it has the focus.
void FrmItemsCT::txtCodigo_GotFocus() {
  if (Programa().CfgUsarScanner) AbrirPuerto(QStringLiteral("CODIGO"));
}

void FrmItemsCT::txtCodigo_LostFocus() {
  if (UsoPuerto != QLatin1String("CODIGO") || !TMP->isActive()) return;
  CerrarPuerto();
}

void FrmItemsCT::IniciarPeso(int Index) {
  if (Programa().EnDepuracion) MensajeEstado(QStringLiteral("Esperando peso"));
  IdxCampoPeso = Index;
  AbrirPuerto(QStringLiteral("PESO"));
}

void FrmItemsCT::TMP_Timer() {
  zbt::serial::PuertoSerie* puerto = Puerto();
  if (!puerto || !puerto->PortOpen()) {
    TMP->stop();
    return;
  }
  const QString texto = puerto->Input();
  if (Programa().EnDepuracion && !texto.isEmpty()) MensajeEstado(texto);
  if (UsoPuerto == QLatin1String("CODIGO"))
    LeerScanner(texto);
  else if (UsoPuerto == QLatin1String("PESO"))
    LeerBascula(texto);
  else
    CerrarPuerto();
}

// A code cut between two polls waits for its end (LectorTramas), so it
// arrives whole; each complete code is handled as a typed one.
void FrmItemsCT::LeerScanner(const QString& texto) {
  if (!Programa().CfgUsarScanner) {
    TMP->stop();
    return;
  }
  for (const QString& leido : tramas_.Leer(texto, Programa().CfgPrefijoScanner)) {
    const QString codigo = leido.trimmed();
    if (codigo.isEmpty()) continue;
    // While browsing, the code box's Enter starts a line first.
    if (!ItemNuevo && !ItemEditado) EnterCodigo();
    txtCodigo->setText(codigo);
    EnterCodigo();
  }
}

// The weight in the product's selling units into the waiting field: a
// requesting scale's answer ends the reading at the first poll; a streaming
// scale's frames are gathered until one holds a weight (LeerPesoGS keeps an
// unfinished line for the next poll, and stops the timer and closes the port
// on a weight).
void FrmItemsCT::LeerBascula(const QString& texto) {
  if (Programa().EnDepuracion) MensajeEstado(QStringLiteral("Gramos por UndCom: ") + QString::number(GramosUndCom));
  if (IdxCampoPeso < 0 || IdxCampoPeso >= int(Campos.size())) return;
  Campo* campo = Campos[IdxCampoPeso];
  const auto divisor = static_cast<std::int16_t>(GramosUndCom);
  float peso = 0;
  if (!Programa().CfgPedirPeso.isEmpty()) {
    QString respuesta = texto;
    peso = LeerPeso(respuesta, divisor);
    CerrarPuerto();
  } else {
    lectura_ += texto;
    peso = LeerPesoGS(lectura_, Puerto(), TMP, divisor);
    if (peso > 0) lectura_.clear();
  }
  campo->setTexto(zbt::vb::Currency::fromDouble(peso).toDouble());
  if (peso > 0) PasarAlSiguiente(IdxCampoPeso);
}
