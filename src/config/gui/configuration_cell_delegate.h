#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace quenda {

// Colours of the configuration list's cells: every cell red while the values are stale,
// otherwise the "Value" cell of a modified row red, the "Detail Configuration" row black on
// lavender with its image, everything else in the list's own text colour (black in a light
// theme, so that a dark theme keeps it readable); a row whose value differs from a compared
// saved configuration on a pale yellow background, its plain text black.
class ConfigurationCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfigurationCellDelegate)

public:
    static inline const QColor kStaleText{255, 0, 0};
    static inline const QColor kModifiedText{255, 0, 0};
    static inline const QColor kDetailBackground{204, 204, 255};
    static inline const QColor kNormalText{0, 0, 0};
    static inline const QColor kDifferenceBackground{255, 240, 170};

    explicit ConfigurationCellDelegate(QObject* parent = nullptr);

    // The text colour and background a cell is drawn with (invalid colour: the list's own).
    struct CellColours {
        QColor text;
        QColor background;
    };
    static CellColours coloursFor(const QModelIndex& index);
    // The 11 x 10 image that marks the "Detail Configuration" row.
    static QPixmap detailRowImage();

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    // The colours before a compared value's mark.
    static CellColours textColoursFor(const QModelIndex& index);

    QIcon m_detailRowImage;
};

}  // namespace quenda
