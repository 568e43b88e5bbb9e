/*
 * Compiles a configuration's documents into the device image and writes it to the bin folder.
 * Bank1 is the parameter block: it starts from each field's start value, is filled from the
 * parameter keys, and ends with a byte-sum checksum. Bank2 is the variable area: a header, one
 * descriptor per served variable, a shared empty string, then the NTP text and the names, each
 * ending in a zero. Compile_Image sizes the area first and refuses an overflow before laying
 * anything out. Write_Device_Image writes the pair and its record in one atomic set, unless the
 * files already hold those exact bytes.
 */
#include "device/device_image.h"

#include "common/file_io.h"
#include "common/lenient_int.h"
#include "common/little_endian.h"
#include "common/text_util.h"
#include "common/utf8.h"
#include "device/bank_record.h"
#include "device/image_layout.h"
#include "opcua/opcua_types.h"
#include "params/parameter_set.h"
#include "project/project_files.h"
#include "text/text_table.h"

#include <array>
#include <system_error>

namespace gx {

namespace {

// These are message numbers given to Text_Format and Text for the too-large area and the failed
// write.
constexpr int kTextImageTooLarge = 1238;
constexpr int kTextImageNotWritten = 1239;
// The version text the parameter block carries.
constexpr std::string_view kImageVersion = "1.001";

// The little-endian number of `size` bytes at `offset`.
std::uint32_t Read_U32_Prefix(const std::string &block, std::size_t offset, std::size_t size) {
    // The loop reads from the highest byte down. For example, the bytes 0x34 0x12 with size 2 give
    // 0x1234.
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(block[offset + i]);
    return value;
}

// Reads parameter keys the way the compiler always has: the key's text, the lenient integer
// reading with the key's default, flags compared whole with "1".
class Keys {
public:
    // Only a reference is kept, so a Keys must not outlive the ImageSource it reads.
    explicit Keys(const ImageSource &source) : m_source(source) {}

