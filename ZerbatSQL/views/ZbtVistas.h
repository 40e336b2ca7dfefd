#pragma once
// The catalogue of named query views. IdSql gives the view of an identifier,
// read on first use from the program's resources (type "VISTAS"), from the
// definitions table the version block names, or from the older table
// "vistas", parsed in memory and kept until the program ends. Parameters
// named after session keywords take the session's values; GenerarSQL asks
// the rest in the parameter dialog and produces the final SQL; ABRIR opens it.
// The catalogue keeps only definitions: every call names the data environment
// it reads and runs on (the session's fmED, or a window's own), so one
// catalogue serves several connections and none is re-pointed between them.
#include <QString>
#include <optional>
#include <vector>

#include "ZerbatSQL/data/SqlVistas.h"
#include "ZerbatSQL/views/ZbtVista.h"

namespace zbt::ado {
class ZbtADO;
}

class ZbtVistas {
 public:
  QString SQL;  // emptied whenever generation fails
  bool TieneParametros = false;
  QString IDRS1;  // the value of parameters named IDRS1
  // True when the last IdSql found nothing or the last GenerarSQL ended
  // because the user cancelled the dialog.
  bool Cancelado = false;
  std::shared_ptr<zbt::basic::ZbtParametros> Parametros;

  // Tipo "VISTA" for every caller; "VISTABD" reads the older table only.
  // Definitions not among the resources are read through ed.
  ZbtVistaPtr IdSql(zbt::ado::ZbtADO& ed, const QString& IdVista, const QString& Tipo = QStringLiteral("VISTA"));
  ZbtVistaPtr VistaEnCol(const QString& IdVista) const;
  // True when V.StrSQL holds the final SQL; without a usable view, V becomes
  // a new empty one.
  // The before-open statements run on ed.
  bool GenerarSQL(zbt::ado::ZbtADO& ed, ZbtVistaPtr& V);
  // True when V.Rs1 is open on the view's final SQL.
  bool ABRIR(zbt::ado::ZbtADO& ed, ZbtVistaPtr& V);

  // A definition text into the view ([GENERAL], [BEFOREOPEN], [STRSQL],
  // [COMENTARIOS], [CAMPOS]).
  static void CargarTexto(ZbtVista& V, const QString& texto);
  // The same from a definition file; an empty name does nothing.
  static void CargarResBD(ZbtVista& V, const QString& FileName);
  // The values of the catalogue's own Parametros into a text.
  QString ReemplazarParametros(const QString& texto, bool Errores = false) const;

 private:
  bool Cargar(zbt::ado::ZbtADO& ed, ZbtVista& v, const QString& Tipo);
  bool CargarTablaVieja(zbt::ado::ZbtADO& ed, ZbtVista& v);
  void PrimeraPasada(zbt::ado::ZbtADO& ed, ZbtVista& v);
  void Reusar(zbt::ado::ZbtADO& ed, ZbtVista& v);
  bool CorrerBeforeOpen(zbt::ado::ZbtADO& ed, ZbtVista& v);

  std::vector<ZbtVistaPtr> cargadas_;
  bool vistaLista_ = false;
  bool hayParametros_ = false;
};

// The session's catalogue (kept in the session, created on first use).
ZbtVistas& VistasApp();

// The final SQL of a named view through the session's catalogue, on the data
// environment the caller names (the view generator the start-up installs for
// the procedures below the views area, SqlVistas.h).
std::optional<QString> SqlDeVistaDelCatalogo(zbt::ado::ZbtADO& ed, const PeticionVista& peticion);
