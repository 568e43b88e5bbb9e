/*
 * Reads and writes the settings document. Reading parses the XML and maps each key under its
 * section to a Settings field, each with its own default. Writing builds the same section and key
 * layout from a Settings value and saves the whole text.
 */
#include "project/settings.h"

#include "common/file_io.h"
#include "common/xml_doc.h"

namespace gx {

namespace {

// Only the exact text "1" means set.
bool Read_Flag(pugi::xml_node parent, const char *name) {
    const auto text = Child_Text(parent, name);
    return text && *text == "1";
}

std::string Read_Text(pugi::xml_node root, const char *section, const char *key,
                      const char *fallback) {
    // Whenever Child_Text gives nothing for the key under its section, the fallback stands and no
    // other key is affected.
    const auto text = Child_Text(Child_Element(root, section), key);
    return text ? *text : std::string(fallback);
}

Settings Read_From_Document(const pugi::xml_document &doc) {
    Settings s;
    const pugi::xml_node root = Document_Root(doc);
    s.Conf_Name = Read_Text(root, "lastproj", "projectname", "");
    s.Last_IP_Address = Read_Text(root, "lastipadd", "ipaddress", kDefaultDeviceAddress);
    s.Language = Read_Text(root, "lastlang", "language", "English");
    const pugi::xml_node internet = Child_Element(root, "lastinternet");
    // All four flags sit under the one lastinternet section; any text but "1", including "true",
    // reads as false.
    s.Enable_Internet = Read_Flag(internet, "enable_internet");
    s.Enable_Update = Read_Flag(internet, "enable_update");
    s.Enable_Jump_Field_Tables = Read_Flag(internet, "enable_jump_field_tables");
    s.Double_Click_Auto_Size = Read_Flag(internet, "Double_Click_Auto_Size");
    return s;
}

const char *Flag_Text(bool flag) { return flag ? "1" : "0"; }

} // namespace

Settings Read_Settings_Text(const std::string &xml) {
    const auto doc = Load_Xml_Text(xml);
    // Unparsable text gives a default-constructed Settings, whose member initializers hold the
    // defaults.
    return doc ? Read_From_Document(**doc) : Settings{};
}

Settings Read_Settings(const std::filesystem::path &path) {
    const auto doc = Load_Xml_File(path);
    return doc ? Read_From_Document(**doc) : Settings{};
}

std::string Settings_Xml(const Settings &s) {
    pugi::xml_document doc;
    // The root name is only written: reading takes Document_Root without checking its name.
    pugi::xml_node root = doc.append_child("Conf_Settings");
    Append_Text_Element(root.append_child("lastproj"), "projectname", s.Conf_Name);
    Append_Text_Element(root.append_child("lastipadd"), "ipaddress", s.Last_IP_Address);
    Append_Text_Element(root.append_child("lastlang"), "language", s.Language);
    pugi::xml_node internet = root.append_child("lastinternet");
    Append_Text_Element(internet, "enable_internet", Flag_Text(s.Enable_Internet));
    Append_Text_Element(internet, "enable_update", Flag_Text(s.Enable_Update));
    Append_Text_Element(internet, "enable_jump_field_tables", Flag_Text(s.Enable_Jump_Field_Tables));
    Append_Text_Element(internet, "Double_Click_Auto_Size", Flag_Text(s.Double_Click_Auto_Size));
    return Xml_To_String(doc);
}

Status Save_Setting(const std::filesystem::path &path, const Settings &settings) {
    return Write_File_Atomic(path, Settings_Xml(settings));
}

} // namespace gx
