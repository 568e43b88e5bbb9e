#include "app/device_diff.h"

#include "common/file_io.h"
#include "common/printable_text.h"
#include "common/text_util.h"
#include "device/device_image.h"
#include "device/image_inverse.h"
#include "opcua/variable_document.h"
#include "opcua/variable_tables.h"
#include "project/project_files.h"
#include "text/text_table.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

namespace gx {

namespace {

namespace fs = std::filesystem;

// A folder of its own under the system's temporary folder, removed with what it holds when
// the object goes. The name is drawn at random until one is free: creating a folder that
// exists fails, so two runs never share one.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code error;
        const fs::path base = fs::temp_directory_path(error);
        if (error) {
            m_error = "no temporary folder: " + error.message();
            return;
        }
        std::random_device seed;
        std::mt19937_64 draw(seed());
        for (int attempt = 0; attempt < 100; ++attempt) {
            const fs::path path = base / ("gx114-diff-" + std::to_string(draw() % 1000000000));
            if (fs::create_directory(path, error)) {
                m_path = path;
                return;
            }
            if (error) {
                m_error = Path_Text(path) + " cannot be created: " + error.message();
                return;
            }
        }
        m_error = Path_Text(base) + ": no free name for a temporary folder";
    }
    ~ScratchFolder() {
        if (m_path.empty())
            return;
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    const fs::path &path() const { return m_path; } // empty when it could not be made
    const std::string &error() const { return m_error; }

private:
    fs::path m_path;
    std::string m_error;
};

// The rows of the configuration's variable document that the compiler took, in the order it
// took them (the image's variables 1, 2, ...): each one's row number in the document, as the
// compiler noted it.
std::vector<int> Compiled_Row_Numbers(const DeviceImage &image) {
    std::vector<int> numbers;
    numbers.reserve(image.server.Variables.size());
    for (const TOPC_UA_Var &variable : image.server.Variables)
        numbers.push_back(variable.Source_Row);
    return numbers;
}

// The rows the variable window shows enabled that the device does not serve (an Enable such
// as "y", which the window reads as ticked and the device not): the configuration compiles
// without them, which the images alone cannot tell. One note each, naming the row as the
// window numbers it and both readings of its box.
std::vector<std::string> Rows_Shown_Enabled_Not_Served(const fs::path &conf_dir) {
    std::vector<std::string> notes;
    Result<OpcUaRowViews> views =
        Read_OPC_UA_Row_Views(conf_dir / Project_File_Name(ProjectFile::OPC_UA_Server));
    if (!views)
        return notes;
    const RuleDocumentSchema schema = OPC_UA_Variables_Schema();
    const std::string caption = Trim(Text(schema.window.caption));
    const std::string column =
        Trim(Text(schema.tables.front().columns[OpcUaVariableTables::kEnable].header));
    const std::vector<OpcUaRowView> &rows = views->Rows_By_Name();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string_view enable = rows[i].Enable.value_or("");
        if (Served_By_Device(rows[i]) || !Is_Ticked(kOpcUaEnableTick, enable) ||
            Trim_View(rows[i].Type.value_or("")).empty())
            continue;
        notes.push_back(caption + ", row " + std::to_string(i + 1) + ", " + column + ": " +
                        Printable_Quoted(enable) +
                        "; the window shows it ticked, the device reads it as not ticked: the "
                        "configuration compiles without this variable");
    }
    return notes;
}

// Adds notes to the variable document's differences (made when it has none).
void Add_Variable_Notes(ConfigurationDiff &diff, std::vector<std::string> notes) {
    if (notes.empty())
        return;
    const std::string document(Project_File_Name(ProjectFile::OPC_UA_Server));
    auto found = std::find_if(diff.documents.begin(), diff.documents.end(),
                              [&](const DocumentDiff &d) { return d.document == document; });
    if (found == diff.documents.end()) {
        // In the configuration's document order: after the parameter document.
        const auto after =
            std::find_if(diff.documents.begin(), diff.documents.end(), [](const DocumentDiff &d) {
                return d.document != Project_File_Name(ProjectFile::ParGen);
            });
        found = diff.documents.insert(
            after, DocumentDiff{.document = document, .parameters = {}, .tables = {}});
    }
    for (std::string &note : notes)
        found->notes.push_back(std::move(note));
}

} // namespace

Result<ConfigurationDiff> Diff_With_Images(const fs::path &conf_dir, std::string bank1,
                                           std::string bank2) {
    std::error_code error;
    const fs::file_status status = fs::status(conf_dir, error);
    if (error)
        return Failure{Path_Text(conf_dir) + " cannot be read: " + error.message()};
    if (!fs::is_directory(status))
        return Failure{Path_Text(conf_dir) + " cannot be read: " + std::strerror(ENOTDIR)};

    Result<DeviceImage> compiled = Compile_Device_Image(conf_dir);
    if (!compiled)
        return Failure{compiled.error()};
    // The configuration's variables under the numbers its window gives them.
    const std::vector<int> numbers = Compiled_Row_Numbers(*compiled);
    Result<RebuiltConfiguration> configuration =
        Rebuild_Configuration(std::move(compiled->bank1), std::move(compiled->bank2));
    if (!configuration)
        return Failure{"the configuration's own images cannot be read back: " +
                       configuration.error()};
    Result<RebuiltConfiguration> device = Rebuild_Configuration(std::move(bank1), std::move(bank2));
    if (!device)
        return Failure{"the device's images cannot be read back: " + device.error()};

    const ScratchFolder scratch;
    if (scratch.path().empty())
        return Failure{scratch.error()};
    const fs::path old_dir = scratch.path() / "configuration";
    const fs::path new_dir = scratch.path() / "device";
    if (Status written = Write_Rebuilt_Configuration(old_dir, *configuration, "gx114 diff");
        !written)
        return Failure{written.error()};
    if (Status written = Write_Rebuilt_Configuration(new_dir, *device, "gx114 diff"); !written)
        return Failure{written.error()};

    // Enable is "Y" in every rebuilt row and the images hold no Mnemonic: neither is compared.
    const DiffScope scope{.documents = {ProjectFile::ParGen, ProjectFile::OPC_UA_Server},
                          .field = [](ProjectFile, std::string_view field) {
                              return field != "Enable" && field != "Mnemonic";
                          }};
    Result<ConfigurationDiff> diff = Diff_Configurations(old_dir, new_dir, scope);
    if (!diff)
        return diff;

    for (DocumentDiff &document : diff->documents) {
        for (TableChange &table : document.tables) {
            for (RowChange &row : table.rows) {
                if (row.old_row > 0 && row.old_row <= static_cast<int>(numbers.size()))
                    row.old_row = numbers[static_cast<std::size_t>(row.old_row - 1)];
            }
        }
    }
    Add_Variable_Notes(*diff, Rows_Shown_Enabled_Not_Served(conf_dir));
    return diff;
}

} // namespace gx
