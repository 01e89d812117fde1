// Reading the template text into its tree. Every fault names its line; the
// reader never guesses what a broken line meant.
#include "platform/report/model/omTemplateSyntax.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace omreport {

// The line number is filled in first and the message last, so a '%1' in a message that quotes
// template text is not taken for a placeholder.
TemplateError::TemplateError(int line, const QString &message)
    : ReportError(QStringLiteral("line %1: %2").arg(line).arg(message)), m_line(line)
{}

const QStringList &templateGuardWords()
{
    static const QStringList words{
        QStringLiteral("ReportName ="), QStringLiteral("ReportGroup ="), QStringLiteral("daADOQueryDataView"),
        QStringLiteral("Bitmap"),       QStringLiteral("GIF"),           QStringLiteral("JPEG"),
        QStringLiteral("PNG"),          QStringLiteral("MetaFile"),
    };
    return words;
}

namespace {

QString withoutBom(const QString &text)
{
    return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
}

bool isIdentifierStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool isKeyChar(QChar c)
{
    return isIdentifierStart(c) || (c >= u'0' && c <= u'9') || c == u'.';
}

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - '0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - 'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - 'a' + 10;
    return -1;
}

// A single pass over the lines with a cursor: m_index is the line, m_pos the place in it. The
// helpers take the current line, start at the cursor and leave it behind what they read. Texts
// joined by '+' and binary data also move m_index on, so that it ends on their last line.
class Reader {
public:
    explicit Reader(const QString &text)
    {
        // CR LF must be tried first; otherwise it would split as two breaks, adding an empty line
        // and putting later line numbers out.
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        m_lines = withoutBom(text).split(lineBreak);
        if (m_lines.size() > 1 && m_lines.last().isEmpty())
            m_lines.removeLast();  // the break that ends the last line
    }

    // The value of a line that is exactly one quoted text.
    QString readWholeQuoted()
    {
        if (m_lines.size() != 1)
            fail(QStringLiteral("a quoted text stands on one line"));
        const QString &raw = m_lines.first();
        skipBlanks(raw);
        if (m_pos == raw.size() || raw.at(m_pos) != u'\'')
            fail(QStringLiteral("a quoted text begins with an apostrophe"));
        const QString value = readQuoted(raw);
        skipBlanks(raw);
        if (m_pos != raw.size())
            fail(QStringLiteral("unexpected text after a quoted text"));
        return value;
    }

    TemplateNode read()
    {
        readSignature();
        TemplateNode root;
        root.line = 1;
        // The path from the root to the innermost open block. m_keyLines grows and shrinks with
        // it, so its last table belongs to stack.back().
        std::vector<TemplateNode *> stack{&root};
        m_keyLines.assign(1, {});
        for (m_index = 1; m_index < m_lines.size(); ++m_index) {
            const QString raw = m_lines.at(m_index);
            m_pos = 0;
            skipBlanks(raw);
            if (m_pos == raw.size())
                continue;  // a blank line carries nothing
            const QString rest = raw.mid(m_pos).trimmed();
            // Just the whole line counts as the closing word: "end = 1" is a property and
            // "endnote" opens a block.
            if (rest == QLatin1String("end")) {
                if (stack.size() == 1)
                    fail(QStringLiteral("'end' without a block to close"));
                stack.pop_back();
                m_keyLines.pop_back();
                continue;
            }
            readLine(raw, *stack.back(), stack);
        }
        // m_index is past the last line here, so fail would name a line that does not exist; the
        // number of lines is the last line's number.
        if (stack.size() > 1)
            throw TemplateError(
                int(m_lines.size()),
                QStringLiteral("the template ends inside the block '%1' opened at line %2; 'end' is missing")
                    .arg(stack.back()->kind)
                    .arg(stack.back()->line));
        return root;
    }

private:
    int lineNumber() const { return m_index + 1; }

    [[noreturn]] void fail(const QString &message) const { throw TemplateError(lineNumber(), message); }

