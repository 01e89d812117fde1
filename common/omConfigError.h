#pragma once
// A settings value that cannot be used (missing key material, a value that
// does not decrypt). The message names the problem, never the value.
#include <QString>

#include <stdexcept>

class omConfigError : public std::runtime_error {
public:
    explicit omConfigError(const QString &message);
    QString message() const;
};
