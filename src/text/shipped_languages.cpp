#include "text/shipped_languages.h"

#include "common/file_io.h"
#include "common/text_util.h"
#include "text/text_table.h"

#include <algorithm>
#include <optional>
#include <system_error>

namespace gx {

namespace fs = std::filesystem;

namespace {

constexpr int kTextShippedNotCopied = 1467;

// A language file, its glossary or a flag picture.
bool Is_Shipped_Language_File(const std::string &file_name) {
    const auto ends_with = [&file_name](std::string_view extension) {
        return file_name.size() > extension.size() &&
               Equals_Ignore_Case_Ascii(
                   std::string_view(file_name).substr(file_name.size() - extension.size()),
                   extension);
    };
    return ends_with(".lng") || ends_with(".glossary") || ends_with(".bmp");
}

// The shipped files of `dir` by name, or why the folder cannot be listed. A folder that does
// not exist ships nothing.
Result<std::vector<std::string>> Shipped_Files(const fs::path &dir) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory)
        return names;
    if (ec)
        return Failure{Path_Text(dir) + " cannot be read: " + ec.message()};
    for (const fs::directory_entry &entry : it) {
        std::error_code entry_ec;
        const std::string name = Path_Text(entry.path().filename());
        if (entry.is_regular_file(entry_ec) && Is_Shipped_Language_File(name))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Why files cannot be written into `dir`, or nothing when it is a folder.
std::optional<std::string> Not_A_Folder(const fs::path &dir) {
    std::error_code ec;
    const fs::file_status status = fs::status(dir, ec);
    if (status.type() == fs::file_type::directory)
        return std::nullopt;
    const std::error_code reason = ec ? ec : std::make_error_code(std::errc::not_a_directory);
    return Path_Text(dir) + " cannot be written: " + reason.message();
}

} // namespace

ShippedLanguagesCopy Copy_Missing_Shipped_Languages(const fs::path &shipped_dir,
                                                    const fs::path &language_dir) {
    ShippedLanguagesCopy out;
    if (shipped_dir.empty())
        return out;
    const auto names = Shipped_Files(shipped_dir);
    if (!names) {
        out.failures.push_back(names.error());
        return out;
    }
    if (names->empty())
        return out;
    if (const auto reason = Not_A_Folder(language_dir)) {
        out.failures.push_back(*reason);
        return out;
    }
    for (const std::string &name : *names) {
        const fs::path target = language_dir / Path_From_Utf8(name);
        // Anything of that name, a dangling link included, is the user's and stays.
        std::error_code ec;
        const fs::file_status present = fs::symlink_status(target, ec);
        if (present.type() != fs::file_type::not_found) {
            if (ec)
                out.failures.push_back(Path_Text(target) + " cannot be read: " + ec.message());
            continue;
        }
        const auto bytes = Read_File_Bytes(shipped_dir / Path_From_Utf8(name));
        if (!bytes) {
            out.failures.push_back(bytes.error());
            continue;
        }
        // A new file gets the user's default permissions, not those of the installed copy
        // (often read-only), so that the language stays in the catalogue and can be edited.
        if (const Status written = Write_File_Atomic(target, *bytes); !written) {
            out.failures.push_back(written.error());
            continue;
        }
        out.copied.push_back(name);
    }
    return out;
}

std::string Shipped_Languages_Message(const ShippedLanguagesCopy &copy) {
    if (copy.ok())
        return {};
    std::string message = Text(kTextShippedNotCopied);
    for (const std::string &failure : copy.failures)
        message += "\n" + failure;
    return message;
}

} // namespace gx
