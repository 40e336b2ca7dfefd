/*
 * Queues SQL statements in order and joins neighbouring INSERTs whose text before the values is
 * identical into one multi-row statement. Agregar, Vaciar and Adelantar all lead to enviar, which
 * first takes the answer of an INSERT still on its way, because its rows were queued earlier. A
 * group that fails goes through fallaGrupo to enviarSolas, where each row succeeds or fails alone
 * and fallo_ decides whether to go on.
 */
#include "libs/ZbtAdoDB/LoteInserciones.h"

#include <optional>

#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

namespace zbt::ado {

namespace {

const QLatin1String kValores(" VALUES (");

// Where the row's values begin in "INSERT INTO t (cols) VALUES (...)": the
// part before is what rows of one multi-row INSERT must share.
qsizetype CorteValores(const QString& s) {
  // A statement that ends in anything else, even a semicolon, gets -1 and is sent alone, since
  // more rows could not simply be appended to it.
  if (!s.startsWith(QLatin1String("INSERT INTO "), Qt::CaseInsensitive) || !s.endsWith(QLatin1Char(')'))) return -1;
  return s.indexOf(kValores);
}

bool MismaCabecera(const QString& a, qsizetype ca, const QString& b, qsizetype cb) {
  return ca >= 0 && ca == cb && QStringView(a).left(ca) == QStringView(b).left(cb);
}

}  // namespace

LoteInserciones::LoteInserciones(ZbtADO& ed, Fallo fallo, int maxFilas, qsizetype maxBytes)
    : ed_(ed), fallo_(std::move(fallo)), maxFilas_(std::max(1, maxFilas)), maxBytes_(maxBytes) {}

bool LoteInserciones::Agregar(const QString& sentencia, int fila) {
  pendientes_.push_back({sentencia, fila, CorteValores(sentencia)});
  bytes_ += sentencia.size();
  if (int(pendientes_.size()) < maxFilas_ && bytes_ < maxBytes_) return true;
  return Vaciar();
}

bool LoteInserciones::Vaciar() { return enviar(false); }

bool LoteInserciones::Adelantar() { return enviar(true); }

bool LoteInserciones::enviar(bool adelantarUltimo) {
  bool seguir = recibir();
  for (std::size_t i = 0; i < pendientes_.size() && seguir;) {
    std::size_t fin = i + 1;
    while (fin < pendientes_.size() &&
           MismaCabecera(pendientes_[i].sentencia, pendientes_[i].corte, pendientes_[fin].sentencia, pendientes_[fin].corte))
      ++fin;
    if (fin - i == 1) {
      seguir = enviarSolas(pendientes_, i, fin);
    } else if (adelantarUltimo && fin == pendientes_.size()) {
      ed_.EnviarSQL(grupo(i, fin));
      // The rows move here because recibir needs their texts for a replay if the answer is a
      // failure; grupo must have read them before this.
      enviadas_.assign(std::make_move_iterator(pendientes_.begin() + qsizetype(i)), std::make_move_iterator(pendientes_.end()));
    } else {
      seguir = enviarGrupo(i, fin);
    }
    i = fin;
  }
  // The queue is emptied even after a stop, so rows not yet reached are dropped rather than sent
  // by a later call.
  pendientes_.clear();
  bytes_ = 0;
  return seguir;
}

bool LoteInserciones::recibir() {
  if (enviadas_.empty()) return true;
  const Pendientes enviadas = std::move(enviadas_);
  enviadas_.clear();
  return ed_.RecibirSQL() || fallaGrupo(enviadas, 0, enviadas.size());
}

// A row of several statements runs under a nested guard, so a row that
// fails leaves nothing of itself before the question is asked.
bool LoteInserciones::enviarSolas(const Pendientes& p, std::size_t desde, std::size_t hasta) {
  for (std::size_t i = desde; i < hasta;) {
    std::size_t fin = i + 1;
    while (fin < hasta && p[fin].fila == p[i].fila) ++fin;
    bool escrita = true;
    {
      // The block closes before fallo_ is called, so the guard's destructor has already rolled
      // back and restored the last error for fallo_ to read.
      std::optional<TransaccionADO> guardia;
      if (fin - i > 1) guardia.emplace(ed_);
      for (std::size_t j = i; j < fin && escrita; ++j) escrita = ed_.ExecuteSQL(p[j].sentencia);
      if (escrita && guardia) escrita = guardia->Confirmar();
    }
    if (!escrita && !fallo_(p[i].fila)) return false;
    i = fin;
  }
  return true;
}

QString LoteInserciones::grupo(std::size_t desde, std::size_t hasta) const {
  const Pendiente& primera = pendientes_[desde];
  QString sql;
  sql.reserve(primera.sentencia.size() * qsizetype(hasta - desde + 1));
  sql += primera.sentencia;
  for (std::size_t i = desde + 1; i < hasta; ++i) {
    sql += QLatin1String(", ");
    // Keeps the opening parenthesis: in "INSERT INTO t (a) VALUES (1)" corte is 17, kValores has 9
    // characters, so the copy starts at 25 and appends "(1)".
    sql += QStringView(pendientes_[i].sentencia).mid(pendientes_[i].corte + kValores.size() - 1);
  }
  return sql;
}

bool LoteInserciones::enviarGrupo(std::size_t desde, std::size_t hasta) {
  return ed_.ExecuteSQL(grupo(desde, hasta)) || fallaGrupo(pendientes_, desde, hasta);
}

// The server undid the whole statement; a transaction lost with it cannot
// take the rows again.
bool LoteInserciones::fallaGrupo(const Pendientes& p, std::size_t desde, std::size_t hasta) {
  if (EsConexionPerdida(ed_.LastErrorNumber()) || ed_.TransaccionPerdida()) {
    // The answer is ignored, as the batch stops here either way.
    fallo_(p[desde].fila);
    return false;
  }
  return enviarSolas(p, desde, hasta);
}

}  // namespace zbt::ado
