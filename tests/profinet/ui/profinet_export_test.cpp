/*
 * Drives the PROFINET export flow through Qt: PROFINET_XML shows the file name window, then a save
 * dialog, then a message box. Each of these blocks until it is answered, so every test queues its
 * handlers before calling PROFINET_XML. The fixture stores a Par_Gen with an input count of 10 and
 * creates an "Out" folder beside the configuration folder for the exports. The window is built
 * with a fixed date so that the name's date part is known.
 */
#include "profinet/ui/profinet_export.h"
#include "profinet/ui/profinet_file_name_window.h"

#include "support/conf_folder_window_fixture.h"
#include "support/file_text.h"
#include "support/window_test_support.h"
#include "text/text_table.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace gx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// The configuration folder "Plant" and, beside it, the folder "Out" the exports go to.
class ProfinetExportTest : public ConfFolderWindowTest {
protected:
    ProfinetExportTest() : ConfFolderWindowTest("Plant") {}
    void SetUp() override {
        ConfFolderWindowTest::SetUp();
        m_target_dir = fs::path(temp.path().toStdString()) / "Out";
        fs::create_directories(m_target_dir);
        // NB_IN 10 becomes the output length 10, while input length and station name stay at 1438
        // and SERIAL, as the confirmation message below expects.
        Store(ProjectFile::ParGen, "<Par_Gen><PROFINET_NB_IN>10</PROFINET_NB_IN></Par_Gen>");
    }

    // Answers the file name window with `user_part` and OK, then the save dialog with a file
    // named `picked` in the target folder.
    void Answer(const QString &user_part, const QString &picked) {
        // The save-dialog handler is queued inside the first one, before OK is clicked, because
        // the dialog opens only after the name window is accepted.
        When_Modal_Shown([this, user_part, picked](QWidget *modal) {
            QTest::keyClicks(modal->findChild<QLineEdit *>("E_XML_User"), user_part);
            When_Modal_Shown([this, picked](QWidget *dialog) {
                auto *files = qobject_cast<QFileDialog *>(dialog);
                ASSERT_NE(files, nullptr);
                EXPECT_EQ(files->objectName(), "SaveXML");
                // Only the folder of the picked file counts: the export writes under the composed
                // name, so "whatever.xml" is never created.
                files->selectFile(
                    QString::fromStdString((m_target_dir / picked.toStdString()).string()));
                static_cast<QDialog *>(files)->accept();
            });
            modal->findChild<QPushButton *>("Btn_OK")->click();
        });
    }

    fs::path m_target_dir;
    // The fixed date 2025-01-31 makes the name's date part "-20250131.xml".
    TFProfinetFileName m_window{nullptr, 2025y / January / 31d};
};

TEST_F(ProfinetExportTest, FileNameWindowShowsTheFixedParts) {
    EXPECT_EQ(m_window.windowTitle(), "PROFINET XML File Name - SWGX114 Configurator");
    EXPECT_EQ(m_window.size(), QSize(540, 205));
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    EXPECT_EQ(m_window.findChild<QLabel *>("L_XML_Fix1")->text(), "GSDML-V2.25-Nolvex-");
    EXPECT_EQ(m_window.findChild<QLabel *>("L_XML_Fix2")->text(), "-20250131.xml");
    m_window.hide();
}

TEST_F(ProfinetExportTest, WritesUnderTheComposedNameInThePickedFolder) {
    // "Plant1" gains the underscore, giving "GSDML-V2.25-Nolvex-_Plant1-20250131.xml".
    Answer("Plant1", "whatever.xml");
    MessageBoxSeen confirmed;
    // The message box answer is queued before the export call because the box is modal.
    Answer_Next_Message_Box(QMessageBox::Ok, &confirmed);
    PROFINET_XML(nullptr, state, m_window);
    const fs::path written = m_target_dir / "GSDML-V2.25-Nolvex-_Plant1-20250131.xml";
    ASSERT_TRUE(fs::exists(written));
    // The export confirms the file written and what the description holds.
    EXPECT_EQ(confirmed.icon, QMessageBox::Information);
    EXPECT_EQ(confirmed.text, "File written: " + QString::fromStdString(written.string()) +
                                  "\nIt holds 1438 bytes of input data and 10 bytes of output "
                                  "data, station name SERIAL");
    EXPECT_FALSE(fs::exists(m_target_dir / "whatever.xml"));
    EXPECT_NE(File_Text(written).find("Length=\"10\" TextId=\"IDT_Output_1\""), std::string::npos);
}

TEST_F(ProfinetExportTest, ExistingFileIsKeptWhenTheUserSaysNo) {
    const fs::path existing = m_target_dir / "GSDML-V2.25-Nolvex--20250131.xml";
    Write_Text(existing, "keep");
    // An empty user part gives the double-hyphen name, which collides with the file written just
    // above and so triggers the overwrite question.
    Answer("", "x.xml");
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::No, &seen);
    PROFINET_XML(nullptr, state, m_window);
    EXPECT_EQ(seen.text, "File already exists! Do you want to overwrite the file?\n" + QString::fromStdString(existing.string()));
    EXPECT_EQ(File_Text(existing), "keep");
}

TEST_F(ProfinetExportTest, UserPartWithASeparatorIsRefused) {
    MessageBoxSeen seen;
    When_Modal_Shown([&seen](QWidget *modal) {
        QTest::keyClicks(modal->findChild<QLineEdit *>("E_XML_User"), "../up");
        // Queued before the click, since the refusal message is a modal shown from within the
        // click.
        Answer_Next_Message_Box(QMessageBox::Ok, &seen);
        modal->findChild<QPushButton *>("Btn_OK")->click();
        // A refused user part leaves the name window open, so Cancel is needed to end the export.
        EXPECT_TRUE(modal->isVisible());
        modal->findChild<QPushButton *>("Btn_Cancel")->click();
    });
    PROFINET_XML(nullptr, state, m_window);
    EXPECT_EQ(seen.text, QString::fromUtf8(Text(1276)));
    // Neither a refused name nor Cancel may create any file in the target folder.
    EXPECT_TRUE(fs::is_empty(m_target_dir));
}

} // namespace
} // namespace gx::test
