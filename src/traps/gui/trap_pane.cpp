#include "traps/gui/trap_pane.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>

#include "traps/trap_headline.h"

namespace quenda {

namespace {

constexpr int kTreeMargin = 20;
constexpr int kIconSize = 16;

QString qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An envelope for a trap entry.
QIcon trapIcon()
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(120, 80, 10));
    painter.setBrush(QColor(250, 200, 60));
    painter.drawRect(QRectF(1.5, 3.5, 13, 9));
    painter.drawLine(QPointF(1.5, 3.5), QPointF(8, 9));
    painter.drawLine(QPointF(14.5, 3.5), QPointF(8, 9));
    return QIcon(pixmap);
}

// A small bullet for a line of a trap.
QIcon lineIcon()
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(30, 80, 140));
    painter.setBrush(QColor(90, 150, 220));
    painter.drawEllipse(QRectF(5, 5, 6, 6));
    return QIcon(pixmap);
}

QString entryLabel(int position, bool version2)
{
    return QString("Trap %1 - %2").arg(position).arg(version2 ? "v2" : "v1");
}

// Where an entry keeps what happened and who sent it, shown after its label.
constexpr int kHeadlineRole = Qt::UserRole + 1;

QString withHeadline(const QString& label, const QVariant& headline)
{
    const QString text = headline.toString();
    return text.isEmpty() ? label : label + QString::fromUtf8(" \u00b7 ") + text;
}

// Draws an entry's label followed by its headline; the item's text stays the label alone.
class HeadlineDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The column is sized by the labels and lines alone: in a narrow pane the headline is
    // cut short ("...") rather than making every entry scroll.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain = option;
        QStyledItemDelegate::initStyleOption(&plain, index);
        const QWidget* widget = plain.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        return style->sizeFromContents(QStyle::CT_ItemViewItem, &plain, QSize(), widget);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!index.parent().isValid())
            option->text = withHeadline(option->text, index.data(kHeadlineRole));
    }
};

}  // namespace

TrapPane::TrapPane(QWidget* parent)
    : QWidget(parent)
    , m_tree(new QTreeWidget(this))
    , m_status(new QLabel(this))
    , m_trapIcon(trapIcon())
    , m_lineIcon(lineIcon())
{
    m_status->setObjectName("TrapStatus");
    m_status->hide();
    setObjectName("TrapPane");
    m_tree->setObjectName("TrapTree");
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setIconSize(QSize(kIconSize, kIconSize));
    m_tree->header()->setStretchLastSection(false);
    m_tree->viewport()->installEventFilter(this);
    m_tree->setItemDelegate(new HeadlineDelegate(m_tree));
    connect(m_tree, &QTreeWidget::expanded, this, &TrapPane::fitColumn);
    connect(m_tree, &QTreeWidget::collapsed, this, &TrapPane::fitColumn);
}

QString TrapPane::shownText(int entry) const
{
    const QTreeWidgetItem* item = m_tree->topLevelItem(entry);
    return item ? withHeadline(item->text(0), item->data(0, kHeadlineRole)) : QString();
}

int TrapPane::entryCount() const
{
    return m_tree->topLevelItemCount();
}

void TrapPane::addTraps(const std::vector<TrapRecord>& records)
{
    // Only the newest ten can stay; older ones of the batch would be dropped at once.
    const size_t first = records.size() > kMaxEntries ? records.size() - kMaxEntries : 0;
    for (size_t i = first; i < records.size(); ++i)
        addTrap(records[i]);
    renumber();
    fitColumn();
}

void TrapPane::showDropped(quint64 total)
{
    m_status->setText(QString("Traps dropped: %1").arg(total));
    m_status->setVisible(total > 0);
}

// The column is as wide as the longest line in sight, so that a long line scrolls rather than
// being cut, and at least as wide as the tree, so that a selected line is marked across it.
void TrapPane::fitColumn()
{
    m_tree->resizeColumnToContents(0);
    if (m_tree->columnWidth(0) < m_tree->viewport()->width())
        m_tree->setColumnWidth(0, m_tree->viewport()->width());
}

bool TrapPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree->viewport() && event->type() == QEvent::Resize)
        fitColumn();
    return QWidget::eventFilter(watched, event);
}

void TrapPane::addTrap(const TrapRecord& record)
{
    while (m_tree->topLevelItemCount() >= kMaxEntries)
        delete m_tree->takeTopLevelItem(m_tree->topLevelItemCount() - 1);
    auto* entry = new QTreeWidgetItem(QStringList{entryLabel(1, record.version == TrapVersion::V2)});
    entry->setIcon(0, m_trapIcon);
    const TrapHeadline headline = trapHeadline(record.lines);
    const QString sender = qs(headline.senderAddress);
    const QString name = m_senderNames && !sender.isEmpty() ? m_senderNames(sender) : QString();
    entry->setData(0, kHeadlineRole, qs(headline.entryText(name.toStdString())));
    for (const std::string& line : record.lines) {
        auto* child = new QTreeWidgetItem(entry, QStringList{qs(line)});
        child->setIcon(0, m_lineIcon);
    }
    m_tree->insertTopLevelItem(0, entry);
}

void TrapPane::renumber()
{
    for (int k = 1; k < m_tree->topLevelItemCount(); ++k) {
        QTreeWidgetItem* entry = m_tree->topLevelItem(k);
        entry->setText(0, entryLabel(k + 1, entry->text(0).contains("v2")));
    }
}

void TrapPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_tree->setGeometry(0, 0, std::max(0, width() - kTreeMargin), std::max(0, height() - kTreeMargin));
    // The status line sits in the margin under the tree.
    m_status->setGeometry(0, std::max(0, height() - kTreeMargin), std::max(0, width() - kTreeMargin), kTreeMargin);
}

}  // namespace quenda