    void readSignature()
    {
        m_index = 0;
        const QString first = m_lines.isEmpty() ? QString() : m_lines.first().trimmed();
        const QString prefix = kTemplateSignature + u' ';
        if (!first.startsWith(prefix))
            fail(QStringLiteral("the template must begin with the line \"%1 %2\"")
                     .arg(kTemplateSignature)
                     .arg(kTemplateVersion));
        bool ok = false;
        // With kTemplateVersion at 1, "1x" and 0 fail the first test below and 2 the second.
        const int version = first.mid(prefix.size()).toInt(&ok);
        if (!ok || version < 1)
            fail(QStringLiteral("the version after %1 must be a whole number").arg(kTemplateSignature));
        if (version > kTemplateVersion)
            fail(QStringLiteral("the template has version %1; this program reads version %2")
                     .arg(version)
                     .arg(kTemplateVersion));
    }

    void skipBlanks(const QString &s)
    {
        while (m_pos < s.size() && (s.at(m_pos) == u' ' || s.at(m_pos) == u'\t'))
            ++m_pos;
    }

    // The text of the line outside its quoted texts, to look for guard words.
    void checkGuardWords(const QString &outside) const
    {
        for (const QString &w : templateGuardWords())
            if (outside.contains(w))
                fail(QStringLiteral("\"%1\" may only appear inside a quoted text").arg(w));
    }

    // A word followed by '=' is a property of the parent; otherwise it opens a block and is pushed
    // on the stack for the lines that follow. The caller has skipped blank lines, so there is a
    // character at m_pos.
    void readLine(const QString &raw, TemplateNode &parent, std::vector<TemplateNode *> &stack)
    {
        const int keyStart = m_pos;
        if (!isIdentifierStart(raw.at(m_pos)))
            fail(QStringLiteral("a line must start with a key, a block word or 'end'"));
        while (m_pos < raw.size() && isKeyChar(raw.at(m_pos)))
            ++m_pos;
        const QString key = raw.mid(keyStart, m_pos - keyStart);
        skipBlanks(raw);
        if (m_pos < raw.size() && raw.at(m_pos) == u'=') {
            ++m_pos;
            skipBlanks(raw);
            if (m_pos == raw.size())
                fail(QStringLiteral("'%1' has no value after '='").arg(key));
            // Two guard words end in " =", so the key is checked with it. Since the blank is added
            // here, "ReportName=" is refused as well as "ReportName =".
            checkGuardWords(key + QStringLiteral(" ="));
            // Only the innermost block's table is searched: child and sibling blocks may use the
            // same key again.
            const auto first = m_keyLines.back().constFind(key);
            if (first != m_keyLines.back().cend())
                fail(QStringLiteral("'%1' is given twice in this block (first at line %2)").arg(key).arg(*first));
            // The line is noted here and in p.line before readValue, which may move m_index to a
            // later line.
            m_keyLines.back().insert(key, lineNumber());
            TemplateProperty p;
            p.key = key;
            p.line = lineNumber();
            p.value = readValue(raw);
            parent.properties.push_back(std::move(p));
            return;
        }
        if (key.contains(u'.'))
            fail(QStringLiteral("'%1' needs '=' and a value").arg(key));
        checkGuardWords(key);
        // The stack also holds the root, so 32 open blocks make 33 entries, and a further block is
        // refused because 33 > 32.
        if (int(stack.size()) > kMaxBlockDepth)
            fail(QStringLiteral("blocks nest more than %1 levels deep").arg(kMaxBlockDepth));
        TemplateNode node;
        node.kind = key;
        node.line = lineNumber();
        // hasName keeps a block with the empty name '' apart from one without a name. Names go
        // through readQuoted, so '+' cannot carry them on to another line.
        if (m_pos < raw.size()) {
            if (raw.at(m_pos) != u'\'')
                fail(QStringLiteral("a block name must be a quoted text, or a key needs '='"));
            node.name = readQuoted(raw);
            node.hasName = true;
            skipBlanks(raw);
            if (m_pos != raw.size())
                fail(QStringLiteral("unexpected text after the block name"));
        }
        // Growing the vector may move earlier siblings, but those are closed and no longer on the
        // stack. An open block stays where it is, because its parent's vector gets no new child
        // until 'end' has popped it.
        parent.children.push_back(std::move(node));
        stack.push_back(&parent.children.back());
        m_keyLines.emplace_back();
    }

