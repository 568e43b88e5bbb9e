/*
 * Reads, queries, writes and escapes the project and settings XML documents through pugixml.
 * Loading gives an owned document or a failure text. The lookups look only one level down and
 * compare names byte for byte. Every lookup on an empty node gives nothing, so a missing branch
 * sends each value to its default. Serialisation appends to a string through one writer,
 * Append_Xml_Escaped mirrors that writer's escaping, and Xml10_Forbidden_Character checks finished
 * text for characters that XML 1.0 refuses.
 */
#include "common/xml_doc.h"

#include "common/file_io.h"
#include "common/utf8.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace gx {

namespace {

// Comments, processing instructions and the declaration are kept as nodes so that the
// first-node rule and the single-text rule see them.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments |
                                   pugi::parse_declaration | pugi::parse_pi |
                                   pugi::parse_ws_pcdata_single;

// Puts pugixml's description of the parse error behind a fixed prefix.
std::string Malformed(const pugi::xml_parse_result &parsed) {
    return std::string("Malformed XML: ") + parsed.description();
}

} // namespace

// load_buffer copies the text, so `text` need not outlive the document. encoding_auto lets a mark
// or a declaration in the text choose the encoding.
Result<std::unique_ptr<pugi::xml_document>> Load_Xml_Text(std::string_view text) {
    auto doc = std::make_unique<pugi::xml_document>();
    const auto parsed =
        doc->load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_auto);
    if (!parsed)
        return Failure{Malformed(parsed)};
    return doc;
}

// A read failure's message is passed on unchanged. A parse failure gives only the Malformed text,
// without the path.
Result<std::unique_ptr<pugi::xml_document>> Load_Xml_File(const std::filesystem::path &path) {
    auto bytes = Read_File_Bytes(path);
    if (!bytes)
        return Failure{bytes.error()};
    return Load_Xml_Text(*bytes);
}

// Read_File_Into asks the callback for a buffer of a given size. Each request allocates through
// pugixml's allocator, at least one byte so an empty file still gets a block, and copies in what
// the previous block held. The last block goes to the document, which frees it with pugixml's
// deallocator.
Result<std::unique_ptr<pugi::xml_document>>
Load_Xml_File_If_Present(const std::filesystem::path &path) {
    // The file is read into memory of the parser's, which the document then owns and is parsed
    // in: the bytes are neither cleared before the read nor copied after it.
    const pugi::allocation_function allocate = pugi::get_memory_allocation_function();
    std::unique_ptr<void, pugi::deallocation_function> block(
        nullptr, pugi::get_memory_deallocation_function());
    std::size_t block_size = 0;
    auto read = Read_File_Into(path, [&](std::size_t size) -> char * {
        std::unique_ptr<void, pugi::deallocation_function> larger(
            allocate(std::max<std::size_t>(size, 1)), block.get_deleter());
        // When allocation fails, the current block is kept and null is returned to the reader.
        if (!larger)
            return nullptr;
        if (block)
            std::memcpy(larger.get(), block.get(), block_size);
        block = std::move(larger);
        block_size = size;
        return static_cast<char *>(block.get());
    });
    if (!read)
        return Failure{read.error()};
    // An empty optional means there is no file, which gives an empty pointer, not a failure.
    if (!*read)
        return std::unique_ptr<pugi::xml_document>();
    auto doc = std::make_unique<pugi::xml_document>();
    // load_buffer_inplace_own parses inside the block and takes it over. block.release() gives up
    // this function's hold first, so the document frees the block and `block` does not free it
    // again.
    const auto parsed =
        doc->load_buffer_inplace_own(block.release(), **read, kParseOptions, pugi::encoding_auto);
    // Unlike Load_Xml_File, this failure names the file.
    if (!parsed)
        return Failure{Path_Text(path) + " cannot be read: " + Malformed(parsed)};
    return doc;
}

pugi::xml_node Document_Root(const pugi::xml_document &doc) {
    const pugi::xml_node first = doc.first_child();
    return first.type() == pugi::node_element ? first : pugi::xml_node();
}

