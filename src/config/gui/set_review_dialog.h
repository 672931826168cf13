#pragma once

#include <QDialog>

#include <vector>

#include "common/prompter.h"

class QPushButton;
class QTableWidget;

namespace quenda {

// The values about to be sent with Set, as parameter, old value and new value, with Send and
// Cancel (Escape cancels). Passwords show as dots.
class SetReviewDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SetReviewDialog)

public:
    static constexpr auto kTitle = "Review changes";
    // What a password shows as, whatever its length.
    static constexpr auto kHiddenValue = "\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF";

    explicit SetReviewDialog(const std::vector<ReviewedChange>& changes, QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }
    QPushButton* sendButton() const { return m_send; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QTableWidget* m_table;
    QPushButton* m_send;
    QPushButton* m_cancel;
};

}  // namespace quenda
