/*
 * Checks a registry that maps window names, in any case, to functions that build the widget, with
 * null as the answer for an unknown name or a wrong type.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>

#include "platform/ui/WindowFactory.h"

using namespace zbt::ui;

TEST(WindowFactory, CreatesByNameInAnyCaseAndALaterRegistrationReplacesTheFirst) {
  registerWindow("frmPrueba", [](QWidget* p) { return new QLabel("provisional", p); });
  EXPECT_TRUE(isWindowRegistered("FRMPRUEBA"));
  std::unique_ptr<QWidget> a(createWindow("FrmPrueba"));
  ASSERT_NE(a, nullptr);
  // The widget is named as it was registered, not as "FrmPrueba", the spelling asked for.
  EXPECT_EQ(a->objectName(), "frmPrueba");
  EXPECT_EQ(qobject_cast<QLabel*>(a.get())->text(), "provisional");

  registerWindow("FRMPRUEBA", [](QWidget* p) { return new QDialog(p); });
  std::unique_ptr<QDialog> b(createWindowAs<QDialog>("frmprueba"));
  EXPECT_NE(b, nullptr);
  EXPECT_EQ(createWindowAs<QLabel>("frmPrueba"), nullptr);  // wrong kind: nothing, nothing leaked
  EXPECT_EQ(createWindow("frmNoExiste"), nullptr);
}
