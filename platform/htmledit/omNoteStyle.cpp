/*
 * Checks the CSS declarations, style sheets and attribute values of a note, and writes back those
 * it accepts. Each value goes through a check that returns the text to keep, or an empty optional
 * to have it dropped. boundedStyleSheet cuts a sheet into rules and hands each body to
 * boundedStyle, which splits it into declarations, finds each name in the table of properties()
 * and calls the check listed there. The checks and the attribute functions share the same base:
 * readNumber parses, boundedLength clamps and oneOf matches words. The only state kept between
 * calls is constant tables and patterns, built on first use.
 */
#include "platform/htmledit/omNoteStyle.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace omhtml {

namespace {

// A number with its unit ("12.5px", "150%", "3"), as CSS and HTML write it.
struct Number {
    double value = 0;
    QString unit;  // lower case; empty when none
};

// The whole text must be one number with its unit right against it: "12 px" and "1e3" are refused,
// and so are words such as "inf". The unit may be any run of letters or percent signs here;
// callers decide which ones they take.
std::optional<Number> readNumber(QStringView text)
{
    static const QRegularExpression kNumber(QStringLiteral("^([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+))([a-z%]*)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = kNumber.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = m.capturedView(1).toDouble(&ok);
    // A number too large for a double, such as a 1 followed by 400 zeros, is dropped here, so
    // callers only ever clamp finite values.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return Number{value, m.captured(2).toLower()};
}

// At most six significant digits are written: 12.3456789 becomes 12.3457, which isSameValue tells
// apart from the value given, so such a style counts as changed.
QString numberText(double value)
{
    return QString::number(value, 'g', 6);
}

// Pixels per unit of a CSS length; nothing for a unit that is not a length.
std::optional<double> pixelsPer(const QString &unit)
{
    // The relative units em, rem and ex assume a font of 16 pixels, whatever size is in force
    // where the value is used, so bounds in them are approximate. 96.0 keeps the division for pt
    // in floating point; in whole numbers it would give 1. The percent sign is not listed, so a
    // percentage gets nothing here and callers must handle it apart.
    static const QList<std::pair<QString, double>> kUnits = {
        {QString(), 1},
        {QStringLiteral("px"), 1},
        {QStringLiteral("pt"), 96.0 / 72},
        {QStringLiteral("pc"), 16},
        {QStringLiteral("em"), 16},
        {QStringLiteral("rem"), 16},
        {QStringLiteral("ex"), 8},
        {QStringLiteral("in"), 96},
        {QStringLiteral("cm"), 96 / 2.54},
        {QStringLiteral("mm"), 96 / 25.4},
    };
    for (const auto &[name, pixels] : kUnits)
        if (name == unit)
            return pixels;
    return std::nullopt;
}

// A length within [low, high] pixels (in its own unit), or a percentage
// within [lowPercent, highPercent] when those allow one.
std::optional<QString> boundedLength(QStringView text, double low, double high, double lowPercent = 0,
                                     double highPercent = -1)
{
    const std::optional<Number> number = readNumber(text);
    if (!number)
        return std::nullopt;
    if (number->unit == QLatin1String("%")) {
        // The default percentage bounds, 0 and -1, form an empty range; a caller that names none
        // has percentages refused.
        if (highPercent < lowPercent)
            return std::nullopt;
        return numberText(std::clamp(number->value, lowPercent, highPercent)) + QLatin1Char('%');
    }
    const std::optional<double> pixels = pixelsPer(number->unit);
    if (!pixels)
        return std::nullopt;
    // The pixel bounds are converted to the value's own unit, so the unit is kept: under a limit
    // of 96 pixels 100pt becomes 72pt, and under one of 100 pixels 10em becomes 6.25em. A value
    // without a unit is measured as pixels and stays without one.
    return numberText(std::clamp(number->value, low / *pixels, high / *pixels)) + number->unit;
}

// Each of one to four lengths within bounds, as the margin and padding
// shorthands take them.
std::optional<QString> boundedLengths(QStringView text, double low, double high)
{
    const QList<QStringView> parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 4)
        return std::nullopt;
    QStringList kept;
    for (QStringView part : parts) {
        const std::optional<QString> length = boundedLength(part, low, high);
        // One bad part drops the whole shorthand, since leaving out just that part would move the
        // others to different sides. Words are not lengths, so "0 auto" is dropped as well.
        if (!length)
            return std::nullopt;
        kept << *length;
    }
    return kept.join(QLatin1Char(' '));
}


// The lower bounds are above zero, so a size of 0px becomes 1px and 0% becomes 10%.
std::optional<QString> fontSize(QStringView text)
{
    if (std::optional<QString> word = oneOf(
            text, {"xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large", "smaller", "larger"}))
        return word;
    return boundedLength(text, 1, kMaxFontPixels, 10, 600);
}

std::optional<QString> lineHeight(QStringView text)
{
    if (std::optional<QString> word = oneOf(text, {"normal"}))
        return word;
    // A bare number is a multiple of the font size, so it must be caught before boundedLength,
    // which would take it for pixels and let 50 through; here 50 becomes 4.
    if (const std::optional<Number> number = readNumber(text); number && number->unit.isEmpty())
        return numberText(std::clamp(number->value, 0.0, 4.0));
    return boundedLength(text, 0, 4 * kMaxSpacing, 0, 400);
}

std::optional<QString> fontWeight(QStringView text)
{
    if (std::optional<QString> word = oneOf(text, {"normal", "bold", "bolder", "lighter"}))
        return word;
    if (const std::optional<Number> number = readNumber(text); number && number->unit.isEmpty())
        return QString::number(std::clamp(int(number->value), 1, 1000));
    return std::nullopt;
}

std::optional<QString> integerWithin(QStringView text, int low, int high)
{
    // Clamping happens on the double, before the conversion, because converting a double that does
    // not fit an int is undefined. A fraction is cut off: 3.9 becomes 3.
    if (const std::optional<Number> number = readNumber(text); number && number->unit.isEmpty())
        return QString::number(int(std::clamp(number->value, double(low), double(high))));
    return std::nullopt;
}

std::optional<QString> textDecoration(QStringView text)
{
    QStringList kept;
    for (QStringView word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const std::optional<QString> known = oneOf(word, {"none", "underline", "overline", "line-through"});
        // A single unknown word drops the whole value, so "underline dotted" is not reduced to
        // "underline".
        if (!known)
            return std::nullopt;
        kept << *known;
    }
    return kept.isEmpty() ? std::nullopt : std::optional<QString>(kept.join(QLatin1Char(' ')));
}

std::optional<QString> fontFamily(QStringView text)
{
    // The names are passed on as written, so this pattern is the whole check: it leaves out
    // semicolons, parentheses, angle brackets and backslashes, and limits the length.
    static const QRegularExpression kFamilies(QStringLiteral("^[A-Za-z0-9 ,'\"_\\-]{1,200}$"));
    if (!kFamilies.match(text).hasMatch())
        return std::nullopt;
    return text.toString();
}

std::optional<QString> whiteSpace(QStringView text)
{
    // Lines that never wrap take Qt's layout time growing with their square.
    if (oneOf(text, {"pre", "pre-wrap"}))
        return QStringLiteral("pre-wrap");
    // A value of "nowrap" is in neither list and is dropped, which leaves the text free to wrap.
    return oneOf(text, {"normal", "pre-line"});
}

std::optional<QString> backgroundImage(QStringView text)
{
    if (!text.startsWith(QLatin1String("url("), Qt::CaseInsensitive) || !text.endsWith(QLatin1Char(')')))
        return std::nullopt;
    // Takes off the four characters of "url(" and the closing parenthesis. The size test below
    // comes first because front() and back() need a text that is not empty.
    QStringView address = text.mid(4, text.size() - 5).trimmed();
    if (address.size() >= 2 && (address.front() == u'"' || address.front() == u'\'') &&
        address.back() == address.front())
        address = address.mid(1, address.size() - 2);
    // The address is written back between double quotes inside url(), so one that holds a quote or
    // a closing parenthesis could end either early and is refused.
    if (!isDataPicture(address) || address.contains(u'"') || address.contains(u')'))
        return std::nullopt;
    return QStringLiteral("url(\"%1\")").arg(address);
}

std::optional<QString> borderStyle(QStringView text)
{
    return oneOf(text, {"none", "solid", "dashed", "dotted", "double", "inset", "outset", "groove", "ridge"});
}

std::optional<QString> border(QStringView text)
{
    QStringList kept;
    for (QStringView word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The style has to be tried before the colour: boundedColor takes any word of up to 30
        // letters, so "solid" would pass as a colour name. By the same rule a width word such as
        // "thin" passes at the last test and is kept as written.
        if (std::optional<QString> style = borderStyle(word))
            kept << *style;
        else if (std::optional<QString> width = boundedLength(word, 0, kMaxSpacing))
            kept << *width;
        else if (std::optional<QString> color = boundedColor(word))
            kept << *color;
        else
            return std::nullopt;
    }
    return kept.isEmpty() ? std::nullopt : std::optional<QString>(kept.join(QLatin1Char(' ')));
}

using Check = std::optional<QString> (*)(QStringView);

// Negative values are allowed, as margins, indents and letter spacing may pull text back;
// positiveSpacing serves padding and border widths, which start at 0. Both refuse percentages.
std::optional<QString> spacing(QStringView text)
{
    return boundedLength(text, -kMaxSpacing, kMaxSpacing);
}
std::optional<QString> positiveSpacing(QStringView text)
{
    return boundedLength(text, 0, kMaxSpacing);
}
std::optional<QString> size(QStringView text)
{
    if (oneOf(text, {"auto"}))
        return QStringLiteral("auto");
    return boundedLength(text, 0, kMaxLength, 0, 100);
}
std::optional<QString> width(QStringView text)
{
    if (oneOf(text, {"auto"}))
        return QStringLiteral("auto");
    // Uses the stricter limit for cells, so a width above kMaxFixedWidth is dropped rather than
    // clamped; size, used for heights, clamps to kMaxLength instead.
    return boundedWidth(text, WidthOf::Cell);
}

// The CSS properties a note may use and the check of each one's value.
const QList<std::pair<QString, Check>> &properties()
{
    // Names must be lower case, as boundedStyle lowers the name before it compares. A property not
    // listed is dropped, so adding one here is what lets it through. The "background" shorthand
    // takes a lone colour: "red url(x)" fails boundedColor and goes as a whole. The lambdas
    // capture nothing, which lets them convert to the plain function pointer Check.
    static const QList<std::pair<QString, Check>> kProperties = {
        {QStringLiteral("color"), boundedColor},
        {QStringLiteral("background-color"), boundedColor},
        {QStringLiteral("background"), boundedColor},
        {QStringLiteral("background-image"), backgroundImage},
        {QStringLiteral("font-family"), fontFamily},
        {QStringLiteral("font-size"), fontSize},
        {QStringLiteral("font-weight"), fontWeight},
        {QStringLiteral("font-style"),
         [](QStringView t) {
             return oneOf(t, {"normal", "italic", "oblique"});
         }},
        {QStringLiteral("font-variant"),
         [](QStringView t) {
             return oneOf(t, {"normal", "small-caps"});
         }},
        {QStringLiteral("text-decoration"), textDecoration},
        {QStringLiteral("text-transform"),
         [](QStringView t) {
             return oneOf(t, {"none", "uppercase", "lowercase", "capitalize"});
         }},
        {QStringLiteral("vertical-align"),
         [](QStringView t) {
             return oneOf(t, {"baseline", "sub", "super", "middle", "top", "bottom", "text-top", "text-bottom"});
         }},
        {QStringLiteral("text-align"),
         [](QStringView t) {
             return oneOf(t, {"left", "right", "center", "justify"});
         }},
        {QStringLiteral("white-space"), whiteSpace},
        {QStringLiteral("line-height"), lineHeight},
        {QStringLiteral("letter-spacing"), spacing},
        {QStringLiteral("word-spacing"), spacing},
        {QStringLiteral("text-indent"), spacing},
        {QStringLiteral("margin"), [](QStringView t) { return boundedLengths(t, -kMaxSpacing, kMaxSpacing); }},
        {QStringLiteral("margin-top"), spacing},
        {QStringLiteral("margin-bottom"), spacing},
        {QStringLiteral("margin-left"), spacing},
        {QStringLiteral("margin-right"), spacing},
        {QStringLiteral("padding"), [](QStringView t) { return boundedLengths(t, 0, kMaxSpacing); }},
        {QStringLiteral("padding-top"), positiveSpacing},
        {QStringLiteral("padding-bottom"), positiveSpacing},
        {QStringLiteral("padding-left"), positiveSpacing},
        {QStringLiteral("padding-right"), positiveSpacing},
        {QStringLiteral("border"), border},
        {QStringLiteral("border-width"), positiveSpacing},
        {QStringLiteral("border-color"), boundedColor},
        {QStringLiteral("border-style"), borderStyle},
        {QStringLiteral("border-collapse"),
         [](QStringView t) {
             return oneOf(t, {"collapse", "separate"});
         }},
        {QStringLiteral("width"), width},
        {QStringLiteral("height"), size},
        {QStringLiteral("float"),
         [](QStringView t) {
             return oneOf(t, {"left", "right", "none"});
         }},
        {QStringLiteral("list-style-type"),
         [](QStringView t) {
             return oneOf(t, {"none", "disc", "circle", "square", "decimal", "lower-alpha", "upper-alpha",
                              "lower-roman", "upper-roman"});
         }},
        {QStringLiteral("page-break-before"),
         [](QStringView t) {
             return oneOf(t, {"auto", "always"});
         }},
        {QStringLiteral("page-break-after"),
         [](QStringView t) {
             return oneOf(t, {"auto", "always"});
         }},
        {QStringLiteral("-qt-paragraph-type"), [](QStringView t) { return oneOf(t, {"empty"}); }},
        {QStringLiteral("-qt-block-indent"), [](QStringView t) { return integerWithin(t, 0, 10); }},
        {QStringLiteral("-qt-list-indent"), [](QStringView t) { return integerWithin(t, 0, 10); }},
        {QStringLiteral("-qt-user-state"), [](QStringView t) { return integerWithin(t, -1, 1000000); }},
    };
    return kProperties;
}

// The declarations split at semicolons outside quotes and parentheses.
QList<QStringView> declarationsOf(QStringView text)
{
    // The parts are views into the given text, which must outlive them. Quotes and parentheses are
    // tracked because a picture's address holds a semicolon itself, as in
    // url(data:image/png;base64,...). A quote left open takes the rest of the text into one part.
    QList<QStringView> parts;
    qsizetype from = 0;
    int parentheses = 0;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(') {
            ++parentheses;
        } else if (c == u')') {
            // A stray closing parenthesis must not bring the count below zero, or no later
            // semicolon would be seen as a separator.
            parentheses = std::max(0, parentheses - 1);
        } else if (c == u';' && parentheses == 0) {
            parts << text.mid(from, i - from);
            from = i + 1;
        }
    }
    // The last part needs no semicolon after it. A text that ends in one yields an empty part
    // here, which boundedStyle passes over.
    parts << text.mid(from);
    return parts;
}

}  // namespace

