#pragma once
// ZbtADO, the data environment: one MariaDB connection and every database
// operation the program runs on it. Failures never raise: a member answers
// False, an empty value or "" and keeps LastErrorNumber (see ErroresADO.h),
// LastErrorDesc and LastErrorSQL; every operation clears them first.
//
// Statements run without freezing the windows (EjecucionSinBloqueo.h); around
// each one BeforeExecute and AfterExecute are raised, always in pairs, also
// when it fails. Session variables set with SET stay on the connection and
// are set again when it is reopened.
//
// Numbering: TablaConsec draws named counters on a connection of its own that
// commits at once, so a long transaction never holds other workstations; a
// number it gives is used up even when the caller's work is rolled back.
// NuevoComprobante draws legal document numbers inside the caller's
// transaction: the counter row stays locked until commit, and a rollback
// gives the number back, so numbers have no gap. ConsecReservado hands out
// internal numbers from a block drawn ahead, so most of them cost no
// statement at all.
#include "libs/ZbtAdoDB/Conexion.h"
#include "libs/ZbtAdoDB/EjecucionSinBloqueo.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/GuionSQL.h"
#include "platform/recordset/Recordset.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTime>
#include <QVariant>

#include <functional>
#include <memory>

namespace zbt::ado {

class ZbtFuente;
class ZbtRSs;

// Database kinds of AbrirCN: 1 a Jet file (not served by this environment),
// 2 MySQL 3.5, 3 MySQL 5; both MySQL kinds reach MariaDB the same way.
enum TipoBaseDatos { kArchivoJet = 1, kMySQL35 = 2, kMySQL50 = 3 };

class ZbtADO : public QObject {
  Q_OBJECT
 public:
  explicit ZbtADO(QObject* parent = nullptr);
  ~ZbtADO() override;

  // --- connection -------------------------------------------------------
  // Opens the environment's connection (closing the one it had) and hands it
  // back in CONN. An empty Nombre_BD opens the bare server.
  bool AbrirCN(ConexionPtr& CONN, int TipoBD, const QString& RutaBD, const QString& Nombre_BD,
               const QString& Usuario, const QString& Clave, const QString& Puerto = QStringLiteral("3306"));
  // A connection opened ahead: AbrirAdelantada starts opening it with
  // AbrirCN's parameters on a worker thread and returns at once, so the
  // caller works meanwhile (a window makes its widgets); AbrirCN with it
  // later takes it into the environment exactly as AbrirCN would have opened
  // it (the same errors, CONN, session values), waiting for what is left.
  // One taking per opening; an opening never taken is closed when let go.
  // PrimeraLectura, when given, is read on the worker once the connection
  // is open, and the environment that takes the opening holds it as a read
  // sent ahead (EnviarRS): RecibirRS answers it as OpenRS would have then.
  class Apertura;
  static std::shared_ptr<Apertura> AbrirAdelantada(int TipoBD, const QString& RutaBD, const QString& Nombre_BD,
                                                   const QString& Usuario, const QString& Clave,
                                                   const QString& Puerto = QStringLiteral("3306"),
                                                   const QString& PrimeraLectura = {});
  bool AbrirCN(ConexionPtr& CONN, Apertura& apertura);
  void CerrarCN();
  // True at once when the connection answers; otherwise asks the user
  // whether to reconnect and reopens it with the same settings, the database
  // in use and the session's SET statements.
  bool ReAbrirCN();
  // Refreshes the connection number, database and server clock; False when
  // the connection is lost.
  bool VariablesEntorno();
  // The connection as far as the environment knows, asking nothing of the
  // server: open, or closed (never opened, closed, or a reopening that
  // failed). A connection a statement found gone is still open here: a read
  // opens it again by itself, and ReAbrirCN offers it for the rest.
  bool Conectado() const;
  // A closed connection opened again quietly, with the same settings, the
  // database in use and the session's SET statements, as every statement
  // does by itself before it is sent; never while a transaction is open (or
  // was lost with the connection): the rest of its work would then run
  // without what it held; nor after CerrarCN. True when the connection is
  // open.
  bool Reconectar();
  // The connection asked whether it answers (one round trip): one that does
  // not, the server gone or started again since it was last used, is opened
  // again quietly as Reconectar opens a closed one, outside a transaction.
  // Asks the user nothing; true when the connection answers now.
  bool RespondeOReconecta();
  ConexionPtr CN() const { return cn_; }

