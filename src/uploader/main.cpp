// Ethernet_Update: performs the update job Ethernet_Update.xml found beside the program (or
// the job file named as its only argument) and exits 0 only when every operation succeeded.
// Its usage (--help, --version) is the table Uploader_Usage of cli/usage.h.
#include "common/file_io.h"
#include "uploader/progress.h"
#include "uploader/uploader.h"
#include "usage/usage.h"

#include <filesystem>
#include <iostream>
#include <system_error>

int main(int argc, char **argv) {
    namespace fs = std::filesystem;
    fs::path job_path;
    if (argc == 2) {
        if (const auto code = gx::usage::Help_Or_Version(argv[1], gx::usage::Uploader_Usage,
                                                         std::cout, std::cerr))
            return *code;
        job_path = gx::Path_From_Utf8(argv[1]);
    } else if (argc == 1) {
        std::error_code ec;
        const fs::path self = fs::read_symlink("/proc/self/exe", ec);
        job_path =
            (ec ? fs::absolute(argv[0]).parent_path() : self.parent_path()) / "Ethernet_Update.xml";
    } else {
        gx::usage::Print_Synopsis(gx::usage::Uploader_Usage(), std::cerr);
        return 2;
    }
    const auto job = gx::boot::Read_Upload_Job(job_path);
    if (!job) {
        std::cout << "Update FAILED: " << gx::Path_Text(job_path) << ": "
                  << gx::boot::English_Reason(job.reason()) << '\n';
        gx::boot::Report_Reason(std::cout, job.reason());
        gx::boot::Report_Failed(std::cout, 0, 0, job.reason());
        return 1;
    }
    return gx::boot::Run_Upload_Job(*job, std::cout) ? 0 : 1;
}