pugi::xml_node Child_Element(pugi::xml_node parent, std::string_view name) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && name == child.name())
            return child;
    }
    return {};
}

std::optional<std::string> Element_Text(pugi::xml_node element) {
    // An empty node has type node_null, so it has no text.
    if (element.type() != pugi::node_element)
        return std::nullopt;
    std::string text;
    int texts = 0;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        switch (child.type()) {
        // With parse_ws_pcdata_single, a whitespace-only text that is the element's only child is
        // kept, so <a> </a> gives " ".
        case pugi::node_pcdata:
        case pugi::node_cdata:
            text = child.value();
            ++texts;
            break;
        default:
            // Elements, comments or processing instructions beside the text: not a single
            // text, so the value counts as missing.
            return std::nullopt;
        }
    }
    // Two text children, as in <a>x<![CDATA[y]]></a>, are not a single text, so the value is
    // missing. An element with no children gives the empty string.
    if (texts > 1)
        return std::nullopt;
    return text;
}

std::optional<std::string> Child_Text(pugi::xml_node parent, std::string_view name) {
    return Element_Text(Child_Element(parent, name));
}

std::optional<std::string> Attribute_Text(pugi::xml_node element, std::string_view name) {
    // The first attribute with that name wins. An empty node has no attributes, so it gives
    // nothing.
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        if (name == a.name())
            return std::string(a.value());
    }
    return std::nullopt;
}

pugi::xml_node Append_Text_Element(pugi::xml_node parent, std::string_view name,
                                   std::string_view text) {
    // pugixml takes NUL-terminated names and values, hence the std::string copies.
    pugi::xml_node element = parent.append_child(std::string(name).c_str());
    // An empty text adds no child, so the element is written as <name/> and Element_Text reads it
    // back as the empty string.
    if (!text.empty())
        element.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
    return element;
}

namespace {

// Appends what a node writer produces to a text.
class TextWriter : public pugi::xml_writer {
public:
    // Keeps a reference, so the string must outlive the writer.
    explicit TextWriter(std::string &out) : m_out(out) {}
    void write(const void *data, std::size_t size) override {
        m_out.append(static_cast<const char *>(data), size);
    }

private:
    std::string &m_out;
};

} // namespace

std::string Xml_To_String(const pugi::xml_document &doc) {
    std::string out;
    TextWriter writer(out);
    // format_raw writes no indentation or line breaks, so the empty indent string is unused.
    // format_no_declaration stops pugixml from adding a declaration of its own.
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out;
}

void Append_Xml_Node(std::string &out, pugi::xml_node node) {
    TextWriter writer(out);
    // print never adds a declaration, so format_raw alone makes the output match Xml_To_String.
    node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
}

namespace {

// For every byte, whether Xml_To_String writes it otherwise than as itself: in an attribute
// value &, < and " and every control character; in element text &, < and > and the control
// characters but TAB, LF and CR. A look-up per byte keeps the common case, a text with nothing
// to escape, to one test per byte and one append.
struct EscapedBytes {
    // Indexed by byte value. Bytes from 0x80 up are never set, so UTF-8 sequences pass through
    // untouched.
    std::array<bool, 256> attribute{};
    std::array<bool, 256> text{};
};

// Byte 0 is set in both tables, since it is below 32 and is none of TAB, LF or CR. That is what
// lets Append_Xml_Escaped stop at a NUL.
constexpr EscapedBytes Make_Escaped_Bytes() {
    EscapedBytes bytes;
    for (int c = 0; c < 32; ++c) {
        bytes.attribute[c] = true;
        bytes.text[c] = c != '\t' && c != '\n' && c != '\r';
    }
    for (const unsigned char c : {'&', '<'}) {
        bytes.attribute[c] = true;
        bytes.text[c] = true;
    }
    bytes.attribute['"'] = true;
    bytes.text['>'] = true;
    return bytes;
}

// Built at compile time, so no table is filled at run time.
constexpr EscapedBytes kEscapedBytes = Make_Escaped_Bytes();

} // namespace