  // --- statements -------------------------------------------------------
  // One statement (CR LF between lines allowed; CALL results are drained).
  // NumRA receives the rows affected (rows matched for UPDATE). A failing
  // statement that carries /*IGNOREERROR*/ as a comment of its code (never
  // inside a value: LexicoSQL.h) answers True with error 99.
  bool ExecuteSQL(const QString& StrSQL, long& NumRA, const QString& TipoSentencia = {});
  bool ExecuteSQL(const QString& StrSQL);

  // The CampoRet column of the first row of Tabla whose CampoLlave equals
  // ValorLlave; Tabla may be a whole SELECT (with CampoLlave empty it runs as
  // given; with a key it is wrapped as a derived table). Sep "'" writes the
  // key as a quoted text value (through the quoting helper: pass it raw),
  // Sep "" as a number. StrBloqueo is appended to the statement (for
  // example " FOR UPDATE"). Default when the key is empty, there is no row or
  // the value is Null; the text "ERROR" when the statement fails (a missing
  // column among others).
  QVariant ObtenerDato(const QString& Tabla, const QString& CampoLlave, const QString& ValorLlave,
                       const QString& CampoRet, const QString& Sep, const QVariant& Default,
                       const QString& StrBloqueo = {});
  // The server's value of "SELECT (StrFormula) As Resp"; invalid on failure.
  QVariant Formula(const QString& StrFormula);
  // Rows of a statement read whole (short look-ups); false on failure.
  bool LeerFilas(const QString& StrSQL, FilasLeidas& filas);
  // The rows of a statement handed to the reader as they arrive, none kept
  // (dumps and backups of whole tables). Never run again after a lost
  // connection: the reader has taken rows already, and a reconnection
  // would leave the caller's snapshot.
  bool RecorrerFilas(const QString& StrSQL, const LectorResultado& lector);

  // --- recordsets -------------------------------------------------------
  // A fully fetched recordset over the statement's rows, positioned on the
  // first, with an exact RecordCount and ADO type codes; nullptr when the
  // statement fails. LockType 1 is read-only; 2 and 3 write each Update to
  // the base table by key at once; 4 keeps changes until UpdateBatch, which
  // writes them in one transaction (or inside the caller's). CursorType and
  // Disconnected are kept for the callers' sake: every recordset is static
  // and complete. ReconectarAut reopens a lost connection outside a
  // transaction and runs the statement again.
  recordset::RecordsetPtr OpenRS(const QString& SQL, int LockType = 1, int CursorType = 3, bool Disconnected = false,
                                 bool ReconectarAut = true);
  // A read sent ahead: EnviarRS sends a statement and returns at once, so the
  // server computes and ships its rows while the caller does other work;
  // RecibirRS reads them later into the recordset OpenRS would have given,
  // with OpenRS's errors, events and reconnection, all at the read (EnviarRS
  // never fails and leaves the last error alone). One at a time, and nothing
  // else should run on this environment in between: a statement that does
  // first reads the sent one to its end, which RecibirRS then answers. A
  // read never received is read to its end and dropped by DescartarRS, the
  // next EnviarRS or the environment's end.
  void EnviarRS(const QString& SQL);
  recordset::RecordsetPtr RecibirRS(int LockType = 1, int CursorType = 3);
  void DescartarRS();
  // The statement sent ahead and not yet received ("" when none), so a
  // caller about to run it receives it instead.
  QString EnviadaSinRecibir() const;
  // A write sent ahead, on the same terms: EnviarSQL sends a statement that
  // gives no rows and returns at once, so the server does it while the
  // caller prepares the next; RecibirSQL answers later what ExecuteSQL would
  // have, with its errors and events at the answer (never reconnecting).
  // The two share one slot with the read: sending one drops the other.
  void EnviarSQL(const QString& SQL);
  bool RecibirSQL();
  // The rows a statement gives (SHOW ..., CALL ...), read-only; NumRA their count.
  recordset::RecordsetPtr ExecuteRS(const QString& StrSQL, long& NumRA, const QString& TipoSentencia = {});

