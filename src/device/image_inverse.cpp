#include "device/image_inverse.h"

#include "common/file_io.h"
#include "common/utf8.h"
#include "common/xml_doc.h"
#include "device/bank_record.h"
#include "device/device_image.h"
#include "device/image_decoder.h"
#include "device/image_layout.h"
#include "opcua/variable_document.h"
#include "opcua/variable_tables.h"
#include "params/par_gen_check.h"
#include "params/par_gen_document.h"
#include "project/configuration_lock.h"
#include "project/project_files.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <system_error>

namespace gx {

namespace {

namespace fs = std::filesystem;

std::string Hex(std::uint32_t value, int digits) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%0*X", digits, static_cast<unsigned>(value));
    return buffer;
}

// The little-endian number of `size` bytes (at most 4) at `offset`.
std::uint32_t Get(std::string_view bytes, std::size_t offset, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = std::min<std::size_t>(size, 4); i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

// The four octets at `offset` packed as the layout packs them (first octet highest).
std::uint32_t Packed_Octets(std::string_view bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

std::string Dotted(std::uint32_t octets) {
    return std::to_string(octets >> 24) + "." + std::to_string(octets >> 16 & 0xFF) + "." +
           std::to_string(octets >> 8 & 0xFF) + "." + std::to_string(octets & 0xFF);
}

// The device's text, one byte per character, as UTF-8 (the compiler keeps the low 8 bits of
// each character, so Latin-1 is what comes back).
std::string Device_Text(std::string_view bytes) {
    std::string text;
    for (const char c : bytes)
        text += Utf8_Encode(static_cast<char32_t>(static_cast<unsigned char>(c)));
    return text;
}

// Erased or never written memory: every byte the same 0xFF or 0.
bool Is_Blank(std::string_view bytes) {
    return !bytes.empty() && (bytes.find_first_not_of('\xFF') == std::string_view::npos ||
                              bytes.find_first_not_of('\0') == std::string_view::npos);
}

// The note sentences, one per kind, in the order they are listed.
constexpr std::string_view kNoteMnemonic =
    "Mnemonic: the images hold no description of a variable; every Mnemonic is empty.";
constexpr std::string_view kNoteDisabledRows =
    "Disabled rows: rows switched off are not compiled, so they are not in the images; every "
    "rebuilt row is enabled.";
constexpr std::string_view kNoteAsTyped =
    "Texts as typed: numbers come back in decimal (a leading zero, a blank or a hexadecimal "
    "prefix is lost); a type not in the type list comes back as \"Boolean\", an access other "
    "than \"Read/Write\" as \"Read Only\".";
constexpr std::string_view kNoteFewerBits =
    "Fewer bits: the device keeps octets in 8 bits, ports, positions and lengths in 16 and one "
    "byte per character; what was typed beyond that comes back as what the device kept.";
constexpr std::string_view kNoteOtherDocuments =
    "Other documents: the images hold only what ParGen.xml and OPC_UA_Server.xml compile to; "
    "no other document of the configuration is rebuilt.";
constexpr std::string_view kNoteNoParameters =
    "Parameters: the parameter block was compiled without a parameter document (its version "
    "field is empty), so no ParGen.xml is written; the parameter window shows a new "
    "configuration's values.";
constexpr std::string_view kNoteWifiDhcp =
    "Wi-Fi DHCP: the device's flag is set and ParGen.xml keeps it, but the parameter window "
    "clears it when it saves.";

// The inverse of the parameter block: each field of the layout back into the keys it was
// compiled from.
class ParameterInverse {
public:
    explicit ParameterInverse(std::string_view block) : m_block(block) {}

    // Whether the block was compiled from a parameter document: the compiler writes the
    // version text only then.
    bool Has_Document() const {
        for (const ImageField &field : Parameter_Block_Fields()) {
            if (field.kind == FieldKind::Version)
                return m_block.substr(field.offset, field.size).find_first_not_of('\0') !=
                       std::string_view::npos;
        }
        return true;
    }

    // The block's own soundness: its size, not erased, its checksum, the device's fixed values.
    Status Check() const {
        if (m_block.size() != kParameterBlockSize)
            return Failure{"the parameter block has " + std::to_string(m_block.size()) +
                           " bytes, not " + std::to_string(kParameterBlockSize)};
        if (Is_Blank(m_block))
            return Failure{"the parameter block is empty (every byte is " +
                           Hex(static_cast<unsigned char>(m_block[0]), 2) +
                           "): the device holds no configuration"};
        const std::uint32_t stored = Get(m_block, kChecksumOffset, 4);
        const std::uint32_t sum = Parameter_Block_Checksum(m_block);
        if (stored != sum)
            return Failure{"the parameter block's checksum is wrong: it holds " +
                           std::to_string(stored) + ", its bytes add up to " + std::to_string(sum) +
                           "; the block is damaged and is not used"};
        for (const ImageField &field : Parameter_Block_Fields()) {
            if (field.kind != FieldKind::Fixed)
                continue;
            const std::uint32_t value = Get(m_block, field.offset, field.size);
            if (value != field.start)
                return Failure{"not a parameter block of this device: offset " +
                               Hex(static_cast<std::uint32_t>(field.offset), 3) + " holds " +
                               Hex(value, 2 * static_cast<int>(field.size)) +
                               " where the device's fixed value is " +
                               Hex(field.start, 2 * static_cast<int>(field.size))};
        }
        return Status::Ok();
    }

    // The keys of the parameter document, field by field; `notes` gets what the block does
    // not hold of them.
    Status Fill(ParameterSet &set, std::vector<std::string> &notes) const {
        // An address behind a switch (a gateway, the DNS servers) holds the switch's "off"
        // value while the switch is off; any other value means the switch was on.
        std::map<std::string_view, bool> switched_on;
        for (const ImageField &field : Parameter_Block_Fields()) {
            if (field.kind == FieldKind::Address && !field.gate.empty())
                switched_on[field.gate] = switched_on[field.gate] ||
                                          Packed_Octets(m_block, field.offset) != field.gate_off;
        }
        std::string off_addresses;
        for (const ImageField &field : Parameter_Block_Fields()) {
            switch (field.kind) {
            case FieldKind::Fixed:
            case FieldKind::Version:
                break;
            case FieldKind::Address: {
                if (!field.gate.empty() && !switched_on[field.gate]) {
                    // Nothing of the typed address is left: its keys keep their defaults.
                    off_addresses += (off_addresses.empty() ? "" : ", ") +
                                     std::string(field.label) + " " + Dotted(field.gate_off);
                    break;
                }
                for (std::size_t i = 0; i < 4; ++i)
                    Set_Value(
                        set, std::string(field.key) + std::to_string(i + 1),
                        std::to_string(static_cast<unsigned char>(m_block[field.offset + i])));
                break;
            }
            case FieldKind::Number: {
                const std::uint32_t value = Get(m_block, field.offset, field.size);
                if (Find_Param_Field(field.key) == nullptr) {
                    // A key the compiler reads but the parameter document never holds: only
                    // its fall-back can come back.
                    if (value != field.fallback)
                        return Failure{"the " + std::string(field.label) + " is " +
                                       std::to_string(value) +
                                       ", which the parameter document cannot hold (it has no "
                                       "key " +
                                       std::string(field.key) + "; compiled, it gives " +
                                       std::to_string(field.fallback) + ")"};
                    break;
                }
                Set_Value(set, field.key, std::to_string(value));
                break;
            }
            case FieldKind::Flag: {
                const bool on = (Get(m_block, field.offset, field.size) & field.fallback) != 0;
                Set_Value(set, field.key, on ? "1" : "0");
                if (on && field.key == "Eth_Conn_DHCP_WiFi")
                    notes.emplace_back(kNoteWifiDhcp);
                break;
            }
            case FieldKind::Text: {
                const std::string_view stored = m_block.substr(field.offset, field.size);
                const std::string_view text = stored.substr(0, stored.find('\0'));
                Set_Value(set, field.key, Device_Text(text));
                if (text.size() == field.size - 1)
                    notes.push_back(std::string(field.label) + ": the device keeps the first " +
                                    std::to_string(field.size - 1) +
                                    " characters, so a longer one was cut there.");
                break;
            }
            }
        }
        for (const auto &[gate, on] : switched_on)
            Set_Value(set, gate, on ? "1" : "0");
        if (!off_addresses.empty())
            notes.push_back("Switched-off addresses: the device holds " + off_addresses +
                            " in place of the addresses typed; ParGen.xml gets their defaults.");
        return Status::Ok();
    }

private:
    std::string_view m_block;
};

// What the parameter block's byte at `offset` is, for a message.
std::string Parameter_Block_Place(std::size_t offset) {
    if (offset >= kChecksumOffset && offset < kChecksumOffset + 4)
        return "the checksum";
    for (const ImageField &field : Parameter_Block_Fields()) {
        const bool in_field = offset >= field.offset && offset < field.offset + field.size;
        const bool in_copy = field.copy_offset != 0 && offset >= field.copy_offset &&
                             offset < field.copy_offset + field.size;
        if (in_field || in_copy)
            return field.label.empty()
                       ? std::string("a fixed value")
                       : "the " + std::string(field.label) + (in_copy ? " (its copy)" : "");
    }
    return "a byte the compiler leaves 0";
}

// What the variable area's byte at `offset` is, for a message.
std::string Variable_Area_Place(std::size_t offset, std::size_t count) {
    static constexpr struct {
        std::size_t end;
        std::string_view what;
    } kHeader[] = {{2, "the OPC UA server port"},
                   {4, "the number of variables"},
                   {8, "the address of the descriptors"},
                   {12, "the address of the NTP server text"},
                   {16, "the NTP poll time"}};
    for (const auto &part : kHeader) {
        if (offset < part.end)
            return std::string(part.what);
    }
    if (offset < kVariableHeaderSize + kDescriptorSize * count) {
        static constexpr std::string_view kFields[] = {
            "type",         "type",         "type",         "type",        "position", "position",
            "length",       "length",       "access",       "access",      "access",   "access",
            "name address", "name address", "name address", "name address"};
        const std::size_t k = (offset - kVariableHeaderSize) / kDescriptorSize;
        return "the " + std::string(kFields[(offset - kVariableHeaderSize) % kDescriptorSize]) +
               " of variable " + std::to_string(k + 1);
    }
    return "the texts";
}

// The first byte where two images differ; nothing when they are equal.
std::optional<std::size_t> First_Difference(std::string_view a, std::string_view b) {
    const auto [at, other] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (at == a.end() && other == b.end())
        return std::nullopt;
    return static_cast<std::size_t>(at - a.begin());
}

// Compiles the rebuilt documents from their text, as gx114 compile would read them from disk,
// and compares the result with the images they were rebuilt from.
Status Check_Compiles_Back(const RebuiltConfiguration &rebuilt) {
    const ParGenValues values =
        rebuilt.parameters ? Parse_ParGen_Values(rebuilt.par_gen_xml) : ParGenValues{};
    Result<OpcUaRowViews> rows = Parse_OPC_UA_Row_Views(rebuilt.opc_ua_xml);
    if (values.source == ParGenSource::Unreadable || !rows)
        return Failure{"the rebuilt documents cannot be read back: " +
                       (rows ? values.error : rows.error())};
    ImageSource source;
    source.has_params = values.source == ParGenSource::Loaded;
    source.param = [&values](std::string_view key) { return values.value(key); };
    source.rows = std::move(rows->Rows_By_Name());
    source.row_texts = std::move(rows->document);
    auto image = Compile_Image(source);
    if (!image)
        return Failure{"the rebuilt documents do not compile: " + image.error()};

    const std::string cannot = ", which the rebuilt documents cannot express (compiled, they "
                               "give other bytes there)";
    if (const auto at = First_Difference(rebuilt.bank1, image->bank1))
        return Failure{"the parameter block differs at offset " +
                       Hex(static_cast<std::uint32_t>(*at), 3) + ", " + Parameter_Block_Place(*at) +
                       cannot};
    if (rebuilt.bank2.size() != image->bank2.size() && rebuilt.bank2.starts_with(image->bank2))
        return Failure{"the variable area has " + std::to_string(rebuilt.bank2.size()) +
                       " bytes where its texts end after " + std::to_string(image->bank2.size()) +
                       cannot};
    if (const auto at = First_Difference(rebuilt.bank2, image->bank2))
        return Failure{"the variable area differs at offset " +
                       Hex(static_cast<std::uint32_t>(*at), 5) + ", " +
                       Variable_Area_Place(*at, rebuilt.variable_count) + cannot};
    return Status::Ok();
}

// The variable document of the area's variables, as the variable window writes it: one row
// each, every one enabled, in the area's order (the rows after the 250th as the window keeps
// them beyond its table).
std::string Variable_Document(const std::vector<TOPC_UA_Var> &variables) {
    using V = OpcUaVariableTables;
    V tables;
    tables.Set_Row_Count(0, std::max<int>(V::kRows, static_cast<int>(variables.size())));
    for (std::size_t k = 0; k < variables.size(); ++k) {
        const TOPC_UA_Var &var = variables[k];
        const int row = static_cast<int>(k) + 1;
        tables.Set_Cell(0, row, V::kEnable, "Y");
        tables.Set_Cell(0, row, V::kType, std::string(Type_Name(var.VarType)));
        tables.Set_Cell(0, row, V::kPosition, std::to_string(var.Position));
        tables.Set_Cell(0, row, V::kLength, std::to_string(var.Length));
        tables.Set_Cell(0, row, V::kName, var.Name);
        tables.Set_Cell(0, row, V::kReadWrite,
                        std::string((var.Options & 1) != 0 ? kOpcUaReadWrite : kOpcUaReadOnly));
    }
    return tables.Document_Text();
}

// The editors' checks over the documents as their editors would load them.
void Check_As_Editors(RebuiltConfiguration &rebuilt) {
    if (rebuilt.parameters) {
        const ParameterSet loaded =
            Parameters_From_Values(Parse_ParGen_Values(rebuilt.par_gen_xml));
        if (const auto failure = Controllo_Dati(loaded))
            rebuilt.warnings.push_back("the parameter window's check refuses the rebuilt "
                                       "ParGen.xml: " +
                                       failure->message);
    }
    const Result<OpcUaRowViews> rows = Parse_OPC_UA_Row_Views(rebuilt.opc_ua_xml);
    if (!rows)
        return;
    if (Status checked = Check_OPC_UA_Document_Rows(*rows); !checked)
        rebuilt.warnings.push_back("the variable window's check, which gx114 compile runs too, "
                                   "refuses the rebuilt OPC_UA_Server.xml: " +
                                   checked.error());
}

} // namespace

Result<RebuiltConfiguration> Rebuild_Configuration(std::string bank1, std::string bank2) {
    RebuiltConfiguration rebuilt;
    rebuilt.bank1 = std::move(bank1);
    rebuilt.bank2 = std::move(bank2);

    const ParameterInverse parameters(rebuilt.bank1);
    if (Status sound = parameters.Check(); !sound)
        return Failure{sound.error()};
    if (rebuilt.bank2.size() > kVariableAreaCapacity)
        return Failure{"the variable area has " + std::to_string(rebuilt.bank2.size()) +
                       " bytes, more than the device's " + std::to_string(kVariableAreaCapacity)};
    if (Is_Blank(rebuilt.bank2))
        return Failure{"the variable area is empty (every byte is " +
                       Hex(static_cast<unsigned char>(rebuilt.bank2[0]), 2) +
                       "): the device holds no variables"};
    auto server = Read_Variable_Area(rebuilt.bank2);
    if (!server)
        return Failure{"the variable area does not decode: " + server.error()};
    for (std::size_t k = 0; k < server->Variables.size(); ++k) {
        const std::uint32_t code = server->Variables[k].VarType;
        if (Type_Name(code).empty())
            return Failure{"variable " + std::to_string(k + 1) + " has the type code " +
                           std::to_string(code) + ", which is no OPC UA type of the table"};
    }

    std::vector<std::string> notes;
    if (parameters.Has_Document()) {
        ParameterSet set;
        if (Status filled = parameters.Fill(set, notes); !filled)
            return Failure{filled.error()};
        Set_Value(set, kServerPortKey, std::to_string(server->Port));
        Set_Value(set, kNtpServerKey, server->NTP);
        Set_Value(set, kNtpPollTimeKey, std::to_string(server->NTP_Time));
        rebuilt.par_gen_xml = ParGen_Xml(set);
        rebuilt.parameters = std::move(set);
    } else {
        notes.emplace_back(kNoteNoParameters);
    }

    rebuilt.variable_count = server->Variables.size();
    rebuilt.opc_ua_xml = Variable_Document(server->Variables);
    auto variables = std::make_shared<OpcUaVariableTables>();
    if (auto doc = Load_Xml_Text(rebuilt.opc_ua_xml))
        (void)variables->Load_Document(**doc);
    if (const int beyond = variables->Surplus_Rows(0); beyond > 0)
        notes.push_back("Variables after the " + std::to_string(OpcUaVariableTables::kRows) +
                        "th: the variable window shows " +
                        std::to_string(OpcUaVariableTables::kRows) + " rows; the other " +
                        std::to_string(beyond) + " are kept at the end of OPC_UA_Server.xml.");
    rebuilt.variables = std::move(variables);

    if (Status same = Check_Compiles_Back(rebuilt); !same)
        return Failure{same.error()};

    rebuilt.notes = {std::string(kNoteMnemonic), std::string(kNoteDisabledRows),
                     std::string(kNoteAsTyped), std::string(kNoteFewerBits),
                     std::string(kNoteOtherDocuments)};
    rebuilt.notes.insert(rebuilt.notes.end(), notes.begin(), notes.end());
    Check_As_Editors(rebuilt);
    return rebuilt;
}

Result<RebuiltConfiguration> Rebuild_Configuration_From_Files(const fs::path &bank1,
                                                              const fs::path &bank2) {
    auto block = Read_File_Bytes(bank1);
    if (!block)
        return Failure{block.error()};
    auto area = Read_File_Bytes(bank2);
    if (!area)
        return Failure{area.error()};
    return Rebuild_Configuration(std::move(*block), std::move(*area));
}

namespace {

// Whether the folder holds anything but the configuration lock file (which an earlier writer,
// or a pull itself, leaves there) and, when `bin_made` (a pull made it before it took the
// lock), an empty bin folder.
Result<bool> Holds_Anything(const fs::path &dir, bool bin_made) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path name = it->path().filename();
        if (name == kConfigurationLockFileName)
            continue;
        std::error_code ignored;
        if (bin_made && name == kBinFolder && !it->is_symlink(ignored) &&
            it->is_directory(ignored) && fs::is_empty(it->path(), ignored) && !ignored)
            continue;
        return true;
    }
    if (ec)
        return Failure{Path_Text(dir) + " cannot be read: " + ec.message()};
    return false;
}


// Why `dir` cannot take a rebuilt configuration (Pull_Target_Problem), `bin_made` as for
// Holds_Anything.
std::optional<std::string> Target_Problem(const fs::path &dir, bool bin_made) {
    // An empty path would be the current folder: an unset variable in a script must not make
    // a pull write over whatever lies there.
    if (dir.empty())
        return std::string("no folder is named (the folder argument is empty)");
    std::error_code ec;
    const fs::file_status status = fs::status(dir, ec);
    if (status.type() == fs::file_type::not_found)
        return std::nullopt;
    if (ec)
        return Path_Text(dir) + " cannot be read: " + ec.message();
    if (status.type() != fs::file_type::directory)
        return Path_Text(dir) + " is not a folder";
    const Result<bool> holds = Holds_Anything(dir, bin_made);
    if (!holds)
        return holds.error();
    if (*holds)
        return Path_Text(dir) +
               " is not empty: a configuration is rebuilt only into an empty or new folder, "
               "never over one";
    return std::nullopt;
}

} // namespace

