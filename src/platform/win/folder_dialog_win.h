#pragma once

// Windows only: the system's folder picker (the file dialog in its folder mode).

#include <optional>
#include <string>

namespace quelbo {

// Shows the dialog owned by the window `owner` (an HWND, may be null) and gives the chosen
// folder's file system path, or none when the user cancelled. Throws std::runtime_error when
// the dialog cannot be made.
std::optional<std::wstring> chooseFolderWithSystemDialog(void* owner, const std::wstring& title);

} // namespace quelbo
