// The header of the sale made from a quotation, saved with the quotation's
// mark and the sold lines as one batch through the window's own save: the
// header numbered inside the transaction, the mark claiming the quotation
// (it changes only a quotation neither marked nor linked, and must change
// exactly that one row, so of two workstations generating from one
// quotation only the first makes a sale), then each line.
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/ControlCredito.h"
#include "ZerbatSQL/documents/VentaCotizacion.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/scripts/CampoBD.h"
#include "ZerbatSQL/scripts/Tablas.h"
#include "ZerbatSQL/scripts/cScriptSQL.h"
#include "ZerbatSQL/sesion/ParametrosGenerales.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/EventosBotones.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "platform/ui/DialogService.h"

using zbt::recordset::RecordsetPtr;

namespace {

const QString kYaGenerada = QStringLiteral("Esta Orden ya fue generada");

// The type the sale takes: the one asked for, else the parameter TDTQ
// ("AUTO": a ticket for the sundry customer, an exit order for any other).
std::optional<QString> TipoDeVenta(Sesion& s, const QString& TipoSolicitado, const QString& tercero) {
  if (!TipoSolicitado.isEmpty()) return TipoSolicitado;
  if (!CargarParametroTDTQ(s)) return std::nullopt;
  if (s.TipoDocCotizacion.toUpper() != QLatin1String("AUTO")) return s.TipoDocCotizacion;
  return tercero.toUpper() == QLatin1String("CV") ? QStringLiteral("TV") : QStringLiteral("OS");
}

QString Numero(const zbt::vb::Decimal& d) { return d.toString(); }

// The model writes every value as a literal, and the save numbers only a
// {NUMDOC} that stands in code: the number's place goes in as the first
// column, outside any literal (the column list holds no "VALUES (").
QString ConNumero(QString insert) {
  const QString columnas = QStringLiteral("INSERT INTO documentossalida (");
  const qsizetype valores = insert.indexOf(QStringLiteral("VALUES ("));
  if (!insert.startsWith(columnas) || valores < 0) return insert;
  insert.insert(valores + 8, QStringLiteral("{NUMDOC}, "));
  insert.insert(columnas.size(), QStringLiteral("NumeroDoc, "));
  return insert;
}

QString LineaSQL(const LineaVenta& l, const QString& IdDoc, long orden) {
  using zbt::ado::Literal;
  return QStringLiteral("INSERT INTO itemssalidas (CodProducto, Cant, ValorUnit, DtoDir, DocRelacionado, IVA, DesSinExis, "
                        "Faltante, Orden, IdSalida, IdEnt) VALUES (") +
         QStringList{Literal(l.CodProducto), Numero(l.Cant), Literal(l.ValorUnit), Literal(l.DtoDir), Literal(IdDoc),
                     Literal(l.IVA), zbt::ado::LiteralLogico(l.DesSinExis), Numero(l.Faltante), QString::number(orden),
                     Literal(IdDoc + QLatin1Char('-') + QString::number(orden)), Literal(l.IdEnt)}
             .join(QStringLiteral(", ")) +
         QLatin1Char(')');
}

}  // namespace

