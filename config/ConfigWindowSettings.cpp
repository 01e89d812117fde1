// Loading and writing the settings file.
#include "config/ConfigWindow.h"
#include "config/omConfigDefaults.h"
#include "config/omConfigMessages.h"

#include "common/forms/FolderNames.h"
#include "common/omDatabaseConfig.h"
#include "common/omGlobals.h"
#include "common/omSysUtils.h"

#include "platform/settings/omIniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// Section names shared with other code are bound by reference. btnLoadClick tells the two layouts
// apart by whether the legacy section exists.
const QString &CurrentSection = omCurrentSection;
const QString &LegacySection = omLegacySection;
const QString PlainLegacySection = QStringLiteral("Connection Info");
const QString InstallSection = QStringLiteral("InstallWorkFilesRootDir");

// Trimmed, with one trailing backslash removed (a trailing "/" stays).
QString baseAddressText(const QString &text)
{
    QString t = text.trimmed();
    if (t.endsWith(u'\\'))
        t.chop(1);
    return t;
}

}  // namespace

// A blank value skips decryption, so a key absent from an old file simply becomes an empty field.
QString TfrmMain::DecryptLegacyValue(const QString &value) const
{
    if (value.trimmed().isEmpty())
        return {};
    return BlowfishDecryptText(value);
}

// Chooses the reader by the file's layout. If both sections are present the legacy one wins, which
// is why btnSaveClick erases it.
void TfrmMain::btnLoadClick()
{
    if (!QFileInfo::exists(editFile->text())) {
        StopMsg(QStringLiteral("No configuration file was found."));
        return;
    }
    // An earlier test result would not apply to the values about to be loaded.
    lbStatus->clear();
    const omsys::IniFile ini(editFile->text());
    FEncryptionType = ini.sectionExists(LegacySection) ? TomEncryptionType::etBlowFish : TomEncryptionType::etAES256;
    if (FEncryptionType == TomEncryptionType::etBlowFish)
        loadLegacy(ini);
    else
        loadCurrent(ini);
}

// Fills the form from an old file, using the server entry to judge what the file holds. The
// install folder and GlobalRecord are not touched, so encrypting a login on a later save relies on
// a key obtained elsewhere, such as by btnTestClick.
void TfrmMain::loadLegacy(const omsys::IniFile &ini)
{
    const bool encryptedServer = !ini.readString(LegacySection, QStringLiteral("SQLServer"), {}).trimmed().isEmpty();
    const QString plainServer = ini.readString(PlainLegacySection, QStringLiteral("SQLServer"), {});
    // With neither server entry present, loading stops before any field changes.
    if (!encryptedServer && plainServer.trimmed().isEmpty()) {
        StopMsg(QStringLiteral("No configuration information was found."));
        return;
    }
    if (!encryptedServer) {
        // The oldest files keep only a plain server name: show it, the rest stays.
        cbServer->setCurrentText(plainServer);
        return;
    }
    // Read in the order the older versions wrote them.
    static const char *const keys[] = {
        "Application",    "SQLDriver",   "SQLServer",      "SQLDatabase",  "UseWindowsAuthentication",
        "SQLLogin",       "SQLPassword", "OMAppBaseURL",   "OMSrvBaseURL", "AuthAppBaseURL",
        "AuthSrvBaseURL", "SQLTimeout",  "UseWindowsLogin"};
    // All values are decrypted into the table before the first field is set, so an exception
    // during decryption would leave the form as it was.
    QHash<QString, QString> v;
    for (const char *key : keys)
        v.insert(QLatin1String(key), DecryptLegacyValue(ini.readString(LegacySection, QLatin1String(key), {})));

    editApp->setCurrentText(v[QStringLiteral("Application")]);
    editDriver->setCurrentText(v[QStringLiteral("SQLDriver")]);
    cbServer->setCurrentText(v[QStringLiteral("SQLServer")]);
    editDatabase->setText(v[QStringLiteral("SQLDatabase")]);
    // The flags are words here: "Yes" in any letter case checks the box, anything else, including
    // a missing entry, clears it. The current layout uses integers instead.
    editWindowsAuth->setChecked(v[QStringLiteral("UseWindowsAuthentication")].toUpper() == QLatin1String("YES"));
    editLogin->setText(v[QStringLiteral("SQLLogin")]);
    editPassword->setText(v[QStringLiteral("SQLPassword")]);
    editOMAppBaseUrl->setText(v[QStringLiteral("OMAppBaseURL")]);
    editOMSrvBaseUrl->setText(v[QStringLiteral("OMSrvBaseURL")]);
    editAuthAppBaseUrl->setText(v[QStringLiteral("AuthAppBaseURL")]);
    editAuthSrvBaseUrl->setText(v[QStringLiteral("AuthSrvBaseURL")]);
    // Text that is not a number, or is empty, gives 10 seconds; "30" gives 30.
    bool isNumber = false;
    const int seconds = v[QStringLiteral("SQLTimeout")].trimmed().toInt(&isNumber);
    editTimeout->setValue(isNumber ? seconds : 10);
    editWindowsLogin->setChecked(v[QStringLiteral("UseWindowsLogin")].toUpper() == QLatin1String("YES"));
}

