// The keyboard mnemonics a window keeps on its captions: which character each caption marks,
// that the captions shown together never share one, and that the keys follow what the window
// shows and says.
#include "support/window_test_support.h"
#include "widgets/fitted_text.h"
#include "widgets/mnemonics.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace gx::test {
namespace {

// A small window as the program's are: a field with its caption, a check box, a plain
// caption (no field), a panel that opens, and OK, Options and Cancel.
class MnemonicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto *layout = new QVBoxLayout(&m_window);
        m_port_label = Add<QLabel>(layout, "L_Port", "Port :");
        m_port = Add<QLineEdit>(layout, "E_Port", "");
        m_port_label->setBuddy(m_port);
        m_ascii = Add<QCheckBox>(layout, "CB_Ascii", "");
        Set_Fitted_Text(m_ascii, "Only ASCII & more");
        m_note = Add<QLabel>(layout, "L_Note", "Name & Co");
        m_panel = new QWidget(&m_window);
        auto *panel_layout = new QVBoxLayout(m_panel);
        m_copy = Add<QPushButton>(panel_layout, "Btn_Copy", "Copy Row");
        layout->addWidget(m_panel);
        m_panel->hide();
        m_ok = Add<QPushButton>(layout, "Btn_OK", "OK");
        m_options = Add<QPushButton>(layout, "Btn_Options", "Options");
        m_cancel = Add<QPushButton>(layout, "Btn_Cancel", "");
        Set_Fitted_Text(m_cancel, "Cancel");
        Give_Mnemonics(&m_window);
        Give_Mnemonics(&m_window); // a second call changes nothing
        m_window.show();
        QApplication::processEvents();
    }

    template <typename Control>
    Control *Add(QVBoxLayout *layout, const char *name, const QString &text) {
        auto *control = new Control(&m_window);
        control->setObjectName(name);
        if constexpr (!std::is_same_v<Control, QLineEdit>)
            control->setText(text);
        layout->addWidget(control);
        return control;
    }

    static std::string Text(const QWidget *control) {
        return Mnemonic_Caption(control).toStdString();
    }

    QDialog m_window;
    QLabel *m_port_label = nullptr;
    QLineEdit *m_port = nullptr;
    QCheckBox *m_ascii = nullptr;
    QLabel *m_note = nullptr;
    QWidget *m_panel = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_options = nullptr;
    QPushButton *m_cancel = nullptr;
};

// The push buttons choose first, then the others in Tab order; each takes the first free
// initial of its words, then its first free other character; "&" of a caption stays one "&";
// a caption tied to no field and a control not shown get none.
TEST_F(MnemonicsTest, EachCaptionMarksItsFirstFreeCharacter) {
    EXPECT_EQ(Text(m_ok), "&OK");
    EXPECT_EQ(Text(m_options), "O&ptions");
    EXPECT_EQ(Text(m_cancel), "&Cancel");
    EXPECT_EQ(Text(m_port_label), "Po&rt :");
    EXPECT_EQ(Text(m_ascii), "Only &ASCII && more");
    EXPECT_EQ(Text(m_note), "Name & Co");
    EXPECT_EQ(Text(m_copy), "Copy Row");
    EXPECT_EQ(Caption(m_ascii).toStdString(), "Only ASCII & more");
    EXPECT_EQ(Caption(m_port_label).toStdString(), "Port :");
}

// Alt and the marked character press the button, and move the focus to the field of a
// caption.
TEST_F(MnemonicsTest, AltAndTheKeyActs) {
    m_window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    QSignalSpy options(m_options, &QPushButton::clicked);
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_P, Qt::AltModifier);
    // A button pressed by its key shows itself down for a moment, then acts.
    EXPECT_TRUE(Wait_Until([&options] { return options.count() == 1; }));
    m_ok->setFocus();
    QTest::keyClick(m_ok, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), m_port);
}

// A panel that opens, a caption in another language and a button made later (a Help button
// added to every window) take their keys with no call of their own, clear of those in use.
TEST_F(MnemonicsTest, KeysFollowWhatTheWindowShowsAndSays) {
    m_panel->show();
    QApplication::processEvents();
    EXPECT_EQ(Text(m_copy), "Cop&y Row"); // C, R, O and P are taken
    EXPECT_EQ(Text(m_cancel), "&Cancel"); // the captions shown already keep their keys

    // Another language: the registry refreshes the keys once every window has its texts.
    Set_Fitted_Text(m_cancel, "Abbrechen");
    Refresh_Mnemonics(&m_window);
    EXPECT_EQ(Text(m_cancel), "&Abbrechen");

    auto *help = new QPushButton("Help", &m_window);
    help->setObjectName("Btn_Help");
    m_window.layout()->addWidget(help);
    help->show();
    QApplication::processEvents();
    EXPECT_EQ(Text(help), "&Help");

    // Every key once among the controls shown.
    QSet<QChar> keys;
    for (QWidget *control : Mnemonic_Controls(&m_window)) {
        const QChar key = Mnemonic_Key(Mnemonic_Caption(control));
        ASSERT_FALSE(key.isNull()) << control->objectName().toStdString();
        EXPECT_FALSE(keys.contains(key)) << control->objectName().toStdString();
        keys.insert(key);
    }
}

// A caption whose every character is taken marks none, and takes a key as soon as one of its
// characters is free again.
TEST_F(MnemonicsTest, ACaptionWithoutAFreeCharacterWaitsForOne) {
    auto *second = new QPushButton("Op", &m_window); // O is OK's, P Options'
    second->setObjectName("Btn_Op");
    m_window.layout()->addWidget(second);
    second->show();
    QApplication::processEvents();
    EXPECT_EQ(Text(second), "Op");
    m_options->hide();
    QApplication::processEvents();
    EXPECT_EQ(Text(second), "O&p");
}

TEST(MnemonicText, MarksAndPlainText) {
    EXPECT_EQ(Without_Mnemonic("Po&rt && more"), "Port & more");
    EXPECT_EQ(Mnemonic_Key("Po&rt && more"), QChar('R'));
    EXPECT_EQ(Mnemonic_Key("Port && more"), QChar());
    EXPECT_EQ(Mnemonic_Key("Port &"), QChar());
}

} // namespace
} // namespace gx::test
