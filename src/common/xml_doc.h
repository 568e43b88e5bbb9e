#pragma once

#include "common/result.h"

#include <pugixml.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gx {

// Project and settings documents: XML without declaration and without indentation, values
// found by exact, case-sensitive name, the first top-level node taken as the root.

// Loads a document. A missing, unreadable, oversized or malformed file is a failure; readers
// treat a failure as "all defaults".
Result<std::unique_ptr<pugi::xml_document>> Load_Xml_File(const std::filesystem::path &path);
Result<std::unique_ptr<pugi::xml_document>> Load_Xml_Text(std::string_view text);
// For documents whose absence means "all defaults": an empty pointer when no file of that name
// exists; a failure when one exists but cannot be read (with the system's reason) or is not
// well-formed.
Result<std::unique_ptr<pugi::xml_document>>
Load_Xml_File_If_Present(const std::filesystem::path &path);

// The document's first top-level node when it is an element. A document that begins with a
// declaration, a comment, a processing instruction or anything else has no usable root: the result
// is empty, and every lookup under it fails, so each value takes its default.
pugi::xml_node Document_Root(const pugi::xml_document &doc);

// The first child element named exactly `name`, or an empty node.
pugi::xml_node Child_Element(pugi::xml_node parent, std::string_view name);

// The text of an element whose content is a single text (or nothing: the empty text). An
// element holding other elements, a comment or a processing instruction, or an empty node,
// has no text.
std::optional<std::string> Element_Text(pugi::xml_node element);
// Shorthand: the text of child `name` of `parent`.
std::optional<std::string> Child_Text(pugi::xml_node parent, std::string_view name);

// An attribute's value, or nothing when the attribute is missing.
std::optional<std::string> Attribute_Text(pugi::xml_node element, std::string_view name);

// Adds `<name>text</name>` under `parent`.
pugi::xml_node Append_Text_Element(pugi::xml_node parent, std::string_view name,
                                   std::string_view text);

// Serialises the document without declaration and without indentation (UTF-8, no mark).
std::string Xml_To_String(const pugi::xml_document &doc);
// Appends one node (and what it holds) as Xml_To_String writes it.
void Append_Xml_Node(std::string &out, pugi::xml_node node);
// Where an escaped text goes: an attribute value in double quotes, or the text of an element.
enum class XmlPlace { Attribute, Text };
// Appends a text escaped exactly as Xml_To_String writes it in that place, up to its first NUL
// (where the tree's texts end): in an attribute &, < and " as entities and every control
// character as a character reference (&#09;); in element text &, < and > as entities and the
// control characters but TAB, LF and CR as character references. Documents written straight
// from their data (the rule tables, the GSDML file, the data-map picture) come out byte for
// byte as the tree would write them, and read back as they were.
void Append_Xml_Escaped(std::string &out, std::string_view text, XmlPlace place);
std::string Xml_Escaped(std::string_view text, XmlPlace place);

// Whether an XML 1.0 document may hold the character at all, as itself or as a character
// reference: TAB, LF, CR and the codes from U+0020 on, but the surrogates, U+FFFE and U+FFFF.
// Append_Xml_Escaped writes the other control characters as references, which every XML 1.0
// reader refuses.
bool Xml10_Character(char32_t c);
// The first character a serialised document holds (as itself or as a character reference)
// that XML 1.0 does not allow; nothing when there is none. A document that is not UTF-8 gives
// U+FFFD.
std::optional<char32_t> Xml10_Forbidden_Character(std::string_view document);

// Appends the "SW_VERSION = <version>" comment as the last top-level node, after the root.
void Append_Version_Comment(pugi::xml_document &doc, std::string_view version);

// Serialises and writes the document whole (temporary file, then rename).
// `within` as for Write_File_Atomic.
Status Save_Xml_File(const pugi::xml_document &doc, const std::filesystem::path &path,
                     const std::filesystem::path &within = {});

} // namespace gx
