/*
 * Tests for the DeviceNet network table and the offset tables built from it. Each test writes the
 * network document (DNETM_Net.xml) and often an offset document (DNETM_DefOff.xml) into its own
 * temporary folder, then loads a DeviceNetOffsets from that folder and checks what it holds,
 * checks or writes back. Slaves are matched to their stored offsets by ID, or by position when the
 * document has no IDs. Offsets of slaves that left the network are counted as lost and either kept
 * at the end or dropped. The network check, the offset check, and a byte-for-byte round trip are
 * covered too.
 */
#include "devicenet/dnet_network.h"
#include "devicenet/dnet_offsets.h"

#include "common/file_io.h"
#include "support/temp_dir.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace gx {
namespace {

namespace fs = std::filesystem;
using O = DeviceNetOffsets;
using N = DeviceNetNetworkTables;

// One network row: the slave's ID and its input and output byte counts.
struct Slave {
    int id, in, out;
};

// Each test gets a fresh temporary folder, so documents written by one test never reach another.
class DeviceNetTest : public ::testing::Test {
protected:
    // The default texts are filled so that messages built from Text(n) match the ones the code
    // under test produces.
    void SetUp() override { Texts().Fill_Default_Texts(); }
    // Saves the network as the network window does.
    void Save_Network(const std::vector<Slave> &slaves) {
        N network;
        for (std::size_t k = 0; k < slaves.size(); ++k) {
            // Network rows are 1-based: the k-th slave goes to row k+1.
            const int row = static_cast<int>(k) + 1;
            network.Set_Cell(0, row, N::kId, std::to_string(slaves[k].id));
            network.Set_Cell(0, row, N::kByteIn, std::to_string(slaves[k].in));
            network.Set_Cell(0, row, N::kByteOut, std::to_string(slaves[k].out));
            network.Set_Cell(0, row, N::kMnemonic, "slave " + std::to_string(slaves[k].id));
        }
        // Controllo_dati returns an empty optional when the table passes, so a failure here stops
        // the test before an unchecked network is saved.
        ASSERT_FALSE(network.Controllo_dati());
        ASSERT_TRUE(network.Save(dir / "DNETM_Net.xml").ok());
    }
    void Write(const std::string &name, const std::string &text) {
        // Writes raw text into place, for documents that are written by hand rather than built by
        // the tables.
        ASSERT_TRUE(Write_File_Atomic(dir / name, text).ok());
    }
    // Sets the offset of byte `byte` of the selected slave, as the user does in the byte table.
    static void Set_Offset(O &offsets, int table, int byte, const std::string &offset) {
        // Grid rows are 1-based, so byte 0 of the selected slave is row 1.
        offsets.Table_Grid(table).Set_Cell(byte + 1, O::kOffset, offset);
    }
    // The offset of byte `byte` of the slave with `id`, as the core holds it.
    static std::string Offset_Of(const O &offsets, int id, int table, int byte) {
        // Finds the first listed slave with this ID; its position in the list is the slave index
        // that Offset expects.
        for (std::size_t s = 0; s < offsets.List_Slaves_DN().size(); ++s)
            if (offsets.List_Slaves_DN()[s].ID == id)
                return offsets.Offset(static_cast<int>(s), table, byte);
        // If no slave has the ID, the test is marked failed and an empty string is returned, so
        // the caller's comparison fails too.
        ADD_FAILURE() << "no slave " << id;
        return {};
    }
    // One stored column of every byte of a slave's table.
    static std::vector<std::string> Column_Of(const O &offsets, int slave, int table, int column) {
        std::vector<std::string> cells;
        // Reads the cells as the core stores them, one per byte up to that slave's Row_Count, not
        // from the grid.
        for (int byte = 0; byte < offsets.Row_Count(slave, table); ++byte)
            cells.push_back(offsets.Cell(slave, table, byte, column));
        return cells;
    }
    // m_temp is declared before dir, so it is built first and dir can be taken from its path.
    const test::TempDir m_temp{"gx_dnet"};
    const fs::path dir = m_temp.path();
};

TEST_F(DeviceNetTest, NetworkCheckAndSlaveRows) {
    N network;
    // 64 slaves with IDs 0 to 63 and byte counts 0 and 65535 sit exactly on the accepted limits,
    // so the check passes.
    for (int row = 1; row <= 64; ++row) {
        network.Set_Cell(0, row, N::kId, std::to_string(row - 1));
        network.Set_Cell(0, row, N::kByteIn, "0");
        network.Set_Cell(0, row, N::kByteOut, "65535");
    }
    EXPECT_FALSE(network.Controllo_dati());
    // ID 70 at row 64 fails, and the message puts the row number between Text(3023) and
    // Text(3024).
    network.Set_Cell(0, 64, N::kId, "70");
    auto failure = network.Controllo_dati();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, Text(3023) + "64" + Text(3024));
    network.Set_Cell(0, 64, N::kId, "63");
    // A byte count of 65536 is one past the limit; the message for row 2 ends with Text(3025)
    // instead.
    network.Set_Cell(0, 2, N::kByteIn, "65536");
    failure = network.Controllo_dati();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, Text(3023) + "2" + Text(3025));
    // A blank ID is not empty: the slaves go on (and the check rejects it).
    network.Set_Cell(0, 2, N::kByteIn, "1");
    network.Set_Cell(0, 3, N::kId, " ");
    // The blank ID still counts as a rule, so all 64 rows remain.
    EXPECT_EQ(network.Rule_Count(0), 64);
    failure = network.Controllo_dati();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->row, 3);
}

