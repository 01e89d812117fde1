#pragma once
// The record navigator of a grid view: first, prior, next, last, insert,
// delete, post, cancel, refresh and filter buttons, plus custom buttons. It
// moves through the records in the order and selection the view shows them
// (sorting, grouping, filter row and find panel). Its owner sees every click
// first and can take it over.
#include <QToolBar>

#include <functional>

namespace omdata {
class Query;
}
namespace omgrid {
class GridTableView;
}

class NavigatorBar : public QToolBar {
    Q_OBJECT
public:
    enum Button {
        First = 0,
        PriorPage = 1,
        Prior = 2,
        Next = 3,
        NextPage = 4,
        Last = 5,
        Insert = 6,
        Append = 7,
        Delete = 8,
        Edit = 9,
        Post = 10,
        Cancel = 11,
        Refresh = 12,
        Filter = 15,
        Custom = 16
    };

    // The view must have its dataset.
    explicit NavigatorBar(omgrid::GridTableView *view, QWidget *parent = nullptr);

    // Adds a custom button with the index Custom + n.
    void addCustomButton(const QString &text, const QString &hint);
    // Clicks a button as the user would.
    void click(int index);

    // Called first with the button's index; false: handled, no own action.
    std::function<bool(int index)> onButtonClick;

private:
    void addButton(int index, const QString &text, const QString &hint);
    void runOwnAction(int index);
    // Puts the dataset on the record at a position of the view's order.
    void moveTo(int position);
    // The focused record's position in the view's order; -1 when the current
    // row is not shown.
    int viewPosition() const;
    // Enables the buttons that can act on the dataset as it stands: moves
    // away from the ends, save and cancel only while editing, insert, delete
    // and refresh only while not.
    void updateButtons();

    omgrid::GridTableView *m_view;
    omdata::Query *m_dataSet;
    int m_customCount = 0;
};
