/*
 * Turns a field line or a table row into a field definition by running a fixed list of small steps
 * over one Lectura, then files it under its key. The text path first pairs the values with the
 * header's names and shows that map through valoresFila_ while its steps run; the row path reads
 * the cells directly. Both lists end by registering, so a definition enters the collection only
 * after the other steps have had their turn. items_ holds the definitions in order and indice_
 * maps each lower-case key to a position, so the two must change together.
 */
#include "libs/ZbtApp/ZbtCamposSL.h"

#include "libs/ZbtApp/MensajesApp.h"
#include "libs/ZbtApp/ZbtRutinas.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

namespace zbt::app {

namespace {

// The sign "¬" parts the names of a header and the values of a field line alike.
const QChar kSeparador(0x00AC);

void avisarRepetido(const QString& id) {
  ui::message(mensajes::campoRepetido(id), ui::Buttons::Ok);
}

// The step from 255 raises an overflow instead of wrapping to 0, and the counter keeps its value
// because the error comes before the assignment.
uint8_t masUno(uint8_t contador) {
  if (contador == 255) vb::raiseOverflow();
  return uint8_t(contador + 1);
}

QVariant texto(const QString& s) { return QVariant(s); }

// Column names of the loader in lower case, made once per literal.
const QString& minuscula(const char* columna) {
  // The hash is keyed by the pointer and not by the text, so columna must be a string literal or
  // live as long. Use the returned reference at once, as a later insert may move the entries.
  static QHash<const char*, QString> hechas;
  auto it = hechas.constFind(columna);
  if (it == hechas.constEnd()) it = hechas.insert(columna, QString::fromLatin1(columna).toLower());
  return *it;
}

}  // namespace

cCampoPtr ZbtCamposSL::Item(int posicion) const {
  // Positions count from 1, so 1 gives items_[0], while 0 and Count() + 1 give nullptr.
  if (posicion < 1 || posicion > Count()) return nullptr;
  return items_[size_t(posicion - 1)];
}

cCampoPtr ZbtCamposSL::Item(const QString& clave) const {
  const auto it = indice_.constFind(clave.toLower());
  return it == indice_.constEnd() ? nullptr : items_[size_t(*it)];
}

void ZbtCamposSL::Renove(const QString& clave) {
  const auto it = indice_.constFind(clave.toLower());
  if (it == indice_.constEnd()) return;
  items_.erase(items_.begin() + *it);
  // Erasing moves the later items down by one, so their stored positions would be wrong without a
  // rebuild.
  reindexar();
}

void ZbtCamposSL::Renove(int posicion) {
  if (posicion < 1 || posicion > Count()) return;
  items_.erase(items_.begin() + (posicion - 1));
  reindexar();
}

void ZbtCamposSL::RenoveAll() {
  items_.clear();
  indice_.clear();
}

void ZbtCamposSL::Add(const cCampoPtr& campo, const QString& Key) {
  if (indice_.contains(Key.toLower()))
    throw vb::VbError(457, QStringLiteral("Esta clave ya está asociada con un elemento de esta colección"));
  // The size before the push is the position the new item is about to take, so this line must come
  // before push_back.
  indice_.insert(Key.toLower(), int(items_.size()));
  items_.push_back(campo);
}

void ZbtCamposSL::reindexar() {
  indice_.clear();
  // The keys are made again from each item's ID().
  for (size_t i = 0; i < items_.size(); ++i) indice_.insert(items_[i]->ID().toLower(), int(i));
}

bool ZbtCamposSL::ExisteCmp(const QString& Nombre, cCampoPtr& Cmp) const {
  // Nombre is the bare field name: form code "F1" and name "Precio" look up "F1-Precio". Cmp is
  // left untouched when nothing is found.
  cCampoPtr c = Item(idForm_ + QLatin1Char('-') + Nombre);
  if (!c) return false;
  Cmp = c;
  return true;
}

QString ZbtCamposSL::ValorItem(const QString& Key, const QString& ValorDef) const {
  // valor compares keys as they come, so the trimming and lower case that the header names went
  // through are applied here.
  return valor(Key.trimmed().toLower(), ValorDef);
}

QString ZbtCamposSL::valor(const QString& clave, const QString& ValorDef) const {
  if (!valoresFila_) return ValorDef;
  const auto it = valoresFila_->constFind(clave);
  // An empty value counts as missing, so a column left blank in the line takes the default too.
  return it == valoresFila_->constEnd() || it->isEmpty() ? ValorDef : *it;
}

void ZbtCamposSL::registrar(const cCampoPtr& campo) {
  if (indice_.contains(campo->ID().toLower())) {
    // On a repeated key the first definition stays in the collection. The new one is still noted
    // as bound, passed to alRegistrar and returned by the loader.
    avisarRepetido(campo->ID());
  } else {
    indice_.insert(campo->ID().toLower(), int(items_.size()));
    items_.push_back(campo);
  }
  // A field counts as bound only when both its table and its column are named.
  if (!campo->TablaAct.isEmpty() && !campo->CampoAct.isEmpty())
    enlazados_.append({campo->Index, campo->TablaAct, campo->Nombre, campo->CampoAct, campo->Tipo(), campo->Origen, {}});
  alRegistrar(*campo);
}

cCampoPtr ZbtCamposSL::AddCampoRes(const QString& StrCmp, const QString& StrCfg) {
  if (StrCmp.isEmpty()) return nullptr;
  const QStringList valores = StrCmp.split(kSeparador);
  // The header is split again only when its text differs from the last one, so a run of lines
  // under one header parses it once.
  if (StrCfg != encabezado_) {
    encabezado_ = StrCfg;
    nombres_.clear();
    for (const QString& n : StrCfg.split(kSeparador)) nombres_ << n.trimmed().toLower();
  }
  const QStringList& nombres = nombres_;
  QHash<QString, QString> fila;
  fila.reserve(valores.size());
  // Values pair with names by position: header "NomCampo¬Tipo" with line "PRECIO¬NUMERO¬7" gives
  // two pairs and leaves "7" without a name. A line shorter than its header just lacks the last
  // columns, which then take their defaults.
  for (qsizetype i = 0; i < valores.size(); ++i) {
    if (i >= nombres.size()) {
      // A value without a name is not stored; the user says whether to go on.
      if (ui::debugMode()) throw vb::VbError(9, QStringLiteral("Subíndice fuera del intervalo"));
      // The step given here fails each time it runs, so a retry cannot cure it. Abort drops the
      // whole line; otherwise only this value is skipped.
      const auto r = ui::runStep([] { return std::optional<ui::StepError>(ui::StepError{9, QStringLiteral("Subíndice fuera del intervalo"), {}}); });
      if (r == ui::StepResult::Aborted) return nullptr;
      continue;
    }
    // When the header names a column twice, the first value is kept.
    if (fila.contains(nombres[i])) {
      avisarRepetido(QString());
      continue;
    }
    fila.insert(nombres[i], valores[i].trimmed());
  }
  return cargarValores(std::move(fila));
}

// One loader's state while its steps run.
struct ZbtCamposSL::Lectura {
  ZbtCamposSL& col;
  // The collection shares this object once it is registered; until then it belongs to the Lectura
  // alone and goes away with it.
  cCampoPtr c = std::make_shared<cCampo>();
  // Set by AddCampo only. The cell readers below dereference it, so the steps of the text loader
  // must keep to v, entero and octeto.
  const FilaDatos* fila = nullptr;
  // Stays false when the run ends before registering, and the loader then returns nullptr.
  bool registrado = false;

