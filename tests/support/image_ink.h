#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace quenda::test {

// Pixels in the rectangle that differ clearly from its most common colour (its background):
// whether text or an image was drawn there.
inline int inkIn(const QImage& image, const QRect& rect)
{
    std::map<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[image.pixel(x, y)];
    if (counts.empty())
        return 0;
    const QColor background(
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first);
    int ink = 0;
    for (const auto& [rgb, count] : counts)
        if (std::abs(QColor(rgb).lightness() - background.lightness()) > 60)
            ink += count;
    return ink;
}

}  // namespace quenda::test
