#include "diagnosis/gui/diagnosis_data_boxes.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>

#include "diagnosis/diagnosis_choice.h"

namespace quenda {

namespace {

// A family the font database reports as fixed pitch: "Fixedsys" where there is one, then
// well-known monospaced families, the system's fixed font, and at last any fixed-pitch family.
// A family name alone is not enough: "monospace" may resolve to a font Qt does not count
// as fixed pitch.
QFont fixedPitchFont()
{
    const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QStringList candidates{QStringLiteral("Fixedsys"),        QStringLiteral("DejaVu Sans Mono"),
                           QStringLiteral("Liberation Mono"), QStringLiteral("Noto Mono"),
                           QStringLiteral("Courier New"),     system.family()};
    candidates.append(QFontDatabase::families());
    for (const QString& family : candidates) {
        if (!QFontDatabase::hasFamily(family) || !QFontDatabase::isFixedPitch(family))
            continue;
        QFont font(family);
        font.setStyleHint(QFont::TypeWriter);
        if (QFontInfo(font).fixedPitch())
            return font;
    }
    return system;
}

// Bytes as text: control characters other than line breaks and tabs show as ".".
QString textOf(const QByteArray& bytes)
{
    QByteArray shown = bytes;
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\n' && c != '\r' && c != '\t')
            c = '.';
    }
    return QString::fromLatin1(shown);
}

QString hexOf(const QByteArray& bytes)
{
    return QString::fromStdString(hexBoxText(std::vector<uint8_t>(bytes.begin(), bytes.end())));
}

QPlainTextEdit* makeBox(QWidget* parent)
{
    auto* box = new QPlainTextEdit(parent);
    box->setFont(fixedPitchFont());
    box->setTabChangesFocus(true);
    box->setMinimumHeight(72);
    return box;
}

}  // namespace

DiagnosisDataBoxes::DiagnosisDataBoxes(const QString& title, QWidget* parent)
    : QGroupBox(title, parent), m_text(makeBox(this)), m_hex(makeBox(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_hex, 1);
    connect(m_text, &QPlainTextEdit::textChanged, this, &DiagnosisDataBoxes::textEdited);
    connect(m_hex, &QPlainTextEdit::textChanged, this, &DiagnosisDataBoxes::hexEdited);
}

void DiagnosisDataBoxes::show(bool text, bool hex)
{
    m_updating = true;
    if (text)
        m_text->setPlainText(textOf(m_bytes));
    if (hex)
        m_hex->setPlainText(hexOf(m_bytes));
    m_updating = false;
}

void DiagnosisDataBoxes::setBytes(const QByteArray& bytes)
{
    m_bytes = bytes;
    show(true, true);
}

void DiagnosisDataBoxes::setReadOnly(bool readOnly)
{
    m_text->setReadOnly(readOnly);
    m_hex->setReadOnly(readOnly);
}

bool DiagnosisDataBoxes::isReadOnly() const
{
    return m_text->isReadOnly();
}

void DiagnosisDataBoxes::normalise()
{
    show(false, true);
}

void DiagnosisDataBoxes::textEdited()
{
    if (m_updating)
        return;
    m_bytes = m_text->toPlainText().toLatin1();
    show(false, true);
}

void DiagnosisDataBoxes::hexEdited()
{
    if (m_updating)
        return;
    const auto bytes = bytesFromHex(m_hex->toPlainText().toStdString());
    if (!bytes)
        return;
    m_bytes = QByteArray(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
    show(true, false);
}

}  // namespace quenda
