#pragma once
// The template text: a signature line, then "Key = value" lines and blocks
// closed by "end" (docs/report-templates.md). The reader is strict and
// names the line of every fault; the writer gives the one canonical text.
#include "platform/report/model/omReportError.h"
#include "platform/report/model/omTemplateNode.h"

#include <QStringList>

#include <optional>

namespace omreport {

// The first line of every template in our format.
inline const QString kTemplateSignature = QStringLiteral("OrvaneReportTemplate");
inline constexpr int kTemplateVersion = 1;
// The line that names the template, as the exchange files look for it.
inline const QString kTemplateNameKey = QStringLiteral("Template.DatabaseSettings.Name");

// Blocks nest at most this deep (a band's object inside a group is at
// level 3); the reader refuses a deeper block, so no tree it gives is deep
// enough to exhaust the stack of any code that walks it.
inline constexpr int kMaxBlockDepth = 32;
// A number with a decimal point stays below this in size: the writer has
// fifteen digits before the point.
inline constexpr double kNumberLimit = 1e15;

// A malformed template; its message begins with the line number.
class TemplateError : public ReportError {
public:
    TemplateError(int line, const QString &message);
    int line() const { return m_line; }

private:
    int m_line;
};

// True when the text is in our format (begins with the signature line).
// Anything else came from an earlier designer and is never parsed.
bool isTemplateText(const QString &text);

// The tree of a template text; throws TemplateError.
TemplateNode parseTemplateText(const QString &text);

// The text of a tree: CR LF after every line, no empty line, and no text
// that the exchange files or the template conversion would act on. Throws
// ReportError for a tree that nests blocks deeper than kMaxBlockDepth,
// which the reader would refuse.
QString writeTemplateText(const TemplateNode &root);

// A text as one quoted text of the template, escaped as in every template
// line (line breaks included), and back: the value of a text that is
// exactly one quoted text, blanks around it allowed; nothing otherwise.
QString quotedTemplateText(const QString &text);
std::optional<QString> unquotedTemplateText(const QString &text);

// Texts that must never stand in a template line as written: the exchange
// files take a line holding one of the first two for a report header, and
// the conversion of older templates rewrites the others. The writer breaks
// them up inside quoted texts; the reader refuses them anywhere else.
const QStringList &templateGuardWords();

}  // namespace omreport
