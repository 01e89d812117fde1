#pragma once
// Finds the helper programs the system offers (the desktop opener, the
// elevation tool, font-cache refresh ...). With a tools folder given, only
// that folder is searched, so a test sees nothing of the machine's tools.
#include <QString>

namespace omproc {

class HelperPrograms {
public:
    explicit HelperPrograms(const QString &toolsFolder = {});
    // The full path of the named program, or empty when it is not present.
    QString find(const QString &name) const;
    QString folder() const;

private:
    QString folder_;
};

}  // namespace omproc
