// Any bytes as the project documents: each is read as its editor reads it, checked with the
// editor's check, saved and read back (the save must read back as what was saved), and the
// parameter and variable documents are compiled into a device image that the decoder then
// describes. The first byte picks the document; for the image, a zero byte separates the
// parameter document from the variable document. A first byte b from 5 on picks project
// document (b - 5) in the order of ProjectFile, read by its editor in the registry: a rule
// table is read, checked, saved and read back as the Modbus tables are; any other editor's
// document goes through the check `gx114 check` runs.
#include "app/editor_registry.h"
#include "common/file_io.h"
#include "common/little_endian.h"
#include "common/xml_doc.h"
#include "device/device_image.h"
#include "device/image_decoder.h"
#include "modbus/modbus_master.h"
#include "opcua/variable_document.h"
#include "opcua/variable_tables.h"
#include "params/par_gen_check.h"
#include "params/par_gen_document.h"
#include "project/project_files.h"
#include "text/text_table.h"
#include "fuzz_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void Parameters(std::string_view xml) {
    const gx::ParGenValues values = gx::Parse_ParGen_Values(xml);
    if (values.source == gx::ParGenSource::Unreadable)
        return;
    const gx::ParameterSet set = gx::Parameters_From_Values(values);
    (void)gx::Controllo_Dati(set);
    const gx::ParGenValues saved = gx::Parse_ParGen_Values(gx::ParGen_Xml(set));
    if (saved.source != gx::ParGenSource::Loaded || !(gx::Parameters_From_Values(saved) == set))
        std::abort();
}

void Rule_Tables(gx::RuleTables &tables, std::string_view xml) {
    const auto doc = gx::Load_Xml_Text(xml);
    if (!doc)
        return;
    (void)tables.Load_Document(**doc);
    (void)tables.Controllo_dati();
    const std::string saved = tables.Document_Text();
    const auto reread = gx::Load_Xml_Text(saved);
    if (!reread || !tables.Load_Document(**reread) || tables.Document_Text() != saved)
        std::abort();
    (void)tables.Warnings(gx::RuleTables::WarningsOf::Stored);
}

template <typename Tables> void Rule_Tables(std::string_view xml) {
    static Tables tables;
    Rule_Tables(tables, xml);
}

// The variables: the editor's tables as every rule table's, and the rows as the image compiler
// and the check before it read them.
void Variables(std::string_view xml) {
    Rule_Tables<gx::OpcUaVariableTables>(xml);
    if (const auto views = gx::Parse_OPC_UA_Row_Views(xml))
        (void)gx::Check_OPC_UA_Document_Rows(*views);
}

fs::path Scratch_Folder() {
    static const fs::path dir = Fuzz_Scratch_Folder("gx_fuzz_documents");
    return dir;
}

// The editor of each project document (the first of the registry that edits it), with its core
// when it is a rule table.
struct DocumentEditor {
    const gx::EditorDescriptor *editor = nullptr;
    std::unique_ptr<gx::RuleTables> tables;
};

std::vector<DocumentEditor> &Document_Editors() {
    static std::vector<DocumentEditor> editors = [] {
        std::vector<DocumentEditor> made(gx::kProjectFileCount);
        for (const gx::EditorDescriptor &editor : gx::Editors()) {
            if (editor.document == gx::ProjectFile::Count)
                continue;
            DocumentEditor &slot = made[static_cast<std::size_t>(editor.document)];
            if (!slot.editor)
                slot = {&editor, editor.tables ? editor.tables() : nullptr};
        }
        return made;
    }();
    return editors;
}

void Registry_Document(std::size_t file, std::string_view xml) {
    DocumentEditor &chosen = Document_Editors()[file];
    if (!chosen.editor)
        return;
    if (chosen.tables)
        Rule_Tables(*chosen.tables, xml);
    const fs::path path = Scratch_Folder() / gx::kProjectFileNames[file];
    std::ofstream(path, std::ios::binary | std::ios::trunc) << xml;
    (void)gx::Check_Document(*chosen.editor, path);
    (void)gx::Document_Warnings(*chosen.editor, path);
}

// The image compiler reads the documents from a configuration folder, as the update step does.
void Image(std::string_view input) {
    static const fs::path dir = [] {
        const fs::path made = Scratch_Folder() / "image";
        fs::create_directories(made);
        return made;
    }();
    const std::size_t split = std::min(input.find('\0'), input.size());
    std::ofstream(dir / gx::Project_File_Name(gx::ProjectFile::ParGen),
                  std::ios::binary | std::ios::trunc)
        << input.substr(0, split);
    std::ofstream(dir / gx::Project_File_Name(gx::ProjectFile::OPC_UA_Server),
                  std::ios::binary | std::ios::trunc)
        << input.substr(std::min(split + 1, input.size()));
    const auto image = gx::Compile_Device_Image(dir);
    if (!image)
        return;
    if (image->bank1.size() != gx::kParameterBlockSize ||
        image->bank2.size() > gx::kVariableAreaCapacity ||
        gx::Read_U32(image->bank1, gx::kChecksumOffset) !=
            gx::Parameter_Block_Checksum(image->bank1))
        std::abort();
    (void)gx::Describe_Device_Image(image->bank1, image->bank2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    Fill_Default_Texts_Once();
    if (size == 0)
        return 0;
    const std::string_view xml(reinterpret_cast<const char *>(data) + 1, size - 1);
    if (data[0] >= 5) {
        Registry_Document((data[0] - 5u) % gx::kProjectFileCount, xml);
        return 0;
    }
    switch (data[0]) {
    case 0:
        Parameters(xml);
        break;
    case 1:
        Variables(xml);
        break;
    case 2:
        Rule_Tables<gx::ModbusRTUMasterTables>(xml);
        break;
    case 3:
        Rule_Tables<gx::ModbusTCPMasterTables>(xml);
        break;
    default:
        Image(xml);
        break;
    }
    return 0;
}