QString boundedStyle(QStringView declarations, bool *changed)
{
    QStringList kept;
    bool same = true;
    for (QStringView declaration : declarationsOf(declarations)) {
        // The first colon ends the name; later ones, as in a data: address, belong to the value.
        const qsizetype colon = declaration.indexOf(u':');
        if (colon < 0) {
            // A blank part, such as the one after a final semicolon, is no change; other text
            // without a colon is lost and counts as one.
            same = same && declaration.trimmed().isEmpty();
            continue;
        }
        const QString name = declaration.left(colon).trimmed().toString().toLower();
        QStringView value = declaration.mid(colon + 1).trimmed();
        // Taken off before the check, since the patterns and word lists match the whole value and
        // would refuse it with the mark still there.
        if (value.endsWith(QLatin1String("!important"), Qt::CaseInsensitive))
            value = value.chopped(10).trimmed();
        const auto &all = properties();
        const auto property = std::find_if(all.begin(), all.end(), [&name](const auto &p) { return p.first == name; });
        const std::optional<QString> within = property == all.end() ? std::nullopt : property->second(value);
        same = same && within && isSameValue(*within, value);
        if (within)
            kept << name + QLatin1Char(':') + *within;
    }
    // The flag is only ever raised, not cleared, so a caller can pass the same one through several
    // calls and learn whether any of them changed something.
    if (changed)
        *changed = *changed || !same;
    return kept.join(QStringLiteral("; "));
}

