// Any bytes as an EDE file: the reader gives a message or a list, never a crash; the list
// fills the import grid and appends to the client tables within their rows.
#include "bacnet/bacnet_client.h"
#include "bacnet/ede_import.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    static gx::BACnetClientTables *tables = new gx::BACnetClientTables();
    static gx::EdeImportList *list = new gx::EdeImportList();
    if (!list->Load_EDE_Text(std::string(reinterpret_cast<const char *>(data), size)).ok())
        return 0;
    if (list->List_EDE_Var().size() > static_cast<std::size_t>(gx::EdeImportList::kRows))
        std::abort();
    tables->Reset();
    const gx::EdeInsertResult result =
        gx::Insert_EDE_Vars(*tables, list->List_EDE_Var(), "1.2.3.4");
    if (result.read_rows > tables->Row_Count(gx::BACnetClientTables::kRead) ||
        result.write_rows > tables->Row_Count(gx::BACnetClientTables::kWrite))
        std::abort();
    return 0;
}
