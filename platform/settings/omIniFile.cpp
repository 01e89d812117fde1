/*
 * Keeps an ini file in memory as its list of text lines and works on those lines directly, without
 * a parsed copy. Each read or write first finds the section's range of lines, then the key inside
 * it, so comments, blank lines and the order of entries survive an edit. Loading notes the
 * encoding, byte order mark and line ending, and saving uses them again. Changes reach the disk
 * only through save().
 */
#include "platform/settings/omIniFile.h"

#include "platform/folders/omWholeFile.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace omsys {
namespace {

// "[name]" gives name; any other line gives a null string.
QString sectionOf(const QString &line)
{
    // Spaces around the name and anything after the bracket are ignored: "[ Main ] x" gives
    // "Main".
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return {};
    const int close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return {};
    const QString name = t.mid(1, close - 1).trimmed();
    // Null tells callers that the line is no header. "[]" is a header with an empty name, so it
    // must not come back null, or its keys would count as part of the section above.
    return name.isNull() ? QString(QLatin1String("")) : name;
}

// "key=value" gives key; comments, blank and malformed lines a null string.
QString keyOf(const QString &line)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char(';')))
        return {};
    // Only the first "=" divides the line, so "a=b=c" has key "a" and value "b=c". A line that
    // starts with "=" has no key.
    const int eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return {};
    return t.left(eq).trimmed();
}

// Expects a line that keyOf accepts. The size check keeps a value that is a single quote mark from
// being taken for a pair, and only one pair is removed.
QString valueOf(const QString &line)
{
    QString v = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    // A value in matching quotes comes back without them.
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(const QString &s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

}  // namespace

IniFile::IniFile(const QString &path) : path_(path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        load(file.readAll());
}

IniFile::IniFile(const QString &path, const QByteArray &contents) : path_(path)
{
    load(contents);
}

void IniFile::load(const QByteArray &bytes)
{
    existed_ = true;
    // Files from older tools may be in a single-byte code page: read what is
    // not valid UTF-8 as Latin-1, so a save gives every byte back.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError()) {
        latin1_ = true;
        text = QString::fromLatin1(bytes);
    }
    // Looked for in the raw bytes, because the decoder may already have taken the mark out of the
    // text.
    bom_ = !latin1_ && bytes.startsWith("\xEF\xBB\xBF");
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // One "\r\n" anywhere makes "\r\n" the ending of all lines on saving, so a file with mixed
    // endings comes out uniform.
    eol_ = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // Pairs have to go before single "\r" characters; the other way round, "a\r\nb" would gain an
    // empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines_ = text.split(QLatin1Char('\n'));
    // Text that ends in a line break splits into one empty piece too many. Only that one is
    // dropped, since save() ends each line itself; blank lines before it stay.
    if (!lines_.isEmpty() && lines_.last().isEmpty())
        lines_.removeLast();
}

QString IniFile::fileName() const
{
    return path_;
}

bool IniFile::exists() const
{
    return existed_;
}

// The range runs from the header line up to, but not including, the next header of any name. For
// "[A]", "x=1", "[B]", section A gives header 0 and end 2. If a name occurs twice the first one
// counts; if it is not found, header stays negative.
IniFile::Range IniFile::findSection(const QString &section) const
{
    Range r;
    for (int i = 0; i < lines_.size(); ++i) {
        const QString name = sectionOf(lines_.at(i));
        if (name.isNull())
            continue;
        if (r.header >= 0) {
            r.end = i;
            return r;
        }
        if (sameName(name, section))
            r.header = i;
    }
    r.end = lines_.size();
    return r;
}

// Returns a position in lines_, not one within the section, and takes the first of several equal
// keys. A missing section gives -1, so callers can pass findSection's result straight in.
int IniFile::findKey(const Range &range, const QString &key) const
{
    if (range.header < 0)
        return -1;
    for (int i = range.header + 1; i < range.end; ++i) {
        const QString k = keyOf(lines_.at(i));
        if (!k.isNull() && sameName(k, key))
            return i;
    }
    return -1;
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(section).header >= 0;
}

// In file order; a section that occurs twice is listed twice.
QStringList IniFile::sections() const
{
    QStringList out;
    for (const QString &line : lines_) {
        const QString name = sectionOf(line);
        if (!name.isNull())
            out << name;
    }
    return out;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    const Range r = findSection(section);
    if (r.header < 0)
        return out;
    for (int i = r.header + 1; i < r.end; ++i) {
        const QString k = keyOf(lines_.at(i));
        if (!k.isNull())
            out << k;
    }
    return out;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const int line = findKey(findSection(section), key);
    return line < 0 ? def : valueOf(lines_.at(line));
}

// The whole value has to be a decimal number that fits an int. "12px", "0x10", an empty value and
// a missing key all give def.
int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    bool ok = false;
    const int v = readString(section, key, QString()).toInt(&ok, 10);
    return ok ? v : def;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    Range r = findSection(section);
    if (r.header < 0) {
        lines_ << QLatin1Char('[') + section + QLatin1Char(']');
        // Searched again because the header just added has moved the end of the file.
        r = findSection(section);
    }
    const int line = findKey(r, key);
    if (line >= 0) {
        // Keeps the key as the file spells it, but not the spaces around "=": "Name = old" becomes
        // "Name=new".
        lines_[line] = keyOf(lines_.at(line)) + QLatin1Char('=') + value;
        return;
    }
    // A new key goes after the section's last non-blank line, so blank lines
    // that separate sections stay where they are.
    int at = r.end;
    // With "[A]", "x=1", "", "[B]" the end is 3 and at moves back to 2, so the key lands right
    // below "x=1". The header itself is the limit, so in an empty section the key follows it
    // directly.
    while (at - 1 > r.header && lines_.at(at - 1).trimmed().isEmpty())
        --at;
    lines_.insert(at, key + QLatin1Char('=') + value);
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    const int line = findKey(findSection(section), key);
    if (line >= 0)
        lines_.removeAt(line);
}

void IniFile::eraseSection(const QString &section)
{
    // A section may occur several times, and each removal shifts the lines after it, so the range
    // is looked up anew until none is left. Comments between the header and the next one go too.
    for (Range r = findSection(section); r.header >= 0; r = findSection(section))
        lines_.erase(lines_.begin() + r.header, lines_.begin() + r.end);
}

// All lines are checked before anything is written, so a refused setting leaves the file on disk
// as it was. A break can only come from writeString, since loading splits at each one; written
// out, it would turn one setting into two lines. The message names the part before "=" and not the
// value. error may be null.
bool IniFile::save(QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    for (const QString &line : lines_) {
        if (hasLineBreak(line))
            return fail(QStringLiteral("The setting \"%1\" holds a line break; a setting must fit on one line.")
                            .arg(line.section(QLatin1Char('='), 0, 0).trimmed()));
    }
    QString text = bom_ ? QString(QChar(0xFEFF)) : QString();
    for (const QString &line : lines_)
        text += line + eol_;
    // A Latin-1 file stays Latin-1 while every character fits.
    const bool latin1 = latin1_ && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; });
    const QByteArray data = latin1 ? text.toLatin1() : text.toUtf8();
    QString why;
    if (!omfolders::writeWholeFile(path_, data, &why))
        return fail(QStringLiteral("Cannot write \"%1\": %2").arg(path_, why));
    existed_ = true;
    return true;
}

}  // namespace omsys