    // Without a `param` function, every key reads as missing.
    std::optional<std::string> Text_Of(std::string_view key) const {
        return m_source.param ? m_source.param(key) : std::nullopt;
    }
    std::int32_t Int(std::string_view key, std::int32_t fallback) const {
        const auto text = Text_Of(key);
        // A missing key gives `fallback`. A present key is read by Lenient_Int, which is given the
        // same fallback.
        return text ? Lenient_Int(*text, fallback) : fallback;
    }
    bool Flag(std::string_view key) const {
        const auto text = Text_Of(key);
        // Only the exact text "1" sets a flag. A missing key is false.
        return text && *text == "1";
    }
    // Four octet keys `prefix`1..4 into buffer[offset..offset+3].
    void Octets(std::string &buffer, std::size_t offset, std::string_view prefix,
                std::array<std::int32_t, 4> fallback) const {
        // With a prefix of "P", the keys P1 to P4 fill buffer[offset] to buffer[offset+3] in that
        // order.
        for (int i = 0; i < 4; ++i) {
            const std::string key = std::string(prefix) + std::to_string(i + 1);
            Put_U8(buffer, offset + static_cast<std::size_t>(i),
                   static_cast<std::uint32_t>(Int(key, fallback[static_cast<std::size_t>(i)])));
        }
    }

private:
    const ImageSource &m_source;
};

// Any size other than 1 or 2 is written as four bytes.
void Put_Number(std::string &block, std::size_t offset, std::size_t size, std::uint32_t value) {
    if (size == 1)
        Put_U8(block, offset, value);
    else if (size == 2)
        Put_U16(block, offset, value);
    else
        Put_U32(block, offset, value);
}

void Put_Octets(std::string &block, std::size_t offset, std::uint32_t octets) {
    // The highest octet is written first. For example, 0x0A0B0C0D becomes the bytes 0A 0B 0C 0D,
    // unlike the little-endian numbers.
    for (std::size_t i = 0; i < 4; ++i)
        Put_U8(block, offset + i, octets >> (24 - 8 * i) & 0xFF);
}

// The value of a field in the block before the parameters are read.
void Put_Start(std::string &block, const ImageField &field) {
    if (field.kind == FieldKind::Address)
        Put_Octets(block, field.offset, field.start);
    else
        Put_Number(block, field.offset, field.size, field.start);
    // A copy_offset of 0 means the field has no second copy.
    if (field.copy_offset != 0)
        Put_Number(block, field.copy_offset, field.size, field.start);
}

// The block starts all zero. Flag, Text and Version fields keep those zeros until Read_Field
// writes them, which gives texts their terminating zero.
std::string Starting_Parameter_Block() {
    std::string block(kParameterBlockSize, '\0');
    for (const ImageField &field : Parameter_Block_Fields()) {
        if (field.kind == FieldKind::Fixed || field.kind == FieldKind::Number ||
            field.kind == FieldKind::Address)
            Put_Start(block, field);
    }
    return block;
}

void Read_Field(const Keys &keys, const ImageField &field, std::string &block) {
    switch (field.kind) {
    case FieldKind::Fixed:
        // A Fixed field keeps its start value whatever the keys say.
        return;
    case FieldKind::Number: {
        const auto value = static_cast<std::uint32_t>(
            keys.Int(field.key, static_cast<std::int32_t>(field.fallback)));
        Put_Number(block, field.offset, field.size, value);
        if (field.copy_offset != 0)
            Put_Number(block, field.copy_offset, field.size, value);
        return;
    }
    case FieldKind::Address:
        // When a gate key is named and is not "1", the field takes gate_off and its own keys are
        // not read.
        if (!field.gate.empty() && !keys.Flag(field.gate)) {
            Put_Octets(block, field.offset, field.gate_off);
            return;
        }
        // The fallback is split into four octets, highest first, so that each key P1 to P4 has its
        // own default.
        keys.Octets(block, field.offset, field.key,
                    {static_cast<std::int32_t>(field.fallback >> 24 & 0xFF),
                     static_cast<std::int32_t>(field.fallback >> 16 & 0xFF),
                     static_cast<std::int32_t>(field.fallback >> 8 & 0xFF),
                     static_cast<std::int32_t>(field.fallback & 0xFF)});
        return;
    case FieldKind::Flag:
        // The flag's bits are ORed into what the field already holds, so several Flag fields
        // sharing one offset each add their bit. An unset flag leaves the bytes unchanged.
        if (keys.Flag(field.key))
            Put_Number(block, field.offset, field.size,
                       Read_U32_Prefix(block, field.offset, field.size) | field.fallback);
        return;
    case FieldKind::Text: {
        // The text is cut to field.size - 1 by Utf8_Left, leaving the field's last byte for the
        // zero of the starting block. A missing key gives an empty text, and nothing is replaced.
        const std::string text =
            Low_Bytes(Utf8_Left(keys.Text_Of(field.key).value_or(""), field.size - 1));
        block.replace(field.offset, text.size(), text);
        return;
    }
    case FieldKind::Version:
        // Only the version's characters are written. The byte after them stays as the block had
        // it.
        block.replace(field.offset, kImageVersion.size(), kImageVersion);
        return;
    }
}

void Read_Parameters(const Keys &keys, std::string &block, TOPC_UA_Server &server) {
    for (const ImageField &field : Parameter_Block_Fields())
        Read_Field(keys, field, block);
    // What the variable area carries of the parameters.
    server.Port = static_cast<std::uint16_t>(keys.Int(kServerPortKey, 4840));
    server.NTP = keys.Text_Of(kNtpServerKey).value_or("");
    server.NTP_Time = static_cast<std::uint32_t>(keys.Int(kNtpPollTimeKey, kCompiledNtpPollTime));
}

// A missing text gives 0 whatever the fallback. The fallback applies only to a present text,
// through Lenient_Int.
std::uint16_t Row_Number(std::optional<std::string_view> text, std::int32_t fallback) {
    if (!text)
        return 0;
    return static_cast<std::uint16_t>(Lenient_Int(*text, fallback));
}

void Read_Variables(const std::vector<VariableRow> &rows, TOPC_UA_Server &server) {
    server.Variables.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const VariableRow &row = rows[r];
        // Skipped rows still count, so Source_Row remains the row's number in the document. For
        // example, when the second row is skipped, the third row's variable gets Source_Row 3.
        if (!Served_By_Device(row))
            continue;
        TOPC_UA_Var &var = server.Variables.emplace_back();
        var.Source_Row = static_cast<int>(r) + 1;
        var.VarType = Type_Code(row.Type.value_or(""));
        var.Position = Row_Number(row.Position, 0);
        var.Length = Row_Number(row.Length, 1);
        // Only the exact text "Read/Write" sets bit 0. Any other value, or none, makes the
        // variable read-only.
        var.Options = row.ReadWrite == "Read/Write" ? 1u : 0u;
        if (row.Name)
            var.Name.assign(row.Name->data(), row.Name->size());
    }
}

} // namespace

