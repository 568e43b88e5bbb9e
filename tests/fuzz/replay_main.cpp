// Replays inputs through one fuzz target without libFuzzer: every file named, and every file
// of every folder named (in name order), goes once through the target's entry point. Built with
// the normal compiler, so that the seed corpus and the findings kept beside it guard the
// readers in every test run, not only while someone fuzzes. A broken invariant aborts as it
// does under the fuzzer; the input that did it is named first.
#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// The input being replayed, for the signal handler.
std::string g_current;

void Name_Input_And_Die(int signal) {
    constexpr char kPrefix[] = "replay: this input failed: ";
    (void)!::write(STDERR_FILENO, kPrefix, sizeof kPrefix - 1);
    (void)!::write(STDERR_FILENO, g_current.data(), g_current.size());
    (void)!::write(STDERR_FILENO, "\n", 1);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

bool Read(const fs::path &file, std::vector<std::uint8_t> &bytes) {
    std::FILE *in = std::fopen(file.c_str(), "rb");
    if (in == nullptr)
        return false;
    std::uint8_t buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    const bool read = std::ferror(in) == 0;
    std::fclose(in);
    return read;
}

// The files `argument` names: itself, or the regular files in the folder, sorted.
bool Collect(const fs::path &argument, std::vector<fs::path> &files) {
    std::error_code ec;
    if (fs::is_regular_file(argument, ec)) {
        files.push_back(argument);
        return true;
    }
    if (!fs::is_directory(argument, ec))
        return false;
    std::vector<fs::path> found;
    for (const fs::directory_entry &entry : fs::directory_iterator(argument, ec))
        if (entry.is_regular_file(ec))
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
    return !ec;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE-OR-FOLDER...\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        if (!Collect(argv[i], files)) {
            std::fprintf(stderr, "replay: %s is neither a file nor a folder that can be read\n",
                         argv[i]);
            return 1;
        }
    }
    // An empty corpus would make a test that guards nothing.
    if (files.empty()) {
        std::fprintf(stderr, "replay: no input in the folders given\n");
        return 1;
    }
    for (const int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, Name_Input_And_Die);
    for (const fs::path &file : files) {
        g_current = file.string();
        std::vector<std::uint8_t> bytes;
        if (!Read(file, bytes)) {
            std::fprintf(stderr, "replay: %s cannot be read\n", g_current.c_str());
            return 1;
        }
        // A block of exactly the input's size (never null), as libFuzzer hands it, so that a
        // sanitizer sees a read past its end.
        const std::unique_ptr<std::uint8_t[]> input(new std::uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), input.get());
        LLVMFuzzerTestOneInput(input.get(), bytes.size());
    }
    std::printf("replayed %zu inputs\n", files.size());
    return 0;
}
