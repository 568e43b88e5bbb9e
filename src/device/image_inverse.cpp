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
#include "params/panels.h"
#include "params/par_gen_check.h"
#include "params/par_gen_document.h"
#include "project/configuration_lock.h"
#include "project/model_profile.h"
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

// Whether a byte of a device text cannot stand in a document as its own Latin-1 character:
// a zero inside the text (a character the device stores as 0), a control character XML does
// not allow, or, in an element's text, a CR (a reader takes it as a line feed).
bool Needs_Stand_In(unsigned char byte, XmlPlace place) {
    return byte == 0 || !Xml10_Character(byte) || (place == XmlPlace::Text && byte == '\r');
}

// The character that gives the byte back with the compiler's rule (the low 8 bits of each
// character) where the byte's own cannot stand: U+0100 plus the byte, from Latin Extended-A.
constexpr char32_t kStandInBase = 0x100;

std::string Hex_Bytes(std::string_view bytes) {
    std::string text;
    for (const char c : bytes)
        text += (text.empty() ? "" : ", ") + Hex(static_cast<unsigned char>(c), 2);
    return text;
}

// A device text, one byte per character, as the document holds it (UTF-8): each byte its own
// Latin-1 character (the compiler keeps the low 8 bits of each character), or a stand-in
// (Needs_Stand_In), whose bytes go into `stood_in`.
std::string Document_Text(std::string_view bytes, XmlPlace place, std::string &stood_in) {
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const bool stand_in = Needs_Stand_In(byte, place);
        if (stand_in && stood_in.find(c) == std::string::npos)
            stood_in += c;
        text += Utf8_Encode(stand_in ? kStandInBase + byte : char32_t{byte});
    }
    return text;
}

