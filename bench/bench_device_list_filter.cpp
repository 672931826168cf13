// The device list with a full table of 700 devices: one keystroke in the filter box (the
// rows narrowed and the list repainted), and the window's start with that table (the time the
// filter box, the column choice and the edit review may add to the start).
#include <benchmark/benchmark.h>
#include "bench_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSettings>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/console.h"
#include "app/gui/composition.h"
#include "app/gui/main_window.h"
#include "inventory/gui/device_list_pane.h"
#include "inventory/gui/device_list_view.h"

namespace {

using quenda::bench::SilentPrompter;

const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "quenda-bench-device-list-filter";

// 700 devices with names, addresses and MACs of the usual shapes.
void writeDeviceList()
{
    std::filesystem::create_directories(kFolder);
    std::ofstream out(kFolder / "Registration.txt", std::ios::binary);
    for (int i = 0; i < 700; ++i) {
        char mac[18];
        std::snprintf(mac, sizeof mac, "00:90:e8:%02x:%02x:%02x", i / 256, i % 256, (i * 7) % 256);
        out << "site" << (i % 13) << "_rack" << (i % 40) << "_unit" << i << " 10." << (i / 250) << '.'
            << (i % 250) / 10 << '.' << (i % 250) << ' ' << mac << ' ' << (i % 2 ? "54" : "01") << " 2.1 2 probe"
            << " STATUS_EMPTY_ID\n";
    }
}

// Types the text into the filter box one key at a time, the list repainted after each, then
// takes it back with Backspace the same way: one iteration is one keystroke.
void filterKeystroke(benchmark::State& state)
{
    SilentPrompter prompter;
    quenda::Console console(quenda::WorkingDirectory(kFolder.string()), prompter, [] { return false; });
    quenda::DeviceListPane pane(console.deviceList(), console.state().busy);
    pane.resize(420, 900);
    pane.show();
    QLineEdit* filter = pane.filterBox();
    const QString typed = "rack3_unit1";
    int at = 0;
    bool typing = true;
    for (auto _ : state) {
        const int key = typing ? int(typed[at].unicode()) : int(Qt::Key_Backspace);
        const QString text = typing ? QString(typed[at]) : QString();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(filter, &press);
        pane.view()->viewport()->repaint();
        at += typing ? 1 : -1;
        if (at == typed.size())
            typing = false;
        else if (at == 0)
            typing = true;
    }
    state.counters["rows"] = pane.view()->model()->rowCount();
}
BENCHMARK(filterKeystroke)->Unit(benchmark::kMillisecond);

// The main window composed over a table of 700 devices and shown.
void windowStart(benchmark::State& state)
{
    for (auto _ : state) {
        SilentPrompter prompter;
        quenda::Console console(quenda::WorkingDirectory(kFolder.string()), prompter, [] { return false; });
        std::unique_ptr<quenda::MainWindow> window = quenda::composeMainWindow(console);
        window->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.get());
    }
}
BENCHMARK(windowStart)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Window settings stay in the benchmark's folder, away from the user's own.
    writeDeviceList();
    qputenv("XDG_CONFIG_HOME", kFolder.string().c_str());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(kFolder.string()));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(kFolder);
    return 0;
}
