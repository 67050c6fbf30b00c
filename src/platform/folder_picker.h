#pragma once

// Asking the user for a folder, with the system's own dialog where it has one.

#include <string>

class QWidget;

namespace quelbo {

class FolderPicker {
public:
    virtual ~FolderPicker() = default;

    // The folder the user chose (UTF-8), or empty when the user cancelled. The dialog belongs to
    // `parent`'s window (may be null) and is modal: the call returns when it closes, the event
    // loop running meanwhile, so the caller must expect its widgets to be gone by then. Throws
    // std::runtime_error when no dialog could be shown.
    virtual std::string chooseFolder(QWidget* parent, const std::string& title) = 0;
};

// Windows' folder picker on Windows, Qt's folder dialog elsewhere.
class SystemFolderPicker final : public FolderPicker {
public:
    std::string chooseFolder(QWidget* parent, const std::string& title) override;
};

} // namespace quelbo
