// Any bytes as a spreadsheet file: reading never fails unsafely, and what it reads writes back
// as lines that read to the same fields. Read in parts (as a large file is, decoded a part at a
// time) it reads the same records at the same lines, and the parts of its decoding join to the
// whole decoding.
#include "common/csv.h"
#include "common/utf8.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::size_t part_size = size > 0 ? 1 + data[0] % 16 : 1;

    std::string joined;
    gx::For_Each_Decoded_Part(text, part_size, [&](std::string_view part) { joined += part; });
    if (joined != gx::Decode_Text_File(text))
        std::abort();

    const gx::Result<gx::CsvTable> csv = gx::Read_Csv(text);
    std::vector<gx::CsvRecord> in_parts;
    {
        std::string_view rest = text;
        if (rest.starts_with("\xEF\xBB\xBF"))
            rest.remove_prefix(3);
        gx::CsvRecordReader reader(gx::Detect_Csv_Separator(text),
                                   [&](gx::CsvRecord &record) { in_parts.push_back(record); });
        for (std::size_t at = 0; at < rest.size(); at += part_size)
            reader.Feed(rest.substr(at, part_size));
        if (reader.Finish().ok() != csv.ok())
            std::abort();
    }
    if (!csv)
        return 0;
    if (in_parts.size() != csv->records.size())
        std::abort();
    for (std::size_t r = 0; r < in_parts.size(); ++r)
        if (in_parts[r].line != csv->records[r].line ||
            in_parts[r].fields != csv->records[r].fields)
            std::abort();

    std::string again;
    for (const gx::CsvRecord &record : csv->records)
        again += gx::Csv_Line(record.fields, csv->separator);
    const gx::Result<gx::CsvTable> reread = gx::Read_Csv(again);
    if (!reread || reread->records.size() != csv->records.size())
        std::abort();
    for (std::size_t r = 0; r < csv->records.size(); ++r)
        if (reread->records[r].fields != csv->records[r].fields)
            std::abort();
    return 0;
}
