#include "platform/win/folder_dialog_win.h"

#include <windows.h>

#include <shobjidl.h>

#include <stdexcept>

namespace quelbo {

namespace {

template <typename Interface> struct Released {
    Interface* pointer = nullptr;
    ~Released() {
        if (pointer) {
            pointer->Release();
        }
    }
};

std::string failure(const char* what, HRESULT result) {
    char code[16];
    wsprintfA(code, "0x%08lX", static_cast<unsigned long>(result));
    return std::string(what) + " (" + code + ")";
}

} // namespace

std::optional<std::wstring> chooseFolderWithSystemDialog(void* owner, const std::wstring& title) {
    // The GUI thread normally has COM already (Qt initialises OLE there); where it has not, it
    // is started here and ended again. A thread in the other apartment mode keeps its mode.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    struct ComScope {
        bool ours;
        ~ComScope() {
            if (ours) {
                CoUninitialize();
            }
        }
    } scope{SUCCEEDED(com)};

    Released<IFileOpenDialog> dialog;
    HRESULT result =
        CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                         reinterpret_cast<void**>(&dialog.pointer));
    if (FAILED(result)) {
        throw std::runtime_error(failure("cannot create the folder dialog", result));
    }
    FILEOPENDIALOGOPTIONS options = 0;
    dialog.pointer->GetOptions(&options);
    dialog.pointer->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    dialog.pointer->SetTitle(title.c_str());
    result = dialog.pointer->Show(static_cast<HWND>(owner));
    if (result == HRESULT_FROM_WIN32(ERROR_CANCELLED)) {
        return std::nullopt;
    }
    if (FAILED(result)) {
        throw std::runtime_error(failure("the folder dialog failed", result));
    }
    Released<IShellItem> item;
    result = dialog.pointer->GetResult(&item.pointer);
    if (FAILED(result)) {
        throw std::runtime_error(failure("the folder dialog gave no folder", result));
    }
    PWSTR path = nullptr;
    result = item.pointer->GetDisplayName(SIGDN_FILESYSPATH, &path);
    if (FAILED(result) || path == nullptr) {
        throw std::runtime_error(failure("the chosen folder has no file system path", result));
    }
    std::wstring chosen(path);
    CoTaskMemFree(path);
    return chosen;
}

} // namespace quelbo
