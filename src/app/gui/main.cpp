/*
 * Starts the GUI application. It sets the application identity and icon and fits windows to the
 * screen. It then offers the shipped data for the working directory, builds the console and the
 * composed main window, and runs the event loop.
 */
#include <QApplication>
#include <QIcon>

#include "app/console.h"
#include "app/gui/composition.h"
#include "app/gui/dialog_prompter.h"
#include "app/gui/main_window.h"
#include "app/shipped_data_offer.h"
#include "common/secret_memory.h"
#include "common/working_directory.h"
#include "ui/gui/screen_fit.h"

int main(int argc, char* argv[])
{
    // Device passwords are held in memory from the first selection on.
    quenda::keepSecretsOutOfCoreDumps();
    // The application object is declared first, so it outlives the prompter, console and window
    // declared after it.
    QApplication application(argc, argv);
    QApplication::setOrganizationName("Morvant");
    QApplication::setApplicationName("RURodudoz");
    QApplication::setDesktopFileName("quenda-manager");
    QApplication::setWindowIcon(QIcon::fromTheme("quenda-manager", QIcon(":/quenda-manager.svg")));
    // No window opens larger than the screen, at any scale.
    quenda::installScreenFit(application);

    quenda::DialogPrompter prompter;
    const quenda::WorkingDirectory directory = quenda::WorkingDirectory::current();
    // This runs before the console is built, so any data copied into the working directory is
    // there when the console reads it. Its questions appear with no parent window.
    quenda::offerShippedData(directory.path(), QApplication::applicationDirPath().toStdString(), prompter);
    quenda::Console console(directory, prompter);
    // Declared after the console, so the window is destroyed before the console and the prompter
    // it refers to.
    const std::unique_ptr<quenda::MainWindow> window = quenda::composeMainWindow(console);
    // Only from here on are dialogs centred over the main window.
    prompter.setParentWidget(window.get());
    window->show();
    return QApplication::exec();
}
