// The width table that `gx114 lang check` measures translations with (src/text/text_fit_data.cpp)
// is taken here from the program's windows and font; the committed table must be what the
// windows show now. GX_UPDATE_TEXT_FIT=1 makes the test write the table instead of comparing.
#include "common/utf8.h"
#include "languages/ui/program_run.h"
#include "languages/ui/window_fit.h"
#include "project/model_profile.h"
#include "support/file_text.h"
#include "text/default_texts.h"
#include "text/language_file.h"
#include "text/text_fit.h"
#include "widgets/fitted_text.h"
#include "widgets/program_font.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

namespace gx::test {
namespace {

const char *const kDataFile = GX_SOURCE_DIR "/src/text/text_fit_data.cpp";
const char *const kUpdateCommand =
    "GX_UPDATE_TEXT_FIT=1 build/bin/test_languages_ui --gtest_filter='TextFitData.*'";

// Every text as a marker of its number followed by more letters than any control can hold: each
// control grows as far as it may, elides, and names the texts it shows.
std::string Marker_Language_File() {
    std::string file;
    const std::string padding(160, 'm');
    for (const DefaultText &entry : Default_Text_Entries())
        file += "STR" + std::to_string(entry.index) + " = \xC2\xB6[[" +
                std::to_string(entry.index) + "]]" + padding + "\xC2\xB6\n";
    return file;
}

struct Narrowest {
    int width = 0;
    int lines = 1;
    bool bold = false;
    bool elides = false;
};

int Advance(const QWidget *control, const QString &text) {
    int width = 0;
    for (const QString &line : text.split('\n'))
        width = std::max(width, control->fontMetrics().horizontalAdvance(line));
    return width;
}

// The texts a caption shows, by the markers in it.
std::vector<int> Texts_Named_In(const QString &caption) {
    static const QRegularExpression marker(R"(\[\[(\d+)\]\])");
    std::vector<int> texts;
    for (auto match = marker.globalMatch(caption); match.hasNext();)
        texts.push_back(match.next().captured(1).toInt());
    return texts;
}

// A caption of the marker language with each marked text put back in English.
QString In_English(const QString &caption) {
    static const std::map<int, QString> english = [] {
        std::map<int, QString> texts;
        for (const DefaultText &entry : Default_Text_Entries())
            texts[entry.index] =
                QString::fromUtf8(entry.text.data(), static_cast<qsizetype>(entry.text.size()));
        return texts;
    }();
    static const QRegularExpression marked(R"(\[\[(\d+)\]\]m*)");
    QString out;
    qsizetype done = 0;
    for (auto match = marked.globalMatch(caption); match.hasNext();) {
        const QRegularExpressionMatch next = match.next();
        out += caption.mid(done, next.capturedStart() - done);
        const auto found = english.find(next.captured(1).toInt());
        if (found != english.end())
            out += found->second;
        done = next.capturedEnd();
    }
    return out + caption.mid(done);
}

class RoomCollector {
public:
    void Collect(QWidget *window) {
        QList<QWidget *> widgets = window->findChildren<QWidget *>();
        for (QWidget *widget : widgets) {
            if (!widget->isVisible() || widget->isWindow())
                continue;
            if (const auto *bar = qobject_cast<const QTabBar *>(widget)) {
                Collect_Tabs(bar);
                continue;
            }
            if (qobject_cast<const QLabel *>(widget) == nullptr &&
                qobject_cast<const QAbstractButton *>(widget) == nullptr)
                continue;
            Collect_Caption(widget);
        }
    }
    const std::map<int, Narrowest> &Rooms() const { return m_rooms; }

private:
    void Note(const std::vector<int> &texts, const Narrowest &room) {
        for (int text : texts) {
            const auto found = m_rooms.find(text);
            if (found == m_rooms.end() || room.width < found->second.width)
                m_rooms[text] =
                    Narrowest{std::max(0, room.width), room.lines, room.bold, room.elides};
        }
    }

    void Collect_Caption(const QWidget *control) {
        // A caption never fitted is read without the mark of its mnemonic.
        const QString full = Is_Fitted(control) ? Fitted_Full_Text(control) : Caption_Of(control);
        const std::vector<int> texts = Texts_Named_In(full);
        // A control that a layout places grows with its text: it bounds nothing.
        if (texts.empty() || Placed_By_Layout(control))
            return;
        // Only captions in the program's font (regular or bold) are measured by the table.
        if (control->font().pointSize() != kProgramFontPointSize)
            return;
        const QString shown = Caption_Of(control);
        const int padding = Caption_Width(control, full) - Advance(control, full);
        Note(texts, {Shown_Width(control) - padding, Caption_Lines(control), control->font().bold(),
                     shown != full});
    }

