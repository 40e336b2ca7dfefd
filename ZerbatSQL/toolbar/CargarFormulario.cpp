// The form build: the toolbar's working values from the definition, the
// rights on the buttons, the grids' sections, and one field control per
// field definition of the master section, placed in columns (definitions
// from the tables) or in rows (definitions from text), configured and given
// its default value.
#include <algorithm>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "ZerbatSQL/toolbar/PasoBotones.h"
#include "ZerbatSQL/controls/RejillaBarra.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

using zbt::app::cCampo;

namespace {

const QString kTituloCargar = QStringLiteral("Error inesperado  [Bt Sub Cargar]");

// The comparison is case-sensitive, so callers pass the name already in upper case.
bool EsCampoTipoDocumento(const QString& nombre) {
  return nombre == QLatin1String("TIPOCOMPROBANTE") || nombre == QLatin1String("TIPODOCUMENTO");
}

}  // namespace

// CargarPreambulo must run first because the field loop and the grid block read members it fills,
// such as CampoPri, CamPorCol and IdSubForm. An aborted step returns at once, so neither
// CargoCampos nor DespuesDeCargar is emitted. When CargarCampo returns false only the loop ends,
// and the length limits, both signals and the grid setup still follow.
void BotonesStandard::Cargar() {
  if (!FrmCfg || !CargarPreambulo()) return;
  PasoSilencioso([&] { AdelantarDetalle(); });
  if (tieneCampoPrin_ && campoPrin_) {
    EstadoDisposicion estado;
    for (const auto& cmp : FrmCfg->SeccionM().Campos().Items()) {
      bool seguir = true;
      if (!PasoBotones(kTituloCargar, [&] { seguir = CargarCampo(*cmp, estado); })) return;
      if (!seguir) break;
    }
    PasoSilencioso([&] { LimitarCampos(); });
    // MaxY is read back after the emit, so only a slot that runs during the emit can change the
    // height the form keeps.
    ArgsCargoCampos args{maxY_};
    emit CargoCampos(args);
    maxY_ = args.MaxY;
  }
  if (tieneRejillaEspecial02_ && rejillaEspecial02_) {
    auto& d = FrmCfg->SeccionD();
    PasoSilencioso([&] { rejillaEspecial02_->setCN(connect_ ? connect_->CN() : nullptr); });
    PasoSilencioso([&] { rejillaEspecial02_->setClavePadre(CampoPri); });
    PasoSilencioso([&] { rejillaEspecial02_->setClaveHija(CampoSec); });
    PasoSilencioso([&] { rejillaEspecial02_->setFormulario(IdSubForm); });
    PasoSilencioso([&] { rejillaEspecial02_->setSep(d.SepLlave); });
  }
  emit DespuesDeCargar();
}

