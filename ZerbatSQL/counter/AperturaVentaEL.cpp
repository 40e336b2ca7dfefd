// The opening of the counter order window: its data environment, the
// seller, the price list and formulas, the user's boxes and the document
// the seller left open.
#include <QCheckBox>
#include <QPushButton>
#include <QGroupBox>
#include <QListWidget>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QGuiApplication>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/ZbtData.h"
#include "ZerbatSQL/counter/AperturaVenta.h"
#include "ZerbatSQL/counter/LugarTwips.h"
#include "ZerbatSQL/counter/frmVentaEL.h"
#include "ZerbatSQL/data/AyudasRecordset.h"
#include "ZerbatSQL/documents/EntornoDocumentos.h"
#include "ZerbatSQL/general/ProcedimientosComunes.h"
#include "ZerbatSQL/views/ModulosCfg.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"
#include "libs/ZbtModulo/cModulo.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"

namespace {

const QString kApp = QStringLiteral("ZerbatSQL");
const QString kSeccionReanudar = QStringLiteral("VENTA EN LINEA");
// A general parameter's value as an exact number; 0 when it has none.
zbt::vb::Decimal Exacto(const Sesion& s, const QString& nombre) {
  // The cast is needed to call the parameter list through a const session; the values are only
  // read.
  auto& p = const_cast<zbt::basic::ZbtParametros&>(s.ParametrosApp);
  const QString texto = p.Existe(nombre) ? p.Item(nombre).Valor().toString().trimmed() : QString();
  const auto d = zbt::vb::Decimal::parse(texto.isEmpty() ? QStringLiteral("0") : texto);
  // A text that is no number stops the current step with error 13, rather than passing as a limit
  // of 0.
  if (!d) throw zbt::vb::VbError(13, QStringLiteral("No coinciden los tipos"));
  return *d;
}

}  // namespace

void frmVentaEL::RecibirContexto(const ContextoVentana& contexto) {
  contexto_ = contexto;
  // Abrir fails when the session, connection or definition is missing, or when no document
  // environment can be had. The window is then withdrawn from the application and hidden.
  Cancelado = !Abrir();
  if (!Cancelado) return;
  if (contexto_.aplicacion) contexto_.aplicacion->setFormLoad(nullptr);
  hide();
}

// One step of the opening under the error prompt; Ignore goes on with the next.
void frmVentaEL::PasoApertura(const std::function<void()>& paso) {
  // In debug mode the step runs bare, so an error leaves this method instead of ending in a
  // prompt.
  if (Programa().EnDepuracion) return paso();
  PasoConAviso(QString(), paso);
}

QString frmVentaEL::TipoDocumento() const {
  // A value given when the window was opened goes before the one written in the definition. FrmCfg
  // must be set already, which Abrir does first.
  if (FrmCfg->prmts && FrmCfg->prmts->Existe(QStringLiteral("TipoDocumento"))) {
    const QString v = FrmCfg->prmts->Item(QStringLiteral("TipoDocumento")).Valor().toString().trimmed();
    if (!v.isEmpty()) return v;
  }
  // The definition's entry "TipoDocumento TEXTO CT" names the type in its third word.
  for (const QString& entrada : FrmCfg->StrParametros.split(QLatin1Char(','))) {
    // Empty pieces are skipped, so extra blanks between the words do not shift the type out of
    // third place.
    const QStringList w = entrada.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (w.size() >= 3 && w[0].compare(QLatin1String("TipoDocumento"), Qt::CaseInsensitive) == 0) return w[2];
  }
  return {};
}

// The order matters. The document environment comes before whatever reads through ED, and the
// seller and price list come before Reanudar, which searches by Vendedor and falls back on
// ListaPred. An error in a single step does not make the opening fail; the missing essentials
// checked here do.
bool frmVentaEL::Abrir() {
  if (!contexto_.sesion || !contexto_.ED || !contexto_.definicion) return false;
  FrmCfg = contexto_.definicion;
  PasoApertura([this] { Escalar(); });
  const Sesion& s = *contexto_.sesion;
  PasoApertura([&] {
    // The flag has to be known before RestablecerDescuentos runs, since it decides where MaxDesImp
    // comes from. An absent parameter counts as False.
    DistinguirNalImp = s.ParametrosApp.Existe(QStringLiteral("DISTINGUIR_NAL_IMP")) &&
                       zbt::vb::CBool(const_cast<Sesion&>(s).ParametrosApp.Item(QStringLiteral("DISTINGUIR_NAL_IMP")).Valor());
    RestablecerDescuentos();
  });
  for (QLabel* l : LblDet) l->clear();
  PantallaNueva();
  OpcionesBarra();
  ED = EntornoDocumentos(contexto_, propia_);
  if (!ED) return false;
  // From here on the context and the data bar use the same connection as the window itself.
  contexto_.ED = ED;
  ZbtData1->ED = ED;
  LeerVendedor();
  PasoApertura([&] {
    GenerarClave = AbrirConsulta(QStringLiteral("parametros"), QStringLiteral("variable"), QStringLiteral("generarclave"),
                                 QStringLiteral("Valor"), QStringLiteral("'"), QStringLiteral("1"), *ED);
  });
  LeerListaPrecios();
  LeerCasillas();
  Reanudar();
  ParametrosDeItem();
  // The code box is opened for typing last, whether or not a document was resumed.
  txtCodigo->setEnabled(true);
  txtCodigo->setReadOnly(false);
  return true;
}

