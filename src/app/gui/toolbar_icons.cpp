/*
 * Maps each toolbar command to an icon. Where the style has a fitting standard image it is used;
 * otherwise a 16 by 15 pixmap is drawn with one or two white letters on a rounded, coloured badge.
 * Commands not listed get a null icon.
 */
#include "app/gui/toolbar_icons.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace quenda {

namespace {

// Commands without a fitting standard image get a small lettered badge.
QIcon badge(const QString& letters, const QColor& colour)
{
    // The transparent fill lets the toolbar show through outside the rounded corners.
    QPixmap pixmap(16, 15);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(colour.darker(150));
    // The half-pixel offset puts the antialiased one-pixel outline on whole pixels instead of
    // smearing it over two.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 14), 3, 3);
    QFont font = painter.font();
    // Two-letter badges such as "DA" use 8-pixel text so both letters fit in 16 pixels; single
    // letters use 11.
    font.setPixelSize(letters.size() > 1 ? 8 : 11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, letters);
    return QIcon(pixmap);
}

}  // namespace

QIcon toolbarIcon(CommandId id, const QStyle* style)
{
    switch (id) {
    case CommandId::Exit:
        return badge("X", QColor(150, 60, 60));
    case CommandId::Load:
        // style is dereferenced without a check, so callers must pass a valid style.
        return style->standardIcon(QStyle::SP_DialogOpenButton);
    case CommandId::Save:
        return style->standardIcon(QStyle::SP_DialogSaveButton);
    case CommandId::QuickConnect:
        return badge("Q", QColor(40, 110, 180));
    case CommandId::Probe:
        return badge("P", QColor(40, 140, 90));
    case CommandId::Set:
        return badge("S", QColor(200, 120, 20));
    case CommandId::Reboot:
        return style->standardIcon(QStyle::SP_BrowserReload);
    case CommandId::Diagnosis:
        return badge("D", QColor(120, 70, 160));
    case CommandId::Help:
        return badge("?", QColor(40, 120, 160));
    case CommandId::Clear:
        return badge("C", QColor(110, 110, 110));
    case CommandId::Delete:
        return style->standardIcon(QStyle::SP_TrashIcon);
    case CommandId::DeleteAll:
        return badge("DA", QColor(170, 40, 40));
    case CommandId::Memo:
        return style->standardIcon(QStyle::SP_FileIcon);
    case CommandId::Options:
        return badge("O", QColor(70, 90, 120));
    // Any command not handled above gets an empty QIcon.
    default:
        return {};
    }
}

}  // namespace quenda
