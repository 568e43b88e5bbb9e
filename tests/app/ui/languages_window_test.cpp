// The languages the program ships, as the user meets them: copied into the workspace at the
// start and offered with their flags on the language page; a copy that fails is reported once
// the main window is up; and the toolkit's own texts (standard buttons, file dialogs, the
// context menus of edit fields) follow the language chosen.
#include "app_fixture.h"

#include "common/file_io.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <memory>

namespace gx::test {
namespace {

namespace fs = std::filesystem;

fs::path Repository_Languages() {
    return fs::path(GX_TEST_DATA_DIR).parent_path().parent_path() / "data" / "LANGUAGE";
}

class LanguagesWindowTest : public AppWindowTest {
protected:
    // The program's own shipped languages, as a build finds them.
    void Ship_Repository_Languages() {
        m_state.installed.build_language_dir = Repository_Languages();
    }
    // A workspace's language switched in the options window (answering Yes), kept with Cancel.
    void Switch_Language(const QString &name) {
        When_Modal_Shown([name](QWidget *w) {
            for (int k = 1; k <= 6; ++k) {
                auto *label = w->findChild<QPushButton *>(QString("L_L%1").arg(k));
                if (label->isHidden() || Caption(label) != name)
                    continue;
                Answer_Next_Message_Box(QMessageBox::Yes, nullptr);
                QTest::mouseClick(label, Qt::LeftButton);
                break;
            }
            EXPECT_TRUE(w->findChild<QLabel *>("L_Sel_Lang")->text().endsWith(name));
            qobject_cast<QDialog *>(w)->reject();
        });
        m_main->Button("Btn_Opz")->click();
    }
    // The texts of the toolkit's own controls as the user sees them now: the Yes and No of the
    // program's question, the Cancel of the program's save dialog, the first entry of an edit
    // field's context menu.
    struct ToolkitTexts {
        QString yes, no, cancel, undo;
    };
    ToolkitTexts Toolkit_Texts() {
        ToolkitTexts seen;
        When_Modal_Shown([&seen](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            ASSERT_NE(box, nullptr);
            seen.yes = box->button(QMessageBox::Yes)->text();
            seen.no = box->button(QMessageBox::No)->text();
            box->button(QMessageBox::No)->click();
        });
        Ask_Yes_No(m_main.get(), "?");
        When_Modal_Shown([&seen](QWidget *w) {
            auto *buttons = w->findChild<QDialogButtonBox *>();
            ASSERT_NE(buttons, nullptr);
            seen.cancel = buttons->button(QDialogButtonBox::Cancel)->text();
            qobject_cast<QDialog *>(w)->reject();
        });
        m_main->Choose_Save_File(TFZozerovFirmWare::SaveDialog::SD1);
        QLineEdit edit;
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        seen.undo = menu->actions().value(0)->text().section('\t', 0, 0);
        return seen;
    }
    static bool Have_Toolkit_Translation(const char *code) {
        return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_" +
                             code + ".qm");
    }
};

// At the first start every shipped language and flag reaches the workspace, and the language
// page offers each with its picture (English, the built-in texts, with the default flag).
TEST_F(LanguagesWindowTest, ShippedLanguagesAreOfferedWithTheirFlags) {
    Ship_Repository_Languages();
    Write("LANGUAGE/Deutsch.lng", "STR0000 = Mein Anfang\n"); // the user's own: it stays
    Start();
    for (const char *name : {"DefaultFlag.bmp", "Deutsch.bmp", "Italiano.bmp"})
        EXPECT_TRUE(fs::is_regular_file(m_work_dir / "LANGUAGE" / name)) << name;
    std::ifstream own(m_work_dir / "LANGUAGE" / "Deutsch.lng");
    std::string line;
    std::getline(own, line);
    EXPECT_EQ(line, "STR0000 = Mein Anfang");

    std::vector<std::string> offered;
    When_Modal_Shown([&offered](QWidget *w) {
        for (int k = 1; k <= 6; ++k) {
            auto *label = w->findChild<QPushButton *>(QString("L_L%1").arg(k));
            auto *picture = w->findChild<QPushButton *>(QString("I_L%1").arg(k));
            if (label->isHidden())
                continue;
            offered.push_back(Caption(label).toStdString());
            EXPECT_FALSE(picture->isHidden()) << label->text().toStdString();
            // The picture is drawn at the icon's size: shown as it is, not scaled.
            EXPECT_EQ(picture->icon().availableSizes(), QList<QSize>{picture->iconSize()})
                << label->text().toStdString();
        }
        EXPECT_TRUE(w->findChild<QLabel *>("L_No_Languages")->isHidden());
        qobject_cast<QDialog *>(w)->reject();
    });
    m_main->Button("Btn_Opz")->click();
    const std::vector<std::string> languages = [] {
        std::vector<std::string> out{"English"};
        for (const auto &entry : fs::directory_iterator(Repository_Languages())) {
            if (entry.path().extension() == ".lng")
                out.push_back(entry.path().stem().string());
        }
        std::sort(out.begin(), out.end());
        return out;
    }();
    EXPECT_EQ(offered, languages);
}

// A workspace whose language folder cannot take the files: one error message once the main
// window is up, naming the folder and the reason; the user's file of that name is untouched.
TEST_F(LanguagesWindowTest, ACopyThatFailsIsReportedOnceTheWindowIsUp) {
    Ship_Repository_Languages();
    Write("LANGUAGE", "not a folder");
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Start();
    ASSERT_TRUE(Wait_Until([&seen] { return seen.shown; })) << "no message about the copy";
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_TRUE(seen.text.startsWith(QUtf8(Text(1467)))) << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains(QUtf8(Path_Text(m_work_dir / "LANGUAGE")) +
                                   " cannot be written: Not a directory"))
        << seen.text.toStdString();
    std::ifstream file(m_work_dir / "LANGUAGE");
    std::string content;
    std::getline(file, content);
    EXPECT_EQ(content, "not a folder");
}

