#include "uninstall/IniValueEntry.h"

#include "uninstall/UninstallState.h"
#include "uninstall/UninstallSystem.h"
#include "platform/settings/omIniFile.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// The settings-file class reads and writes UTF-8; a file in another encoding
// is left untouched rather than written back damaged.
bool isUtf8File(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF"))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(data);
    return !utf8.hasError();
}

}  // namespace

void DeleteIniValueEntry(const QString &Entry)
{
    const QStringList fields = SplitEntryFields(Entry);
    if (fields.size() != 3 || !isUtf8File(fields.at(0)))
        return;
    omsys::IniFile ini(fields.at(0));
    if (ini.keys(fields.at(1)).contains(fields.at(2), Qt::CaseInsensitive)) {
        ini.deleteKey(fields.at(1), fields.at(2));
        ini.save();
    }
    ProcessMessages();
}
