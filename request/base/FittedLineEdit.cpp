#include "request/base/FittedLineEdit.h"

#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

// What the line box keeps free on each side of its text, besides its text
// margins (the box's own fixed side margin).
constexpr int kInnerMargin = 2;

}  // namespace

FittedLineEdit::FittedLineEdit(QStringList widest, QWidget *parent) : QLineEdit(parent), m_widest(std::move(widest)) {}

int FittedLineEdit::fittedWidth() const
{
    ensurePolished();
    int text = 0;
    for (const QString &s : m_widest)
        text = std::max(text, fontMetrics().horizontalAdvance(s));
    const QMargins margins = textMargins();
    const int inner = text + margins.left() + margins.right() + 2 * kInnerMargin + 1;  // and the cursor
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, 0), this).width();
}

QSize FittedLineEdit::sizeHint() const
{
    const QSize hint = QLineEdit::sizeHint();
    return {std::max(hint.width(), fittedWidth()), hint.height()};
}

QSize FittedLineEdit::minimumSizeHint() const
{
    return {fittedWidth(), QLineEdit::minimumSizeHint().height()};
}
