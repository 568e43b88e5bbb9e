// Every window of every model of the family as a screen reader and a keyboard user meet it:
// each interactive control has a name, each focus stop a name the user can see, each window
// presents itself as a window (the checks of Window_Checks).
#include "accessibility/ui/accessibility_audit.h"
#include "languages/ui/program_run.h"
#include "languages/ui/window_fit.h"
#include "project/model_profile.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace gx::test {
namespace {

// The problems of every check on `window` in every state the window tests visit, each once
// (in the first state that shows it).
QStringList Audit(const QString &where, QWidget *window) {
    QStringList problems;
    QSet<QString> seen;
    Visit_Window_States(window, true, [&](const QString &state) {
        for (const WindowCheck &check : Window_Checks()) {
            for (const QString &problem : check.problems(window)) {
                const QString what = QString(check.name) + ": " + problem;
                if (seen.contains(what))
                    continue;
                seen.insert(what);
                problems << where + (state.isEmpty() ? "" : state + ": ") + what;
            }
        }
    });
    return problems;
}

class AccessibilityTest : public ::testing::TestWithParam<std::string> {};

TEST_P(AccessibilityTest, EveryWindowPassesEveryCheck) {
    const std::vector<TestLanguage> languages = Test_Languages(GX_LANGUAGE_DATA_DIR);
    QTemporaryDir work_dir;
    ASSERT_TRUE(work_dir.isValid());
    const ProgramRun run(GetParam(), languages[0], work_dir.path().toStdString());
    ASSERT_TRUE(run.Failure().isEmpty()) << run.Failure().toStdString();
    QStringList problems;
    for (const auto &[name, window] : run.Windows()) {
        if (window == nullptr) {
            problems << name + ": not created";
            continue;
        }
        problems << Audit(QString::fromStdString(GetParam()) + " / " + name + ": ", window);
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " problems:\n"
                                    << problems.join('\n').toStdString();
}

std::vector<std::string> All_Models() {
    std::vector<std::string> models;
    for (std::string_view model : Family_Model_Codes())
        models.emplace_back(model);
    return models;
}

INSTANTIATE_TEST_SUITE_P(AllModels, AccessibilityTest, ::testing::ValuesIn(All_Models()),
                         [](const auto &info) { return info.param; });

// The checks themselves, on small windows built to pass or fail each one.
TEST(AccessibilityChecks, FlagWhatAScreenReaderCannotNameAndNothingElse) {
    struct Case {
        const char *what;
        std::function<void(QWidget &)> build;
        QString problem; // the start of the one problem expected; empty: none
    };
    auto edit = [](QWidget &window, const char *name) {
        auto *e = new QLineEdit(&window);
        e->setObjectName(name);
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
         [&](QWidget &w) { label(w, "Port :")->setBuddy(edit(w, "E_Port")); }, ""},
        {"a field without a label", [&](QWidget &w) { edit(w, "E_Port"); },
         "unnamed interactive control: E_Port (EditableText) has no accessible name"},
        {"a field beside a label that is not its buddy",
         [&](QWidget &w) {
             label(w, "Port :");
             edit(w, "E_Port");
         },
         "unnamed interactive control: E_Port (EditableText)"},
        {"a field named by a text shown nowhere",
         [&](QWidget &w) { edit(w, "E_Port")->setAccessibleName("Port number"); },
         "focus stop without a visible name: E_Port is a focus stop named \"Port number\""},
        {"a field named after its label with more words",
         [&](QWidget &w) {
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
    };
    for (const Case &c : cases) {
        QDialog window;
        window.setWindowTitle("Checks");
        window.resize(300, 80);
        c.build(window);
        window.show();
        QApplication::processEvents();
        QStringList problems;
        for (const WindowCheck &check : Window_Checks()) {
            for (const QString &problem : check.problems(&window))
                problems << QString(check.name) + ": " + problem;
        }
        if (c.problem.isEmpty()) {
            EXPECT_TRUE(problems.isEmpty()) << c.what << ": " << problems.join('\n').toStdString();
            continue;
        }
        ASSERT_FALSE(problems.isEmpty()) << c.what;
        EXPECT_TRUE(problems.first().startsWith(c.problem))
            << c.what << ": " << problems.join('\n').toStdString();
    }
}

TEST(AccessibilityChecks, APlainWidgetAsTopLevelIsNoWindow) {
    QWidget window;
    window.setObjectName("TFPlain");
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(Window_Role_Problems(&window),
              QStringList{"TFPlain presents itself as Client, not as a window or dialog"});
}

} // namespace
} // namespace gx::test
