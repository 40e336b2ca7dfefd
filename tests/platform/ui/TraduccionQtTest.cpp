// Qt's own dialogs speak Spanish once the program loads Qt's translation: the
// file dialog the backup, the imports and the exports open shows its
// captions and buttons in Spanish, not "Look in", "File name", "Save".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <memory>

#include "platform/ui/TraduccionQt.h"

namespace {

// Label and button texts mark their shortcut letter with an ampersand, as in "&Guardar"; taking
// every ampersand out lets the comparison ignore which letter was picked.
QString SinAcelerador(QString texto) { return texto.remove(QLatin1Char('&')); }

TEST(TraduccionQt, ElDialogoDeArchivosDeQtHablaEspanol) {
  ASSERT_TRUE(QFileInfo::exists(zbt::ui::archivoTraduccionQt()))
      << "the package qt6-translations-l10n installs " << zbt::ui::archivoTraduccionQt().toStdString();
  // Installed before any dialog is built, since the widgets pick up their texts as they are set
  // up. The pointer owns the translator, and destroying a QTranslator also takes it out of the
  // application, so the Spanish ends with this test.
  std::unique_ptr<QTranslator> traduccion(zbt::ui::instalarTraduccionQt());
  ASSERT_TRUE(traduccion);
  struct Caso {
    QFileDialog::AcceptMode modo;
    QString aceptar;
  } casos[] = {{QFileDialog::AcceptSave, QStringLiteral("Guardar")}, {QFileDialog::AcceptOpen, QStringLiteral("Abrir")}};
  for (const Caso& c : casos) {
    QFileDialog d(nullptr, QStringLiteral("Generando archivos de Copia de Seguridad"), QDir::tempPath(),
                  QStringLiteral("BackUP (*.zip)"));
    // The child widgets looked up below by object name belong to Qt's own dialog; a native one
    // would give findChild nothing to return.
    d.setOption(QFileDialog::DontUseNativeDialog);
    // The mode decides whether the accepting button is Save or Open, so it is set before any
    // button is read.
    d.setAcceptMode(c.modo);
    const std::pair<const char*, const char*> etiquetas[] = {
        {"lookInLabel", "Ver en:"}, {"fileNameLabel", "Nombre de fichero:"}, {"fileTypeLabel", "Ficheros de tipo:"}};
    for (const auto& [nombre, texto] : etiquetas) {
      auto* l = d.findChild<QLabel*>(QLatin1String(nombre));
      // Ends the test before a null label is dereferenced.
      ASSERT_TRUE(l) << nombre;
      EXPECT_EQ(SinAcelerador(l->text()), QString::fromUtf8(texto)) << nombre;
    }
    auto* botones = d.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_TRUE(botones);
    const QDialogButtonBox::StandardButton aceptar = c.modo == QFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open;
    EXPECT_EQ(SinAcelerador(botones->button(aceptar)->text()), c.aceptar);
    EXPECT_EQ(SinAcelerador(botones->button(QDialogButtonBox::Cancel)->text()), QStringLiteral("Cancelar"));
  }
}

}  // namespace