std::uint32_t Type_Code(std::string_view type_name) {
    const OpcUaType *type = Find_OPC_UA_Type(type_name);
    return type != nullptr ? type->device_code : 0;
}

std::string_view Type_Name(std::uint32_t code) {
    const OpcUaType *type = Find_OPC_UA_Type_Code(code);
    return type != nullptr ? type->name : std::string_view();
}

std::uint32_t Parameter_Block_Checksum(std::string_view block) {
    std::uint32_t sum = 0;
    // The sum stops before the checksum's own offset, 0x7FC, or at the end of a shorter block. It
    // adds unsigned bytes and wraps at 2^32.
    const std::size_t end = std::min(block.size(), kChecksumOffset);
    for (std::size_t i = 0; i < end; ++i)
        sum += static_cast<unsigned char>(block[i]);
    return sum;
}

Result<DeviceImage> Compile_Image(const ImageSource &source) {
    // A document that could not be read refuses the image before any default is used.
    if (!source.error.empty())
        return Failure{source.error};
    DeviceImage image;
    image.bank1 = Starting_Parameter_Block();
    TOPC_UA_Server &server = image.server;
    const Keys keys(source);
    // Without a parameter document, the block keeps its start values, and the server keeps its
    // struct defaults (port 4840, poll time 10).
    if (source.has_params)
        Read_Parameters(keys, image.bank1, server);
    Read_Variables(source.rows, server);

    // The variable area's size before anything is laid out: a table that would overflow the
    // device's area is refused whole.
    const std::string ntp = Low_Bytes(server.NTP);
    // The size is the header, one descriptor per variable, the shared empty string, and each
    // non-empty text plus its zero. For example, two variables named "a" and "" with NTP "pool"
    // give 16 + 32 + 1 + 5 + 2 = 56.
    std::size_t size = kVariableHeaderSize + kDescriptorSize * server.Variables.size() + 1;
    if (!ntp.empty())
        size += ntp.size() + 1;
    std::vector<std::string> names;
    names.reserve(server.Variables.size());
    for (const TOPC_UA_Var &var : server.Variables) {
        names.push_back(Low_Bytes(var.Name));
        if (!names.back().empty())
            size += names.back().size() + 1;
    }
    if (size > kVariableAreaCapacity) {
        return Failure{
            Text_Format(kTextImageTooLarge, {static_cast<long long>(size),
                                             static_cast<long long>(kVariableAreaCapacity)})};
    }

    server.Num_Var = static_cast<std::uint16_t>(server.Variables.size());
    // The addresses are the device's absolute memory addresses, not offsets into bank2.
    // Descriptors start right after the 16-byte header.
    server.Add_Num_Var = kVariableAreaAddress + kVariableHeaderSize;
    // The empty string is the single byte after the last descriptor. With two variables it is at
    // 0x80000 + 16 + 32 = 0x80030, so the first text goes at 0x80031.
    const std::uint32_t empty_string = static_cast<std::uint32_t>(
        kVariableAreaAddress + kVariableHeaderSize + kDescriptorSize * server.Variables.size());
    std::uint32_t next = empty_string + 1;
    // An empty NTP text points at the shared empty string, as does a variable without a name.
    server.Add_NTP = empty_string;
    if (!ntp.empty()) {
        server.Add_NTP = next;
        next += static_cast<std::uint32_t>(ntp.size() + 1);
    }
    // The addresses are handed out in the order put_text later writes the texts: NTP first, then
    // the names in variable order. The two orders must stay the same.
    for (std::size_t k = 0; k < server.Variables.size(); ++k) {
        TOPC_UA_Var &var = server.Variables[k];
        var.Add_Name = empty_string;
        if (!names[k].empty()) {
            var.Add_Name = next;
            next += static_cast<std::uint32_t>(names[k].size() + 1);
        }
    }

    // The checksum is written only after every field is set, so it covers them all.
    Put_U32(image.bank1, kChecksumOffset, Parameter_Block_Checksum(image.bank1));

    // The area is laid out in place: every text ends with a zero byte left from the start.
    std::string &area = image.bank2;
    // Zero-filling gives the empty string and every text's terminator, so put_text copies only the
    // characters.
    area.assign(size, '\0');
    Put_U16(area, 0, server.Port);
    Put_U16(area, 2, server.Num_Var);
    // These header offsets (count at 2, descriptor address at 4, NTP address at 8) are where
    // Fetch_Variable_Area reads them.
    Put_U32(area, 4, server.Add_Num_Var);
    Put_U32(area, 8, server.Add_NTP);
    Put_U32(area, 12, server.NTP_Time);
    std::size_t at = kVariableHeaderSize;
    for (const TOPC_UA_Var &var : server.Variables) {
        Put_U32(area, at, var.VarType);
        Put_U16(area, at + 4, var.Position);
        Put_U16(area, at + 6, var.Length);
        Put_U32(area, at + 8, var.Options);
        // The name address is at descriptor offset 12, which is where the reader looks for each
        // variable's name.
        Put_U32(area, at + 12, var.Add_Name);
        at += kDescriptorSize;
    }
    ++at; // the empty string
    auto put_text = [&area, &at](const std::string &text) {
        text.copy(area.data() + at, text.size());
        // The added 1 skips over the zero that the assign already put there.
        at += text.size() + 1;
    };
    if (!ntp.empty())
        put_text(ntp);
    for (const std::string &name : names) {
        if (!name.empty())
            put_text(name);
    }
    return image;
}

