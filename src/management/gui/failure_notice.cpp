/*
 * Builds a modeless warning box: an icon beside two lines and an OK button that accepts. The
 * second line is fixed advice set at construction. setDevice fills the first line from a name and
 * an IP using the shared formatter, and firstLine and secondLine read both labels back.
 */
#include "management/gui/failure_notice.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "protocol/failure_notice_text.h"

namespace quenda {

FailureNotice::FailureNotice(QWidget* parent)
    : QDialog(parent), m_first(new QLabel(this)), m_second(new QLabel(QString::fromUtf8(kFailureNoticeAdvice.data(), kFailureNoticeAdvice.size()), this))
{
    setWindowTitle(QString::fromUtf8(kFailureNoticeCaption.data(), kFailureNoticeCaption.size()));
    // Modeless, so the rest of the window stays usable while the notice is shown.
    setModal(false);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    auto* lines = new QVBoxLayout;
    lines->addWidget(m_first);
    lines->addWidget(m_second);
    auto* body = new QHBoxLayout;
    body->addWidget(icon, 0, Qt::AlignTop);
    body->addLayout(lines, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
}

void FailureNotice::setDevice(const QString& name, const QString& ip)
{
    // Passed through std::string because the formatter works on standard strings.
    m_first->setText(QString::fromStdString(failureNoticeFirstLine(name.toStdString(), ip.toStdString())));
}

QString FailureNotice::firstLine() const
{
    return m_first->text();
}

QString FailureNotice::secondLine() const
{
    return m_second->text();
}

}  // namespace quenda