// The note on a text field that holds stand-ins.
std::string Stand_In_Note(std::string_view label, std::string_view stood_in) {
    std::string characters;
    for (const char c : stood_in)
        characters += (characters.empty() ? "" : ", ") +
                      Utf8_Encode(kStandInBase + static_cast<unsigned char>(c));
    const bool one = stood_in.size() == 1;
    return std::string(label) + ": the device holds " + (one ? "the byte " : "the bytes ") +
           Hex_Bytes(stood_in) +
           ", which the document cannot hold as such (XML has no such character, or a 0 would "
           "end the text); it holds " +
           characters +
           (one ? " in its place, which the device stores as the same byte"
                : " in their place, which the device stores as the same bytes") +
           " (check and compile warn about them).";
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

    // The keys of the parameter document, field by field; `extra_keys` gets the keys the
    // compiler reads that the parameter set has no field for, `notes` what the block does not
    // hold of them.
    Status Fill(ParameterSet &set, std::vector<std::pair<std::string, std::string>> &extra_keys,
                std::vector<std::string> &notes) const {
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
                // Numbers are read as 32-bit signed: a negative one comes back as typed.
                const std::string text = field.size == 4
                                             ? std::to_string(static_cast<std::int32_t>(value))
                                             : std::to_string(value);
                if (Find_Param_Field(field.key) == nullptr) {
                    // A key the compiler reads that the parameter window does not show: it
                    // goes into the document beside the window's keys, which its save keeps.
                    extra_keys.emplace_back(field.key, text);
                    if (value != field.fallback)
                        notes.push_back(std::string(field.label) + ": the device's " + text +
                                        " is written as the key " + std::string(field.key) +
                                        ", which compile reads; the parameter window does not "
                                        "show it and keeps it when it saves.");
                    break;
                }
                Set_Value(set, field.key, text);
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
                // The text runs to its last byte that is not 0: a character the device stores
                // as 0 ends it on the device, but the bytes after it are the text's too.
                const std::string_view stored = m_block.substr(field.offset, field.size);
                const std::size_t last = stored.find_last_not_of('\0');
                const std::string_view text = last == std::string_view::npos
                                                  ? std::string_view()
                                                  : stored.substr(0, last + 1);
                if (text.size() == field.size)
                    return Failure{"the " + std::string(field.label) + " fills all " +
                                   std::to_string(field.size) +
                                   " bytes of its field, without the 0 that ends it: compile "
                                   "keeps at most " +
                                   std::to_string(field.size - 1) +
                                   " characters, so no document gives that"};
                std::string stood_in;
                Set_Value(set, field.key, Document_Text(text, XmlPlace::Text, stood_in));
                if (!stood_in.empty())
                    notes.push_back(Stand_In_Note(field.label, stood_in));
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

// The texts of the variable area as the compiler laid them out: the NTP server text, then the
// names in variable order, each running from its address up to the zero before the next text,
// the last one up to its last byte that is not 0. So a text holding a character the device stores
// as 0 comes back whole, the bytes after that 0 included. When the texts do not lie that way, each
// is read up to its first zero (the compare after the rebuild then names the difference).
struct AreaTexts {
    std::string ntp;                // bytes, one per character
    std::vector<std::string> names; // bytes, one per character, one per variable
};

AreaTexts Laid_Out_Texts(std::string_view area, const TOPC_UA_Server &server) {
    AreaTexts texts;
    texts.ntp = Low_Bytes(server.NTP);
    for (const TOPC_UA_Var &var : server.Variables)
        texts.names.push_back(Low_Bytes(var.Name));
    const std::uint64_t empty_string =
        kVariableAreaAddress + kVariableHeaderSize + kDescriptorSize * server.Variables.size();
    // The texts in the compiler's order: (address, owner), owner -1 for the NTP server text.
    std::vector<std::pair<std::uint64_t, std::ptrdiff_t>> laid;
    if (server.Add_NTP != empty_string)
        laid.emplace_back(server.Add_NTP, -1);
    for (std::size_t k = 0; k < server.Variables.size(); ++k) {
        if (server.Variables[k].Add_Name != empty_string)
            laid.emplace_back(server.Variables[k].Add_Name, static_cast<std::ptrdiff_t>(k));
    }
    const std::uint64_t area_end = kVariableAreaAddress + area.size();
    std::uint64_t expected = empty_string + 1;
    for (std::size_t i = 0; i < laid.size(); ++i) {
        const std::uint64_t next = i + 1 < laid.size() ? laid[i + 1].first : area_end;
        if (laid[i].first != expected || next <= expected ||
            area[next - 1 - kVariableAreaAddress] != '\0')
            return texts;
        expected = next;
    }
    for (std::size_t i = 0; i < laid.size(); ++i) {
        const std::uint64_t next = i + 1 < laid.size() ? laid[i + 1].first : area_end;
        const std::size_t from = laid[i].first - kVariableAreaAddress;
        std::string bytes(area.substr(from, next - 1 - laid[i].first));
        // Zeros after the last text are no character of it: the area is longer than its texts.
        if (i + 1 == laid.size())
            bytes.erase(std::min(bytes.size(), bytes.find_last_not_of('\0') + 1));
        if (laid[i].second < 0)
            texts.ntp = std::move(bytes);
        else
            texts.names[static_cast<std::size_t>(laid[i].second)] = std::move(bytes);
    }
    return texts;
}

// A variable's row, and whether it is rebuilt without a type (see Settle_Variables).
struct RebuiltVariable {
    TOPC_UA_Var var;
    bool untyped = false;
};

// The variable document of the area's variables, as the variable window writes it: one row
// each, every one enabled, in the area's order (the rows after the 250th as the window keeps
// them beyond its table). A row without a type does not end the rows here (the window's save
// would stop there): the compiler takes every row.
std::string Variable_Document(const std::vector<RebuiltVariable> &variables) {
    pugi::xml_document doc;
    pugi::xml_node section = doc.append_child(std::string(kOpcUaRootElement).c_str())
                                 .append_child(std::string(kOpcUaVariablesElement).c_str());
    Append_Version_Comment(doc, kModelProfile.sw_version);
    for (const RebuiltVariable &variable : variables) {
        const TOPC_UA_Var &var = variable.var;
        const std::string cells[][2] = {
            {"Enable", "Y"},
            {"Type", variable.untyped ? std::string() : std::string(Type_Name(var.VarType))},
            {"Position", std::to_string(var.Position)},
            {"Length", std::to_string(var.Length)},
            {"Name", var.Name},
            {"ReadWrite", std::string((var.Options & 1) != 0 ? kOpcUaReadWrite : kOpcUaReadOnly)},
            {"Mnemonic", ""}};
        pugi::xml_node row = section.append_child(std::string(kOpcUaRowElement).c_str());
        for (const auto &[attribute, text] : cells)
            row.append_attribute(attribute.c_str()).set_value(text.c_str());
    }
    return Xml_To_String(doc);
}

// The variable document and table, in the form the check that compile runs lets through
// where one gives the same bytes. A variable of type code 0 whose "Boolean" row the check
// refuses (a length other than 1, a position beyond the data array, a name already used) is
// rebuilt without a type: the check passes over a row without a type and the compiler gives it
// the code 0, so the bytes are the same. What the check refuses otherwise stays as the device
// holds it (Check_As_Editors tells it).
void Settle_Variables(std::vector<RebuiltVariable> &variables, RebuiltConfiguration &rebuilt,
                      std::vector<std::string> &notes) {
    std::vector<std::size_t> untyped;
    for (;;) {
        rebuilt.opc_ua_xml = Variable_Document(variables);
        auto loaded = std::make_shared<OpcUaVariableTables>();
        if (auto doc = Load_Xml_Text(rebuilt.opc_ua_xml))
            (void)loaded->Load_Document(**doc);
        const std::optional<CheckFailure> failure = loaded->Controllo_dati();
        const std::size_t k = failure ? static_cast<std::size_t>(failure->row - 1) : 0;
        if (!failure || failure->row < 1 || k >= variables.size() || variables[k].untyped ||
            variables[k].var.VarType != 0) {
            rebuilt.variables = std::move(loaded);
            break;
        }
        variables[k].untyped = true;
        untyped.push_back(k + 1);
    }
    if (untyped.empty())
        return;
    std::string rows;
    for (const std::size_t row : untyped)
        rows += (rows.empty() ? "" : ", ") + std::to_string(row);
    const bool one = untyped.size() == 1;
    notes.push_back("Rows without a type: variable" + std::string(one ? " " : "s ") + rows +
                    (one ? " has" : " have") +
                    " the type code of \"Boolean\" with a position, length or name the "
                    "variable window refuses for a Boolean, so " +
                    (one ? "its row has" : "their rows have") +
                    " an empty Type: the window passes over it and compile gives the same "
                    "code.");
}

// The variables of the area with their names as the document holds them. A name whose bytes
// no name the variable window accepts gives (a 0 inside it, or a control character XML has no
// place for; the characters the device stores as those bytes lie beyond code 255, which the
// window refuses) is a failure naming the variable.
Result<std::vector<RebuiltVariable>> Variables_Of(const TOPC_UA_Server &server,
                                                  const AreaTexts &texts) {
    std::vector<RebuiltVariable> variables;
    for (std::size_t k = 0; k < server.Variables.size(); ++k) {
        std::string stood_in;
        RebuiltVariable &rebuilt = variables.emplace_back(RebuiltVariable{server.Variables[k]});
        rebuilt.var.Name = Document_Text(texts.names[k], XmlPlace::Attribute, stood_in);
        if (!stood_in.empty())
            return Failure{"the name of variable " + std::to_string(k + 1) + " holds the byte" +
                           (stood_in.size() == 1 ? " " : "s ") + Hex_Bytes(stood_in) +
                           ", which no name the variable window accepts gives (XML has no "
                           "such character, or a 0 would end the name; the characters the "
                           "device stores as such bytes lie beyond code 255, which the window "
                           "refuses)"};
    }
    return variables;
}

// The editors' checks over the documents as their editors would load them. A value they
// refuse is still what the device holds and what the compiler takes: it is told, not refused.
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
    if (const std::optional<CheckFailure> failure = Check_OPC_UA_Document_Rows(*rows))
        rebuilt.warnings.push_back("the variable window's check, which gx114 compile runs too, "
                                   "refuses the rebuilt OPC_UA_Server.xml: " +
                                   failure->message);
}

// A document that is not well-formed XML 1.0 is never written: every XML reader refuses it.
Status Check_Well_Formed(std::string_view name, std::string_view document) {
    const auto forbidden = Xml10_Forbidden_Character(document);
    if (!forbidden)
        return Status::Ok();
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*forbidden));
    return Failure{"the rebuilt " + std::string(name) + " would hold the character " + code +
                   ", which XML does not allow"};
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
    const AreaTexts texts = Laid_Out_Texts(rebuilt.bank2, *server);
    if (parameters.Has_Document()) {
        ParameterSet set;
        std::vector<std::pair<std::string, std::string>> extra_keys;
        if (Status filled = parameters.Fill(set, extra_keys, notes); !filled)
            return Failure{filled.error()};
        Set_Value(set, kServerPortKey, std::to_string(server->Port));
        std::string stood_in;
        Set_Value(set, kNtpServerKey, Document_Text(texts.ntp, XmlPlace::Text, stood_in));
        if (!stood_in.empty())
            notes.push_back(Stand_In_Note("NTP server", stood_in));
        Set_Value(set, kNtpPollTimeKey,
                  std::to_string(static_cast<std::int32_t>(server->NTP_Time)));
        // The keys the window does not show go in as the elements its save keeps.
        pugi::xml_document kept;
        pugi::xml_node root = kept.append_child(std::string(kParGenRootName).c_str());
        for (const auto &[key, text] : extra_keys)
            Append_Text_Element(root, key, text);
        rebuilt.par_gen_xml = ParGen_Xml(set, Build_Model_Code(), &kept);
        rebuilt.parameters = std::move(set);
    } else {
        notes.emplace_back(kNoteNoParameters);
    }

    rebuilt.variable_count = server->Variables.size();
    auto variables = Variables_Of(*server, texts);
    if (!variables)
        return Failure{variables.error()};
    Settle_Variables(*variables, rebuilt, notes);
    if (const int beyond = rebuilt.variables->Surplus_Rows(0); beyond > 0)
        notes.push_back("Variables after the " + std::to_string(OpcUaVariableTables::kRows) +
                        "th: the variable window shows " +
                        std::to_string(OpcUaVariableTables::kRows) + " rows; the other " +
                        std::to_string(beyond) + " are kept at the end of OPC_UA_Server.xml.");

    for (const auto &[name, document] :
         {std::pair{Project_File_Name(ProjectFile::ParGen), std::string_view(rebuilt.par_gen_xml)},
          std::pair{Project_File_Name(ProjectFile::OPC_UA_Server),
                    std::string_view(rebuilt.opc_ua_xml)}}) {
        if (Status well_formed = Check_Well_Formed(name, document); !well_formed)
            return Failure{well_formed.error()};
    }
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
        files.push_back({dir / Project_File_Name(ProjectFile::ParGen), rebuilt.par_gen_xml, dir});
    files.push_back({dir / Project_File_Name(ProjectFile::OPC_UA_Server), rebuilt.opc_ua_xml, dir});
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