bool frmDocumentosES::fCrearEncOS(RecordsetPtr rsm, RecordsetPtr RsItemsCT, QString& IdDoc, int PlazoD,
                                  const QString& TipoSolicitado, QString&, int& PtoDestino,
                                  const std::vector<LineaVenta>& Lineas) {
  Sesion& s = *contexto_.sesion;
  zbt::ado::ZbtADO& ed = *ed_;
  if (PtoDestino == -1) PtoDestino = s.PuestoActivo;
  if (!RsItemsCT || RsItemsCT->recordCount() == 0) {
    zbt::ui::message(QStringLiteral("La cotizacion esta vacia"));
    return false;
  }
  const QVariant idDocOS = rsm->value(u"IdDocOS");
  if (!idDocOS.isNull() && idDocOS.toString() != QString()) {
    zbt::ui::message(kYaGenerada);
    return false;
  }
  const QVariant tercero = rsm->value(u"CodTercero");
  const QString forma = rsm->value(u"FormaPago").toString();
  if (tercero.isNull()) {
    zbt::ui::message(QStringLiteral("Es necesario especificar un tercero"));
    return false;
  }
  if (forma.toInt() == 2 && tercero.toString().toUpper() == QLatin1String("CV")) {
    zbt::ui::message(QStringLiteral("No puede hacer un CREDITO a clientes VARIOS"));
    return false;
  }
  const auto tipo = TipoDeVenta(s, TipoSolicitado, tercero.toString());
  if (!tipo) {
    zbt::ui::message(QStringLiteral("Error cargando parametros. No se puede generar el documento"));
    return false;
  }
  Cartera().TomarFormaPago(forma.toInt());
  const auto campoTercero = CampoDe(QStringLiteral("CodTercero"));
  const QString terceroVentana = campoTercero ? campoTercero->texto : tercero.toString();
  bool conId = false;
  for (int intento = 0; intento < 3 && !conId; ++intento)
    conId = ed.NuevoDoc(terceroVentana, IdDoc, QStringLiteral("documentossalida"), s.PrefijoDocumentos);
  if (!conId) {
    zbt::ui::message(QStringLiteral("No se ha podido Generar el Nuevo Documento, Consulte a Soporte tecnico"));
    return false;
  }
  Tablas tablas;
  tablas.CnADO = &ed;
  const TablaPtr tabla = tablas.Add(QStringLiteral("documentossalida"));
  if (!tabla || !tabla->Nuevo()) return false;
  const std::pair<const char*, QVariant> valores[] = {
      {"TipoDocumento", *tipo},
      {"Fecha", s.FechaPrograma},
      {"CodTercero", tercero},
      {"NumeroRef", QString()},
      {"FormaPago", forma.toInt()},
      {"Mes", s.MesActivo},
      {"Puesto", PtoDestino},
      {"IdDocSal", IdDoc},
      {"Sincronizado", 0},
      {"Orden", qlonglong(ed.TablaConsec(QStringLiteral("documentossalida")))},
      {"Plazo", PlazoD},
      {"Vendedor", rsm->value(u"Vendedor")},
      {"Contenedor", rsm->value(u"Contenedor")},
      {"ReteFuente", rsm->value(u"ReteFuente")},
      {"ReteICA", rsm->value(u"ReteICA")},
      {"ReteIva", rsm->value(u"ReteIVA")},
      {"DocumentoOrigen", rsm->value(u"IdDocSal")},
  };
  for (const auto& [columna, valor] : valores)
    if (const CampoBDPtr c = tabla->CamposBD()->Item(QString::fromLatin1(columna))) c->setValorNew(valor, s);
  cScriptSQL lote;
  lote.Add(ConNumero(tabla->Generar()))->setParametros(QStringLiteral("NUMDOC|1"));
  const cSentenciaPtr marca =
      lote.Add(QStringLiteral("UPDATE documentossalida SET Sincronizado = -1, IdDocOS = ") + zbt::ado::ValorSQL(IdDoc) +
               QStringLiteral("  WHERE IdDocSal = ") + zbt::ado::ValorSQL(rsm->value(u"IdDocSal").toString()) +
               QStringLiteral(" AND IFNULL(Sincronizado, 0) = 0 AND TRIM(IFNULL(IdDocOS, '')) = ''"));
  marca->FilasExactas = 1;
  marca->FallaFilas = kYaGenerada;
  if (!Lineas.empty()) {
    const long primero = ed.TablaConsec(QStringLiteral("itemssalidas"), long(Lineas.size()));
    if (primero == 0) return false;
    for (std::size_t i = 0; i < Lineas.size(); ++i) lote.Add(LineaSQL(Lineas[i], IdDoc, primero + long(i)));
  }
  zbt::ado::ZbtFuente fuente;
  fuente.setED(&ed);
  fuente.setID(*tipo);
  ArgsGuardarScript a;
  a.vSQL = &lote;
  a.EsNuevo = true;
  a.FNTD = &fuente;
  a.PuestoDestino = static_cast<int16_t>(PtoDestino);
  a.GenerandoCT = true;
  GuardarScript(a);
  if (a.Cancel) return false;
  rsm->requery();
  return true;
}