std::optional<std::string> Pull_Target_Problem(const fs::path &dir) {
    return Target_Problem(dir, false);
}

Status Write_Rebuilt_Configuration(const fs::path &dir, const RebuiltConfiguration &rebuilt,
                                   std::string_view holder) {
    if (const auto problem = Pull_Target_Problem(dir))
        return Failure{*problem};
    // The folders made here, innermost first, so that a failure leaves nothing behind.
    std::vector<fs::path> made;
    const fs::path bin = dir / kBinFolder;
    for (fs::path folder = bin; !folder.empty(); folder = folder.parent_path()) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(folder, ec)))
            break;
        made.push_back(folder);
        if (folder == folder.parent_path())
            break;
    }
    std::error_code lock_ec;
    const fs::path lock_file = dir / kConfigurationLockFileName;
    const bool lock_file_made = !fs::exists(fs::symlink_status(lock_file, lock_ec));
    auto remove_made = [&made, lock_file_made, &lock_file] {
        std::error_code ignored;
        if (lock_file_made)
            fs::remove(lock_file, ignored);
        for (const fs::path &folder : made)
            fs::remove(folder, ignored); // only when still empty
    };
    std::error_code ec;
    fs::create_directories(bin, ec);
    if (ec) {
        remove_made();
        return Failure{Path_Text(bin) + " cannot be created: " + ec.message()};
    }
    // Under the folder's lock, the folder is looked at again: two pulls into one new folder, or
    // a pull beside a writer of a configuration just made there, never write over each other.
    const auto lock = ConfigurationLock::Take(dir, holder, kCommandLockPatience);
    if (!lock)
        return Failure{lock.error()}; // the folder is the other writer's now
    const bool bin_made = std::find(made.begin(), made.end(), bin) != made.end();
    if (const auto problem = Target_Problem(dir, bin_made)) {
        // Another writer was first: what is there now is its, the lock file included.
        return Failure{*problem};
    }

    std::vector<FileContent> files;
    if (rebuilt.parameters)
        files.push_back({dir / kProjectFileNames[0], rebuilt.par_gen_xml, dir});
    files.push_back({dir / kProjectFileNames[1], rebuilt.opc_ua_xml, dir});
    const std::string record = Bank_Record_Text(rebuilt.bank1, rebuilt.bank2);
    for (const FileContent &file : Bank_Pair_Files(bin, rebuilt.bank1, rebuilt.bank2, record))
        files.push_back({file.path, file.bytes, dir});
    if (Status written = Write_Files_Atomic(files); !written) {
        remove_made();
        return written;
    }
    return Status::Ok();
}

} // namespace gx
