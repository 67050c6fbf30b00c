#include "platform/folder_picker.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include "platform/win/folder_dialog_win.h"
#else
#include <QFileDialog>
#endif

namespace quelbo {

std::string SystemFolderPicker::chooseFolder(QWidget* parent, const std::string& title) {
#ifdef Q_OS_WIN
    // The system's own dialog, in the system's language (the Windows Qt is built without its
    // file dialog).
    QWidget* window = parent ? parent->window() : nullptr;
    const std::optional<std::wstring> chosen =
        chooseFolderWithSystemDialog(window ? reinterpret_cast<void*>(window->winId()) : nullptr,
                                     QString::fromStdString(title).toStdWString());
    return chosen ? QString::fromStdWString(*chosen).toStdString() : std::string();
#else
    QFileDialog dialog(parent, QString::fromStdString(title));
    dialog.setObjectName(QStringLiteral("folderDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Qt draws this dialog itself, with no translation loaded.
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("位置:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件夹:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("类型:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("选择"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front().toStdString();
#endif
}

} // namespace quelbo
