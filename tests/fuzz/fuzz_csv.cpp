// Any bytes as a spreadsheet file: reading never fails unsafely, and what it reads writes back
// as lines that read to the same fields.
#include "common/csv.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    const gx::Result<gx::CsvTable> csv = gx::Read_Csv(text);
    if (!csv)
        return 0;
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