// Steps before the field loop; false when the user aborted.
bool BotonesStandard::CargarPreambulo() {
  auto& m = FrmCfg->SeccionM();
  auto& d = FrmCfg->SeccionD();
  // Each entry runs as its own PasoBotones step, in this order, because later entries read what
  // earlier ones set: IdCom is filled before it is tested, and TieneSub before the detail section
  // is read.
  const std::function<void()> pasos[] = {
      [&] {
        sepLlave_ = m.SepLlave;
        PrimerEnfoque = m.PrimerEnfoque;
        LLavePri = m.LlaveUnica;
        IdCom = FrmCfg->IdComplemento;
      },
      [&] {
        if (IdCom == 255) return;
        ArgsEstablecerOpc args{FrmCfg->IdComplemento};
        emit EstablecerOpc(args);
      },
      [&] {
        VerFormPred = m.VistaPred == 0;
        TituloForm = FrmCfg->Titulo;
      },
      [&] {
        if (!tieneRejillaEspecial01_ || !rejillaEspecial01_) return;
        rejillaEspecial01_->setFrmCfg(FrmCfg);
        rejillaEspecial01_->setSecCfg(FrmCfg->SeccionMPtr());
        rejillaEspecial01_->setNombreTabla(m.TablaPri);
      },
      [&] {
        idxLlaveUnica_ = m.IdxLlaveUnica;
        TieneSub = m.TieneSub;
        // Without a detail section a column holds 20 fields, so ColocarEnColumnas opens a new one
        // at indexes 20 and 40. Otherwise CamPorCol keeps the value it had.
        if (!TieneSub) CamPorCol = 20;
      },
      [&] { AplicarPermisos(); },
      [&] {
        SqlSubForm = d.ObjetoSQL;
        TituloSub = d.Titulo;
        CampoPri = m.ClavePadre;
        CampoSec = m.ClaveHija;
        consultaSubtotales_ = FrmCfg->QueryST;
      },
      [&] {
        if (!TieneSub) return;
        IdSubForm = d.CodForm;
        tipoSqlSub_ = d.TipoSQL;
        SubPermitirADD = d.PermitirADD;
        SubPermitirEDIT = d.PermitirEDIT;
        SubPermitirDELETE = d.PermitirDELETE;
        ColumnasSub = {};
        // The count is capped before the cast because uint8_t would wrap: 256 definitions would
        // otherwise be stored as 0.
        CantColumnasSub = uint8_t(std::min(d.Campos().Count(), 255));
        for (const auto& cmp : d.Campos().Items()) {
          if (cmp->Index < 0 || cmp->Index > 40) continue;
          auto& col = ColumnasSub[size_t(cmp->Index)];
          col.Ancho = int16_t(cmp->AnchoCampo);
          // The name always ends up exactly 30 characters long: longer ones are cut, and "Total"
          // gets 25 trailing spaces. Code comparing it has to allow for the padding.
          col.Nombre = cmp->Nombre.left(30).leftJustified(30);
          col.Alineacion = cmp->Alineacion;
        }
        if (!tieneRejillaEspecial02_ || !rejillaEspecial02_) return;
        auto* r = rejillaEspecial02_;
        r->setFrmCfg(FrmCfg);
        r->setSecCfg(FrmCfg->SeccionDPtr());
        r->setCmps(d.CamposPtr());
        r->setSePuedeInsertar(d.PermitirADD);
        r->setSePuedeActualizar(d.PermitirEDIT);
        r->setSePuedeEliminar(d.PermitirDELETE);
        r->setNombreTabla(d.TablaPri);
        r->setNombreLlave(d.LlaveUnica);
      },
  };
  for (const auto& paso : pasos)
    if (!PasoBotones(kTituloCargar, paso)) return false;
  return true;
}

