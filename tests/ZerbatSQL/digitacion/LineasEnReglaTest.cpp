// Every item dialog of the demo documents, typed into as a person does it,
// against one table of values a line must not keep: a negative unit value,
// a discount of 150 %, a price of twenty digits, a fifth decimal. Each is
// refused by the box's caption, the line left in hand, and the document's
// lines read back unchanged; a line that keeps the rules is stored priced
// as the document prints it.
#include <QClipboard>
#include <QLineEdit>

#include "Digitacion.h"
#include "Teclear.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/items/ComandosItems.h"
#include "ZerbatSQL/items/FrmItemsCT.h"
#include "ZerbatSQL/items/FrmItemsFVC.h"
#include "ZerbatSQL/items/FrmItemsPedidos.h"
#include "ZerbatSQL/items/FrmItemsTS.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"

using namespace zbt::test;
using zbt::ui::Answer;

namespace {

enum class Papel { Cantidad, Valor, Descuento };

// The boxes of a line by what they hold: the section's fields by their
// column, the fixed boxes by their place; none where the family has none.
QLineEdit* CajaDeCampos(const std::vector<Campo*>& campos, Papel p) {
  const char* nombre = p == Papel::Cantidad ? "Cant" : p == Papel::Valor ? "ValorUnit" : "DtoDir";
  for (Campo* c : campos)
    if (c && c->NombreCampo.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0) return qobject_cast<QLineEdit*>(Caja(*c));
  return nullptr;
}
QLineEdit* CajaDe(FrmItemsCT& d, Papel p) { return CajaDeCampos(d.Campos, p); }
QLineEdit* CajaDe(FrmItemsFVC& d, Papel p) { return CajaDeCampos(d.Campos(), p); }
QLineEdit* CajaDe(FrmItemsTS& d, Papel p) { return p == Papel::Descuento ? nullptr : d.txtCampo[p == Papel::Cantidad ? 1 : 2]; }
QLineEdit* CajaDe(FrmItemsPedidos& d, Papel p) { return p == Papel::Descuento ? nullptr : d.txtCampo[p == Papel::Cantidad ? 1 : 2]; }

bool EnMano(const FrmItemsCT& d) { return d.ItemNuevo; }
bool EnMano(const FrmItemsFVC& d) { return d.EnNuevo; }
bool EnMano(const FrmItemsTS& d) { return d.ItemNuevo; }
bool EnMano(const FrmItemsPedidos& d) { return d.EnNuevo; }

// The text typed into the box; where the box keeps a key out (the fixed
// boxes take digits and marks only), pasted from the clipboard as the box's
// own menu pastes it.
void Poner(QLineEdit* caja, const QString& texto) {
  Teclear(caja, texto);
  if (caja->text() == texto) return;
  QApplication::clipboard()->setText(texto);
  caja->selectAll();
  caja->paste();
  QCoreApplication::processEvents();
}

// What a line is typed with, and the one value that breaks it.
const char* Bueno(Papel p) { return p == Papel::Cantidad ? "1" : p == Papel::Valor ? "6950" : "0"; }

const struct Malo {
  Papel papel;
  const char* tecleado;
  const char* aviso;  // what the refusal says after the value
} kMalos[] = {
    {Papel::Valor, "-3500", "no puede ser negativo"},
    {Papel::Descuento, "1.5", "no es un descuento: debe estar entre 0 y 1 (0% y 100%)"},
    // The limit named: an amount's, or the column's where the digits typed are written.
    {Papel::Valor, "12345678901234567890", "máximo"},
    {Papel::Valor, "6950.12345", "no cabe: admite como máximo"},
    {Papel::Cantidad, "1.23456", "no cabe: admite como máximo"},
};

struct Familia {
  const char* item;     // the launcher's entry
  const char* tabla;    // where its lines go
  const char* codigo;   // what is typed into the code box
  const char* negativo = nullptr;  // the family's own word for a negative price
  ComandoBarra documento = ComandoBarra::Ultimo;
  // A unit value beyond its column's decimals: a fifth one, but for a cost
  // in dollars, whose column keeps ten.
  const char* decimales = "6950.12345";
  // What its line's computed total says of a price no amount holds.
  const char* calculo = nullptr;
};

class LineasEnRegla : public DigitacionConParametros {
 protected:
  QString etiqueta() const override { return QStringLiteral("ler"); }

