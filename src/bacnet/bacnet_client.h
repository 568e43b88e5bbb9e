#pragma once

#include "bacnet/bacnet_objects.h"
#include "tables/rule_tables.h"

namespace gx {

// The BACnet client access tables (TFBACnetAccess, BACnet_Master_Access.xml): the objects the
// gateway reads from other BACnet devices and those it writes to them, with where each value
// lies in the gateway's data arrays. The BACnet type of the client (parameter
// BACnet_Master_Type) decides the address column: an IP address (0), an MS/TP address (1), or
// none (any other value; the Object Type is then the row key).
class BACnetClientTables : public RuleTables {
public:
    static constexpr int kRead = 0;
    static constexpr int kWrite = 1;
    static constexpr int kRows = 512;
    static constexpr int kPositions = 1440; // Position lists "0" to "1439"

    enum ReadColumn {
        kR_Enable = 1,
        kR_Address,
        kR_Object_Type,
        kR_Instance,
        kR_Property,
        kR_NByte,
        kR_En_Dest,
        kR_D_Net,
        kR_D_Len,
        kR_D_Add,
        kR_Poll_Time,
        kR_Max_Err,
        kR_Position,
        kR_Start_Bit,
        kR_Swap,
        kR_Convertion,
        kR_Mnemonic,
    };
    enum WriteColumn {
        kW_Enable = 1,
        kW_Address,
        kW_Object_Type,
        kW_Data_Type,
        kW_Instance,
        kW_Property,
        kW_Priority,
        kW_NByte,
        kW_En_Dest,
        kW_D_Net,
        kW_D_Len,
        kW_D_Add,
        kW_Change,
        kW_Timer,
        kW_Poll_Time,
        kW_Max_Err,
        kW_Position,
        kW_Start_Bit,
        kW_Swap,
        kW_Convertion,
        kW_Mnemonic,
    };

    // The kinds of address in column 2.
    static constexpr int kBACnetIP = 0;
    static constexpr int kBACnetMSTP = 1;

    BACnetClientTables();

    // App_BACnet_Type of this show.
    int App_BACnet_Type() const { return m_bacnet_type; }
    // True when this show found no BACnet type in the parameter document (the window says so;
    // the tables work as BACnet/IP).
    bool BACnet_Type_Missing() const { return m_type_missing; }
    // Sets the type as a show does (tests and the import window).
    void Set_BACnet_Type(int type);

    std::optional<CheckFailure> Controllo_dati() const override;
    // The read table's Property cells show the size of the value the row reads.
    std::string Cell_Hint(int table, int row, int column) const override;

protected:
    void On_Show(const ProjectContext &context) override;

private:
    std::optional<CheckFailure> Check_Read() const;
    std::optional<CheckFailure> Check_Write() const;

    int m_bacnet_type = kBACnetIP;
    bool m_type_missing = false;
};

RuleDocumentSchema BACnet_Client_Schema();

// Whether the text fits the address column of a BACnet type: a dotted IPv4 address for
// BACnet/IP, 0..254 for MS/TP, anything for other types.
bool BACnet_Address_Fits(int bacnet_type, std::string_view text);

} // namespace gx
