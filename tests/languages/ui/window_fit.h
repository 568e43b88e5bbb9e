#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QTabBar;
class QWidget;

namespace gx::test {

// How the window tests judge whether a window's captions fit its controls.
//
// A caption fits when its control is at least as wide as the width Qt's style gives that
// control for the shown text (the text's advance in the control's font plus the style's
// padding, check indicator or icon), counting only the part of the control inside its parent.
// A caption cut short with an ellipsis fits when its tooltip holds the whole text. Push buttons
// are measured without the style's minimum button width, which only widens short captions.
// A word-wrapped label fits when its text wraps into its height.

// Width of `control` inside its parent (a control reaching past its parent's edge is cut there).
int Shown_Width(const QWidget *control);
// Width the style gives `control` for its current text; 0 for a control without text.
int Needed_Width(const QWidget *control);
// Width the style gives tab `index` of `bar` for its text when nothing squeezes it.
int Tab_Needed_Width(const QTabBar *bar, int index);
// The caption of a label, button or group box as the user reads it (rich text as plain text,
// without the mnemonic marker).
QString Caption_Of(const QWidget *control);

// What is wrong with the visible controls of `window` as it stands, one line each:
// - a label, button, check box, radio button, group box title or tab whose text does not fit
//   (see above) and is not elided with its whole text in the tooltip;
// - two visible sibling controls that overlap. A sibling lying entirely inside a plain frame
//   (a QFrame drawn as a box, or a group box) stands on that frame and is not an overlap; the
//   parts of Qt's own composite widgets (scroll areas, tab widgets, combo and spin boxes, edit
//   fields) and widgets without an object name or named "qt_..." are Qt's, not the window's.
QStringList Fit_Problems(QWidget *window);

// Shows `window` and calls `visit` in each state the checks look at: as it opens, on each page
// of each of its tab widgets, at its smallest size when the user may resize it and, when
// `clicks` is set, after every visible check box was clicked once (the rows a check box shows).
// `visit` gets a short description of the state (empty for the plain ones). A message box the
// window shows on opening is closed. The window is hidden again afterwards.
void Visit_Window_States(QWidget *window, bool clicks,
                         const std::function<void(const QString &)> &visit);

// Fit_Problems of `window` in every state of Visit_Window_States, each problem once.
QStringList Fit_Problems_Of_All_Pages(QWidget *window, bool clicks);

// A pseudo-translation of the built-in English texts as a language file: every text 40 %
// longer, its letters accented, its leading and trailing blanks and "%d" placeholders kept.
std::string Pseudo_Language_File();

// The languages of the window tests: "English" (the built-in texts), "Pseudo" (above) and every
// "*.lng" file of `shipped_dir`, by language name.
struct TestLanguage {
    std::string name;           // as the settings store it ("Français")
    std::string id;             // ASCII name for a test's name ("Francais")
    std::filesystem::path file; // the shipped file; empty for English and Pseudo
    std::string generated;      // the file's bytes for Pseudo
};
std::vector<TestLanguage> Test_Languages(const std::filesystem::path &shipped_dir);

} // namespace gx::test
