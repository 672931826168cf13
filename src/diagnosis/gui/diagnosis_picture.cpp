/*
 * Paints a fixed 640 by 198 picture of the workstation, the device and the equipment on its serial
 * port, with three links between them coloured and captioned from the stage reports in m_stages,
 * plus a colour legend. setStage, setEquipment and setAnimating only store state and call
 * update(); paintEvent draws everything from that state in one pass. While the timer runs, advance
 * adds one to m_tick every 10 ms, and paintEvent turns the tick into a marker position on each
 * link whose stage result is Pass. Entry i of m_stages belongs to kLinks[i], so DiagnosisStage
 * values serve directly as indexes.
 */
#include "diagnosis/gui/diagnosis_picture.h"

#include <QPainter>
#include <QPainterPath>

namespace quenda {

namespace {

// The widget's fixed size: sizeHint and minimumSizeHint both return it, the size policy is Fixed,
// and the legend row sits 24 pixels above kHeight.
constexpr int kWidth = 640;
constexpr int kHeight = 198;
// The drawing below is laid out with room above it; this lifts it to the top of the widget.
constexpr int kLift = 26;
// Side of the square marker in pixels; it is also taken off the travel length so the square's
// right edge stops exactly at the link's end.
constexpr int kMarker = 6;

const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kGrey(127, 127, 127);
const QColor kWhite(255, 255, 255);
const QColor kOutline(60, 60, 60);

// Waiting, and any value outside the listed cases, falls through to white, so a stage that has not
// reported yet shows a white line inside its dark outline.
QColor linkColour(LinkState state)
{
    switch (state) {
    case LinkState::Pass: return kGreen;
    case LinkState::Fail: return kRed;
    case LinkState::NotApplicable: return kGrey;
    case LinkState::Waiting: break;
    }
    return kWhite;
}

// Where things stand, in the picture's own coordinates.
const QRect kWorkstation(24, 48, 110, 96);
const QRect kDevice(262, 66, 116, 62);
const QRect kEquipment(506, 66, 110, 62);
// Both ends of every link share one y, which the marker relies on: it moves only along x and is
// placed from from.y(). caption is the box the stage's status text goes into.
struct Link {
    QPoint from;
    QPoint to;
    QRect caption;
};
// The order follows m_stages: 0 network ping, 1 TCP, 2 serial. Each line starts where the box on
// its left ends (24 + 110 = 134, 262 + 116 = 378) and ends at the next box's left edge. The first
// caption lies above its line and the other two below, which paintEvent's alignment depends on.
const std::array<Link, 3> kLinks{{
    {{134, 74}, {262, 74}, {138, 10, 120, 58}},     // network (ping)
    {{134, 118}, {262, 118}, {138, 126, 120, 44}},  // TCP connection
    {{378, 97}, {506, 97}, {382, 126, 120, 44}},    // serial side
}};

// A monitor (a 90 by 62 frame with an inset panel), a stand under it and a keyboard bar as wide as
// kWorkstation, all inside kWorkstation.
void drawWorkstation(QPainter& painter)
{
    const QRect screen(kWorkstation.left() + 10, kWorkstation.top(), 90, 62);
    painter.setPen(QPen(kOutline, 2));
    painter.setBrush(QColor(225, 228, 235));
    painter.drawRoundedRect(screen, 4, 4);
    painter.setBrush(QColor(70, 110, 160));
    painter.drawRect(screen.adjusted(7, 7, -7, -7));
    painter.setBrush(QColor(200, 203, 210));
    painter.drawRect(QRect(screen.center().x() - 8, screen.bottom() + 1, 16, 10));
    painter.drawRoundedRect(QRect(kWorkstation.left(), screen.bottom() + 14, kWorkstation.width(), 16), 3, 3);
}

// The font shrunk to 80% here stays on the painter, so the captions and status texts drawn
// afterwards in paintEvent use it too, until painter.restore() brings back the legend's font.
void drawDevice(QPainter& painter)
{
    painter.setPen(QPen(kOutline, 2));
    painter.setBrush(QColor(235, 220, 180));
    painter.drawRoundedRect(kDevice, 6, 6);
    painter.setBrush(QColor(40, 160, 60));
    for (int i = 0; i < 3; ++i)
        painter.drawEllipse(QPoint(kDevice.left() + 20 + 14 * i, kDevice.top() + 16), 4, 4);
    painter.setBrush(QColor(80, 80, 80));
    painter.drawRect(QRect(kDevice.left() + 6, kDevice.top() + 36, 14, 12));
    painter.drawRect(QRect(kDevice.right() - 22, kDevice.top() + 24, 16, 12));
    painter.setPen(kOutline);
    QFont small = painter.font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    painter.setFont(small);
    painter.drawText(QRect(kDevice.left() + 24, kDevice.top() + 32, 40, 20), Qt::AlignLeft | Qt::AlignVCenter, "LAN");
    painter.drawText(QRect(kDevice.right() - 62, kDevice.top() + 38, 56, 20), Qt::AlignRight | Qt::AlignVCenter, "COM");
}

// The three cases follow the equipment list; None draws only a dashed outline of kEquipment, with
// no fill.
void drawEquipment(QPainter& painter, Equipment equipment)
{
    switch (equipment) {
    case Equipment::Device:
        painter.setPen(QPen(kOutline, 2));
        painter.setBrush(QColor(200, 215, 235));
        painter.drawRoundedRect(kEquipment, 6, 6);
        painter.setBrush(QColor(60, 60, 60));
        painter.drawRect(QRect(kEquipment.left() + 14, kEquipment.top() + 14, kEquipment.width() - 28, 20));
        painter.setBrush(QColor(240, 180, 40));
        painter.drawEllipse(QPoint(kEquipment.right() - 16, kEquipment.bottom() - 12), 4, 4);
        break;
    case Equipment::LoopBack: {
        // A connector whose pins are wired back onto themselves.
        const QRect shell(kEquipment.left(), kEquipment.top() + 12, 56, 38);
        painter.setPen(QPen(kOutline, 2));
        painter.setBrush(QColor(190, 190, 200));
        painter.drawRoundedRect(shell, 5, 5);
        QPainterPath loop;
        loop.moveTo(shell.right(), shell.top() + 10);
        // The control points lie 56 pixels right of the shell and 14 pixels beyond its top and
        // bottom, so the loop bulges to the right and returns 10 pixels inside the shell's top and
        // bottom edges.
        loop.cubicTo(shell.right() + 56, shell.top() - 14, shell.right() + 56, shell.bottom() + 14, shell.right(),
                     shell.bottom() - 10);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(200, 90, 30), 3));
        painter.drawPath(loop);
        break;
    }
    case Equipment::None:
        painter.setPen(QPen(kGrey, 2, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(kEquipment, 6, 6);
        break;
    }
}

// None, and any unlisted value, gives the caption for an empty port.
QString equipmentCaption(Equipment equipment)
{
    switch (equipment) {
    case Equipment::Device: return QStringLiteral("Serial device");
    case Equipment::LoopBack: return QStringLiteral("LoopBack connector");
    case Equipment::None: break;
    }
    return QStringLiteral("Nothing connected");
}

}  // namespace

DiagnosisPicture::DiagnosisPicture(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Each timeout is one tick, and one tick moves every marker by one pixel.
    m_animation.setInterval(10);
    connect(&m_animation, &QTimer::timeout, this, &DiagnosisPicture::advance);
}

QSize DiagnosisPicture::sizeHint() const
{
    return {kWidth, kHeight};
}

QSize DiagnosisPicture::minimumSizeHint() const
{
    return sizeHint();
}

void DiagnosisPicture::setStage(DiagnosisStage stage, const StageReport& report)
{
    // stage has to be below 3, the size of m_stages; the value is used as an index unchecked.
    m_stages[static_cast<size_t>(stage)] = report;
    update();
}

void DiagnosisPicture::setEquipment(Equipment equipment)
{
    m_equipment = equipment;
    update();
}

void DiagnosisPicture::setAnimating(bool on)
{
    // Returning early keeps a repeated setAnimating(true) from restarting the timer; m_tick is
    // never reset, so markers resume where they stopped.
    if (on == m_animation.isActive())
        return;
    if (on)
        m_animation.start();
    else
        m_animation.stop();
    update();
}

void DiagnosisPicture::advance()
{
    ++m_tick;
    update();
}

void DiagnosisPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The background fill comes before the translation so it covers the whole widget, not the
    // lifted area.
    painter.fillRect(rect(), palette().window());

