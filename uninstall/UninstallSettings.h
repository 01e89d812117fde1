#pragma once
// The uninstaller's own settings file. It is read whole and only read:
// byte-order marks choose UTF-8 or UTF-16, otherwise the text is taken as
// UTF-8 and, when it is not valid UTF-8, as Latin-1. Lines are trimmed;
// empty lines and ";" comments are skipped; "[name]" begins a section;
// "key=value" is an entry and a line without "=" a key with an empty name
// that cannot be read. Names compare ignoring case; the first match wins.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TUninstallSettings {
public:
    explicit TUninstallSettings(const QString &path);

    QString fileName() const;
    bool loaded() const;  // the file could be read

    // A section exists when it holds at least one key.
    bool sectionExists(const QString &section) const;
    QStringList keys(const QString &section) const;  // file order
    QString readString(const QString &section, const QString &key, const QString &def) const;
    // Decimal, or hexadecimal after "0x"; a value that is no integer gives def.
    qint64 readInteger(const QString &section, const QString &key, qint64 def) const;
    bool readFlag(const QString &section, const QString &key, bool def) const;

    // The values of a section's entries in file order, each read through
    // its key (so a repeated key reads the first value, an empty key none).
    QStringList entries(const QString &section) const;

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> items;
    };
    const Section *find(const QString &section) const;

    QString path_;
    bool loaded_ = false;
    QList<Section> sections_;
};

// Splits an entry into its fields: each "*?" becomes a line break and the
// text is cut into lines (CR LF, CR or LF); an empty text after the last
// break is no field.
QStringList SplitEntryFields(const QString &entry);

// The text before and after the first "*?"; the second part is empty when
// there is none.
QPair<QString, QString> SplitAtFirstSeparator(const QString &entry);

// The settings file's name for a program name: its first ".exe" (any case)
// replaced by ".ini", or ".ini" appended when it has none.
QString SettingsFileNameFor(const QString &ProgramName);
