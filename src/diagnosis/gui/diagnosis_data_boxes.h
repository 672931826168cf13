#pragma once

#include <QByteArray>
#include <QGroupBox>

class QPlainTextEdit;

namespace quenda {

// A text box and a hexadecimal box that show the same bytes, each following the other as it
// is edited; fixed-pitch font. The hexadecimal box holds "%02X " per byte; text the other
// box cannot take (odd digits, other characters) leaves the bytes as they were.
class DiagnosisDataBoxes final : public QGroupBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DiagnosisDataBoxes)

public:
    explicit DiagnosisDataBoxes(const QString& title, QWidget* parent = nullptr);

    const QByteArray& bytes() const { return m_bytes; }
    void setBytes(const QByteArray& bytes);
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    // Rewrites the hexadecimal box in its own form (after typing).
    void normalise();

    QPlainTextEdit* textBox() const { return m_text; }
    QPlainTextEdit* hexBox() const { return m_hex; }

private:
    void textEdited();
    void hexEdited();
    void show(bool text, bool hex);

    QPlainTextEdit* m_text;
    QPlainTextEdit* m_hex;
    QByteArray m_bytes;
    bool m_updating = false;
};

}  // namespace quenda