  // --- export -----------------------------------------------------------
  // Writes the recordset's rows (or, with a group, one sheet per entry of the
  // group under the entry's name) into a new workbook the user names in the
  // save dialog: column names in the first row, one row per record. With
  // AbrirExcel the workbook is then opened with its program. False when the
  // user cancels (nothing said) or the file cannot be written (the user is
  // told; LastErrorNumber 300).
  bool ExportarExcel(const recordset::RecordsetPtr& rst, bool AbrirExcel, const QString& NombreTabla,
                     const ZbtRSs* RsGrp = nullptr);

  // --- transactions -----------------------------------------------------
  // BEGIN answers False while a transaction is open (and says so to the
  // user); COMMIT without one says "No hay una transaccion iniciada".
  // Saves of several statements use the guard of TransaccionADO.h instead.
  // The transaction is open once the server took the BEGIN: a BEGIN that
  // finds the connection lost (the server started again meanwhile) opens it
  // again quietly, with the session's SETs, and is sent again, since
  // nothing of the transaction has run yet.
  //
  // A deadlock (EsBloqueoMutuo) throws the whole transaction away on the
  // server, which then quietly opens a new one for whatever comes next. So
  // the environment keeps the transaction as lost: it stays "iniciada",
  // every later statement is refused with the deadlock's number without
  // reaching the server, COMMIT answers False (and ends it), and only
  // ROLLBACK clears it. Nothing of a half-lost save can be committed.
  bool BEGIN();
  bool COMMIT();
  bool ROLLBACK();
  bool TransaccionIniciada() const;
  bool TransaccionPerdida() const { return transaccionPerdida_; }
  // The connection went while a transaction was open on it: the server threw
  // the transaction away, and every statement is refused until ROLLBACK ends
  // it or ReAbrirCN opens the connection again. While a guard or script run
  // that held it is still open, a BEGIN is refused too (a nested one that
  // finds no transaction would otherwise commit on its own); once none is,
  // a BEGIN ends it and starts anew.
  bool TransaccionCortada() const { return cortadaEnTransaccion_; }

  // --- named locks --------------------------------------------------------
  // A named lock (GET_LOCK) lives with the server session that took it: a
  // connection opened again has none. So the environment knows the locks
  // its session holds, and while one is held a lost connection is not
  // opened again quietly: every statement after the loss is refused with
  // MensajeCerrojoPerdido (a lost-connection number) until the owner lets go
  // of every lock it took. A flow that took a lock, asked a question and
  // then writes stops there instead of writing without its lock, which
  // another workstation may hold meanwhile. NombreSQL is the lock's name as
  // an SQL expression; TomarCerrojo waits up to Segundos and answers whether
  // the lock is held; SoltarCerrojo sends nothing once the loss took it.
  bool TomarCerrojo(const QString& NombreSQL, int Segundos);
  void SoltarCerrojo(const QString& NombreSQL);
  bool CerrojoPerdido() const { return cerrojoPerdido_; }

