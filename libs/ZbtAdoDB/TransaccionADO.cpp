#include "libs/ZbtAdoDB/TransaccionADO.h"

#include "libs/ZbtAdoDB/ZbtADO.h"

namespace zbt::ado {

namespace {

// The environment's last error, put back after the statements that end a
// failed transaction (each of them clears it).
class ErrorGuardado {
 public:
  explicit ErrorGuardado(const ZbtADO& ed)
      : numero_(ed.LastErrorNumber()), desc_(ed.LastErrorDesc()), sql_(ed.LastErrorSQL()) {}
  long numero_;
  QString desc_, sql_;
};

}  // namespace

TransaccionADO::TransaccionADO(ZbtADO& ed) : ed_(ed) {
  if (!ed_.TransaccionIniciada()) {
    propia_ = true;
    if (ed_.BEGIN()) Abrir();
    return;
  }
  ed_.LimpiarError();
  punto_ = QStringLiteral("zbt_guarda_%1").arg(++ed_.puntosGuardado_);
  if (ed_.ExigirConexion(QStringLiteral("SAVEPOINT ") + punto_) &&
      ed_.Correr(*ed_.cn_, QStringLiteral("SAVEPOINT ") + punto_, {}, {}, nullptr, false))
    Abrir();
}

// While the guard is open the environment counts it: a transaction lost
// with the connection stays the guard's until it ends.
void TransaccionADO::Abrir() {
  estado_ = Estado::Abierta;
  ++ed_.guardas_;
}

void TransaccionADO::Terminar() {
  estado_ = Estado::Terminada;
  --ed_.guardas_;
}

TransaccionADO::~TransaccionADO() { Deshacer(); }

bool TransaccionADO::Confirmar() {
  if (estado_ != Estado::Abierta) return false;
  if (ed_.TransaccionPerdida()) {
    Deshacer();
    ed_.FijarError(kBloqueoMutuo, ZbtADO::MensajeTransaccionPerdida(), QStringLiteral("COMMIT;"));
    return false;
  }
  if (!ed_.TransaccionIniciada()) {
    // A statement the server commits by itself (DDL), or the connection
    // went: what the guard stood for no longer holds. A guard that began a
    // transaction lost with the connection ends it here, as its rollback would.
    const bool cortada = ed_.TransaccionCortada();
    Terminar();
    if (propia_) ed_.cortadaEnTransaccion_ = false;
    ed_.FijarError(kSinConexion,
                   cortada ? ZbtADO::MensajeCortadaEnTransaccion() : QStringLiteral("La transaccion se cerro antes de confirmarla"),
                   QStringLiteral("COMMIT;"));
    return false;
  }
  ed_.LimpiarError();
  const bool ok = propia_ ? ed_.COMMIT()
                          : ed_.Correr(*ed_.cn_, QStringLiteral("RELEASE SAVEPOINT ") + punto_, {}, {}, nullptr, false);
  if (ok) {
    Terminar();
    return true;
  }
  Deshacer();
  return false;
}

void TransaccionADO::Deshacer() {
  if (estado_ != Estado::Abierta) return;
  Terminar();
  const ErrorGuardado error(ed_);
  if (propia_) {
    ed_.ROLLBACK();
  } else if (!ed_.TransaccionPerdida() && ed_.TransaccionIniciada()) {
    // After a deadlock the savepoint is gone with the caller's transaction;
    // the caller ends it.
    ed_.Correr(*ed_.cn_, QStringLiteral("ROLLBACK TO SAVEPOINT ") + punto_, {}, {}, nullptr, false);
    ed_.Correr(*ed_.cn_, QStringLiteral("RELEASE SAVEPOINT ") + punto_, {}, {}, nullptr, false);
  }
  ed_.errorNumero_ = error.numero_;
  ed_.errorDesc_ = error.desc_;
  ed_.errorSQL_ = error.sql_;
}

ui::StepError ErrorDelEntorno(const ZbtADO& ed) {
  return {ed.LastErrorNumber(), ed.LastErrorDesc(), ed.LastErrorSQL(), EsBloqueoMutuo(ed.LastErrorNumber())};
}

bool GuardarTodoOnada(ZbtADO& ed, const std::function<bool()>& cuerpo) {
  for (;;) {
    ui::StepError error;
    bool propia = false;
    {
      TransaccionADO t(ed);
      if (!t.Iniciada()) return false;
      propia = t.Propia();
      if (cuerpo() && t.Confirmar()) return true;
      error = ErrorDelEntorno(ed);
    }
    if (!propia || !error.transactionLost || !ui::askRunAgain(error)) return false;
  }
}

}  // namespace zbt::ado
