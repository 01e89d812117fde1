#pragma once
// Binds editing controls to fields of a dataset's current row: the controls
// show the row, and a change the user makes puts the dataset into edit (its
// handlers may refuse, and the control then shows the row again) and writes
// the field.
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace omdata {
class Query;
}

class DetailBindings : public QObject {
    Q_OBJECT
public:
    explicit DetailBindings(omdata::Query *dataSet, QObject *parent = nullptr);

    void bind(QComboBox *box, const QString &field);   // editable text
    void bind(QLineEdit *edit, const QString &field);
    void bind(QDateEdit *edit, const QString &field);  // date without time; the minimum date shows a null
    void bind(QTextEdit *edit, const QString &field);  // HTML; a notes editor keeps check boxes
    void bind(QCheckBox *box, const QString &field);   // "Y" checked, anything else not
    void bind(QPlainTextEdit *edit, const QString &field);   // plain text
    // A choice restricted to the box's items: an item stores its data, or
    // its text when it has none. A value that no item holds shows no item.
    void bindChoice(QComboBox *box, const QString &field);

    void refresh();   // shows the current row in the controls

private:
    struct Binding {
        QString field;
        std::function<void(const QVariant &)> show;
        QVariant shown;          // the value the control shows
        bool shownOnce = false;
    };
    void forgetShown(const QString &field);
    void add(const QString &field, std::function<void(const QVariant &)> show);
    void write(const QString &field, const QVariant &value);

    omdata::Query *m_dataSet;
    QList<Binding> m_bindings;
    bool m_updating = false;
};
