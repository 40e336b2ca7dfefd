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

const QChar kSeparador(0x00AC);

void avisarRepetido(const QString& id) {
  ui::message(mensajes::campoRepetido(id), ui::Buttons::Ok);
}

uint8_t masUno(uint8_t contador) {
  if (contador == 255) vb::raiseOverflow();
  return uint8_t(contador + 1);
}

QVariant texto(const QString& s) { return QVariant(s); }

}  // namespace

cCampoPtr ZbtCamposSL::Item(int posicion) const {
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
  indice_.insert(Key.toLower(), int(items_.size()));
  items_.push_back(campo);
}

void ZbtCamposSL::reindexar() {
  indice_.clear();
  for (size_t i = 0; i < items_.size(); ++i) indice_.insert(items_[i]->ID().toLower(), int(i));
}

bool ZbtCamposSL::ExisteCmp(const QString& Nombre, cCampoPtr& Cmp) const {
  cCampoPtr c = Item(idForm_ + QLatin1Char('-') + Nombre);
  if (!c) return false;
  Cmp = c;
  return true;
}

QString ZbtCamposSL::ValorItem(const QString& Key, const QString& ValorDef) const {
  if (!valoresFila_) return ValorDef;
  const QString v = valoresFila_->value(Key.trimmed().toLower());
  return v.isEmpty() ? ValorDef : v;
}

bool ZbtCamposSL::correrPasos(const std::vector<Paso>& pasos) {
  for (const Paso& paso : pasos) {
    if (ui::debugMode()) {
      paso();
      continue;
    }
    const ui::StepResult r = ui::runStep([&]() -> std::optional<ui::StepError> {
      try {
        paso();
      } catch (const vb::VbError& e) {
        return ui::StepError{e.number(), e.description(), {}};
      }
      return std::nullopt;
    });
    if (r == ui::StepResult::Aborted) return false;
  }
  return true;
}

void ZbtCamposSL::registrar(const cCampoPtr& campo) {
  if (indice_.contains(campo->ID().toLower())) {
    avisarRepetido(campo->ID());
  } else {
    indice_.insert(campo->ID().toLower(), int(items_.size()));
    items_.push_back(campo);
  }
  if (!campo->TablaAct.isEmpty() && !campo->CampoAct.isEmpty())
    enlazados_.append({campo->Index, campo->TablaAct, campo->Nombre, campo->CampoAct, campo->Tipo(), campo->Origen, {}});
  alRegistrar(*campo);
}

cCampoPtr ZbtCamposSL::AddCampoRes(const QString& StrCmp, const QString& StrCfg) {
  if (StrCmp.isEmpty()) return nullptr;
  const QStringList valores = StrCmp.split(kSeparador);
  const QStringList nombres = StrCfg.split(kSeparador);
  QHash<QString, QString> fila;
  std::vector<Paso> pareo;
  for (qsizetype i = 0; i < valores.size(); ++i) {
    pareo.push_back([&, i] {
      if (i >= nombres.size()) throw vb::VbError(9, QStringLiteral("Subíndice fuera del intervalo"));
      const QString nombre = nombres[i].trimmed().toLower();
      if (fila.contains(nombre)) {
        avisarRepetido(QString());
        return;
      }
      fila.insert(nombre, valores[i].trimmed());
    });
  }
  if (!correrPasos(pareo)) return nullptr;
  return cargarValores(std::move(fila));
}

cCampoPtr ZbtCamposSL::cargarValores(QHash<QString, QString> valores) {
  valoresFila_ = &valores;
  struct Limpiar {
    const QHash<QString, QString>*& p;
    ~Limpiar() { p = nullptr; }
  } limpiar{valoresFila_};

  auto c = std::make_shared<cCampo>();
  auto v = [this](const char* col, const QString& def = QString()) { return ValorItem(QLatin1String(col), def); };
  auto entero = [&](const char* col) { return vb::CInt(texto(v(col, QStringLiteral("0")))); };
  auto octeto = [&](const char* col) { return vb::CByte(texto(v(col, QStringLiteral("0")))); };
  bool registrado = false;

  const std::vector<Paso> pasos{
      [&] { c->setID(idForm_ + QLatin1Char('-') + v("NomCampo")); },
      [&] { c->setIndexCmp(contadorLineas_); },
      [&] { c->Index = vb::CInt(texto(v("IndexC", QString::number(contadorLineas_)))); },
      [&] { c->Nombre = v("NomCampo"); },
      [&] { c->Titulo = v("Titulo", v("NomCampo")); },
      [&] { c->MensajeBE = v("MensajeBE"); },
      [&] { c->setPosicion(v("Posicion")); },
      [&] { c->AnchoTitulo = entero("AnchoTit"); },
      [&] { c->AnchoCampo = entero("AnchoCmp"); },
      [&] { c->AnchoDesc = entero("AnchoDes"); },
      [&] { c->Alto = vb::CLng(texto(v("Alto", QStringLiteral("0")))); },
      [&] {
        c->setTipo(v("Tipo", QStringLiteral("TEXTO")));
        c->TipoEnum = ZbtRutinas::MyTipo(c->Tipo());
      },
      [&] { aplicarAlineacion(*c, int(vb::Val(v("Alin", QStringLiteral("0")))), false); },
      [&] { c->Estilo = v("Estilo"); },
      [&] { c->Formato = v("Formato"); },
      [&] {
        c->ValorPred = v("ValorPred");
        aplicarValorPred(*c);
      },
      [&] { c->LargoMin = entero("LargoMin"); },
      [&] { c->Formula = v("Formula"); },
      [&] { c->TablaAct = v("Tabla"); },
      [&] { c->CampoAct = v("Campo"); },
      [&] { c->Origen = v("Origen"); },
      [&] { c->FormOrigen = v("FormOrigen"); },
      [&] { c->FormaGenerar = v("FormaGenerar"); },
      [&] { c->TipoOri = v("B_TipoOrigen"); },
      [&] { c->SqlEL = v("B_SQL"); },
      [&] { c->SqlColDep = octeto("B_IdCampoDep"); },
      [&] { c->SqlColRet = octeto("B_IdCampoDev"); },
      [&] { c->AnchoCols = v("B_AnchoColumnas", QStringLiteral("0")); },
      [&] { c->CantCampos = vb::CByte(QVariant(vb::Round(vb::Val(v("B_CantCampos", QStringLiteral("0")))))); },
      [&] { c->Forzarlista = vb::CBool(texto(v("B_ForzarLista", QStringLiteral("0")))); },
      [&] { c->AccionENTER = v("AccionENTER", QStringLiteral("TABSIG")); },
      [&] { contadorLineas_ = masUno(contadorLineas_); },
      [&] {
        registrar(c);
        registrado = true;
      },
  };
  correrPasos(pasos);
  return registrado ? c : nullptr;
}

