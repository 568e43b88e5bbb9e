#include "profinet/ui/profinet_export.h"
#include "profinet/ui/profinet_file_name_window.h"

#include "common/file_io.h"
#include "support/window_test_support.h"
#include "text/text_table.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace gx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

class ProfinetExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        Texts().Fill_Default_Texts();
        m_conf_dir = fs::path(m_temp.path().toStdString()) / "Plant";
        m_target_dir = fs::path(m_temp.path().toStdString()) / "Out";
        fs::create_directories(m_conf_dir);
        fs::create_directories(m_target_dir);
        m_state.Conf_Dir = m_conf_dir;
        m_state.files.Set_Files(m_conf_dir);
        std::ofstream(m_state.files.path(ProjectFile::ParGen))
            << "<Par_Gen><PROFINET_NB_IN>10</PROFINET_NB_IN></Par_Gen>";
    }

    // Answers the file name window with `user_part` and OK, then the save dialog with a file
    // named `picked` in the target folder.
    void Answer(const QString &user_part, const QString &picked) {
        When_Modal_Shown([this, user_part, picked](QWidget *modal) {
            QTest::keyClicks(modal->findChild<QLineEdit *>("E_XML_User"), user_part);
            When_Modal_Shown([this, picked](QWidget *dialog) {
                auto *files = qobject_cast<QFileDialog *>(dialog);
                ASSERT_NE(files, nullptr);
                EXPECT_EQ(files->objectName(), "SaveXML");
                files->selectFile(
                    QString::fromStdString((m_target_dir / picked.toStdString()).string()));
                static_cast<QDialog *>(files)->accept();
            });
            modal->findChild<QPushButton *>("Btn_OK")->click();
        });
    }

    QTemporaryDir m_temp;
    fs::path m_conf_dir;
    fs::path m_target_dir;
    AppState m_state;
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
    Answer("Plant1", "whatever.xml");
    MessageBoxSeen confirmed;
    Answer_Next_Message_Box(QMessageBox::Ok, &confirmed);
    PROFINET_XML(nullptr, m_state, m_window);
    const fs::path written = m_target_dir / "GSDML-V2.25-Nolvex-_Plant1-20250131.xml";
    ASSERT_TRUE(fs::exists(written));
    // The export confirms the file written and what the description holds.
    EXPECT_EQ(confirmed.icon, QMessageBox::Information);
    EXPECT_EQ(confirmed.text, "File written: " + QString::fromStdString(written.string()) +
                                  "\nIt holds 1438 bytes of input data and 10 bytes of output "
                                  "data, station name SERIAL");
    EXPECT_FALSE(fs::exists(m_target_dir / "whatever.xml"));
    EXPECT_NE(Read_File_Bytes(written)->find("Length=\"10\" TextId=\"IDT_Output_1\""),
              std::string::npos);
}

TEST_F(ProfinetExportTest, ExistingFileIsKeptWhenTheUserSaysNo) {
    const fs::path existing = m_target_dir / "GSDML-V2.25-Nolvex--20250131.xml";
    std::ofstream(existing) << "keep";
    Answer("", "x.xml");
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::No, &seen);
    PROFINET_XML(nullptr, m_state, m_window);
    EXPECT_EQ(seen.text, "File already exists! Do you want to overwrite the file?\n" + QString::fromStdString(existing.string()));
    EXPECT_EQ(*Read_File_Bytes(existing), "keep");
}

TEST_F(ProfinetExportTest, UserPartWithASeparatorIsRefused) {
    MessageBoxSeen seen;
    When_Modal_Shown([&seen](QWidget *modal) {
        QTest::keyClicks(modal->findChild<QLineEdit *>("E_XML_User"), "../up");
        Answer_Next_Message_Box(QMessageBox::Ok, &seen);
        modal->findChild<QPushButton *>("Btn_OK")->click();
        EXPECT_TRUE(modal->isVisible());
        modal->findChild<QPushButton *>("Btn_Cancel")->click();
    });
    PROFINET_XML(nullptr, m_state, m_window);
    EXPECT_EQ(seen.text, QString::fromUtf8(Text(1276)));
    EXPECT_TRUE(fs::is_empty(m_target_dir));
}

} // namespace
} // namespace gx::test
