#include "uploader/uploader.h"

#include "common/file_io.h"
#include "common/lenient_int.h"
#include "common/text_util.h"
#include "common/xml_doc.h"
#include "project/model_profile.h"
#include "uploader/progress.h"
#include "uploader/protocol.h"
#include "uploader/update_reason.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <utility>

namespace gx::boot {

namespace {

using namespace reason_text;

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
// may have (sent, and its reply never came or did not tell).
struct UploadSession {
    Session session;
    bool wrote = false;
    // The progress line "storing" of the operation, written once before its first request
    // that changes the memory: a program that stops the uploader knows from it whether the
    // device may have been changed.
    std::ostream *out = nullptr; // not owned
    std::size_t operation = 0;
    bool storing_reported = false;
    void Before_Request(std::uint8_t command);
};

bool Changes_Memory(std::uint8_t command) {
    return command == Erase || command == End || command == Device_Command;
}

void UploadSession::Before_Request(std::uint8_t command) {
    if (storing_reported || out == nullptr || !Changes_Memory(command))
        return;
    storing_reported = true;
    Report_Storing(*out, operation);
}

// Whether a request sent more than once was answered as if the device no longer knew the
// session: "no session open" (it restarted after performing the request, as a device that
// flashes its firmware and boots again) or "busy" (another session was opened since). The
// first sending may have been performed all the same.
bool Session_Lost(const Exchange &exchange) {
    return exchange.reply && exchange.unanswered > 0 &&
           (exchange.reply->status == No_Session || exchange.reply->status == Busy);
}

// Talks to the device: each request is sent until its reply arrives (Link), and a refusal is
// a failure.
class DeviceLink {
public:
    DeviceLink(UdpSocket &socket, UdpSocket::Peer peer, UploadSession &session,
               const LinkTiming &timing)
        : m_link(socket, peer, session.session, timing), m_session(session) {}

    // The reply, or the reason why there is none (silence or a refusal).
    ReasonResult<Packet> Request(std::uint8_t command, std::uint32_t address,
                                 std::string_view data = {}) {
        m_session.Before_Request(command);
        Exchange exchange = m_link.Request(command, address, data);
        m_repeats += exchange.unanswered;
        m_status = exchange.reply ? exchange.reply->status : std::uint8_t{Ok};
        m_answered = exchange.reply.has_value();
        m_session_lost = false;
        // The peer's text only for a reason that names it: not a string per datagram.
        const auto where = [this] { return Reason::Word(m_link.Where()); };
        if (exchange.send_failed)
            return Make_Reason(kCannotSend, {where()});
        if (!exchange.reply) {
            // Unanswered: it may have been performed all the same.
            m_session.wrote = m_session.wrote || Changes_Memory(command);
            return Make_Reason(kNoAnswerTo, {where(), Command_Reason(command)});
        }
        if (Changes_Memory(command) && Session_Lost(exchange)) {
            // So may a request whose repetition found the session gone.
            m_session.wrote = true;
            m_session_lost = true;
            return Make_Reason(kAnsweredWhenSentAgain, {where(), Command_Reason(command),
                                                        Status_Reason(exchange.reply->status)});
        }
        const Packet &reply = *exchange.reply;
        // A refusal changes nothing; a request performed does.
        m_session.wrote = m_session.wrote || (Changes_Memory(command) && reply.status == Ok);
        if (reply.status == Busy)
            return Make_Reason(kDeviceBusy, {where()});
        if (reply.status != Ok)
            return Make_Reason(kRefused, {Command_Reason(command), Reason::Word(Hex(address)),
                                          Status_Reason(reply.status)});
        return std::move(*exchange.reply);
    }

    // Tells the device the session is over (used after a failure).
    void Abandon() { m_link.Abandon(); }