// The fault this window mends: deleting a slave no longer hands the later slaves the offsets
// of the slave before them.
TEST_F(DeviceNetTest, OffsetsStayWithTheirSlaveWhenASlaveIsDeleted) {
    // Slaves 5, 7 and 9 are given output offsets 10, 20, 30 and input offsets 100, 101, 102.
    Save_Network({{5, 2, 2}, {7, 2, 2}, {9, 1, 1}});
    O offsets;
    ASSERT_TRUE(offsets.Load(ProjectContext(dir)).ok());
    for (int s = 0; s < 3; ++s) {
        offsets.Select_Node(s);
        Set_Offset(offsets, O::kByteOut, 0, std::to_string(10 * (s + 1)));
        Set_Offset(offsets, O::kByteIn, 0, std::to_string(100 + s));
    }
    ASSERT_FALSE(offsets.Controllo_dati());
    // The last selected slave's edits are stored before saving.
    offsets.Store_Selected_Node();
    ASSERT_TRUE(offsets.Save(dir / "DNETM_DefOff.xml").ok());

    Save_Network({{7, 2, 2}, {9, 1, 1}}); // slave 5 deleted in the network window
    O again;
    ASSERT_TRUE(again.Load(ProjectContext(dir)).ok());
    // Slave 7 keeps 20 and 101, its own values, rather than slave 5's 10 and 100.
    EXPECT_EQ(Offset_Of(again, 7, O::kByteOut, 0), "20");
    EXPECT_EQ(Offset_Of(again, 7, O::kByteIn, 0), "101");
    EXPECT_EQ(Offset_Of(again, 9, O::kByteOut, 0), "30");
    EXPECT_EQ(again.Table_Grid(O::kByteOut).Cell(1, O::kOffset), "20"); // slave 7 shown first
    // Slave 5's offsets are not lost outright: they are counted as one lost node.
    EXPECT_EQ(again.Lost_Nodes(), 1);

    // Kept (the user's Yes): written after the slaves, found again when the slave comes back.
    ASSERT_TRUE(again.Save(dir / "DNETM_DefOff.xml").ok());
    // Slave 5 returns in second place and is matched again by ID, so no node is lost and its 10
    // comes back.
    Save_Network({{9, 1, 1}, {5, 2, 2}, {7, 2, 2}}); // reordered, slave 5 back
    O back;
    ASSERT_TRUE(back.Load(ProjectContext(dir)).ok());
    EXPECT_EQ(back.Lost_Nodes(), 0);
    EXPECT_EQ(Offset_Of(back, 5, O::kByteOut, 0), "10");
    EXPECT_EQ(Offset_Of(back, 9, O::kByteOut, 0), "30");

    // Dropped (the user's No): gone from the document.
    Save_Network({{9, 1, 1}});
    O dropped;
    ASSERT_TRUE(dropped.Load(ProjectContext(dir)).ok());
    // With only slave 9 left, both 5 and 7 are counted as lost.
    EXPECT_EQ(dropped.Lost_Nodes(), 2);
    // After the lost nodes are dropped, the built document holds a single Nodo_DNET, the one for
    // slave 9.
    dropped.Drop_Lost_Nodes();
    pugi::xml_document doc;
    dropped.Build_Document(doc);
    EXPECT_EQ(std::distance(doc.first_child().children("Nodo_DNET").begin(),
                            doc.first_child().children("Nodo_DNET").end()),
              1);
}

