// Every window of every model of the family as a screen reader and a keyboard user meet it:
// each interactive control has a name, each focus stop a name the user can see, each window
// presents itself as a window (the checks of Window_Checks).
#include "accessibility/ui/accessibility_audit.h"
#include "languages/ui/program_run.h"
#include "languages/ui/window_fit.h"
#include "project/model_profile.h"
#include "widgets/enter_presses_button.h"
#include "widgets/grid_view.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace gx::test {
namespace {

// The problems of every check on `window` in every state the window tests visit, each once
// (in the first state that shows it).
QStringList Audit(const QString &where, QWidget *window) {
    // Each problem is keyed by its check name and text only, without the state, so a problem that
    // stays through several states is listed once, with the prefix of the first state that shows
    // it.
    QStringList problems;
    QSet<QString> seen;
    // The callback runs once for each state the window is put in, given that state's label. An
    // empty label adds no "state: " segment to the problem line.
    Visit_Window_States(window, true, [&](const QString &state) {
        for (const WindowCheck &check : Window_Checks()) {
            for (const QString &problem : check.problems(window)) {
                const QString what = QString(check.name) + ": " + problem;
                // A problem already seen in an earlier state, or twice from one check, is skipped
                // here.
                if (seen.contains(what))
                    continue;
                seen.insert(what);
                // A line reads as where, then the state and ": " when there is one, then the check
                // name, ": " and the problem. For example, "GX114 / TFBoot: " + "Expanded: " +
                // name + ": " + problem.
                problems << where + (state.isEmpty() ? "" : state + ": ") + what;
            }
        }
    });
    return problems;
}

// A model, on the desktop's light palette or on a dark one, in English or in a shipped language
// (its captions choose other mnemonics, its names are other words).
struct AuditCase {
    // The model code passed to ProgramRun and used as the first part of the generated test name.
    std::string model;
    bool dark = false;
    // Matched against TestLanguage::name in the test; no case may name a language missing from the
    // language data, or the test stops at its ASSERT.
    std::string language = "English";
    // With an empty id and a light palette, the test name is the model code alone.
    std::string language_id; // for the test's name; empty for English
};

class AccessibilityTest : public ::testing::TestWithParam<AuditCase> {};

// Runs one model with one palette and language, audits every window the run created, and reports
// all problems of all windows in one failure message.
TEST_P(AccessibilityTest, EveryWindowPassesEveryCheck) {
    const std::vector<TestLanguage> languages = Test_Languages(GX_LANGUAGE_DATA_DIR);
    const auto language =
        std::find_if(languages.begin(), languages.end(),
                     [](const TestLanguage &l) { return l.name == GetParam().language; });
    ASSERT_NE(language, languages.end()) << GetParam().language;
    // The desktop palette is kept so that it can be put back after the dark case. Without this,
    // later tests in the same process would inherit the dark palette.
    const QPalette desktop = QApplication::palette();
    if (GetParam().dark)
        QApplication::setPalette(Dark_Desktop_Palette());
    QStringList problems;
    {
        QTemporaryDir work_dir;
        ASSERT_TRUE(work_dir.isValid());
        const ProgramRun run(GetParam().model, *language, work_dir.path().toStdString());
        ASSERT_TRUE(run.Failure().isEmpty()) << run.Failure().toStdString();
        for (const auto &[name, window] : run.Windows()) {
            // A window the registry lists but did not create counts as a problem of its own
            // instead of being skipped in silence.
            if (window == nullptr) {
                problems << name + ": not created";
                continue;
            }
            // The prefix "model / window: " lets each line of the final report be traced to its
            // model and window.
            problems << Audit(QString::fromStdString(GetParam().model) + " / " + name + ": ",
                              window);
        }
    }
    QApplication::setPalette(desktop);
    // One expectation carries every problem, so a single run shows all windows' faults at once
    // instead of stopping at the first.
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " problems:\n"
                                    << problems.join('\n').toStdString();
}

// Builds every model on the light and the dark palette in English, then every model on the light
// palette in each language that has a file. With M models and L such languages, this gives 2M +
// L·M cases.
std::vector<AuditCase> All_Cases() {
    std::vector<AuditCase> cases;
    for (const bool dark : {false, true})
        for (std::string_view model : Family_Model_Codes())
            cases.push_back({std::string(model), dark});
    for (const TestLanguage &language : Test_Languages(GX_LANGUAGE_DATA_DIR)) {
        if (language.file.empty())
            continue; // English above; the pseudo-translation is no language a user reads
        for (std::string_view model : Family_Model_Codes())
            cases.push_back({std::string(model), false, language.name, language.id});
    }
    return cases;
}

// Builds the test name from the case's model, "_Dark" when dark, and "_" plus the language id when
// there is one. For example, GX114 dark gives "GX114_Dark", and GX114 with a language id "xx"
// gives "GX114_xx".
INSTANTIATE_TEST_SUITE_P(AllModels, AccessibilityTest, ::testing::ValuesIn(All_Cases()),
                         [](const auto &info) {
                             const AuditCase &c = info.param;
                             return c.model + (c.dark ? "_Dark" : "") +
                                    (c.language_id.empty() ? "" : "_" + c.language_id);
                         });

// The GX114's variable table as a screen reader meets it: a check cell says ticked and not
// ticked (a cell with no text and no state would be silent), a cell editor has the focus and
// is named by its column, and OK and Cancel describe this window's own table.
TEST(AccessibilityOfTables, CheckCellsEditorsAndButtonsOfTheVariableTable) {
    const std::vector<TestLanguage> languages = Test_Languages(GX_LANGUAGE_DATA_DIR);
    QTemporaryDir work_dir;
    ASSERT_TRUE(work_dir.isValid());
    // The run uses the first entry of the language list.
    const ProgramRun run("GX114", languages[0], work_dir.path().toStdString());
    ASSERT_TRUE(run.Failure().isEmpty()) << run.Failure().toStdString();
    QWidget *window = run.Registry().Window("TFOPC_UA_Server_Access");
    ASSERT_NE(window, nullptr);
    window->show();
    QApplication::processEvents();
    auto *view = window->findChild<QAbstractItemView *>("ASG");
    ASSERT_NE(view, nullptr);
    QAbstractItemModel *model = view->model();
    // Takes the first column whose row-0 cell carries a check state. The loop stops as soon as one
    // is found, and enable stays -1 when none is.
    int enable = -1;
    for (int c = 0; c < model->columnCount() && enable < 0; ++c)
        if (model->index(0, c).data(Qt::CheckStateRole).isValid())
            enable = c;
    ASSERT_GE(enable, 0);
    // Row 1 is unchecked here so that both states are present; row 0 is expected to be checked as
    // loaded. The model must therefore have at least two rows.
    ASSERT_TRUE(model->setData(model->index(1, enable), Qt::Unchecked, Qt::CheckStateRole));
    QAccessibleTableInterface *table =
        QAccessible::queryAccessibleInterface(view)->tableInterface();
    ASSERT_NE(table, nullptr);
    struct Expected {
        int row;
        bool checked;
        const char *name;
    };
    // Each cell must report itself checkable, report the expected checked state, and speak that
    // state as its name.
    for (const Expected &e : {Expected{0, true, "ticked"}, Expected{1, false, "not ticked"}}) {
        QAccessibleInterface *cell = table->cellAt(e.row, enable);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->state().checkable) << e.name;
        EXPECT_EQ(bool(cell->state().checked), e.checked) << e.name;
        EXPECT_EQ(cell->text(QAccessible::Name), e.name);
    }