  // --- numbering --------------------------------------------------------
  long TablaConsec(const QString& NombreTabla);
  // Cantidad numbers of the counter in one draw: answers the first of them
  // (0 on failure); every one of them is used up, as a single draw is.
  long TablaConsec(const QString& NombreTabla, long Cantidad);
  // One number of an internal counter (line and voucher numbers) from this
  // environment's own reserve, which draws kBloqueReserva numbers at once
  // when it runs out (0 on failure). The numbers are distinct across
  // workstations but not given in the order of use between them, and what is
  // left of a reserve when the environment closes is never used.
  long ConsecReservado(const QString& NombreTabla);
  static constexpr long kBloqueReserva = 32;
  bool NuevoDoc(const QString& Tercero, QString& IdDoc, const QString& Tabla, const QString& Prefijo);
  // NuevoDoc for a number of the "Documentos" counter drawn beforehand (a
  // block of them from TablaConsec): only the row of documentos is written.
  bool RegistrarDoc(long Numero, const QString& Tercero, QString& IdDoc, const QString& Tabla, const QString& Prefijo);
  QString NuevoComprobante(ZbtFuente* CMPBT, int IdSuc, int IdCaja, QString& MsgError);

  // --- schema -----------------------------------------------------------
  bool ExisteBD(const QString& NombreBD);
  bool ExisteTabla(const QString& NombreTabla);
  bool ExisteCampo(const QString& NomTabla, const QString& NomCampo);
  void AddNombreTabla(const QString& NombreTabla);
  // True when the month MES (four digits) is closed in table meses.
  bool DependenciaMes(const QString& Tabla, const QString& MES, QString& CodigoBloqueo,
                      QString& DescripcionBloqueo);

  // --- scripts (see GuionSQL.h for the text's conventions) ---------------
  // Reads FileName when StrScript is empty; AddScript runs last. TodoOnada:
  // all or nothing (a transaction of its own, or a savepoint inside the
  // caller's). Desglosar appends each statement run with its rows affected to
  // the report. TablaTemporal makes the script work on a temporary copy of
  // that table. pasoApaso, RsScript and Resultado are accepted for the
  // callers' sake and not used. FinalizadoOk: every statement ran (and was
  // committed).
  QString ExecuteScript(const QString& FileName, const QString& StrScript, bool& FinalizadoOk,
                        bool TodoOnada = true, const QString& AddScript = {}, bool pasoApaso = false,
                        bool Desglosar = false, const recordset::RecordsetPtr& RsScript = nullptr,
                        const QString& TablaTemporal = {}, const QString& Resultado = {});
  // Statements already cut, run as ExecuteScript runs them, with the same
  // report. A script with parameters is cut from its text before the values
  // go in and then run through here: a value never becomes a statement.
  QString EjecutarSentencias(const std::vector<SentenciaGuion>& sentencias, bool& FinalizadoOk,
                             bool TodoOnada = true, bool Desglosar = false);

  // --- session values ---------------------------------------------------
  QString ConectionID() const { return conexionId_; }
  QDate FechaServer();
  QTime HoraServer();
  QString BaseDatosActiva() const { return baseDatos_; }
  QString DireccionIP() const;
  void setZbtUsuario(const QString& usuario) { usuario_ = usuario; }
  QString ZbtUsuario() const { return usuario_; }
  // The log the environment writes its failures to.
  void setLOGX(std::function<void(const QString&)> registrar) { log_ = std::move(registrar); }

  long LastErrorNumber() const { return errorNumero_; }
  QString LastErrorDesc() const { return errorDesc_; }
  QString LastErrorSQL() const { return errorSQL_; }

  // The library's own messages to the user.
  static QString MensajeTransaccionAbierta();
  static QString MensajeSinTransaccion();
  static QString PreguntaReconectar();
  static QString MensajeCortadaEnTransaccion();
  static QString MensajeTransaccionPerdida();
  static QString MensajeCerrojoPerdido();