// The discount limits of the session's parameters, exact, as fractions: a
// stored value of 1 or more is a percentage (10 is 10 %), an empty one 0.
void frmVentaEL::RestablecerDescuentos() {
  const Sesion& s = *contexto_.sesion;
  const auto limite = [&s](const QString& nombre) {
    const zbt::vb::Decimal d = Exacto(s, nombre);
    // Appending E-2 to the decimal text divides by 100 without passing through binary floating
    // point: 10 becomes 10E-2, that is 0.10, and 0.15 stays as it is. The boundary value 1 is read
    // as 1 % and gives 0.01.
    return d < *zbt::vb::Decimal::parse(QStringLiteral("1")) ? d : *zbt::vb::Decimal::parse(d.toString() + QStringLiteral("E-2"));
  };
  MaxDesNal = limite(QStringLiteral("MaxDesNal"));
  // Without the distinction the parameter MaxDesImp is not read at all and both limits are equal.
  MaxDesImp = DistinguirNalImp ? limite(QStringLiteral("MaxDesImp")) : MaxDesNal;
}

void frmVentaEL::OpcionesBarra() {
  connect(BarraH1, &zbt::modulo::cModulo::Click, this,
          [this](int, const zbt::modulo::cOpcion& opcion) { BarraH1_Click(opcion.ID); });
  BarraH1->setTipo(QStringLiteral("BARRAH"));
  BarraH1->ActivarTAB(2);
  const QRect buscar = Twips(cmdBuscar);
  // Left plus width is used because QRect::right() lies one unit short of the true edge. The bar
  // starts 20 twips after the search button.
  const int izquierda = buscar.left() + buscar.width() + 20;
  // Before the first layout the panel has no width yet: the layout sizes the bar then.
  Paso([&] {
    const QRect barra = Twips(BarraH1);
    // The bar takes the rest of the panel less a margin of 60: with a start of 520 and a panel of
    // 9000 its width is 8420.
    UbicarTwips(BarraH1, izquierda, barra.top(), Twips(PicDer).width() - izquierda - 60, barra.height());
  });
  // New and edit appear only when the master section permits them; printing is offered regardless.
  if (FrmCfg->SeccionM().PermitirADD) BarraH1->Add(QStringLiteral("Nuevo"), QStringLiteral("Crear un nuevo documento"), QStringLiteral("BHNUEVO"));
  if (FrmCfg->SeccionM().PermitirEDIT)
    BarraH1->Add(QStringLiteral("Editar"), QStringLiteral("Modificar un documento existente"), QStringLiteral("BHEDITAR"));
  BarraH1->Add(QStringLiteral("Imprimir"), QStringLiteral("Imprimir un documento"), QStringLiteral("BHIMPRIMIR"));
  BarraH1->Mostrar();
  const auto& d = FrmCfg->SeccionD();
  ZbtData1->setPermitirAdicionar(d.PermitirADD);
  ZbtData1->setPermitirEliminar(d.PermitirDELETE);
  ZbtData1->setPermitirImprimir(true);
  ZbtData1->AjustarTamaño();
  DataMciaDisp->setPermitirEliminar(false);
  DataMciaDisp->setPermitirAdicionar(d.PermitirADD);
  DataMciaDisp->AjustarTamaño();
  ZbtDataCD->setPermitirAdicionar(d.PermitirADD);
  ZbtDataCD->AjustarTamaño();
  // The left panel keeps its width on any screen: its bar grows with the
  // screen only as far as the panel holds it.
  const int cabe = Twips(PicCD).width() - 120, ancho = ZbtDataCD->TamañoTwips().width();
  // Before layout the panel may have no width, making cabe negative; the second test then prevents
  // a division by a bar width of 0.
  if (ancho > cabe && ancho > 0) {
    // Shrinks in proportion: with room for 3000, a bar of 4000 and a factor of 1.2, the new factor
    // is 0.9.
    ZbtDataCD->setFactorEscala(ZbtDataCD->FactorEscala() * float(cabe) / float(ancho));
    ZbtDataCD->AjustarTamaño();
  }
  // While no seller was chosen the toolbar's commands do nothing.
  BarraH1->setEnabled(true);
}