    const int name_column = enable + 4; // N, Enable, Type, Position, Length, Name
    // Guards the column offset: if the columns move, the test stops here instead of editing the
    // wrong cell.
    ASSERT_EQ(model->headerData(name_column, Qt::Horizontal).toString(), "Name");
    const QModelIndex name_cell = model->index(0, name_column);
    // The view needs the focus and a current index before edit() opens the delegate's editor.
    // processEvents lets the editor take the focus.
    view->setFocus();
    view->setCurrentIndex(name_cell);
    view->edit(name_cell);
    QApplication::processEvents();
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    // The focus must have moved into a separate editor widget; the view keeping the focus means no
    // editor opened.
    ASSERT_NE(editor, view);
    QAccessibleInterface *focused = QAccessible::queryAccessibleInterface(editor);
    EXPECT_TRUE(focused->state().focused);
    EXPECT_EQ(focused->text(QAccessible::Name), "Name");
    // Walks the accessible parents upward, so that the editor is known to sit inside this window's
    // accessible tree, where a screen reader can reach it.
    bool reaches_window = false;
    for (QAccessibleInterface *up = focused->parent(); up != nullptr && !reaches_window;
         up = up->parent())
        reaches_window = up->object() == window;
    EXPECT_TRUE(reaches_window);
    // Escape closes the editor without committing a change to the table.
    QTest::keyClick(editor, Qt::Key_Escape);

