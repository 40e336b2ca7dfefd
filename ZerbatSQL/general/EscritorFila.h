#pragma once
// The one row writer of the definition-driven saves. The record toolbar's
// save (one statement per table of the form) and the editable grid's row
// save (one statement for the row) both turn a section's save rows into SQL
// here, so one field is written the same way by either. Each save row names
// a column (Tabla, Campo), where its value comes from (Origen) and how it is
// written (Tipo):
//
// | Origen            | value                                                        |
// |-------------------|--------------------------------------------------------------|
// | INDEX, none, other| the field's value as shown                                   |
// | IDX               | new: NULL; stored: the value as stored                       |
// | SINCRO            | new: 0; stored: the value as stored                          |
// | NUEVOIT           | new: the table's next item number; stored: the value shown   |
// | MES, PERIODO      | the session's working month code, its period                 |
// | PTO, PUESTO       | the workstation                                              |
// | SUCURSAL          | the workstation's branch                                     |
// | FECHAPROG         | the working date                                             |
// | LLAVE             | the value shown (empty: the key the record had); a later     |
// |                   | table of the form takes the first table's key instead        |
// | IDDOCES           | the record's own key (the document it is)                    |
// | RELACION          | the master record's key (a detail row)                       |
// | LLAVECOMB         | the master's key, "-" and the section's second key column    |
//
// LLAVE and IDDOCES rows name the key column an UPDATE finds its row by. The
// column named like the section's child key always takes the master's key.
// A numbered field (FormaGenerar NUEVOCONSEC named NumeroDoc or NumeroComp)
// takes the placeholder {NUMDOC} or {NUMCOM}, written outside every literal,
// for the runner of the batch to number, unless the caller numbers nothing.
//
// The literals are the value rules' (libs/ZbtAdoDB/ValoresCampo.h) under
// the toolbar's rule, ReglaValores::Registro:
//
// | Tipo                    | literal                                                |
// |-------------------------|--------------------------------------------------------|
// | TEXTO, TEXTOSL, TEXTOML | the text, through the one quoting helper               |
// | FECHA                   | 'YYYY/MM/DD' of a day-first date; a text that reads as |
// |                         | no date raises error 13 (the caller decides)           |
// | NUMERO                  | the number typed with either decimal mark, exactly     |
// |                         | ("1e5" too); a text that reads as no number is empty   |
// | LOGICO                  | -1 for a set flag (vb::isFlagSet), else 0, also empty  |
// | PASSWORD                | the digest of the typed text, computed here (the typed |
// |                         | text never travels); a stored digest the field still   |
// |                         | shows unchanged is written back                        |
// | AUTONUMERICO            | never written: the server numbers it                   |
// | any other               | a number as a number, any other text quoted            |
//
// A text longer than its column (FuenteFila::largo) is told by Excedido().
//
// Empty values: Null (a field holding no value) is NULL; an empty text is
// NULL when the field's default says "NULL", '' for a text field, else NULL.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "ZerbatSQL/general/LargoColumnas.h"
#include "libs/ZbtAdoDB/ValoresCampo.h"
#include "platform/recordset/Recordset.h"

namespace zbt::app {
class cCampos;
}

// One save row, with what the writer reads of its field's definition.
struct FilaGuardar {
  QString tabla;  // lower case
  QString campo;  // the column, as written
  int indice = 0;  // IndexC: the field's position
  QString nomCampo;
  QString origen;  // upper case
  QString tipo;    // upper case
  zbt::ado::TipoValor clase = zbt::ado::TipoValor::Otro;  // tipo, read once
  QString formaGenerar;  // upper case
  QString valorPred;
  zbt::ado::TipoValor claseCampo = zbt::ado::TipoValor::Otro;  // the field's own type
};

