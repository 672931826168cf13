/*
 * Computes widths for MAC and IP address columns. It builds the widest text of each form in the
 * view's font, measures it and adds the cell padding. The stated width is kept when it is already
 * larger.
 */
#include "ui/gui/column_widths.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QStringList>
#include <QStyle>

#include <algorithm>

namespace quenda {

namespace {

QChar widestOf(const QFontMetrics& metrics, const QString& characters)
{
    // Picks the character with the largest advance; characters must be non-empty.
    return *std::max_element(characters.begin(), characters.end(), [&](QChar left, QChar right) {
        return metrics.horizontalAdvance(left) < metrics.horizontalAdvance(right);
    });
}

// Repeats group count times with the separator between the copies: "88", 3, ':' gives "88:88:88".
QString joined(const QString& group, int count, QChar separator)
{
    QStringList groups;
    for (int k = 0; k < count; ++k)
        groups << group;
    return groups.join(separator);
}

// What a cell takes besides its text: the item delegate's text margin on both sides and the
// grid line.
int cellPadding(const QAbstractItemView& view)
{
    // Takes the style's focus-frame margin plus one on each side, then 2 for the grid line; a
    // margin of 2 gives 2 × 3 + 2 = 8 pixels.
    const int textMargin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return 2 * textMargin + 2;
}

}  // namespace

QString widestMacText(const QFontMetrics& metrics)
{
    // The lists show MAC addresses in lower-case hexadecimal.
    const QChar digit = widestOf(metrics, "0123456789abcdef");
    // Six pairs of the widest hex digit joined by colons, 17 characters in all.
    return joined(QString(2, digit), 6, ':');
}

QString widestIpText(const QFontMetrics& metrics)
{
    const QChar digit = widestOf(metrics, "0123456789");
    // Four groups of three of the widest digit joined by dots, 15 characters in all.
    return joined(QString(3, digit), 4, '.');
}

int columnWidthFor(const QAbstractItemView& view, int statedWidth, const QString& widestText)
{
    return std::max(statedWidth, view.fontMetrics().horizontalAdvance(widestText) + cellPadding(view));
}

int macColumnWidth(const QAbstractItemView& view, int statedWidth)
{
    return columnWidthFor(view, statedWidth, widestMacText(view.fontMetrics()));
}

int ipColumnWidth(const QAbstractItemView& view, int statedWidth)
{
    return columnWidthFor(view, statedWidth, widestIpText(view.fontMetrics()));
}

}  // namespace quenda