cCampoPtr ZbtCamposSL::AddCampo(const FilaDatos& RsCmp) {
  auto c = std::make_shared<cCampo>();
  auto col = [&](const char* nombre) { return RsCmp.valor(QLatin1String(nombre)); };
  auto txt = [&](const char* nombre, const QString& def = QString()) {
    const QVariant x = col(nombre);
    return vb::isNullValue(x) || !x.isValid() ? def : x.toString();
  };
  auto num = [&](const char* nombre) {
    const QVariant x = col(nombre);
    return !x.isValid() || vb::isNullValue(x) ? QVariant(0) : x;
  };
  auto requerido = [&](const char* nombre) {
    const QVariant x = col(nombre);
    if (!x.isValid() || vb::isNullValue(x)) vb::raiseTypeMismatch();
    return x.toString();
  };
  bool registrado = false;
  const std::vector<Paso> pasos{
      [&] { c->setID(requerido("LlaveComb")); },
      [&] { contadorFilas_ = masUno(contadorFilas_); },
      [&] {
        const QVariant x = col("IndexC");
        c->Index = !x.isValid() || vb::isNullValue(x) ? int16_t(contadorFilas_ - 1) : vb::CInt(x);
      },
      [&] { c->Nombre = requerido("NomCampo"); },
      [&] { c->Titulo = txt("Titulo", c->Nombre); },
      [&] { c->Formato = txt("Formato"); },
      [&] { c->AnchoCampo = vb::CInt(num("Ancho")); },
      [&] { c->AnchoTitulo = vb::CInt(num("AnchoTitulo")); },
      [&] { c->AnchoDesc = vb::CInt(num("B_AnchoDescrip")); },
      [&] { c->LargoMin = vb::CInt(num("LongitudMin")); },
      [&] { c->Alto = vb::CLng(num("Alto")); },
      [&] { c->AccionENTER = txt("AccionENTER", QStringLiteral("TABSIG")); },
      [&] { c->Estilo = txt("Estilo", QStringLiteral("NORMAL")); },
      [&] { c->FormaGenerar = txt("FormaGenerar"); },
      [&] { c->Formula = txt("Formula"); },
      [&] { c->FormOrigen = txt("FormOrigen"); },
      [&] { c->TablaAct = txt("Tabla"); },
      [&] { c->CampoAct = txt("Campo"); },
      [&] { c->Origen = txt("Origen", QStringLiteral("Index")); },
      [&] {
        QString tipo = txt("Tipo", QStringLiteral("TextoSL")).toUpper();
        if (tipo == QLatin1String("TEXTO")) tipo = QStringLiteral("TEXTOSL");
        c->setTipo(tipo);
        c->TipoEnum = ZbtRutinas::MyTipo(c->Tipo());
      },
      [&] { c->TipoOri = txt("B_TipoOrigen", QStringLiteral("SQL")); },
      [&] { c->SqlEL = txt("B_SQL"); },
      [&] { c->SqlGL = txt("B_SQL"); },
      [&] { c->SqlColDep = vb::CByte(num("B_IdCampoDep")); },
      [&] { c->SqlColRet = vb::CByte(num("B_IdCampoDev")); },
      [&] { c->AnchoCols = txt("B_AnchoColumnas"); },
      [&] { c->CantCampos = vb::CByte(num("B_CantCampos")); },
      [&] { c->Forzarlista = vb::CBool(num("B_ForzarLista")); },
      [&] {
        const QVariant x = col("Alineacion");
        const bool general = !x.isValid() || vb::isNullValue(x);
        aplicarAlineacion(*c, general ? 9 : int(vb::CInt(x)), general);
      },
      [&] {
        c->ValorPred = txt("ValorPredeterminado");
        aplicarValorPred(*c);
      },
      [&] {
        registrar(c);
        registrado = true;
      },
  };
  correrPasos(pasos);
  return registrado ? c : nullptr;
}

}  // namespace zbt::app
