#pragma once

#include <QDialog>

class QLabel;

namespace quenda {

// The modeless notice that a device did not answer: "Failed in connecting to [name : ip]".
class FailureNotice final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FailureNotice)

public:
    explicit FailureNotice(QWidget* parent = nullptr);

    void setDevice(const QString& name, const QString& ip);
    QString firstLine() const;
    QString secondLine() const;

private:
    QLabel* m_first;
    QLabel* m_second;
};

}  // namespace quenda
