/*
 * Checks a preferences store backed by a settings file, whose entries can be used only after
 * open() has succeeded. Each test works in its own temporary folder, so no entries carry over
 * between them. Where stored content is needed, one store object writes it and is destroyed at the
 * end of a block, and a second object on the same path then reads it, as after a restart.
 */
#include "platform/preferences_store.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quelbo {
namespace {

TEST(SettingsPreferencesStore, ClosedStoreHoldsNothingAndIgnoresWrites) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("prefs.ini"));
    {
        SettingsPreferencesStore seed(path);
        seed.open();
        seed.set("kSystemInfoKey", "{}");
    }
    SettingsPreferencesStore store(path);
    EXPECT_FALSE(store.get("kSystemInfoKey").has_value());
    store.set("kSystemInfoOverviewKey", "{}");
    store.remove("kSystemInfoKey");

    // Opening now shows that the earlier calls were dropped and not saved up: the seeded entry has
    // outlived remove(), and the key written while closed is absent.
    store.open();
    EXPECT_EQ(store.get("kSystemInfoKey").value_or("<none>"), "{}");
    EXPECT_FALSE(store.get("kSystemInfoOverviewKey").has_value());
}

TEST(SettingsPreferencesStore, EntriesReadAtOnceAndSurviveARestart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("prefs.ini"));
    // Commas, quotes, backslashes and Chinese: what a compact snapshot text holds.
    const std::string text =
        R"({"CPU":[{"Name":"Intel(R) Core(TM) i5","Caption":"a, b"}],"OS":"专业版 \\ \"x\""})";
    {
        SettingsPreferencesStore store(path);
        store.open();
        store.set("kSystemInfoKey", text);
        store.set("kSystemInfoOverviewKey", "gone soon");
        // This read goes through the store that wrote the entry; only the reopened store below
        // shows that the text also came through the file unchanged.
        EXPECT_EQ(store.get("kSystemInfoKey").value_or("<none>"), text);
        store.remove("kSystemInfoOverviewKey");
        EXPECT_FALSE(store.get("kSystemInfoOverviewKey").has_value());
    }
    SettingsPreferencesStore reopened(path);
    reopened.open();
    EXPECT_EQ(reopened.get("kSystemInfoKey").value_or("<none>"), text);
    EXPECT_FALSE(reopened.get("kSystemInfoOverviewKey").has_value());
}

TEST(SettingsPreferencesStore, UnreadableStoreFailsToOpenAndStaysClosed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder where the file should be cannot be read as settings, whoever runs the test.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("prefs.ini")));
    SettingsPreferencesStore store(dir.filePath(QStringLiteral("prefs.ini")));

    EXPECT_THROW(store.open(), std::runtime_error);
    EXPECT_FALSE(store.isOpen());
    // After a failed open() the store acts like one that was never opened: the write is dropped
    // and the read finds nothing, and neither throws.
    store.set("kSystemInfoKey", "{}");
    EXPECT_FALSE(store.get("kSystemInfoKey").has_value());
}

} // namespace
} // namespace quelbo
