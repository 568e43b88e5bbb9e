#pragma once

#include "bacnet/bacnet_client.h"
#include "bacnet/ede_reader.h"
#include "common/check_failure.h"
#include "common/text_grid.h"

#include <optional>
#include <string>
#include <vector>

namespace gx {

// The import window's core (TFImportEDEFile): the objects read from an EDE file in a grid of
// check boxes (Import, Read, Write) beside what the file says of each object.
class EdeImportList {
public:
    static constexpr int kRows = 512;
    enum Column {
        kImport = 1,
        kRead,
        kWrite,
        kName,
        kObject_Type,
        kInstance,
        kDescription,
        kCommandable
    };

    EdeImportList();

    ColumnGrid &grid() { return m_grid; }
    const ColumnGrid &grid() const { return m_grid; }
    const std::vector<TBACnet_Var> &List_EDE_Var() const { return m_vars; }

    // Titles from the text table (Set_Lang).
    void Apply_Texts();
    // Frees the records and empties the grid.
    void Cancel_EDE_List_Vars();
    // Reads the file and shows its objects (Load_EDE_File, Show_Data_in_Grid). The list holds
    // at most kRows objects; Notes() tells of lines left out and of objects beyond the list.
    Status Load_EDE_File(const std::filesystem::path &file);
    Status Load_EDE_Text(std::string_view bytes);
    const std::vector<std::string> &Notes() const { return m_notes; }

    // The user ticked or cleared a check box (the cell holds the new state): the record
    // follows, except that Write is refused on an object that is not commandable (the cell
    // goes back to "N" and the failure, at that cell, says why).
    std::optional<CheckFailure> ACGCheckBoxClick(int row, int column);
    // Select All / Unselect All: the Import box of every object.
    void Set_All_Imported(bool import);

    // Whether the device's ID or address fits the BACnet type: the failure of the field
    // E_ID_IP when it does not.
    static std::optional<CheckFailure> Check_ID_IP(int bacnet_type, const std::string &text);

private:
    void Show_Data_in_Grid();

    ColumnGrid m_grid;
    std::vector<TBACnet_Var> m_vars;
    std::vector<std::string> m_notes;
};

// How many objects went into each client table and how many found no free row.
struct EdeInsertResult {
    int read_rows = 0;
    int write_rows = 0;
    int read_left_out = 0;
    int write_left_out = 0;
};

// Appends the chosen objects (import and read, import and write) to the client tables, from
// the first free row of each table, with Positions running on from the rows in use. `id_ip`
// is the device's address or ID of the address column.
EdeInsertResult Insert_EDE_Vars(BACnetClientTables &tables, const std::vector<TBACnet_Var> &vars,
                                const std::string &id_ip);
// The message for the objects that found no row; empty when all fitted.
std::string Left_Out_Message(const EdeInsertResult &result);

} // namespace gx
