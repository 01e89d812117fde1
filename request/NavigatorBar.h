#pragma once
// The record navigator of a dataset: first, prior, next, last, insert,
// delete, post, cancel, refresh and filter buttons, plus custom buttons. Its
// owner sees every click first and can take it over.
#include <QToolBar>

#include <functional>

namespace omdata {
class Query;
}

class NavigatorBar : public QToolBar {
    Q_OBJECT
public:
    enum Button { First = 0, PriorPage = 1, Prior = 2, Next = 3, NextPage = 4, Last = 5, Insert = 6, Append = 7,
                  Delete = 8, Edit = 9, Post = 10, Cancel = 11, Refresh = 12, Filter = 15, Custom = 16 };

    NavigatorBar(omdata::Query *dataSet, QWidget *parent = nullptr);

    // Adds a custom button with the index Custom + n.
    void addCustomButton(const QString &text, const QString &hint);
    // Clicks a button as the user would.
    void click(int index);

    // Called first with the button's index; false: handled, no own action.
    std::function<bool(int index)> onButtonClick;

private:
    void addButton(int index, const QString &text, const QString &hint);
    void runOwnAction(int index);

    omdata::Query *m_dataSet;
    int m_customCount = 0;
};
