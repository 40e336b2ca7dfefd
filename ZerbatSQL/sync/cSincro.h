#pragma once
// The exchange between the master installation and one of its nodes, and the
// remote requests the node's users leave. One object per synchronisation
// window: the master's data environment is the session's (EDMASTER), the
// node's is an environment of the object's own (EDNodo), opened on the chosen
// node's IP_Nodo and database with the session's account and port.
//
// A run (BuscarCambios) sends, table by table in the order of sincrobd, the
// rows of the origin side whose Sinc is 'N' or 'M' to the destination side,
// and marks each one sent at its origin ('Z', which the table's trigger keeps
// as 'S', with IdSinc = its key). Values travel by their exact type through
// the one literal module; table and key names are checked against both
// schemas before they enter a statement. A changed row that finds no row of
// its IdSinc at the destination stays unmarked and is reported
// (NoEncontrados) rather than lost.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "ZerbatSQL/sync/SentenciasSincro.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/Recordset.h"
#include "platform/ui/ErrorStep.h"

class QComboBox;
class QPlainTextEdit;
class Sesion;

class cSincro : public QObject {
  Q_OBJECT
 public:
  // The session gives the master's environment, the user, the installation's
  // kind and BD_ORIGEN.
  explicit cSincro(std::shared_ptr<Sesion> sesion, QObject* parent = nullptr);
  ~cSincro() override;

  QString NomUsuario;
  QString ClaveUsuario;
  bool Cancelar = false;
  bool Procesando = false;
  QString NombreBDNodo;
  // The account and port the node is reached with (the session's, taken from
  // the master's connection when the object is made).
  QString UsuarioBD;
  QString ClaveBD;
  QString PuertoBD;

  zbt::ado::ZbtADO* EDMASTER() const { return edMaster_; }
  void setEDMASTER(zbt::ado::ZbtADO* ed);
  zbt::ado::ZbtADO& EDNodo() { return edNodo_; }

  // The nodes (rows of puestos whose IP_Nodo is not 'LOCAL'), read on the
  // master; their names fill cmb (when given), the first one selected.
  void ListarNodos(QComboBox* cmb = nullptr);
  QStringList NombresNodos() const;

  // One run of the exchange with the node at position IdxNodo (from 0).
  void BuscarCambios(const QString& OpcionOD, int IdxNodo);
  // Changed rows of the last run that found no row of their IdSinc at the
  // destination, as "tabla: llave"; they stay unmarked.
  QStringList NoEncontrados;

  // The open requests of the node at IdxNodo into an in-memory list.
  bool AbrirRV(int IdxNodo);
  zbt::recordset::RecordsetPtr rss() const { return RsVSok ? RsVS : nullptr; }
  // 0 first, 1 previous, 2 next, 3 last; TxtB shows the current request.
  void mRsVS(int Index, QPlainTextEdit* TxtB = nullptr);
  // Carries out the current request on the node and on the master.
  void EjecutarSolicitud(QPlainTextEdit* TxtB = nullptr);
  // The text a request is shown with.
  static QString TextoSolicitud(const zbt::recordset::Recordset& rs);

  zbt::recordset::RecordsetPtr RsVS;
  bool RsVSok = false;

 signals:
  void InicioGrupo(const QString& NombreGrupo, long TotalReg);
  void ItemGrupo(long NumReg);
  void FinalGrupo(long TotalReg);
  void MovRsVS();
  void MsgStatus(const QString& Msg);

 private:
  // How a row ends: the next row; Marcar, written and to be marked at its
  // origin; the table left; the whole run ended.
  enum class Fin { Siguiente, Marcar, TerminarTabla, TerminarCorrida };

  bool ConectarNodo(int IdxNodo);
  QString NombreNodo(int IdxNodo) const;
  void Estado(const QString& texto);
  bool PrepararTabla(zbt::recordset::Recordset& cfg, TablaSincro& t);
  void SincOD(const TablaSincro& t, zbt::recordset::Recordset& RsO, zbt::ado::ZbtADO& EDO, zbt::ado::ZbtADO& EDD);
  Fin EnviarFila(const TablaSincro& t, zbt::recordset::Recordset& RsO, zbt::ado::ZbtADO& EDO, zbt::ado::ZbtADO& EDD,
                 long pos);
  Fin Escribir(const TablaSincro& t, zbt::recordset::Recordset& RsO, zbt::ado::ZbtADO& EDD, const QString& sql);
  bool MarcarOrigen(const TablaSincro& t, zbt::recordset::Recordset& RsO, zbt::ado::ZbtADO& EDO);
  zbt::ui::StepResult PasoFila(const QString& sql, const std::function<void()>& paso);
  void AvisarNoEncontrados();
  QStringList SentenciasSolicitud(const QString& accion, QString& motivo);
  bool CorrerSolicitud(const QStringList& sentencias, const QString& usuarioAut);
  void MostrarActual(QPlainTextEdit* TxtB);

  std::shared_ptr<Sesion> sesion_;
  zbt::ado::ZbtADO* edMaster_ = nullptr;
  zbt::ado::ZbtADO edNodo_;
  zbt::ado::ConexionPtr bdNodo_;
  zbt::recordset::RecordsetPtr rsNodos_;
};
