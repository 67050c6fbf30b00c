#pragma once

// The report files and the window's preferences live below USERPROFILE; tests point it at a
// folder of their own.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace quelbo::test {

// Points USERPROFILE at the folder for its lifetime, then puts the old value back, or unsets it
// when it was not set before.
class UserProfileOverride {
public:
    explicit UserProfileOverride(const QString& folder)
        : hadProfile_(qEnvironmentVariableIsSet("USERPROFILE")),
          oldProfile_(qgetenv("USERPROFILE")) {
        qputenv("USERPROFILE", folder.toUtf8());
    }
    ~UserProfileOverride() {
        if (hadProfile_) {
            qputenv("USERPROFILE", oldProfile_);
        } else {
            qunsetenv("USERPROFILE");
        }
    }
    UserProfileOverride(const UserProfileOverride&) = delete;
    UserProfileOverride& operator=(const UserProfileOverride&) = delete;

private:
    bool hadProfile_;
    QByteArray oldProfile_;
};

} // namespace quelbo::test
