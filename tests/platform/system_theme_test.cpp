/*
 * Checks how the dark preference is found outside Windows, by taking the process through four
 * states in order: no source, a settings file alone, then GTK_THEME without and with a dark
 * variant. Each step builds on the one before.
 */
#include "platform/system_theme.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace quelbo {
namespace {

#ifndef Q_OS_WIN
// GTK_THEME's variant wins over the GTK settings file; without either there is no answer.
TEST(SystemPrefersDark, ReadsTheGtkThemeVariantAndThenTheGtkSettings) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray oldTheme = qgetenv("GTK_THEME");
    // An empty folder takes the place of the real configuration, so the desktop settings of
    // whoever runs the test can't answer.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qunsetenv("GTK_THEME");

    EXPECT_FALSE(systemPrefersDark().has_value());

    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("gtk-3.0")));
    QFile settings(config.filePath(QStringLiteral("gtk-3.0/settings.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Settings]\ngtk-theme-name=Adwaita\ngtk-application-prefer-dark-theme = 1\n");
    // Writes to a QFile are buffered; closing it puts the text on disk before the next call reads
    // it.
    settings.close();
    EXPECT_EQ(systemPrefersDark(), std::optional<bool>(true));

    // The file still asks for dark, so false here shows that a theme without a variant is an
    // answer in itself and does not fall through to the file.
    qputenv("GTK_THEME", "Adwaita");
    EXPECT_EQ(systemPrefersDark(), std::optional<bool>(false));
    qputenv("GTK_THEME", "Adwaita:dark");
    EXPECT_EQ(systemPrefersDark(), std::optional<bool>(true));

    if (oldConfig.isEmpty()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    if (oldTheme.isEmpty()) {
        qunsetenv("GTK_THEME");
    } else {
        qputenv("GTK_THEME", oldTheme);
    }
}
#endif

} // namespace
} // namespace quelbo
