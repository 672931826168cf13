// The Diagnosis window over virtual devices in the test's own network namespace: what it
// shows for each equipment choice, a passing and a failing run (rendered to PNG files at
// 100 % and 200 % for a look), and the settings it remembers per port.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "diagnosis/gui/diagnosis_data_boxes.h"
#include "diagnosis/gui/diagnosis_window.h"
#include "support/diagnosis_fleet.h"
#include "support/recording_prompter.h"
#include "support/shipped_data.h"

namespace quenda {
namespace {

using test::DiagnosisFleet;

// The same timings are passed to every window that open() creates in these tests.
const DiagnosisTimings kTimings{1000, 1500, 50, 2000};
// The MAC gives the name of the per-device settings file, with colons turned into dashes:
// diagnosis_00-90-e8-00-05-01.txt.
const DiagnosisDevice kBench{"bench", DiagnosisFleet::kBench, "00:90:e8:00:05:01"};


class DiagnosisWindowTest : public test::DiagnosisFleetSuite {
protected:
    void SetUp() override
    {
        // Puts a copy of the shipped loopTestData.txt into the temporary directory that every
        // window here is opened on as its working directory.
        test::copyShippedData(m_dir.path(), {"loopTestData.txt"});
    }

    // The window is held through a QPointer, so m_window turns null when the window deletes
    // itself; the Close check relies on this.
    DiagnosisWindow* open(int port, const QString& hostMode, const QString& tcpPort)
    {
        m_window = DiagnosisWindow::open(kBench, port, hostMode, tcpPort, WorkingDirectory(m_dir.path()), m_prompter,
                                         nullptr, kTimings);
        return m_window;
    }

    void TearDown() override
    {
        // If the window was already destroyed, data() is null and the delete does nothing.
        delete m_window.data();
    }

    // Clicks "Diagnosis" and waits for every stage to be decided.
    void runToTheEnd(DiagnosisWindow& window)
    {
        // The spy is made before the click, so a finished signal emitted during the click is not
        // lost; the assertion below accepts a signal already caught before it waits up to 10 s.
        QSignalSpy finished(&window.runner(), &DiagnosisRunner::finished);
        QTest::mouseClick(window.diagnosisButton(), Qt::LeftButton);
        // While a run is in progress, the run, close and equipment controls are all disabled.
        EXPECT_FALSE(window.diagnosisButton()->isEnabled());
        EXPECT_FALSE(window.closeButton()->isEnabled());
        EXPECT_FALSE(window.equipmentList()->isEnabled());
        ASSERT_TRUE(!finished.isEmpty() || finished.wait(10000));
    }

    // Saves the window as it looks at 100 % and 200 % scaling.
    static void saveShots(QWidget& window, const QString& name)
    {
        for (const int scale : {1, 2}) {
            // The image holds size × scale pixels. With the device pixel ratio set, render() draws
            // in logical coordinates, so scale 2 gives a double-resolution shot of the same
            // layout.
            QImage image(window.size() * scale, QImage::Format_ARGB32);
            image.setDevicePixelRatio(scale);
            // Areas the window leaves unpainted come out white instead of undefined.
            image.fill(Qt::white);
            window.render(&image);
            // For example, name "pass" at scale 2 gives quenda-diagnosis-pass-200.png in the
            // system temp folder.
            const QString path = QDir::temp().filePath(QString("quenda-diagnosis-%1-%2.png").arg(name).arg(scale * 100));
            EXPECT_TRUE(image.save(path)) << path.toStdString();
        }
    }

    static QString text(QPlainTextEdit* box) { return box->toPlainText(); }

    test::TempDir m_dir;
    test::RecordingPrompter m_prompter;
    QPointer<DiagnosisWindow> m_window;
};

TEST_F(DiagnosisWindowTest, EquipmentChoiceFillsTheBoxes)
{
    DiagnosisWindow& window = *open(1, "TCP", "4001");
    EXPECT_EQ(window.windowTitle(), "[bench : 127.0.5.1] Port#1 Diagnosis");
    EXPECT_TRUE(window.isVisible());
    QComboBox& list = *window.equipmentList();
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.itemText(0), "Device");
    EXPECT_EQ(list.itemText(1), "LoopBack");
    EXPECT_EQ(list.itemText(2), "None");
    // The working directory has no per-device settings file yet, so the window opens with "None"
    // selected.
    EXPECT_EQ(list.currentText(), "None") << "no settings file yet";
    const auto* caption = window.findChild<QLabel*>();
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), "connected to the serial port.");
    EXPECT_TRUE(window.sendBoxes()->isReadOnly());
    EXPECT_EQ(window.sendBoxes()->title(), "Data to send");
    EXPECT_EQ(window.receivedBoxes()->title(), "Received data");

    // Index 1 is LoopBack. Its send data is filled in and read-only, and the hex box shows the
    // same bytes as the text box, two hex digits and a space per byte.
    list.setCurrentIndex(1);
    EXPECT_EQ(caption->text(), "connector connected to the serial port.");
    EXPECT_TRUE(window.sendBoxes()->isReadOnly());
    EXPECT_TRUE(text(window.sendBoxes()->textBox()).startsWith("Quenda loopback test: 0123456789"));
    EXPECT_TRUE(text(window.sendBoxes()->hexBox()).startsWith("51 75 65 6E 64 61 20 "));

    // Index 0 is Device. The send boxes start empty and can be edited, while the received boxes
    // stay read-only.
    list.setCurrentIndex(0);
    EXPECT_EQ(caption->text(), "connected to the serial port.");
    EXPECT_FALSE(window.sendBoxes()->isReadOnly());
    EXPECT_EQ(text(window.sendBoxes()->textBox()), "");
    EXPECT_EQ(text(window.sendBoxes()->hexBox()), "");
    EXPECT_TRUE(window.receivedBoxes()->isReadOnly());

    // Each send box follows the other.
    window.sendBoxes()->hexBox()->setPlainText("41 42 43");
    // Hex "41 42 43" shows as text "ABC". Going the other way, "xy" becomes "78 79 ", with a space
    // after every byte.
    EXPECT_EQ(text(window.sendBoxes()->textBox()), "ABC");
    window.sendBoxes()->textBox()->setPlainText("xy");
    EXPECT_EQ(text(window.sendBoxes()->hexBox()), "78 79 ");
    window.sendBoxes()->hexBox()->setPlainText("78 7");  // half typed: the text stays
    // "78 7" does not end on a whole byte, so the text box keeps its last value "xy" instead of
    // being rewritten.
    EXPECT_EQ(text(window.sendBoxes()->textBox()), "xy");
    // Both kinds of box share one fixed-pitch family, so hex columns line up.
    EXPECT_EQ(window.sendBoxes()->textBox()->font().family(), window.receivedBoxes()->hexBox()->font().family());
    EXPECT_TRUE(QFontInfo(window.sendBoxes()->textBox()->font()).fixedPitch());
}

