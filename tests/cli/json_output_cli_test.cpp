// --json as scripts read it: whatever bytes the documents hold, the output is UTF-8 JSON that a
// real parser reads (python3's json, strict), malformed bytes as U+FFFD; and a table is named
// as its document names it.
#include "json_check.h"
#include "run_tool.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace gx {
namespace {

namespace fs = std::filesystem;
using test::Json_Problem;
using test::Quoted;
using test::Run_Tool;
using test::TempDir;
using test::ToolOutput;

std::string Variables(const std::string &name, const std::string &mnemonic) {
    return "<OPC_UA_Server><OPC_UA_Server_Variables><row Enable=\"Y\" Type=\"Int16\" "
           "Position=\"0\" Length=\"2\" Name=\"" +
           name + "\" ReadWrite=\"Read Only\" Mnemonic=\"" + mnemonic +
           "\"/></OPC_UA_Server_Variables></OPC_UA_Server>";
}

// Bytes no UTF-8 decoder takes (a lone byte, an overlong form, a surrogate, a code beyond
// U+10FFFF, a stray continuation), characters a terminal acts on (C1, the line and paragraph
// separators, a direction override, DEL), and the two a JSON string must escape.
const std::string kHostile = "a\xFF"
                             "b\xC0\x80"
                             "c\xED\xA0\x80"
                             "d\xF4\x90\x80\x80"
                             "e\x80"
                             "f&quot;\\"
                             "g\xE2\x80\xA8"
                             "h\xE2\x80\xAE"
                             "i\xC3\xA9"
                             "j\x7F"
                             "k\xC2\x9B";
// As the parser reads it (a Python expression): each malformed byte one U+FFFD, everything
// else itself.
const std::string kHostileRead = "'a\\ufffd' 'b\\ufffd\\ufffd' 'c\\ufffd\\ufffd\\ufffd' "
                                 "'d\\ufffd\\ufffd\\ufffd\\ufffd' 'e\\ufffd' 'f\"\\\\' "
                                 "'g\\u2028' 'h\\u202e' 'i\\u00e9' 'j\\x7f' 'k\\x9b'";

TEST(JsonOutput, DiffReadsBackWhateverBytesTheDocumentsHold) {
    const TempDir dir("gx_cli_json_hostile");
    fs::create_directories(dir / "old");
    fs::create_directories(dir / "new");
    test::Write_Text(dir / "old" / "OPC_UA_Server.xml", Variables("T", ""));
    test::Write_Text(dir / "new" / "OPC_UA_Server.xml", Variables("T" + kHostile, kHostile));
    const ToolOutput r = Run_Tool("diff --json " + Quoted((dir / "old").string()) + " " +
                                  Quoted((dir / "new").string()));
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(Json_Problem(r.out, "cells = doc['documents'][0]['tables'][0]['rows'][0]['cells']\n"
                                  "assert [c['attribute'] for c in cells] == ['Name', "
                                  "'Mnemonic'], cells\n"
                                  "assert cells[0]['new'] == 'T' " +
                                      kHostileRead + ", cells[0]['new']\n" +
                                      "assert cells[1]['new'] == " + kHostileRead +
                                      ", cells[1]['new']\n"),
              "")
        << r.out;
}

// The "table" of a diff is the element of the document that holds the rows: the section, or
// the root where the rows sit under it (never the window's grid).
TEST(JsonOutput, ATableIsNamedAsItsDocumentNamesIt) {
    struct Case {
        const char *document;
        std::string old_xml, new_xml, table;
    };
    const std::string j1939 = "<row DP=\"0\" PGN=\"65262\" SA=\"0\" TP=\"N\" TP_Start=\"\" "
                              "TP_NByte=\"\" Delete=\"N\" OnRequest=\"N\" OnReq_Time=\"1000\" "
                              "Mnemonic=\"";
    const Case cases[] = {
        {"DNETM_Net.xml",
         "<DNET_Net><row ID=\"1\" NB_IN=\"1\" NB_OUT=\"1\" Mnemonic=\"a\"/></DNET_Net>",
         "<DNET_Net><row ID=\"1\" NB_IN=\"1\" NB_OUT=\"1\" Mnemonic=\"b\"/></DNET_Net>",
         "DNET_Net"},
        {"J1939_Rec_Frames.xml", "<Receive_J1939>" + j1939 + "a\"/></Receive_J1939>",
         "<Receive_J1939>" + j1939 + "b\"/></Receive_J1939>", "Receive_J1939"},
        {"OPC_UA_Server.xml", Variables("T", "a"), Variables("T", "b"), "OPC_UA_Server_Variables"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.document);
        const TempDir dir("gx_cli_json_table");
        fs::create_directories(dir / "old");
        fs::create_directories(dir / "new");
        test::Write_Text(dir / "old" / c.document, c.old_xml);
        test::Write_Text(dir / "new" / c.document, c.new_xml);
        const ToolOutput r = Run_Tool("diff --json " + Quoted((dir / "old").string()) + " " +
                                      Quoted((dir / "new").string()));
        EXPECT_EQ(r.exit_code, 1) << r.err;
        EXPECT_EQ(Json_Problem(r.out, "assert doc['documents'][0]['tables'][0]['table'] == '" +
                                          c.table + "', doc"),
                  "")
            << r.out;
    }
}

} // namespace
} // namespace gx
