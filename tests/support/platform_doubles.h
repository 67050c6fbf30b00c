#pragma once

// In-memory stand-ins for the platform services of the window program: preferences, window
// manager and clipboard. Header-only so that every test folder can use them.

#include "platform/clipboard.h"
#include "platform/folder_picker.h"
#include "platform/preferences_store.h"
#include "platform/window_service.h"

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace quelbo::test {

// Keeps the entries in a map and counts the writes.
class MemoryPreferencesStore final : public PreferencesStore {
public:
    std::optional<std::string> get(std::string_view key) const override {
        if (const auto it = entries.find(std::string(key)); it != entries.end()) {
            return it->second;
        }
        return std::nullopt;
    }
    void set(std::string_view key, std::string text) override {
        ++sets;
        entries[std::string(key)] = std::move(text);
    }
    void remove(std::string_view key) override {
        ++removes;
        entries.erase(std::string(key));
    }

    std::map<std::string, std::string> entries;
    int sets = 0;
    int removes = 0;
};

// Records every operation by name and plays a window whose states the operations change, as
// a window manager does: leaving full screen, unmaximising and restoring each clear one state.
class RecordingWindowService final : public WindowService {
public:
    QCoro::Task<void> initialise() override { co_return record("initialise"); }
    QCoro::Task<void> waitUntilReadyToShow() override { co_return record("waitUntilReadyToShow"); }
    QCoro::Task<void> setNormalTitleBar(bool windowButtonsVisible) override {
        buttonsVisible = windowButtonsVisible;
        co_return record("setNormalTitleBar");
    }
    QCoro::Task<bool> isFullScreen() override {
        record("isFullScreen");
        co_return fullScreen;
    }
    QCoro::Task<bool> isMaximized() override {
        record("isMaximized");
        co_return maximized;
    }
    QCoro::Task<bool> isMinimized() override {
        record("isMinimized");
        co_return minimized;
    }
    QCoro::Task<void> leaveFullScreen() override {
        fullScreen = false;
        co_return record("leaveFullScreen");
    }
    QCoro::Task<void> unmaximize() override {
        maximized = false;
        co_return record("unmaximize");
    }
    QCoro::Task<void> restore() override {
        minimized = false;
        co_return record("restore");
    }
    QCoro::Task<void> setMinimumSize(int width, int height) override {
        minimumWidth = width;
        minimumHeight = height;
        // The state the window is in when its minimum size is set.
        normalAtMinimumSize = !fullScreen && !maximized && !minimized;
        co_return record("setMinimumSize");
    }
    QCoro::Task<void> setSkipTaskbar(bool skip) override {
        skipTaskbar = skip;
        co_return record("setSkipTaskbar");
    }
    QCoro::Task<void> setTitle(QString text) override {
        title = text;
        co_return record("setTitle");
    }
    QCoro::Task<void> show(bool activate) override {
        shown = true;
        activated = activate;
        co_return record("show");
    }
    QCoro::Task<void> focus() override {
        focused = true;
        co_return record("focus");
    }
    QCoro::Task<void> setPreventClose(bool prevent) override {
        preventClose = prevent;
        co_return record("setPreventClose");
    }

    // The operations named here fail with a runtime_error.
    std::set<std::string> failOn;
    std::vector<std::string> calls;

    bool fullScreen = false;
    bool maximized = false;
    bool minimized = false;
    bool buttonsVisible = false;
    bool normalAtMinimumSize = false;
    int minimumWidth = 0;
    int minimumHeight = 0;
    bool skipTaskbar = true;
    QString title;
    bool shown = false;
    bool activated = false;
    bool focused = false;
    bool preventClose = true;

private:
    void record(const std::string& name) {
        calls.push_back(name);
        if (failOn.count(name) != 0) {
            throw std::runtime_error(name + " failed");
        }
    }
};

// Holds the text it was given; can be told to refuse it.
class FakeClipboard final : public Clipboard {
public:
    QCoro::Task<bool> setText(QString value) override {
        ++calls;
        if (refuse) {
            co_return false;
        }
        text = value;
        co_return true;
    }

    QString text;
    bool refuse = false;
    int calls = 0;
};

// Answers every folder question with `answer` (empty: the user cancelled), or throws when
// `fail` is set, as a system without a dialog would.
class FakeFolderPicker final : public FolderPicker {
public:
    std::string chooseFolder(QWidget*, const std::string& title) override {
        ++calls;
        lastTitle = title;
        if (fail) {
            throw std::runtime_error("no dialog");
        }
        return answer;
    }

    std::string answer;
    std::string lastTitle;
    bool fail = false;
    int calls = 0;
};

} // namespace quelbo::test
