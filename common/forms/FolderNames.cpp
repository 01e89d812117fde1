/*
 * Turns folder settings into folders this computer can use, and cuts file names at their first
 * dot. ResolveFolderName passes a Windows-style setting to UsableFolderSetting, which logs a
 * warning and falls back on DocumentsFolder; blank settings and keywords reach the same folder
 * without a warning. Nothing here creates a folder or checks that it exists.
 */
#include "common/forms/FolderNames.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcFolderNames, "om.forms.folders")

namespace {

const QChar kSeparator = u'/';

}  // namespace

bool IsWindowsOnlyFolder(const QString &text)
{
    // One letter and a colon, then a slash, a backslash or the end: "C:" and "c:/exports" match,
    // "C:exports" and "ab:/x" do not.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:([\\\\/]|$)"));
    const QString folder = text.trimmed();
    return folder.startsWith(QLatin1String("\\\\")) || drive.match(folder).hasMatch();
}

QString UsableFolderSetting(const QString &text, const QString &settingName)
{
    // A usable setting goes back exactly as given, blanks included.
    if (!IsWindowsOnlyFolder(text))
        return text;
    const QString documents = DocumentsFolder();
    qCWarning(lcFolderNames).noquote()
        << QStringLiteral("The folder setting%1 \"%2\" names a Windows drive or network share, which cannot be used "
                          "here; the Documents folder %3 is used instead.")
               .arg(settingName.isEmpty() ? QString() : u' ' + settingName, text.trimmed(), documents);
    return documents;
}

QString ResolveFolderName(const QString &text)
{
    if (IsWindowsOnlyFolder(text))
        return UsableFolderSetting(text, QString());
    QString folder = text.trimmed();
    if (folder.isEmpty())
        return DocumentsFolder();
    // Only a separator that ends the setting itself is dropped; one followed
    // by blanks stays. The root folder keeps its separator.
    if (text.endsWith(kSeparator) && folder.size() > 1)
        folder.chop(1);
    static const QStringList keywords{QStringLiteral("DOCUMENTS"),    QStringLiteral("$DOCUMENTS"),
                                      QStringLiteral("MYDOCUMENTS"),  QStringLiteral("$MYDOCUMENTS"),
                                      QStringLiteral("MY DOCUMENTS"), QStringLiteral("$MY DOCUMENTS"),
                                      QStringLiteral("THIS PC")};
    // The second trim serves a setting such as "Documents /", which still ends in a blank once its
    // separator is dropped.
    if (keywords.contains(folder.toUpper().trimmed()))
        return DocumentsFolder();
    return folder;
}

QString DocumentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    // The size test keeps the root folder "/" from becoming empty.
    while (folder.size() > 1 && folder.endsWith(kSeparator))
        folder.chop(1);
    return folder;
}

QString WithTrailingSeparator(const QString &text)
{
    // An empty text stays empty; adding the separator would turn it into the root folder.
    if (text.isEmpty() || text.endsWith(kSeparator))
        return text;
    return text + kSeparator;
}

QString TextBeforeFirstDot(const QString &text)
{
    if (text.trimmed().isEmpty())
        return {};
    // "report.v2.pdf" gives "report" here, and TextAfterFirstDot gives ".v2.pdf".
    const qsizetype dot = text.indexOf(u'.');
    return dot < 0 ? text : text.left(dot);
}

QString TextAfterFirstDot(const QString &text)
{
    const qsizetype dot = text.indexOf(u'.');
    if (text.trimmed().isEmpty() || dot < 0)
        return {};
    return text.mid(dot);
}

QString ChangeExtAtFirstDot(const QString &text, const QString &extension)
{
    if (text.trimmed().isEmpty())
        return {};
    // The extension comes without its dot: "report.v2.pdf" with "csv" gives "report.csv".
    return TextBeforeFirstDot(text) + u'.' + extension;
}
