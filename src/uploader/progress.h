#pragma once

#include "uploader/update_reason.h"

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace gx::boot {

// The uploader's progress lines: besides its sentences for a person, the uploader writes one
// line per event that a program starting it can follow (docs/uploader-protocol.md). Each
// begins with "@GX " and a word; numbers are decimal, texts run to the end of the line.
//
//   @GX operation <i> <count> <file>     operation i of count starts, writing <file>
//   @GX sent <done> <total>              bytes of the current operation's file sent
//   @GX verified <done> <total>          bytes read back and found equal
//   @GX storing <i>                      operation i sends its first request that changes the
//                                        device's memory (erase, end, a command): from here on
//                                        a stop may leave a partial update
//   @GX done <i>                         operation i succeeded
//   @GX completed <count> <verified>     every operation succeeded; verified 1 when read back
//   @GX reason <encoded reason>          why the run fails, as text numbers and words that
//                                        the reader renders in its own language
//                                        (update_reason.h); before the final "failed" line and
//                                        the sentence that precedes it
//   @GX failed <i> <count> <reason>      operation i failed (i is 0 before any operation), the
//                                        reason in English for a reader without the line above
inline constexpr std::string_view kProgressPrefix = "@GX ";

// The sentence the uploader writes on the line right before its final "failed" line when no
// request that changes the device's memory was performed (nor may have been): the device keeps
// what it held. Otherwise that line says that the device may hold a partial update.
inline constexpr std::string_view kNothingWrittenLine = "Nothing was written to the device.";
// The sentence on that line when the device did not confirm an image at its end and could not
// be asked afterwards what its area holds: it may hold the new image, unchecked.
inline constexpr std::string_view kMayHoldImageLine =
    "The device may hold the new image; its check could not be made: run the update again.";

// A text of the job or of the device as one printable line, through the program's one output
// filter: a line end or another control character of its own could otherwise make a line that
// passes for one of the progress lines, or act on the terminal.
std::string One_Line(std::string_view text);

void Report_Operation(std::ostream &out, std::size_t index, std::size_t count,
                      const std::string &file);
void Report_Sent(std::ostream &out, std::size_t done, std::size_t total);
void Report_Verified(std::ostream &out, std::size_t done, std::size_t total);
void Report_Storing(std::ostream &out, std::size_t index);
void Report_Done(std::ostream &out, std::size_t index);
void Report_Completed(std::ostream &out, std::size_t count, bool verified);
void Report_Reason(std::ostream &out, const Reason &reason);
// The final line, with the reason in English.
void Report_Failed(std::ostream &out, std::size_t index, std::size_t count, const Reason &reason);

// One progress line read back.
struct ProgressEvent {
    enum class Kind { Operation, Sent, Verified, Storing, Done, Completed, Reason, Failed };
    Kind kind = Kind::Operation;
    std::size_t a = 0; // operation index, bytes done, or count (Completed)
    std::size_t b = 0; // operation count, bytes total, or verified flag (Completed)
    std::string text;  // file (Operation), encoded reason (Reason) or reason (Failed)
};

// The event of one output line (without its line end), nothing for any other line.
std::optional<ProgressEvent> Parse_Progress_Line(std::string_view line);

} // namespace gx::boot
