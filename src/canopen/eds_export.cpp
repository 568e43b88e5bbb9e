#include "canopen/eds_export.h"

#include "common/file_io.h"

#include <ctime>

namespace gx {

Status Write_EDS_File(const std::filesystem::path &conf_dir, const std::filesystem::path &target,
                      const EdsTime &time) {
    Result<EdsContent> content = Read_EDS_Content(conf_dir);
    if (!content)
        return Failure{content.error()};
    return Write_File_Atomic(target, Build_EDS_Text(*content, time));
}

EdsTime Local_EDS_Time() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return {.year = local.tm_year + 1900,
            .month = local.tm_mon + 1,
            .day = local.tm_mday,
            .hour = local.tm_hour,
            .minute = local.tm_min};
}

} // namespace gx
