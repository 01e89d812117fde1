#pragma once
// Draws an ellipsis button at the right end of the cells that the given test
// picks and reports a click on it; the cell's text stays read-only. Other
// cells are drawn as usual.
#include <QStyledItemDelegate>

#include <functional>

class EllipsisButtonDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using HasButton = std::function<bool(const QModelIndex &)>;
    EllipsisButtonDelegate(HasButton hasButton, QObject *parent);

    // The button's place inside a cell.
    static QRect buttonRect(const QRect &cell);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

signals:
    void buttonClicked(const QModelIndex &index);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    HasButton m_hasButton;
};
