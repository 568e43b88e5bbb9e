#pragma once

#include "common/result.h"
#include "project/export_report.h"

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gx {

class ProjectContext;

// One object of the EDE export.
struct TBACnet_EDE_Obj {
    std::string Keyname;
    std::string DevObjInstance;
    std::string ObjectName;
    std::string ObjectType;
    std::string ObjectInstance;
    std::string Description;
    std::string UnitCode;
    bool Settable = false; // a "BACnet in Write" object: clients write its value
};

// What an export keeps for the rest of the run: the device instance, which a later
// parameter document without the key leaves as it was.
struct EdeExportState {
    std::string device_instance;
};

// The objects the gateway offers as a BACnet server: every row of the saved server document
// (read rows, then write rows), numbered per object type in document order. Fails when the
// document exists but cannot be read.
Result<std::vector<TBACnet_EDE_Obj>> Build_EDE_Objects(const ProjectContext &context,
                                                       EdeExportState &state);

// The EDE file of the objects: the header lines, the column definitions and one line per
// object in the EDE 2.x column layout, lines ending in CR LF. `local_time` is the time stamp.
std::string EDE_File_Text(const std::vector<TBACnet_EDE_Obj> &objects, const std::string &conf_name,
                          const std::tm &local_time);

// The whole export: objects of the configuration folder, written whole to `target`
// (replacing it), and what the file holds. Refused, writing nothing, when there is no object or
// no device instance (parameters never saved).
Result<ExportReport> Export_EDE_File(const std::filesystem::path &conf_dir,
                                     const std::string &conf_name,
                                     const std::filesystem::path &target, EdeExportState &state,
                                     const std::tm &local_time);

// The refusal of an export of the configuration in `conf_dir` that would find no object (the
// message of Export_EDE_File), told before a file is chosen; nothing when there are objects or
// their document cannot be read (the export then says why).
std::optional<std::string> EDE_Nothing_To_Export(const std::filesystem::path &conf_dir);

// The file a chosen save path names: ".csv" appended unless it already ends so (any case).
std::filesystem::path EDE_Target_Path(const std::filesystem::path &chosen);

// The local time now, for the time stamp.
std::tm Local_Time_Now();

} // namespace gx
