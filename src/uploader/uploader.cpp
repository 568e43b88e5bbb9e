#include "uploader/uploader.h"

#include "common/file_io.h"
#include "common/lenient_int.h"
#include "common/text_util.h"
#include "common/xml_doc.h"
#include "uploader/progress.h"
#include "project/model_profile.h"
#include "uploader/protocol.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>
#include <sstream>

namespace gx::boot {

namespace {

std::string Text_Of(pugi::xml_node parent, std::string_view name) {
    return Child_Text(parent, name).value_or("");
}

std::string Hex(std::uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%05X", static_cast<unsigned>(value));
    return buffer;
}

// A number of the job file ("2008", "0x07000"); nothing when the text is not one.
std::optional<std::uint32_t> Number(const std::string &text) {
    std::int32_t value = 0;
    if (!Try_Lenient_Int(text, value) || value < 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::optional<std::uint16_t> Port(const std::string &text) {
    const auto value = Number(text);
    if (!value || *value == 0 || *value > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

// The session of one operation, and whether a request of it changed the device's memory, or
// may have (sent, and its reply never came).
struct UploadSession {
    Session session;
    bool wrote = false;
};

bool Changes_Memory(std::uint8_t command) {
    return command == Erase || command == End || command == Device_Command;
}

// Talks to the device: each request is sent until its reply arrives (Link), and a refusal is
// a failure.
class DeviceLink {
public:
    DeviceLink(UdpSocket &socket, UdpSocket::Peer peer, UploadSession &session,
               const LinkTiming &timing)
        : m_link(socket, peer, session.session, timing), m_session(session) {}

    // The reply, or a failure saying why there is none (silence or a refusal).
    Result<Packet> Request(std::uint8_t command, std::uint32_t address, std::string data = {}) {
        const Exchange exchange = m_link.Request(command, address, std::move(data));
        m_repeats += exchange.unanswered;
        if (exchange.send_failed)
            return Failure{"cannot send to " + m_link.Where()};
        if (!exchange.reply) {
            // Unanswered: it may have been performed all the same.
            m_session.wrote = m_session.wrote || Changes_Memory(command);
            return Failure{"the device at " + m_link.Where() + " does not answer (" +
                           Command_Name(command) + " request)"};
        }
        const Packet &reply = *exchange.reply;
        // A refusal changes nothing; a request performed does.
        m_session.wrote = m_session.wrote || (Changes_Memory(command) && reply.status == Ok);
        if (reply.status == Busy)
            return Failure{"device busy: the device at " + m_link.Where() +
                           " is serving another update; try again when it has ended"};
        if (reply.status != Ok)
            return Failure{std::string("the device refused the ") + Command_Name(command) +
                           " request at " + Hex(address) + ": " + Status_Text(reply.status)};
        return reply;
    }

    // Tells the device the session is over (used after a failure).
    void Abandon() { m_link.Abandon(); }

    int Repeats() const { return m_repeats; }
    const UdpSocket::Peer &Peer() const { return m_link.Peer(); }

private:
    Link m_link;
    UploadSession &m_session;
    int m_repeats = 0;
};

struct Progress {
    std::ostream &out;
    std::size_t total;
    int shown = -1;
    void (*report)(std::ostream &, std::size_t, std::size_t) = nullptr; // the progress line
    void Update(std::size_t done, const char *what) {
        if (report != nullptr)
            report(out, done, total);
        const int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
        if (percent / 10 == shown / 10 && percent != 100)
            return;
        if (percent == shown)
            return;
        shown = percent;
        out << "  " << what << ' ' << percent << "%\n" << std::flush;
    }
};

// The model code the job is for: the word after "SW" in the job's title ("... SWGX114 ..."),
// else the model this uploader was built for.
std::string Job_Model(const UploadJob &job) {
    std::stringstream words(job.Title);
    std::string word;
    while (words >> word) {
        if (word.size() > 2 && word.starts_with("SW"))
            return word.substr(2);
    }
    return std::string(kModelProfile.sw_code.substr(2));
}

// The device's identity text as one printable line: it is printed among the progress lines,
// where a line end or another control character of its own could make a line that passes for
// one of the uploader's.
std::string Identity_Line(std::string_view text) {
    std::string line(text);
    for (char &c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            c = ' ';
    }
    return line;
}

// Everything after the hello: protection, erase, the image, read-back, commands, start.
Status Transfer(const UploadJob &job, const JobOperation &op, std::uint32_t start,
                const std::string &image, DeviceLink &link, bool &application_started,
                std::ostream &out) {
    if (op.Protection_Enabled == "1") {
        const auto protect_at = Number(job.Address_Protection);
        for (const std::string &code_text : job.Protections) {
            const auto code = Number(code_text);
            if (!protect_at || !code)
                return Failure{"the protection address or code of the job is not a number"};
            std::string data;
            Append_U32(data, *code);
            if (auto reply = link.Request(Unlock, *protect_at, data); !reply)
                return Failure{reply.error()};
        }
    }
    if (op.Erase_Memory == "1") {
        std::string data;
        Append_U32(data, static_cast<std::uint32_t>(image.size()));
        out << "  erasing\n";
        if (auto reply = link.Request(Erase, start, data); !reply)
            return Failure{reply.error()};
    }

    std::string length;
    Append_U32(length, static_cast<std::uint32_t>(image.size()));
    if (auto reply = link.Request(Begin, start, length); !reply)
        return Failure{reply.error()};
    Progress writing{out, image.size(), -1, Report_Sent};
    for (std::size_t offset = 0; offset < image.size(); offset += kMaxData) {
        const std::string chunk = image.substr(offset, kMaxData);
        if (auto reply = link.Request(Write, start + static_cast<std::uint32_t>(offset), chunk);
            !reply)
            return Failure{reply.error()};
        writing.Update(offset + chunk.size(), "written");
    }
    std::string end = length;
    Append_U32(end, Crc32(image));
    auto stored = link.Request(End, start, end);
    if (!stored)
        return Failure{stored.error()};
    // The device answers with the length and CRC-32 of what it now holds at the address.
    if (stored->data != end)
        return Failure{"the device does not confirm that it holds the image at " + Hex(start)};

    if (op.Read_Back == "1") {
        Progress reading{out, image.size(), -1, Report_Verified};
        for (std::size_t offset = 0; offset < image.size(); offset += kMaxData) {
            const std::size_t size = std::min(kMaxData, image.size() - offset);
            std::string count;
            Append_U16(count, static_cast<std::uint32_t>(size));
            const std::uint32_t at = start + static_cast<std::uint32_t>(offset);
            auto reply = link.Request(Read, at, count);
            if (!reply)
                return Failure{reply.error()};
            if (reply->data != image.substr(offset, size))
                return Failure{"read back: the device holds different bytes at " + Hex(at)};
            reading.Update(offset + size, "read back and compared");
        }
        out << "  read back: the device holds exactly the file\n";
    }

    auto command_bytes = [](const std::string &text) {
        std::string bytes;
        std::stringstream list(text);
        std::string item;
        while (std::getline(list, item, ','))
            if (const auto value = Number(Trim(item)))
                bytes.push_back(static_cast<char>(*value & 0xFF));
        return bytes;
    };
    if (op.Write_CSS == "1") {
        const auto at = Number(op.Address_CSS);
        if (!at)
            return Failure{"the checksum command address is not a number"};
        if (auto reply = link.Request(Device_Command, *at, command_bytes(op.Command_CSS)); !reply)
            return Failure{reply.error()};
        out << "  checksum of the firmware stored\n";
    }
    if (op.Write_Internal_Data == "1") {
        const auto at = Number(op.WID_Address);
        if (!at)
            return Failure{"the internal data address is not a number"};
        const std::string bytes = command_bytes(op.WID_Command) + command_bytes(op.WID_Data);
        if (auto reply = link.Request(Device_Command, *at, bytes); !reply)
            return Failure{reply.error()};
        out << "  internal data written\n";
    }
    if (op.GoToApp_After == "1") {
        // Starting the application ends the session on the device.
        application_started = true;
        if (auto reply = link.Request(Start_App, 0); !reply)
            return Failure{reply.error()};
        out << "  the device starts its application\n";
    }
    return Status::Ok();
}

// `wrote` is set when the operation sent anything that changes the device's memory.
Status Run_Operation(const UploadJob &job, const JobOperation &op, std::ostream &out,
                     const LinkTiming &timing, bool &wrote) {
    const std::string address =
        Trim(op.IP_Address).empty() ? Trim(job.IP_Address_Dev) : Trim(op.IP_Address);
    const std::string port_text = Trim(op.Port).empty() ? job.Boot_Port : op.Port;
    const std::string port_sec_text = Trim(op.Port_Sec).empty() ? job.Boot_Port_Sec : op.Port_Sec;
    const auto port = Port(port_text);
    const auto port_sec = Port(port_sec_text);
    const auto start = Number(op.Start_Address);
    if (!port)
        return Failure{"the job names no usable boot port (\"" + port_text + "\")"};
    if (!start)
        return Failure{"the start address \"" + op.Start_Address + "\" is not a number"};
    if (!UdpSocket::Make_Peer(address, *port))
        return Failure{"the device address \"" + address + "\" is not an IPv4 address"};

    const auto file = Read_File_Bytes(Path_From_Utf8(op.FileName));
    if (!file)
        return Failure{file.error()};
    const std::string &image = *file;

    UdpSocket socket;
    std::string error;
    if (!socket.Open("0.0.0.0", 0, error))
        return Failure{error};

    UploadSession session;
    if (op.GoToBoot_Before == "1") {
        if (const auto app_port = Port(job.Application_Port)) {
            out << "  asking the application to restart into the boot loader\n";
            DeviceLink app(socket, *UdpSocket::Make_Peer(address, *app_port), session, timing);
            if (auto reply = app.Request(Enter_Boot, 0); !reply)
                return Failure{reply.error()};
        }
    }

    // The device answers on its boot port, or else on the secondary one.
    std::vector<std::uint16_t> ports = {*port};
    if (port_sec && *port_sec != *port)
        ports.push_back(*port_sec);
    std::optional<DeviceLink> link;
    std::string identity;
    for (const std::uint16_t candidate : ports) {
        DeviceLink trial(socket, *UdpSocket::Make_Peer(address, candidate), session, timing);
        auto hello = trial.Request(Hello, 0);
        if (hello) {
            identity = Identity_Line(hello->data);
            link.emplace(trial);
            break;
        }
        if (hello.error().starts_with("device busy"))
            return Failure{hello.error()};
    }
    if (!link)
        return Failure{Abandon_Unanswered(socket, address, ports, session.session)};

    // Only a device of the job's model is written to.
    const std::string model = Job_Model(job);
    const std::string where = UdpSocket::Peer_Text(link->Peer());
    if (Identity_Model(identity) != model) {
        link->Abandon();
        return Failure{"the device at " + where + " is \"" + identity + "\", not a " + model +
                       ": nothing was written"};
    }
    out << "  device: " << identity << " at " << where << '\n';

    bool application_started = false;
    const Status done = Transfer(job, op, *start, image, *link, application_started, out);
    wrote = session.wrote;
    if (!done) {
        if (!application_started)
            link->Abandon();
        return done;
    }
    if (!application_started) {
        if (auto reply = link->Request(End_Session, 0); !reply)
            out << "  (the device did not confirm the end of the session: " << reply.error()
                << ")\n";
    }
    if (link->Repeats() > 0)
        out << "  (" << link->Repeats() << " requests had to be sent again)\n";
    return Status::Ok();
}

} // namespace

Result<UploadJob> Read_Upload_Job(const std::filesystem::path &path) {
    auto doc = Load_Xml_File(path);
    if (!doc)
        return Failure{doc.error()};
    const pugi::xml_node root = Document_Root(**doc);
    if (!root || std::string_view(root.name()) != "Ethernet_Update")
        return Failure{"not an update job: the root element is not Ethernet_Update"};
    UploadJob job;
    job.Version = Text_Of(root, "Version");
    job.Title = Text_Of(root, "Title");
    job.IP_Address_Dev = Text_Of(root, "IP_Address_Dev");
    job.Application_Port = Text_Of(root, "Application_Port");
    job.Boot_Port = Text_Of(root, "Boot_Port");
    job.Boot_Port_Sec = Text_Of(root, "Boot_Port_Sec");
    job.Address_Protection = Text_Of(root, "Address_Protection");
    for (pugi::xml_node p : Child_Element(root, "Protections").children("Protection"))
        job.Protections.push_back(Element_Text(p).value_or(""));
    for (pugi::xml_node o : Child_Element(root, "Operations").children("Operation")) {
        JobOperation op;
        op.Protection_Enabled = Text_Of(o, "Ope_Protection_Enabled");
        op.GoToBoot_Before = Text_Of(o, "Ope_GoToBoot_Before");
        op.GoToApp_Before = Text_Of(o, "Ope_GoToApp_Before");
        op.IP_Address = Text_Of(o, "Ope_IP_Address");
        op.Port = Text_Of(o, "Ope_Port");
        op.Port_Sec = Text_Of(o, "Ope_Port_Sec");
        op.Erase_Memory = Text_Of(o, "Ope_Erase_Memory");
        op.FileName = Text_Of(o, "Ope_FileName");
        op.Start_Address = Text_Of(o, "Ope_Start_Address");
        op.Memory_Type = Text_Of(o, "Ope_Memory_Type");
        op.Bank_Type = Text_Of(o, "Ope_Bank_Type");
        op.Read_Back = Text_Of(o, "Ope_Read_Back");
        op.Write_CSS = Text_Of(o, "Ope_Write_CSS");
        op.Address_CSS = Text_Of(o, "Ope_Address_CSS");
        op.Command_CSS = Text_Of(o, "Ope_Command_CSS");
        op.Write_Internal_Data = Text_Of(o, "Ope_Write_Internal_Data");
        op.WID_Address = Text_Of(o, "Ope_WID_Address");
        op.WID_Command = Text_Of(o, "Ope_WID_Command");
        op.WID_Data = Text_Of(o, "Ope_WID_Data");
        op.GoToApp_After = Text_Of(o, "Ope_GoToApp_After");
        job.Operations.push_back(std::move(op));
    }
    return job;
}

bool Run_Upload_Job(const UploadJob &job, std::ostream &out, const LinkTiming &timing) {
    if (!job.Title.empty())
        out << job.Title << '\n';
    const std::size_t count = job.Operations.size();
    out << "Device " << job.IP_Address_Dev << ", " << count
        << (count == 1 ? " operation\n" : " operations\n");
    if (count == 0) {
        out << "Update FAILED: the job holds no operation.\n";
        Report_Failed(out, 0, 0, "the job holds no operation");
        return false;
    }
    // Set once anything may have changed the device's memory: only then can a failure leave
    // a partial update behind.
    bool wrote = false;
    for (std::size_t i = 0; i < count; ++i) {
        const JobOperation &op = job.Operations[i];
        out << "Operation " << i + 1 << " of " << count << ": write " << op.FileName << " at "
            << op.Start_Address << '\n'
            << std::flush;
        Report_Operation(out, i + 1, count, op.FileName);
        bool wrote_now = false;
        const Status status = Run_Operation(job, op, out, timing, wrote_now);
        wrote = wrote || wrote_now;
        if (!status) {
            out << "Update FAILED in operation " << i + 1 << " of " << count << " (" << op.FileName
                << "): " << status.error() << ".\n";
            if (wrote)
                out << "The device may hold a partial update: run the update again.\n";
            else
                out << kNothingWrittenLine << '\n';
            Report_Failed(out, i + 1, count, status.error());
            return false;
        }
        out << "Operation " << i + 1 << " of " << count << ": done\n";
        Report_Done(out, i + 1);
    }
    out << "Update completed: " << (count == 1 ? "the operation" : "all operations")
        << " succeeded.\n";
    const bool verified = std::all_of(job.Operations.begin(), job.Operations.end(),
                                      [](const JobOperation &op) { return op.Read_Back == "1"; });
    Report_Completed(out, count, verified);
    return true;
}

} // namespace gx::boot