bool isSameValue(QStringView kept, QStringView given)
{
    // All blanks go, not just those at the ends, so "rgb(1, 2, 3)" equals the "rgb(1,2,3)" that
    // boundedColor writes. Numbers are compared as text: "12.50px" and "12.5px" differ.
    const auto compact = [](QStringView text) {
        QString out;
        for (const QChar c : text)
            if (!c.isSpace())
                out += c.toLower();
        return out;
    };
    return compact(kept) == compact(given);
}

QString boundedStyleSheet(QStringView sheet)
{
    // Comments go first, so that braces and semicolons inside them are not taken for those of
    // rules. One left open runs to the end of the sheet.
    static const QRegularExpression kComment(QStringLiteral("/\\*.*?(\\*/|$)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression kSelector(QStringLiteral("^[A-Za-z0-9_.#:\\-, ]{1,200}$"));
    const QString text = sheet.toString().remove(kComment);
    QString kept;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(u'{', at);
        if (open < 0)
            break;
        QString selector = text.mid(at, open - at);
        selector = selector.mid(selector.lastIndexOf(u';') + 1).simplified();  // after at-rules such as @import
        qsizetype close = open + 1;
        // Counting depth finds the brace that closes the whole block, so "@media print { p {
        // color: red } }" is skipped in one step and its inner rule is not read as a rule for
        // every medium.
        for (int depth = 1; close < text.size() && depth > 0; ++close)
            depth += text.at(close) == u'{' ? 1 : text.at(close) == u'}' ? -1 : 0;
        const QStringView body = QStringView(text).mid(open + 1, close - open - 2);
        at = close;
        // The pattern has no "@" and no ">", which turns away at-rules and child selectors;
        // simplified() above has already made line breaks into the single blanks it accepts.
        if (!kSelector.match(selector).hasMatch() || body.contains(u'{'))
            continue;  // at-rules and selectors beyond plain ones
        if (const QString declarations = boundedStyle(body); !declarations.isEmpty())
            kept += selector + QStringLiteral(" { ") + declarations + QStringLiteral("; }\n");
    }
    return kept;
}

std::optional<QString> boundedLengthAttribute(QStringView value)
{
    return boundedLength(value, 0, kMaxLength, 0, 100);
}

std::optional<QString> boundedWidth(QStringView value, WidthOf of)
{
    const std::optional<Number> number = readNumber(value);
    if (!number)
        return std::nullopt;
    // The width is compared in pixels whatever its unit: 60em is 960, so a table gets "100%" and a
    // cell nothing. Percentages and unknown units have no pixel value and go on to
    // boundedLengthAttribute, which clamps the first and refuses the second.
    if (const std::optional<double> pixels = pixelsPer(number->unit);
        pixels && number->value * *pixels > kMaxFixedWidth)
        return of == WidthOf::Table ? std::optional<QString>(QStringLiteral("100%")) : std::nullopt;
    return boundedLengthAttribute(value);
}

std::optional<int> boundedIntegerAttribute(QStringView value, int low, int high)
{
    // HTML reads the digits a value starts with ("3px" is 3).
    static const QRegularExpression kLeading(QStringLiteral("^\\s*([+-]?\\d+(?:\\.\\d*)?)"));
    const QRegularExpressionMatch m = kLeading.match(value);
    if (!m.hasMatch())
        return std::nullopt;
    const double number = m.capturedView(1).toDouble();
    // Digits beyond the range of a double read as infinity, and the sign picks the bound;
    // readNumber, by contrast, drops such a value.
    if (!std::isfinite(number))
        return std::clamp(number > 0 ? high : low, low, high);
    return int(std::clamp(number, double(low), double(high)));
}

std::optional<QString> boundedColor(QStringView value)
{
    static const QRegularExpression kHex(QStringLiteral("^#(?:[0-9a-fA-F]{3,4}|[0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"));
    static const QRegularExpression kName(QStringLiteral("^[A-Za-z]{1,30}$"));
    static const QRegularExpression kFunction(QStringLiteral("^(rgba?)\\(([^()]*)\\)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QStringView text = value.trimmed();
    // A name is checked for its letters alone, not against a list of colours, so an unknown word
    // passes too.
    if (kHex.match(text).hasMatch() || kName.match(text).hasMatch())
        return text.toString();
    const QRegularExpressionMatch m = kFunction.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QList<QStringView> parts = m.capturedView(2).split(u',');
    if (parts.size() < 3 || parts.size() > 4)
        return std::nullopt;
    QStringList kept;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const std::optional<Number> number = readNumber(parts.at(i));
        if (!number || (!number->unit.isEmpty() && number->unit != QLatin1String("%")))
            return std::nullopt;
        // The fourth part is the opacity and ends at 1, the others at 255, and any percentage at
        // 100: "RGBA(300, -5, 50%, 2)" becomes "rgba(255,0,50%,1)".
        const double high = number->unit.isEmpty() ? (i == 3 ? 1.0 : 255.0) : 100.0;
        kept << numberText(std::clamp(number->value, 0.0, high)) + number->unit;
    }
    return m.captured(1).toLower() + QLatin1Char('(') + kept.join(QLatin1Char(',')) + QLatin1Char(')');
}

bool isDataPicture(QStringView address)
{
    return address.trimmed().startsWith(QLatin1String("data:image/"), Qt::CaseInsensitive);
}

std::optional<QString> oneOf(QStringView text, std::initializer_list<const char *> words)
{
    // The match is of the whole text, blanks included, so callers pass it trimmed. Returning the
    // list's own spelling means that "BOLD" reaches Qt as "bold".
    for (const char *word : words)
        if (text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(word);
    return std::nullopt;
}

}  // namespace omhtml
