#include <QApplication>

#include "app/console.h"
#include "app/gui/dialog_prompter.h"
#include "app/gui/main_window.h"
#include "common/working_directory.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName("Morvant");
    QApplication::setApplicationName("RURodudoz");

    quenda::DialogPrompter prompter;
    quenda::Console console(quenda::WorkingDirectory::current(), prompter);
    quenda::CMainFrame window(console);
    prompter.setParentWidget(&window);
    window.show();
    return QApplication::exec();
}