// One field definition into its control; false ends the loop (a field past
// the data set's last column).
bool BotonesStandard::CargarCampo(cCampo& cmp, EstadoDisposicion& estado) {
  MatrizCampos& campos = *campoPrin_;
  const int i = cmp.Index;
  // Error 9 is the classic Visual Basic "subscript out of range"; it is raised inside the
  // PasoBotones step of this one field.
  if (i < 0 || i > 40) throw zbt::vb::VbError(9, QStringLiteral("Subíndice fuera del intervalo"));
  // Placement comes before anything else touches the control, since it is what loads control i
  // when the array does not reach that index yet.
  if (FrmCfg->Origen == 1)
    ColocarEnColumnas(cmp, estado.columna);
  else
    ColocarEnFilas(cmp, estado);
  Campo& c = campos(i);
  c.Cmp = &cmp;
  // A field of zero width still gets its control and settings but stays hidden, and it counts
  // neither for UltimoCampoVisible nor for the form's height.
  if (cmp.AnchoCampo > 0) {
    c.setVisible(true);
    UltimoCampoVisible = uint8_t(i);
    maxY_ = std::max(maxY_, float(campos.Top(i) + campos.Height(i)));
  } else {
    c.setVisible(false);
  }
  c.setContexto({contexto_.sesion, ed_, contexto_.anfitrion});
  c.setCONNECT(connect_);
  c.setDescrip(QString());
  c.AccionENTER = cmp.AccionENTER;
  // With five columns in the data set, indexes 0 to 4 are configured and index 5 ends the loop;
  // with no data set the first field does. By then the control is already placed, linked to its
  // definition and connected, but has no title, type or default value.
  if (!rs1_ || i > int(rs1_->fields().size()) - 1) return false;

  const bool busqueda = !cmp.TipoOri.isEmpty() && !cmp.SqlEL.isEmpty();
  c.FormaGenerar = cmp.FormaGenerar;
  zbt::app::cCampoPtr mes;
  // A date field is put under date control only when the same section has a MES field whose own
  // generation rule is AUTO or MESABIERTO.
  if (cmp.Nombre.toUpper() == QLatin1String("FECHA") && FrmCfg->SeccionM().Campos().ExisteCmp(QStringLiteral("MES"), mes)) {
    const QString forma = mes->FormaGenerar.toUpper();
    if (forma == QLatin1String("AUTO") || forma == QLatin1String("MESABIERTO")) c.ControlFecha = true;
  }
  // A lookup needs both an origin type and an SQL text. Lacking either, the same call is made with
  // both empty, zero columns and the flags off, while the dependency and return columns are still
  // passed on.
  if (busqueda)
    c.CargarBus(uint8_t(i), cmp.TipoOri, cmp.SqlEL, cmp.SqlColDep, cmp.AnchoCols, cmp.CantCampos, cmp.SqlColRet,
                   cmp.Forzarlista, true);
  else
    c.CargarBus(uint8_t(i), QString(), QString(), cmp.SqlColDep, cmp.AnchoCols, 0, cmp.SqlColRet, false, false);
  c.FormOrigen = cmp.FormOrigen;
  c.setTitulo(cmp.Titulo);
  c.NombreCampo = cmp.Nombre;
  c.setAnchoTit(cmp.AnchoTitulo);
  c.setAnchoTxt(cmp.AnchoCampo);
  c.setAnchoDes(cmp.AnchoDesc);
  c.setFormatoCampo(cmp.Formato);
  c.setAlineacion(cmp.Alineacion);
  // Clamping keeps a large minimum from wrapping in the cast: 300 becomes 255 rather than 44.
  c.LongitudMin = uint8_t(std::clamp<int>(cmp.LargoMin, 0, 255));
  c.setEstilo(cmp.Estilo);
  // A definition with a height of its own is treated as multiline text whatever its declared type.
  // TipoDatoLlave is read back from the control just below, so the type has to be set first.
  c.setTipoDatos(cmp.Alto > 0 ? QStringLiteral("TEXTOML") : cmp.Tipo());
  if (cmp.Nombre.compare(CampoPri, Qt::CaseInsensitive) == 0) TipoDatoLlave = c.TipoDatos();
  // This call may also change cmp.ValorPred and TD, not just return a value.
  c.ValorPred = ValorPredeterminado(cmp);
  NumeracionManual(c);
  return true;
}

// Each field that writes a text column takes no more than the column holds
// (the smallest, when it writes to several), as the session knows the
// columns; the save checks them again on its own reading.
void BotonesStandard::LimitarCampos() {
  MatrizCampos& campos = *campoPrin_;
  zbt::ado::ZbtADO* ed = connect_ ? connect_ : ed_;
  Sesion* sesion = contexto_.sesion.get();
  // Without a session the toolbar keeps its own column lengths, created once and reused by later
  // calls; with one, the session's cache is used.
  if (!sesion && !largos_) largos_ = std::make_unique<LargosColumnas>(ed);
  const auto largoDe = [&](const QString& tabla, const QString& columna) -> std::optional<LargoColumna> {
    if (!sesion) return largos_->De(tabla, columna);
    return ed ? sesion->Cache<LargosSesion>().De(*ed, tabla, columna) : std::nullopt;
  };
  const auto filas = EscritorFila::Filas(FilasGuardar(), FrmCfg->SeccionM().CamposPtr().get());
  for (const FilaGuardar& f : filas) {
    if (f.indice < 0 || f.indice >= campos.Count() || !EscritorFila::EsTexto(f)) continue;
    const auto largo = largoDe(f.tabla, f.campo);
    if (!largo) continue;
    Campo& c = campos(f.indice);
    const qint64 antes = c.LargoMaximo();
    // A current limit of zero or less counts as no limit. A field saved to columns allowing 50 and
    // 30 characters ends at 30, whichever comes first, because a limit already set can only go
    // down here.
    c.setLargoMaximo(antes > 0 ? std::min(antes, largo->Seguro()) : largo->Seguro());
  }
}

