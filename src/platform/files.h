#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace quelbo {

// A folder that cannot be created or a file that cannot be written; the message names it.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The user's profile folder from "USERPROFILE", empty when that is not set. Systems other than
// Windows normally do not set it; there the home folder ("HOME") stands in when it is unset.
std::string userProfileFolder();

// Joins two path parts by the Windows rules: a backslash between them unless the first ends
// in a separator ("\" or "/"), and the second alone when the first is empty.
std::string joinWindowsPath(std::string_view first, std::string_view second);

// Joins two path parts by the running platform's rules: the Windows rules on Windows; elsewhere
// the same with "/" as the separator, since a backslash is an ordinary file name character.
std::string joinPath(std::string_view first, std::string_view second);

// Creates the folder and any missing parents; an existing folder is fine. Throws FileError.
void createFolders(const std::string& path);

// Writes the bytes as the file's whole content, creating or replacing it. A failed write leaves
// any previous file whole. Throws FileError.
void writeWholeFile(const std::string& path, std::string_view bytes);

// A file or folder of that name exists.
bool pathExists(const std::string& path);

// Creates a new, empty folder inside `parent` whose name starts with `prefix` and that no other
// call has made, and gives its path. Throws FileError.
std::string createUniqueFolder(const std::string& parent, std::string_view prefix);

// Renames a file or folder within one file system; `to` must not exist. Throws FileError.
void renamePath(const std::string& from, const std::string& to);

// Removes a folder and everything in it; a missing folder is fine. Throws FileError.
void removeFolderTree(const std::string& path);

} // namespace quelbo