  QString v(const char* columna, const QString& def = QString()) const { return col.valor(minuscula(columna), def); }
  // The "0" stands in for a missing or empty column, so the conversion is not handed an empty
  // text.
  int16_t entero(const char* columna) const { return vb::CInt(texto(v(columna, QStringLiteral("0")))); }
  uint8_t octeto(const char* columna) const { return vb::CByte(texto(v(columna, QStringLiteral("0")))); }
  // Row columns: Null reads as nothing.
  QVariant celda(const char* columna) const { return fila->valor(QLatin1String(columna)); }
  QString txt(const char* columna, const QString& def = QString()) const {
    const QVariant x = celda(columna);
    return vb::isNullOrEmpty(x) ? def : x.toString();
  }
  QVariant num(const char* columna) const {
    const QVariant x = celda(columna);
    return vb::isNullOrEmpty(x) ? QVariant(0) : x;
  }
  // For columns a definition cannot do without: an empty cell raises a type mismatch here, where
  // txt would give a default.
  QString requerido(const char* columna) const {
    const QVariant x = celda(columna);
    if (vb::isNullOrEmpty(x)) vb::raiseTypeMismatch();
    return x.toString();
  }
  void registrar() {
    col.registrar(c);
    // Set after the call, so an error raised while registering leaves it false.
    registrado = true;
  }
};

// Runs the steps in order, each one first without the prompt. A step may run again after a
// failure, so it must bear repeating: masUno, for one, raises before its counter changes.
bool ZbtCamposSL::correrPasos(Lectura& l, const Paso* pasos, size_t cuantos) {
  for (size_t i = 0; i < cuantos; ++i) {
    try {
      pasos[i](l);
      continue;
    } catch (const vb::VbError& e) {
      // In debug mode the error leaves the loader as an exception, with no prompt and no
      // registered field.
      if (ui::debugMode()) throw;
      bool primera = true;
      const ui::StepResult r = ui::runStep([&]() -> std::optional<ui::StepError> {
        try {
          // The first call only reports the error already caught, so the prompt appears without
          // running the step a second time. Later calls are retries and do run it.
          if (primera) {
            primera = false;
            return ui::StepError{e.number(), e.description(), {}};
          }
          pasos[i](l);
        } catch (const vb::VbError& otra) {
          return ui::StepError{otra.number(), otra.description(), {}};
        }
        return std::nullopt;
      });
      // After an ignored error the loop goes on with the next step, so a field can be registered
      // with the failed setting still at its earlier value.
      if (r == ui::StepResult::Aborted) return false;
    }
  }
  return true;
}

cCampoPtr ZbtCamposSL::cargarValores(QHash<QString, QString> valores) {
  // valoresFila_ points at this function's own parameter. The guard below clears it on each way
  // out, exceptions included, so that no later lookup follows a dangling pointer.
  valoresFila_ = &valores;
  struct Limpiar {
    const QHash<QString, QString>*& p;
    ~Limpiar() { p = nullptr; }
  } limpiar{valoresFila_};

  // The order matters. The type comes before the alignment and the default, which read TipoEnum
  // and Clase. The counter goes up after both indexes are taken: at 4, a line without "IndexC"
  // gets IndexCmp and Index 4, and the next line starts from 5. Registering comes last, so that
  // alRegistrar sees the finished definition.
  static const Paso pasos[] = {
      [](Lectura& l) { l.c->setID(l.col.idForm_ + QLatin1Char('-') + l.v("NomCampo")); },
      [](Lectura& l) { l.c->setIndexCmp(l.col.contadorLineas_); },
      [](Lectura& l) { l.c->Index = vb::CInt(texto(l.v("IndexC", QString::number(l.col.contadorLineas_)))); },
      [](Lectura& l) { l.c->Nombre = l.v("NomCampo"); },
      [](Lectura& l) { l.c->Titulo = l.v("Titulo", l.v("NomCampo")); },
      [](Lectura& l) { l.c->MensajeBE = l.v("MensajeBE"); },
      [](Lectura& l) { l.c->setPosicion(l.v("Posicion")); },
      [](Lectura& l) { l.c->AnchoTitulo = l.entero("AnchoTit"); },
      [](Lectura& l) { l.c->AnchoCampo = l.entero("AnchoCmp"); },
      [](Lectura& l) { l.c->AnchoDesc = l.entero("AnchoDes"); },
      [](Lectura& l) { l.c->Alto = vb::CLng(texto(l.v("Alto", QStringLiteral("0")))); },
      [](Lectura& l) {
        l.c->setTipo(l.v("Tipo", QStringLiteral("TEXTO")));
        // Reads the type back from the field, so it must follow setTipo.
        l.c->TipoEnum = ZbtRutinas::MyTipo(l.c->Tipo());
      },
      [](Lectura& l) { aplicarAlineacion(*l.c, int(vb::Val(l.v("Alin", QStringLiteral("0")))), false); },
      [](Lectura& l) { l.c->Estilo = l.v("Estilo"); },
      [](Lectura& l) { l.c->Formato = l.v("Formato"); },
      [](Lectura& l) {
        l.c->ValorPred = l.v("ValorPred");
        // Works on ValorPred in place, so the raw default has to be stored first.
        aplicarValorPred(*l.c);
      },
      [](Lectura& l) { l.c->LargoMin = l.entero("LargoMin"); },
      [](Lectura& l) { l.c->Formula = l.v("Formula"); },
      [](Lectura& l) { l.c->TablaAct = l.v("Tabla"); },
      [](Lectura& l) { l.c->CampoAct = l.v("Campo"); },
      [](Lectura& l) { l.c->Origen = l.v("Origen"); },
      [](Lectura& l) { l.c->FormOrigen = l.v("FormOrigen"); },
      [](Lectura& l) { l.c->FormaGenerar = l.v("FormaGenerar"); },
      [](Lectura& l) { l.c->TipoOri = l.v("B_TipoOrigen"); },
      [](Lectura& l) { l.c->SqlEL = l.v("B_SQL"); },
      [](Lectura& l) { l.c->SqlColDep = l.octeto("B_IdCampoDep"); },
      [](Lectura& l) { l.c->SqlColRet = l.octeto("B_IdCampoDev"); },
      [](Lectura& l) { l.c->AnchoCols = l.v("B_AnchoColumnas", QStringLiteral("0")); },
      [](Lectura& l) {
        // Val takes the leading number of the text and Round makes it whole, so "3.2" becomes 3
        // before the conversion to a byte.
        l.c->CantCampos = vb::CByte(QVariant(vb::Round(vb::Val(l.v("B_CantCampos", QStringLiteral("0"))))));
      },
      [](Lectura& l) { l.c->Forzarlista = vb::CBool(texto(l.v("B_ForzarLista", QStringLiteral("0")))); },
      [](Lectura& l) { l.c->AccionENTER = l.v("AccionENTER", QStringLiteral("TABSIG")); },
      [](Lectura& l) { l.col.contadorLineas_ = masUno(l.col.contadorLineas_); },
      [](Lectura& l) { l.registrar(); },
  };
  Lectura l{*this};
  correrPasos(l, pasos, std::size(pasos));
  return l.registrado ? l.c : nullptr;
}

cCampoPtr ZbtCamposSL::AddCampo(const FilaDatos& RsCmp) {
  // Here the counter goes up before the index is read, unlike in the text loader. The type again
  // precedes the alignment and the default, and registering is last.
  static const Paso pasos[] = {
      [](Lectura& l) { l.c->setID(l.requerido("LlaveComb")); },
      [](Lectura& l) { l.col.contadorFilas_ = masUno(l.col.contadorFilas_); },
      [](Lectura& l) {
        const QVariant x = l.celda("IndexC");
        // The counter already includes this row, so one is taken off: the first row without
        // "IndexC" gets 0, the second 1.
        l.c->Index = vb::isNullOrEmpty(x) ? int16_t(l.col.contadorFilas_ - 1) : vb::CInt(x);
      },
      [](Lectura& l) { l.c->Nombre = l.requerido("NomCampo"); },
      [](Lectura& l) { l.c->Titulo = l.txt("Titulo", l.c->Nombre); },
      [](Lectura& l) { l.c->Formato = l.txt("Formato"); },
      [](Lectura& l) { l.c->AnchoCampo = vb::CInt(l.num("Ancho")); },
      [](Lectura& l) { l.c->AnchoTitulo = vb::CInt(l.num("AnchoTitulo")); },
      [](Lectura& l) { l.c->AnchoDesc = vb::CInt(l.num("B_AnchoDescrip")); },
      [](Lectura& l) { l.c->LargoMin = vb::CInt(l.num("LongitudMin")); },
      [](Lectura& l) { l.c->Alto = vb::CLng(l.num("Alto")); },
      [](Lectura& l) { l.c->AccionENTER = l.txt("AccionENTER", QStringLiteral("TABSIG")); },
      [](Lectura& l) { l.c->Estilo = l.txt("Estilo", QStringLiteral("NORMAL")); },
      [](Lectura& l) { l.c->FormaGenerar = l.txt("FormaGenerar"); },
      [](Lectura& l) { l.c->Formula = l.txt("Formula"); },
      [](Lectura& l) { l.c->FormOrigen = l.txt("FormOrigen"); },
      [](Lectura& l) { l.c->TablaAct = l.txt("Tabla"); },
      [](Lectura& l) { l.c->CampoAct = l.txt("Campo"); },
      [](Lectura& l) { l.c->Origen = l.txt("Origen", QStringLiteral("Index")); },
      [](Lectura& l) {
        QString tipo = l.txt("Tipo", QStringLiteral("TextoSL")).toUpper();
        // The plain name is stored as "TEXTOSL"; both names have type code 0.
        if (tipo == QLatin1String("TEXTO")) tipo = QStringLiteral("TEXTOSL");
        l.c->setTipo(tipo);
        l.c->TipoEnum = ZbtRutinas::MyTipo(l.c->Tipo());
      },
      [](Lectura& l) { l.c->TipoOri = l.txt("B_TipoOrigen", QStringLiteral("SQL")); },
      [](Lectura& l) { l.c->SqlEL = l.txt("B_SQL"); },
      [](Lectura& l) { l.c->SqlGL = l.txt("B_SQL"); },
      [](Lectura& l) { l.c->SqlColDep = vb::CByte(l.num("B_IdCampoDep")); },
      [](Lectura& l) { l.c->SqlColRet = vb::CByte(l.num("B_IdCampoDev")); },
      [](Lectura& l) { l.c->AnchoCols = l.txt("B_AnchoColumnas"); },
      [](Lectura& l) { l.c->CantCampos = vb::CByte(l.num("B_CantCampos")); },
      [](Lectura& l) { l.c->Forzarlista = vb::CBool(l.num("B_ForzarLista")); },
      [](Lectura& l) {
        const QVariant x = l.celda("Alineacion");
        // A row without an alignment is treated like a stored 9, which leaves the choice to the
        // type code.
        const bool general = vb::isNullOrEmpty(x);
        aplicarAlineacion(*l.c, general ? 9 : int(vb::CInt(x)), general);
      },
      [](Lectura& l) {
        l.c->ValorPred = l.txt("ValorPredeterminado");
        aplicarValorPred(*l.c);
      },
      [](Lectura& l) { l.registrar(); },
  };
  Lectura l{*this};
  // Only borrowed: the row belongs to the caller and is read during this call alone.
  l.fila = &RsCmp;
  correrPasos(l, pasos, std::size(pasos));
  return l.registrado ? l.c : nullptr;
}

}  // namespace zbt::app
