// Any bytes as the uploader's job file. A job that reads is run against loopback only: every
// device address that is an IPv4 address becomes 127.0.0.1, every operation writes one small
// scratch file, and a reply is awaited 1 ms once, so that a run stays short and sends nothing
// beyond this machine. Whatever the job's texts hold, the progress lines a program follows are
// the uploader's own: one "failed" line when the run fails, one "completed" line (the last) when
// it succeeds, never both.
#include "common/text_util.h"
#include "uploader/progress.h"
#include "uploader/uploader.h"
#include "fuzz_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path Scratch_Folder() {
    static const fs::path dir = [] {
        const fs::path made = Fuzz_Scratch_Folder("gx_fuzz_upload_job");
        std::ofstream(made / "image.bin", std::ios::binary) << std::string(64, '\x5A');
        return made;
    }();
    return dir;
}

// The uploader sends only to what reads as an IPv4 address (after trimming); any other text is
// refused before a socket opens.
void To_Loopback(std::string &address) {
    if (gx::boot::UdpSocket::Make_Peer(gx::Trim(address), 1))
        address = "127.0.0.1";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    const fs::path job_file = Scratch_Folder() / "Ethernet_Update.xml";
    std::ofstream(job_file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    auto job = gx::boot::Read_Upload_Job(job_file);
    if (!job)
        return 0;
    if (job->Operations.size() > 3)
        job->Operations.resize(3);
    To_Loopback(job->IP_Address_Dev);
    for (gx::boot::JobOperation &op : job->Operations) {
        To_Loopback(op.IP_Address);
        op.FileName = (Scratch_Folder() / "image.bin").string();
    }
    std::ostringstream out;
    const bool succeeded =
        gx::boot::Run_Upload_Job(*job, out, {.reply_timeout_ms = 1, .attempts = 1});

    std::istringstream lines(out.str());
    std::string line;
    int completed = 0;
    int failed = 0;
    bool completed_last = false;
    while (std::getline(lines, line)) {
        const auto event = gx::boot::Parse_Progress_Line(line);
        if (!event)
            continue;
        completed_last = event->kind == gx::boot::ProgressEvent::Kind::Completed;
        completed += completed_last ? 1 : 0;
        failed += event->kind == gx::boot::ProgressEvent::Kind::Failed ? 1 : 0;
    }
    if (succeeded ? (completed != 1 || failed != 0 || !completed_last)
                  : (completed != 0 || failed != 1))
        std::abort();
    return 0;
}
