#include "platform/report/devices/omSheetLayout.h"

#include "platform/report/devices/omPagePictures.h"
#include "platform/report/devices/omPositionRuns.h"

#include "platform/data/omLocalDateTime.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>

namespace omreport {

namespace {

constexpr int kSameEdge = 1000;  // µm
constexpr double kRowMicrometres = 15 * 25400.0 / 72;  // a row of the sheet's usual height, 15 points

// The styles of a sheet, each found once: by the report's font and the
// alignment for texts with a font of their own, by comparison otherwise.
class StyleIndex {
public:
    StyleIndex(const RenderedReport &report, std::vector<CellStyle> &styles) : m_report(report), m_styles(styles) {}

    int of(const PageText &t)
    {
        if (t.font >= 0) {
            const qint64 key = qint64(t.font) * 4 + int(t.alignment);
            const auto found = m_byFont.constFind(key);
            if (found != m_byFont.constEnd())
                return found.value();
            return m_byFont[key] = add({textStyle(m_report, t), t.alignment});
        }
        return add({textStyle(m_report, t), t.alignment});
    }

private:
    int add(const CellStyle &style)
    {
        const auto known = std::find(m_styles.begin(), m_styles.end(), style);
        if (known != m_styles.end())
            return int(known - m_styles.begin());
        m_styles.push_back(style);
        return int(m_styles.size()) - 1;
    }

    const RenderedReport &m_report;
    std::vector<CellStyle> &m_styles;
    QHash<qint64, int> m_byFont;
};

bool isBlank(const QString &text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

// A date as the report prints it, MM/dd/yyyy; invalid for anything else.
QDate printedDate(const QString &t)
{
    int digits[8];
    int n = 0;
    for (qsizetype i = 0; i < 10; ++i) {
        if (i == 2 || i == 5)
            continue;
        if (!t.at(i).isDigit())
            return {};
        digits[n++] = t.at(i).digitValue();
    }
    return QDate(digits[4] * 1000 + digits[5] * 100 + digits[6] * 10 + digits[7], digits[0] * 10 + digits[1],
                 digits[2] * 10 + digits[3]);
}

// Whether a text may be a number: a digit, or a sign or point before one,
// starts it (most texts of a report are words, and go no further).
bool mayBeNumber(const QString &t)
{
    const QChar first = t.at(0);
    if (first.isDigit())
        return true;
    return t.size() > 1 && (first == u'-' || first == u'.') && (t.at(1).isDigit() || t.at(1) == u'.');
}

}  // namespace

QVariant cellValue(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral(R"(^-?(0|[1-9]\d{0,2}(,\d{3})+|[1-9]\d*)(\.\d+)?$|^-?0?\.\d+$)"));
    const QString t = text.trimmed();
    if (t.isEmpty())
        return text;
    if (mayBeNumber(t) && number.match(t).hasMatch())
        return QLocale::c().toDouble(QString(t).remove(QLatin1Char(',')));
    const bool datelike = t.size() >= 10 && t.at(2) == QLatin1Char('/') && t.at(5) == QLatin1Char('/');
    if (!datelike)
        return text;
    if (t.size() == 10) {
        const QDate date = printedDate(t);
        return date.isValid() ? QVariant(date) : QVariant(text);
    }
    const QDateTime at = omdata::readLocalDateTime(t, QStringLiteral("MM/dd/yyyy h:mm:ss AP"));
    return at.isValid() ? QVariant(at) : QVariant(text);
}

namespace {

SheetLayout makeSheetLayout(const RenderedReport &report)
{
    std::vector<PageText> texts;
    std::vector<int> tops, lefts;
    struct Picture {
        SheetPicture at;
        QRect rect;  // µm down the sheet's pages
    };
    std::vector<Picture> pictures;
    std::vector<int> pictureTops;
    int right = 0;
    const int pageHeight = report.page.pageHeight();
    for (int page = 0; page < report.pageCount(); ++page) {
        for (PageText &t : pageTexts(report, page)) {
            if (isBlank(t.text))
                continue;
            tops.push_back(page * pageHeight + t.box.top());
            lefts.push_back(t.box.left());
            right = qMax(right, t.box.left() + t.box.width());
            texts.push_back(std::move(t));
        }
        const std::vector<PagePicture> shown = pagePictures(report, page);
        for (int i = 0; i < int(shown.size()); ++i) {
            pictures.push_back({{page, i, 0, 0, 0}, shown[size_t(i)].rect.translated(0, page * pageHeight)});
            pictureTops.push_back(pictures.back().rect.top());
        }
    }
    std::vector<int> rowTops = tops;
    rowTops.insert(rowTops.end(), pictureTops.begin(), pictureTops.end());
    const PositionRuns rows(rowTops, kSameEdge);
    const PositionRuns columns(lefts, kSameEdge);

    // The rows of the page positions, each moved down by the rows the
    // pictures above it take beyond their first.
    std::vector<int> sheetRow(size_t(rows.count()) + 1, 0);
    {
        std::map<int, int> pictureRows;  // a run of rows: the rows its tallest picture takes
        for (const Picture &p : pictures) {
            int &taken = pictureRows[rows.indexOf(p.rect.top())];
            taken = qMax(taken, int(std::ceil(p.rect.height() / kRowMicrometres - 0.01)));
        }
        int moved = 0;
        for (int r = 0; r <= rows.count(); ++r) {
            sheetRow[size_t(r)] = r + moved;
            if (const auto taken = pictureRows.find(r); taken != pictureRows.end())
                moved += qMax(0, taken->second - 1);
        }
    }

    SheetLayout sheet;
    StyleIndex styles(report, sheet.styles);
    sheet.rowCount = sheetRow.back();
    for (int c = 0; c < columns.count(); ++c)
        sheet.columnWidths.push_back((c + 1 < columns.count() ? columns.start(c + 1) : right) - columns.start(c));
    for (Picture &p : pictures) {
        p.at.row = sheetRow[size_t(rows.indexOf(p.rect.top()))];
        p.at.column = columns.count() > 0 ? columns.indexOf(p.rect.left()) : 0;
        p.at.left = columns.count() > 0 ? qMax(0, p.rect.left() - columns.start(p.at.column)) : p.rect.left();
        sheet.pictures.push_back(p.at);
    }

    // Cells in reading order; texts that fall into one cell share it.
    struct Place {
        int row, column, text;
    };
    std::vector<Place> places(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        places[i] = {sheetRow[size_t(rows.indexOf(tops[i]))], columns.indexOf(lefts[i]), int(i)};
    std::stable_sort(places.begin(), places.end(), [](const Place &a, const Place &b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    for (size_t i = 0; i < places.size();) {
        const Place &first = places[i];
        const PageText &shown = texts[size_t(first.text)];
        QString text = shown.text;
        size_t next = i + 1;
        for (; next < places.size() && places[next].row == first.row && places[next].column == first.column; ++next)
            text += QLatin1Char(' ') + texts[size_t(places[next].text)].text;
        // Alone in its row, it spans the columns its box reaches a millimetre into.
        const bool alone = (i == 0 || places[i - 1].row != first.row) &&
                           (next == places.size() || places[next].row != first.row);
        const int reach = alone ? columns.indexOf(shown.box.left() + shown.box.width() - kSameEdge) : first.column;
        sheet.cells.push_back(
            {first.row, first.column, qMax(first.column, reach), cellValue(text), styles.of(shown)});
        i = next;
    }
    return sheet;
}

}  // namespace

const SheetLayout &sheetLayout(const RenderedReport &report)
{
    return report.derived<SheetLayout>([&report] { return makeSheetLayout(report); });
}

}  // namespace omreport
