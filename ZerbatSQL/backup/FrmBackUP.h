#pragma once
// The backup window "BackUP": the page "BackUP" writes a backup folder of
// the company database (ZbtBackUP.h) and compresses it into a ZIP archive
// where the user asks; the folder stays beside it unless "Borrar Archivos"
// is ticked (it starts unticked: the restore reads the folder);
// the page "Restore" restores a backup folder from its script text
// (ZbtRestore.h). The opener sets FileNameBD and Accion ("RESTAURAR" shows
// only the restore page, anything else only the backup page); the backup
// dialog of "Copia de Seguridad..." is this window on its backup page, given
// the program folder as RutaAppAT.
//
// Both classes report progress in the stage protocol ("#000¬" stage,
// "#001¬" count, "#002¬" item¬text), which each page shows on its labels
// and bar. The buttons are disabled while a backup or a restore runs.
#include <QDateTime>
#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/shell/ComandosMenu.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class ZbtBackUP;
class ZbtRestore;

// The labels and bar one page shows its progress on.
struct ProgresoPagina {
  QLabel* Etapa = nullptr;
  QLabel* Objeto = nullptr;
  QProgressBar* Barra = nullptr;
  QLabel* Status = nullptr;
};
// Shows one progress message on a page.
void MostrarProgreso(const QString& Msg, const ProgresoPagina& pagina);

class FrmBackUP : public QDialog, public VentanaDeSesion {
  Q_OBJECT
  Q_PROPERTY(QString FileNameBD MEMBER FileNameBD)
  Q_PROPERTY(QString NombreBaseDatos MEMBER FileNameBD)
  Q_PROPERTY(QString Accion READ Accion WRITE setAccion)
  Q_PROPERTY(QString RutaAppAT MEMBER RutaAppAT)
 public:
  explicit FrmBackUP(QWidget* parent = nullptr);
  ~FrmBackUP() override;
  void RecibirContexto(const ContextoVentana& contexto) override;

  QString FileNameBD;
  // The program folder the backups go under; the program's own when empty.
  QString RutaAppAT;
  QString Accion() const { return accion_; }
  void setAccion(const QString& accion);
  // The clock the proposed backup name reads (tests set their own).
  std::function<QDateTime()> Ahora = [] { return QDateTime::currentDateTime(); };

  void cmdAbrir_Click();
  void ChameleonBtn2_Click();  // "Restaurar ..."
  void CmdGenerar_Click();

  QTabWidget* Fichas = nullptr;
  QPushButton* ChameleonBtn1 = nullptr;  // "Cerrar"
  std::array<QCheckBox*, 5> ChkEstructura{};
  QCheckBox* ChkDatos = nullptr;
  QCheckBox* ChkComprimir = nullptr;
  QCheckBox* ChkBorrarArchivos = nullptr;
  ProgresoPagina Progreso1;
  QPushButton* CmdGenerar = nullptr;
  QLineEdit* TxtFileName = nullptr;
  QPushButton* cmdAbrir = nullptr;
  std::array<QCheckBox*, 5> ChkRestoreStru{};
  QCheckBox* ChkRestoreDatos = nullptr;
  QPushButton* ChameleonBtn2 = nullptr;
  ProgresoPagina Progreso2;

 private:
  QWidget* PaginaBackUP();
  QWidget* PaginaRestore();
  QString CarpetaPrograma() const;
  QString ElegirArchivoZip(QString& carpeta, QString& nombre);
  bool Permitido(Guardia guardia) const;
  void Generar();
  void Ocupado(bool si);

  ContextoVentana contexto_;
  QString accion_;
  std::unique_ptr<ZbtBackUP> oBK;
  std::unique_ptr<ZbtRestore> rst;
};
