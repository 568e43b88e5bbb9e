/*
 * Turns the SNMP agent table document into SMIv2 MIB text. Build_MIB_Lists reads the enabled rows
 * of its read and write tables into two lists. MIB_Object_Names turns each description into a
 * descriptor that is unique against the module's fixed names. MIB_Text then writes the fixed
 * module skeleton, one object for each list entry, one notification for each read entry, and the
 * conformance groups that name them all. Write_MIB_File chains these steps and writes the result
 * atomically, reporting both list sizes.
 */
#include "snmp/mib_writer.h"

#include "common/file_io.h"
#include "common/text_util.h"
#include "common/xml_doc.h"
#include "snmp/snmp_trap.h"
#include "text/text_table.h"

#include <set>
#include <sstream>
#include <system_error>

namespace gx {

namespace {

// SMIv2 caps a descriptor at 64 characters; MIB_Descriptor and Unique_Name both keep names within
// it.
constexpr std::size_t kMaxDescriptor = 64;
constexpr int kTextInputUnreadable = 2438;
constexpr int kTextMibHolds = 2439;

bool Is_Upper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool Is_Lower(char c) {
    return c >= 'a' && c <= 'z';
}
bool Is_Digit(char c) {
    return c >= '0' && c <= '9';
}

// The objects of the rows the device takes: Enable read as the agent table's column says the
// device reads it (a row without Enable is disabled).
std::vector<MibObject> Enabled_Objects(pugi::xml_node section, const RuleColumn &enable) {
    std::vector<MibObject> objects;
    for (pugi::xml_node row : section.children("row")) {
        // Stops after kMaxMibObjects enabled rows; later enabled rows are dropped without notice.
        if (objects.size() >= kMaxMibObjects)
            break;
        // A row without Enable reaches Is_Ticked as empty text.
        if (!Is_Ticked(enable.Device_Tick(), Attribute_Text(row, "Enable").value_or("")))
            continue;
        objects.push_back(
            {.description = Attribute_Text(row, "Description").value_or(""),
             .is_int = To_Upper_Ascii(Attribute_Text(row, "Type").value_or("")) == "INT"});
    }
    return objects;
}

// Names the module defines or imports; a user's object may take none of them, in any case.
std::set<std::string> Fixed_Names(std::size_t notifications) {
    // Held in lower case because Unique_Name compares lower-cased candidates; the mixed-case
    // conformance names that MIB_Text writes appear here lowered.
    std::set<std::string> names = {
        "identity", "nolvex", "gateway", "application", "data", "hellostring", "countin",
        "countout", "bufferin", "bufferinval", "bufferout", "bufferoutval", "traps", "trapsval",
        "gatewayconformance", "gatewaygroups", "gatewaycompliances", "gatewayobjectgroup",
        "gatewaynotificationgroup", "gatewaycompliance",
        // imported, and the other nodes of the base module a compiler knows by name
        "enterprises", "integer32", "ccitt", "iso", "org", "dod", "internet", "directory", "mgmt",
        "experimental", "private", "security", "snmpv2", "snmpdomains", "snmpproxys", "snmpmodules",
        "zerodotzero", "counter32", "counter64", "gauge32", "unsigned32", "timeticks", "opaque",
        "ipaddress"};
    // These are the eight data blocks Block_Lines writes under bufferin and bufferout.
    for (int k = 1; k <= 8; ++k) {
        names.insert("bufferinblk" + std::to_string(k));
        names.insert("bufferoutblk" + std::to_string(k));
    }
    // One trapvalN for each published object, matching the notifications MIB_Text names trapval1
    // up to the size of the read list.
    for (std::size_t k = 1; k <= notifications; ++k)
        names.insert("trapval" + std::to_string(k));
    return names;
}

// Only ASCII letters change; other bytes pass through.
std::string Lower(std::string text) {
    for (char &c : text)
        if (Is_Upper(c))
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Takes a name not yet in `used` (compared without regard to case) and records it.
std::string Unique_Name(std::string name, std::set<std::string> &used) {
    std::string candidate = name;
    // Each retry rebuilds from the original name, so suffixes never pile up. "data" is fixed, so
    // it becomes "datan2", and a second "data" becomes "datan3". Truncating before the suffix
    // keeps a 64-character name at 64.
    for (int k = 2; used.count(Lower(candidate)) != 0; ++k) {
        const std::string suffix = "n" + std::to_string(k);
        candidate = name.substr(0, kMaxDescriptor - suffix.size()) + suffix;
    }
    // Recorded lower-cased so that later names clash without regard to case.
    used.insert(Lower(candidate));
    return candidate;
}

std::vector<std::string> Name_List(const std::vector<MibObject> &objects, const char *prefix,
                                   std::set<std::string> &used) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // An empty descriptor falls back to the prefix and the 1-based position: a third read
        // object described as "%%" becomes "bufferinval3".
        std::string name = MIB_Descriptor(objects[i].description);
        if (name.empty())
            name = prefix + std::to_string(i + 1);
        names.push_back(Unique_Name(std::move(name), used));
    }
    return names;
}

// The text of a DESCRIPTION clause: printable ASCII without quotation marks; the object's name
// when nothing is left.
std::string Quoted_Text(std::string_view text, const std::string &name) {
    // Bytes outside printable ASCII, including every UTF-8 byte whatever the signedness of char,
    // are dropped. Quotation marks that would end the clause early are dropped too. A description
    // of "é" alone leaves nothing and takes the name.
    std::string out;
    for (char c : text)
        if (c >= 0x20 && c < 0x7F && c != '"')
            out += c;
    const std::string trimmed = Trim(out);
    return trimmed.empty() ? name : trimmed;
}

// Accumulates the module text, writing numbers in decimal through std::to_string.
class MibLines {
public:
    MibLines &operator<<(std::string_view text) {
        m_text.append(text);
        return *this;
    }
    MibLines &operator<<(char c) {
        m_text.push_back(c);
        return *this;
    }
    // A char appends itself while an int appends its digits; a size_t would match several
    // overloads, so callers cast counts to long long.
    MibLines &operator<<(int number) { return *this << static_cast<long long>(number); }
    MibLines &operator<<(long long number) {
        m_text.append(std::to_string(number));
        return *this;
    }
    void End_Line() { m_text.append("\r\n"); }
    const std::string &text() const { return m_text; }

private:
    std::string m_text;
};

void Line(MibLines &out, std::string_view text) {
    out << text;
    out.End_Line();
}

void Object_Lines(MibLines &out, const std::vector<MibObject> &objects,
                  const std::vector<std::string> &names, std::string_view access,
                  std::string_view parent) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The OID arc i + 1 follows list order, so names must match objects in length and order,
        // which Name_List gives by pushing one name for each object.
        out << names[i] << " OBJECT-TYPE SYNTAX "
            << (objects[i].is_int ? "Integer32" : "OCTET STRING") << " MAX-ACCESS " << access
            << " STATUS current DESCRIPTION \"" << Quoted_Text(objects[i].description, names[i])
            << "\" ::= { " << parent << ' ' << static_cast<long long>(i + 1) << " }";
        out.End_Line();
    }
}

