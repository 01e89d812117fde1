#pragma once
// A combo box whose drop-down list shows several columns of the rows of a
// dataset. The list columns name the dataset's fields and carry a caption,
// a width and a minimum width in pixels; the first sorted column orders the
// rows. The edit box shows the column at the list field index; every item
// keeps the value of the key field.
#include <QComboBox>
#include <QList>
#include <QString>

#include <functional>

class QStandardItemModel;
class QTreeView;

namespace omdata {
class Query;
}

namespace omlookup {

struct ListColumn {
    QString fieldName;
    QString caption;
    int width = 64;     // pixels
    int minWidth = 20;  // pixels
    bool sortedAscending = false;
};

class LookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit LookupCombo(QWidget *parent = nullptr);

    // The dataset the list shows (not owned); read each time the list opens.
    void setListSource(omdata::Query *source) { m_source = source; }
    omdata::Query *listSource() const { return m_source; }

    QList<ListColumn> listColumns() const { return m_columns; }
    void clearListColumns();
    void addListColumn(const ListColumn &column);
    // The field names of the list columns, joined by ";".
    QString listFieldNames() const;

    QString keyFieldNames() const { return m_keyField; }
    void setKeyFieldNames(const QString &names) { m_keyField = names; }

    int listFieldIndex() const { return m_listFieldIndex; }
    void setListFieldIndex(int index);

    // With automatic sizing the open list is as wide as its columns.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }

    // Runs just before the list opens (it may change the columns); false
    // cancels the opening. The list is filled from the source after it.
    std::function<bool()> onDropDown;

    // Fills the list from the source with the current columns; the text
    // being edited stays as it is, and the item that shows it (the same key
    // as before when it still does) becomes the current one, so the opening
    // list highlights it whatever column the box shows.
    void fillList();

    QTreeView *listView() const { return m_view; }

    void showPopup() override;

private:
    int sortColumn() const;
    bool rowShows(int row, const QString &text) const;             // in any column
    QVariant keyOfRowShowing(int row, const QString &text) const;  // invalid when the row does not show it
    int rowFor(const QVariant &key, const QString &text) const;

    omdata::Query *m_source = nullptr;
    QList<ListColumn> m_columns;
    QString m_keyField;
    int m_listFieldIndex = 0;
    bool m_autoSize = true;
    int m_listWidth = 0;  // the columns' width, filled with the list
    QStandardItemModel *m_model;
    QTreeView *m_view;
};

}  // namespace omlookup
