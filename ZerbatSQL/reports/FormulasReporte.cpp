// Computed values of a report: the formulas of subtotal items (tokens for the
// running subtotals and the current record's columns, computed by the server)
// and the formulas of fields ("SUBTOTALGRP" sums over a group, "=" expressions
// computed by the server).
//
// Every value of the data set enters an expression as a literal of the one
// literal module: numbers bare with "." as decimal point, texts quoted with
// their apostrophes doubled. A value never becomes part of the formula's own
// text, so a text holding a blank and "ST1", or a quote, is only a value.
#include <QStringList>

#include <optional>

#include "ZbtReportes/modelo/ErrorReporte.h"
#include "ZbtReportes/modelo/cReporte.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/reports/ZbtImpresora.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/AdoTypes.h"
#include "platform/recordset/TextFold.h"
#include "platform/vb/Numbers.h"

using zbt::report::CodigoError;
using zbt::report::cSeccion;
using zbt::report::ErrorReporte;
namespace rs = zbt::recordset;

namespace {

// Types whose values are numbers in an expression (flags are not).
bool TipoNumerico(int tipo) { return rs::isNumericType(tipo) && tipo != rs::adBoolean; }

// A literal that is already a quoted text: a definition that wrapped the
// reference in its own apostrophes takes it in their place.
bool EsTextoSQL(const QString& literal) {
  return literal.startsWith(QLatin1Char('\'')) || literal.startsWith(QLatin1String("_utf8mb4"), Qt::CaseInsensitive);
}

// How a field formula takes a text that reads as a number: bare, with "." as
// decimal point whatever mark it was written with.
QString NumeroDeTexto(const QVariant& v) {
  if (v.typeId() != QMetaType::QString || !zbt::vb::IsNumeric(v)) return {};
  const QString n = zbt::ado::NumeroSQL(NormalizarNumero(v.toString(), QStringLiteral(".")));
  return n == QLatin1String("NULL") ? QString() : n;
}

// Rows ahead whose "=" formula one statement asks the server for.
constexpr qint64 kFormulasPorConsulta = 200;

enum class Referencias {
  Subtotal,  // Null: 0 for numbers, '' for the rest
  Campo,     // Null: 0; texts that read as numbers go in as numbers
};

// The literal that stands for one column's value.
QString LiteralColumna(const rs::FieldInfo& campo, const QVariant& v, Referencias modo) {
  if (!v.isValid() || v.isNull()) {
    return modo == Referencias::Campo || TipoNumerico(campo.type) ? QStringLiteral("0") : QStringLiteral("''");
  }
  if (modo == Referencias::Campo) {
    const QString n = NumeroDeTexto(v);
    if (!n.isEmpty()) return n;
  }
  return zbt::ado::Literal(v);
}

// Every "{Column}" of the text (the column's exact name) replaced by a marker
// that no token reads; the literal for each marker is appended to literales.
// A reference between apostrophes ('{Column}') takes the apostrophes with it.
// The values are the current record's, or those of the row at posicion
// (0-based) when one is given.
QString MarcarReferencias(QString texto, const rs::Recordset& datos, Referencias modo, QStringList& literales,
                          std::optional<qint64> posicion = std::nullopt) {
  if (!texto.contains(QLatin1Char('{'))) return texto;
  const auto& campos = datos.fields();
  for (int c = 0; c < campos.size(); ++c) {
    const QString ref = QLatin1Char('{') + campos[c].name + QLatin1Char('}');
    qsizetype p = texto.indexOf(ref);
    if (p < 0) continue;
    const QString literal = LiteralColumna(campos[c], posicion ? datos.valueAt(*posicion, c) : datos.value(c), modo);
    while (p >= 0) {
      qsizetype inicio = p, largo = ref.size();
      QString valor = literal;
      const bool entreComillas = p > 0 && texto.at(p - 1) == QLatin1Char('\'') && p + largo < texto.size() &&
                                 texto.at(p + largo) == QLatin1Char('\'');
      if (entreComillas) {
        --inicio;
        largo += 2;
        if (!EsTextoSQL(valor)) valor = zbt::ado::ValorSQL(valor);
      }
      const QString marca = QChar(0x1) + QString::number(literales.size()) + QChar(0x1);
      literales << valor;
      texto.replace(inicio, largo, marca);
      p = texto.indexOf(ref, inicio + marca.size());
    }
  }
  return texto;
}

QString QuitarMarcas(QString texto, const QStringList& literales) {
  for (qsizetype i = literales.size() - 1; i >= 0; --i)
    texto.replace(QChar(0x1) + QString::number(i) + QChar(0x1), literales[i]);
  return texto;
}

// The key a group value is compared by: as the recordset's filter compares
// ("jose" = "JOSÉ", trailing blanks ignored); Null is a group of its own.
QString ClaveGrupo(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return QStringLiteral("\x1N");
  std::u16string plegado;
  rs::foldText(v.toString(), plegado);
  const auto t = rs::trimTrailingBlanks(plegado);
  return QString(reinterpret_cast<const QChar*>(t.data()), static_cast<qsizetype>(t.size()));
}

}  // namespace

