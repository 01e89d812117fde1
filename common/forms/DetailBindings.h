#pragma once
// Binds editing controls to fields of a dataset's current row: the controls
// show the row, and a change the user makes puts the dataset into edit (its
// handlers may refuse, and the control then shows the row again) and writes
// the field. A text box takes no more characters than its field holds.
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class NullableDateEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace omdata {
class Field;
class Query;
}  // namespace omdata

// Gives a text box (a line edit, or an editable combo box's edit) the size of
// its field as its maximum length; no limit for a field without a size.
void LimitToFieldSize(QWidget *box, const omdata::Field &field);

class DetailBindings : public QObject {
    Q_OBJECT
public:
    explicit DetailBindings(omdata::Query *dataSet, QObject *parent = nullptr);

    void bind(QComboBox *box, const QString &field);          // editable text
    void bindChoice(QComboBox *box, const QString &field);    // shows the item of the value; never writes
    void bind(QLineEdit *edit, const QString &field);         // the value as the programs show it
    void bind(NullableDateEdit *edit, const QString &field);  // date without time; empty for a null
    void bind(QTextEdit *edit, const QString &field);         // HTML; a notes editor keeps check boxes
    void bind(QCheckBox *box, const QString &field);          // "Y" checked, anything else not
    void bind(QPlainTextEdit *edit, const QString &field);    // plain text
    // A choice restricted to the box's items, written when the user picks
    // one: an item stores its data, or its text when it has none. A value
    // that no item holds shows no item.
    void bindPickList(QComboBox *box, const QString &field);

    void refresh();  // shows the current row in the controls

private:
    struct Binding {
        QString field;
        std::function<void(const QVariant &)> show;
        QWidget *textBox = nullptr;  // limited to the field's size
        QVariant shown;              // the value the control shows
        bool shownOnce = false;
    };
    void forgetShown(const QString &field);
    void add(const QString &field, std::function<void(const QVariant &)> show, QWidget *textBox = nullptr);
    void limitTextBoxes();  // once the dataset is open: its field sizes are known
    void write(const QString &field, const QVariant &value);

    omdata::Query *m_dataSet;
    QList<Binding> m_bindings;
    bool m_updating = false;
};