void Append_Xml_Escaped(std::string &out, std::string_view text, XmlPlace place) {
    const std::array<bool, 256> &escaped =
        place == XmlPlace::Attribute ? kEscapedBytes.attribute : kEscapedBytes.text;
    std::size_t plain = 0; // the first byte not appended yet
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (!escaped[c])
            continue;
        // Each run of plain bytes is appended in one call; an escaped byte first flushes the run
        // before it.
        out.append(text.data() + plain, at - plain);
        plain = at + 1;
        switch (c) {
        // A NUL ends the text: the bytes before it are already appended, and the rest is dropped.
        case 0:
            return;
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // Only controls 1..31 reach here, so two decimal digits always suffice: TAB gives
            // &#09; and 31 gives &#31;.
            out += "&#";
            out += static_cast<char>('0' + c / 10);
            out += static_cast<char>('0' + c % 10);
            out += ';';
        }
    }
    out.append(text.data() + plain, text.size() - plain);
}

std::string Xml_Escaped(std::string_view text, XmlPlace place) {
    std::string out;
    out.reserve(text.size());
    Append_Xml_Escaped(out, text, place);
    return out;
}

void Append_Version_Comment(pugi::xml_document &doc, std::string_view version) {
    // Appended to the document, not to the root, so the comment follows the root element and
    // Document_Root still finds the root first.
    doc.append_child(pugi::node_comment)
        .set_value(("SW_VERSION = " + std::string(version)).c_str());
}

Status Save_Xml_File(const pugi::xml_document &doc, const std::filesystem::path &path,
                     const std::filesystem::path &within) {
    return Write_File_Atomic(path, Xml_To_String(doc), within);
}

// Below U+0020 only TAB, LF and CR pass. Above that, only surrogates, U+FFFE, U+FFFF and values
// past U+10FFFF fail, so U+0085, for example, passes.
bool Xml10_Character(char32_t c) {
    if (c < 0x20)
        return c == '\t' || c == '\n' || c == '\r';
    return (c < 0xD800 || c > 0xDFFF) && c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

std::optional<char32_t> Xml10_Forbidden_Character(std::string_view document) {
    // Malformed UTF-8 is reported as U+FFFD without looking any further.
    if (!Is_Valid_Utf8(document))
        return U'\uFFFD';
    for (std::size_t i = 0; i < document.size();) {
        // Only "&#" starts a reference, so an escaped text such as &amp;#9; begins with "&a" and
        // is read as plain characters.
        if (document.compare(i, 2, "&#") != 0) {
            const char32_t c = Utf8_Decode_At(document, i);
            if (!Xml10_Character(c))
                return c;
            continue;
        }
        // A character reference: decimal, or hexadecimal after "x".
        std::size_t at = i + 2;
        const bool hex = at < document.size() && document[at] == 'x';
        at += hex ? 1 : 0;
        char32_t c = 0;
        // Digits are read up to ';' or up to the first byte that is not a digit. A reference with
        // no digits leaves c at 0, and 0 is reported.
        for (; at < document.size() && document[at] != ';'; ++at) {
            const char d = document[at];
            const int digit = d >= '0' && d <= '9'          ? d - '0'
                              : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                              : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                            : -1;
            if (digit < 0)
                break;
            // The clamp keeps long digit strings from overflowing: 0x110000 * 16 + 15 still fits,
            // and the clamped value fails Xml10_Character. For example, &#x1F; gives 0x1F, which
            // is returned, while &#9; gives 9, which passes.
            c = std::min<char32_t>(c * (hex ? 16 : 10) + static_cast<char32_t>(digit), 0x110000);
        }
        if (!Xml10_Character(c))
            return c;
        // Resumes after the ';', or after the byte that stopped the digits.
        i = at + 1;
    }
    return std::nullopt;
}

} // namespace gx