QString ZbtImpresora::FormulaRV(QString& FormulaBrt, int NS, bool& Errores) {
  if (!FormulaBrt.trimmed().startsWith(QLatin1Char('='))) return {};
  QStringList literales;
  const QString marcada = MarcarReferencias(FormulaBrt, *rsDatos, Referencias::Subtotal, literales);
  FormulaBrt = QuitarMarcas(marcada, literales);
  const auto numero = [&](const QString& resto) {
    bool ok = false;
    const int n = resto.toInt(&ok);
    if (!ok) Errores = true;
    return ok ? n : 0;
  };
  QString salida;
  for (const QString& token : marcada.split(QLatin1Char(' '))) {
    const QString T = token.trimmed().toUpper();
    const QString clave = T.left(2);
    QString pieza = T;
    if (clave == QLatin1String("ST") || clave == QLatin1String("SC") || clave == QLatin1String("SI")) {
      const int n = numero(T.mid(2));
      cSeccion& S = Seccion(NS);
      const std::shared_ptr<zbt::report::cCampo> item =
          clave == QLatin1String("SI") ? S.SubTotales()->Item(n) : S.Campos()->Item(n);
      if (!item) throw ErrorReporte(CodigoError::SubindiceFueraDeIntervalo);
      pieza = zbt::ado::LiteralNumero(item->VrSubTot);
    } else if (clave == QLatin1String("CM")) {
      // A column of the record the report stands on, unless the caller
      // handed in a data set of its own for these tokens.
      const int n = numero(T.mid(2));
      const RecordsetPtr& datos = rsRep ? rsRep : rsDatos;
      if (n < 0 || n >= datos->fieldCount()) throw ErrorReporte(CodigoError::SubindiceFueraDeIntervalo);
      pieza = LiteralColumna(datos->fields().at(n), datos->value(n), Referencias::Subtotal);
    }
    salida += QLatin1Char(' ') + pieza;
  }
  for (QString& l : literales) l = l.toUpper();
  return QuitarMarcas(salida, literales);
}

zbt::vb::Currency ZbtImpresora::CalcFormula(QString& Formula) {
  Formula = Formula.trimmed();
  if (!Formula.startsWith(QLatin1Char('='))) return {};
  try {
    const QVariant v = ed_.Formula(Formula.mid(1));
    if (!v.isValid() || v.isNull()) return {};
    return zbt::vb::Currency::fromVariant(v);
  } catch (...) {
    return {};
  }
}

double ZbtImpresora::EvaluarFormula(const QString& Formula) {
  QString texto = Formula.trimmed();
  if (texto.isEmpty()) return 0;
  const QStringList partes = texto.split(QLatin1Char(','));
  if (partes.first().trimmed().toUpper() == QLatin1String("SUBTOTALGRP")) {
    if (partes.size() < 3) return 0;
    const QString V = partes[1].trimmed(), G = partes[2].trimmed();
    const int iv = rsDatos->fieldIndex(V), ig = rsDatos->fieldIndex(G);
    if (iv < 0 || ig < 0) throw ErrorReporte(3265, QStringLiteral("No se encontro el elemento en la coleccion: ") + (iv < 0 ? V : G));
    const QString par = V.toLower() + QChar(0x1) + G.toLower();
    auto sumas = SumasGrupo.find(par);
    if (sumas == SumasGrupo.end()) {
      // One pass over the report's rows gives every group's sum; the cursor
      // of the data set stays where it is.
      QHash<QString, double> nuevas;
      const qint64 n = rsDatos->recordCount();
      for (qint64 pos = 0; pos < n; ++pos) {
        const QVariant valor = rsDatos->valueAt(pos, iv);
        if (valor.isValid() && !valor.isNull()) nuevas[ClaveGrupo(rsDatos->valueAt(pos, ig))] += valor.toDouble();
      }
      sumas = SumasGrupo.insert(par, nuevas);
    }
    return sumas->value(ClaveGrupo(rsDatos->value(ig)), 0);
  }
  if (!texto.startsWith(QLatin1Char('='))) return 0;
  const qint64 posicion = rsDatos->absolutePosition();
  if (posicion >= 1) {
    // Keyed by the data set too: another data set's rows are other rows.
    QHash<qint64, QVariant>& valores =
        ValoresFormula[Formula + QChar(0x1) + QString::number(reinterpret_cast<quintptr>(rsDatos.get()))];
    if (!valores.contains(posicion)) AnticiparFormula(texto, posicion, valores);
    if (const auto v = valores.constFind(posicion); v != valores.cend()) return v->isValid() && !v->isNull() ? v->toDouble() : 0;
  }
  QStringList literales;
  texto = MarcarReferencias(texto, *rsDatos, Referencias::Campo, literales);
  texto = QuitarMarcas(texto.trimmed().mid(1), literales);
  const QVariant v = ed_.Formula(texto);
  return v.isValid() && !v.isNull() ? v.toDouble() : 0;
}

void ZbtImpresora::AnticiparFormula(const QString& Formula, qint64 Posicion, QHash<qint64, QVariant>& Valores) {
  // The expression of each row ahead, as the record itself would send it; a
  // row whose references cannot be read ends the run (it fails on its own).
  QStringList expresiones;
  const qint64 fin = std::min(rsDatos->recordCount(), Posicion - 1 + kFormulasPorConsulta);
  for (qint64 p = Posicion - 1; p < fin; ++p) {
    QStringList literales;
    try {
      const QString marcada = MarcarReferencias(Formula, *rsDatos, Referencias::Campo, literales, p);
      expresiones << QStringLiteral("(") + QuitarMarcas(marcada.trimmed().mid(1), literales) + QStringLiteral(")");
    } catch (const ErrorReporte&) {
      break;
    }
  }
  if (expresiones.size() < 2) return;
  // A failing statement, or one whose columns are not one per row (a
  // formula that reads past its parenthesis), leaves every row to ask alone.
  zbt::ado::FilasLeidas f;
  if (!ed_.LeerFilas(QStringLiteral("SELECT ") + expresiones.join(QStringLiteral(", ")) + QLatin1Char(';'), f) || f.filas.size() != 1 ||
      f.filas[0].size() != std::size_t(expresiones.size()))
    return;
  for (qsizetype i = 0; i < expresiones.size(); ++i) Valores.insert(Posicion + i, f.filas[0][std::size_t(i)]);
}
