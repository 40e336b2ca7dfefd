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
  bool Vacio() const { return pendientes_.empty(); }

 private:
  struct Pendiente {
    QString sentencia;
    int fila;
    qsizetype corte;  // where " VALUES (" begins; -1 for other statements
  };
  bool enviarSolas(std::size_t desde, std::size_t hasta);
  bool enviarGrupo(std::size_t desde, std::size_t hasta);

  ZbtADO& ed_;
  Fallo fallo_;
  int maxFilas_;
  qsizetype maxBytes_;
  qsizetype bytes_ = 0;
  std::vector<Pendiente> pendientes_;
};

}  // namespace zbt::ado
