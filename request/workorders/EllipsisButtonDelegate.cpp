/*
 * Splits a cell picked by the test into text on the left and a button on the right. Painting and
 * mouse handling both take the button's place from buttonRect(), so the drawn button and the one
 * that reacts stay the same area.
 */
#include "request/workorders/EllipsisButtonDelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

// The test is called without a check, so it must not be an empty function.
EllipsisButtonDelegate::EllipsisButtonDelegate(HasButton hasButton, QObject *parent)
    : QStyledItemDelegate(parent), m_hasButton(std::move(hasButton))
{}

QRect EllipsisButtonDelegate::buttonRect(const QRect &cell)
{
    // A cell 100 wide and 20 high starting at x 0 gets a button 24 wide, from 76 to 99; the text
    // then ends at 75. A cell narrower than that becomes all button.
    const int width = qMin(cell.height() + 4, cell.width());
    return QRect(cell.right() - width + 1, cell.top(), width, cell.height());
}

void EllipsisButtonDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    if (!m_hasButton(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem text = option;
    text.rect.setRight(buttonRect(option.rect).left() - 1);
    QStyledItemDelegate::paint(painter, text, index);

    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = QStringLiteral("...");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
}

bool EllipsisButtonDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                         const QModelIndex &index)
{
    // Acts on the press: the view may scroll the row into view before the
    // release, and the release would then miss the button.
    if (event->type() == QEvent::MouseButtonPress && m_hasButton(index)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && buttonRect(option.rect).contains(mouse->position().toPoint())) {
            emit buttonClicked(index);
            // True marks the press as handled, so the base class does not see it.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
