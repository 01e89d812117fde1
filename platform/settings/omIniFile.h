#pragma once
// A settings (INI) file that behaves like the classic profile functions:
// section and key names compare case-insensitively, the first match wins,
// values come back trimmed, and a missing or malformed key gives the caller's
// default. Edits keep every other line of the file where it was, with its
// line ends and encoding (UTF-8, or Latin-1 for a file that is not valid
// UTF-8); save() replaces the file as a whole or not at all, keeping its
// owner and mode, and refuses a value that would break into two lines.
#include <QString>
#include <QStringList>

namespace omsys {

class IniFile {
public:
    explicit IniFile(const QString &path);  // reads the file if present; missing/unreadable = empty
    // The file at path with the contents the caller has read from it.
    IniFile(const QString &path, const QByteArray &contents);

    QString fileName() const;
    bool exists() const;  // the file existed when loaded
    bool sectionExists(const QString &section) const;
    QStringList sections() const;                    // file order
    QStringList keys(const QString &section) const;  // file order

    QString readString(const QString &section, const QString &key, const QString &def) const;
    int readInteger(const QString &section, const QString &key, int def) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void deleteKey(const QString &section, const QString &key);
    void eraseSection(const QString &section);

    // Writes the whole file atomically; on failure the old file stays and
    // *error (when given) says why.
    bool save(QString *error = nullptr);

private:
    struct Range {
        int header = -1;  // line of "[section]", -1 when absent
        int end = 0;      // one past the section's last line
    };
    void load(const QByteArray &bytes);
    Range findSection(const QString &section) const;
    int findKey(const Range &range, const QString &key) const;

    QString path_;
    bool existed_ = false;
    QStringList lines_;
    QString eol_ = QStringLiteral("\n");  // kept from the file when it has one
    bool bom_ = false;                    // the file began with a byte-order mark
    bool latin1_ = false;                 // the file was not valid UTF-8
};

}  // namespace omsys
