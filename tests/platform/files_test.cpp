/*
 * Checks small platform helpers: joining Windows paths, finding the user's profile folder,
 * shortening a version for display, and writing files and creating folders. The profile test
 * changes environment variables of the whole process and writes the saved values back at its end.
 * The file test works in a temporary folder that is removed together with its QTemporaryDir.
 */
#include "platform/app_info.h"
#include "platform/files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace quelbo {
namespace {

TEST(JoinWindowsPath, BackslashUnlessTheFirstPartEndsInASeparatorAndNothingForAnEmptyFirst) {
    struct Case {
        const char* first;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\Users\\me", "C:\\Users\\me\\Desktop"},
        {"C:\\Users\\me\\", "C:\\Users\\me\\Desktop"},
        {"C:/Users/me/", "C:/Users/me/Desktop"},
        {"\\\\server\\share\\me", "\\\\server\\share\\me\\Desktop"},
        {"", "Desktop"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(joinWindowsPath(c.first, "Desktop"), c.expected) << c.first;
    }
}

TEST(UserProfileFolder, TakesUserProfileAndOnlyWithoutItTheHomeFolder) {
    // qgetenv gives an empty array both for an unset variable and for an empty one, so whether
    // USERPROFILE existed is kept separately to decide at the end if it is set again.
    const bool hadProfile = qEnvironmentVariableIsSet("USERPROFILE");
    const QByteArray oldProfile = qgetenv("USERPROFILE");
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", "/home/someone");

    qputenv("USERPROFILE", "C:\\Users\\me");
    EXPECT_EQ(userProfileFolder(), "C:\\Users\\me");
    // Set but empty is not unset: the Desktop is then relative to the current folder.
    qputenv("USERPROFILE", "");
    EXPECT_EQ(userProfileFolder(), "");
    qunsetenv("USERPROFILE");
#ifdef Q_OS_WIN
    // HOME still holds /home/someone at this point, so the empty answer shows that it is not
    // consulted on Windows.
    EXPECT_EQ(userProfileFolder(), "");
#else
    EXPECT_EQ(userProfileFolder(), "/home/someone");
#endif

    qputenv("HOME", oldHome);
    if (hadProfile) {
        qputenv("USERPROFILE", oldProfile);
    }
}

TEST(DisplayVersion, CutsTheBuildNumberAtTheFirstPlus) {
    EXPECT_EQ(displayVersion("2.1.0+7"), "2.1.0");
    EXPECT_EQ(displayVersion("1.2.0"), "1.2.0");
    EXPECT_EQ(displayVersion("1.0.0+build+2"), "1.0.0");
    EXPECT_EQ(displayVersion(""), "");
}

TEST(WriteWholeFile, ReplacesTheContentAndFailsForAFolderThatIsAFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("report.txt")).toStdString();
    writeWholeFile(path, "a much longer first content");
    // The second text is shorter on purpose of the check: without truncation the file would read
    // "shorth longer first content".
    writeWholeFile(path, "short");
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("short"));

    // The path is a regular file by now, so nothing can be created below it, whatever rights the
    // test runs with.
    EXPECT_THROW(createFolders(path + "/sub"), FileError);
    EXPECT_THROW(writeWholeFile(path + "/sub/x.txt", "x"), FileError);
}

} // namespace
} // namespace quelbo
