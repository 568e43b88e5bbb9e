#include "cli/commands.h"

#include "common/file_io.h"
#include "opcua/variable_document.h"
#include "opcua/variable_table.h"
#include "params/par_gen_check.h"
#include "params/par_gen_document.h"
#include "project/project_files.h"
#include "tables/modbus_master.h"

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>

namespace gx::cli {

namespace {

namespace fs = std::filesystem;

// Loads one document as its editor does and runs the editor's check: the message the editor's
// error dialog would show, or success.
using DocumentCheck = std::function<Status(const fs::path &)>;

Status Check_ParGen(const fs::path &path) {
    Result<ParameterSet> set = Read_ParGen(path);
    if (!set)
        return Failure{set.error()};
    if (std::optional<ParamFailure> failure = Controllo_Dati(*set))
        return Failure{Failure_Message(*failure)};
    return Status::Ok();
}

Status Check_OPC_UA_Server(const fs::path &path) {
    const OpcUaLoadResult loaded = Load_OPC_UA_Variables(path);
    if (loaded.unreadable)
        return Failure{loaded.error};
    return Controllo_dati(loaded.table);
}

// Any rule-table editor: its core class loads and checks.
template <typename Tables> Status Check_Rule_Table(const fs::path &path) {
    Tables tables;
    return Check_Rule_Document(tables, path);
}

// The documents that have an editor with a check: add a row when an editor joins.
const std::map<ProjectFile, DocumentCheck> &Document_Checks() {
    static const std::map<ProjectFile, DocumentCheck> checks = {
        {ProjectFile::ParGen, Check_ParGen},
        {ProjectFile::OPC_UA_Server, Check_OPC_UA_Server},
        {ProjectFile::ModbusM_SetAccess, Check_Rule_Table<ModbusRTUMasterTables>},
        {ProjectFile::ModbusTCPM_SetAccess, Check_Rule_Table<ModbusTCPMasterTables>},
    };
    return checks;
}

} // namespace

int Check(const std::vector<std::string> &args, Io io) {
    if (args.size() != 1) {
        io.err << "usage: gx114 check DIR\n";
        return kExitUsage;
    }
    if (const auto problem = Folder_Problem(args[0])) {
        io.err << "gx114 check: " << *problem << '\n';
        return kExitFailure;
    }
    const fs::path dir = Path_From_Utf8(args[0]);
    int exit_code = 0;
    for (std::size_t i = 0; i < kProjectFileCount; ++i) {
        const auto found = Document_Checks().find(static_cast<ProjectFile>(i));
        if (found == Document_Checks().end())
            continue;
        const std::string name(kProjectFileNames[i]);
        const fs::path path = dir / name;
        // A missing document means its editor's defaults; one that exists but cannot be read
        // is a failure, never skipped.
        const auto present = Read_File_If_Present(path);
        if (present && !*present)
            continue;
        const Status status = present ? found->second(path) : Status(Failure{present.error()});
        if (status.ok()) {
            io.out << name << ": OK\n";
            continue;
        }
        io.out << name << ": " << status.error() << '\n';
        exit_code = 1;
    }
    return exit_code;
}

} // namespace gx::cli