Result<DeviceImage> Compile_Device_Image(const std::filesystem::path &conf_dir) {
    return Compile_Image(Read_Image_Source(conf_dir));
}

namespace {

// Whether every file of the set already holds exactly its new bytes, each a plain file in a
// plain folder (no symbolic link, which the write would have to judge). The banks of documents
// compiled again unchanged are then left as they are: nothing is written, and no wait for the
// disk (three flushes of the pair and its folder) delays an update that sends them.
bool Holds_Already(const std::filesystem::path &bin, const std::vector<FileContent> &files) {
    std::error_code ec;
    // A bin that is not a real directory, a link included, is always rewritten.
    if (std::filesystem::symlink_status(bin, ec).type() != std::filesystem::file_type::directory)
        return false;
    for (const FileContent &file : files) {
        const auto status = std::filesystem::symlink_status(file.path, ec);
        // The size is compared first, so that a file of the wrong length is never read whole.
        if (ec || status.type() != std::filesystem::file_type::regular ||
            std::filesystem::file_size(file.path, ec) != file.bytes.size() || ec)
            return false;
        const Result<std::string> held = Read_File_Bytes(file.path);
        if (!held || *held != file.bytes)
            return false;
    }
    return true;
}

} // namespace

Status Write_Device_Image(const DeviceImage &image, const std::filesystem::path &conf_dir) {
    const std::filesystem::path bin = conf_dir / kBinFolder;
    std::error_code ec;
    std::filesystem::create_directories(bin, ec);
    if (ec)
        return Failure{Text(kTextImageNotWritten) + "\n" + Path_Text(bin) + ": " + ec.message()};
    // The two banks are one image: both are replaced, or neither; their record lets a reader
    // tell a pair that an interrupted compile left torn.
    const std::string record = Bank_Record_Text(image.bank1, image.bank2);
    std::vector<FileContent> files = Bank_Pair_Files(bin, image.bank1, image.bank2, record);
    for (FileContent &file : files)
        file.within = conf_dir;
    // When the bytes are unchanged, nothing is written, not even the record, and the earlier pair
    // and record stay valid together.
    if (Holds_Already(bin, files))
        return Status::Ok();
    // The files are replaced in Bank_Pair_Files' order, the record first, so an interrupted write
    // leaves a pair that differs from its record.
    if (Status written = Write_Files_Atomic(files);
        !written)
        return Failure{Text(kTextImageNotWritten) + "\n" + written.error()};
    return Status::Ok();
}

Status Build_Device_Image(const std::filesystem::path &conf_dir) {
    // A refused compile returns here, before the bin folder is touched.
    Result<DeviceImage> image = Compile_Device_Image(conf_dir);
    if (!image)
        return Failure{image.error()};
    return Write_Device_Image(*image, conf_dir);
}

} // namespace gx
