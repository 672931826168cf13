#pragma once

#include <QString>

class QAbstractItemView;
class QFontMetrics;

namespace quenda {

// Widths of list columns that hold texts of a fixed form. A column starts at its stated width
// and grows where the widest text of its form would not fit whole in the view's current font
// (a larger font, a wider typeface), so a MAC or an IP address is never cut.
int macColumnWidth(const QAbstractItemView& view, int statedWidth);
int ipColumnWidth(const QAbstractItemView& view, int statedWidth);
int columnWidthFor(const QAbstractItemView& view, int statedWidth, const QString& widestText);

// The widest texts of the two address forms in these metrics: every digit the widest one.
QString widestMacText(const QFontMetrics& metrics);
QString widestIpText(const QFontMetrics& metrics);

}  // namespace quenda
