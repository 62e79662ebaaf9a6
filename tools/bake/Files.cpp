#include <fstream>
#include <system_error>

#include "tools/bake/Bake.h"

namespace bake {

bool MakeFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = folder.string() + ": cannot create the folder (" + ec.message() + ")";
        return false;
    }
    return true;
}

bool WriteBytes(const std::filesystem::path& file, const std::string& bytes, std::string& error) {
    if (!MakeFolder(file.parent_path(), error)) return false;
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            error = temp.string() + ": cannot write the file";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = file.string() + ": cannot replace the file (" + ec.message() + ")";
        return false;
    }
    return true;
}

}  // namespace bake
