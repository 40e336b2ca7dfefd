#include "ZerbatSQL/scripts/ParametrosSQL.h"

#include <QHash>
#include <QRegularExpression>
#include <functional>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/LexicoSQL.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Numbers.h"

namespace {

QString palabra(const QStringList& palabras, int i) { return i < palabras.size() ? palabras[i].trimmed() : QString(); }

// The general parameters' collection reads by name only through its writable side.
QVariant parametroApp(Sesion& sesion, const QString& nombre) {
  auto& app = sesion.ParametrosApp;
  if (!app.Existe(nombre)) return QString();
  return app.Item(nombre).Valor();
}

using Fuente = std::function<QVariant(Sesion&)>;

const QHash<QString, Fuente>& fuentesSesion() {
  static const QHash<QString, Fuente> tabla = {
      {QStringLiteral("FECHADIA"), [](const Sesion& s) { return QVariant(FechaSQL(s.FechaPrograma)); }},
      {QStringLiteral("FECHAPROG"), [](const Sesion& s) { return QVariant(FechaSQL(s.FechaPrograma)); }},
      {QStringLiteral("PERIODO"), [](const Sesion& s) { return QVariant(s.PeriodoActivo); }},
      {QStringLiteral("SUCURSAL"), [](const Sesion& s) { return QVariant(int(s.SucursalActiva)); }},
      {QStringLiteral("MESINI"), [](const Sesion& s) { return QVariant(s.MesInicial); }},
      {QStringLiteral("MESINICIAL"), [](const Sesion& s) { return QVariant(s.MesCero); }},
      {QStringLiteral("MESACT"), [](const Sesion& s) { return QVariant(s.MesActivo); }},
      {QStringLiteral("MESANT"), [](const Sesion& s) { return QVariant(s.MesAnterior); }},
      {QStringLiteral("ANOACT"), [](const Sesion&) { return QVariant(Programa().AnioBD); }},
      {QStringLiteral("AÑOACT"), [](const Sesion&) { return QVariant(Programa().AnioBD); }},
      {QStringLiteral("PTOACT"), [](const Sesion& s) { return QVariant(int(s.PuestoActivo)); }},
      {QStringLiteral("REGIMEN"), [](const Sesion& s) { return QVariant(s.RegimenEmpresa); }},
      {QStringLiteral("CENCOS"), [](const Sesion& s) { return QVariant(int(s.CentroCostosActivo)); }},
      {QStringLiteral("CALCULARUTILIDADSOBRE"), [](Sesion& s) { return parametroApp(s, QStringLiteral("CALCULAR_UTILIDAD_SOBRE")); }},
  };
  return tabla;
}

// Numbers held as numbers keep every digit; typed text goes through the
// program's conversion of typed numbers (either decimal mark) first.
QString textoNumero(const QVariant& v) {
  if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::Bool && zbt::vb::exactDecimal(v))
    return zbt::ado::Literal(v);
  return zbt::ado::NumeroSQL(NormalizarNumero(v.toString(), QStringLiteral(".")));
}

bool esNumeroSimple(const QString& t) { return !t.isEmpty() && zbt::ado::NumeroSQL(t) != QLatin1String("NULL"); }

}  // namespace

std::vector<DeclaracionParametro> LeerDeclaraciones(const QString& lista) {
  std::vector<DeclaracionParametro> salida;
  for (const QString& parte : lista.split(QLatin1Char(','))) {
    const QString entrada = parte.trimmed();
    if (entrada.isEmpty()) continue;
    const QStringList palabras = entrada.split(QLatin1Char(' '));
    DeclaracionParametro d;
    d.nombre = palabra(palabras, 0);
    d.tipo = palabra(palabras, 1).toUpper();
    if (d.tipo.isEmpty()) d.tipo = QStringLiteral("TEXTO");
    d.defecto = palabra(palabras, 2).toUpper();
    d.origen = palabra(palabras, 3).toLower();
    d.resto = palabras.mid(4);
    salida.push_back(d);
  }
  return salida;
}

std::optional<QDate> FechaDeClave(const Sesion& g, const QString& clave) {
  const QString c = clave.toUpper();
  if (c == QLatin1String("PDA")) return g.PrimerDiaAnio;
  if (c == QLatin1String("UDA")) return g.UltimoDiaAnio;
  if (c == QLatin1String("PDM")) return g.PrimerDiaMes;
  if (c == QLatin1String("UDM")) return g.UltimoDiaMes;
  if (c == QLatin1String("FECHAPROG") || c == QLatin1String("HOY")) return g.FechaPrograma;
  return std::nullopt;
}

