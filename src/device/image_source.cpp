// Reading the two documents the device image is compiled from, through the readers of the
// parameter and variable subsystems (raw values: the compiler has fall-backs of its own).
#include "device/device_image.h"

#include "opcua/variable_document.h"
#include "params/par_gen_document.h"
#include "project/project_files.h"
#include "text/text_table.h"

#include <memory>

namespace gx {

namespace {

constexpr int kTextDocumentUnreadable = 1240;

} // namespace

ImageSource Read_Image_Source(const std::filesystem::path &conf_dir) {
    return Read_Image_Source(
        conf_dir, Read_OPC_UA_Row_Views(conf_dir / Project_File_Name(ProjectFile::OPC_UA_Server)));
}

ImageSource Read_Image_Source(const std::filesystem::path &conf_dir,
                              Result<OpcUaRowViews> variables) {
    ImageSource source;
    auto values = std::make_shared<ParGenValues>(
        Read_ParGen_Values(conf_dir / Project_File_Name(ProjectFile::ParGen)));
    if (values->source == ParGenSource::Unreadable) {
        source.error = Text(kTextDocumentUnreadable) + "\n" + values->error;
        return source;
    }
    source.has_params = values->source == ParGenSource::Loaded;
    source.param = [values](std::string_view key) { return values->value(key); };

    if (!variables) {
        source.error = Text(kTextDocumentUnreadable) + "\n" + variables.error();
        return source;
    }
    source.rows = std::move(variables->Rows_By_Name());
    source.row_texts = std::move(variables->document);
    return source;
}

} // namespace gx
