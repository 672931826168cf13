#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>

#include "diagnosis/diagnosis_runner.h"

namespace quenda {

// The diagnosis picture: workstation, device and serial equipment with the three links
// between them (network, TCP connection, serial side), each coloured by its stage and
// captioned with the stage's status text, a legend, and a marker that runs back and forth
// along every link whose stage passed.
class DiagnosisPicture final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DiagnosisPicture)

public:
    explicit DiagnosisPicture(QWidget* parent = nullptr);

    void setStage(DiagnosisStage stage, const StageReport& report);
    void setEquipment(Equipment equipment);
    // Starts or stops the markers (one pixel every 10 ms while running).
    void setAnimating(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void advance();

    std::array<StageReport, 3> m_stages;
    Equipment m_equipment = Equipment::None;
    QTimer m_animation;
    int m_tick = 0;
};

}  // namespace quenda