    TemplateValue readValue(const QString &raw)
    {
        const QChar c = raw.at(m_pos);
        if (c == u'\'')
            return TemplateValue::ofString(readString(raw));
        if (c == u'{')
            return TemplateValue::ofBinary(readBinary());
        const QString token = raw.mid(m_pos).trimmed();
        // Eighteen digits fit a qint64, so toLongLong cannot overflow; a whole number of nineteen
        // digits matches no pattern and is refused.
        static const QRegularExpression integer(QStringLiteral("^-?[0-9]{1,18}$"));
        static const QRegularExpression number(QStringLiteral("^-?[0-9]{1,15}\\.[0-9]{1,15}$"));
        static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (integer.match(token).hasMatch())
            return TemplateValue::ofInteger(token.toLongLong());
        if (number.match(token).hasMatch()) {
            const double value = token.toDouble();
            // The pattern allows fifteen digits before the point, yet 999999999999999.99 rounds to
            // 10^15 as a double. The writer would give that sixteen digits, which the pattern
            // refuses on reading back.
            if (std::abs(value) >= kNumberLimit)
                fail(QStringLiteral("'%1' is too large: a number with a decimal point stays below 10^15").arg(token));
            TemplateValue v = TemplateValue::ofNumber(value);
            v.text = token;
            return v;
        }
        // Tested before the identifier pattern, which would match these words too. Case matters:
        // "true" becomes an identifier.
        if (token == QLatin1String("True") || token == QLatin1String("False"))
            return TemplateValue::ofBoolean(token == QLatin1String("True"));
        if (identifier.match(token).hasMatch()) {
            checkGuardWords(token);
            return TemplateValue::ofIdentifier(token);
        }
        fail(QStringLiteral("'%1' is not a value: write a number, True or False, a word, a quoted text or {hex data}")
                 .arg(token.left(40)));
    }

    // One or more quoted pieces joined by '+' at the end of a line.
    QString readString(const QString &first)
    {
        // Pieces are joined with nothing between them: 'a\n' + and then 'b' give a, a line feed
        // and b.
        QString value;
        QString raw = first;
        for (;;) {
            value += readQuoted(raw);
            skipBlanks(raw);
            if (m_pos == raw.size())
                return value;
            if (raw.at(m_pos) != u'+')
                fail(QStringLiteral("unexpected text after a quoted text"));
            ++m_pos;
            skipBlanks(raw);
            if (m_pos != raw.size())
                fail(QStringLiteral("'+' must end the line; the text goes on in the next line"));
            // Blank lines between pieces are passed over. The end is tested before m_index moves,
            // so the fault names the last line there is.
            do {
                if (m_index + 1 >= m_lines.size())
                    fail(QStringLiteral("the template ends where the text after '+' should follow"));
                raw = m_lines.at(++m_index);
                m_pos = 0;
                skipBlanks(raw);
            } while (m_pos == raw.size());
            if (raw.at(m_pos) != u'\'')
                fail(QStringLiteral("a line after '+' must go on with a quoted text"));
        }
    }

    QString readQuoted(const QString &raw)
    {
        ++m_pos;  // the opening quote
        QString out;
        while (m_pos < raw.size()) {
            const QChar c = raw.at(m_pos++);
            if (c == u'\'')
                return out;
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                fail(QStringLiteral("a control character stands in a quoted text; write it as \\u{%1}")
                         .arg(c.unicode(), 0, 16));
            if (c != u'\\') {
                out += c;
                continue;
            }
            // A backslash at the end of the line escapes nothing; leaving the loop reports the
            // text as not closed.
            if (m_pos == raw.size())
                break;
            const QChar e = raw.at(m_pos++);
            switch (e.unicode()) {
            case '\\': out += u'\\'; break;
            case '\'': out += u'\''; break;
            case 'r': out += u'\r'; break;
            case 'n': out += u'\n'; break;
            case 't': out += u'\t'; break;
            case 'u': out += readCodePoint(raw); break;
            default: fail(QStringLiteral("unknown escape '\\%1' in a quoted text").arg(e));
            }
        }
        fail(QStringLiteral("a quoted text is not closed on its line"));
    }

