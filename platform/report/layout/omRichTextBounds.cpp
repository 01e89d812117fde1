#include "platform/report/layout/omRichTextBounds.h"

#include "platform/htmledit/omNoteBounds.h"

#include <QTextDocument>
#include <QTextTable>

namespace omreport {

namespace {

// Throws the report's words for why a note cannot be printed.
void refuse(omhtml::NoteExcess excess)
{
    switch (excess) {
    case omhtml::NoteExcess::None: return;
    case omhtml::NoteExcess::TablesTooDeep:
        throw RichTextError(QStringLiteral("Its notes hold tables nested more than %1 deep, which cannot be printed.")
                                .arg(omhtml::kMaxTableDepth));
    case omhtml::NoteExcess::TableTooLarge:
        throw RichTextError(
            QStringLiteral("Its notes hold a table of more than %1 characters, which cannot be printed.")
                .arg(omhtml::kMaxTableCharacters));
    case omhtml::NoteExcess::NumberedListTooLong:
        throw RichTextError(
            QStringLiteral("Its notes hold a numbered list of more than %1 items, which cannot be printed.")
                .arg(omhtml::kMaxNumberedItems));
    case omhtml::NoteExcess::NestedTooDeep:
        throw RichTextError(QStringLiteral("Its notes hold elements nested more than %1 deep, which cannot be printed.")
                                .arg(omhtml::kMaxNesting));
    case omhtml::NoteExcess::ListTooLong:
        throw RichTextError(
            QStringLiteral("Its notes hold lists of more than %1 items in all, which cannot be printed.")
                .arg(omhtml::kMaxListItems));
    }
}

}  // namespace

void checkRichTextMarkup(const QString &html)
{
    refuse(omhtml::markupExcess(html));
}

void checkRichTextLists(const QTextDocument &document)
{
    refuse(omhtml::listExcess(document));
}

void checkRichTextTables(const QTextFrame &frame, const std::function<double(const QTextTable &)> &height,
                         double maxHeight)
{
    for (const QTextTable *table : omhtml::outermostTables(frame)) {
        refuse(omhtml::tableExcess(*table));
        if (height(*table) > maxHeight)
            throw RichTextError(QStringLiteral("Its notes hold a table more than %1 m long, which cannot be printed.")
                                    .arg(maxHeight / 1e6));
    }
}

}  // namespace omreport
