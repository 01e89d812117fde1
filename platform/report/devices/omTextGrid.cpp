/*
 * Sets a page's texts on a character grid: their tops are gathered into runs that become row
 * numbers, the texts are collected by row, and each row is written from left to right. A row or
 * text that finds its place taken moves down or right. No state is kept between pages.
 */
#include "platform/report/devices/omTextGrid.h"

#include "platform/report/devices/omPositionRuns.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace omreport {

namespace {

constexpr int kSameLine = 1000;  // µm

QString printable(const QString &text)
{
    // One blank per control character, so a tab or line break inside a text can neither split its
    // line nor change its length.
    QString out = text;
    for (QChar &c : out)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return out;
}

int columnOf(int left)
{
    return qMax(0, int(std::lround(left / kGridColumnWidth)));
}

}  // namespace

QString textGridPage(const std::vector<PageText> &texts)
{
    std::vector<int> tops;
    tops.reserve(texts.size());
    for (const PageText &t : texts)
        tops.push_back(t.rect.top());
    const PositionRuns runs(tops, kSameLine);
    std::vector<int> rowOfRun(size_t(runs.count()));
    for (int k = 0; k < runs.count(); ++k) {
        // Two runs may round to the same row: tops of 8000 and 9500 µm both give row 2, so the
        // second is moved to row 3.
        const int row = qMax(0, int(std::lround(runs.start(k) / kGridRowHeight)));
        rowOfRun[size_t(k)] = k == 0 ? row : qMax(row, rowOfRun[size_t(k - 1)] + 1);
    }

    std::map<int, std::vector<const PageText *>> rows;
    for (const PageText &t : texts)
        if (!t.text.trimmed().isEmpty())
            rows[rowOfRun[size_t(runs.indexOf(t.rect.top()))]].push_back(&t);

    QStringList lines;
    for (auto &[row, items] : rows) {
        std::stable_sort(items.begin(), items.end(),
                         [](const PageText *a, const PageText *b) { return a->rect.left() < b->rect.left(); });
        QString line;
        for (const PageText *item : items) {
            // A text wider than the room before the next one is printed whole:
            // the rest of the line moves right, one blank after it.
            const int start = qMax(columnOf(item->rect.left()), line.isEmpty() ? 0 : int(line.size()) + 1);
            line = line.leftJustified(start, QLatin1Char(' ')) + printable(item->text);
        }
        // The map yields rows in ascending order, so padding with empty lines makes each line's
        // index its row.
        while (lines.size() < row)
            lines << QString();
        lines << line;
    }
    QString page;
    for (const QString &line : std::as_const(lines)) {
        qsizetype end = line.size();
        while (end > 0 && line.at(end - 1) == QLatin1Char(' '))
            --end;
        page += line.left(end) + QStringLiteral("\r\n");
    }
    return page;
}

}  // namespace omreport