    auto *ok = window->findChild<QPushButton *>("Btn_OK");
    auto *cancel = window->findChild<QPushButton *>("Btn_Cancel");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    // The descriptions are compared as exact English text, as the run was started with the first
    // language of the list.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(ok)->text(QAccessible::Description),
              "Confirm and save the OPC UA Server Variables");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(cancel)->text(QAccessible::Description),
              "Exit without saving the OPC UA Server Variables");
    window->hide();
}

// The names come from the text table: in another language the fields are named in it, each
// field of an address with its place.
TEST(AccessibilityOfTables, NamesFollowTheLanguage) {
    const std::vector<TestLanguage> languages = Test_Languages(GX_LANGUAGE_DATA_DIR);
    const auto german = std::find_if(languages.begin(), languages.end(),
                                     [](const TestLanguage &l) { return l.name == "Deutsch"; });
    ASSERT_NE(german, languages.end());
    QTemporaryDir work_dir;
    ASSERT_TRUE(work_dir.isValid());
    // The run starts in the first language, and the same field is read again after switching to
    // German.
    ProgramRun run("GX114", languages[0], work_dir.path().toStdString());
    ASSERT_TRUE(run.Failure().isEmpty()) << run.Failure().toStdString();
    QWidget *boot = run.Registry().Window("TFBoot");
    ASSERT_NE(boot, nullptr);
    boot->show();
    QApplication::processEvents();
    auto *octet = boot->findChild<QLineEdit *>("E_IP2");
    ASSERT_NE(octet, nullptr);
    const QString english = octet->accessibleName();
    // The field's place is a suffix of its accessible name.
    EXPECT_TRUE(english.endsWith("(2 of 4)")) << english.toStdString();
    ASSERT_TRUE(run.Switch_Language(*german));
    EXPECT_TRUE(octet->accessibleName().endsWith("(2 von 4)"))
        << octet->accessibleName().toStdString();
    // chopped() removes only the suffix: 9 characters for "(2 von 4)" and 8 for "(2 of 4)". The
    // remaining words must differ, so the field's own name is translated and not only its place.
    EXPECT_NE(octet->accessibleName().chopped(9), english.chopped(8));
    boot->hide();
}

// The checks themselves, on small windows built to pass or fail each one.
// Gives `widget` a window colour and a text colour.
void Paint(QWidget &widget, unsigned window, unsigned text) {
    // Only Window and WindowText are changed; the other roles are kept from the widget's palette.
    // The colours are given as 0xRRGGBB.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(window));
    palette.setColor(QPalette::WindowText, QColor::fromRgb(text));
    widget.setPalette(palette);
}