// Column layout: a field without a control yet goes under the one before it,
// or opens the next column every CamPorCol fields; existing controls stay.
void BotonesStandard::ColocarEnColumnas(const cCampo& cmp, int& columna) {
  MatrizCampos& campos = *campoPrin_;
  const int i = cmp.Index;
  if (i <= campos.Count() - 1) return;
  const std::array<int, 4> inicios{campos.Left(0), 6000, 10000, 0};
  campos.Cargar(i);
  // Tab order and position are taken from control i - 1, so that control must already be loaded:
  // definitions have to arrive in ascending index order.
  campos.setTabIndex(i, campos.TabIndex(i - 1) + 1);
  // With CamPorCol at 20, field 19 goes under field 18, and field 20 starts a new column level
  // with field 0. The lower bound of 1 avoids a division by zero.
  if (i % std::max<int>(CamPorCol, 1) > 0) {
    campos.setTop(i, campos.Top(i - 1) + campos.Height(i - 1));
    campos.setLeft(i, campos.Left(i - 1));
  } else {
    ++columna;
    if (columna >= int(inicios.size())) throw zbt::vb::VbError(9, QStringLiteral("Subíndice fuera del intervalo"));
    campos.setTop(i, campos.Top(0));
    campos.setLeft(i, inicios[size_t(columna)]);
  }
  // The height has to be final before the next field is placed, since that one takes its top from
  // this control's top plus height.
  if (cmp.Alto != 0) {
    campos.setHeight(i, cmp.Alto);
    campos(i).Multilinea(cmp.Alto);
  }
}

// Row layout: rows numbered by Fila in the order they first appear, each
// starting at the bottom of the row before; "N" fields placed at their
// percentage of the main window's width.
void BotonesStandard::ColocarEnFilas(const cCampo& cmp, EstadoDisposicion& estado) {
  MatrizCampos& campos = *campoPrin_;
  const int i = cmp.Index;
  const int f = cmp.Fila;
  bool nueva = false;
  if (estado.filas.empty() || f == 0) {
    // The record last used is set up again, even when it already stands in the list.
    *estado.actual = {f, float(campos.Top(0)), float(campos.Top(0))};
    // Row 0 is never added to the list; its fields only use the current record.
    nueva = f > 0;
  } else if (int(estado.filas.size()) >= f) {
    // Row f sits at position f - 1, so a field can return to an earlier row after others have been
    // opened.
    estado.actual = estado.filas[size_t(f - 1)];
  } else {
    // Rows must open without gaps: with two rows in the list, row 3 is accepted and row 4 raises
    // the error.
    if (f < 2 || int(estado.filas.size()) < f - 1)
      throw zbt::vb::VbError(9, QStringLiteral("Subíndice fuera del intervalo"));
    // The bottom of the previous row is taken once, when the new row opens. If row 1 starts at 100
    // and its tallest field so far is 300 high, row 2 starts at 400, and a taller field added to
    // row 1 later does not move it.
    const float arriba = estado.filas[size_t(f - 2)]->MaxY;
    // A fresh record is needed here, because writing into the current one would overwrite a row
    // already in the list.
    estado.actual = std::make_shared<FilaDisposicion>(FilaDisposicion{f, arriba, arriba});
    nueva = true;
  }
  FilaDisposicion& fila = *estado.actual;
  if (i > campos.Count() - 1) {
    campos.Cargar(i);
    campos.setTabIndex(i, campos.TabIndex(i - 1) + 1);
  }
  campos.setTop(i, int(fila.PosY));
  // The percentage applies to the width left after a margin of 120: in a window 12120 wide, 50
  // percent gives 12000 * 50 / 100 + 120 = 6120. With another Ajuste the control keeps its left
  // position.
  if (cmp.Ajuste == QLatin1String("N"))
    campos.setLeft(i, int((AnchoVentanaPrincipal() - 120) * cmp.PorcentPosX / 100 + 120));
  if (cmp.Alto > 0) {
    campos.setHeight(i, cmp.Alto);
    campos(i).Multilinea(cmp.Alto);
  }
  // This must follow the height change above, or the next row would start from the old height and
  // overlap a multiline field.
  fila.MaxY = std::max(fila.MaxY, fila.PosY + float(campos.Height(i)));
  if (nueva) estado.filas.push_back(estado.actual);
}

