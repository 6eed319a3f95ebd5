#include "Services/JSONService/JSONService.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/Core/Application.h"

namespace fs = std::filesystem;

bool JSONService::IsPlainKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyBytes) return false;
    if (key.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    return key.find("..") == std::string_view::npos;
}

fs::path JSONService::FileOf(const std::string& key) {
    if (!IsPlainKey(key))
        throw fs::filesystem_error("JSONService: the key is not a plain file name", fs::path(key),
                                   std::make_error_code(std::errc::invalid_argument));
    return Application::persistentDataPath() / (key + ".json");
}

void JSONService::WriteFile(const fs::path& path, const std::string& text) {
    // A sibling temporary file renamed over the target, so a failed write leaves the old file.
    static std::atomic<unsigned> counter{0};
    const fs::path tmp = path.string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                         std::to_string(counter.fetch_add(1));
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            const int error = errno;
            out.close();
            std::error_code ignored;
            fs::remove(tmp, ignored);
            throw fs::filesystem_error(
                "JSONService: cannot write", path,
                std::error_code(error ? error : EIO, std::generic_category()));
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        throw fs::filesystem_error("JSONService: cannot write", path, ec);
    }
}

bool JSONService::ReadFile(const fs::path& path, std::string& text) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return false;
    if (ec) throw fs::filesystem_error("JSONService: cannot read", path, ec);
    // Only plain files: opening a pipe or a device could block the frame for good.
    if (status.type() != fs::file_type::regular)
        throw fs::filesystem_error("JSONService: cannot read", path,
                                   std::make_error_code(status.type() == fs::file_type::directory
                                                            ? std::errc::is_a_directory
                                                            : std::errc::operation_not_supported));
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    if (in) content << in.rdbuf();
    if (!in || in.bad())
        throw fs::filesystem_error("JSONService: cannot read", path,
                                   std::make_error_code(std::errc::io_error));
    text = content.str();
    return true;
}
