#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtGlobal>

namespace quelbo {

namespace {

QString qPath(const std::string& path) {
    return QString::fromStdString(path);
}

std::string joinWith(std::string_view first, std::string_view second, char separator) {
    if (first.empty()) {
        return std::string(second);
    }
    std::string joined(first);
    const char last = first.back();
    if (last != '/' && last != '\\') {
        joined.push_back(separator);
    }
    joined.append(second);
    return joined;
}

} // namespace

std::string userProfileFolder() {
    if (qEnvironmentVariableIsSet("USERPROFILE")) {
        return qEnvironmentVariable("USERPROFILE").toStdString();
    }
#ifdef Q_OS_WIN
    return {};
#else
    return qEnvironmentVariable("HOME").toStdString();
#endif
}

std::string joinWindowsPath(std::string_view first, std::string_view second) {
    return joinWith(first, second, '\\');
}

std::string joinPath(std::string_view first, std::string_view second) {
#ifdef Q_OS_WIN
    return joinWindowsPath(first, second);
#else
    return joinWith(first, second, '/');
#endif
}

void createFolders(const std::string& path) {
    if (QFileInfo(qPath(path)).isDir()) {
        return;
    }
    if (!QDir().mkpath(qPath(path))) {
        throw FileError("cannot create the folder " + path);
    }
}

void writeWholeFile(const std::string& path, std::string_view bytes) {
    // Written to a temporary file and renamed over the old one, so a failed write never
    // leaves half a file. Never written in place, not even where the folder forbids the
    // temporary file: a write that fails there (a full disk) would destroy the old file.
    // Unbuffered, so that a short write (a full disk, a size limit) is seen here; a buffered
    // one would be lost in the flush and the truncated file committed as if whole.
    QSaveFile file(qPath(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        throw FileError("cannot open " + path + ": " + file.errorString().toStdString());
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size || !file.commit()) {
        throw FileError("cannot write " + path + ": " + file.errorString().toStdString());
    }
}

bool pathExists(const std::string& path) {
    return QFileInfo::exists(qPath(path));
}

std::string createUniqueFolder(const std::string& parent, std::string_view prefix) {
    QTemporaryDir folder(
        QDir(qPath(parent))
            .filePath(QString::fromUtf8(prefix.data(), static_cast<qsizetype>(prefix.size())) +
                      QStringLiteral("XXXXXX")));
    if (!folder.isValid()) {
        throw FileError("cannot create a folder in " + parent + ": " +
                        folder.errorString().toStdString());
    }
    folder.setAutoRemove(false);
    return folder.path().toStdString();
}

void renamePath(const std::string& from, const std::string& to) {
    if (QFileInfo::exists(qPath(to))) {
        throw FileError("cannot rename " + from + " to " + to + ": it exists");
    }
    if (!QDir().rename(qPath(from), qPath(to))) {
        throw FileError("cannot rename " + from + " to " + to);
    }
}

void removeFolderTree(const std::string& path) {
    QDir folder(qPath(path));
    if (folder.exists() && !folder.removeRecursively()) {
        throw FileError("cannot remove " + path);
    }
}

} // namespace quelbo