    // A tab bar shares its width among its tabs: a tab's room is what the other tabs leave it
    // with their English captions. Tabs of a tab widget that a layout places are left out: the
    // layout sizes their bar by the other controls of the window.
    void Collect_Tabs(const QTabBar *bar) {
        if (bar->parentWidget() != nullptr && Placed_By_Layout(bar->parentWidget()))
            return;
        std::vector<int> padding(static_cast<std::size_t>(bar->count()));
        std::vector<int> english(padding.size());
        int total = 0;
        for (int k = 0; k < bar->count(); ++k) {
            if (!bar->isTabVisible(k))
                continue;
            const auto at = static_cast<std::size_t>(k);
            padding[at] = Tab_Needed_Width(bar, k) - Advance(bar, bar->tabText(k));
            english[at] = padding[at] + Advance(bar, In_English(bar->tabText(k)));
            total += english[at];
        }
        for (int k = 0; k < bar->count(); ++k) {
            const QString text = bar->tabText(k);
            const std::vector<int> texts = Texts_Named_In(text);
            if (texts.empty() || !bar->isTabVisible(k))
                continue;
            const auto at = static_cast<std::size_t>(k);
            Note(texts, {bar->width() - (total - english[at]) - padding[at], 1, bar->font().bold(),
                         bar->tabToolTip(k).startsWith(text)});
        }
    }

