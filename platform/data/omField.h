#pragma once
// One column of a dataset: its metadata, which lasts across opens, and a view
// of the column's value in the dataset's current row (or edit buffer).
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

namespace omdata {

class Query;

enum class FieldType { Unknown, AutoInc, Integer, LargeInt, Float, Bit, String, Memo, DateTime, Blob };

class Field {
public:
    Field(Query *owner, const QString &name);

    QString fieldName() const { return m_name; }
    int index() const { return m_index; }  // column in the current result; -1 when absent
    FieldType dataType() const { return m_type; }
    int size() const { return m_size; }  // characters of a text column; 0 otherwise
    QString displayLabel() const { return m_label.isEmpty() ? m_name : m_label; }
    void setDisplayLabel(const QString &label) { m_label = label; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }
    int displayWidth() const;  // characters; the text size, or a width by type
    void setDisplayWidth(int width) { m_displayWidth = width; }
    bool visible() const { return m_visible; }
    void setVisible(bool on) { m_visible = on; }
    bool inUpdate() const { return m_inUpdate; }  // written by generated updates
    void setInUpdate(bool on) { m_inUpdate = on; }

    QVariant value() const;  // null QVariant for a database null
    bool isNull() const;
    QString asString() const;  // null gives an empty text
    int asInteger() const;     // null or not a number gives 0
    qint64 asLargeInt() const;
    double asFloat() const;
    bool asBoolean() const;
    QDateTime asDateTime() const;  // null gives an invalid date-time
    QString displayText() const;   // through onGetText when set

    // Assigning needs the dataset in edit or insert state. Returns false when
    // onValidate aborted; the old value is then kept. Throws DatabaseError
    // when the dataset is not editing or the field is read-only.
    bool setValue(const QVariant &v);
    bool setAsString(const QString &s) { return setValue(s); }
    bool setAsInteger(qint64 n) { return setValue(n); }
    bool setAsFloat(double d) { return setValue(d); }
    bool setAsBoolean(bool b) { return setValue(b); }
    bool setAsDateTime(const QDateTime &t) { return setValue(t); }
    bool clear() { return setValue(QVariant()); }

    std::function<void(Field &)> onValidate;  // runs after a new value is assigned
    std::function<void(const Field &, QString &text, bool displayText)> onGetText;

    Query *dataSet() const { return m_owner; }

private:
    friend class Query;
    Query *m_owner;
    QString m_name;
    QString m_label;
    int m_index = -1;
    FieldType m_type = FieldType::Unknown;
    int m_size = 0;
    int m_displayWidth = 0;  // 0: by type
    bool m_readOnly = false;
    bool m_visible = true;
    bool m_inUpdate = true;
};

// Text of a stored value as the programs show it: dates as MM/dd/yyyy (with
// the time when it has one), numbers in C locale, null as empty.
QString variantText(const QVariant &v);

// The text QVariant::toString() gives for a stored value (a local date-time
// as yyyy-MM-ddTHH:mm:ss.zzz), made without Qt's general formatter for the
// date-times a result is full of.
QString valueString(const QVariant &v);

// valueString of a local date-time with a date of the years 1 to 9999,
// written into text for a caller that makes many: the number of characters,
// or 0 for any other date-time, whose text valueString leaves to Qt.
int localDateTimeString(const QDateTime &t, char16_t (&text)[23]);
// The same text of a date and a time of day (milliseconds since midnight),
// for a reader that has them without a QDateTime; 0 outside the years 1 to
// 9999.
int dateTimeString(QDate d, int msecsOfDay, char16_t (&text)[23]);

}  // namespace omdata
