/*
 * Checks the password prompt built from a prompt of caption, refusal flag and user name. On
 * opening it shows the caption as title, a message line and a masked password field. OK checks the
 * ID first, then the password, and stays open with a red message until both are filled. It then
 * closes with Accepted and returns the typed credentials, while Cancel closes with Rejected and
 * checks nothing.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "inventory/gui/password_dialog.h"

namespace quenda {
namespace {

TEST(PasswordDialog, OpensWithTheCaptionAndAMaskedPassword)
{
    // The flag false means no earlier refusal, so the line is the plain prompt and is not shown as
    // a warning.
    PasswordDialog dialog({"[dev : 10.0.0.1] Enter Device Password", false, ""});
    EXPECT_EQ(dialog.windowTitle(), "[dev : 10.0.0.1] Enter Device Password");
    EXPECT_EQ(dialog.messageLine(), "Incorrect password or unknown ID for the device :");
    EXPECT_FALSE(dialog.isMessageWarning());
    EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.okButton()->text(), "OK");
    EXPECT_EQ(dialog.cancelButton()->text(), "Cancel");
}

TEST(PasswordDialog, AUserNameGivenIsFilledInAndThePasswordTakesTheFocus)
{
    PasswordDialog dialog({"c", true, "operator"});
    dialog.show();
    // Focus is reported only in the active window, so the check waits for activation before
    // reading hasFocus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.credentials().user, "operator");
    EXPECT_EQ(dialog.credentials().password, "");
    EXPECT_TRUE(dialog.passwordEdit()->hasFocus());
}

TEST(PasswordDialog, AfterARefusalTheLineSaysSoInRed)
{
    PasswordDialog dialog({"c", true, ""});
    EXPECT_EQ(dialog.messageLine(), "Authentication failed. Please, try again : ");
    EXPECT_TRUE(dialog.isMessageWarning());
}

TEST(PasswordDialog, OkAsksForTheIdFirstThenThePasswordAndStaysOpen)
{
    PasswordDialog dialog({"c", false, ""});
    dialog.show();
    // Making the dialog active lets the focus checks below see which edit holds the focus.
    QApplication::setActiveWindow(&dialog);

    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.messageLine(), "Please, fill the ID : ");
    EXPECT_TRUE(dialog.isMessageWarning());
    EXPECT_TRUE(dialog.userEdit()->hasFocus());

    // A password alone is not enough: the ID is checked first, so the message stays on the ID.
    dialog.passwordEdit()->setText("secret");
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.messageLine(), "Please, fill the ID : ");

    dialog.userEdit()->setText("admin");
    dialog.passwordEdit()->clear();
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.messageLine(), "Please, fill the password : ");
    EXPECT_TRUE(dialog.passwordEdit()->hasFocus());

    // A password with a space inside is accepted and returned exactly as typed.
    dialog.passwordEdit()->setText("a b");
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.credentials().user, "admin");
    EXPECT_EQ(dialog.credentials().password, "a b");
}

TEST(PasswordDialog, CancelClosesWithoutChecking)
{
    PasswordDialog dialog({"c", false, ""});
    dialog.show();
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace quenda
