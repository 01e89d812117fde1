/*
 * Splits address lists, parses single addresses and writes them back as header values.
 * splitAddressList cuts a list into trimmed items with their quotes left in; parseAddress then
 * takes an item apart, removes the quoting and checks the address against a pattern. It fills the
 * result only on success, and formatAddress turns such a result into header text.
 */
#include "platform/mail/omMailAddress.h"

#include "platform/mail/omMailEncoding.h"

#include <QRegularExpression>

namespace ommail {

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

namespace {

QString unquoteName(QString name)
{
    name = name.trimmed();
    // The length test keeps a lone quote from counting as both ends.
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'))) {
        name = name.mid(1, name.size() - 2);
        name.replace(QLatin1String("\\\""), QLatin1String("\""));
        name.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    }
    return name;
}

// A list entry wholly enclosed in double quotes, as comma texts write an
// entry that holds blanks, commas or quotes (its own quotes doubled), stands
// for what it encloses.
QString unquoteEntry(const QString &entry)
{
    if (entry.size() < 2 || !entry.startsWith(QLatin1Char('"')) || !entry.endsWith(QLatin1Char('"')))
        return entry;
    const QString inside = entry.mid(1, entry.size() - 2);
    QString plain;
    // Doubled quotes become one: """A, B"" <u@h>" yields "A, B" <u@h>, which parseAddress then
    // splits into name and address.
    for (qsizetype i = 0; i < inside.size(); ++i) {
        if (inside.at(i) == QLatin1Char('"')) {
            if (i + 1 >= inside.size() || inside.at(i + 1) != QLatin1Char('"'))
                return entry;  // a quote of its own: a quoted name, not a quoted entry
            ++i;
        }
        plain += inside.at(i);
    }
    return plain;
}

bool isPlainAddress(const QString &address)
{
    // One @ with text on both sides and no dot asked for: user@localhost passes, a@b@c fails;
    // composeHeaders relies on this to take the domain.
    static const QRegularExpression pattern(QStringLiteral(R"(^[^\s<>()\[\],;:"@\\]+@[^\s<>()\[\],;:"@\\]+$)"));
    return pattern.match(address).hasMatch();
}

}  // namespace

bool parseAddress(const QString &text, Address *out, QString *error)
{
    // Tested before trimming, so even a trailing line feed is refused.
    if (hasLineBreak(text)) {
        *error = QStringLiteral("The address \"%1\" contains a line break.").arg(text.simplified());
        return false;
    }
    const QString trimmed = unquoteEntry(text.trimmed()).trimmed();
    Address result;
    // The last "<" counts, so a name may hold one: "A < B" <user@host> gives the name A < B.
    const int open = trimmed.lastIndexOf(QLatin1Char('<'));
    if (open >= 0 && trimmed.endsWith(QLatin1Char('>'))) {
        result.name = unquoteName(trimmed.left(open));
        result.address = trimmed.mid(open + 1, trimmed.size() - open - 2).trimmed();
    } else {
        result.address = trimmed;
    }
    if (!isPlainAddress(result.address)) {
        *error = QStringLiteral("\"%1\" is not a valid e-mail address.").arg(trimmed);
        return false;
    }
    *out = result;
    return true;
}

QStringList splitAddressList(const QString &text)
{
    QStringList items;
    QString current;
    bool quoted = false;
    int angle = 0;
    for (const QChar c : text) {
        // A doubled quote flips the state twice and so changes nothing; in "A, B" <a@x>; c@y the
        // comma is kept and the semicolon cuts.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('<'))
            ++angle;
        else if (!quoted && c == QLatin1Char('>') && angle > 0)
            --angle;
        if (!quoted && angle == 0 && (c == QLatin1Char(',') || c == QLatin1Char(';'))) {
            items << current;
            current.clear();
        } else {
            current += c;
        }
    }
    items << current;
    QStringList result;
    for (const QString &item : items)
        if (!item.trimmed().isEmpty())
            result << item.trimmed();
    return result;
}

QByteArray formatAddress(const Address &address)
{
    if (address.name.isEmpty())
        return address.address.toUtf8();
    return encodePhrase(address.name) + " <" + address.address.toUtf8() + '>';
}

}  // namespace ommail