// The logged-in user is the seller when a seller has that id; otherwise one
// is picked from the workstation's sellers.
void frmVentaEL::LeerVendedor() {
  const QString usuario = contexto_.sesion->UsuarioActivo;
  const QVariant propio = ED->ObtenerDato(QStringLiteral("vendedores"), QStringLiteral("IdVendedor"), usuario,
                                          QStringLiteral("IdVendedor"), QStringLiteral("'"), QString());
  // The test for an empty user matters because a failed look-up also reads as empty text, and the
  // two would match.
  if (propio.toString() == usuario && !usuario.isEmpty()) {
    Vendedor = usuario;
  } else if (!ElegirVendedor(*ED, *contexto_.sesion, Vendedor, QString())) {
    // The opening goes on without a seller: the window stays usable for looking, but its toolbar
    // is disabled below and the title is left as it was.
    Vendedor.clear();
    SinVendedor = true;
  }
  BarraH1->setEnabled(!SinVendedor);
  if (Vendedor.isEmpty()) return;
  const QString nombre = ED->ObtenerDato(QStringLiteral("vendedores"), QStringLiteral("IdVendedor"), Vendedor,
                                         QStringLiteral("Nombre"), QStringLiteral("'"), QString())
                             .toString();
  setWindowTitle(FrmCfg->Titulo + QStringLiteral(" Vendedor: ") + nombre);
}

void frmVentaEL::LeerListaPrecios() {
  const bool depuracion = Programa().EnDepuracion;
  // Both look-ups below read this one configuration object, so it must outlive the lambdas that
  // refer to it.
  auto cfg = contexto_.sesion->Cache<ModulosCfg>().CfgMod(*ED, QStringLiteral("03VENTAS"));
  const FormulaPredeterminada formula = ResolverFormulaCF(
      FormulaCF, depuracion, [&] { return cfg->ValorCol(QStringLiteral("FormulaCF"), QStringLiteral("Valor")); });
  for (const QString& aviso : formula.Avisos) Estado(aviso);
  // Stored for the next call, which outside debug mode returns it without asking the configuration
  // again.
  FormulaCF = formula.Formula;
  PasoApertura([&] {
    const ListaPredeterminada r = ResolverListaPred(
        ListaPred, depuracion, [&] { return cfg->ValorCol(QStringLiteral("ListaPred"), QStringLiteral("Valor"), QStringLiteral("0")); },
        [&] {
          // Runs only if the module's setting gave 0, so the query is spared when the list is
          // configured there.
          return AbrirConsulta(QStringLiteral("parametros"), QStringLiteral("variable"), QStringLiteral("ListaPred"),
                               QStringLiteral("Valor"), QStringLiteral("'"), QStringLiteral("0"), *ED);
        });
    for (const QString& aviso : r.Avisos) Estado(aviso);
    // Not reached when a stored text is no number; ListaPred then keeps its earlier value.
    ListaPred = r.Lista;
  });
  // A step of its own, so that ListaPrecios is still derived from ListaPred when the step before
  // was ignored after an error.
  PasoApertura([&] { ListaPrecios = zbt::vb::CByte(ListaPred); });
}

// The user's boxes; a stored 2 shows its box greyed.
void frmVentaEL::LeerCasillas() {
  const struct {
    QCheckBox* caja;
    const char* clave;
    const char* defecto;
  } casillas[] = {{ChkDestacados, "SoloDetacados", "0"},
                  {ChkOcultarAgotados, "OcultarAgotados", "1"},
                  {chkCargarIni, "CargarDisponibleInicio", "0"}};
  for (const auto& c : casillas) {
    const QString clave = QString::fromLatin1(c.clave);
    PasoApertura([&] {
      // A stored text that is no number fails this step alone; the box keeps its state and is
      // still connected below.
      const int v = zbt::vb::CInt(zbt::settings::GetSetting(kApp, FrmCfg->ID, clave, QString::fromLatin1(c.defecto)));
      // The third state is enabled only for a box stored as greyed, so clicking cannot bring the
      // others into it.
      c.caja->setTristate(v == 2);
      c.caja->setCheckState(v == 2 ? Qt::PartiallyChecked : v ? Qt::Checked : Qt::Unchecked);
    });
    // The signal clicked comes from the user and not from setCheckState, so loading a box does not
    // write its setting back. The box pointer and key are copied because the loop's variables are
    // gone by the time it fires.
    connect(c.caja, &QCheckBox::clicked, this, [this, caja = c.caja, clave] {
      // Qt numbers the states 0 unchecked, 1 partial and 2 checked, while the setting uses 1 for
      // checked and 2 for greyed, so the two are swapped here.
      zbt::settings::SaveSetting(kApp, FrmCfg->ID, clave, QString::number(int(caja->checkState()) == 1 ? 2 : caja->isChecked() ? 1 : 0));
    });
  }
}

