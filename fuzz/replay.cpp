// Runs a fuzz target without libFuzzer: every file of the folders named on
// the command line (or the files themselves), each once and in name order,
// handed to the target as libFuzzer hands over an input. The ordinary build
// links it in place of libFuzzer, so the suite replays every target's seeds
// and saved failures without a build of its own.
//
// usage: fuzz_<target> FOLDER_OR_FILE...
#include "isolatedhome.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
// Only some targets have one.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace {

std::vector<std::filesystem::path> inputsOf(const std::filesystem::path &path)
{
    if (!std::filesystem::is_directory(path))
        return {path};
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(path))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char **argv)
{
    IsolatedHome home;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER_OR_FILE...\n", argv[0]);
        return 2;
    }
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (!std::filesystem::exists(path)) {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return 1;
        }
        const std::vector<std::filesystem::path> inputs = inputsOf(path);
        for (const std::filesystem::path &input : inputs) {
            // A buffer of exactly the input's size, as libFuzzer gives, so
            // that the sanitizer build sees a read past its end.
            std::vector<uint8_t> data(std::filesystem::file_size(input));
            std::ifstream file(input, std::ios::binary);
            file.read(reinterpret_cast<char *>(data.data()), std::streamsize(data.size()));
            if (!file) {
                std::fprintf(stderr, "%s: cannot be read\n", input.c_str());
                return 1;
            }
            std::printf("%s\n", input.c_str());
            std::fflush(stdout);
            LLVMFuzzerTestOneInput(data.data(), data.size());
        }
        std::printf("%zu inputs of %s: no failure\n", inputs.size(), argv[i]);
    }
    return 0;
}