// Fills the form and GlobalRecord from the current layout. Absent entries take the default passed
// to the reader, which for the service addresses is a built-in host, whereas loadLegacy leaves
// those blank.
void TfrmMain::loadCurrent(const omsys::IniFile &ini)
{
    auto text = [&](const char *key, const QString &def = {}) {
        return ini.readString(CurrentSection, QLatin1String(key), def);
    };
    // Key and IV must be in GlobalRecord before the username and password are decrypted further
    // down. btnSaveClick passes them through the same Rot18Text, so the round trip depends on that
    // function undoing itself.
    GlobalRecord.Key = Rot18Text(text("key"));
    GlobalRecord.IV = Rot18Text(text("iv"));
    if (GlobalRecord.IV.trimmed().isEmpty())
        GlobalRecord.IV = omConfigDefaults::defaultIVText();

    editApp->setCurrentText(text("application"));
    editDriver->setCurrentText(text("driver"));
    editTimeout->setValue(ini.readInteger(CurrentSection, QStringLiteral("timeout"), 10));
    cbServer->setCurrentText(text("server"));
    editDatabase->setText(text("database"));
    editLogin->setText(DecryptValue(text("username"), {}));
    editPassword->setText(DecryptValue(text("password"), {}));
    // Any non-zero integer checks the box; the save writes 1 or 0.
    editWindowsAuth->setChecked(ini.readInteger(CurrentSection, QStringLiteral("useWindowsAuthentication"), 0) != 0);
    editWindowsLogin->setChecked(ini.readInteger(CurrentSection, QStringLiteral("useWindowsLogin"), 0) != 0);
    // The file may come from an installation on Windows: a drive there names
    // no folder here.
    const QString installFolder =
        ini.readString(InstallSection, QStringLiteral("FolderName"), omConfigDefaults::installFolder());
    // A folder that is accepted unchanged is shown exactly as the file has it. Only a substituted
    // one gets a trailing separator.
    const QString usable = UsableFolderSetting(installFolder, QStringLiteral("FolderName of [%1]").arg(InstallSection));
    editInstallWorkFilesRootFolder->setText(usable == installFolder ? usable : WithTrailingSeparator(usable));
    editOMAppBaseUrl->setText(text("OMAppBaseURL", omConfigDefaults::omAppHost()));
    editOMSrvBaseUrl->setText(text("OMSrvBaseURL", omConfigDefaults::omSrvHost()));
    editAuthAppBaseUrl->setText(text("AuthAppBaseURL", omConfigDefaults::authAppHost()));
    editAuthSrvBaseUrl->setText(text("AuthSrvBaseURL", omConfigDefaults::authSrvHost()));
}

// Writes the form in the current layout, whichever layout was loaded. The three name checks come
// first, then encryption, then the changes to the file, so each early return leaves the file as it
// was.
void TfrmMain::btnSaveClick()
{
    if (cbServer->currentText().trimmed().isEmpty()) {
        StopMsg(QStringLiteral("You must enter the name of the SQL Server."));
        return;
    }
    if (editDatabase->text().trimmed().isEmpty()) {
        StopMsg(QStringLiteral("You must enter the name of the SQL Database."));
        return;
    }
    if (editFile->text().trimmed().isEmpty()) {
        StopMsg(QStringLiteral("You must enter a path and name for the configuration file."));
        return;
    }

    // Encrypt first: a missing database key stops the save before the file is touched.
    QString login, password;
    // Blank logins and passwords are not encrypted, so a Windows-authentication setup can be saved
    // without a database key. The blank test uses trimmed text, but the text is encrypted
    // untrimmed, keeping any outer spaces of a password.
    try {
        if (!editLogin->text().trimmed().isEmpty())
            login = EncryptValue(editLogin->text(), {});
        if (!editPassword->text().trimmed().isEmpty())
            password = EncryptValue(editPassword->text(), {});
    } catch (const std::exception &e) {
        StopMsg(QStringLiteral("The configuration file was not written: ") + QString::fromUtf8(e.what()));
        return;
    }

    // Erasing the current section first removes entries that are not written again, such as an old
    // username when the login is now blank. Sections other than these two are not erased.
    omsys::IniFile ini(editFile->text());
    if (ini.sectionExists(LegacySection))
        ini.eraseSection(LegacySection);
    if (ini.sectionExists(CurrentSection))
        ini.eraseSection(CurrentSection);
    auto write = [&](const char *key, const QString &value) {
        ini.writeString(CurrentSection, QLatin1String(key), value);
    };
    // Key and IV come from GlobalRecord, not from a field, so the file gets those of the last load
    // or database test. They must be the pair that encrypted the login and password above, or
    // loadCurrent could not decrypt them.
    write("key", Rot18Text(GlobalRecord.Key));
    write("iv", Rot18Text(GlobalRecord.IV));
    write("db", QStringLiteral("mssql"));
    write("application", editApp->currentText());
    write("driver", editDriver->currentText());
    write("timeout", QString::number(editTimeout->value()));
    write("server", cbServer->currentText());
    // The form has no port field, so this entry is constant. A port typed with the server name, as
    // in SERVER,1435, goes into the server entry unchanged.
    write("port", QStringLiteral("1433"));
    write("database", editDatabase->text());
    if (!login.isEmpty())
        write("username", login);
    if (!password.isEmpty())
        write("password", password);
    write("useWindowsAuthentication", editWindowsAuth->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    write("useWindowsLogin", editWindowsLogin->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // The install folder lives in a section of its own, where loadCurrent looks for it.
    ini.writeString(InstallSection, QStringLiteral("FolderName"), editInstallWorkFilesRootFolder->text());
    write("OMAppBaseURL", baseAddressText(editOMAppBaseUrl->text()));
    write("OMSrvBaseURL", baseAddressText(editOMSrvBaseUrl->text()));
    write("AuthAppBaseURL", baseAddressText(editAuthAppBaseUrl->text()));
    write("AuthSrvBaseURL", baseAddressText(editAuthSrvBaseUrl->text()));

    // A failed write is reported through the return value and the error text. The form keeps its
    // contents, so the user can correct the path and save again.
    QString error;
    if (!ini.save(&error)) {
        StopMsg(QStringLiteral("The configuration file could not be written: ") + error);
        return;
    }
    InformationBox(QStringLiteral("The configuration file has been written."));
}
