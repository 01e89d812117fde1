// Writing a template tree as text: two blanks of indent per block level,
// texts quoted and escaped, long texts broken after their line breaks.
#include "platform/report/model/omTemplateSyntax.h"

#include <vector>

namespace omreport {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kBinaryBytesPerLine = 48;

bool needsCodeEscape(const QString &s, qsizetype i)
{
    const char16_t c = s.at(i).unicode();
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0xFEFF)
        return true;
    if (QChar::isHighSurrogate(c))
        return i + 1 >= s.size() || !QChar::isLowSurrogate(s.at(i + 1).unicode());
    if (QChar::isLowSurrogate(c))
        return i == 0 || !QChar::isHighSurrogate(s.at(i - 1).unicode());
    return false;
}

QString codeEscape(char16_t c)
{
    return QStringLiteral("\\u{") + QString::number(uint(c), 16).toUpper() + u'}';
}

// Positions whose character is written as a code so that no guard word
// appears in the written line.
std::vector<bool> guardedPositions(const QString &s)
{
    std::vector<bool> guarded(size_t(s.size()), false);
    for (const QString &w : templateGuardWords())
        for (qsizetype at = s.indexOf(w); at >= 0; at = s.indexOf(w, at + 1))
            guarded[size_t(at + 1)] = true;
    return guarded;
}

// The quoted pieces of a text; with splitLines a piece ends after each line
// break, else the text stays one piece.
QStringList quotedPieces(const QString &s, bool splitLines = true)
{
    const std::vector<bool> guarded = guardedPositions(s);
    QStringList pieces;
    QString piece = QStringLiteral("'");
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (guarded[size_t(i)])
            piece += codeEscape(c.unicode());
        else if (c == u'\\')
            piece += QStringLiteral("\\\\");
        else if (c == u'\'')
            piece += QStringLiteral("\\'");
        else if (c == u'\r')
            piece += QStringLiteral("\\r");
        else if (c == u'\n')
            piece += QStringLiteral("\\n");
        else if (c == u'\t')
            piece += QStringLiteral("\\t");
        else if (needsCodeEscape(s, i))
            piece += codeEscape(c.unicode());
        else
            piece += c;
        if (splitLines && c == u'\n' && i + 1 < s.size()) {
            pieces << piece + u'\'';
            piece = QStringLiteral("'");
        }
    }
    pieces << piece + u'\'';
    return pieces;
}

QString numberText(double d)
{
    QString t = QString::number(d, 'f', 15);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t += u'0';
    return t;
}

class Writer {
public:
    QString write(const TemplateNode &root)
    {
        m_out = kTemplateSignature + u' ' + QString::number(kTemplateVersion) + kCrLf;
        writeProperties(root, 0);
        // The blocks open on the way down and close on the way back up, with
        // a stack of the blocks entered rather than recursion, so that no
        // tree can exhaust the stack; the depth limit keeps the indent short.
        struct Open {
            const TemplateNode *node;
            size_t next;  // the child to write next
        };
        std::vector<Open> open{{&root, 0}};
        while (!open.empty()) {
            Open &top = open.back();
            const int depth = int(open.size()) - 1;
            if (top.next == top.node->children.size()) {
                open.pop_back();
                if (depth > 0)
                    m_out += indent(depth - 1) + QStringLiteral("end") + kCrLf;
                continue;
            }
            const TemplateNode &child = top.node->children[top.next++];
            if (depth + 1 > kMaxBlockDepth)
                throw ReportError(
                    QStringLiteral("The block '%1' nests more than %2 levels deep; the template cannot be written.")
                        .arg(child.kind)
                        .arg(kMaxBlockDepth));
            m_out += indent(depth) + child.kind;
            if (child.hasName)
                m_out += u' ' + quotedTemplateText(child.name);
            m_out += kCrLf;
            writeProperties(child, depth + 1);
            open.push_back({&child, 0});
        }
        return m_out;
    }

private:
    static QString indent(int depth) { return QString(depth * 2, u' '); }

    void writeProperties(const TemplateNode &node, int depth)
    {
        for (const TemplateProperty &p : node.properties)
            writeProperty(p, depth);
    }

    void writeProperty(const TemplateProperty &p, int depth)
    {
        m_out += indent(depth) + p.key + QStringLiteral(" = ");
        const TemplateValue &v = p.value;
        switch (v.type) {
        case TemplateValue::Type::Integer: m_out += QString::number(v.integer); break;
        case TemplateValue::Type::Number: m_out += numberText(v.number); break;
        case TemplateValue::Type::Boolean: m_out += v.boolean ? QStringLiteral("True") : QStringLiteral("False"); break;
        case TemplateValue::Type::Identifier: m_out += v.text; break;
        case TemplateValue::Type::String:
            m_out += quotedPieces(v.text).join(QStringLiteral(" +") + kCrLf + indent(depth + 1));
            break;
        case TemplateValue::Type::Binary: writeBinary(v.bytes, depth); return;
        }
        m_out += kCrLf;
    }

    void writeBinary(const QByteArray &bytes, int depth)
    {
        m_out += u'{';
        for (qsizetype at = 0; at < bytes.size(); at += kBinaryBytesPerLine) {
            if (at > 0)
                m_out += kCrLf + indent(depth + 1);
            m_out += QString::fromLatin1(bytes.mid(at, kBinaryBytesPerLine).toHex().toUpper());
        }
        m_out += u'}' + kCrLf;
    }

    QString m_out;
};

}  // namespace

QString writeTemplateText(const TemplateNode &root)
{
    return Writer().write(root);
}

QString quotedTemplateText(const QString &text)
{
    return quotedPieces(text, false).first();
}

}  // namespace omreport
