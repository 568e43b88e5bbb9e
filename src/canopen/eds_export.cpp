#include "canopen/eds_export.h"

#include "common/file_io.h"

#include "text/text_table.h"

#include <ctime>

namespace gx {

namespace {

constexpr int kTextHolds = 2440;

} // namespace

Result<ExportReport> Write_EDS_File(const std::filesystem::path &conf_dir,
                                    const std::filesystem::path &target, const EdsTime &time) {
    Result<EdsContent> content = Read_EDS_Content(conf_dir);
    if (!content)
        return Failure{content.error()};
    if (Status written = Write_File_Atomic(target, Build_EDS_Text(*content, time)); !written)
        return Failure{written.error()};
    auto count = [](const auto &list) { return static_cast<long long>(list.size()); };
    return ExportReport{target, Text_Format(kTextHolds, {count(content->receive),
                                                         count(content->transmit),
                                                         count(content->objects)})};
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
