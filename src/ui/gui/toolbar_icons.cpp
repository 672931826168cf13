#include "ui/gui/toolbar_icons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStyle>

namespace quenda {

namespace {

// Commands without a fitting standard image get a small lettered badge.
QIcon badge(const QString& letters, const QColor& colour)
{
    QPixmap pixmap(16, 15);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(colour.darker(150));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 14), 3, 3);
    QFont font = painter.font();
    font.setPixelSize(letters.size() > 1 ? 8 : 11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, letters);
    return QIcon(pixmap);
}

// Where icon themes are installed: a platform without a desktop theme (offscreen, a bare X
// server) looks only in Qt's resources.
void addSystemIconFolders()
{
    QStringList paths = QIcon::themeSearchPaths();
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& folder : dataDirs.split(':', Qt::SkipEmptyParts))
        if (!paths.contains(folder + "/icons"))
            paths << folder + "/icons";
    QIcon::setThemeSearchPaths(paths);
}

// The desktop's icon theme draws each command by its freedesktop name; where the desktop
// has no theme (or the theme lacks the name) the Breeze theme does, and without it the
// lettered badge or the style's standard image stands in.
QIcon themed(const char* name, const QIcon& fallback)
{
    static const bool desktopHasTheme = [] {
        addSystemIconFolders();
        return !QIcon::themeName().isEmpty() && QIcon::themeName() != QLatin1String("hicolor");
    }();
    // Breeze's light images on a light window, its dark variant's on a dark one.
    const bool darkWindow = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    const QString breeze = darkWindow ? QStringLiteral("breeze-dark") : QStringLiteral("breeze");
    if (!desktopHasTheme && QIcon::themeName() != breeze)
        QIcon::setThemeName(breeze);
    QIcon::setFallbackThemeName(breeze);
    return QIcon::fromTheme(QString::fromLatin1(name), fallback);
}

}  // namespace

QIcon toolbarIcon(CommandId id, const QStyle* style)
{
    switch (id) {
    case CommandId::Exit:
        return themed("application-exit", badge("X", QColor(150, 60, 60)));
    case CommandId::Load:
        return themed("document-open", style->standardIcon(QStyle::SP_DialogOpenButton));
    case CommandId::Save:
        return themed("document-save", style->standardIcon(QStyle::SP_DialogSaveButton));
    case CommandId::QuickConnect:
        return themed("network-connect", badge("Q", QColor(40, 110, 180)));
    case CommandId::Probe:
        return themed("edit-find", badge("P", QColor(40, 140, 90)));
    case CommandId::Set:
        return themed("document-send", badge("S", QColor(200, 120, 20)));
    case CommandId::Reboot:
        return themed("system-reboot", style->standardIcon(QStyle::SP_BrowserReload));
    case CommandId::Diagnosis:
        return themed("network-wired", badge("D", QColor(120, 70, 160)));
    case CommandId::Help:
        return themed("help-contents", badge("?", QColor(40, 120, 160)));
    case CommandId::Clear:
        return themed("edit-clear", badge("C", QColor(110, 110, 110)));
    case CommandId::Delete:
        return themed("edit-delete", style->standardIcon(QStyle::SP_TrashIcon));
    case CommandId::DeleteAll:
        return themed("edit-clear-all", badge("DA", QColor(170, 40, 40)));
    case CommandId::Memo:
        return themed("document-edit", style->standardIcon(QStyle::SP_FileIcon));
    case CommandId::Options:
        return themed("configure", badge("O", QColor(70, 90, 120)));
    default:
        return {};
    }
}

}  // namespace quenda
