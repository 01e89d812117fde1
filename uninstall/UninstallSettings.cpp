/*
 * Reads the whole settings file once into a list of sections with their entries in file order, and
 * answers all later reads from that list. The bytes are first turned into text, then into lines,
 * then into names and values. Repeated sections stay separate in the list, and the lookups join
 * them by going through all of equal name. The free functions at the end take apart the values and
 * derive the file's name.
 */
#include "uninstall/UninstallSettings.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>

namespace {

const QLatin1String kSeparator("*?");

// The marks are cut off before decoding so that they do not end up in the first line. Whether
// UTF-8 fits is known after the whole text is decoded, so one stray byte such as E9 has the entire
// file read as Latin-1, which accepts any byte.
QString decode(const QByteArray &data)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(data.mid(3));
    if (data.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(data.mid(2));
    if (data.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(data.mid(2));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(data);
    return utf8.hasError() ? QString::fromLatin1(data) : text;
}

QStringList textLines(const QString &text)
{
    QString t = text;
    // CR LF must go first, or it would turn into two line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t.isEmpty())
        return {};
    QStringList lines = t.split(QLatin1Char('\n'));
    // Drops one empty text after the final break, no more: "a", break, break gives "a" and an
    // empty line.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

TUninstallSettings::TUninstallSettings(const QString &path) : path_(path)
{
    QFile file(path);
    // A file that cannot be opened leaves no sections and loaded() false, so reads give the
    // caller's defaults.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    loaded_ = true;
    Section *current = nullptr;
    for (const QString &raw : textLines(decode(file.readAll()))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sections_.append({line.mid(1, line.size() - 2).trimmed(), {}});
            // Appending can move the list's storage, so the pointer is taken anew after each
            // append.
            current = &sections_.last();
            continue;
        }
        // Entries before the first section header belong to nothing and are dropped.
        if (!current)
            continue;
        // The first "=" divides the line, so a value may contain more of them: "a=b=c" is the key
        // "a" with the value "b=c".
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            current->items.append({QString(), QString()});
        else
            current->items.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
}

QString TUninstallSettings::fileName() const
{
    return path_;
}

bool TUninstallSettings::loaded() const
{
    return loaded_;
}

const TUninstallSettings::Section *TUninstallSettings::find(const QString &section) const
{
    // Sections of the same name read as one, the first holding the match.
    for (const Section &s : sections_) {
        if (sameName(s.name, section) && !s.items.isEmpty())
            return &s;
    }
    return nullptr;
}

bool TUninstallSettings::sectionExists(const QString &section) const
{
    return find(section) != nullptr;
}

QStringList TUninstallSettings::keys(const QString &section) const
{
    QStringList out;
    for (const Section &s : sections_) {
        if (sameName(s.name, section)) {
            for (const auto &item : s.items)
                out << item.first;
        }
    }
    return out;
}

QString TUninstallSettings::readString(const QString &section, const QString &key, const QString &def) const
{
    if (key.isEmpty())
        return def;
    for (const Section &s : sections_) {
        if (!sameName(s.name, section))
            continue;
        for (const auto &item : s.items) {
            // A key that is present with an empty value gives the empty text, not the default. The
            // search goes on through later sections of the same name until the key is found.
            if (sameName(item.first, key))
                return item.second;
        }
    }
    return def;
}

qint64 TUninstallSettings::readInteger(const QString &section, const QString &key, qint64 def) const
{
    const QString v = readString(section, key, QString());
    bool ok = false;
    qint64 n = 0;
    // "0x1F" gives 31. An empty value, "0x" alone or a number beyond 64 bits fails to convert and
    // gives the default.
    if (v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = v.mid(2).toLongLong(&ok, 16);
    else
        n = v.toLongLong(&ok, 10);
    return ok ? n : def;
}

bool TUninstallSettings::readFlag(const QString &section, const QString &key, bool def) const
{
    // A number other than 0 counts as true. Words such as "yes" are no integers and give the
    // default.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

QStringList TUninstallSettings::entries(const QString &section) const
{
    // One pass over the section: each key's first value, read as readString
    // reads it.
    QStringList folded;
    // Holds pointers into the sections, which do not change during the call. For A=1, a=2, B=3 the
    // result is 1, 1, 3. The map spares a search through the section for each key.
    QHash<QString, const QString *> first;
    for (const Section &s : sections_) {
        if (!sameName(s.name, section))
            continue;
        for (const auto &item : s.items) {
            folded << item.first.toCaseFolded();
            if (!folded.last().isEmpty() && !first.contains(folded.last()))
                first.insert(folded.last(), &item.second);
        }
    }
    QStringList out;
    out.reserve(folded.size());
    // Each key that is not empty was put into the map above, so the pointer is not null here.
    for (const QString &key : folded)
        out << (key.isEmpty() ? QString() : *first.value(key));
    return out;
}

QStringList SplitEntryFields(const QString &entry)
{
    QString t = entry;
    // The separator is taken as plain text, not as a pattern. "a*?*?b" gives "a", an empty field
    // and "b", while "a*?" gives just "a".
    t.replace(kSeparator, QLatin1String("\n"));
    return textLines(t);
}

QPair<QString, QString> SplitAtFirstSeparator(const QString &entry)
{
    const int at = entry.indexOf(kSeparator);
    if (at < 0)
        return {entry, QString()};
    // Further separators stay in the second part: "a*?b*?c" gives "a" and "b*?c".
    return {entry.left(at), entry.mid(at + kSeparator.size())};
}

QString SettingsFileNameFor(const QString &ProgramName)
{
    const int at = ProgramName.indexOf(QLatin1String(".exe"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return ProgramName + QStringLiteral(".ini");
    QString name = ProgramName;
    // The match need not be at the end: "tool.exe.bak" becomes "tool.ini.bak".
    return name.replace(at, 4, QStringLiteral(".ini"));
}
