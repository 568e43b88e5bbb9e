// Reading the two documents the device image is compiled from, through the readers of the
// parameter and variable subsystems (raw values: the compiler has fall-backs of its own).
#include "device/device_image.h"

#include "project/project_files.h"
#include "opcua/variable_document.h"
#include "params/par_gen_document.h"
#include "text/text_table.h"

#include <memory>

namespace gx {

namespace {

constexpr int kTextDocumentUnreadable = 1240;

} // namespace

ImageSource Read_Image_Source(const std::filesystem::path &conf_dir) {
    ImageSource source;
    const std::filesystem::path par_gen = conf_dir / kProjectFileNames[0];
    const std::filesystem::path variables = conf_dir / kProjectFileNames[1];

    auto values = std::make_shared<ParGenValues>(Read_ParGen_Values(par_gen));
    if (values->source == ParGenSource::Unreadable) {
        source.error = Text(kTextDocumentUnreadable) + "\n" + values->error;
        return source;
    }
    source.has_params = values->source == ParGenSource::Loaded;
    source.param = [values](std::string_view key) { return values->value(key); };

    auto rows = Read_OPC_UA_Document_Rows(variables, OpcUaRootLookup::By_Name);
    if (!rows) {
        source.error = Text(kTextDocumentUnreadable) + "\n" + rows.error();
        return source;
    }
    source.rows.reserve(rows->size());
    for (OpcUaDocumentRow &row : *rows) {
        source.rows.push_back({std::move(row.Enable), std::move(row.Type), std::move(row.Position),
                               std::move(row.Length), std::move(row.Name),
                               std::move(row.ReadWrite)});
    }
    return source;
}

} // namespace gx