bool EsClaveDefecto(const QString& clave) {
  static const QStringList claves = {QStringLiteral("ANTERIOR"), QStringLiteral("PDA"), QStringLiteral("UDA"),
                                     QStringLiteral("PDM"), QStringLiteral("UDM"), QStringLiteral("FECHAPROG"),
                                     QStringLiteral("HOY")};
  return claves.contains(clave.toUpper());
}

std::optional<QVariant> ValorSesion(Sesion& sesion, const QString& nombre) {
  const auto& tabla = fuentesSesion();
  const auto it = tabla.constFind(nombre.trimmed().toUpper());
  if (it == tabla.constEnd()) return std::nullopt;
  return it.value()(sesion);
}

QString LiteralParametro(const zbt::basic::ZbtParametro& p, bool delimitado) {
  const QString& tipo = p.Tipo();
  const QVariant& v = p.Valor();
  // The program's statements write dates 'YYYY/MM/DD'; the bracket form is
  // the same literal without its quotes.
  const zbt::ado::FormaLiteral forma{u'/', delimitado};
  // A piece of SQL the program built itself (a search condition made through
  // the quoting helper) goes in as it is; such parameters are never asked.
  if (tipo == kTipoSQL) return v.toString();
  if (p.Clase() == zbt::ado::TipoValor::Logico) return zbt::ado::LiteralLogico(v.toBool());
  if (p.Clase() == zbt::ado::TipoValor::Numero) return textoNumero(v);
  if (p.Clase() == zbt::ado::TipoValor::Fecha) {
    if (!v.toString().trimmed().isEmpty() && zbt::vb::IsDate(v))
      return zbt::ado::LiteralFecha(zbt::vb::CDate(v).date(), forma);
    return zbt::ado::Literal(QStringLiteral(""), forma);
  }
  // Types the program does not know keep a plain number bare, as it was
  // written; anything else is a text literal holding the value as typed,
  // blanks included ("% Juan %" searches what it says).
  const QString t = v.toString();
  if (p.Separador().isEmpty() && esNumeroSimple(t.trimmed())) return t.trimmed();
  return zbt::ado::Literal(QStringLiteral("") + t, forma);
}

bool DelimitadorValido(const QString& sepIni) {
  return sepIni == QLatin1String("{") || sepIni == QLatin1String("[") || sepIni == QLatin1String(" ");
}

namespace {

// A placeholder found in the text: whose, which form and how long.
struct Marcador {
  const zbt::basic::ZbtParametro* parametro;
  bool delimitado;
  qsizetype largo;
};

class Sustitucion {
 public:
  Sustitucion(const zbt::basic::ZbtParametros& parametros, const QString& sepIni, const QString& sepFin)
      : sepIni_(sepIni), sepFin_(sepFin), corchetes_(sepIni != QLatin1String("[")) {
    auto& lista = const_cast<zbt::basic::ZbtParametros&>(parametros);
    for (int i = 1; i <= lista.Count(); ++i) {
      const auto& p = lista.Item(i);
      const QString nombre = p.Nombre.trimmed();
      if (nombre.isEmpty()) continue;
      if (corchetes_) formas_.push_back({QLatin1Char('[') + nombre + QLatin1Char(']'), &p, false});
      formas_.push_back({sepIni_ + nombre + sepFin_, &p, true});
    }
    for (const auto& f : formas_)
      if (!iniciales_.contains(f.texto.front())) iniciales_ += f.texto.front();
  }

  // A view's text is read at every look-up: the stretches between
  // placeholders are copied whole, and only a character that opens some
  // placeholder is compared with the names.
  std::optional<QString> sobre(const QString& texto) const {
    QString salida;
    salida.reserve(texto.size() + 64);
    zbt::ado::LectorSQL lector;
    const QStringView t(texto);
    qsizetype copiado = 0;
    for (qsizetype i = 0; i < t.size();) {
      const auto m = abreMarcador(t[i]) && sustituible(lector) ? marcadorEn(t.mid(i)) : std::nullopt;
      if (!m) {
        i += lector.leer(t, i);
        continue;
      }
      const auto valor = valorEn(*m, lector);
      if (!valor) return std::nullopt;
      salida += t.mid(copiado, i - copiado);
      salida += *valor;
      i += m->largo;
      copiado = i;
    }
    salida += t.mid(copiado);
    return salida;
  }

 private:
  bool abreMarcador(QChar c) const {
    for (QChar inicial : iniciales_)
      if (c == inicial) return true;
    return false;
  }

  static bool sustituible(const zbt::ado::LectorSQL& lector) {
    return lector.zona() == zbt::ado::ZonaSQL::Codigo || lector.zona() == zbt::ado::ZonaSQL::Literal;
  }