// Each case builds a fresh window and expects either no problem from any check, or a first problem
// starting with the given text.
TEST(AccessibilityChecks, FlagWhatAScreenReaderCannotNameAndNothingElse) {
    struct Case {
        const char *what;
        std::function<void(QWidget &)> build;
        QString problem; // the start of the one problem expected; empty: none
    };
    auto edit = [](QWidget &window, const char *name) {
        auto *e = new QLineEdit(&window);
        e->setObjectName(name);
        // The field sits at x 120 and the label at x 8 on the same row, so a label that is only
        // beside its field, and not its buddy, still leaves the field unnamed.
        e->setGeometry(120, 8, 100, 22);
        return e;
    };
    auto label = [](QWidget &window, const QString &text) {
        auto *l = new QLabel(text, &window);
        l->setObjectName("L_A");
        l->setGeometry(8, 8, 100, 22);
        return l;
    };
    const Case cases[] = {
        {"a field with its label as buddy",
         [&](QWidget &w) { label(w, "&Port :")->setBuddy(edit(w, "E_Port")); }, ""},
        {"a field without a label", [&](QWidget &w) { edit(w, "E_Port"); },
         "unnamed interactive control: E_Port (EditableText) has no accessible name"},
        {"a field beside a label that is not its buddy",
         [&](QWidget &w) {
             label(w, "&Port :");
             edit(w, "E_Port");
         },
         "unnamed interactive control: E_Port (EditableText)"},
        {"a field named by a text shown nowhere",
         [&](QWidget &w) { edit(w, "E_Port")->setAccessibleName("Port number"); },
         "focus stop without a visible name: E_Port is a focus stop named \"Port number\""},
        {"a field named after its label with more words",
         [&](QWidget &w) {
             // The accessible name starts with the shown caption's words and adds more, which the
             // visible-name check accepts.
             label(w, "IP Address :");
             edit(w, "E_IP2")->setAccessibleName("IP Address, byte 2 of 4");
         },
         ""},
        {"a field named by its placeholder",
         [&](QWidget &w) {
             auto *e = edit(w, "E_Find");
             e->setPlaceholderText("Find");
             e->setAccessibleName("Find");
         },
         ""},
        {"a button with a caption",
         [&](QWidget &w) { (new QPushButton("&OK", &w))->setObjectName("Btn_OK"); }, ""},
        {"an icon button named by its hint",
         [&](QWidget &w) {
             auto *b = new QPushButton(&w);
             b->setObjectName("Btn_Info");
             b->setIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation));
             b->setToolTip("Information");
             b->setAccessibleName("Information");
         },
         ""},
        {"an icon button without a name",
         [&](QWidget &w) {
             auto *b = new QPushButton(&w);
             b->setObjectName("Btn_Info");
             b->setIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation));
             b->setToolTip("Information");
         },
         "unnamed interactive control: Btn_Info (Button) has no accessible name"},
        {"a button that takes no focus is still named",
         [&](QWidget &w) {
             auto *b = new QPushButton(&w);
             b->setObjectName("Btn_Logo");
             b->setFocusPolicy(Qt::NoFocus);
         },
         "unnamed interactive control: Btn_Logo (Button)"},
        {"a hidden control is not judged", [&](QWidget &w) { edit(w, "E_Port")->hide(); }, ""},
        {"grey text on a white window",
         [&](QWidget &w) {
             // The window is black on white, and the grey caption gives the 2.85:1 that the
             // expected text shows.
             Paint(w, 0xffffff, 0x000000);
             Paint(*label(w, "Port :"), 0xffffff, 0x999999);
         },
         "colour contrast: L_A text #999999 on #ffffff: 2.85:1"},
        {"a large grey title needs 3:1 only",
         [&](QWidget &w) {
             // At 20 points and bold the title is large, so 3:1 suffices. #808080 on white stands
             // between 3:1 and 4.5:1, so this case would fail as normal-sized text.
             Paint(w, 0xffffff, 0x000000);
             QLabel *title = label(w, "SWGX114");
             QFont big = title->font();
             big.setPointSize(20);
             big.setBold(true);
             title->setFont(big);
             Paint(*title, 0xffffff, 0x808080);
         },
         ""},
        {"a dark picture on a dark window",
         [&](QWidget &w) {
             // The picture is filled solid with a colour close to the window's, so none of its
             // pixels reach 3:1. The button is named, so only the contrast check flags it.
             Paint(w, 0x222020, 0xe0e0e0);
             QPixmap cross(32, 32);
             cross.fill(QColor(0x1f, 0x1f, 0x1f));
             auto *b = new QPushButton(&w);
             b->setObjectName("Btn_Close");
             b->setFlat(true);
             b->setIcon(QIcon(cross));
             b->setIconSize(QSize(32, 32));
             b->setToolTip("Close");
             b->setAccessibleName("Close");
         },
         "colour contrast: Btn_Close picture: 0 % of its pixels stand 3:1 on #222020"},
        {"a caption tied to its field without a mnemonic",
         [&](QWidget &w) { label(w, "Port :")->setBuddy(edit(w, "E_Port")); },
         "mnemonics: L_A \"Port :\" has no mnemonic, though PORT are free"},
        {"two buttons with one key",
         [&](QWidget &w) {
             (new QPushButton("&Open", &w))->setObjectName("Btn_A");
             (new QPushButton("&Options", &w))->setObjectName("Btn_B");
         },
         "mnemonics: Btn_A, Btn_B share Alt+O"},
        {"a caption whose every character is taken by another",
         [&](QWidget &w) {
             (new QPushButton("&O", &w))->setObjectName("Btn_A");
             (new QPushButton("O", &w))->setObjectName("Btn_B");
         },
         ""},
        {"a button that Enter does not press",
         [&](QWidget &w) {
             auto *b = new QPushButton("&Insert Row", &w);
             b->setObjectName("Btn_InsertRow");
             // Without autoDefault, a plain QPushButton is not pressed by Enter, so this case
             // fails the Enter check.
             b->setAutoDefault(false);
         },
         "Enter presses the focused button: Btn_InsertRow \"Insert Row\" is not pressed by Enter"},
        {"a button that is no default and that Enter presses",
         [&](QWidget &w) {
             auto *b = new QPushButton("&Insert Row", &w);
             b->setObjectName("Btn_InsertRow");
             b->setAutoDefault(false);
             // The same button as the case above passes once Enter_Presses_Button is applied to
             // it.
             Enter_Presses_Button(b);
         },
         ""},
        {"a table that keeps Ctrl+Tab",
         [&](QWidget &w) {
             // A plain QTableView holds on to Ctrl+Tab; the OK button gives the window another
             // control the keys could move to.
             auto *view = new QTableView(&w);
             view->setObjectName("ASG");
             view->setAccessibleName("Variables");
             label(w, "&Variables")->setBuddy(view);
             (new QPushButton("&OK", &w))->setObjectName("Btn_OK");
         },
         "Ctrl+Tab leaves a grid: ASG: Ctrl+Tab does not leave the grid"},
        {"the program's grid, left by Ctrl+Tab both ways",
         [&](QWidget &w) {
             // The same window built with GridView passes, so the difference from the previous
             // case lies in the view's class alone.
             auto *view = new GridView(&w);
             view->setObjectName("ASG");
             view->setAccessibleName("Variables");
             label(w, "&Variables")->setBuddy(view);
             (new QPushButton("&OK", &w))->setObjectName("Btn_OK");
         },
         ""},
    };
    for (const Case &c : cases) {
        // The dialog lives on the stack and is destroyed at the end of each iteration, so no case
        // sees another's widgets.
        QDialog window;
        window.setWindowTitle("Checks");
        window.resize(300, 80);
        c.build(window);
        // The window is shown and its events processed before checking, as every check judges only
        // shown controls.
        window.show();
        QApplication::processEvents();
        QStringList problems;
        for (const WindowCheck &check : Window_Checks()) {
            // The check name is prefixed as in Audit, so the expected texts start with a check
            // name such as "colour contrast: ".
            for (const QString &problem : check.problems(&window))
                problems << QString(check.name) + ": " + problem;
        }
        if (c.problem.isEmpty()) {
            EXPECT_TRUE(problems.isEmpty()) << c.what << ": " << problems.join('\n').toStdString();
            continue;
        }
        ASSERT_FALSE(problems.isEmpty()) << c.what;
        // Only the first problem is compared, and only its start; any later problems are printed
        // but not judged.
        EXPECT_TRUE(problems.first().startsWith(c.problem))
            << c.what << ": " << problems.join('\n').toStdString();
    }
}

TEST(AccessibilityChecks, APlainWidgetAsTopLevelIsNoWindow) {
    // A bare QWidget shown as a top-level window presents the accessible role Client, which the
    // role check rejects.
    QWidget window;
    window.setObjectName("TFPlain");
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(Window_Role_Problems(&window),
              QStringList{"TFPlain presents itself as Client, not as a window or dialog"});
}

} // namespace
} // namespace gx::test
