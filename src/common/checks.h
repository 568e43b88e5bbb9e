#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace gx {

// Syntax checks shared by the table editors: KNX addresses, dotted IPv4 addresses (with or
// without a port), SNMP object identifiers, the SNMPv3 security level and decimal numbers.
// None of them shows a message: each reports through its result.

// Checks a KNX address. Returns 0 when valid, 1 when invalid.
// group true (group address): no "." allowed; "n" with n 1..65535; "main/sub" with main
// 0..31, sub 0..2047, not both 0; "main/middle/sub" with main 0..31, middle 0..7, sub 0..255,
// not all 0; more "/" is invalid. Each part is trimmed before it is read.
// group false (individual address): no "/" allowed; "n" with n 1..65535; "a.b" is valid
// without a range test; "area.line.device" with area 0..15, line 0..15, device 0..255, where
// 0.0.0 is valid only when allow_zero is true; more "." is invalid.
int Check_KNX_Address(std::string_view text, bool group, bool allow_zero);

// True when the text contains no ".".
bool Has_No_Dot(std::string_view text);

// Result of Split_IP_Address: the four part texts, trimmed, as far as they were found.
struct IpParts {
    bool valid = false;
    std::array<std::string, 4> parts;
};

// Splits a dotted IPv4 address into its four parts. The text and every part are trimmed, so
// "1 . 2 . 3 . 4" is valid. Valid when there are three "." separators before the fourth part
// and each part reads as 0..255 ("1.2.3.4.5" is invalid: its fourth part is "4.5").
IpParts Split_IP_Address(std::string_view text);

// Reads a dotted IPv4 address into `bytes` and returns the ERROR flag (true = something was
// wrong). An empty text is an error and leaves `bytes` untouched. Otherwise all four bytes are
// always written: a part that does not read as 0..255 gives 0 and sets the error flag.
// Parts are not trimmed; the fourth part is all the text after the third ".".
bool IP_To_Bytes(std::string_view text, std::array<std::uint8_t, 4> &bytes);

// Result of Parse_IP_Port. Bytes and port are all 0 unless `valid` is true.
struct IpPort {
    bool valid = false;
    std::array<std::uint8_t, 4> bytes{};
    std::uint16_t port = 0;
};

// Reads "a.b.c.d:port" (parts trimmed, as Split_IP_Address): bytes 0..255, port 0..65535.
// Example: "192.168.1.10:47808" gives 192, 168, 1, 10 and 47808.
IpPort Parse_IP_Port(std::string_view text);

// Result codes of Check_OID; the SNMP manager editor shows one message per code.
enum OidCheck : int {
    kOidValid = 0,
    kOidTooLong = 1,         // more than 128 characters
    kOidBadCharacter = 2,    // a character other than a digit or "." (also the empty text)
    kOidLeadingDot = 3,      // starts with "."
    kOidTrailingDot = 4,     // ends with "."
    kOidDoubleDot = 5,       // two "." in a row
    kOidComponentTooBig = 6, // a component above 4294967295
};

// Checks the syntax of an SNMP object identifier such as "1.3.6.1.4.1" and returns the code of
// the first failing test in the order of the codes above. The empty text has no digits and
// gives kOidBadCharacter.
int Check_OID(std::string_view text);

// The SNMPv3 message flags of a security level name, compared after trimming without regard
// to case: "AUTH NOPRIV" 1, "AUTH PRIV" 3, the empty text -1, anything else 0.
int Security_Level_Code(std::string_view text);

// The decimal separator of the user's regional settings when it is "," or "."; "," when it is
// anything else or cannot be read. Read once per run: the regional settings of a running
// program do not change under it.
char Decimal_Separator();

// Result of Text_To_Float; `value` is 1.0 when `ok` is false.
struct FloatRead {
    bool ok = false;
    float value = 1.0f;
};

// Reads a decimal number whose separator is `sep` ("," or "."): the other separator is taken
// as `sep` too, so "1,5" and "1.5" are read alike whatever `sep` is. The text may have blanks
// around it, a sign, digits with at most one separator and an exponent ("1,5E3"); it must fit
// a float. Editors pass Decimal_Separator() as `sep`.
FloatRead Text_To_Float(std::string_view text, char sep);

// True when `text` is NOT a dotted IPv4 address: empty, or one of its four parts (parts 1 to 3
// end before the first three "."; part 4 is all that follows the third ".") does not read as
// a number 0..255.
bool Check_IP_Address(std::string_view text);

} // namespace gx
