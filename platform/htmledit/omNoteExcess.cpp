/*
 * Turns the reason a note was refused into an English phrase, its figures taken from the limit
 * constants so that message and limit cannot drift apart.
 */
#include "platform/htmledit/omNoteExcess.h"

#include <QLocale>

namespace omhtml {

QString noteExcessText(NoteExcess excess)
{
    // Digits are grouped the United States way whatever the user's locale, to suit the English
    // words around them: 20000 becomes "20,000". The two depth limits, 8 and 100, need no
    // grouping.
    const auto number = [](int n) { return QLocale(QLocale::English, QLocale::UnitedStates).toString(n); };
    switch (excess) {
    case NoteExcess::None: return QString();
    case NoteExcess::TablesTooDeep: return QStringLiteral("tables nested more than %1 deep").arg(kMaxTableDepth);
    case NoteExcess::TableTooLarge:
        return QStringLiteral("a table of more than %1 characters").arg(number(kMaxTableCharacters));
    case NoteExcess::TableTooManyCells:
        return QStringLiteral("a table of more than %1 cells").arg(number(kMaxTableCells));
    case NoteExcess::NumberedListTooLong:
        return QStringLiteral("a numbered list of more than %1 items").arg(number(kMaxNumberedItems));
    case NoteExcess::NestedTooDeep: return QStringLiteral("elements nested more than %1 deep").arg(kMaxNesting);
    case NoteExcess::ListTooLong:
        return QStringLiteral("lists of more than %1 items in all").arg(number(kMaxListItems));
    case NoteExcess::TooManyTags: return QStringLiteral("more than %1 tags").arg(number(kMaxTags));
    case NoteExcess::TextTooLong: return QStringLiteral("more than %1 characters").arg(number(kMaxNoteCharacters));
    // A value outside the enumeration still gets a phrase, from the return below.
    default: break;
    }
    return QStringLiteral("formatting too complex to lay out");
}

}  // namespace omhtml
