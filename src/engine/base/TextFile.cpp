/*
 * Finds the folder that assets are read from and loads single text files out of it. The folder is
 * worked out on first use, from paths around the running program and paths fixed at build time,
 * then kept in one static that Found and Load read through Root. SetRoot replaces it for all later
 * loads. Load checks the name before touching the disk and returns every refusal as a failed
 * Result that names the asset.
 */
#include "engine/base/TextFile.h"

#include <spdlog/fmt/fmt.h>

#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

namespace {

fs::path DefaultRoot() {
    const std::vector<fs::path> searched = TextFile::Searched();
    std::error_code ec;
    // A candidate that cannot be examined counts as no directory, so the search moves on to the
    // next.
    for (const fs::path& p : searched)
        if (fs::is_directory(p, ec)) return p;
    return searched.empty() ? fs::path{ISLANDS_ASSETS_DIR} : searched.front();
}

fs::path& RootStorage() {
    static fs::path root = DefaultRoot();
    return root;
}

}  // namespace

std::vector<fs::path> TextFile::Searched() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // The browser's files are packed at the path the build gave them.
    if (ec) return {fs::path{ISLANDS_ASSETS_DIR}};
    const fs::path dir = exe.parent_path();
    std::vector<fs::path> out = {dir / "assets",
                                 (dir / ".." / "share" / "islands" / "assets").lexically_normal(),
                                 fs::path{ISLANDS_INSTALLED_ASSETS_DIR}};
    // A program in its build tree, a test or a tool among them, reads the source tree's.
    const std::string build = fs::path{ISLANDS_BUILD_DIR}.lexically_normal().string();
    if (dir.lexically_normal().string().rfind(build, 0) == 0) out.emplace_back(ISLANDS_ASSETS_DIR);
    return out;
}

bool TextFile::Found() {
    std::error_code ec;
    return fs::is_regular_file(Root() / "lang" / "English.json", ec);
}

const fs::path& TextFile::Root() {
    return RootStorage();
}

void TextFile::SetRoot(fs::path root) {
    RootStorage() = root.empty() ? DefaultRoot() : std::move(root);
}

Result<TextFile> TextFile::Load(const std::string& relativePath) {
    auto fail = [&](const std::string& why) {
        return Result<TextFile>::Failure(fmt::format("asset {}: {}", relativePath, why));
    };
    const fs::path relative{relativePath};
    // The system call would stop at an embedded NUL and open a shorter name than the one checked
    // here.
    if (relativePath.empty() || relativePath.find('\0') != std::string::npos)
        return fail("not a file name");
    // Joining an absolute path to the root with / would discard the root altogether.
    if (relative.has_root_path())
        return fail("absolute; asset paths are relative to the assets folder");
    // Whole components are compared: "a..b.json" passes, while "lang/../x.json" is refused
    // although it would stay inside.
    for (const fs::path& part : relative)
        if (part == "..") return fail("leaves the assets folder");

    const fs::path full = Root() / relative;
    std::error_code ec;
    const fs::file_status status = fs::status(full, ec);
    if (!fs::exists(status)) return fail(fmt::format("not found in {}", Root().string()));
    if (!fs::is_regular_file(status)) return fail(fmt::format("{} is not a file", full.string()));

    std::ifstream in{full, std::ios::binary};
    if (!in) return fail(fmt::format("{} could not be opened", full.string()));
    std::string text{std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
    if (in.bad()) return fail(fmt::format("{} could not be read", full.string()));
    return Result<TextFile>::Success(TextFile{relativePath, std::move(text)});
}

}  // namespace engine