// Writes prefixblk1 to prefixblk8 at arcs 1 to 8 under the prefix node, leaving arc 9 for the
// value node that MIB_Text adds.
void Block_Lines(MibLines &out, std::string_view prefix, std::string_view access) {
    for (int k = 1; k <= 8; ++k) {
        out << prefix << "blk" << k << " OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS " << access
            << " STATUS current DESCRIPTION \"data block n." << k << "\" ::= { " << prefix << ' '
            << k << " }";
        out.End_Line();
    }
}

// Items of a group clause, one a line.
void List_Lines(MibLines &out, const std::vector<std::string> &items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Every item but the last takes a comma, as the list of a group clause requires.
        out << "        " << items[i] << (i + 1 < items.size() ? "," : "");
        out.End_Line();
    }
}

} // namespace

Result<MibLists> Build_MIB_Lists(const std::filesystem::path &document) {
    std::error_code error;
    // exists with an error code also returns false when the check itself fails, so that case is
    // treated like a missing document and gives two empty lists.
    if (!std::filesystem::exists(document, error))
        return MibLists{};
    auto doc = Load_Xml_File(document);
    // A file that is present but cannot be parsed is a failure carrying the loader's text.
    if (!doc)
        return Failure{doc.error()};
    const pugi::xml_node root = Document_Root(**doc);
    const RuleDocumentSchema schema = SNMP_Trap_Schema();
    // Each call reads one table of the trap schema: its section element under the root, and its
    // Enable column definition.
    auto objects = [&](int table) {
        const RuleTableSchema &rows = schema.tables[static_cast<std::size_t>(table)];
        return Enabled_Objects(Child_Element(root, rows.section),
                               rows.columns[static_cast<std::size_t>(rows.enable_column)]);
    };
    return MibLists{.read = objects(SNMPTrapTables::kRead),
                    .write = objects(SNMPTrapTables::kWrite)};
}

const MibVendor &Default_MIB_Vendor() {
    // Built once on the first call and returned by reference for the life of the program.
    static const MibVendor vendor{
        .organization = "Nolvex",
        .contact = {"Nolvex", "www.nolvexnet.com", "Technical support", "support@nolvexnet.com"},
        .enterprise_number = 51966};
    return vendor;
}