TEST_F(DeviceNetTest, OlderDocumentsWithoutIdsMatchByPosition) {
    Save_Network({{3, 3, 1}, {4, 0, 1}});
    // An older document with no ID attributes: the first node has five input rows and one output
    // row, and the second node has none.
    Write("DNETM_DefOff.xml",
          "<Define_Offset><Nodo_DNET><ByteIN><row Offset=\"1\" Mnemonic=\"a\"/><row Offset=\"2\" "
          "Mnemonic=\"b\"/><row Offset=\"3\" Mnemonic=\"c\"/><row Offset=\"4\" Mnemonic=\"d\"/>"
          "<row Offset=\"5\" Mnemonic=\"e\"/></ByteIN><ByteOUT><row Offset=\"7\" Mnemonic=\"\"/>"
          "</ByteOUT></Nodo_DNET><Nodo_DNET><ByteIN/><ByteOUT/></Nodo_DNET></Define_Offset>"
          "<!--SW_VERSION = 1.000-->");
    O offsets;
    ASSERT_TRUE(offsets.Load(ProjectContext(dir)).ok());
    // Slave 3 has three input bytes, so only the first three stored rows are taken, with offsets 1
    // to 3 and mnemonics a to c.
    EXPECT_EQ(Column_Of(offsets, 0, O::kByteIn, O::kOffsetCell),
              (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Column_Of(offsets, 0, O::kByteIn, O::kMnemonicCell),
              (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(offsets.Offset(0, O::kByteOut, 0), "7");
    EXPECT_EQ(offsets.Offset(1, O::kByteOut, 0), "None"); // no row: "None"
    EXPECT_EQ(offsets.Lost_Nodes(), 0);

    pugi::xml_document doc;
    offsets.Build_Document(doc);
    const pugi::xml_node node = doc.first_child().child("Nodo_DNET");
    // Building the document adds the ID that the older document lacked.
    EXPECT_STREQ(node.attribute("ID").value(), "3");
    EXPECT_EQ(std::distance(node.child("ByteIN").children().begin(),
                            node.child("ByteIN").children().end()),
              3); // the next save writes the slave's 3 bytes
}

TEST_F(DeviceNetTest, SlavesSharingAnIdKeepTheirOrder) {
    Save_Network({{2, 0, 1}, {2, 0, 1}});
    // Both slaves have ID 2; each Nodo_DNET goes to one of them in document order, the first to
    // the first and the second to the second.
    Write("DNETM_DefOff.xml",
          "<Define_Offset><Nodo_DNET ID=\"2\"><ByteIN/><ByteOUT><row Offset=\"1\" Mnemonic=\"\"/>"
          "</ByteOUT></Nodo_DNET><Nodo_DNET ID=\"2\"><ByteIN/><ByteOUT><row Offset=\"2\" "
          "Mnemonic=\"\"/></ByteOUT></Nodo_DNET></Define_Offset>");
    O offsets;
    ASSERT_TRUE(offsets.Load(ProjectContext(dir)).ok());
    EXPECT_EQ(offsets.Offset(0, O::kByteOut, 0), "1");
    EXPECT_EQ(offsets.Offset(1, O::kByteOut, 0), "2");
}

TEST_F(DeviceNetTest, OutputPositionsMustBeUniqueInputsMayShare) {
    Save_Network({{1, 2, 2}, {2, 2, 2}});
    O offsets;
    ASSERT_TRUE(offsets.Load(ProjectContext(dir)).ok());
    // No slave has been selected since Load, so these edits go to the first slave (ID 1).
    Set_Offset(offsets, O::kByteIn, 0, "10");
    Set_Offset(offsets, O::kByteOut, 0, "10");
    offsets.Select_Node(1);
    Set_Offset(offsets, O::kByteIn, 0, "10");
    // Both slaves put input byte 0 at offset 10, and the check still passes.
    EXPECT_FALSE(offsets.Controllo_dati());
    Set_Offset(offsets, O::kByteOut, 0, "10");
    offsets.Store_Selected_Node();
    // Output byte 0 of both slaves at offset 10 is rejected. The message names slave 1 byte 0 and
    // slave 2 byte 0.
    const auto failure = offsets.Controllo_dati();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, Text(3121) + "\n\r( " + Text(3122) + "1" + Text(3123) + "0" +
                                    Text(3124) + "2" + Text(3125) + "0)");
}

TEST_F(DeviceNetTest, OffsetsOutsideTheArrayAreRejected) {
    Save_Network({{6, 1, 0}});
    // Offset 1440 for input byte 0 of slave 6 lies outside the accepted range.
    Write("DNETM_DefOff.xml", "<Define_Offset><Nodo_DNET ID=\"6\"><ByteIN><row Offset=\"1440\" "
                              "Mnemonic=\"\"/></ByteIN><ByteOUT/></Nodo_DNET></Define_Offset>");
    O offsets;
    ASSERT_TRUE(offsets.Load(ProjectContext(dir)).ok());
    const auto failure = offsets.Controllo_dati();
    ASSERT_TRUE(failure);
    // The message gives the slave's ID, 6, and the byte, 0.
    EXPECT_EQ(failure->message, Text(4132) + "6" + Text(3123) + "0");
}

TEST_F(DeviceNetTest, BadNetworkRowsAndMissingDocuments) {
    O offsets;
    // With neither document present, Load still succeeds and yields no slaves.
    ASSERT_TRUE(offsets.Load(ProjectContext(dir)).ok()); // no documents: no slave
    EXPECT_TRUE(offsets.List_Slaves_DN().empty());
    EXPECT_EQ(offsets.Table_Grid(O::kByteIn).Last_Row(), 0);
    pugi::xml_document doc;
    offsets.Build_Document(doc);
    // The built root element has no child at all.
    EXPECT_FALSE(doc.first_child().first_child());
}

// A network row that is no slave ends the slaves: the offsets tell what the network window says
// about it (its load that the row stopped, or its check), and keep the slaves before it.
TEST_F(DeviceNetTest, ANetworkRowThatIsNoSlaveIsToldAsTheNetworkTellsIt) {
    // A valid row with two input bytes; the cases below put bad rows after it, before it, or
    // between copies of it.
    const std::string good = "<row ID=\"1\" NB_IN=\"2\" NB_OUT=\"1\" Mnemonic=\"\"/>";
    struct Case {
        const char *name;
        std::string rows;
        std::size_t slaves;
    };
    const Case cases[] = {
        {"an ID that is no number", good + "<row ID=\"x\" NB_IN=\"1\" NB_OUT=\"1\"/>", 1},
        {"an ID above 63", good + "<row ID=\"64\" NB_IN=\"1\" NB_OUT=\"1\"/>", 1},
        {"a byte count above 65535", good + "<row ID=\"2\" NB_IN=\"1\" NB_OUT=\"65536\"/>", 1},
        {"the first row bad", "<row ID=\"2\" NB_IN=\"-1\" NB_OUT=\"1\"/>" + good, 0},
        {"a missing byte count", good + good + "<row ID=\"3\" NB_IN=\"1\"/>" + good, 2},
        {"a bad row before a missing ID",
         good + "<row ID=\"2\" NB_IN=\"z\" NB_OUT=\"1\"/><row NB_IN=\"1\" NB_OUT=\"1\"/>", 1},
        {"a document that cannot be read", "<row ID=\"1\"", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Write("DNETM_Net.xml", "<DNET_Net>" + c.rows + "</DNET_Net>");
        N network;
        const Status network_loaded = network.Load(ProjectContext(dir));
        const std::optional<CheckFailure> network_failure = network.Controllo_dati();
        // The expected text is the network's check message when its check fails, and otherwise the
        // network load's error.
        const std::string told =
            network_failure ? network_failure->message : network_loaded.error();
        O offsets;
        const Status loaded = offsets.Load(ProjectContext(dir));
        ASSERT_FALSE(loaded.ok());
        // The offsets load fails with Text(1814), a space and that same text.
        EXPECT_EQ(loaded.error(), Text(1814) + " " + told);
        EXPECT_EQ(offsets.List_Slaves_DN().size(), c.slaves);
        EXPECT_EQ(offsets.Node_Grid().Last_Row(), static_cast<int>(c.slaves));
        if (c.slaves > 0) {
            EXPECT_EQ(offsets.Node_Grid().Cell(1, O::kSlaveId), "1");
            // The first kept slave's input table has the valid row's two bytes.
            EXPECT_EQ(offsets.Table_Grid(O::kByteIn).Last_Row(), 2);
        }
    }
}

// A network ID the check reads leniently ("0x05" is slave 5) names its slave in the offset
// document by its number, as the document has always held it; the list shows the network's text.
TEST_F(DeviceNetTest, AnIdIsStoredAsTheNumberTheNetworkCellMeans) {
    Write("DNETM_Net.xml", "<DNET_Net><row ID=\"0x05\" NB_IN=\"1\" NB_OUT=\"0\" Mnemonic=\"\"/>"
                           "</DNET_Net>");
    Write("DNETM_DefOff.xml", "<Define_Offset><Nodo_DNET ID=\"5\"><ByteIN><row Offset=\"9\" "
                              "Mnemonic=\"\"/></ByteIN><ByteOUT/></Nodo_DNET></Define_Offset>");
    O offsets;
    ASSERT_TRUE(offsets.Load(ProjectContext(dir)).ok());
    // The slave list shows the network cell's own text, while the slave's numeric ID is 5.
    EXPECT_EQ(offsets.Node_Grid().Cell(1, O::kSlaveId), "0x05");
    EXPECT_EQ(offsets.List_Slaves_DN().at(0).ID, 5);
    // Numeric ID 5 matches Nodo_DNET ID 5, so the stored offset 9 is found.
    EXPECT_EQ(offsets.Offset(0, O::kByteIn, 0), "9");
    pugi::xml_document doc;
    offsets.Build_Document(doc);
    EXPECT_STREQ(doc.first_child().child("Nodo_DNET").attribute("ID").value(), "5");
}

// The i-th `row` of ByteIN / ByteOUT is byte i: another element there is no byte.
TEST_F(DeviceNetTest, ElementsThatAreNotRowsAreNoBytes) {
    Save_Network({{3, 1, 2}});
    // The note elements are skipped, including the one that carries an Offset attribute.
    Write("DNETM_DefOff.xml", "<Define_Offset><Nodo_DNET ID=\"3\"><ByteIN><note/>"
                              "<row Offset=\"7\" Mnemonic=\"i\"/></ByteIN><ByteOUT><note/>"
                              "<row Offset=\"8\" Mnemonic=\"\"/><note Offset=\"9\"/>"
                              "<row Offset=\"10\" Mnemonic=\"o\"/></ByteOUT></Nodo_DNET>"
                              "</Define_Offset>");
    O offsets;
    ASSERT_TRUE(offsets.Load(ProjectContext(dir)).ok());
    EXPECT_EQ(Column_Of(offsets, 0, O::kByteIn, O::kOffsetCell), std::vector<std::string>({"7"}));
    EXPECT_EQ(Column_Of(offsets, 0, O::kByteIn, O::kMnemonicCell), std::vector<std::string>({"i"}));
    // Only the two row elements count as output bytes 0 and 1.
    EXPECT_EQ(Column_Of(offsets, 0, O::kByteOut, O::kOffsetCell),
              std::vector<std::string>({"8", "10"}));
    EXPECT_EQ(Column_Of(offsets, 0, O::kByteOut, O::kMnemonicCell),
              std::vector<std::string>({"", "o"}));
}

// A document as the offset window has always written it (every slave with its ID, a slave that
// left the network kept after the others, the version comment) is written back byte for byte.
TEST_F(DeviceNetTest, ASavedDocumentIsWrittenBackByteForByte) {
    Save_Network({{5, 2, 1}, {9, 0, 2}});
    // The document includes an escaped ampersand, offsets of "None", slave 12 which is not in the
    // network, and the version comment.
    const std::string text =
        "<Define_Offset><Nodo_DNET ID=\"5\"><ByteIN><row Offset=\"10\" Mnemonic=\"T &amp; P\"/>"
        "<row Offset=\"None\" Mnemonic=\"\"/></ByteIN><ByteOUT><row Offset=\"3\" "
        "Mnemonic=\"out\"/></ByteOUT></Nodo_DNET><Nodo_DNET ID=\"9\"><ByteIN/><ByteOUT><row "
        "Offset=\"4\" Mnemonic=\"\"/><row Offset=\"None\" Mnemonic=\"x\"/></ByteOUT></Nodo_DNET>"
        "<Nodo_DNET ID=\"12\"><ByteIN><row Offset=\"1\" Mnemonic=\"gone\"/></ByteIN><ByteOUT/>"
        "</Nodo_DNET></Define_Offset><!--SW_VERSION = 1.000-->";
    Write("DNETM_DefOff.xml", text);
    O offsets;
    ASSERT_TRUE(offsets.Load(ProjectContext(dir)).ok());
    // Slave 12 is the one lost node; it is written back after the others.
    EXPECT_EQ(offsets.Lost_Nodes(), 1);
    offsets.Store_Selected_Node();
    ASSERT_TRUE(offsets.Save(dir / "DNETM_DefOff.xml").ok());
    const Result<std::string> written = Read_File_Bytes(dir / "DNETM_DefOff.xml");
    ASSERT_TRUE(written.ok());
    // The saved file must equal the original text exactly.
    EXPECT_EQ(*written, text);
}

} // namespace
} // namespace gx