    std::map<int, Narrowest> m_rooms;
};

// The windows whose controls differ between the models: the main window (the model's steps)
// and the parameter window (the model's panels). Every other window is the same for every
// model, so it is walked for the build's model only (the window-fit test walks all of them for
// every model).
bool Differs_By_Model(const QString &window) {
    return window == "TFZozerovFirmWare" || window == "TFParGen";
}

std::map<int, Narrowest> Rooms_Of_All_Models() {
    const TestLanguage markers{"Markers", "Markers", {}, Marker_Language_File()};
    RoomCollector collector;
    for (std::string_view model : Family_Model_Codes()) {
        QTemporaryDir work_dir;
        const ProgramRun run(std::string(model), markers, work_dir.path().toStdString());
        EXPECT_TRUE(run.Failure().isEmpty()) << model << ": " << run.Failure().toStdString();
        for (const auto &[name, window] : run.Windows()) {
            if (model != kBuildModelCode && !Differs_By_Model(name))
                continue;
            Visit_Window_States(
                window, true, [&collector, window](const QString &) { collector.Collect(window); });
        }
        // The main window's status lines while no configuration is open.
        QTemporaryDir other_dir;
        const ProgramRun closed(std::string(model), markers, other_dir.path().toStdString(), false);
        QWidget *main_window = closed.Registry().Window("TFZozerovFirmWare");
        Visit_Window_States(main_window, true, [&collector, main_window](const QString &) {
            collector.Collect(main_window);
        });
    }
    return collector.Rooms();
}

// The characters the table measures: printable ASCII, Latin-1 and Latin Extended-A, and every
// other character of the built-in texts and the shipped language files.
std::set<char32_t> Measured_Characters() {
    std::set<char32_t> characters;
    for (char32_t c = 0x20; c < 0x7F; ++c)
        characters.insert(c);
    for (char32_t c = 0xA0; c < 0x180; ++c)
        characters.insert(c);
    auto add = [&characters](std::string_view text) {
        for (char32_t c : Utf8_Decode(text))
            if (c >= 0x20 && c != 0xFFFD)
                characters.insert(c);
    };
    for (const DefaultText &entry : Default_Text_Entries())
        add(entry.text);
    for (const TestLanguage &language : Test_Languages(GX_LANGUAGE_DATA_DIR)) {
        if (language.file.empty())
            continue;
        std::ifstream in(language.file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        add(Decode_Text_File(bytes.str()));
    }
    return characters;
}

int Sixty_Fourths(const QFontMetricsF &metrics, char32_t c) {
    return static_cast<int>(
        std::lround(metrics.horizontalAdvance(QString::fromUcs4(&c, 1)) * 64.0));
}

std::string Hex(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%04X", static_cast<unsigned>(c));
    return buffer;
}

// Entries joined `per_line` to a line of the generated source.
std::string Lines(const std::vector<std::string> &entries, std::size_t per_line) {
    std::string out;
    for (std::size_t k = 0; k < entries.size(); k += per_line) {
        std::string line = "   ";
        for (std::size_t j = k; j < std::min(entries.size(), k + per_line); ++j)
            line += " " + entries[j];
        out += line + "\n";
    }
    return out;
}

std::string Text_Fit_Data_Source() {
    std::vector<std::string> rooms;
    for (const auto &[text, room] : Rooms_Of_All_Models())
        rooms.push_back("{" + std::to_string(text) + ", " + std::to_string(room.width) + ", " +
                        std::to_string(room.lines) + ", " + (room.bold ? "true" : "false") + ", " +
                        (room.elides ? "true" : "false") + "},");
    QFont bold_font = Program_Font();
    bold_font.setBold(true);
    const QFontMetricsF regular(Program_Font());
    const QFontMetricsF bold(bold_font);
    std::vector<std::string> advances;
    for (char32_t c : Measured_Characters())
        advances.push_back("{" + Hex(c) + ", " + std::to_string(Sixty_Fourths(regular, c)) + ", " +
                           std::to_string(Sixty_Fourths(bold, c)) + "},");
    return "// Generated by the window tests (tests/languages/ui/text_fit_data_test.cpp) from the\n"
           "// program's windows of every model of the family and from the program's font "
           "(DejaVu Sans,\n"
           "// 9 points, 96 dots per inch): do not edit. Written again by\n"
           "//   " +
           std::string(kUpdateCommand) +
           "\n"
           "#include \"text/text_fit.h\"\n"
           "\n"
           "namespace gx::text_fit_data {\n"
           "\n"
           "namespace {\n"
           "\n"
           "// {text, pixels left for a line of the text, lines, bold, elided with a tooltip}\n"
           "constexpr Room kRooms[] = {\n" +
           Lines(rooms, 3) +
           "};\n"
           "\n"
           "// {code point, advance, bold advance} in 64ths of a pixel\n"
           "constexpr Advance kAdvances[] = {\n" +
           Lines(advances, 4) +
           "};\n"
           "\n"
           "} // namespace\n"
           "\n"
           "std::span<const Room> Rooms() { return kRooms; }\n"
           "std::span<const Advance> Advances() { return kAdvances; }\n"
           "Advance Unknown_Advance() { return {U'M', " +
           std::to_string(Sixty_Fourths(regular, U'M')) + ", " +
           std::to_string(Sixty_Fourths(bold, U'M')) +
           "}; }\n"
           "\n"
           "} // namespace gx::text_fit_data\n";
}

// The first line where two texts differ, for a short failure message.
std::string First_Difference(const std::string &a, const std::string &b) {
    std::istringstream left(a);
    std::istringstream right(b);
    std::string l;
    std::string r;
    for (int line = 1;; ++line) {
        const bool more_left = static_cast<bool>(std::getline(left, l));
        const bool more_right = static_cast<bool>(std::getline(right, r));
        if (!more_left && !more_right)
            return "no difference";
        if (!more_left || !more_right || l != r)
            return "line " + std::to_string(line) + ": committed \"" + l + "\", windows \"" + r +
                   "\"";
    }
}

TEST(TextFitData, CommittedTableMatchesTheWindows) {
    const std::string generated = Text_Fit_Data_Source();
    if (qEnvironmentVariableIsSet("GX_UPDATE_TEXT_FIT")) {
        std::ofstream(kDataFile, std::ios::binary) << generated;
        GTEST_SKIP() << "written " << kDataFile;
    }
    const std::string committed = gx::test::File_Text(kDataFile);
    EXPECT_TRUE(committed == generated)
        << kDataFile << " is not what the windows show now ("
        << First_Difference(committed, generated) << "); write it again with " << kUpdateCommand;
}

// The table's estimate of a text's width is the font's own measure, give or take the kerning
// between letters (a few pixels at most, "-T" or "To" in a word): checked on every built-in and
// shipped text, regular and bold.
TEST(TextFitData, EstimatesFollowTheFontsMeasure) {
    QFont bold_font = Program_Font();
    bold_font.setBold(true);
    const QFontMetrics regular(Program_Font());
    const QFontMetrics bold(bold_font);
    std::vector<std::string> texts;
    for (const DefaultText &entry : Default_Text_Entries())
        texts.emplace_back(entry.text);
    for (const TestLanguage &language : Test_Languages(GX_LANGUAGE_DATA_DIR)) {
        if (language.file.empty())
            continue;
        for (const LngLine &line :
             Parse_Lng_Text(Decode_Text_File(gx::test::File_Text(language.file)), 4200))
            if (line.kind == LngLine::Kind::Entry)
                texts.push_back(line.text);
    }
    int worst = 0;
    for (const std::string &text : texts) {
        const QString q = QString::fromStdString(text);
        int real = 0;
        int real_bold = 0;
        for (const QString &line : q.split('\n')) {
            real = std::max(real, regular.horizontalAdvance(line));
            real_bold = std::max(real_bold, bold.horizontalAdvance(line));
        }
        const int error = std::max(std::abs(Estimated_Text_Width(text) - real),
                                   std::abs(Estimated_Text_Width(text, true) - real_bold));
        worst = std::max(worst, error);
        EXPECT_LE(error, 4 + real / 20) << text << ": estimated " << Estimated_Text_Width(text)
                                        << " px, measured " << real << " px";
    }
    std::cout << "largest difference " << worst << " px over " << texts.size() << " texts\n";
}

} // namespace
} // namespace gx::test
