/*
 * Ties reading, building and writing of the data sheet together. Write_EDS_File reads the checked
 * content, builds the whole text with Build_EDS_Text and writes it with Write_File_Atomic. It then
 * reports how many receive PDOs, transmit PDOs and SDO objects the file holds.
 * EDS_Nothing_To_Export only tests whether either source document exists. Local_EDS_Time supplies
 * the clock for the file's stamps.
 */
#include "canopen/eds_export.h"

#include "common/file_io.h"
#include "project/project_files.h"
#include "text/text_table.h"

#include <ctime>
#include <system_error>

namespace gx {

namespace {

constexpr int kTextHolds = 2440;
constexpr int kTextNothingToDescribe = 2223;
constexpr int kTextPdoCaption = 41;       // "Set PDO Access"
constexpr int kTextSdoServerCaption = 37; // "Set SDO Server"

} // namespace

Result<ExportReport> Write_EDS_File(const std::filesystem::path &conf_dir,
                                    const std::filesystem::path &target, const EdsTime &time) {
    Result<EdsContent> content = Read_EDS_Content(conf_dir);
    // A failed read returns before the target is touched.
    if (!content)
        return Failure{content.error()};
    if (Status written = Write_File_Atomic(target, Build_EDS_Text(*content, time)); !written)
        return Failure{written.error()};
    auto count = [](const auto &list) { return static_cast<long long>(list.size()); };
    return ExportReport{target, Text_Format(kTextHolds, {count(content->receive),
                                                         count(content->transmit),
                                                         count(content->objects)})};
}

std::optional<std::string> EDS_Nothing_To_Export(const std::filesystem::path &conf_dir) {
    for (const ProjectFile file : {ProjectFile::PDO_CANopen, ProjectFile::SDO_Server_CANopen}) {
        std::error_code error;
        // Either document being present is enough. A filesystem error counts as absent, since the
        // error code is not looked at.
        if (std::filesystem::exists(conf_dir / Project_File_Name(file), error))
            return std::nullopt;
    }
    return Fill_Words(Text(kTextNothingToDescribe),
                      {Text(kTextPdoCaption), Text(kTextSdoServerCaption)});
}

EdsTime Local_EDS_Time() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // tm_year counts years from 1900 and tm_mon months from 0, while EdsTime holds the calendar
    // year and a 1-based month.
    return {.year = local.tm_year + 1900,
            .month = local.tm_mon + 1,
            .day = local.tm_mday,
            .hour = local.tm_hour,
            .minute = local.tm_min};
}

} // namespace gx