    QString readCodePoint(const QString &raw)
    {
        if (m_pos >= raw.size() || raw.at(m_pos) != u'{')
            fail(QStringLiteral("'\\u' must be followed by a code in braces, as in \\u{41}"));
        ++m_pos;
        uint code = 0;
        int digits = 0;
        while (m_pos < raw.size() && raw.at(m_pos) != u'}') {
            const int d = hexDigit(raw.at(m_pos++));
            // Six digits give at most FFFFFF, so code cannot overflow; the upper limit 10FFFF is
            // checked after the loop.
            if (d < 0 || ++digits > 6)
                fail(QStringLiteral("'\\u{...}' takes one to six hexadecimal digits"));
            code = code * 16 + uint(d);
        }
        if (m_pos >= raw.size() || digits == 0 || code > 0x10FFFF)
            fail(QStringLiteral("'\\u{...}' takes one to six hexadecimal digits up to 10FFFF"));
        ++m_pos;
        // Above FFFF a code takes two QChars: 1F600 becomes D83D DE00. A smaller one is stored as
        // it is, so an unpaired half such as D800, which the writer puts out as a code, is read
        // back.
        if (code > 0xFFFF)
            return QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        return QString(QChar(char16_t(code)));
    }

    // '{' hex digits, over as many lines as needed, '}'.
    QByteArray readBinary()
    {
        QByteArray out;
        // The first digit of a pair waits here, -1 when there is none. It is kept across blanks
        // and line ends, so 4 at the end of a line and 1 on the next give the byte 41.
        int high = -1;
        QString raw = m_lines.at(m_index);
        ++m_pos;  // '{'
        for (;;) {
            for (; m_pos < raw.size(); ++m_pos) {
                const QChar c = raw.at(m_pos);
                if (c == u'}') {
                    if (high >= 0)
                        fail(QStringLiteral("binary data must hold an even number of hexadecimal digits"));
                    ++m_pos;
                    skipBlanks(raw);
                    if (m_pos != raw.size())
                        fail(QStringLiteral("unexpected text after '}'"));
                    return out;
                }
                if (c == u' ' || c == u'\t')
                    continue;
                const int d = hexDigit(c);
                if (d < 0)
                    fail(QStringLiteral("'%1' is not a hexadecimal digit in binary data").arg(c));
                if (high < 0) {
                    high = d;
                } else {
                    out.append(char(high * 16 + d));
                    high = -1;
                }
            }
            if (++m_index >= m_lines.size())
                fail(QStringLiteral("binary data is not closed with '}'"));
            raw = m_lines.at(m_index);
            m_pos = 0;
        }
    }

    QStringList m_lines;
    // The keys given so far in each open block (innermost last), with their lines.
    std::vector<QHash<QString, int>> m_keyLines;
    int m_index = 0;
    int m_pos = 0;
};

}  // namespace

// Only the beginning is looked at. A version this program cannot read still counts as our format,
// and parseTemplateText then names the fault.
bool isTemplateText(const QString &text)
{
    return withoutBom(text).trimmed().startsWith(kTemplateSignature + u' ');
}

TemplateNode parseTemplateText(const QString &text)
{
    return Reader(text).read();
}

// Reader throws for anything but one quoted text, and that becomes the empty optional; '' gives an
// empty string instead, so callers must test the optional and not the string.
std::optional<QString> unquotedTemplateText(const QString &text)
{
    try {
        return Reader(text).readWholeQuoted();
    } catch (const TemplateError &) {
        return std::nullopt;  // not a quoted text: the caller reads it in its own way
    }
}

}  // namespace omreport
