#pragma once

#include <QLineEdit>

namespace quenda {

// The edit box opened over a "Value" cell. It widens with the text up to a right edge;
// Enter puts the row's unit after the number, Escape closes it without a change, and losing
// the focus ends the edit with the text as it stands. It reports the end exactly once.
class ConfigurationValueEditor final : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfigurationValueEditor)

public:
    static constexpr int kTextMargin = 5;

    // cell: the cell's rectangle in the parent; rightEdge: the widest the box may reach.
    ConfigurationValueEditor(const QString& text, const QString& unit, const QRect& cell, int rightEdge,
                             QWidget* parent);

    // The text cut at its first blank, then two blanks and the unit; unchanged without a unit.
    static QString withUnit(const QString& text, const QString& unit);

signals:
    void committed(const QString& text);
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void fitToText();
    void finish(bool commit);

    QString m_unit;
    int m_cellWidth;
    int m_rightEdge;
    bool m_finished = false;
};

}  // namespace quenda
