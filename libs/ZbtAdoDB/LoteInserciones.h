#pragma once
// Statements written in order, with the INSERTs of one table and one column
// list that follow each other sent as a single multi-row INSERT. A bulk
// import spends most of its time on round trips, not on the server's work;
// this keeps the order of the writes and the answer per row: a multi-row
// INSERT that fails is undone whole by the server (a statement is atomic)
// and its rows are sent again one by one, so the failing row is the one
// named, and the rows before it are written as they would have been alone.
//
//   LoteInserciones lote(ed, [&](int fila) { return preguntar(fila); });
//   lote.Agregar(sentencia, fila);   // false: the caller stops
//   ...
//   if (!lote.Vaciar()) return;      // the rest, before the caller commits
//
// A row of several statements is replayed under a nested guard (a savepoint
// inside the caller's transaction), so a row that fails is undone whole
// before Fallo is asked.
//
// Fallo receives the row of a statement that failed on its own, with the
// environment's last error still set; it answers True to go on with the
// rest. A lost connection or a lost transaction stops the replay: Fallo is
// told of the first row and nothing more is sent.
//
// Adelantar sends what is queued without waiting for the last multi-row
// INSERT: the server writes it while the caller prepares its next rows, and
// the next Agregar that sends, or Vaciar, takes its answer first (replaying
// it row by row on a failure, as above). Until then nothing else may run on
// the environment: a caller that reads what the rows wrote calls Vaciar
// first.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zbt::ado {

class ZbtADO;

class LoteInserciones {
 public:
  using Fallo = std::function<bool(int fila)>;
  LoteInserciones(ZbtADO& ed, Fallo fallo, int maxFilas = 500, qsizetype maxBytes = 1 << 20);

  // Queues a statement of the given row; sends the queue when it is full.
  bool Agregar(const QString& sentencia, int fila);
  // Sends everything queued. False when Fallo said to stop.
  bool Vaciar();
  // Sends everything queued, the last multi-row INSERT without waiting.
  bool Adelantar();
  // Takes the answer of the rows on their way, sending nothing queued.
  bool Recibir() { return recibir(); }
  bool Vacio() const { return pendientes_.empty() && enviadas_.empty(); }

 private:
  struct Pendiente {
    QString sentencia;
    int fila;
    qsizetype corte;  // where " VALUES (" begins; -1 for other statements
  };
  using Pendientes = std::vector<Pendiente>;
  bool enviar(bool adelantarUltimo);
  bool recibir();
  bool enviarSolas(const Pendientes& p, std::size_t desde, std::size_t hasta);
  bool enviarGrupo(std::size_t desde, std::size_t hasta);
  bool fallaGrupo(const Pendientes& p, std::size_t desde, std::size_t hasta);
  QString grupo(std::size_t desde, std::size_t hasta) const;

  ZbtADO& ed_;
  Fallo fallo_;
  int maxFilas_;
  qsizetype maxBytes_;
  qsizetype bytes_ = 0;
  Pendientes pendientes_;
  // The multi-row INSERT on its way, kept for its replay.
  Pendientes enviadas_;
};

}  // namespace zbt::ado
