/*
 * Writes an item number as letters, Roman numerals or plain digits, depending on the list's
 * numbering.
 */
#include "platform/htmledit/omListNumbers.h"

#include <utility>

namespace omhtml {

namespace {

QString letters(int number, char first)
{
    QString text;
    // Letters have no zero, so one is taken off before each division: 26 gives z, and 28 gives b,
    // then a in front, so ab. A number below 1 gives an empty text.
    for (int n = number; n > 0; n = (n - 1) / 26)
        text.prepend(QLatin1Char(char(first + (n - 1) % 26)));
    return text;
}

QString roman(int number)
{
    static const std::pair<int, const char *> digits[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                                                          {90, "XC"},  {50, "L"},   {40, "XL"}, {10, "X"},   {9, "IX"},
                                                          {5, "V"},    {4, "IV"},   {1, "I"}};
    if (number >= 5000)
        return QStringLiteral("?");
    QString text;
    int n = number;
    // Takes the largest value that still fits; the pairs such as IV make 14 come out as XIV.
    for (const auto &[value, digit] : digits)
        for (; n >= value; n -= value)
            text += QLatin1String(digit);
    return text;
}

}  // namespace

QString listNumberText(int number, ListNumbering numbering)
{
    switch (numbering) {
    case ListNumbering::LowerAlpha: return letters(number, 'a');
    case ListNumbering::UpperAlpha: return letters(number, 'A');
    case ListNumbering::LowerRoman: return roman(number).toLower();
    case ListNumbering::UpperRoman: return roman(number);
    case ListNumbering::Decimal: break;
    }
    return QString::number(number);
}

}  // namespace omhtml
