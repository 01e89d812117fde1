#pragma once
// Types a text into a widget key by key, as the user would: "\n" is the
// Enter key, "\b" Backspace, every other character its own key.
#include <QString>
#include <QTest>
#include <QWidget>

namespace omtest {

inline void typeKeys(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(widget, Qt::Key_Return);
        else if (c == QLatin1Char('\b'))
            QTest::keyClick(widget, Qt::Key_Backspace);
        else
            QTest::keyClicks(widget, QString(c));
    }
}

}  // namespace omtest
