#pragma once

#include "text/text_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace gx::boot {

// Why an update failed, as the uploader finds it and the configurator shows it: a text of the
// text table and the words that fill its "%s" places in order. A word is a literal (an
// address, a port, a file, what the system said) or a reason of its own (the status of a
// reply, the name of a request, the failure that came first), so that every part a user reads
// is shown in the chosen language. The uploader writes a reason on its "reason" progress line
// (Encode_Reason) and the window and `gx114 update` render it through their text table.
struct Reason {
    int text = 0;              // a reason text (Reason_Texts); 0 for a literal word
    std::string literal;       // the word itself, when text is 0
    std::vector<Reason> words; // the "%s" places of the text, in order

    static Reason Word(std::string literal);
    static Reason Word(std::uint32_t number);
};

// The reason texts: the one place where each reason the uploader gives has its text number.
namespace reason_text {
// Words: the status of a refusal, the name of a request.
inline constexpr int kStatusBadPacket = 2228;
inline constexpr int kStatusUnknownCommand = 2229;
inline constexpr int kStatusBadAddress = 2230;
inline constexpr int kStatusBadLength = 2231;
inline constexpr int kStatusNoImageBegun = 2232;
inline constexpr int kStatusCrcMismatch = 2233;
inline constexpr int kStatusBadBlockChecksum = 2234;
inline constexpr int kStatusWrongCode = 2235;
inline constexpr int kStatusStorageFailed = 2236;
inline constexpr int kStatusBusy = 2237;
inline constexpr int kStatusNoSession = 2238;
inline constexpr int kStatusUnknown = 2239;
inline constexpr int kCommandHello = 2240; // .. 2251 in the order of the protocol's commands
inline constexpr int kCommandUnknown = 2252;
// Reasons.
inline constexpr int kCannotSend = 2253;            // where
inline constexpr int kNoAnswerTo = 2254;            // where, request
inline constexpr int kAnsweredWhenSentAgain = 2255; // where, request, status
inline constexpr int kDeviceBusy = 2256;            // where
inline constexpr int kRefused = 2257;               // request, address, status
inline constexpr int kHelloRefused = 2258;          // where, status
inline constexpr int kOtherModel = 2259;            // where, identity, model
inline constexpr int kProtectionNotNumber = 2260;
inline constexpr int kImageNotConfirmed = 2261; // address
inline constexpr int kReadBackDiffers = 2262;   // address
inline constexpr int kChecksumAddressNotNumber = 2263;
inline constexpr int kInternalDataAddressNotNumber = 2264;
inline constexpr int kAskedAgain = 2265;            // first reason, reason of the new session
inline constexpr int kAreaQueryUnknown = 2266;      // first reason, address
inline constexpr int kAreaAnswerUnreadable = 2267;  // first reason, address, bytes
inline constexpr int kImageNotStored = 2268;        // first reason, address
inline constexpr int kNoBootPort = 2269;            // port text
inline constexpr int kStartAddressNotNumber = 2270; // address text
inline constexpr int kNotIpv4 = 2271;               // address text
inline constexpr int kFileUnreadable = 2272;        // what the file layer said
inline constexpr int kFileEmpty = 2273;             // address
inline constexpr int kNoSocket = 2274;              // what the system said
inline constexpr int kSilentOnPort = 2275;          // host, port
inline constexpr int kSilentOnPorts = 2276;         // host, port, port
inline constexpr int kJobUnreadable = 2277;         // what the file layer said
inline constexpr int kNotAJob = 2278;
inline constexpr int kNoOperation = 2279;
inline constexpr int kFirst = kStatusBadPacket;
inline constexpr int kLast = kNoOperation;
} // namespace reason_text

Reason Make_Reason(int text, std::vector<Reason> words = {});
// The status of a refusal and the name of a request, as words of a reason.
Reason Status_Reason(std::uint8_t status);
Reason Command_Reason(std::uint8_t command);

// The reason as `texts` word it (the program-wide table: the chosen language).
std::string Render_Reason(const Reason &reason, const TextTable &texts = Texts());
// The reason in the built-in English texts, whatever language is chosen.
std::string English_Reason(const Reason &reason);

// The reason as printable ASCII words without blanks: "N/K" for text N with K words after it,
// "=" and the literal with "%", blanks, controls and bytes above 127 escaped as "%XX".
std::string Encode_Reason(const Reason &reason);
// The reason of an encoded text; nothing when it is not one whole reason (a text, not a
// literal) whose texts are reason texts with as many words as their English text has "%s" places.
std::optional<Reason> Decode_Reason(std::string_view encoded);

// A value, or the reason why there is none.
template <typename T> class ReasonResult {
public:
    ReasonResult(T value) : m_data(std::move(value)) {}
    ReasonResult(Reason reason) : m_data(std::move(reason)) {}

    bool ok() const { return std::holds_alternative<T>(m_data); }
    explicit operator bool() const { return ok(); }
    T &operator*() { return std::get<T>(m_data); }
    const T &operator*() const { return std::get<T>(m_data); }
    T *operator->() { return &std::get<T>(m_data); }
    const T *operator->() const { return &std::get<T>(m_data); }
    const Reason &reason() const { return std::get<Reason>(m_data); }

private:
    std::variant<T, Reason> m_data;
};

// Success, or the reason of a failure.
class ReasonStatus {
public:
    ReasonStatus() = default;
    ReasonStatus(Reason reason) : m_reason(std::move(reason)) {}

    bool ok() const { return !m_reason.has_value(); }
    explicit operator bool() const { return ok(); }
    const Reason &reason() const { return *m_reason; }

private:
    std::optional<Reason> m_reason;
};

} // namespace gx::boot
