// `gx114 lang check` measures each text of a language file against the narrowest control of
// the windows that shows it.
#include "run_tool.h"
#include "support/temp_dir.h"
#include "text/text_fit.h"

#include <gtest/gtest.h>

#include <fstream>

namespace gx::test {
namespace {

// The caption of the "Set Communication" step button is too long even on the button's two lines
// and elided (reported, exit 1: the translator shortens it); a caption that breaks into the two lines, a caption that fits
// and a message (no control of fixed size shows it) are not reported.
TEST(LangFitCliTest, TextsTooLongForTheirControlsAreReportedAsElided) {
    const TempDir dir("gx_lang_fit");
    const std::string too_long = "Kommunikationsparametereinstellungen des Gateways";
    const std::string two_lines = "Konfiguration des Konverters und seiner Schnittstellen";
    const std::string message(300, 'W');
    const auto file = dir / "Test.lng";
    std::ofstream(file, std::ios::binary) << "STR0020 = \xC2\xB6" << too_long << "\xC2\xB6\r\n"
                                          << "STR0021 = \xC2\xB6OPC UA\xC2\xB6\r\n"
                                          << "STR0018 = \xC2\xB6" << message << "\xC2\xB6\r\n"
                                          << "STR0016 = \xC2\xB6" << two_lines << "\xC2\xB6\r\n";
    const std::optional<TextRoom> step = Text_Room(20);
    ASSERT_TRUE(step.has_value());
    ASSERT_EQ(step->lines, 2);
    ASSERT_FALSE(Text_Fits(too_long, *step));
    ASSERT_GT(Estimated_Text_Width(two_lines), step->width);
    ASSERT_TRUE(Text_Fits(two_lines, *Text_Room(16)));

    const ToolOutput r = Run_Tool("lang check " + Quoted(file.string()));
    EXPECT_EQ(r.exit_code, 1) << r.out;
    const std::string warning = "text 20 (line 1) is about " +
                                std::to_string(Estimated_Text_Width(too_long)) +
                                " px wide, its control shows 2 lines of " +
                                std::to_string(step->width) + " px: elided with a tooltip\n";
    EXPECT_NE(r.out.find(warning), std::string::npos) << r.out;
    for (const char *quiet : {"text 21 ", "text 18 ", "text 16 ", "cannot elide"})
        EXPECT_EQ(r.out.find(quiet), std::string::npos) << quiet << "\n" << r.out;
    EXPECT_NE(r.out.find("too long for their controls, shown elided with the whole text as "
                         "tooltip: 1 text\n"),
              std::string::npos)
        << r.out;
}

} // namespace
} // namespace gx::test
