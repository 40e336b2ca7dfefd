#pragma once
// One field definition of a form section: what the field shows, how it is laid
// out, how its value is made, looked up and saved, and, while a record is
// edited, its previous and current value.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>

#include "libs/ZbtAdoDB/ValoresCampo.h"

namespace zbt::app {

class cCampo {
 public:
  QString Key;
  int16_t Index = 0;          // IndexC: position in the section and in its data set
  QString Nombre;             // NomCampo
  QString Titulo;
  QString MensajeBE;          // status-bar help text
  QString PosCol;             // the position text as written (see Posicion)
  QString Ajuste;
  uint8_t Fila = 0;
  float PorcentPosX = -1;     // -1: not given
  float PorcentAncho = -1;
  int16_t AnchoCampo = 0;     // twips; 0 hides the field
  int16_t AnchoTitulo = 0;
  int16_t AnchoDesc = 0;
  int32_t Alto = 0;
  QString Formato;
  int16_t Alineacion = 0;     // field box: 0 left, 1 right, 2 centre
  int16_t AlineacionGrid = 0; // grid cell alignment code
  QString Estilo;
  bool FontBold = false;
  QString Formula;
  QString Mascara;
  int16_t LargoMin = 0;
  int16_t LargoMax = 0;
  QVariant ValorRecordar;
  QString ValorPred;
  QString VariableVP;         // the session value the default came from
  QString FormOrigen;
  QString TablaAct;           // table the value is saved to
  QString CampoAct;           // column of that table
  QString Origen;
  QString FormaGenerar;
  QString TipoOri;            // kind of the lookup source
  QString SqlEL;
  QString SqlGL;
  uint8_t SqlColDep = 0;
  uint8_t SqlColRet = 0;
  QString AnchoCols;
  uint8_t CantCampos = 0;
  bool Forzarlista = false;
  int32_t TipoEnum = 0;       // ZbtRutinas::MyTipo of the type
  // The type, read once when the definition is read (setTipo): what the
  // code asks instead of comparing the type's word.
  ado::TipoValor Clase = ado::TipoValor::Otro;
  int32_t TipoAdo = 0;
  QString SepTD;              // quote of the value in SQL ("'" or "")
  QString AccionENTER;
  QString TD;

  // Written once: later writes are ignored.
  const QString& ID() const { return id_; }
  void setID(const QString& v);
  int16_t IndexCmp() const { return indexCmp_; }
  void setIndexCmp(int16_t v);

  // "Ajuste:Fila:PosX-Ancho" ("N:1:1-30"); a blank text changes nothing. A row
  // outside 0 to 255 raises.
  const QString& Posicion() const { return PosCol; }
  void setPosicion(const QString& texto);

  // Stored in upper case; sets SepTD and Clase.
  const QString& Tipo() const { return vTipo_; }
  void setTipo(const QString& tipo);

  // Starts an edit: the previous value is the default, nothing modified yet.
  void Inicializar();
  const QVariant& ValorAnterior() const { return valorAnterior_; }
  void setValorAnterior(const QVariant& v) { valorAnterior_ = v; }
  const QVariant& ValorActual() const { return valorActual_; }
  // Marks the field modified.
  void setValorActual(const QVariant& v);
  // Loads a stored value without marking the field modified.
  void cargarValor(const QVariant& v);
  bool FueModificado() const { return fueModificado_; }
  void setFueModificado(bool v) { fueModificado_ = v; }
  // The current value as the literal a section's statement writes (the
  // lines' rule, libs/ZbtAdoDB/ValoresCampo.h); nothing when it does not
  // read as the field's type.
  std::optional<QString> Literal() const;

 private:
  QString id_;
  bool idFijo_ = false;
  int16_t indexCmp_ = 0;
  bool indexCmpFijo_ = false;
  QString vTipo_;
  QVariant valorAnterior_;
  QVariant valorActual_;
  bool fueModificado_ = false;
};

using cCampoPtr = std::shared_ptr<cCampo>;

// The collection of the query views names its field definitions so.
using ZbtCampoSL = cCampo;

// Alignment rule of both loaders: A is the alignment as stored (9 or none:
// general, by the type code).
void aplicarAlineacion(cCampo& c, int A, bool general);
// Default-value rule of both loaders: an empty default by type, "@" session values.
void aplicarValorPred(cCampo& c);

}  // namespace zbt::app
