#pragma once

#include "uploader/protocol.h"
#include "uploader/update_reason.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace gx::boot {

// One operation of the job file, as written (texts; numbers are read when used).
struct JobOperation {
    std::string Protection_Enabled, GoToBoot_Before, GoToApp_Before, IP_Address, Port, Port_Sec,
        Erase_Memory, FileName, Start_Address, Memory_Type, Bank_Type, Read_Back, Write_CSS,
        Address_CSS, Command_CSS, Write_Internal_Data, WID_Address, WID_Command, WID_Data,
        GoToApp_After;
};

// The uploader's job file Ethernet_Update.xml.
struct UploadJob {
    std::string Version, Title, IP_Address_Dev, Application_Port, Boot_Port, Boot_Port_Sec,
        Address_Protection;
    std::vector<std::string> Protections;
    std::vector<JobOperation> Operations;
};

// The job, or why it cannot be run.
ReasonResult<UploadJob> Read_Upload_Job(const std::filesystem::path &path);

// Performs every operation of the job in order and tells what it does on `out`. Returns true
// only when every operation succeeded; the first failure ends the run.
bool Run_Upload_Job(const UploadJob &job, std::ostream &out, const LinkTiming &timing = {});

} // namespace gx::boot