// What the writer asks of the record or row being written.
struct FuenteFila {
  bool nuevo = false;
  // The field's value as shown: a text box's text, a cell's (Null when empty).
  std::function<QVariant(int indice)> valor;
  // The value as stored, for IDX and SINCRO of a stored record.
  std::function<QVariant(int indice)> guardado;
  // Whether the user changed the field since the record was shown.
  std::function<bool(int indice)> cambiado;
  // The next item number of a table (NUEVOIT); may draw on the database.
  std::function<QString(const QString& tabla)> consecutivo;
  // The session's values.
  QString mes, periodo;
  int puesto = 0, sucursal = 0;
  QDate fechaPrograma;
  // The key the record had when it was read (Null for a new one), the
  // record's own key (IDDOCES), and the master's key of a detail row.
  QVariant llaveAnterior, llaveRegistro, relacion;
  // The section's child key column and its second key column (LLAVECOMB).
  QString claveHija, llaveSec2;
  // False when nobody numbers the statement: numbered fields are written as
  // the value they show.
  bool numerar = true;
  // The grid's way with a number cell that reads as no number (an empty
  // one too; a value an origin brings is not a cell): the column's own DEFAULT (0 for the amounts a line must have,
  // NULL where the column has none), never a NULL a column that refuses it
  // would turn into an error. Without it such a number is NULL.
  bool numeroVacioPorDefecto = false;
  // The room of a text column (nothing: not a text column, or not known).
  // A text that does not fit, or holds a character the column's set cannot,
  // is written all the same and told by Excedido(): the caller refuses the
  // save, so no text is ever cut or stored with "?" in a character's place.
  std::function<std::optional<LargoColumna>(const QString& tabla, const QString& columna)> largo;
  // The room of a number column likewise: a number beyond it, or a typed
  // text that reads as no number, is told by Excedido().
  std::function<std::optional<LimiteNumero>(const QString& tabla, const QString& columna)> numero;
  // The caller's way with a step that fails (a value that reads as no date,
  // a failing look-up): the record toolbar passes it over and the value
  // stays empty; without one the failure reaches the caller.
  std::function<void(const std::function<void()>& paso)> paso;
};

// The first text or number that did not fit its column: its field, column
// and room (a text's characters), or what it passes as words (a number's
// limit, a text's room or the character its column cannot hold).
struct TextoExcedido {
  int indice = -1;
  QString columna;
  qint64 maximo = 0;
  QString limite;

  // The refusal, told by the field's caption.
  QString Aviso(const QString& campo) const {
    return limite.isEmpty() ? AvisoTextoExcedido(campo, maximo) : AvisoNumeroExcedido(campo, limite);
  }
};

class EscritorFila {
 public:
  explicit EscritorFila(FuenteFila fuente) : fuente_(std::move(fuente)) {}

  // The save rows of a field table (the section's rsg or dat_guardar), each
  // with the definition at IndexC + 1 of the section's fields; rows without
  // a column are left out.
  static QList<FilaGuardar> Filas(const zbt::recordset::RecordsetPtr& rs, const zbt::app::cCampos* campos);
  // Whether the row's value is written as the text it is (not a date, a
  // number, a flag or a password the server hashes).
  static bool EsTexto(const FilaGuardar& f);
  // The tables the rows write, in the order they first appear.
  static QStringList Tablas(const QList<FilaGuardar>& filas);

  // The INSERT of table number k (from 1) of the rows; "" when it has no row.
  QString Insertar(const QList<FilaGuardar>& filas, int k);
  // The UPDATE of table k: its changed columns (every column when
  // soloCambiados is false) found by the key column the rows name (or
  // columnaLlave when given) = literalLlave; "" when no column changed or no
  // key column is known (SinLlave() then tells).
  QString Actualizar(const QList<FilaGuardar>& filas, int k, bool soloCambiados, QString columnaLlave,
                     const QString& literalLlave);
  // The literal of one row's value in table k (every value of a table is
  // taken, changed or not, so the key rows leave their marks).
  QString Literal(const FilaGuardar& f, int k);

  // What building leaves behind: the first table's key (IdRS), the key
  // column the last key row named, the numbering parameters ("NUMDOC|i").
  QVariant Llave() const { return llave_; }
  QString ColumnaLlave() const { return columnaLlave_; }
  QStringList Parametros() const { return parametros_; }
  bool SinLlave() const { return sinLlave_; }
  const std::optional<TextoExcedido>& Excedido() const { return excedido_; }
  // The value the second key column took (kept for the next row).
  QString ValorLlaveSec2() const { return valorLlaveSec2_; }
  void setValorLlaveSec2(const QString& v) { valorLlaveSec2_ = v; }

 private:
  QVariant ValorSegunOrigen(const FilaGuardar& f, int k);
  QString LiteralSegunTipo(const FilaGuardar& f, const QVariant& valor) const;
  QString Placeholder(const FilaGuardar& f);
  void MedirTexto(const FilaGuardar& f, const QVariant& valor);
  void MedirNumero(const FilaGuardar& f, const QString& literal);
  void MedirIlegible(const FilaGuardar& f, const QVariant& valor);

  FuenteFila fuente_;
  QVariant llave_;
  QString columnaLlave_;
  QStringList parametros_;
  QString valorLlaveSec2_;
  // Whether the value being written is the one the field or cell shows.
  bool delCampo_ = false;
  bool sinLlave_ = false;
  std::optional<TextoExcedido> excedido_;
};

// The statement texts both savers write.
QString SentenciaInsertar(const QString& tabla, const QStringList& columnas, const QStringList& valores);
QString SentenciaActualizar(const QString& tabla, const QStringList& pares, const QString& columnaLlave,
                            const QString& literalLlave);
