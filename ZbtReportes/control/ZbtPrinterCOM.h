#pragma once
// The report control: the one entry point of the report library for the
// desktop program, which creates it once on its main window and sets its
// properties by name. Through it the host hands the library its library-wide
// settings and obtains loaded reports that carry a fresh output document.
#include <QDate>
#include <QObject>
#include <QString>
#include <memory>

#include "ZbtReportes/modelo/Campos.h"
#include "ZbtReportes/modelo/Registros.h"
#include "ZbtReportes/modelo/cReporte.h"
#include "ZbtReportes/modelo/cReportes.h"

namespace zbt::report {

class ZbtPrinterCOM : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString FolderRpt READ FolderRpt WRITE setFolderRpt)
  Q_PROPERTY(std::shared_ptr<zbt::report::Registros> RsVariablesPrg READ RsVariablesPrg WRITE setRsVariablesPrg)
  Q_PROPERTY(int IndexEmpresa READ IndexEmpresa WRITE setIndexEmpresa)
  Q_PROPERTY(bool LogoOk READ LogoOk WRITE setLogoOk)
  Q_PROPERTY(bool ModoDepuracion READ ModoDepuracion WRITE setModoDepuracion)
  Q_PROPERTY(QDate FechaSesion READ FechaSesion WRITE setFechaSesion)
  Q_PROPERTY(QString RutaProg READ RutaProg WRITE setRutaProg)
  Q_PROPERTY(int ySup MEMBER ySup)
  Q_PROPERTY(int yInf MEMBER yInf)
  Q_PROPERTY(bool Cancelar MEMBER Cancelar)

 public:
  // Creating a control turns the logo flag and debug mode off for the whole
  // library and starts with an empty report cache.
  explicit ZbtPrinterCOM(QObject* parent = nullptr);
  ~ZbtPrinterCOM() override;

  // ---- public fields
  std::shared_ptr<cReportes> cRpts;
  std::shared_ptr<Registros> rsRep;
  int ySup = 0;
  int yInf = 0;
  bool Cancelar = false;

  // ---- methods
  void NuevoRegistro();
  void AddCmp(const QString& dato, float x, float y, float ancho, const QString& font, float size,
              quint8 alineacion, qint16 maxLineas = 0);
  void Reset();
  // The report named keyRpt, ready to receive output, or null. Outside debug
  // mode any failure gives null silently.
  std::shared_ptr<cReporte> NuevoRpt(const QString& keyRpt, const QString& folderTmp = {}, bool concatenar = false);
  std::shared_ptr<cReporte> ReporteActual() const { return reporteActual_; }
  std::shared_ptr<Campos> CamposRegistro() const { return camposRegistro_; }

  // ---- library-wide settings
  QString FolderRpt() const;
  void setFolderRpt(const QString& carpeta);
  std::shared_ptr<Registros> RsVariablesPrg() const;
  void setRsVariablesPrg(std::shared_ptr<Registros> rs);
  int IndexEmpresa() const;
  void setIndexEmpresa(int indice);
  bool LogoOk() const;
  void setLogoOk(bool on);
  bool ModoDepuracion() const;
  void setModoDepuracion(bool on);
  QDate FechaSesion() const;
  void setFechaSesion(const QDate& fecha);
  QString RutaProg() const;
  // Stores the program folder and makes sure its "PDF" and "Excel" folders
  // exist; the built-in PDF printer writes into that "PDF".
  void setRutaProg(const QString& ruta);

 signals:
  // Declared for the host's sake; the control never raises it.
  void AntesDeEnviarDato(bool& Cancel);

 private:
  std::shared_ptr<cReporte> reporteActual_;
  std::shared_ptr<Campos> camposRegistro_;
};

}  // namespace zbt::report