    painter.save();
    painter.translate(0, -kLift);
    drawWorkstation(painter);
    drawDevice(painter);
    drawEquipment(painter, m_equipment);

    painter.setPen(palette().color(QPalette::WindowText));
    const int captionTop = kWorkstation.bottom() + 10;
    painter.drawText(QRect(kWorkstation.left() - 10, captionTop, kWorkstation.width() + 20, 20), Qt::AlignHCenter,
                     QStringLiteral("Workstation"));
    painter.drawText(QRect(kDevice.left() - 10, kDevice.bottom() + 6, kDevice.width() + 20, 20), Qt::AlignHCenter,
                     QStringLiteral("Device"));
    painter.drawText(QRect(kEquipment.left() - 20, kEquipment.bottom() + 6, kEquipment.width() + 24, 20),
                     Qt::AlignHCenter, equipmentCaption(m_equipment));

    for (size_t i = 0; i < kLinks.size(); ++i) {
        const Link& link = kLinks[i];
        const StageReport& report = m_stages[i];
        // The 8-pixel dark line is drawn first and the 5-pixel coloured line over it, leaving a
        // dark border of 1.5 pixels on each side.
        painter.setPen(QPen(kOutline, 8, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(link.from, link.to);
        painter.setPen(QPen(linkColour(report.link), 5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(link.from, link.to);
        // The marker depends on report.result, while the line colour comes from report.link, so
        // the two can disagree.
        if (m_animation.isActive() && report.result == StageResult::Pass) {
            // Example for the first link: length = 262 - 134 - 6 = 122 and step = m_tick % 244. At
            // tick 100 the marker is at x 234, moving right; at tick 200 step exceeds 122, so x =
            // 134 + 244 - 200 = 178, moving back. One round trip takes 244 ticks, about 2.4 s; all
            // three links have length 122, so the markers move in step.
            const int length = link.to.x() - link.from.x() - kMarker;
            const int step = m_tick % (2 * length);
            const int x = link.from.x() + (step < length ? step : 2 * length - step);
            painter.setPen(QPen(kOutline, 1));
            painter.setBrush(QColor(30, 30, 30));
            painter.drawRect(QRect(x, link.from.y() - kMarker / 2, kMarker, kMarker));
        }
        painter.setPen(palette().color(QPalette::WindowText));
        // The first caption lies above its line, so its text hugs the bottom of its box; the
        // others lie below and hug the top, keeping each text next to its line.
        const int align = Qt::AlignHCenter | (i == 0 ? Qt::AlignBottom : Qt::AlignTop);
        painter.drawText(link.caption, align, report.status);
    }

    painter.restore();

    // Legend: the three outcome colours.
    const QString names[] = {QStringLiteral("Pass"), QStringLiteral("Fail"), QStringLiteral("N/A")};
    const QColor colours[] = {kGreen, kRed, kGrey};
    int x = 24;
    const int y = kHeight - 24;
    for (int i = 0; i < 3; ++i) {
        painter.setPen(QPen(kOutline, 1));
        painter.setBrush(colours[i]);
        painter.drawRect(QRect(x, y + 3, 14, 14));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(x + 20, y, 60, 20), Qt::AlignLeft | Qt::AlignVCenter, names[i]);
        x += 84;
    }
}

}  // namespace quenda
