/*
 * Keeps window state in the user's native settings store. Every call opens its own QSettings for
 * the same organization and application, so all methods share one store, and each write syncs at
 * once. The 16-byte values go through the window_state encoders. The dock layout is stored as
 * opaque bytes, and bar sizes are read from a group per profile and bar.
 */
#include "app/window_state_store.h"

#include <QByteArray>
#include <QSettings>

namespace quenda {

namespace {

constexpr auto kWindowPosKey = "LastWindowPos";
constexpr auto kViewStatusKey = "LastViewStatus";
constexpr auto kDockLayoutKey = "DockLayout";

// Both names are fixed here, so each method, whenever it is called, reaches the same store.
QSettings openStore()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Morvant", "RURodudoz");
}

// The span points into value's buffer and is valid only while that QByteArray lives. Callers
// decode within the same expression or keep a named copy.
std::span<const uint8_t> asBytes(const QByteArray& value)
{
    return {reinterpret_cast<const uint8_t*>(value.constData()), static_cast<size_t>(value.size())};
}

void writeBytes(const char* key, const StateBytes& bytes)
{
    QSettings store = openStore();
    store.setValue(key, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    // sync writes at once, so the value is stored even if no later QSettings object is destroyed
    // in an orderly way.
    store.sync();
}

}  // namespace

std::optional<WindowRect> WindowStateStore::readWindowRect() const
{
    const QSettings store = openStore();
    // A missing key gives nullopt, and so does a stored value whose size is not 16.
    if (!store.contains(kWindowPosKey))
        return std::nullopt;
    return decodeWindowRect(asBytes(store.value(kWindowPosKey).toByteArray()));
}

void WindowStateStore::writeWindowRect(const WindowRect& rect) const
{
    writeBytes(kWindowPosKey, encodeWindowRect(rect));
}

std::optional<WindowRect> WindowStateStore::readFrameWidths() const
{
    // The frame widths reuse the rectangle's 16-byte layout, each field holding one side's width.
    constexpr auto kFrameKey = "LastWindowFrame";
    const QSettings store = openStore();
    if (!store.contains(kFrameKey))
        return std::nullopt;
    return decodeWindowRect(asBytes(store.value(kFrameKey).toByteArray()));
}

void WindowStateStore::writeFrameWidths(const WindowRect& widths) const
{
    writeBytes("LastWindowFrame", encodeWindowRect(widths));
}

PaneVisibility WindowStateStore::readPaneVisibility() const
{
    const QSettings store = openStore();
    // A missing key, like a malformed value, yields the default pane visibility.
    if (!store.contains(kViewStatusKey))
        return decodePaneVisibility(std::nullopt);
    const QByteArray value = store.value(kViewStatusKey).toByteArray();
    return decodePaneVisibility(asBytes(value));
}

void WindowStateStore::writePaneVisibility(const PaneVisibility& visibility) const
{
    writeBytes(kViewStatusKey, encodePaneVisibility(visibility));
}

QByteArray WindowStateStore::readDockLayout() const
{
    // A missing key gives an empty QByteArray through the default QVariant.
    return openStore().value(kDockLayoutKey).toByteArray();
}

void WindowStateStore::writeDockLayout(const QByteArray& layout) const
{
    QSettings store = openStore();
    store.setValue(kDockLayoutKey, layout);
    store.sync();
}

StoredBarSizes WindowStateStore::readBarSizes(std::string_view profile, int barId) const
{
    QSettings store = openStore();
    store.beginGroup(QString::fromStdString(barSizeSection(profile, barId)));
    StoredBarSizes sizes;
    for (size_t i = 0; i < kBarSizeKeys.size(); ++i) {
        bool ok = false;
        // A key that is absent or not an integer leaves the entry at StoredBarSizes' default.
        const int value = store.value(kBarSizeKeys[i]).toInt(&ok);
        if (ok)
            sizes[i] = value;
    }
    return sizes;
}

}  // namespace quenda
