// Every window of every model of the family, in every shipped language: the captions fit their
// controls (or are elided with the whole text as tooltip) and no two controls overlap.
#include "languages/ui/program_run.h"
#include "languages/ui/window_fit.h"
#include "project/model_profile.h"
#include "widgets/program_font.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace gx::test {
namespace {

struct FitCase {
    std::string model;
    TestLanguage language;
    int point_size = kProgramFontPointSize;
};

// Every language at the design size; the larger desktop fonts in English and in the
// pseudo-translation (the longest texts), as far as the program follows them.
std::vector<FitCase> All_Cases() {
    std::vector<FitCase> cases;
    const std::vector<TestLanguage> languages = Test_Languages(GX_LANGUAGE_DATA_DIR);
    for (std::string_view model : Family_Model_Codes()) {
        for (const TestLanguage &language : languages)
            cases.push_back({std::string(model), language});
        for (const int points : {11, kLargestProgramFontPointSize})
            for (const TestLanguage &language : languages)
                if (language.name == "English" || language.name == "Pseudo")
                    cases.push_back({std::string(model), language, points});
    }
    return cases;
}

class WindowFitTest : public ::testing::TestWithParam<FitCase> {
protected:
    // The problems of every window of `run`, each line naming the model, language and window.
    static QStringList Problems_Of(const ProgramRun &run, const QString &where) {
        QStringList problems;
        for (const auto &[name, window] : run.Windows()) {
            if (window == nullptr) {
                problems << where + name + ": not created";
                continue;
            }
            for (const QString &problem : Fit_Problems_Of_All_Pages(window, true))
                problems << where + name + ": " + problem;
        }
        return problems;
    }
    QString Where(const char *how) const {
        return QString::fromStdString(GetParam().model + " / " + GetParam().language.name + " " +
                                      std::to_string(GetParam().point_size) + " pt (" + how +
                                      ") / ");
    }
};

// Every window the model creates, on every page and in every state the checks visit, with a
// configuration open; the main window also without one. The language is loaded at start-up.
TEST_P(WindowFitTest, CaptionsFitAndControlsDoNotOverlap) {
    const FitCase &param = GetParam();
    QTemporaryDir work_dir;
    ASSERT_TRUE(work_dir.isValid());
    const ProgramRun run(param.model, param.language, work_dir.path().toStdString(), true,
                         param.point_size);
    ASSERT_TRUE(run.Failure().isEmpty()) << run.Failure().toStdString();
    QStringList problems = Problems_Of(run, Where("at start"));
    // The main window shows other status lines while no configuration is open.
    QTemporaryDir other_dir;
    const ProgramRun closed(param.model, param.language, other_dir.path().toStdString(), false,
                            param.point_size);
    ASSERT_TRUE(closed.Failure().isEmpty()) << closed.Failure().toStdString();
    QWidget *main_window = closed.Registry().Window("TFZozerovFirmWare");
    for (const QString &problem : Fit_Problems_Of_All_Pages(main_window, true))
        problems << Where("at start") + "TFZozerovFirmWare without a configuration: " + problem;
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " problems:\n"
                                    << problems.join('\n').toStdString();
}

// The same windows switched to the language while the program runs (the options window's way):
// every window is first shown in another language (the pseudo-translation, the longest; English
// for the pseudo-translation itself), so that its controls exist and carry that language's
// captions and sizes when the switch comes.
TEST_P(WindowFitTest, CaptionsFitAfterSwitchingLanguage) {
    const FitCase &param = GetParam();
    const std::vector<TestLanguage> languages = Test_Languages(GX_LANGUAGE_DATA_DIR);
    const TestLanguage &first = param.language.name == "Pseudo" ? languages[0] : languages[1];
    QTemporaryDir work_dir;
    ASSERT_TRUE(work_dir.isValid());
    ProgramRun run(param.model, first, work_dir.path().toStdString(), true, param.point_size);
    ASSERT_TRUE(run.Failure().isEmpty()) << run.Failure().toStdString();
    for (const auto &[name, window] : run.Windows())
        Visit_Window_States(window, false, [](const QString &) {});
    ASSERT_TRUE(run.Switch_Language(param.language));
    const QStringList problems = Problems_Of(run, Where(("switched from " + first.name).c_str()));
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " problems:\n"
                                    << problems.join('\n').toStdString();
}

// The rules themselves, on small windows built for them.
TEST(WindowFitRules, FlagWhatIsCutOrCoveredAndNothingElse) {
    Apply_Program_Font();
    const QString kLong = "A caption far too long for its control";
    struct Case {
        const char *what;
        std::function<void(QWidget &)> build;
        QString problem; // the start of the one problem expected; empty: none
    };
    auto label = [](QWidget &window, const char *name, const QRect &place, const QString &text) {
        auto *l = new QLabel(text, &window);
        l->setObjectName(name);
        l->setGeometry(place);
        return l;
    };
    const Case cases[] = {
        {"a caption that fits", [&](QWidget &w) { label(w, "L_A", QRect(8, 8, 200, 20), "Short"); },
         ""},
        {"a caption cut without ellipsis",
         [&](QWidget &w) { label(w, "L_A", QRect(8, 8, 60, 20), kLong); },
         "L_A \"" + kLong + "\" needs"},
        {"a caption past the parent's edge",
         [&](QWidget &w) { label(w, "L_A", QRect(300, 8, 400, 20), kLong); },
         "L_A \"" + kLong + "\" needs"},
        {"an ellipsis with the whole text as tooltip",
         [&](QWidget &w) {
             label(w, "L_A", QRect(8, 8, 60, 20), "A capt\u2026")->setToolTip(kLong);
         },
         ""},
        {"an ellipsis without the whole text",
         [&](QWidget &w) {
             label(w, "L_A", QRect(8, 8, 60, 20), "A capt\u2026")->setToolTip("Something");
         },
         "L_A \"A capt\u2026\" is elided"},
        {"a push button too narrow",
         [&](QWidget &w) {
             auto *b = new QPushButton(kLong, &w);
             b->setObjectName("Btn_A");
             b->setGeometry(8, 8, 80, 28);
         },
         "Btn_A \"" + kLong + "\" needs"},
        {"a short caption on a narrow button (no minimum button width)",
         [&](QWidget &w) {
             auto *b = new QPushButton("OK", &w);
             b->setObjectName("Btn_A");
             b->setGeometry(8, 8, 40, 28);
         },
         ""},
        {"siblings that overlap",
         [&](QWidget &w) {
             label(w, "L_A", QRect(8, 8, 100, 20), "A");
             label(w, "L_B", QRect(100, 20, 100, 20), "B");
         },
         "L_A (8,8 100x20) overlaps L_B"},
        {"siblings that touch",
         [&](QWidget &w) {
             label(w, "L_A", QRect(8, 8, 100, 20), "A");
             label(w, "L_B", QRect(108, 8, 100, 20), "B");
         },
         ""},
        {"a label standing on a frame",
         [&](QWidget &w) {
             auto *frame = new QFrame(&w);
             frame->setObjectName("P_Frame");
             frame->setFrameShape(QFrame::Box);
             frame->setGeometry(4, 4, 300, 40);
             label(w, "L_A", QRect(8, 8, 100, 20), "A");
         },
         ""},
        {"a label half over a frame",
         [&](QWidget &w) {
             auto *frame = new QFrame(&w);
             frame->setObjectName("P_Frame");
             frame->setFrameShape(QFrame::Box);
             frame->setGeometry(4, 4, 300, 40);
             label(w, "L_A", QRect(250, 8, 100, 20), "A");
         },
         "P_Frame (4,4 300x40) overlaps L_A"},
        {"unnamed widgets are Qt's",
         [&](QWidget &w) {
             label(w, "", QRect(8, 8, 100, 20), "A");
             label(w, "", QRect(50, 8, 100, 20), "B");
         },
         ""},
        {"a tab scrolled out of its bar",
         [&](QWidget &w) {
             auto *tabs = new QTabWidget(&w);
             tabs->setObjectName("PC_A");
             tabs->setGeometry(8, 8, 150, 80);
             for (int k = 0; k < 3; ++k)
                 tabs->addTab(new QWidget, kLong);
         },
         "PC_A tab "},
    };
    for (const Case &c : cases) {
        QWidget window;
        window.resize(400, 120);
        c.build(window);
        window.show();
        QApplication::processEvents();
        const QStringList problems = Fit_Problems(&window);
        if (c.problem.isEmpty()) {
            EXPECT_TRUE(problems.isEmpty()) << c.what << ": " << problems.join('\n').toStdString();
            continue;
        }
        ASSERT_FALSE(problems.isEmpty()) << c.what;
        EXPECT_TRUE(problems.front().startsWith(c.problem))
            << c.what << ": " << problems.join('\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowFitTest, ::testing::ValuesIn(All_Cases()),
                         [](const ::testing::TestParamInfo<FitCase> &info) {
                             std::string name = info.param.model + "_" + info.param.language.id;
                             if (info.param.point_size != kProgramFontPointSize)
                                 name += "_" + std::to_string(info.param.point_size) + "pt";
                             return name;
                         });

} // namespace
} // namespace gx::test
