// Runs the fuzz entry point over the seed files of the folders given, each file whole and cut
// short at a few places (truncated files are the commonest damage), so the checks of the fuzz
// target run in every build.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void run(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    int files = 0;
    for (int a = 1; a < argc; ++a) {
        std::vector<fs::path> paths;
        for (const auto& entry : fs::directory_iterator(argv[a]))
            if (entry.is_regular_file()) paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end());
        for (const auto& p : paths) {
            std::ifstream in(p, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
            run(bytes);
            for (size_t cut : {bytes.size() / 3, bytes.size() / 2, bytes.size() - 1})
                if (cut < bytes.size()) run(bytes.substr(0, cut));
            ++files;
        }
    }
    if (files == 0) {
        std::fprintf(stderr, "no seed files found\n");
        return 1;
    }
    std::printf("%d seed files passed\n", files);
    return 0;
}