    // Whether the last request got a reply (whatever its status).
    bool Answered() const { return m_answered; }
    // Whether the last request changes the memory and failed as Session_Lost tells: the
    // device may have performed it and restarted (or ended the session) before it answered.
    bool Lost_Session() const { return m_session_lost; }
    // The status of the last reply (Ok when none came).
    std::uint8_t Last_Status() const { return m_status; }
    bool Wrote() const { return m_session.wrote; }
    int Repeats() const { return m_repeats; }
    const UdpSocket::Peer &Peer() const { return m_link.Peer(); }

private:
    Link m_link;
    UploadSession &m_session;
    int m_repeats = 0;
    std::uint8_t m_status = Ok;
    bool m_answered = false;
    bool m_session_lost = false;
};

// The progress of a transfer: a progress line each time the percentage done changes (at most
// 101 for an image, whatever its size: a line per datagram would cost a write and a wake-up
// of the reading program for each, more than the datagram itself on loopback), and a sentence
// for a person every ten percent.
struct Progress {
    std::ostream &out;
    std::size_t total;
    int shown = -1;
    void (*report)(std::ostream &, std::size_t, std::size_t) = nullptr; // the progress line
    int reported = -1;
    void Update(std::size_t done, const char *what) {
        const int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
        if (report != nullptr && percent != reported) {
            reported = percent;
            report(out, done, total);
        }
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

// What one operation works with: its job, where the device answers, the socket, its session.
struct OperationContext {
    const UploadJob &job;
    const JobOperation &op;
    std::uint32_t start = 0;
    const std::string &image;
    UdpSocket &socket;
    std::string address;
    std::vector<std::uint16_t> ports; // the boot port, then the secondary one
    UploadSession &session;
    const LinkTiming &timing;
    std::ostream &out;
};

// The reason of a hello that none of `ports` of `host` answered.
Reason Silent_Device(const std::string &host, const std::vector<std::uint16_t> &ports) {
    std::vector<Reason> words = {Reason::Word(host)};
    for (const std::uint16_t port : ports)
        words.push_back(Reason::Word(port));
    return Make_Reason(ports.size() > 1 ? kSilentOnPorts : kSilentOnPort, std::move(words));
}

// Opens the session of `context.session`: a hello on the device's boot port or else its
// secondary one. Only a device of the job's model is written to.
ReasonResult<DeviceLink> Open_Link(const OperationContext &context) {
    std::optional<DeviceLink> link;
    std::string identity;
    for (const std::uint16_t candidate : context.ports) {
        DeviceLink trial(context.socket, *UdpSocket::Make_Peer(context.address, candidate),
                         context.session, context.timing);
        auto hello = trial.Request(Hello, 0);
        if (hello) {
            identity = One_Line(hello->data);
            link.emplace(trial);
            break;
        }
        // A refusal is an answer: the device is there and said why it will not talk.
        if (trial.Answered() && trial.Last_Status() == Busy)
            return hello.reason();
        if (trial.Answered())
            return Make_Reason(kHelloRefused, {Reason::Word(UdpSocket::Peer_Text(trial.Peer())),
                                               Status_Reason(trial.Last_Status())});
    }
    if (!link) {
        Abandon_Unanswered(context.socket, context.address, context.ports, context.session.session);
        return Silent_Device(context.address, context.ports);
    }
    const std::string model = Job_Model(context.job);
    const std::string where = UdpSocket::Peer_Text(link->Peer());
    if (Identity_Model(identity) != model) {
        link->Abandon();
        return Make_Reason(kOtherModel,
                           {Reason::Word(where), Reason::Word(identity), Reason::Word(model)});
    }
    context.out << "  device: " << identity << " at " << where << '\n';
    return *link;
}

// The protection codes, when the operation asks for them.
ReasonStatus Unlock_Protection(const OperationContext &context, DeviceLink &link) {
    if (context.op.Protection_Enabled != "1")
        return {};
    const auto protect_at = Number(context.job.Address_Protection);
    for (const std::string &code_text : context.job.Protections) {
        const auto code = Number(code_text);
        if (!protect_at || !code)
            return Make_Reason(kProtectionNotNumber);
        std::string data;
        Append_U32(data, *code);
        if (auto reply = link.Request(Unlock, *protect_at, data); !reply)
            return reply.reason();
    }
    return {};
}

// The u32 length and CRC-32 of an image, as the end request carries them and the device
// answers what an area holds.
std::string Length_And_Crc(const std::string &image) {
    std::string data;
    Append_U32(data, static_cast<std::uint32_t>(image.size()));
    Append_U32(data, Crc32(image));
    return data;
}

// How the image's transfer ended: stored and confirmed, refused or unanswered, or with an end
// whose repetition found the session gone (the device may have stored the image and restarted
// before its reply came).
struct StoreOutcome {
    ReasonStatus status;
    bool end_unconfirmed = false;
    bool wrote_before_end = false; // whether anything changed the memory before the end
};

// Erase (when asked), begin, write the image in pieces, end.
StoreOutcome Store_Image(const OperationContext &context, DeviceLink &link) {
    const std::string &image = context.image;
    const std::uint32_t start = context.start;
    if (context.op.Erase_Memory == "1") {
        std::string data;
        Append_U32(data, static_cast<std::uint32_t>(image.size()));
        context.out << "  erasing\n";
        if (auto reply = link.Request(Erase, start, data); !reply)
            return {reply.reason()};
    }

    std::string length;
    Append_U32(length, static_cast<std::uint32_t>(image.size()));
    if (auto reply = link.Request(Begin, start, length); !reply)
        return {reply.reason()};
    Progress writing{context.out, image.size(), -1, Report_Sent};
    for (std::size_t offset = 0; offset < image.size(); offset += kMaxData) {
        const std::string_view chunk = std::string_view(image).substr(offset, kMaxData);
        if (auto reply = link.Request(Write, start + static_cast<std::uint32_t>(offset), chunk);
            !reply)
            return {reply.reason()};
        writing.Update(offset + chunk.size(), "written");
    }
    const std::string end = Length_And_Crc(image);
    const bool wrote_before_end = link.Wrote();
    auto stored = link.Request(End, start, end);
    if (!stored)
        return {stored.reason(), link.Lost_Session(), wrote_before_end};
    // The device answers with the length and CRC-32 of what it now holds at the address.
    if (stored->data != end)
        return {Make_Reason(kImageNotConfirmed, {Reason::Word(Hex(start))})};
    return {};
}

// What follows the stored image: read-back, the commands, the start of the application.
ReasonStatus Finish_Operation(const OperationContext &context, DeviceLink &link,
                              bool &application_started) {
    const JobOperation &op = context.op;
    const std::string &image = context.image;
    std::ostream &out = context.out;
    if (op.Read_Back == "1") {
        Progress reading{out, image.size(), -1, Report_Verified};
        for (std::size_t offset = 0; offset < image.size(); offset += kMaxData) {
            const std::size_t size = std::min(kMaxData, image.size() - offset);
            std::string count;
            Append_U16(count, static_cast<std::uint32_t>(size));
            const std::uint32_t at = context.start + static_cast<std::uint32_t>(offset);
            auto reply = link.Request(Read, at, count);
            if (!reply)
                return reply.reason();
            if (reply->data != std::string_view(image).substr(offset, size))
                return Make_Reason(kReadBackDiffers, {Reason::Word(Hex(at))});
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
            return Make_Reason(kChecksumAddressNotNumber);
        if (auto reply = link.Request(Device_Command, *at, command_bytes(op.Command_CSS)); !reply)
            return reply.reason();
        out << "  checksum of the firmware stored\n";
    }
    if (op.Write_Internal_Data == "1") {
        const auto at = Number(op.WID_Address);
        if (!at)
            return Make_Reason(kInternalDataAddressNotNumber);
        const std::string bytes = command_bytes(op.WID_Command) + command_bytes(op.WID_Data);
        if (auto reply = link.Request(Device_Command, *at, bytes); !reply)
            return reply.reason();
        out << "  internal data written\n";
    }
    if (op.GoToApp_After == "1") {
        // Starting the application ends the session on the device.
        application_started = true;
        if (auto reply = link.Request(Start_App, 0); !reply)
            return reply.reason();
        out << "  the device starts its application\n";
    }
    return {};
}

// Finishes the operation in the session of `link` and ends the session.
ReasonStatus Finish_In(const OperationContext &context, DeviceLink &link) {
    bool application_started = false;
    if (ReasonStatus done = Finish_Operation(context, link, application_started); !done) {
        if (!application_started)
            link.Abandon();
        return done;
    }
    if (!application_started) {
        if (auto reply = link.Request(End_Session, 0); !reply)
            context.out << "  (the device did not confirm the end of the session: "
                        << English_Reason(reply.reason()) << ")\n";
    }
    if (link.Repeats() > 0)
        context.out << "  (" << link.Repeats() << " requests had to be sent again)\n";
    return {};
}

// After an end whose repetition found the session gone: the device may have stored the image
// and restarted before its reply came (it flashes the image and boots again), so that the end
// sent again found no session open. A new session asks what the area holds. When it holds the
// image, the operation goes on in the new session (read-back, commands); when it holds something
// else, the image did not arrive. `image_unchecked` is set when the device cannot be asked (it does
// not answer, or does not know the area query).
ReasonStatus Check_Unconfirmed_Image(const OperationContext &context, const StoreOutcome &stored,
                                     bool &image_unchecked) {
    const Reason &why = stored.status.reason();
    const Reason at = Reason::Word(Hex(context.start));
    context.out << "  the device did not confirm the image (" << English_Reason(why)
                << "): asking it in a new session what it holds\n";
    context.session.session = Session{};
    ReasonResult<DeviceLink> link = Open_Link(context);
    if (!link) {
        image_unchecked = true;
        return Make_Reason(kAskedAgain, {why, link.reason()});
    }
    auto held = link->Request(Query_Area, context.start);
    if (!held) {
        link->Abandon();
        image_unchecked = true;
        if (link->Last_Status() == Unknown_Command)
            return Make_Reason(kAreaQueryUnknown, {why, at});
        return Make_Reason(kAskedAgain, {why, held.reason()});
    }
    // A reply that is not a length and a CRC-32 tells nothing of what the area holds.
    if (held->data.size() != Length_And_Crc(context.image).size()) {
        link->Abandon();
        image_unchecked = true;
        return Make_Reason(kAreaAnswerUnreadable,
                           {why, at, Reason::Word(std::to_string(held->data.size()))});
    }
    if (held->data != Length_And_Crc(context.image)) {
        link->Abandon();
        // The area keeps what it held: only what came before the end changed the memory.
        context.session.wrote = stored.wrote_before_end;
        return Make_Reason(kImageNotStored, {why, at});
    }
    context.out << "  the device holds the image: it stored it before its reply was lost\n";
    if (ReasonStatus unlocked = Unlock_Protection(context, *link); !unlocked) {
        link->Abandon();
        return unlocked;
    }
    return Finish_In(context, *link);
}

// What a failed operation may have left on the device.
struct OperationEffect {
    bool wrote = false;           // a request that changes the memory was performed, or may be
    bool image_unchecked = false; // the device may hold the image: its check could not be made
};

ReasonStatus Run_Operation(const UploadJob &job, const JobOperation &op, std::size_t index,
                           std::ostream &out, const LinkTiming &timing, OperationEffect &effect) {
    const std::string address =
        Trim(op.IP_Address).empty() ? Trim(job.IP_Address_Dev) : Trim(op.IP_Address);
    const std::string port_text = Trim(op.Port).empty() ? job.Boot_Port : op.Port;
    const std::string port_sec_text = Trim(op.Port_Sec).empty() ? job.Boot_Port_Sec : op.Port_Sec;
    const auto port = Port(port_text);
    const auto port_sec = Port(port_sec_text);
    const auto start = Number(op.Start_Address);
    if (!port)
        return Make_Reason(kNoBootPort, {Reason::Word(port_text)});
    if (!start)
        return Make_Reason(kStartAddressNotNumber, {Reason::Word(op.Start_Address)});
    if (!UdpSocket::Make_Peer(address, *port))
        return Make_Reason(kNotIpv4, {Reason::Word(address)});

    const auto file = Read_File_Bytes(Path_From_Utf8(op.FileName));
    if (!file)
        return Make_Reason(kFileUnreadable, {Reason::Word(file.error())});
    const std::string &image = *file;
    // The device would store an empty image over the whole area.
    if (image.empty())
        return Make_Reason(kFileEmpty, {Reason::Word(Hex(*start))});

    UdpSocket socket;
    std::string error;
    if (!socket.Open("0.0.0.0", 0, error))
        return Make_Reason(kNoSocket, {Reason::Word(error)});

    UploadSession session;
    session.out = &out;
    session.operation = index;
    if (op.GoToBoot_Before == "1") {
        if (const auto app_port = Port(job.Application_Port)) {
            out << "  asking the application to restart into the boot loader\n";
            DeviceLink app(socket, *UdpSocket::Make_Peer(address, *app_port), session, timing);
            if (auto reply = app.Request(Enter_Boot, 0); !reply)
                return reply.reason();
        }
    }

    // The device answers on its boot port, or else on the secondary one.
    std::vector<std::uint16_t> ports = {*port};
    if (port_sec && *port_sec != *port)
        ports.push_back(*port_sec);
    OperationContext context{job, op, *start, image, socket, address, ports, session, timing, out};
    const ReasonStatus done = [&]() -> ReasonStatus {
        ReasonResult<DeviceLink> link = Open_Link(context);
        if (!link)
            return link.reason();
        StoreOutcome stored{Unlock_Protection(context, *link)};
        if (stored.status)
            stored = Store_Image(context, *link);
        if (stored.status)
            return Finish_In(context, *link);
        link->Abandon();
        if (!stored.end_unconfirmed)
            return stored.status;
        return Check_Unconfirmed_Image(context, stored, effect.image_unchecked);
    }();
    effect.wrote = session.wrote;
    return done;
}
} // namespace

ReasonResult<UploadJob> Read_Upload_Job(const std::filesystem::path &path) {
    auto doc = Load_Xml_File(path);
    if (!doc)
        return Make_Reason(reason_text::kJobUnreadable, {Reason::Word(doc.error())});
    const pugi::xml_node root = Document_Root(**doc);
    if (!root || std::string_view(root.name()) != "Ethernet_Update")
        return Make_Reason(reason_text::kNotAJob);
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
        out << One_Line(job.Title) << '\n';
    const std::size_t count = job.Operations.size();
    out << "Device " << One_Line(job.IP_Address_Dev) << ", " << count
        << (count == 1 ? " operation\n" : " operations\n");
    if (count == 0) {
        const Reason reason = Make_Reason(kNoOperation);
        out << "Update FAILED: " << English_Reason(reason) << ".\n";
        Report_Reason(out, reason);
        Report_Failed(out, 0, 0, reason);
        return false;
    }
    // Set once anything may have changed the device's memory: only then can a failure leave
    // a partial update behind.
    bool wrote = false;
    for (std::size_t i = 0; i < count; ++i) {
        const JobOperation &op = job.Operations[i];
        out << "Operation " << i + 1 << " of " << count << ": write " << One_Line(op.FileName)
            << " at " << One_Line(op.Start_Address) << '\n'
            << std::flush;
        Report_Operation(out, i + 1, count, op.FileName);
        OperationEffect effect;
        const ReasonStatus status = Run_Operation(job, op, i + 1, out, timing, effect);
        wrote = wrote || effect.wrote;
        if (!status) {
            out << "Update FAILED in operation " << i + 1 << " of " << count << " ("
                << One_Line(op.FileName) << "): " << One_Line(English_Reason(status.reason()))
                << ".\n";
            Report_Reason(out, status.reason());
            if (effect.image_unchecked)
                out << kMayHoldImageLine << '\n';
            else if (wrote)
                out << "The device may hold a partial update: run the update again.\n";
            else
                out << kNothingWrittenLine << '\n';
            Report_Failed(out, i + 1, count, status.reason());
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