// The first matching source wins: the form's filter field, then a document type field with a
// filter value, then a session variable, and otherwise the definition's own default. Filter values
// are also written back to the definition, so later readers of cmp.ValorPred see them.
QVariant BotonesStandard::ValorPredeterminado(cCampo& cmp) {
  QVariant valor = cmp.ValorPred;
  const QString nombre = cmp.Nombre.toUpper();
  if (nombre == CampoWhere.toUpper()) {
    if (!ValorWhere.isEmpty()) {
      valor = ValorWhere;
      cmp.ValorPred = ValorWhere;
    }
    // A document type field that is itself the filter field takes ValorWhere even when it is
    // empty, which leaves both the value and TD empty while the definition keeps its default.
    if (EsCampoTipoDocumento(nombre)) {
      valor = ValorWhere;
      TD = ValorWhere;
    }
  } else if (EsCampoTipoDocumento(nombre) && !ValorWhere.isEmpty()) {
    TD = ValorWhere.toUpper();
    cmp.ValorPred = TD;
    valor = TD;
  } else if (cmp.VariableVP.size() > 1) {
    // An unknown variable, or @NOMPUESTO and @PERIODO without a session, leaves the definition's
    // default in place.
    const QString variable = cmp.VariableVP.toUpper();
    const Sesion* s = contexto_.sesion.get();
    if (variable == QLatin1String("@MES")) valor = MES;
    else if (variable == QLatin1String("@PUESTO")) valor = int(Pto);
    else if (variable == QLatin1String("@NOMPUESTO") && s) valor = s->NombrePuestoActivo;
    else if (variable == QLatin1String("@FECHAPROG") || variable == QLatin1String("@FECHASESION")) valor = FecPrg;
    else if (variable == QLatin1String("@PERIODO") && s) valor = s->PeriodoActivo;
  }
  return valor;
}

// A document number field: the definition's own rule says whether its
// document type is numbered by hand.
void BotonesStandard::NumeracionManual(Campo& c) {
  // The name is read from the control, so CargarCampo has to set NombreCampo before this call.
  // Without a connection or an installed hook nothing changes.
  const QString nombre = c.NombreCampo.toUpper();
  if ((nombre != QLatin1String("NUMERODOC") && nombre != QLatin1String("NUMEROCOMP")) || !ed_) return;
  if (Ganchos.NumeracionManual) Ganchos.NumeracionManual(*this, c);
}

// The lookup settings held per field go back into "campos" for the fields
// the form's save settings list.
void BotonesStandard::ActualizarConf() {
  if (!connect_) return;
  PasoSilencioso([&] {
    auto rs = connect_->OpenRS(QStringLiteral("SELECT * FROM dat_guardar WHERE IdForm = ") +
                                   zbt::ado::ValorSQL(Formulario) + QStringLiteral(" Order By IndexC"),
                               2, 2);
    if (!rs || rs->recordCount() < 1) return;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
      const int i = rs->value(u"IndexC").toInt();
      if (i < 0 || i > 40) continue;
      const auto& conf = confBusqueda_[size_t(i)];
      // These values go into the statement without quotes, so an empty one becomes 0; a blank
      // would break the UPDATE.
      auto numero = [](const QString& t) {
        const QString n = zbt::ado::NumeroSQL(t);
        return n.isEmpty() ? QStringLiteral("0") : n;
      };
      // An empty first slot means no lookup SQL is held for this field, and skipping it keeps the
      // stored settings from being overwritten with blanks.
      if (conf[0].isEmpty()) continue;
      // All seven values go through one arg call, which replaces the markers in a single pass.
      // Chained calls could take a "%1" inside a lookup's own SQL, such as a LIKE pattern, for a
      // marker.
      sqlTrabajo_ = QStringLiteral("UPDATE campos SET B_SQL = %1, B_IdCampoDep = %2, B_IdCampoDev = %3, "
                                   "B_AnchoColumnas = %4, B_Cantcampos = %5 WHERE IdForm = %6 AND NomCampo = %7;")
                        .arg(zbt::ado::ValorSQL(conf[0]), numero(conf[1]), numero(conf[5]),
                             zbt::ado::ValorSQL(conf[2]), numero(conf[3]), zbt::ado::ValorSQL(Formulario),
                             zbt::ado::ValorSQL(rs->value(u"NomCampo").toString()));
      connect_->ExecuteSQL(sqlTrabajo_);
    }
  });
}
