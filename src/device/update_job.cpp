/*
 * Turns an update request into the uploader's XML job file, and first decides whether the update
 * can start at all. Make_Update_Job fills the job's paths from the firmware and configuration
 * folders, and Firmware_File picks the first existing place from Firmware_Places.
 * Check_Update_Can_Start then refuses a firmware file that is absent, not a regular file, empty or
 * too large, and a configuration never saved or whose bank pair fails Check_Bank_Pair.
 * Job_File_Text builds the document through Build_Job and Append_Operation, and
 * Compile_XML_Parameter_New_Boot writes it. Messages come from the text table by number, except
 * the command front's how-to, which is fixed English.
 */
#include "device/update_job.h"

#include "common/file_io.h"
#include "common/xml_doc.h"
#include "device/bank_record.h"
#include "device/device_image.h"
#include "project/project_files.h"
#include "text/text_table.h"

#include <pugixml.hpp>

#include <system_error>

namespace gx {

namespace {

// Ids of messages in the text table, read through Text and Text_Format.
constexpr int kTextFirmwareMissing = 1449;
constexpr int kTextFirmwareHowTo = 1450;
constexpr int kTextParametersNeverSaved = 1451;
constexpr int kTextFirmwareEmpty = 1480;
constexpr int kTextFirmwareTooLarge = 1481;
constexpr int kTextNothingWritten = 1482;
constexpr int kTextFirmwareNotAFile = 2469;
constexpr int kTextFirmwareNowhere = 1812;
constexpr int kTextFirmwareHowToPlaces = 1813;

// What to do about a firmware file that cannot be sent, in the words of who runs the update.
std::string Firmware_How_To(UpdateFront front, bool places) {
    // The command front gets literal wording naming --option 2, and the window front gets table
    // text; `places` picks the wording for several searched locations over the one for a single
    // path.
    if (front == UpdateFront::Command)
        return std::string(places ? "Put the firmware file in one of these places"
                                  : "Put the firmware file there") +
               ", or give --option 2 to send the configuration only.";
    return Text(places ? kTextFirmwareHowToPlaces : kTextFirmwareHowTo);
}

// Selects both the path and the device start address of one Operation.
enum class JobFile { Firmware, Bank1, Bank2 };

// Appends one Operation whose elements are always written in the same order, all as strings. Only
// the firmware operation gets bank type 1 and Write_CSS 1. `go_to_app_after` is passed true only
// for the last operation of a job.
void Append_Operation(pugi::xml_node operations, const UpdateJob &job, JobFile file,
                      bool go_to_app_after) {
    pugi::xml_node op = operations.append_child("Operation");
    const bool firmware = file == JobFile::Firmware;
    const std::filesystem::path &path = firmware                 ? job.firmware_file
                                        : file == JobFile::Bank1 ? job.bank1_file
                                                                 : job.bank2_file;
    const std::string_view start = firmware                 ? kFirmwareStartAddress
                                   : file == JobFile::Bank1 ? kBank1StartAddress
                                                            : kBank2StartAddress;
    Append_Text_Element(op, "Ope_Protection_Enabled", "");
    Append_Text_Element(op, "Ope_GoToBoot_Before", "0");
    Append_Text_Element(op, "Ope_GoToApp_Before", "0");
    Append_Text_Element(op, "Ope_IP_Address", "");
    Append_Text_Element(op, "Ope_Port", job.boot_port);
    Append_Text_Element(op, "Ope_Port_Sec", job.boot_port_sec);
    Append_Text_Element(op, "Ope_Erase_Memory", "0");
    Append_Text_Element(op, "Ope_FileName", Path_Text(path));
    Append_Text_Element(op, "Ope_Start_Address", start);
    Append_Text_Element(op, "Ope_Memory_Type", "0");
    Append_Text_Element(op, "Ope_Bank_Type", firmware ? "1" : "2");
    Append_Text_Element(op, "Ope_Read_Back", job.read_back ? "1" : "0");
    Append_Text_Element(op, "Ope_Write_CSS", firmware ? "1" : "0");
    Append_Text_Element(op, "Ope_Address_CSS", "0x07A00");
    Append_Text_Element(op, "Ope_Command_CSS", "0x02");
    Append_Text_Element(op, "Ope_Write_Internal_Data", "0");
    Append_Text_Element(op, "Ope_WID_Address", "0x07810");
    Append_Text_Element(op, "Ope_WID_Command", "0x02");
    Append_Text_Element(op, "Ope_WID_Data", "0x00, 0x00, 0x00, 0x01");
    Append_Text_Element(op, "Ope_GoToApp_After", go_to_app_after ? "1" : "0");
}

// The header repeats the device address and both boot ports from the job; the Operations list
// follows the option.
void Build_Job(pugi::xml_document &doc, const UpdateJob &job) {
    pugi::xml_node root = doc.append_child("Ethernet_Update");
    Append_Text_Element(root, "Version", "1000");
    Append_Text_Element(root, "Title", "Nolvexnet - SWGX114 Ethernet Update");
    Append_Text_Element(root, "IP_Address_Dev", job.device_address);
    Append_Text_Element(root, "Application_Port", "10000");
    Append_Text_Element(root, "Boot_Port", job.boot_port);
    Append_Text_Element(root, "Boot_Port_Sec", job.boot_port_sec);
    Append_Text_Element(root, "Address_Protection", "0x07800");
    Append_Text_Element(root.append_child("Protections"), "Protection", "0x3C5");
    pugi::xml_node operations = root.append_child("Operations");
    // An index outside the list writes what the first entry writes.
    const int option = job.option >= 0 && job.option <= 2 ? job.option : 0;
    // Option 1 gives a single firmware operation that goes to the application after it. Option 2
    // gives Bank1 then Bank2, with only Bank2 going to the application. Option 0 gives all three,
    // with only Bank2 going to the application.
    if (option == 0 || option == 1)
        Append_Operation(operations, job, JobFile::Firmware, option == 1);
    if (option == 0 || option == 2) {
        Append_Operation(operations, job, JobFile::Bank1, false);
        Append_Operation(operations, job, JobFile::Bank2, true);
    }
}

} // namespace

// `firmware_places` stays empty and the boot ports keep their defaults. `firmware_file` is the
// workspace's MASTER path, not the result of Firmware_File, so a caller that searches the
// installed folders must set both fields.
UpdateJob Make_Update_Job(const std::filesystem::path &master_dir,
                          const std::filesystem::path &conf_dir, const std::string &address,
                          int option, bool read_back) {
    UpdateJob job;
    job.device_address = address;
    job.option = option;
    job.read_back = read_back;
    job.firmware_file = master_dir / kFirmwareFileName;
    job.bank1_file = conf_dir / kBinFolder / kBank1FileName;
    job.bank2_file = conf_dir / kBinFolder / kBank2FileName;
    return job;
}

std::filesystem::path Uploader_Program(const std::filesystem::path &work_dir,
                                       const InstallLayout &installed) {
    return Workspace_Or_Installed(work_dir / kUploaderFileName, installed.uploader_dir);
}

// The workspace path is always first, so a workspace copy wins over every installed copy, and the
// list is never empty.
std::vector<std::filesystem::path> Firmware_Places(const std::filesystem::path &master_dir,
                                                   const InstallLayout &installed) {
    std::vector<std::filesystem::path> places{master_dir / kFirmwareFileName};
    for (const std::filesystem::path &dir : installed.Firmware_Dirs())
        places.push_back(dir / kFirmwareFileName);
    return places;
}

// An error while checking a place counts as "not there" and the search moves on. The fallback is
// the workspace path, so Check_Update_Can_Start then reports that path as missing.
std::filesystem::path Firmware_File(const std::filesystem::path &master_dir,
                                    const InstallLayout &installed) {
    const std::vector<std::filesystem::path> places = Firmware_Places(master_dir, installed);
    std::error_code ec;
    for (const std::filesystem::path &place : places)
        if (std::filesystem::is_regular_file(place, ec))
            return place;
    return places.front();
}

// True for options 0 and 1 and for any index outside 0..2, for example 7; Writes_Configuration is
// false only for 1. Both agree with Build_Job, which writes option 0's operations for such an
// index.
bool Writes_Firmware(const UpdateJob &job) {
    return job.option != static_cast<int>(UpdateOption::Configuration);
}

bool Writes_Configuration(const UpdateJob &job) {
    return job.option != static_cast<int>(UpdateOption::Firmware);
}

std::optional<CheckFailure> Check_Update_Can_Start(const UpdateJob &job,
                                                   const std::filesystem::path &par_gen_file,
                                                   UpdateFront front) {
    // A single error code serves every filesystem query below; a failed query never throws.
    std::error_code error;
    if (Writes_Firmware(job)) {
        // Missing is only what is not there: a folder, a pipe or a link to a device is there,
        // and is no firmware the device can be sent.
        const std::filesystem::file_status status =
            std::filesystem::status(job.firmware_file, error);
        if (!std::filesystem::is_regular_file(status)) {
            // When status cannot be read, the type is none, so it is treated as missing rather
            // than as "not a file".
            const bool missing = status.type() == std::filesystem::file_type::not_found ||
                                 status.type() == std::filesystem::file_type::none;
            // Only a missing file searched in several places lists every place with the plural
            // how-to. A single place, or an existing entry that is not a regular file, gets the
            // message that names `firmware_file` alone.
            if (missing && job.firmware_places.size() > 1) {
                std::string message = Text(kTextFirmwareNowhere);
                for (const std::filesystem::path &place : job.firmware_places)
                    message += "\n" + Path_Text(place);
                return Document_Failure(message + "\n" + Firmware_How_To(front, true));
            }
            return Document_Failure(Text(missing ? kTextFirmwareMissing : kTextFirmwareNotAFile) +
                                    Path_Text(job.firmware_file) + "\n" +
                                    Firmware_How_To(front, false));
        }
        // The device stores what it is sent over its whole firmware area: an empty file would
        // wipe it, one larger than the area is no firmware of this model.
        const std::uintmax_t size = std::filesystem::file_size(job.firmware_file, error);
        // The size is judged only when file_size succeeded. A size of 0 gives the "empty" text; a
        // size over kFirmwareAreaCapacity gives the "too large" text with that capacity formatted
        // in.
        if (!error && (size == 0 || size > kFirmwareAreaCapacity)) {
            const std::string refusal =
                size == 0 ? Text(kTextFirmwareEmpty)
                          : Text_Format(kTextFirmwareTooLarge,
                                        {static_cast<long long>(kFirmwareAreaCapacity)});
            return Document_Failure(refusal + Path_Text(job.firmware_file) + "\n" +
                                    Firmware_How_To(front, false) + "\n" +
                                    Text(kTextNothingWritten));
        }
    }
    if (Writes_Configuration(job)) {
        // A failed status check also counts as never saved. This failure carries the text id in
        // `text` as well as the message, unlike the Document_Failure results.
        if (!std::filesystem::is_regular_file(par_gen_file, error))
            return CheckFailure{.text = kTextParametersNeverSaved,
                                .message = Text(kTextParametersNeverSaved)};
        // Two bank files an interrupted compile left torn are not one image.
        if (Status pair = Check_Bank_Pair(job.bank1_file.parent_path()); !pair)
            return Document_Failure(pair.error());
    }
    return std::nullopt;
}

std::string Job_File_Text(const UpdateJob &job) {
    // A fresh document on each call, so repeated calls never append to an earlier job.
    pugi::xml_document doc;
    Build_Job(doc, job);
    return Xml_To_String(doc);
}

Status Compile_XML_Parameter_New_Boot(const UpdateJob &job, const std::filesystem::path &path) {
    // The uploader reads it at once and it is removed after the update: no wait for the disk.
    return Write_Transient_File_Atomic(path, Job_File_Text(job));
}

} // namespace gx