// Keeps ASCII letters and digits only, then fixes the first character. "Room Temp" gives
// "RoomTemp" and then "roomTemp"; "2nd value" gives "2ndvalue" and then "n2ndvalue". The length
// cap applies after the n is added.
std::string MIB_Descriptor(std::string_view text) {
    std::string name;
    for (char c : text)
        if (Is_Upper(c) || Is_Lower(c) || Is_Digit(c))
            name += c;
    if (name.empty())
        return name;
    if (Is_Digit(name.front()))
        name.insert(0, "n");
    else if (Is_Upper(name.front()))
        name.front() = static_cast<char>(name.front() - 'A' + 'a');
    if (name.size() > kMaxDescriptor)
        name.resize(kMaxDescriptor);
    return name;
}

MibNames MIB_Object_Names(const MibLists &lists) {
    // Fixed names are reserved first, then read names, then write names, so when a read and a
    // write description clash, the write one takes the suffix.
    std::set<std::string> used = Fixed_Names(lists.read.size());
    MibNames names;
    names.read = Name_List(lists.read, "bufferinval", used);
    names.write = Name_List(lists.write, "bufferoutval", used);
    return names;
}

std::string MIB_Text(const MibLists &lists, const MibVendor &vendor) {
    const MibNames names = MIB_Object_Names(lists);
    MibLines out;
    Line(out, "GATEWAY DEFINITIONS ::= BEGIN");
    Line(out, "IMPORTS");
    // The notification macros are imported only when the module defines notifications: an
    // unused import is a fault to a strict compiler.
    const bool notifies = !lists.read.empty();
    Line(out, notifies ? "       MODULE-IDENTITY, OBJECT-TYPE, NOTIFICATION-TYPE,"
                       : "       MODULE-IDENTITY, OBJECT-TYPE,");
    Line(out, "       Integer32, enterprises");
    Line(out, "         FROM SNMPv2-SMI");
    Line(out, notifies ? "       MODULE-COMPLIANCE, OBJECT-GROUP, NOTIFICATION-GROUP"
                       : "       MODULE-COMPLIANCE, OBJECT-GROUP");
    Line(out, "         FROM SNMPv2-CONF;");
    Line(out, "");
    Line(out, "identity MODULE-IDENTITY");
    Line(out, "    LAST-UPDATED \"201701310000Z\"");
    out << "    ORGANIZATION \"" << Quoted_Text(vendor.organization, "-") << "\"";
    out.End_Line();
    Line(out, "    CONTACT-INFO");
    // The four contact entries form one quoted string: the first line opens it after a tab and the
    // last closes it. An entry with nothing printable writes "-".
    for (std::size_t k = 0; k < vendor.contact.size(); ++k) {
        out << (k == 0 ? "\t \"" : "    ") << Quoted_Text(vendor.contact[k], "-")
            << (k + 1 == vendor.contact.size() ? "\"" : "");
        out.End_Line();
    }
    Line(out, "    DESCRIPTION");
    Line(out, "\t\"MIB objects for agent module \"");
    Line(out, "    REVISION     \"201701310000Z\"");
    Line(out, "    DESCRIPTION");
    Line(out, "\t\"Corrected notification \"");
    Line(out, "    REVISION     \"200202060000Z\"");
    Line(out, "    DESCRIPTION");
    Line(out, "\t\"First draft\"");
    Line(out, "    ::= { nolvex 2 }");
    // The enterprise node hangs from enterprises by the vendor's number; identity and gateway are
    // its arcs 2 and 1.
    out << "nolvex          OBJECT IDENTIFIER ::= { enterprises "
        << static_cast<long long>(vendor.enterprise_number) << " }";
    out.End_Line();
    Line(out, "gateway OBJECT IDENTIFIER::= { nolvex 1 }");
    Line(out, "application OBJECT IDENTIFIER::= { gateway 1 }");
    Line(out, "data OBJECT IDENTIFIER::= { application 1 }");
    Line(out, "hellostring OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only  STATUS current  "
              "DESCRIPTION \"hellostring\" ::= { data 1}");
    Line(out, "countin  OBJECT-TYPE SYNTAX Integer32       MAX-ACCESS read-only  STATUS current  "
              "DESCRIPTION \"countin\" ::= { data 2}");
    Line(out, "countout  OBJECT-TYPE SYNTAX Integer32       MAX-ACCESS read-write STATUS current  "
              "DESCRIPTION \"countout\" ::= { data 3}");
    Line(out, "bufferin OBJECT IDENTIFIER::= { data 4 }");
    Block_Lines(out, "bufferin", "read-only");
    // The user value nodes sit at arc 9, after the eight blocks, so their objects never share an
    // OID with a block.
    Line(out, " bufferinval OBJECT IDENTIFIER::= { bufferin 9 }");
    Object_Lines(out, lists.read, names.read, "read-only", "bufferinval");
    Line(out, "bufferout OBJECT IDENTIFIER::= { data 5 }");
    Block_Lines(out, "bufferout", "read-write");
    Line(out, " bufferoutval OBJECT IDENTIFIER::= { bufferout 9 }");
    Object_Lines(out, lists.write, names.write, "read-write", "bufferoutval");
    Line(out, "traps OBJECT IDENTIFIER::= { application 2 }");
    Line(out, " trapsval OBJECT IDENTIFIER::= { traps 1 }");
    std::vector<std::string> notifications;
    // Notification k carries the k-th read object and is named trapval with k + 1, the names
    // Fixed_Names reserved.
    for (std::size_t k = 0; k < lists.read.size(); ++k) {
        const std::string name = "trapval" + std::to_string(k + 1);
        out << name << " NOTIFICATION-TYPE OBJECTS { " << names.read[k]
            << " } STATUS current DESCRIPTION \""
            << Quoted_Text(lists.read[k].description, names.read[k]) << "\" ::= { trapsval "
            << static_cast<long long>(k + 1) << " }";
        out.End_Line();
        notifications.push_back(name);
    }

    // Conformance: every object and notification belongs to a group that a compliance
    // statement names, as SMIv2 asks.
    Line(out, "gatewayConformance OBJECT IDENTIFIER ::= { application 3 }");
    Line(out, "gatewayGroups OBJECT IDENTIFIER ::= { gatewayConformance 1 }");
    Line(out, "gatewayCompliances OBJECT IDENTIFIER ::= { gatewayConformance 2 }");
    // The object group lists every OBJECT-TYPE defined above, in definition order: the fixed
    // scalars, the input blocks and values, then the output blocks and values.
    std::vector<std::string> objects = {"hellostring", "countin", "countout"};
    for (int k = 1; k <= 8; ++k)
        objects.push_back("bufferinblk" + std::to_string(k));
    objects.insert(objects.end(), names.read.begin(), names.read.end());
    for (int k = 1; k <= 8; ++k)
        objects.push_back("bufferoutblk" + std::to_string(k));
    objects.insert(objects.end(), names.write.begin(), names.write.end());
    Line(out, "gatewayObjectGroup OBJECT-GROUP");
    Line(out, "    OBJECTS {");
    List_Lines(out, objects);
    Line(out, "    }");
    Line(out, "    STATUS current");
    Line(out, "    DESCRIPTION \"The objects of the gateway\"");
    Line(out, "    ::= { gatewayGroups 1 }");
    std::string groups = "gatewayObjectGroup";
    // Written only when notifications exist, matching the conditional imports; groups then names
    // both groups.
    if (notifies) {
        Line(out, "gatewayNotificationGroup NOTIFICATION-GROUP");
        Line(out, "    NOTIFICATIONS {");
        List_Lines(out, notifications);
        Line(out, "    }");
        Line(out, "    STATUS current");
        Line(out, "    DESCRIPTION \"The notifications of the gateway\"");
        Line(out, "    ::= { gatewayGroups 2 }");
        groups += ", gatewayNotificationGroup";
    }
    Line(out, "gatewayCompliance MODULE-COMPLIANCE");
    Line(out, "    STATUS current");
    Line(out, "    DESCRIPTION \"What an agent of the gateway implements\"");
    out << "    MODULE MANDATORY-GROUPS { " << groups << " }";
    out.End_Line();
    Line(out, "    ::= { gatewayCompliances 1 }");
    Line(out, "END");
    return out.text();
}

Result<ExportReport> Write_MIB_File(const std::filesystem::path &document,
                                    const std::filesystem::path &target) {
    Result<MibLists> lists = Build_MIB_Lists(document);
    if (!lists)
        return Failure{Text(kTextInputUnreadable) + Path_Text(document) + ":\n" + lists.error()};
    Status written = Write_File_Atomic(target, MIB_Text(*lists));
    // A write failure returns the writer's reason after a fixed message, and no report is made.
    if (!written.ok())
        return Failure{Text(3751) + written.error()};
    // The report gives the target and a message formatted with the read and write counts.
    return ExportReport{target, Text_Format(kTextMibHolds, {static_cast<long long>(lists->read.size()),
                                                        static_cast<long long>(lists->write.size())})};
}

} // namespace gx