 signals:
  void BeforeExecute(const QDateTime& HoraInicio, const QString& Hilo);
  void AfterExecute(const QDateTime& HoraFin, const QTime& Duracion, const QString& Hilo);
  void Reconexion(zbt::ado::ConexionPtr CONEX);
  // Queued: raised when the event loop next turns after the loss.
  void ConexionOut(zbt::ado::ConexionPtr CONN);
  void ProgresoTarea(const QString& Mensaje);

 protected:
  friend class ZbtFuente;
  friend class EscritorADO;
  friend class TransaccionADO;
  // Runs one statement on a connection with the events, the worker and the
  // error bookkeeping; the heart of every member.
  // primera, when given, takes the first run's answer instead of running
  // the statement (a read sent ahead); a second run after a reconnection
  // runs it.
  using PrimeraCorrida = std::function<ResultadoSQL(const EsperaServidor&)>;
  bool Correr(Conexion& conexion, const QString& sql, const QString& hilo, const LectorResultado& lector,
              ResultadoSQL* salida, bool reconectarAut, const PrimeraCorrida& primera = {});
  void LimpiarError();
  void FijarError(long numero, const QString& desc, const QString& sql);
  bool ExigirConexion(const QString& sql);
  Conexion* ConexionContadores();

 private:
  bool ReabrirSinPreguntar();
  bool ReabribleSinPreguntar() const;
  // One round trip on the open connection: whether the server answers.
  bool Responde();
  bool TomarApertura(ConexionPtr& CONN, Apertura& apertura);
  struct Llenado;
  struct LecturaEnviada;
  static std::shared_ptr<LecturaEnviada> NuevaLectura(const QString& sql);
  // On the worker of an opening: the read sent and read to its end on the
  // connection just opened.
  static void LeerAlAbrir(LecturaEnviada& lectura, const ConexionPtr& cn);
  bool Llenar(recordset::Recordset& rs, const QString& sql, const QString& hilo, bool reconectarAut, bool enEsteHilo);
  recordset::RecordsetPtr Abierto(const recordset::RecordsetPtr& rs, const QString& SQL, int LockType, int CursorType);
  void ActualizarTransaccion();
  void AvisarConexionPerdida();
  bool EjecutarGuion(const QString& texto, bool todoOnada, QString& informe, bool& ddlConfirmado);

  ConexionPtr cn_;
  ConexionPtr contadores_;
  EjecucionSinBloqueo ejecucion_;
  bool transaccion_ = false;
  bool transaccionPerdida_ = false;  // a deadlock took it; see the transactions above
  // The connection went while a transaction was open: until ROLLBACK (or
  // the connection opened anew, or a BEGIN once no guard holds the lost
  // transaction) every statement is refused with 180 instead of
  // reconnecting, so no part of the save runs alone.
  bool cortadaEnTransaccion_ = false;
  // The guards (TransaccionADO) and all-or-nothing script runs open now,
  // nested ones included: while one is, a lost transaction is still its.
  int guardas_ = 0;
  // The named locks the session holds, and whether the connection went
  // while one was held (see TomarCerrojo).
  QSet<QString> cerrojos_;
  bool cerrojoPerdido_ = false;
  // CerrarCN closed the connection: only AbrirCN or ReAbrirCN open it again.
  bool cerradaAdrede_ = false;
  int puntosGuardado_ = 0;           // savepoints of nested guards, for unique names
  bool directo_ = false;
  bool avisarPerdida_ = true;  // run on the calling thread (a recordset's requery)
  QString conexionId_;
  QString baseDatos_;
  QDate fechaServer_;
  QTime horaServer_;
  QString usuario_;
  std::function<void(const QString&)> log_;
  QSet<QString> tablasConocidas_;
  // The counters' reserves, by counter, for the database they were drawn in.
  struct Reserva {
    QString base;
    long siguiente = 0;
    long restantes = 0;
  };
  QHash<QString, Reserva> reservas_;
  std::shared_ptr<LecturaEnviada> enviada_;
  long errorNumero_ = 0;
  QString errorDesc_;
  QString errorSQL_;
};

}  // namespace zbt::ado