void frmVentaEL::Reanudar() {
  const Sesion& s = *contexto_.sesion;
  // The text is looked up per server, database and user, so a document left open in one database
  // is not offered in another.
  const QString texto = zbt::settings::GetSetting(
      kApp, kSeccionReanudar, ClaveReanudar(ED->DireccionIP(), ED->BaseDatosActiva(), s.UsuarioActivo), QString());
  const QString id = DocumentoAReanudar(texto, TipoDocumento());
  if (id.isEmpty()) return PantallaNueva();
  RsDocumento = ED->OpenRS(ConsultaReanudar(TipoDocumento(), Vendedor, zbt::vb::Format(s.FechaPrograma, QStringLiteral("yyyy/mm/dd")), id),
                           1, 3, false, true);
  // Covers both a failed query and a document that no longer qualifies, for instance because it
  // has been synchronised since.
  if (!RsDocumento || RsDocumento->recordCount() == 0) {
    RsDocumento.reset();
    return PantallaNueva();
  }
  const QString docum = RsDocumento->value(u"Docum").toString();
  // Closing the question without an answer of Yes counts as No. The stored text is left alone, so
  // the question can come again at the next opening.
  if (zbt::ui::message(QStringLiteral("¿Desea continuar el documento anterior: ") + docum + QStringLiteral("?"),
                       zbt::ui::Buttons::YesNo, zbt::ui::Icon::None, QStringLiteral("Venta en Linea")) != zbt::ui::Answer::Yes) {
    IdDocumento.clear();
    RsDocumento.reset();
    return PantallaNueva();
  }
  RsDocumento->moveFirst();
  MostrarEncabezado();
  IdDocumento = id;
  // The warehouse and the price list are read in separate steps, so a bad value in one does not
  // keep the other from being set.
  PasoApertura([&] { BodegaDoc = zbt::vb::CInt(RsDocumento->value(u"Puesto")); });
  PasoApertura([&] {
    const QVariant tipo = ED->ObtenerDato(QStringLiteral("clientes"), QStringLiteral("IdCliente"),
                                          RsDocumento->value(u"CodTercero").toString(), QStringLiteral("TipoCliente"),
                                          QStringLiteral("'"), QString());
    // If the customer's type cannot be converted, the assignment does not happen and the list from
    // LeerListaPrecios remains.
    ListaPrecios = zbt::vb::CByte(tipo);
    // Types up to 6 are taken as the list number; a type of 7 falls back on the default list.
    if (ListaPrecios > 6) ListaPrecios = zbt::vb::CByte(ListaPred);
  });
  AbrirItems(QString());
  // Comes after AbrirItems, so the subtotal is taken once the document's items have been opened.
  LblEnc[3]->setText(zbt::vb::Format(QVariant::fromValue(SubTotal()), QStringLiteral("Currency")));
}

// Empties the labels for a window without a document. Abrir calls it before anything is loaded,
// and Reanudar again wherever it gives up on the stored document.
void frmVentaEL::PantallaNueva() {
  LblNombreProd->clear();
  LblDatosProd->clear();
  for (QLabel* l : LblEnc) l->clear();
  // Starts at 1, so the label at position 0 keeps its text.
  for (int i = 1; i < 4; ++i) LblItems[i]->clear();
  lblDP->setText(QStringLiteral("Referencia:\r\nUndEmp:\r\nPrecioVenta\r\nID:"));
}

void frmVentaEL::ParametrosDeItem() {
  // Without permission to edit, the unit value and the discount are added with this flag set,
  // while the quantity always passes false.
  const bool bloqueado = !FrmCfg->SeccionM().PermitirEDIT;
  ParametrosItem.Add(QStringLiteral("Cant"), QStringLiteral("TEXTO"), QStringLiteral("UCASE"), 1, {}, {}, false);
  ParametrosItem.Add(QStringLiteral("ValorUnit"), QStringLiteral("NUMERO"), QStringLiteral("Standard"), 0, {}, {}, bloqueado);
  ParametrosItem.Add(QStringLiteral("DtoDir"), QStringLiteral("NUMERO"), QStringLiteral("Standard"), 0, {}, {}, bloqueado);
}