  // A purchase invoice of its own (local, or imported), the last one, from
  // which nothing derives: the demo's are the origin of others.
  void CompraPropia(const char* origen, const char* id) {
    ASSERT_TRUE(sql_->exec(QStringLiteral("CREATE TEMPORARY TABLE fc SELECT * FROM documentosentrada WHERE TipoDocumento = 'FC' "
                                          "AND OrigenCompra %1 LIMIT 1")
                               .arg(QLatin1String(origen))));
    ASSERT_TRUE(sql_->exec(QStringLiteral("UPDATE fc SET IdDocEnt = '%1', NumeroDoc = '1-%2', Aprobado = 0")
                               .arg(QLatin1String(id), QLatin1String(id).right(2))));
    for (const char* sql : {"INSERT INTO documentosentrada SELECT * FROM fc", "DROP TEMPORARY TABLE fc"})
      ASSERT_TRUE(sql_->exec(QString::fromLatin1(sql)));
  }

  // The family's dialog, a new line of its code, and every bad value typed
  // into its box over a line that is otherwise right, then "Guardar".
  template <class Dialogo>
  void Recorrer(const Familia& f) {
    SCOPED_TRACE(f.item);
    const char* columnas = "CodProducto, Cant + 0, ValorUnit + 0, DtoDir + 0";
    std::string antes;
    int probados = 0;
    // A purchase line written goes on to the review of the product's sale
    // prices: left as they are, so a line stored by mistake is told, not waited on.
    AlMostrarse<dlgAutorizar> revision([](dlgAutorizar& a) { Clic(a.cmdCancel); });
    EnItems<Dialogo>(
        QString::fromLatin1(f.item),
        [&](Dialogo& d) {
          antes = Lineas(f.tabla, columnas);
          Clic(d.cmdBD[ComandoItems::Nuevo]);
          ASSERT_TRUE(EnMano(d));
          Escribir(QString::fromLatin1(f.codigo));
          Tecla(Qt::Key_Return);
          for (const Malo& m : kMalos) {
            SCOPED_TRACE(m.tecleado);
            if (!CajaDe(d, m.papel)) continue;
            const char* tecleado = QLatin1String(m.tecleado) == QLatin1String("6950.12345") ? f.decimales : m.tecleado;
            // A total the server works out from the price of twenty digits
            // left in its box is told as one it cannot show.
            if (f.calculo && &m != kMalos && QLatin1String((&m)[-1].tecleado).size() == 20) dialogos().answer(Answer::Ok, QString::fromUtf8(f.calculo));
            for (Papel p : {Papel::Cantidad, Papel::Valor, Papel::Descuento})
              if (QLineEdit* caja = CajaDe(d, p)) Poner(caja, QString::fromLatin1(p == m.papel ? tecleado : Bueno(p)));
            const bool propio = m.papel == Papel::Valor && m.tecleado[0] == '-' && f.negativo;
            dialogos().answer(Answer::Ok, QString::fromUtf8(propio ? f.negativo : m.aviso));
            const qsizetype vistos = dialogos().prompts().size();
            Clic(d.cmdBD[ComandoItems::Guardar]);
            EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
            // The value named as typed, or as the box shows it once left.
            if (!propio && dialogos().prompts().size() > vistos) {
              const QString& aviso = dialogos().prompts()[vistos].text;
              const qsizetype desde = aviso.indexOf(QLatin1String("<< ")) + 3, hasta = aviso.indexOf(QLatin1String(" >> del campo ["));
              const auto nombrado = NumeroExacto(aviso.mid(desde, hasta - desde));
              EXPECT_TRUE(desde > 2 && hasta > desde && nombrado && *nombrado == *NumeroExacto(QString::fromLatin1(tecleado)))
                  << aviso.toStdString();
            }
            EXPECT_TRUE(EnMano(d)) << "the line stays in hand";
            EXPECT_EQ(Lineas(f.tabla, columnas), antes) << "nothing written";
            ++probados;
          }
        },
        f.documento);
    EXPECT_GE(probados, 4) << "the family's boxes were reached";
    EXPECT_EQ(Lineas(f.tabla, columnas), antes);
    SinIngles();
  }
};

TEST_F(LineasEnRegla, CadaFamiliaRechazaLosValoresQueUnaLineaNoGuarda) {
  Recorrer<FrmItemsCT>({"03.1.15", "itemssalidas", "ele001"});
  Recorrer<FrmItemsCT>({"03.1.17", "itemssalidas", "her002", nullptr, ComandoBarra::Ultimo, "6950.12345",
                        "No se pudo calcular el campo [Total]"});
  Recorrer<FrmItemsCT>({"03.1.25", "itemssalidas", "srv-bodega"});
  Recorrer<FrmItemsTS>({"03.1.05", "itemssalidas", "pin002", "El precio mínimo es", ComandoBarra::Primero});
  Recorrer<FrmItemsTS>({"03.1.10", "itemssalidas", "pin002", "El precio mínimo es", ComandoBarra::Primero});
  Recorrer<FrmItemsTS>({"01.1.15", "itemssalidas", "ele001", "El precio mínimo es"});
  Recorrer<FrmItemsFVC>({"01.1.05", "itemsentradas", "her002"});
  Recorrer<FrmItemsFVC>({"03.1.27", "itemssalidas", "4502-0002"});
  Recorrer<FrmItemsPedidos>({"03.1.20", "itemssalidas", "ele001"});
  Recorrer<FrmItemsPedidos>({"01.1.13", "itemsentradas", "her002", nullptr, ComandoBarra::Ultimo, "6950.12345678901"});
  // Purchases on a document of their own: the demo's are the origin of others.
  CompraPropia("<> 'IMP'", "019000000099");
  CompraPropia("= 'IMP'", "019000000098");
  Recorrer<FrmItemsFVC>({"02.1.05", "itemsentradas", "her002"});
  Recorrer<FrmItemsPedidos>({"01.1.18", "itemsentradas", "her002", nullptr, ComandoBarra::Ultimo, "6950.12345678901"});
}

// An order's line carries its product's VAT rate as soon as its dialog
// saves it: "Cancelar" on the header afterwards leaves it priced with it.
TEST_F(LineasEnRegla, LaLineaDelPedidoLlevaElIvaDeSuProductoAlGuardarse) {
  EnItems<FrmItemsPedidos>("03.1.20", [&](FrmItemsPedidos& d) {
    Clic(d.cmdBD[ComandoItems::Nuevo]);
    Escribir("ele001");
    Tecla(Qt::Key_Return);
    Teclear(d.txtCampo[1], QStringLiteral("2"));
    Teclear(d.txtCampo[2], QStringLiteral("7900"));
    Clic(d.cmdBD[ComandoItems::Guardar]);
    EXPECT_FALSE(d.EnNuevo) << Textos().join(" | ").toStdString();
  });
  const QString linea = QStringLiteral("SELECT CONCAT_WS(':', Cant + 0, ValorUnit + 0, IVA + 0e0) FROM itemssalidas WHERE DocRelacionado = ") +
                        zbt::ado::ValorSQL(doc_) + QStringLiteral(" AND CodProducto = 'ELE001' ORDER BY Orden DESC LIMIT 1");
  EXPECT_EQ(Uno(linea), "2.0000:7900.0000:0.19");
  SinIngles();
}

// The quotation's totals follow a line deleted in its item dialog at once:
// they read as the same document shows them opened afresh.
TEST_F(LineasEnRegla, LosTotalesDeLaCotizacionSiguenALaLineaBorrada) {
  const auto totales = [](frmDocumentosES& v) {
    QStringList t;
    if (MatrizCampos* m = v.Botones->CampoSubT())
      for (int i = 0; i < m->Count(); ++i) t << (*m)(i).Texto().toString();
    return t.join(QStringLiteral(" | ")).toStdString();
  };
  std::string antes, despues;
  {
    auto v = AbrirActiva<frmDocumentosES>("03.1.05");
    ASSERT_TRUE(v);
    v->Botones->cmdBD_Click(ComandoBarra::Primero);
    doc_ = v->Botones->IdRS.toString();
    ASSERT_GE(std::stoi(Uno(QStringLiteral("SELECT COUNT(*) FROM itemssalidas WHERE DocRelacionado = ") + zbt::ado::ValorSQL(doc_))), 2);
    Pulsar(*v->Botones, ComandoBarra::Editar);
    ASSERT_TRUE(v->Botones->EsEditado());
    antes = totales(*v);
    ASSERT_FALSE(antes.empty());
    AlMostrarse<FrmItemsTS> usuario([&](FrmItemsTS& d) {
      d.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&d, zbt::test::kEsperaMs));
      dialogos().answer(Answer::Yes, QStringLiteral("Esta seguro que desea eliminar el Item seleccionado"));
      Clic(d.cmdBD[ComandoItems::Eliminar]);
      despues = totales(*v);
      for (int i = 0; i < 3 && d.isVisible(); ++i) QTest::keyClick(&d, Qt::Key_Escape);
    });
    Clic(v->CmdItems);
    EXPECT_TRUE(usuario.mostrada());
    EXPECT_EQ(totales(*v), despues) << "closing the dialog keeps them";
    Pulsar(*v->Botones, ComandoBarra::Cancelar);
  }
  auto otra = AbrirActiva<frmDocumentosES>("03.1.05");
  ASSERT_TRUE(otra);
  otra->Botones->cmdBD_Click(ComandoBarra::Primero);
  EXPECT_NE(despues, antes) << "a line went";
  EXPECT_EQ(despues, totales(*otra)) << "the totals of the lines stored";
}

}  // namespace