// Switching the language in the options window switches the toolkit's own texts with the
// program's, and back to English; the stored language chooses them at the start.
TEST_F(LanguagesWindowTest, ToolkitTextsFollowTheLanguage) {
    if (!Have_Toolkit_Translation("de"))
        GTEST_SKIP() << "the toolkit's German translation (qtbase_de.qm, Debian package "
                        "qt6-translations-l10n) is not installed";
    Write("LANGUAGE/Deutsch.lng", "STR0000 = Anfang\n");
    Start();
    ToolkitTexts texts = Toolkit_Texts();
    EXPECT_EQ(texts.yes, "&Yes");
    EXPECT_EQ(texts.cancel, "Cancel");

    Switch_Language("Deutsch");
    texts = Toolkit_Texts();
    EXPECT_EQ(texts.yes, "&Ja");
    EXPECT_EQ(texts.no, "&Nein");
    EXPECT_EQ(texts.cancel, "Abbrechen");
    EXPECT_EQ(texts.undo, "&R\u00fcckg\u00e4ngig");

    Switch_Language("English");
    texts = Toolkit_Texts();
    EXPECT_EQ(texts.yes, "&Yes");
    EXPECT_EQ(texts.no, "&No");
    EXPECT_EQ(texts.cancel, "Cancel");
    EXPECT_EQ(texts.undo, "&Undo");
}

TEST_F(LanguagesWindowTest, TheStoredLanguageChoosesTheToolkitTextsAtTheStart) {
    if (!Have_Toolkit_Translation("it"))
        GTEST_SKIP() << "the toolkit's Italian translation (qtbase_it.qm, Debian package "
                        "qt6-translations-l10n) is not installed";
    Ship_Repository_Languages();
    Write("Vesmar.xml", "<Conf_Settings><lastlang><language>Italiano</language></lastlang>"
                        "</Conf_Settings>");
    Start();
    EXPECT_EQ(Toolkit_Texts().cancel, "Annulla");
}

} // namespace
} // namespace gx::test