  // The first form, in collection order, that the text at this point begins with.
  std::optional<Marcador> marcadorEn(QStringView resto) const {
    for (const auto& f : formas_)
      if (resto.front() == f.texto.front() && resto.startsWith(f.texto, Qt::CaseInsensitive))
        return Marcador{f.parametro, f.delimitado, f.texto.size()};
    return std::nullopt;
  }

  static std::optional<QString> valorEn(const Marcador& m, const zbt::ado::LectorSQL& lector) {
    const auto& p = *m.parametro;
    const QString blanco = m.delimitado ? QStringLiteral(" ") : QString();
    if (lector.zona() == zbt::ado::ZonaSQL::Literal) return blanco + dentroDeComillas(p, lector.comilla()) + blanco;
    if (m.delimitado) return blanco + LiteralParametro(p, true) + blanco;
    // Blanks around a bare word in code are no part of it.
    const QString desnudo = LiteralParametro(p, false);
    if (p.Tipo() == kTipoSQL) return desnudo;
    if (esPalabraSuelta(desnudo.trimmed())) return desnudo.trimmed();
    return std::nullopt;
  }

  // The value as the content of a literal or name opened by that quote: the
  // bare form is already the content of a '...' literal; for the others its
  // doubled apostrophes are undone and their own quote doubled.
  static QString dentroDeComillas(const zbt::basic::ZbtParametro& p, QChar comilla) {
    const QString contenido = p.Tipo() == kTipoSQL ? zbt::ado::DoblarComillas(p.Valor().toString())
                                                    : LiteralParametro(p, false);
    if (comilla == u'\'') return contenido;
    QString crudo = contenido;
    crudo.replace(QStringLiteral("''"), QStringLiteral("'"));
    return crudo.replace(comilla, QString(2, comilla));
  }

  // A bare value standing in code must be one number or one word (letters,
  // digits, "_", "." and "/", a leading "-"): nothing that could end the
  // statement, open a literal or a comment, or add a condition.
  static bool esPalabraSuelta(const QString& t) {
    static const QRegularExpression palabra(QStringLiteral("^-?[\\p{L}\\p{N}_./]*$"));
    return palabra.match(t).hasMatch() || zbt::ado::NumeroSQL(t) != QLatin1String("NULL");
  }

  struct Forma {
    QString texto;  // "[Name]" or the delimited name
    const zbt::basic::ZbtParametro* parametro;
    bool delimitado;
  };

  QString sepIni_, sepFin_;
  bool corchetes_;
  std::vector<Forma> formas_;
  QString iniciales_;  // the first character of each form, once
};

}  // namespace

std::optional<QString> SustituirParametros(const QString& texto, const zbt::basic::ZbtParametros& parametros,
                                           const QString& sepIni, const QString& sepFin) {
  if (texto.isEmpty()) return texto;
  return Sustitucion(parametros, sepIni, sepFin).sobre(texto);
}

bool ElegirDelimitadores(const QString& eleccion, QString& sepIni, QString& sepFin) {
  const QString s = eleccion.trimmed();
  if (s == QLatin1String("{")) {
    sepIni = QStringLiteral("{");
    sepFin = QStringLiteral("}");
  } else if (s == QLatin1String("[")) {
    sepIni = QStringLiteral("[");
    sepFin = QStringLiteral("]");
  } else if (s.isEmpty()) {
    sepIni = sepFin = QStringLiteral(" ");
  } else {
    return false;
  }
  return true;
}

void AsignarParametro(zbt::basic::ZbtParametros* parametros, const QString& DefParam) {
  if (!parametros || parametros->Count() == 0) return;
  const QStringList partes = DefParam.split(QLatin1Char('='));
  if (partes.size() == 2 && parametros->Existe(partes[0].trimmed())) {
    parametros->Item(partes[0].trimmed()).setValor(partes[1].trimmed());
    return;
  }
  zbt::ui::message(QStringLiteral("El parametro ") + partes[0] + QStringLiteral(" No esta definido"));
}

bool PreguntarFaltantes(zbt::basic::ZbtParametros& parametros,
                        const std::function<bool(zbt::basic::ZbtParametros&)>& mostrar) {
  zbt::basic::ZbtParametros preguntas;
  for (int i = 1; i <= parametros.Count(); ++i) {
    auto& p = parametros.Item(i);
    if (p.Ok || p.Tipo() == kTipoSQL) {
      p.Locked = true;
      continue;
    }
    preguntas.Add(p.Nombre, p.Tipo(), p.Formato, p.ValorPred(), p.Origen, p.Valor(), false, p.TAG).Ok = false;
  }
  if (preguntas.Count() == 0) return true;
  if (!mostrar(preguntas)) return false;
  for (int i = 1; i <= preguntas.Count(); ++i)
    parametros.Item(preguntas.Item(i).Nombre).setValor(preguntas.Item(i).Valor());
  return true;
}