TEST_F(DiagnosisWindowTest, PassingLoopBackRun)
{
    DiagnosisWindow& window = *open(1, "TCP", "4001");
    window.equipmentList()->setCurrentIndex(1);
    // The loopback bytes are taken before the run, to compare against the byte counts in the
    // titles and the data echoed back.
    const QByteArray sent = window.sendBoxes()->bytes();
    ASSERT_FALSE(sent.isEmpty());
    runToTheEnd(window);
    EXPECT_EQ(window.sendBoxes()->title(), QString("Data to send [%1 bytes sent]").arg(sent.size()));
    EXPECT_EQ(window.receivedBoxes()->title(), QString("Received data [%1 bytes received]").arg(sent.size()));
    EXPECT_EQ(window.receivedBoxes()->bytes(), sent);
    EXPECT_EQ(text(window.receivedBoxes()->hexBox()), text(window.sendBoxes()->hexBox()));
    EXPECT_EQ(window.runner().stage(DiagnosisStage::Data).status, "LoopBack Test\nSuccess");
    saveShots(window, "pass");

    EXPECT_TRUE(window.diagnosisButton()->isEnabled());
    EXPECT_TRUE(window.closeButton()->isEnabled());
    EXPECT_TRUE(window.equipmentList()->isEnabled());
    // The port number becomes a "[1]" section followed by the equipment choice, written with CRLF
    // line ends to the file named after the bench MAC.
    EXPECT_EQ(m_dir.read("diagnosis/diagnosis_00-90-e8-00-05-01.txt"), "[1]\r\nLoopBack\r\n\r\n");
    // A passing run raises no prompts.
    EXPECT_TRUE(m_prompter.entries().empty());

    // Close destroys the window.
    QTest::mouseClick(window.closeButton(), Qt::LeftButton);
    // Close leads to a deferred delete; flushing DeferredDelete events runs it now, which nulls
    // the QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_window.isNull());
}

TEST_F(DiagnosisWindowTest, FailingDeviceRunAndTheSavedChoiceOnReopening)
{
    // Port 4 on TCP 4004 is set up so that the TCP stage fails, and no data is sent or received.
    DiagnosisWindow& window = *open(4, "TCP", "4004");
    window.equipmentList()->setCurrentIndex(0);
    window.sendBoxes()->hexBox()->setPlainText("41 42 43 ");
    runToTheEnd(window);
    EXPECT_EQ(window.runner().stage(DiagnosisStage::Tcp).status, "TCP Connection Fail");
    EXPECT_EQ(window.runner().stage(DiagnosisStage::Data).status, "Data Transfer to\nDevice Failed");
    EXPECT_EQ(window.sendBoxes()->title(), "Data to send [0 bytes sent]");
    EXPECT_EQ(window.receivedBoxes()->title(), "Received data [0 bytes received]");
    EXPECT_TRUE(window.diagnosisButton()->isEnabled());
    // A failed run gives the Device data back for editing.
    EXPECT_FALSE(window.sendBoxes()->isReadOnly()) << "Device data is editable again after the run";
    saveShots(window, "fail");
    // Closing stores the choice and the send data in the per-device file, so reopening port 4
    // restores "Device", the hex, and the text rebuilt from the hex.
    window.close();

    DiagnosisWindow& again = *open(4, "TCP", "4004");
    EXPECT_EQ(again.equipmentList()->currentText(), "Device");
    EXPECT_EQ(text(again.sendBoxes()->hexBox()), "41 42 43 ");
    EXPECT_EQ(text(again.sendBoxes()->textBox()), "ABC");
}

}  // namespace
}  // namespace quenda
