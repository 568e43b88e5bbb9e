#include "device/image_check.h"

#include "opcua/variable_document.h"
#include "opcua/variable_table.h"
#include "project/project_files.h"

namespace gx {

Status Check_Variable_Document(const std::filesystem::path &conf_dir) {
    const OpcUaLoadResult loaded = Load_OPC_UA_Variables(conf_dir / kProjectFileNames[1]);
    if (loaded.unreadable)
        return Status::Ok(); // the compiler reports an unreadable document itself
    return Controllo_dati(loaded.table);
}

} // namespace gx
